#include "big_screen.h"

#include "options.h"
#include "platform.h"
#include "tetykieta.h"
#include "word_board.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace zd {

namespace {

constexpr int ExitHoldSeconds = 3;
// How long a click on "Ustawienia" or "o programie" makes the hold open
// that window rather than end the program.
constexpr int AskedForMs = 10000;
// A press of Escape this long after the key was last heard of is a new
// press, even when its release was never seen (let go over another window).
constexpr int FreshEscapeMs = 1000;

// Presses on the small print start the hold as Escape does; a release
// before its end gives it up.
class HoldFilter : public QObject {
public:
    HoldFilter(QObject *parent, std::function<void()> pressed, std::function<void()> released)
        : QObject(parent), m_pressed(std::move(pressed)), m_released(std::move(released))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_pressed();
            return true;
        case QEvent::MouseButtonRelease:
            m_released();
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void()> m_pressed;
    std::function<void()> m_released;
};

// Escape pressed or let go in any window, before anything in it sees the
// key; the handler is told whether the window is the program's (the
// exercise window or a window over it).
class EscapeFilter : public QObject {
public:
    EscapeFilter(QObject *parent, const QWidget *window, std::function<bool(const QKeyEvent *, bool)> handle)
        : QObject(parent), m_window(window), m_handle(std::move(handle))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || !watched->isWidgetType())
            return false;
        bool ours = false;
        for (const QWidget *w = static_cast<const QWidget *>(watched); w && !ours; w = w->parentWidget())
            ours = w == m_window;
        return m_handle(key, ours);
    }

private:
    const QWidget *m_window;
    std::function<bool(const QKeyEvent *, bool)> m_handle;
};

// The menu bar's presses and releases, before the menu bar sees them.
class MenuFilter : public QObject {
public:
    MenuFilter(QObject *parent, std::function<bool(QObject *, QEvent *)> handle)
        : QObject(parent), m_handle(std::move(handle))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handle(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_handle;
};

QString exitHintText()
{
    return QStringLiteral("Aby zakończyć, przytrzymaj Esc (albo ten napis) przez %1 sekundy").arg(ExitHoldSeconds);
}

}  // namespace

BigScreen::BigScreen(const Options &options, QMainWindow &window, QWidget &area, WordBoard &board, QObject *parent)
    : QObject(parent), m_options(options), m_window(window), m_area(area), m_board(board)
{
}

void BigScreen::keepDesignedLayout()
{
    m_design = captureLayout(1.0);
}

void BigScreen::keepFittedLayout(double scale)
{
    m_specified = captureLayout(scale);
}

BigScreen::LaidOut BigScreen::captureLayout(double scale) const
{
    LaidOut laidOut;
    laidOut.window = m_window.size();
    laidOut.face = m_area.font();
    laidOut.scale = scale;
    for (QWidget *w : m_area.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w == m_hint)
            continue;
        laidOut.places.append({w, w->geometry(), w->font(), w->testAttribute(Qt::WA_SetFont)});
    }
    return laidOut;
}

void BigScreen::applyScaledLayout(const LaidOut &from, double factor, QPoint offset)
{
    auto scaled = [factor](int v) { return int(std::lround(v * factor)); };
    for (const WidgetPlace &place : from.places) {
        if (!place.widget)
            continue;
        const QRect g = place.geometry;
        place.widget->setGeometry(offset.x() + scaled(g.x()), offset.y() + scaled(g.y()),
                                  std::max(1, scaled(g.width())), std::max(1, scaled(g.height())));
        if (!place.ownFont)
            continue;
        // Only the size: the words keep the typeface chosen since.
        QFont f = place.widget->font();
        if (place.font.pixelSize() > 0)
            f.setPixelSize(std::max(1, scaled(place.font.pixelSize())));
        else
            f.setPointSizeF(place.font.pointSizeF() * factor);
        place.widget->setFont(f);
    }
    QFont face = m_area.font();
    if (from.face.pixelSize() > 0)
        face.setPixelSize(std::max(1, scaled(from.face.pixelSize())));
    m_area.setFont(face);
}

QPoint BigScreen::fromDesign(QPoint p) const
{
    if (!m_on)
        return p;
    return m_offset + QPoint(int(std::lround(p.x() * m_factor)), int(std::lround(p.y() * m_factor)));
}

