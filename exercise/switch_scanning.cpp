/*
 * Turns key and mouse input into one moving highlight and one action on it. Events reach
 * eventFilter(), which passes them to pressed() or moveBy(), while the timer comes in through
 * step(). These run refresh(), which works out the stage and its targets from the board and the
 * round, keeps or replaces the current target, and leaves the colouring and the frame to showOn().
 * The target, its index and the stage belong together and are set by refresh(), so it has to run
 * before they are relied on. Words are not moved here: the signals ask for that, and the board is
 * then read again.
 */
#include "switch_scanning.h"

#include "hover_colour.h"
#include "options.h"
#include "round.h"
#include "tetykieta.h"
#include "word_board.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace zd {

// A thick frame lying around what is highlighted, over the other
// controls, letting the mouse through. It lies a little apart from a word,
// so that no letter runs into it.
class SwitchFrame : public QWidget {
public:
    explicit SwitchFrame(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("switchFrame"));
        hide();
    }

    // Around `area` (in the parent's coordinates), `thickness` wide.
    void surround(const QRect &area, int thickness, const QColor &colour)
    {
        m_thickness = thickness;
        m_colour = colour;
        const int out = Gap + thickness;
        // Whole inside the window, also around a word at its very edge.
        setGeometry(area.adjusted(-out, -out, out, out) & parentWidget()->rect());
        show();
        raise();
        update();
    }

    static constexpr int Gap = 3;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPen pen(m_colour, m_thickness);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // A pen is centred on the line it draws, so the rectangle is drawn half a thickness
        // inside. With a thickness of 4 the line runs 2 pixels in and the stroke covers pixels 0
        // to 4; drawn at the edge, its outer half would be cut off.
        const qreal half = m_thickness / 2.0;
        painter.drawRect(QRectF(half, half, width() - m_thickness, height() - m_thickness));
    }

private:
    int m_thickness = 4;
    QColor m_colour;
};

namespace {

// Presses and releases are both tested here, so the two halves of a key stroke are recognised by
// the same list.
bool isSwitchKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Left
           || key == Qt::Key_Right || key == Qt::Key_Backspace;
}

}  // namespace

SwitchScanning::SwitchScanning(const Options &options, const WordBoard &board, const Round &round, QWidget &window,
                               QWidget &area, QAbstractButton &next, QObject *parent)
    : QObject(parent), m_options(options), m_board(board), m_round(round), m_window(window), m_next(next)
{
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("switchTimer"));
    // The option counts tenths of a second and QTimer milliseconds: 15 becomes 1500.
    m_timer->setInterval(m_options.switchTenths() * 100);
    connect(m_timer, &QTimer::timeout, this, &SwitchScanning::step);

    window.installEventFilter(this);
    area.installEventFilter(this);
    for (QWidget *control : area.findChildren<QWidget *>())
        control->installEventFilter(this);
    // Made after the loop above, so the frame itself is not among the filtered controls.
    m_frame = new SwitchFrame(&area);

    connect(&m_options, &Options::switchAccessChanged, this, [this] {
        // With the stage forgotten, refresh() sees a change of stage and begins at the first
        // target.
        m_stage = Stage::None;
        refresh();
    });
    connect(&m_options, &Options::switchTenthsChanged, this, [this](int tenths) {
        m_timer->setInterval(tenths * 100);
        updateTimer();
    });
    connect(&m_options, &Options::hoverColourChanged, this, [this] {
        if (on())
            showOn(m_target);
    });
}

bool SwitchScanning::on() const
{
    return m_options.switchAccess() != SwitchAccess::Off;
}

void SwitchScanning::startExercise()
{
    m_stage = Stage::None;
    refresh();
    // Starting a running timer begins its interval anew, so the first word gets its full time. A
    // stopped one stays stopped, as with two switches or during a pause.
    if (m_timer->isActive())
        m_timer->start();
}

