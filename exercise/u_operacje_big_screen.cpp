// The big screen ("Duży ekran"): the exercise window fills the screen, the
// whole designed layout scaled up evenly to the largest size that fits and
// centred, so that every place and size keeps its proportion to the others
// and the rules of the strip hold as they do on the designed window.
//
// It is a child's lock. The window refuses to close until an adult holds
// Escape (or presses the small print) for three seconds, in whichever of
// the program's windows has the keyboard. The settings and about windows
// (from which a child could turn the big screen off, or reach the web
// browser) open only after the same hold, or a hold on their menu item.
// When the pictures are all shown they start again; the adult is told on
// leaving.

#include "u_operacje.h"
#include "ui_u_operacje.h"

#include "picture_list.h"
#include "picture_loader.h"
#include "platform.h"
#include "switch_scanning.h"
#include "tetykieta.h"
#include "word_board.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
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
    EscapeFilter(QWidget *window, std::function<bool(const QKeyEvent *, bool)> handle)
        : QObject(window), m_window(window), m_handle(std::move(handle))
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
    QWidget *m_window;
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

TFOperacje::LaidOut TFOperacje::captureLayout(double scale) const
{
    LaidOut laidOut;
    laidOut.window = size();
    laidOut.face = ui->centralwidget->font();
    laidOut.scale = scale;
    for (QWidget *w : ui->centralwidget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w == m_bigScreen.hint)
            continue;
        laidOut.places.append({w, w->geometry(), w->font(), w->testAttribute(Qt::WA_SetFont)});
    }
    return laidOut;
}

void TFOperacje::applyScaledLayout(const LaidOut &from, double factor, QPoint offset)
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
    QFont face = ui->centralwidget->font();
    if (from.face.pixelSize() > 0)
        face.setPixelSize(std::max(1, scaled(from.face.pixelSize())));
    ui->centralwidget->setFont(face);
}

QPoint TFOperacje::fromDesign(QPoint p) const
{
    if (!m_bigScreen.on)
        return p;
    return m_bigScreen.offset + QPoint(int(std::lround(p.x() * m_bigScreen.factor)),
                                       int(std::lround(p.y() * m_bigScreen.factor)));
}

void TFOperacje::setUpBigScreen()
{
    auto *hint = new QLabel(exitHintText(), ui->centralwidget);
    hint->setObjectName(QStringLiteral("LWyjscie"));
    hint->setVisible(false);
    hint->installEventFilter(new HoldFilter(
        hint, [this] { startExitHold(m_bigScreen.asked, false); }, [this] { stopExitHold(); }));
    m_bigScreen.hint = hint;

    // Escape is the adult's wherever the keyboard is: in this window or in
    // one over it, a modal one too, which keeps the keys from this one.
    m_bigScreen.escapeFilter =
        new EscapeFilter(this, [this](const QKeyEvent *key, bool ours) { return holdEscape(key, ours); });
    qApp->installEventFilter(m_bigScreen.escapeFilter);
    m_bigScreen.menuFilter = new MenuFilter(this, [this](QObject *menu, QEvent *event) { return holdOnMenu(menu, event); });
    ui->MainMenu1->installEventFilter(m_bigScreen.menuFilter);

    // Under X11 a held key repeats as a release and a press of its own,
    // not always marked as a repetition: a release counts only when no
    // press follows it at once.
    m_bigScreen.release = new QTimer(this);
    m_bigScreen.release->setSingleShot(true);
    m_bigScreen.release->setInterval(150);
    connect(m_bigScreen.release, &QTimer::timeout, this, &TFOperacje::escapeReleased);

    m_bigScreen.askedFor = new QTimer(this);
    m_bigScreen.askedFor->setSingleShot(true);
    m_bigScreen.askedFor->setInterval(AskedForMs);
    connect(m_bigScreen.askedFor, &QTimer::timeout, this, [this] {
        m_bigScreen.asked = AdultHold::Leaving;
        showExitHint(false);
    });

    m_bigScreen.hold = new QTimer(this);
    m_bigScreen.hold->setObjectName(QStringLiteral("TimerWyjscie"));
    m_bigScreen.hold->setInterval(1000);
    connect(m_bigScreen.hold, &QTimer::timeout, this, &TFOperacje::exitHoldTick);

    connect(&m_options, &Options::bigScreenChanged, this, &TFOperacje::applyBigScreen);
    if (m_options.bigScreen())
        applyBigScreen(true);
}