void BigScreen::start(QAction *settings, QAction *about)
{
    m_settings = settings;
    m_about = about;
    auto *hint = new QLabel(exitHintText(), &m_area);
    hint->setObjectName(QStringLiteral("LWyjscie"));
    hint->setVisible(false);
    hint->installEventFilter(new HoldFilter(
        this, [this] { startExitHold(m_asked, false); }, [this] { stopExitHold(); }));
    m_hint = hint;

    // Escape is the adult's wherever the keyboard is: in this window or in
    // one over it, a modal one too, which keeps the keys from this one.
    qApp->installEventFilter(
        new EscapeFilter(this, &m_window, [this](const QKeyEvent *key, bool ours) { return holdEscape(key, ours); }));
    m_window.menuBar()->installEventFilter(
        new MenuFilter(this, [this](QObject *menu, QEvent *event) { return holdOnMenu(menu, event); }));

    // Under X11 a held key repeats as a release and a press of its own,
    // not always marked as a repetition: a release counts only when no
    // press follows it at once.
    m_release = new QTimer(this);
    m_release->setSingleShot(true);
    m_release->setInterval(150);
    connect(m_release, &QTimer::timeout, this, &BigScreen::escapeReleased);

    m_askedFor = new QTimer(this);
    m_askedFor->setSingleShot(true);
    m_askedFor->setInterval(AskedForMs);
    connect(m_askedFor, &QTimer::timeout, this, [this] {
        m_asked = AdultHold::Leaving;
        showExitHint(false);
    });

    m_hold = new QTimer(this);
    m_hold->setObjectName(QStringLiteral("TimerWyjscie"));
    m_hold->setInterval(1000);
    connect(m_hold, &QTimer::timeout, this, &BigScreen::exitHoldTick);

    connect(&m_options, &Options::bigScreenChanged, this, &BigScreen::apply);
    if (m_options.bigScreen())
        apply(true);
}

void BigScreen::apply(bool on)
{
    if (on == m_on)
        return;
    stopExitHold();
    m_asked = AdultHold::Leaving;
    m_askedFor->stop();

    // The words in the strip keep their places along it; the others go
    // home (the layout's home places are new).
    struct InStripWord {
        TEtykieta *label;
        double alongX, alongY;
    };
    QList<InStripWord> placed;
    const QRect strip = m_board.stripArea();
    for (TEtykieta *label : m_board.labels()) {
        if (label->isVisible() && m_board.inStrip(label) && !m_board.isGoingHome(label)) {
            placed.append({label, double(label->x() - strip.x()) / strip.width(),
                           double(label->y() - strip.y()) / strip.height()});
        }
        m_board.stopGoingHome(label);
    }

    m_on = on;
    double scale = 1.0;
    if (on) {
        const QSize screen = platform().primaryScreenSize();
        const int menu = m_window.menuBar()->sizeHint().height();
        const QSize design(m_design.window.width(), m_design.window.height() - menu);
        const QSize area(screen.width(), screen.height() - menu);
        const double factor = std::min(double(area.width()) / design.width(), double(area.height()) / design.height());
        m_factor = factor;
        m_offset = QPoint(int((area.width() - design.width() * factor) / 2),
                          int((area.height() - design.height() * factor) / 2));
        applyScaledLayout(m_design, factor, m_offset);
        scale = factor;
        // Shown, the window is made full screen by the window manager (a
        // resize now would take the state back: the window would only be
        // as large as the screen, with its title bar, and reach below it).
        m_window.setWindowState(m_window.windowState() | Qt::WindowFullScreen);
        if (!m_window.isVisible())
            m_window.resize(screen);
    } else {
        m_factor = 1.0;
        m_offset = QPoint();
        applyScaledLayout(m_specified, 1.0, QPoint());
        scale = m_specified.scale;
        m_window.setWindowState(m_window.windowState() & ~Qt::WindowFullScreen);
        m_window.resize(m_specified.window);
    }

    // The labels stand at their home places now.
    m_board.keepHomePlaces();
    const QRect newStrip = m_board.stripArea();
    for (const InStripWord &word : std::as_const(placed)) {
        word.label->move(newStrip.x() + int(std::lround(word.alongX * newStrip.width())),
                         newStrip.y() + int(std::lround(word.alongY * newStrip.height())));
    }
    showExitHint(false);
    emit laidOut(scale);
}

void BigScreen::windowResized()
{
    if (m_on)
        showExitHint(false);
}

bool BigScreen::refusesClose()
{
    if (!m_on || m_leaving)
        return false;
    showExitHint(true);
    return true;
}

bool BigScreen::holdsBack(AdultHold what)
{
    if (!m_on)
        return false;
    askForTheAdult(what);
    return true;
}

