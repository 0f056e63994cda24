// Dragging the words, snapping them to the strip, and judging the answer.
//
// A word is moved by plain mouse events: while the left button is held the
// label follows the pointer by the pointer's travel on the screen. Qt keeps
// sending the moves to the pressed label (the implicit grab), so the word
// can go anywhere while it is dragged, also partly out of the window; where
// it is let go, it is kept inside the window's central area, so that it can
// always be picked up again. Touches arrive as mouse
// events that Qt makes from them, so a finger drags a word the same way.

#include "u_operacje.h"

#include "ui_u_operacje.h"

#include "exercise_help.h"
#include "hover_colour.h"
#include "picture_list.h"
#include "reading_along.h"
#include "sentence.h"
#include "tetykieta.h"
#include "ttimer.h"
#include "u_pudlo.h"
#include "word_board.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>

namespace zd {

void TFOperacje::Label1MouseDown(TEtykieta *Sender, QPoint globalPos)
{
    m_lastCursorPos = globalPos;
    m_board->stopGoingHome(Sender);
    m_pressedAt = Sender->pos();
    m_heldAt = Sender->mapFromGlobal(globalPos);
    m_tapped = false;
    m_tapTaken = false;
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
    // Without errors a word that is not the next right one goes back at
    // once: no snap, no judging of a wrong order.
    if (m_options.errorless() && m_help->sendBackWrongWords(Sender)) {
        ui->BDalej->setEnabled(m_round.solved());
        return;
    }
    if (m_options.snapToLine() && InStrip(Sender)) {
        // Asked before the word moves: the drop that completes the strip
        // gives no snap beep, the answer check signals instead.
        if (!m_round.isComplete(m_board->placedLabels()) && m_options.snapBeep())
            messageBeep();
        Sender->move(Sender->x(), ui->ltrim->y());
    }
    CheckAnswer();
}

void TFOperacje::setPointedWord(TEtykieta *word)
{
    if (m_pointed && m_pointed != word)
        m_pointed->setFontColor(palette().color(QPalette::WindowText));
    m_pointed = word;
    // Pointed at, a word looks as it does under the mouse.
    if (m_pointed)
        m_pointed->setFontColor(hoverColourOf(m_options.hoverColour()));
}

void TFOperacje::movePointer(int step)
{
    const QList<TEtykieta *> words = m_board->wordsOutsideStrip();
    if (words.isEmpty()) {
        setPointedWord(nullptr);
        return;
    }
    const qsizetype at = words.indexOf(m_pointed);
    qsizetype next;
    if (at < 0)
        next = step > 0 ? 0 : words.size() - 1;
    else
        next = (at + step + words.size()) % words.size();
    setPointedWord(words[next]);
}

void TFOperacje::placePointedWord()
{
    TEtykieta *word = m_pointed;
    if (!word || word->isHidden() || !word->isDraggable() || InStrip(word))
        return;
    setPointedWord(nullptr);
    placeWord(word, WordPlacing::Keys);
    // The next word outside the strip is pointed at, ready for the next key.
    const QList<TEtykieta *> words = m_board->wordsOutsideStrip();
    if (!words.isEmpty() && !m_round.solved())
        setPointedWord(words.first());
}

void TFOperacje::placeWord(TEtykieta *word, WordPlacing way)
{
    m_board->placeLast(word);
    emit wordPlaced(way);
    // From here as for a word dropped in the strip.
    Label1MouseUp(word);
}

void TFOperacje::takeBackLastWord()
{
    if (const int last = m_board->lastWordInStrip())
        takeBackFrom(wordLabel(last));
}

void TFOperacje::takeBackFrom(TEtykieta *word)
{
    const QList<TEtykieta *> back = m_board->putHomeFrom(word);
    // As for words dragged out of the strip.
    if (!back.isEmpty())
        Label1MouseUp(back.first());
}

void TFOperacje::keyPressEvent(QKeyEvent *event)
{
    // Only while the focus rests on the window: a focused button keeps its
    // own keys.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus != ui->centralwidget && focus != this) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right:
        movePointer(+1);
        break;
    case Qt::Key_Left:
        movePointer(-1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        placePointedWord();
        break;
    case Qt::Key_Backspace:
        takeBackLastWord();
        break;
    default:
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TFOperacje::Label1MouseEnter(TEtykieta *Sender)
{
    Sender->setFontColor(hoverColourOf(m_options.hoverColour()));
}

void TFOperacje::Label1MouseLeave(TEtykieta *Sender)
{
    // The default text colour is the window's: the label's own palette
    // still holds the hover colour.
    Sender->setFontColor(palette().color(QPalette::WindowText));
}

void TFOperacje::CheckAnswer()
{
    switch (m_round.judge(m_board->placedLabels(), m_pictures.fileName())) {
    case Round::Verdict::Incomplete:
        // The next-picture button waits for a solved sentence.
        ui->BDalej->setEnabled(m_round.solved());
        return;
    case Round::Verdict::Right:
        if (!m_exerciseEnded)
            m_hardPictures.exerciseEnded(stripExtension(m_pictures.fileName()), m_wrongArrangements > 0);
        m_exerciseEnded = true;
        emit arrangementJudged(true);
        if (m_options.snapBeep())
            messageBeep();
        TimerOrderOk->setEnabled(true);
        return;
    case Round::Verdict::Wrong:
        if (!m_exerciseEnded)
            ++m_wrongArrangements;
        emit arrangementJudged(false);
        if (QFileInfo(m_options.wrongSound()).isFile()) {
            PlayIfPresent(m_options.wrongSound(), false);
            ui->BDalej->setEnabled(false);
        }
        if (m_options.fixWrongOnly())
            m_help->sendBackFromFirstWrong();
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
    const QList<int> order = m_round.reading(m_board->placedLabels());
    if (!order.isEmpty())
        sentence->move(wordLabel(order.first())->x(), ui->ltrim->y());
    else
        sentence->move(sentence->x(), ui->ltrim->y());
    sentence->setText(text);
    for (int k : m_round.dealtLabels())
        wordLabel(k)->hide();
    if (sentence->x() < ui->ll->x() + 10)
        sentence->move(sentence->x() + 10, sentence->y());
    sentence->show();
    // The solved sentence stays where it is; only the hover colour's
    // leaving is kept, so the colour returns to normal.
    sentence->setDraggable(false);
    sentence->setCursor(Qt::ArrowCursor);
    bool rewarded = false;
    if (m_options.reward() != Reward::None)
        rewarded = PlayIfPresent(m_options.rewardSound(), false);
    // Built in another right order, the sentence's own words are heard
    // too; with reading along the sentence is read along on the solved
    // sentence, whatever order was built.
    if (m_round.solvedInOtherOrder() || m_reading->readsAlong())
        m_help->playModelAfterReward(rewarded);
}

}  // namespace zd
