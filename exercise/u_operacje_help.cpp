// Help in the exercise ("Pomoc w ćwiczeniu"): words that go back home by
// themselves, and the sentence's own recording after the reward (after
// another right order, or after any right answer with reading along).
// What is right and wrong is the round's; this file only moves the words
// and plays the sounds.

#include "u_operacje.h"

#include "ui_u_operacje.h"

#include "tetykieta.h"
#include "u_pudlo.h"
#include "word_board.h"

#include <QTimer>

namespace zd {

namespace {
// The pause between the reward and the sentence's recording.
constexpr int AfterRewardMs = 300;
}  // namespace

bool TFOperacje::sendBackWrongWords(TEtykieta *placed)
{
    const QList<int> back = m_round.wordsToSendBack(m_board->placedLabels(), m_board->number(placed));
    if (back.isEmpty())
        return false;
    for (int k : back)
        m_board->sendHome(wordLabel(k));
    softBeep();
    return true;
}

void TFOperacje::sendBackFromFirstWrong()
{
    for (int k : m_round.wrongWords(m_board->placedLabels()))
        m_board->sendHome(wordLabel(k));
}

void TFOperacje::playModelAfterReward(bool rewarded)
{
    if (m_options.muteSentences())
        return;
    if (!m_modelTimer) {
        m_modelTimer = new QTimer(this);
        m_modelTimer->setObjectName(QStringLiteral("TimerWzor"));
        m_modelTimer->setSingleShot(true);
        connect(m_modelTimer, &QTimer::timeout, this, [this] {
            if (m_round.solved())
                PlayIfPresent(SentenceRecordingPath(), false);
        });
    }
    // The reward plays at the solved sentence's display; the recording
    // waits for its end.
    m_modelTimer->start(rewarded ? m_player.PlayedMs + AfterRewardMs : 0);
}

void TFOperacje::stopHelp()
{
    m_board->stopGoingHome();
    if (m_modelTimer)
        m_modelTimer->stop();
}

}  // namespace zd