void BigScreen::showExitHint(bool reminder)
{
    QLabel *hint = m_hint;
    hint->setVisible(m_on);
    if (!m_on)
        return;
    const int n = m_secondsLeft;
    const AdultHold asked = m_asked;
    if (n > 0 && m_holdFor == AdultHold::Settings)
        hint->setText(QStringLiteral("Otwarcie ustawień za %1…").arg(n));
    else if (n > 0 && m_holdFor == AdultHold::About)
        hint->setText(QStringLiteral("Otwarcie okna „o programie” za %1…").arg(n));
    else if (n > 0)
        hint->setText(QStringLiteral("Zakończenie za %1…").arg(n));
    else if (asked == AdultHold::Settings)
        hint->setText(QStringLiteral("Aby otworzyć ustawienia, przytrzymaj „Ustawienia” (albo Esc, albo ten napis) "
                                     "przez %1 sekundy")
                          .arg(ExitHoldSeconds));
    else if (asked == AdultHold::About)
        hint->setText(QStringLiteral("Aby otworzyć okno „o programie”, przytrzymaj „o programie” (albo Esc, albo ten "
                                     "napis) przez %1 sekundy")
                          .arg(ExitHoldSeconds));
    else
        hint->setText(exitHintText());
    // Small grey print at the bottom-left corner, below the strip, where no
    // word has its home; a refused close shows it darker for a moment, and
    // it stays darker while it tells how a window of the menu opens.
    QFont f = hint->font();
    f.setPixelSize(std::max(11, int(std::lround(11 * m_factor))));
    hint->setFont(f);
    const bool strong = reminder || n > 0 || asked != AdultHold::Leaving;
    hint->setStyleSheet(strong ? QStringLiteral("color: #303030; font-weight: bold;") : QStringLiteral("color: #808080; font-weight: normal;"));
    hint->adjustSize();
    const int margin = std::max(4, int(std::lround(6 * m_factor)));
    hint->move(m_offset.x() + margin, m_area.height() - hint->height() - margin);
    hint->raise();
    if (reminder) {
        QTimer::singleShot(2000, this, [this] {
            if (m_secondsLeft == 0)
                showExitHint(false);
        });
    }
}

void BigScreen::askForTheAdult(AdultHold what)
{
    if (!m_on)
        return;
    m_asked = what;
    m_askedFor->start();
    showExitHint(true);
}

void BigScreen::startExitHold(AdultHold what, bool byKey)
{
    if (!m_on || m_leaving)
        return;
    // A hold under way goes on, held now by what took it up (a finger on
    // the small print as Escape is let go).
    if (m_hold->isActive()) {
        m_heldByKey = byKey;
        return;
    }
    m_holdFor = what;
    m_heldByKey = byKey;
    m_heldOnMenu = false;
    m_secondsLeft = ExitHoldSeconds;
    m_hold->start();
    showExitHint(false);
}

void BigScreen::stopExitHold()
{
    if (!m_hold->isActive())
        return;
    m_hold->stop();
    m_secondsLeft = 0;
    m_heldOnMenu = false;
    showExitHint(false);
}

void BigScreen::exitHoldTick()
{
    if (--m_secondsLeft > 0) {
        showExitHint(false);
        return;
    }
    m_hold->stop();
    m_heldOnMenu = false;
    const AdultHold what = m_holdFor;
    m_asked = AdultHold::Leaving;
    m_askedFor->stop();
    showExitHint(false);
    switch (what) {
    case AdultHold::Leaving:
        // The pictures ran out while the child played on: the adult is
        // told now, as the program ends. The message waits for its OK:
        // Escape, still held, must not take it away unread.
        if (m_picturesRanOut) {
            m_telling = true;
            emit allPicturesShownToTell();
            m_telling = false;
        }
        m_leaving = true;
        emit leaveWanted();
        return;
    case AdultHold::Settings:
        emit settingsWanted();
        return;
    case AdultHold::About:
        emit aboutWanted();
        return;
    }
}

bool BigScreen::holdEscape(const QKeyEvent *key, bool ours)
{
    if (m_telling)
        return true;
    if (!ours || !m_on || m_leaving)
        return false;
    if (key->type() == QEvent::KeyPress) {
        m_release->stop();
        // A held key repeats its presses (with or without releases between
        // them, marked as repetitions or not): only the first press of a
        // hold starts it, so that a key still held after a hold has done
        // its work does not start another.
        const bool fresh = !m_escapeDown || !m_lastEscape.isValid() || m_lastEscape.elapsed() > FreshEscapeMs;
        m_escapeDown = true;
        m_lastEscape.start();
        if (fresh)
            startExitHold(m_asked, true);
    } else if (m_escapeDown) {
        m_lastEscape.start();
        m_release->start();
    }
    return true;
}

void BigScreen::escapeReleased()
{
    m_escapeDown = false;
    if (m_heldByKey)
        stopExitHold();
}

bool BigScreen::holdOnMenu(QObject *menu, QEvent *event)
{
    if (!m_on || m_leaving)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QAction *action =
            static_cast<QMenuBar *>(menu)->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (action != m_settings && action != m_about)
            return false;
        const AdultHold what = action == m_settings ? AdultHold::Settings : AdultHold::About;
        // A click alone tells how the window opens; held, it opens.
        m_asked = what;
        m_askedFor->start();
        stopExitHold();
        startExitHold(what, false);
        m_heldOnMenu = true;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_heldOnMenu)
            return false;
        stopExitHold();
        showExitHint(true);
        return true;
    default:
        return false;
    }
}

}  // namespace zd
