// The big screen ("Duży ekran"): the exercise window fills the screen, the
// whole designed layout scaled up evenly to the largest size that fits and
// centred, so that every place and size keeps its proportion to the others
// and the rules of the strip hold as they do on the designed window. A
// child cannot end the program by accident: the window refuses to close
// until an adult holds Escape (or presses the small print) for three
// seconds.

#include "u_operacje.h"
#include "ui_u_operacje.h"

#include "picture_list.h"
#include "picture_loader.h"
#include "platform.h"
#include "tetykieta.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace zd {

namespace {

constexpr int ExitHoldSeconds = 3;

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
    hint->installEventFilter(new HoldFilter(hint, [this] { startExitHold(); }, [this] { stopExitHold(); }));
    m_bigScreen.hint = hint;

    // Under X11 a held key repeats as a release and a press of its own,
    // not always marked as a repetition: a release counts only when no
    // press follows it at once.
    m_bigScreen.release = new QTimer(this);
    m_bigScreen.release->setSingleShot(true);
    m_bigScreen.release->setInterval(150);
    connect(m_bigScreen.release, &QTimer::timeout, this, &TFOperacje::stopExitHold);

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

    // The words in the strip keep their places along it; the others go
    // home (the layout's home places are new).
    struct InStripWord {
        TEtykieta *label;
        double alongX, alongY;
    };
    QList<InStripWord> placed;
    const QRect strip(ui->ll->x(), ui->lg->y(), std::max(1, ui->lp->x() - ui->ll->x()),
                      std::max(1, ui->ld->y() - ui->lg->y()));
    for (TEtykieta *label : m_labels) {
        if (label->isVisible() && InStrip(label) && !isGoingHome(label)) {
            placed.append({label, double(label->x() - strip.x()) / strip.width(),
                           double(label->y() - strip.y()) / strip.height()});
        }
        stopGoingHome(label);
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
        setWindowState(windowState() | Qt::WindowFullScreen);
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
    for (int i = 1; i <= 20; ++i)
        m_home[std::size_t(i - 1)] = wordLabel(i)->pos();
    m_stripBaseHeight = ui->lp->height();
    const QRect newStrip(ui->ll->x(), ui->lg->y(), std::max(1, ui->lp->x() - ui->ll->x()),
                         std::max(1, ui->ld->y() - ui->lg->y()));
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
    updateSwitchHighlight();
}

void TFOperacje::showExitHint(bool reminder)
{
    QLabel *hint = m_bigScreen.hint;
    hint->setVisible(m_bigScreen.on);
    if (!m_bigScreen.on)
        return;
    if (m_bigScreen.secondsLeft > 0)
        hint->setText(QStringLiteral("Zakończenie za %1…").arg(m_bigScreen.secondsLeft));
    else
        hint->setText(exitHintText());
    // Small grey print at the bottom-left corner, below the strip, where no
    // word has its home; a refused close shows it darker for a moment.
    QFont f = hint->font();
    f.setPixelSize(std::max(11, int(std::lround(11 * m_bigScreen.factor))));
    hint->setFont(f);
    const bool strong = reminder || m_bigScreen.secondsLeft > 0;
    hint->setStyleSheet(strong ? QStringLiteral("color: #303030; font-weight: bold;") : QStringLiteral("color: #808080;"));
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

void TFOperacje::startExitHold()
{
    m_bigScreen.release->stop();
    if (!m_bigScreen.on || m_bigScreen.hold->isActive())
        return;
    m_bigScreen.secondsLeft = ExitHoldSeconds;
    m_bigScreen.hold->start();
    showExitHint(false);
}

void TFOperacje::stopExitHold()
{
    m_bigScreen.escapeDown = false;
    if (m_bigScreen.release)
        m_bigScreen.release->stop();
    if (!m_bigScreen.hold || !m_bigScreen.hold->isActive())
        return;
    m_bigScreen.hold->stop();
    m_bigScreen.secondsLeft = 0;
    showExitHint(false);
}

void TFOperacje::exitHoldTick()
{
    if (--m_bigScreen.secondsLeft > 0) {
        showExitHint(false);
        return;
    }
    m_bigScreen.hold->stop();
    m_bigScreen.escapeDown = false;
    m_bigScreen.leaving = true;
    close();
}

void TFOperacje::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The small print keeps to the bottom of the screen.
    if (m_bigScreen.on)
        showExitHint(false);
}

void TFOperacje::keyReleaseEvent(QKeyEvent *event)
{
    // A held key repeats as releases and presses of its own; only the
    // real release gives the hold up (see setUpBigScreen).
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat() && m_bigScreen.escapeDown) {
        m_bigScreen.release->start();
        event->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

}  // namespace zd