SwitchScanning::Stage SwitchScanning::stage() const
{
    // Asked first, so a solved round never offers its words for taking back. Until the button is
    // both enabled and visible there is nothing to highlight.
    if (m_round.solved())
        return m_next.isEnabled() && m_next.isVisible() ? Stage::NextPicture : Stage::None;
    if (!m_board.wordsOutsideStrip().isEmpty())
        return Stage::Placing;
    if (!m_board.wordsInStrip().isEmpty())
        return Stage::TakingBack;
    return Stage::None;
}

// The list's order is the order of the highlight: refresh() starts at the first entry and m_index
// counts along it. A strip of A, B, C gives C, B, A, so the first offer takes back one word and
// the last one the whole strip.
QList<QWidget *> SwitchScanning::targets(Stage stage) const
{
    QList<QWidget *> targets;
    switch (stage) {
    case Stage::Placing:
        for (TEtykieta *word : m_board.wordsOutsideStrip())
            targets.append(word);
        break;
    case Stage::TakingBack: {
        // From the last word read back to the first.
        const QList<TEtykieta *> words = m_board.wordsInStrip();
        for (auto it = words.rbegin(); it != words.rend(); ++it)
            targets.append(*it);
        break;
    }
    case Stage::NextPicture:
        targets.append(&m_next);
        break;
    case Stage::None:
        break;
    }
    return targets;
}

void SwitchScanning::refresh()
{
    if (!on()) {
        m_stage = Stage::None;
        showOn(nullptr);
        updateTimer();
        return;
    }
    const Stage now = stage();
    const QList<QWidget *> offered = targets(now);
    QWidget *target = nullptr;
    if (!offered.isEmpty()) {
        // Say A, B, C, D are offered and B (index 1) is placed: A, C, D remain, and index 1 is now
        // C. If D (index 3) is placed instead, 3 % 3 = 0 goes round to A.
        if (now != m_stage)
            target = offered.first();
        else if (offered.contains(m_target.data()))
            target = m_target;
        else
            // The target was used (a word placed): the one that came after it.
            target = offered[m_index % offered.size()];
    }
    m_stage = now;
    m_index = target ? offered.indexOf(target) : 0;
    showOn(target);
    updateTimer();
}

void SwitchScanning::step()
{
    moveBy(+1);
}

void SwitchScanning::moveBy(int step)
{
    refresh();
    const QList<QWidget *> offered = targets(m_stage);
    if (offered.isEmpty())
        return;
    // Adding the size keeps a step back from going negative: with 4 targets, index 0 and step -1
    // give 3.
    m_index = (m_index + step + offered.size()) % offered.size();
    showOn(offered[m_index]);
}

void SwitchScanning::showOn(QWidget *target)
{
    m_target = target;
    // The words highlighted: the target, and in the strip every word read
    // after it, in one frame.
    QList<TEtykieta *> words;
    if (auto *word = qobject_cast<TEtykieta *>(target)) {
        const QList<TEtykieta *> strip = m_board.wordsInStrip();
        const qsizetype at = strip.indexOf(word);
        // With A, B, C in the strip and B as target, B and C light up. A word outside the strip is
        // not found there and lights up alone.
        words = at >= 0 ? strip.mid(at) : QList<TEtykieta *>{word};
    }
    const QColor normal = m_window.palette().color(QPalette::WindowText);
    const QColor highlit = hoverColourOf(m_options.hoverColour());
    QRect area;
    // Goes over all labels, not just the lit ones, so that the words of the previous highlight get
    // their normal colour back. The colour is set only where it differs, which spares needless
    // palette changes.
    for (TEtykieta *label : m_board.labels()) {
        const bool lit = words.contains(label);
        if (lit)
            area |= label->geometry();
        const QColor colour = lit ? highlit : normal;
        if (label->fontColor() != colour)
            label->setFontColor(colour);
    }
    if (!words.isEmpty())
        // Thicker for larger letters.
        m_frame->surround(area, std::max(4, words.first()->height() / 10), highlit);
    else if (target == &m_next)
        m_frame->surround(m_next.geometry(), 5, highlit);
    else
        m_frame->hide();
}

