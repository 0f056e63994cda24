// Dragging the words, snapping them to the strip, and judging the answer.
//
// A word is moved by plain mouse events: while the left button is held the
// label follows the pointer by the pointer's travel on the screen. Qt keeps
// sending the moves to the pressed label (the implicit grab), so the word
// can go anywhere, also partly out of the window. Touches arrive as mouse
// events that Qt makes from them, so a finger drags a word the same way.

#include "u_operacje.h"

#include "ui_u_operacje.h"

#include "picture_list.h"
#include "platform.h"
#include "tetykieta.h"
#include "ttimer.h"
#include "u_pudlo.h"

#include <QFileInfo>

namespace zd {

void TFOperacje::Label1MouseDown(TEtykieta *, QPoint globalPos)
{
    m_lastCursorPos = globalPos;
}

void TFOperacje::Label1MouseMove(TEtykieta *Sender, Qt::MouseButtons buttons, QPoint globalPos)
{
    if (!buttons.testFlag(Qt::LeftButton))
        return;
    const QPoint travel = globalPos - m_lastCursorPos;
    Sender->move(Sender->pos() + travel);
    m_lastCursorPos = globalPos;
}

void TFOperacje::Label1MouseUp(TEtykieta *Sender)
{
    if (m_options.snapToLine() && InStrip(Sender)) {
        // Asked before the word moves: the drop that completes the strip
        // gives no snap beep, the answer check signals instead.
        if (!m_round.allWordsInStrip(placedLabels()) && m_options.snapBeep())
            messageBeep();
        Sender->move(Sender->x(), ui->ltrim->y());
    }
    CheckAnswer();
}

QColor TFOperacje::hoverColour() const
{
    switch (m_options.hoverColour()) {
    case HoverColour::Black:
        return QColor(0, 0, 0);
    case HoverColour::Green:
        return QColor(0, 0x80, 0);
    case HoverColour::Blue:
        return QColor(0, 0, 0xFF);
    case HoverColour::Maroon:
        return QColor(0x80, 0, 0);
    case HoverColour::Red:
        break;
    }
    return QColor(0xFF, 0, 0);
}

void TFOperacje::Label1MouseEnter(TEtykieta *Sender)
{
    Sender->setFontColor(hoverColour());
}

void TFOperacje::Label1MouseLeave(TEtykieta *Sender)
{
    // The default text colour is the window's: the label's own palette
    // still holds the hover colour.
    Sender->setFontColor(palette().color(QPalette::WindowText));
}

QList<PlacedLabel> TFOperacje::placedLabels() const
{
    QList<PlacedLabel> labels;
    for (int i = 1; i <= 20; ++i) {
        const TEtykieta *label = wordLabel(i);
        labels.append({i, label->x(), !label->isHidden(), InStrip(label), label->text()});
    }
    return labels;
}

void TFOperacje::CheckAnswer()
{
    switch (m_round.judge(placedLabels(), m_pictures.fileName())) {
    case Round::Verdict::Incomplete:
        // The next-picture button waits for a solved sentence.
        ui->BDalej->setEnabled(m_round.solved());
        return;
    case Round::Verdict::Right:
        if (m_options.snapBeep())
            messageBeep();
        TimerOrderOk->setEnabled(true);
        return;
    case Round::Verdict::Wrong:
        if (QFileInfo(m_options.wrongSound()).isFile()) {
            PlayIfPresent(m_options.wrongSound(), false);
            ui->BDalej->setEnabled(false);
        }
        return;
    }
}

void TFOperacje::TimerOrderOkTimer()
{
    // A new exercise started while the right answer waited for its display
    // (the next picture, or a skip): that answer belongs to a picture that
    // is gone, so nothing is shown.
    if (!m_round.solved()) {
        TimerOrderOk->setEnabled(false);
        return;
    }
    ShowSolvedSentence(m_round.judgedSentence());
    FitSentenceLabel();
    TimerOrderOk->setEnabled(false);
    ui->BDalej->setEnabled(true);
    ui->BPomin->setVisible(false);
    ui->BGraj->setVisible(true);
}

void TFOperacje::ShowSolvedSentence(const QString &text)
{
    TEtykieta *const sentence = ui->Label1;
    const QList<int> order = Round::readingOrder(placedLabels());
    if (!order.isEmpty())
        sentence->move(wordLabel(order.first())->x(), ui->ltrim->y());
    else
        sentence->move(sentence->x(), ui->ltrim->y());
    sentence->setText(text);
    for (int i = 0; i < m_round.wordCount(); ++i)
        wordLabel(m_round.labelForWord(i))->hide();
    if (sentence->x() < ui->ll->x() + 10)
        sentence->move(sentence->x() + 10, sentence->y());
    sentence->show();
    // The solved sentence stays where it is; only the hover colour's
    // leaving is kept, so the colour returns to normal.
    sentence->setDraggable(false);
    sentence->setCursor(Qt::ArrowCursor);
    if (m_options.reward() != Reward::None)
        PlayIfPresent(m_options.rewardSound(), false);
}

}  // namespace zd
