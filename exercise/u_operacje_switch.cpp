// Switch access ("Sterowanie przełącznikiem"): playing with one switch or two.
//
// A highlight (the hover colour and a thick frame around) goes over what
// the switch can do now, in turn:
// - the words outside the strip: the switch places the highlighted word as
//   a tap does, and the highlight goes on with the next word;
// - all words in the strip in a wrong order: the strip's words from the
//   last one back to the first, the highlighted word in one frame with
//   every word read after it; the switch takes them all back home, and the
//   child places them again;
// - the sentence solved and shown: the next-picture button, which the
//   switch presses.
// With one switch the highlight moves on by itself at the chosen pace;
// Space, Return and a press of any mouse button anywhere in the window are
// the switch. With two switches nothing moves by itself: Space or the right
// mouse button moves the highlight, Return or the left (or middle) button
// acts. Left and Right also move the highlight. The menu bar is not part of
// the switch, so the adult can still open the settings; while a modal
// window is open over this one the highlight waits.
//
// The switch's input is taken by an event filter on the window and every
// control of it, before the controls see it: a switch press on a button
// does not press that button, and the mouse pointer resting on a word does
// not colour it.

#include "u_operacje.h"

#include "ui_u_operacje.h"

#include "tetykieta.h"
#include "word_board.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <functional>

namespace zd {

namespace {

// Gives a function the events of the objects it is installed on first.
class EventTap : public QObject {
public:
    EventTap(std::function<bool(QObject *, QEvent *)> filter, QObject *parent)
        : QObject(parent), m_filter(std::move(filter))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_filter(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_filter;
};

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
        const qreal half = m_thickness / 2.0;
        painter.drawRect(QRectF(half, half, width() - m_thickness, height() - m_thickness));
    }

private:
    int m_thickness = 4;
    QColor m_colour;
};

bool isSwitchKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Left
           || key == Qt::Key_Right || key == Qt::Key_Backspace;
}

}  // namespace

void TFOperacje::setUpSwitchAccess()
{
    m_switchTimer = new QTimer(this);
    m_switchTimer->setObjectName(QStringLiteral("switchTimer"));
    m_switchTimer->setInterval(m_options.switchTenths() * 100);
    connect(m_switchTimer, &QTimer::timeout, this, &TFOperacje::stepSwitchHighlight);

    auto *tap = new EventTap([this](QObject *watched, QEvent *event) { return filterForSwitch(watched, event); },
                             this);
    m_switchTap = tap;
    installEventFilter(tap);
    ui->centralwidget->installEventFilter(tap);
    for (QWidget *control : ui->centralwidget->findChildren<QWidget *>())
        control->installEventFilter(tap);
    m_switchFrame = new SwitchFrame(ui->centralwidget);

    connect(&m_options, &Options::switchAccessChanged, this, [this] {
        m_switchStage = SwitchStage::None;
        setPointedWord(nullptr);
        updateSwitchHighlight();
    });
    connect(&m_options, &Options::switchTenthsChanged, this, [this](int tenths) {
        m_switchTimer->setInterval(tenths * 100);
        updateSwitchTimer();
    });
    connect(&m_options, &Options::hoverColourChanged, this, [this] {
        if (switchAccessOn())
            showSwitchHighlight(m_switchTarget);
    });
    // Each exercise starts with its first word, once the exercise is set up.
    connect(
        this, &TFOperacje::exerciseStarted, this,
        [this] {
            m_switchStage = SwitchStage::None;
            updateSwitchHighlight();
            if (m_switchTimer->isActive())
                m_switchTimer->start();
        },
        Qt::QueuedConnection);
}

TFOperacje::SwitchStage TFOperacje::switchStage() const
{
    if (m_round.solved())
        return ui->BDalej->isEnabled() && ui->BDalej->isVisible() ? SwitchStage::NextPicture : SwitchStage::None;
    if (!m_board->wordsOutsideStrip().isEmpty())
        return SwitchStage::Placing;
    if (!m_board->wordsInStrip().isEmpty())
        return SwitchStage::TakingBack;
    return SwitchStage::None;
}

QList<QWidget *> TFOperacje::switchTargets(SwitchStage stage) const
{
    QList<QWidget *> targets;
    switch (stage) {
    case SwitchStage::Placing:
        for (TEtykieta *word : m_board->wordsOutsideStrip())
            targets.append(word);
        break;
    case SwitchStage::TakingBack: {
        // From the last word read back to the first.
        const QList<TEtykieta *> words = m_board->wordsInStrip();
        for (auto it = words.rbegin(); it != words.rend(); ++it)
            targets.append(*it);
        break;
    }
    case SwitchStage::NextPicture:
        targets.append(ui->BDalej);
        break;
    case SwitchStage::None:
        break;
    }
    return targets;
}

