/*
 * Builds one ExerciseRecord at a time in m_current from the exercise window's signals. started()
 * opens it, the placing, judging and hint slots add to it, and end() completes it and hands it to
 * m_keep. While m_current is empty those slots do nothing, so reports between exercises are
 * dropped.
 */
#include "exercise_tracker.h"

#include "platform.h"
#include "sentence.h"

namespace zd {

ExerciseTracker::ExerciseTracker(qint64 childId, Keep keep, QObject *parent)
    : QObject(parent)
    , m_childId(childId)
    , m_keep(std::move(keep))
{
}

void ExerciseTracker::follow(TFOperacje &exercise)
{
    connect(&exercise, &TFOperacje::exerciseStarted, this, &ExerciseTracker::started);
    connect(&exercise, &TFOperacje::wordPlaced, this, &ExerciseTracker::placed);
    connect(&exercise, &TFOperacje::arrangementJudged, this, &ExerciseTracker::judged);
    connect(&exercise, &TFOperacje::writtenHintShown, this, &ExerciseTracker::writtenHint);
    connect(&exercise, &TFOperacje::spokenHintPlayed, this, &ExerciseTracker::spokenHint);
    connect(&exercise, &TFOperacje::exerciseSkipped, this, &ExerciseTracker::skipped);
    connect(&exercise, &TFOperacje::closing, this, &ExerciseTracker::finish);
}

void ExerciseTracker::started(const QString &pictureFileName)
{
    // The exercise before, neither solved nor skipped, was left.
    end(Outcome::Unfinished);
    ExerciseRecord record;
    record.childId = m_childId;
    record.sentence = stripExtension(pictureFileName);
    m_current = record;
    m_startTick = platform().tickCount();
}

void ExerciseTracker::placed(WordPlacing way)
{
    if (!m_current)
        return;
    switch (way) {
    case WordPlacing::Drag:
        // The ways add up: an exercise with one word dragged and another tapped keeps both flags.
        m_current->placement |= PlacementWay::Drag;
        break;
    case WordPlacing::Tap:
        m_current->placement |= PlacementWay::Tap;
        break;
    case WordPlacing::Keys:
        m_current->placement |= PlacementWay::Keys;
        break;
    }
}

void ExerciseTracker::judged(bool right)
{
    if (!m_current)
        return;
    // A wrong arrangement leaves the record open: two wrong tries and then a right one add 2 to
    // wrongArrangements before Solved.
    if (right)
        end(Outcome::Solved);
    else
        ++m_current->wrongArrangements;
}

void ExerciseTracker::writtenHint()
{
    if (m_current)
        m_current->writtenHint = true;
}

void ExerciseTracker::spokenHint()
{
    if (m_current)
        m_current->spokenHint = true;
}

void ExerciseTracker::skipped()
{
    end(Outcome::Skipped);
}

void ExerciseTracker::finish()
{
    end(Outcome::Unfinished);
}

void ExerciseTracker::end(Outcome outcome)
{
    if (!m_current)
        return;
    ExerciseRecord record = *m_current;
    // Emptied before m_keep runs, so a call back into the tracker from there cannot end the same
    // exercise twice.
    m_current.reset();
    record.outcome = outcome;
    record.when = QDateTime::currentDateTimeUtc();
    const quint64 now = platform().tickCount();
    // The ticks are unsigned: from a start of 700, a reading of 500 would wrap to a huge time, so
    // it counts as 0.
    record.solveMs = qint64(now >= m_startTick ? now - m_startTick : 0);
    if (m_keep)
        m_keep(record);
}

} // namespace zd