void TFOperacje::applyBigScreen(bool on)
{
    if (on == m_bigScreen.on)
        return;
    stopExitHold();
    m_bigScreen.asked = AdultHold::Leaving;
    m_bigScreen.askedFor->stop();

    // The words in the strip keep their places along it; the others go
    // home (the layout's home places are new).
    struct InStripWord {
        TEtykieta *label;
        double alongX, alongY;
    };
    QList<InStripWord> placed;
    const QRect strip = m_board->stripArea();
    for (TEtykieta *label : m_board->labels()) {
        if (label->isVisible() && InStrip(label) && !m_board->isGoingHome(label)) {
            placed.append({label, double(label->x() - strip.x()) / strip.width(),
                           double(label->y() - strip.y()) / strip.height()});
        }
        m_board->stopGoingHome(label);
    }

    m_bigScreen.on = on;
    if (on) {
        const QSize screen = platform().primaryScreenSize();
        const int menu = menuBar()->sizeHint().height();
        const QSize design(m_bigScreen.design.window.width(), m_bigScreen.design.window.height() - menu);
        const QSize area(screen.width(), screen.height() - menu);
        const double factor = std::min(double(area.width()) / design.width(), double(area.height()) / design.height());
        m_bigScreen.factor = factor;
        m_bigScreen.offset = QPoint(int((area.width() - design.width() * factor) / 2),
                                    int((area.height() - design.height() * factor) / 2));
        applyScaledLayout(m_bigScreen.design, factor, m_bigScreen.offset);
        m_fitScale = factor;
        // Shown, the window is made full screen by the window manager (a
        // resize now would take the state back: the window would only be
        // as large as the screen, with its title bar, and reach below it).
        setWindowState(windowState() | Qt::WindowFullScreen);
        if (!isVisible())
            resize(screen);
    } else {
        m_bigScreen.factor = 1.0;
        m_bigScreen.offset = QPoint();
        applyScaledLayout(m_bigScreen.specified, 1.0, QPoint());
        m_fitScale = m_bigScreen.specified.scale;
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        resize(m_bigScreen.specified.window);
        if (isVisible())
            placeWindow();
    }

    // The labels stand at their home places now.
    m_board->keepHomePlaces();
    m_stripBaseHeight = ui->lp->height();
    const QRect newStrip = m_board->stripArea();
    for (const InStripWord &word : std::as_const(placed)) {
        word.label->move(newStrip.x() + int(std::lround(word.alongX * newStrip.width())),
                         newStrip.y() + int(std::lround(word.alongY * newStrip.height())));
    }
    // The strip's height, the words' letters and the snap line, in the new
    // scale; the words in the strip stand on the line.
    applyLetterSize(m_letterSize);

    // The picture at the size it is shown now, and the next one decoded
    // for that size.
    const int current = m_pictures.currentIndex();
    if (current >= 0 && !ui->Image1->picture().isNull())
        ui->Image1->setPicture(loadPicture(m_options.libraryPath() + m_pictures.item(current), pictureBox()));
    const QString next = m_nextPicture.path();
    if (!next.isEmpty())
        m_nextPicture.decodeSoon(next, pictureBox());

    showExitHint(false);
    m_switch->refresh();
}

void TFOperacje::showExitHint(bool reminder)
{
    QLabel *hint = m_bigScreen.hint;
    hint->setVisible(m_bigScreen.on);
    if (!m_bigScreen.on)
        return;
    const int n = m_bigScreen.secondsLeft;
    const AdultHold asked = m_bigScreen.asked;
    if (n > 0 && m_bigScreen.holdFor == AdultHold::Settings)
        hint->setText(QStringLiteral("Otwarcie ustawień za %1…").arg(n));
    else if (n > 0 && m_bigScreen.holdFor == AdultHold::About)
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
    f.setPixelSize(std::max(11, int(std::lround(11 * m_bigScreen.factor))));
    hint->setFont(f);
    const bool strong = reminder || n > 0 || asked != AdultHold::Leaving;
    hint->setStyleSheet(strong ? QStringLiteral("color: #303030; font-weight: bold;") : QStringLiteral("color: #808080; font-weight: normal;"));
    hint->adjustSize();
    const int margin = std::max(4, int(std::lround(6 * m_bigScreen.factor)));
    hint->move(m_bigScreen.offset.x() + margin, ui->centralwidget->height() - hint->height() - margin);
    hint->raise();
    if (reminder) {
        QTimer::singleShot(2000, hint, [this] {
            if (m_bigScreen.secondsLeft == 0)
                showExitHint(false);
        });
    }
}