void TFOperacje::updateSwitchHighlight()
{
    if (!switchAccessOn()) {
        m_switchStage = SwitchStage::None;
        showSwitchHighlight(nullptr);
        updateSwitchTimer();
        return;
    }
    const SwitchStage stage = switchStage();
    const QList<QWidget *> targets = switchTargets(stage);
    QWidget *target = nullptr;
    if (!targets.isEmpty()) {
        if (stage != m_switchStage)
            target = targets.first();
        else if (targets.contains(m_switchTarget.data()))
            target = m_switchTarget;
        else
            // The target was used (a word placed): the one that came after it.
            target = targets[m_switchIndex % targets.size()];
    }
    m_switchStage = stage;
    m_switchIndex = target ? targets.indexOf(target) : 0;
    showSwitchHighlight(target);
    updateSwitchTimer();
}

void TFOperacje::stepSwitchHighlight()
{
    moveSwitchHighlight(+1);
}

void TFOperacje::moveSwitchHighlight(int step)
{
    updateSwitchHighlight();
    const QList<QWidget *> targets = switchTargets(m_switchStage);
    if (targets.isEmpty())
        return;
    m_switchIndex = (m_switchIndex + step + targets.size()) % targets.size();
    showSwitchHighlight(targets[m_switchIndex]);
}

void TFOperacje::showSwitchHighlight(QWidget *target)
{
    m_switchTarget = target;
    // The words highlighted: the target, and in the strip every word read
    // after it, in one frame.
    QList<TEtykieta *> words;
    if (auto *word = qobject_cast<TEtykieta *>(target)) {
        const QList<TEtykieta *> strip = m_board->wordsInStrip();
        const qsizetype at = strip.indexOf(word);
        words = at >= 0 ? strip.mid(at) : QList<TEtykieta *>{word};
    }
    const QColor normal = palette().color(QPalette::WindowText);
    QRect area;
    for (TEtykieta *label : m_board->labels()) {
        const bool on = words.contains(label);
        if (on)
            area |= label->geometry();
        const QColor colour = on ? hoverColour() : normal;
        if (label->fontColor() != colour)
            label->setFontColor(colour);
    }
    auto *frame = static_cast<SwitchFrame *>(m_switchFrame);
    if (!words.isEmpty())
        // Thicker for larger letters.
        frame->surround(area, std::max(4, words.first()->height() / 10), hoverColour());
    else if (target == ui->BDalej)
        frame->surround(ui->BDalej->geometry(), 5, hoverColour());
    else
        frame->hide();
}

void TFOperacje::updateSwitchTimer()
{
    const bool run = m_options.switchAccess() == SwitchAccess::OneSwitch && !m_switchPaused;
    if (!run)
        m_switchTimer->stop();
    else if (!m_switchTimer->isActive())
        m_switchTimer->start();
}

void TFOperacje::switchPressed(bool act, WordPlacing way)
{
    if (!act) {
        moveSwitchHighlight(+1);
        return;
    }
    // What the child sees highlighted is what the switch does; a highlight
    // that no longer fits (the adult changed something) is only put right.
    QWidget *const seen = m_switchTarget;
    updateSwitchHighlight();
    QWidget *const target = m_switchTarget;
    if (!target || target != seen)
        return;
    switch (m_switchStage) {
    case SwitchStage::Placing:
        // As a tap places it.
        placeWord(static_cast<TEtykieta *>(target), way);
        break;
    case SwitchStage::TakingBack:
        takeBackFrom(static_cast<TEtykieta *>(target));
        break;
    case SwitchStage::NextPicture:
        ui->BDalej->click();
        break;
    case SwitchStage::None:
        break;
    }
    updateSwitchHighlight();
    // The next target gets its whole time.
    if (m_switchTimer->isActive())
        m_switchTimer->start();
}

bool TFOperacje::filterForSwitch(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
        if (watched == this) {
            m_switchPaused = event->type() == QEvent::WindowBlocked;
            updateSwitchTimer();
        }
        return false;
    case QEvent::EnabledChange:
        // The next-picture button comes on with the solved sentence shown.
        if (watched == ui->BDalej && switchAccessOn())
            updateSwitchHighlight();
        return false;
    default:
        break;
    }
    if (!switchAccessOn())
        return false;
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_switchTarget
        && qobject_cast<TEtykieta *>(watched)) {
        // The frame follows the words (a letter size chosen, words moved).
        showSwitchHighlight(m_switchTarget);
        return false;
    }
    const bool two = m_options.switchAccess() == SwitchAccess::TwoSwitches;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        switchPressed(!(two && mouse->button() == Qt::RightButton), WordPlacing::Tap);
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return true;
    case QEvent::Enter:
    case QEvent::Leave:
        // The pointer resting on a word does not colour it.
        return qobject_cast<TEtykieta *>(watched) != nullptr;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!isSwitchKey(key->key()) || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // A switch held down acts once.
        if (key->isAutoRepeat())
            return true;
        switch (key->key()) {
        case Qt::Key_Left:
            moveSwitchHighlight(-1);
            break;
        case Qt::Key_Right:
            moveSwitchHighlight(+1);
            break;
        case Qt::Key_Backspace:
            takeBackLastWord();
            updateSwitchHighlight();
            break;
        default:
            switchPressed(!two || key->key() != Qt::Key_Space, WordPlacing::Keys);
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
