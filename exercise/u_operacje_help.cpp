// Help in the exercise ("Pomoc w ćwiczeniu"): words that go back home by
// themselves, and the sentence's own recording after the reward (after
// another right order, or after any right answer with reading along).
// What is right and wrong is the round's; this file only moves the words
// and plays the sounds.

#include "u_operacje.h"

#include "ui_u_operacje.h"

#include "tetykieta.h"
#include "u_pudlo.h"

#include <QPropertyAnimation>
#include <QTimer>

namespace zd {

namespace {
// How long a word takes to go home.
constexpr int GoingHomeMs = 250;
// The pause between the reward and the sentence's recording.
constexpr int AfterRewardMs = 300;
}  // namespace

int TFOperacje::labelNumber(const TEtykieta *word) const
{
    for (int k = 1; k <= 20; ++k) {
        if (wordLabel(k) == word)
            return k;
    }
    return 0;
}

void TFOperacje::sendHome(TEtykieta *word)
{
    const int k = labelNumber(word);
    if (k == 0)
        return;
    stopGoingHome(word);
    word->setCoversWords(false);
    auto *movement = new QPropertyAnimation(word, "pos", word);
    movement->setDuration(GoingHomeMs);
    movement->setEasingCurve(QEasingCurve::OutCubic);
    movement->setEndValue(homePlace(k));
    m_goingHome.insert(word);
    connect(movement, &QAbstractAnimation::finished, this, [this, word] { m_goingHome.remove(word); });
    movement->start(QAbstractAnimation::DeleteWhenStopped);
}

void TFOperacje::stopGoingHome(TEtykieta *word)
{
    for (QPropertyAnimation *movement : word->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly))
        movement->stop();
    m_goingHome.remove(word);
}

bool TFOperacje::sendBackWrongWords(TEtykieta *placed)
{
    const QList<int> back = m_round.wordsToSendBack(placedLabels(), labelNumber(placed));
    if (back.isEmpty())
        return false;
    for (int k : back)
        sendHome(wordLabel(k));
    softBeep();
    return true;
}

void TFOperacje::sendBackFromFirstWrong()
{
    for (int k : m_round.wrongWords(placedLabels()))
        sendHome(wordLabel(k));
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
    for (TEtykieta *label : m_labels)
        stopGoingHome(label);
    if (m_modelTimer)
        m_modelTimer->stop();
}

}  // namespace zd