void TFOperacje::askForTheAdult(AdultHold what)
{
    if (!m_bigScreen.on)
        return;
    m_bigScreen.asked = what;
    m_bigScreen.askedFor->start();
    showExitHint(true);
}

void TFOperacje::startExitHold(AdultHold what, bool byKey)
{
    if (!m_bigScreen.on || m_bigScreen.leaving)
        return;
    // A hold under way goes on, held now by what took it up (a finger on
    // the small print as Escape is let go).
    if (m_bigScreen.hold->isActive()) {
        m_bigScreen.heldByKey = byKey;
        return;
    }
    m_bigScreen.holdFor = what;
    m_bigScreen.heldByKey = byKey;
    m_bigScreen.heldOnMenu = false;
    m_bigScreen.secondsLeft = ExitHoldSeconds;
    m_bigScreen.hold->start();
    showExitHint(false);
}

void TFOperacje::stopExitHold()
{
    if (!m_bigScreen.hold || !m_bigScreen.hold->isActive())
        return;
    m_bigScreen.hold->stop();
    m_bigScreen.secondsLeft = 0;
    m_bigScreen.heldOnMenu = false;
    showExitHint(false);
}

void TFOperacje::exitHoldTick()
{
    if (--m_bigScreen.secondsLeft > 0) {
        showExitHint(false);
        return;
    }
    m_bigScreen.hold->stop();
    m_bigScreen.heldOnMenu = false;
    const AdultHold what = m_bigScreen.holdFor;
    m_bigScreen.asked = AdultHold::Leaving;
    m_bigScreen.askedFor->stop();
    showExitHint(false);
    switch (what) {
    case AdultHold::Leaving:
        // The pictures ran out while the child played on: the adult is
        // told now, as the program ends. The message waits for its OK:
        // Escape, still held, must not take it away unread.
        if (m_bigScreen.picturesRanOut) {
            m_bigScreen.telling = true;
            tellAllPicturesShown();
            m_bigScreen.telling = false;
        }
        m_bigScreen.leaving = true;
        close();
        return;
    case AdultHold::Settings:
        openSettingsWindow();
        return;
    case AdultHold::About:
        emit aboutWanted();
        return;
    }
}

bool TFOperacje::holdEscape(const QKeyEvent *key, bool ours)
{
    if (m_bigScreen.telling)
        return true;
    if (!ours || !m_bigScreen.on || m_bigScreen.leaving)
        return false;
    BigScreen &b = m_bigScreen;
    if (key->type() == QEvent::KeyPress) {
        b.release->stop();
        // A held key repeats its presses (with or without releases between
        // them, marked as repetitions or not): only the first press of a
        // hold starts it, so that a key still held after a hold has done
        // its work does not start another.
        const bool fresh = !b.escapeDown || !b.lastEscape.isValid() || b.lastEscape.elapsed() > FreshEscapeMs;
        b.escapeDown = true;
        b.lastEscape.start();
        if (fresh)
            startExitHold(b.asked, true);
    } else if (b.escapeDown) {
        b.lastEscape.start();
        b.release->start();
    }
    return true;
}

void TFOperacje::escapeReleased()
{
    m_bigScreen.escapeDown = false;
    if (m_bigScreen.heldByKey)
        stopExitHold();
}

bool TFOperacje::holdOnMenu(QObject *menu, QEvent *event)
{
    if (!m_bigScreen.on || m_bigScreen.leaving)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QAction *action =
            static_cast<QMenuBar *>(menu)->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (action != ui->Parametry && action != ui->OProgramie)
            return false;
        const AdultHold what = action == ui->Parametry ? AdultHold::Settings : AdultHold::About;
        // A click alone tells how the window opens; held, it opens.
        m_bigScreen.asked = what;
        m_bigScreen.askedFor->start();
        stopExitHold();
        startExitHold(what, false);
        m_bigScreen.heldOnMenu = true;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_bigScreen.heldOnMenu)
            return false;
        stopExitHold();
        showExitHint(true);
        return true;
    default:
        return false;
    }
}

int TFOperacje::startPicturesAgain(bool noRepeat)
{
    m_bigScreen.picturesRanOut = true;
    // The picture just shown does not come first again.
    const int last = m_pictures.currentIndex();
    m_rotation.start(m_pictures.directory(), m_pictures.items());
    if (last >= 0 && m_rotation.count() > 1)
        m_rotation.markShown(last, noRepeat);
    m_nextPicture.clear();
    return m_rotation.choose(noRepeat, m_generator);
}

void TFOperacje::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The small print keeps to the bottom of the screen.
    if (m_bigScreen.on)
        showExitHint(false);
}

}  // namespace zd