void SwitchScanning::updateTimer()
{
    // A timer already running is left alone: refresh() comes here with each move, and starting it
    // again would keep putting off the next step.
    const bool run = m_options.switchAccess() == SwitchAccess::OneSwitch && !m_paused;
    if (!run)
        m_timer->stop();
    else if (!m_timer->isActive())
        m_timer->start();
}

void SwitchScanning::pressed(bool act, WordPlacing way)
{
    if (!act) {
        moveBy(+1);
        return;
    }
    // What the child sees highlighted is what the switch does; a highlight
    // that no longer fits (the adult changed something) is only put right.
    QWidget *const seen = m_target;
    refresh();
    QWidget *const target = m_target;
    if (!target || target != seen)
        return;
    // The casts below rely on targets() offering only word labels in the two word stages.
    switch (m_stage) {
    case Stage::Placing:
        emit placeWanted(static_cast<TEtykieta *>(target), way);
        break;
    case Stage::TakingBack:
        emit takeBackWanted(static_cast<TEtykieta *>(target));
        break;
    case Stage::NextPicture:
        // click() works without a mouse event, so the filter does not swallow it.
        m_next.click();
        break;
    case Stage::None:
        break;
    }
    // Reads the board again after the signal, so that the highlight goes on from whatever its
    // receivers have changed by now.
    refresh();
    // The next target gets its whole time.
    if (m_timer->isActive())
        m_timer->start();
}

bool SwitchScanning::eventFilter(QObject *watched, QEvent *event)
{
    // Handled before the test of on(), so that m_paused stays right even if the option is switched
    // on later.
    switch (event->type()) {
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
        if (watched == &m_window) {
            m_paused = event->type() == QEvent::WindowBlocked;
            updateTimer();
        }
        return false;
    case QEvent::EnabledChange:
        // The next-picture button comes on with the solved sentence shown.
        if (watched == &m_next && on())
            refresh();
        return false;
    default:
        break;
    }
    if (!on())
        return false;
    // Any label counts, not just the target, because the frame may span several words of the
    // strip. showOn() is enough here, as the target stays the same.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_target
        && qobject_cast<TEtykieta *>(watched)) {
        // The frame follows the words (a letter size chosen, words moved).
        showOn(m_target);
        return false;
    }
    const bool two = m_options.switchAccess() == SwitchAccess::TwoSwitches;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt reports the second of two quick presses as a double click instead of a press; without
    // this case it would be lost.
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        pressed(!(two && mouse->button() == Qt::RightButton), WordPlacing::Tap);
        return true;
    }
    // The controls never saw the press, so the rest of the gesture is kept from them too.
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return true;
    case QEvent::Enter:
    case QEvent::Leave:
        // The pointer resting on a word does not colour it.
        return qobject_cast<TEtykieta *>(watched) != nullptr;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keys with Ctrl or Alt pass through, which leaves shortcuts working.
        if (!isSwitchKey(key->key()) || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // A switch held down acts once.
        if (key->isAutoRepeat())
            return true;
        switch (key->key()) {
        case Qt::Key_Left:
            moveBy(-1);
            break;
        case Qt::Key_Right:
            moveBy(+1);
            break;
        case Qt::Key_Backspace:
            // Zero means an empty strip. The stage is not asked, so Backspace also works while
            // words are still being placed.
            if (const int last = m_board.lastWordInStrip())
                emit takeBackWanted(m_board.label(last));
            refresh();
            break;
        default:
            // With one switch Space, Return and Enter all act; with two, Space moves the highlight
            // on and the others act.
            pressed(!two || key->key() != Qt::Key_Space, WordPlacing::Keys);
            break;
        }
        return true;
    }
    case QEvent::KeyRelease:
        return isSwitchKey(static_cast<QKeyEvent *>(event)->key());
    default:
        return false;
    }
}

}  // namespace zd
