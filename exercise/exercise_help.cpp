/*
 * Sends misplaced words home and times the sentence's recording, with the round judging and the
 * board moving the labels. Its timer is the only state it keeps, shared by playModelAfterReward
 * and stop.
 */
#include "exercise_help.h"

#include "options.h"
#include "round.h"
#include "tetykieta.h"
#include "u_pudlo.h"
#include "word_board.h"

#include <QTimer>

namespace zd {

namespace {
// The pause between the reward and the sentence's recording.
constexpr int AfterRewardMs = 300;
}  // namespace

ExerciseHelp::ExerciseHelp(const Options &options, WordBoard &board, const Round &round,
                           const TMediaPlayerSki &player, QObject *parent)
    : QObject(parent), m_options(options), m_board(board), m_round(round), m_player(player)
{
}

bool ExerciseHelp::sendBackWrongWords(TEtykieta *placed)
{
    const QList<int> back = m_round.wordsToSendBack(m_board.placedLabels(), m_board.number(placed));
    if (back.isEmpty())
        return false;
    for (int k : back)
        m_board.sendHome(m_board.label(k));
    softBeep();
    return true;
}

void ExerciseHelp::sendBackFromFirstWrong()
{
    for (int k : m_round.wrongWords(m_board.placedLabels()))
        m_board.sendHome(m_board.label(k));
}

// A 2000 ms reward gives a wait of 2300 ms; a wait of 0 still fires from the event loop, after
// this call returns.
void ExerciseHelp::playModelAfterReward(bool rewarded)
{
    if (m_options.muteSentences())
        return;
    // One timer serves every call: starting it again while it runs drops the earlier wait.
    if (!m_modelTimer) {
        m_modelTimer = new QTimer(this);
        m_modelTimer->setObjectName(QStringLiteral("TimerWzor"));
        m_modelTimer->setSingleShot(true);
        connect(m_modelTimer, &QTimer::timeout, this, [this] {
            // The arrangement may have changed during the wait, so it is checked again.
            if (m_round.solved())
                emit modelRecordingDue();
        });
    }
    // The reward plays at the solved sentence's display; the recording
    // waits for its end.
    m_modelTimer->start(rewarded ? m_player.PlayedMs + AfterRewardMs : 0);
}

void ExerciseHelp::stop()
{
    m_board.stopGoingHome();
    if (m_modelTimer)
        m_modelTimer->stop();
}

}  // namespace zd
