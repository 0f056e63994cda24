// Dragging the words, snapping them to the strip, and judging the answer.
//
// A word is moved by plain mouse events: while the left button is held the
// label follows the pointer by the pointer's travel on the screen. Qt keeps
// sending the moves to the pressed label (the implicit grab), so the word
// can go anywhere, also partly out of the window. Touches arrive as mouse
// events that Qt makes from them, so a finger drags a word the same way.

#include "u_operacje.h"

#include "odpowiedz.h"
#include "u_parametry.h"
#include "zdanie.h"

#include <QFileInfo>

namespace {

TEtykieta *senderLabel(QObject *Sender) { return qobject_cast<TEtykieta *>(Sender); }

}  // namespace

void TFOperacje::Label1MouseDown(QObject *Sender, Qt::MouseButton, Qt::MouseButtons, int, int)
{
    if (!senderLabel(Sender))
        return;
    LastCursorPos = TEtykieta::lastGlobalCursorPos();
}

void TFOperacje::Label1MouseMove(QObject *Sender, Qt::MouseButtons Shift, int, int)
{
    TEtykieta *label = senderLabel(Sender);
    if (!label || !Shift.testFlag(Qt::LeftButton))
        return;
    CursorPos = TEtykieta::lastGlobalCursorPos();
    label->move(label->x() + (CursorPos.x() - LastCursorPos.x()), label->y() + (CursorPos.y() - LastCursorPos.y()));
    // Read from the pointer again rather than copied: the pointer is the
    // one authority on where the drag stands.
    LastCursorPos = TEtykieta::lastGlobalCursorPos();
}

void TFOperacje::Label1MouseUp(QObject *Sender, Qt::MouseButton, Qt::MouseButtons, int, int)
{
    TEtykieta *label = senderLabel(Sender);
    if (!label)
        return;
    if (FParametry->CBGrid->isChecked() && InStrip(label)) {
        // Asked before the word moves: the drop that completes the strip
        // gives no snap beep, the answer check signals instead.
        if (!AllWordsInStrip() && FParametry->CBBeep->isChecked())
            zd::messageBeep();
        label->move(label->x(), ltrim->y());
    }
    CheckAnswer();
}

void TFOperacje::Label1MouseEnter(QObject *Sender)
{
    if (TEtykieta *label = senderLabel(Sender))
        label->setFontColor(toQColor(DragColor, label));
}

void TFOperacje::Label1MouseLeave(QObject *Sender)
{
    // The default text colour is the window's: the label's own palette
    // still holds the hover colour.
    if (TEtykieta *label = senderLabel(Sender))
        label->setFontColor(toQColor(clDefault, this));
}

bool TFOperacje::AllWordsInStrip()
{
    bool all = true;
    for (int k = 1; k <= WordCount; ++k) {
        if (!InStrip(wordLabel(WordSlots[k])))
            all = false;
    }
    return all;
}

LabelSet TFOperacje::VisibleWordLabels()
{
    LabelSet visible;
    for (int i = 1; i <= 20; ++i) {
        if (!wordLabel(i)->isHidden())
            visible.set(i);
    }
    return visible;
}

std::int16_t TFOperacje::LeftmostLabel(const LabelSet &S)
{
    int best = 99999999;
    std::int16_t result = 0;
    for (int i = 1; i <= 20; ++i) {
        if (S.test(i) && wordLabel(i)->x() < best) {
            best = wordLabel(i)->x();
            result = std::int16_t(i);
        }
    }
    return result;
}

void TFOperacje::CheckAnswer()
{
    if (!AllWordsInStrip()) {
        BDalej->setEnabled(false);
        if (Solved)
            BDalej->setEnabled(true);
        return;
    }

    // Every shown word takes part, read by its Left alone.
    LabelSet S = VisibleWordLabels();
    QStringList words;
    while (S.any()) {
        const int k = LeftmostLabel(S);
        words << wordLabel(k)->text();
        S.reset(k);
    }
    const QString comparison = comparisonText(words);
    ArrangedSentence = arrangedText(words, WordCount);
    const QString expected = expectedAnswer(FParametry->FileListBox1->FileName());

    if (comparison == expected) {
        Solved = true;
        JudgedSentence = ArrangedSentence;
        if (FParametry->CBBeep->isChecked())
            zd::messageBeep();
        TimerOrderOk->setEnabled(true);
        return;
    }
    if (QFileInfo(WrongSound).isFile()) {
        PlayIfPresent(WrongSound, false);
        BDalej->setEnabled(false);
    }
}

void TFOperacje::TimerOrderOkTimer(QObject *)
{
    // A new exercise started while the right answer waited for its display
    // (the next picture, or a skip): that answer belongs to a picture that
    // is gone, so nothing is shown.
    if (!Solved) {
        TimerOrderOk->setEnabled(false);
        return;
    }
    ShowSolvedSentence(JudgedSentence);
    FitSentenceLabel();
    TimerOrderOk->setEnabled(false);
    BDalej->setEnabled(true);
    BPomin->setVisible(false);
    BGraj->setVisible(true);
}

void TFOperacje::ShowSolvedSentence(const QString &Text)
{
    const int k = LeftmostLabel(VisibleWordLabels());
    if (k >= 1)
        Label1->move(wordLabel(k)->x(), ltrim->y());
    else
        Label1->move(Label1->x(), ltrim->y());
    Label1->setText(Text);
    for (CheckIndex = 1; CheckIndex <= WordCount; ++CheckIndex)
        wordLabel(WordSlots[CheckIndex])->hide();
    if (Label1->x() < ll->x() + 10)
        Label1->move(Label1->x() + 10, Label1->y());
    Label1->show();
    // The solved sentence stays where it is; only the hover colour's
    // leaving is kept, so the colour returns to normal.
    DetachDragHandlers(Label1);
    Label1->setCursor(Qt::ArrowCursor);
    if (!FParametry->RBNoAward->isChecked())
        PlayIfPresent(RewardSound, false);
}
