#pragma once
// What a child's records say about the child's progress, for parents and
// teachers: the days practised, how often a sentence was solved at the
// first try, the sentences that are hard for the child and the latest
// sessions. Computed from the records alone, without widgets.

#include "exercise_record.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace zd {

class ChildStore;

// The exercises of one local day.
struct DayCount
{
    QDate day;
    int exercises = 0;

    friend bool operator==(const DayCount &, const DayCount &) = default;
};

// A sentence the child found hard, with what makes it so over all of the
// child's exercises with it.
struct HardSentence
{
    QString sentence;        // as the first of its records writes it
    int wrongArrangements = 0;  // in total
    int skipped = 0;         // exercises given up with the skip button
    int exercises = 0;       // all exercises with the sentence

    friend bool operator==(const HardSentence &, const HardSentence &) = default;
};

// Exercises played one after another, each less than SessionGap after
// the one before.
struct Session
{
    QDateTime start;  // UTC: when its first exercise ended
    QDateTime end;    // UTC: when its last exercise ended
    int exercises = 0;
    int solved = 0;
    int skipped = 0;
    int unfinished = 0;

    friend bool operator==(const Session &, const Session &) = default;
};

// A pause of this length or longer starts a new session.
inline constexpr qint64 SessionGapSeconds = 30 * 60;

struct ProgressSummary
{
    // The days with at least one exercise, oldest first, as dates of the
    // time zone the summary was made in.
    QList<DayCount> days;
    QDateTime first;  // UTC: the oldest exercise; invalid without any
    QDateTime last;   // UTC: the newest exercise
    int exercises = 0;  // all: solved, skipped and broken off
    int solved = 0;
    int skipped = 0;
    int unfinished = 0;
    // Solved without a single wrong arrangement before.
    int solvedAtFirstTry = 0;
    // The hardest first (see summarizeProgress()); at most the number asked.
    QList<HardSentence> hardSentences;
    // The newest first; at most the number asked.
    QList<Session> sessions;

    int daysPractised() const { return int(days.size()); }
    // solvedAtFirstTry of all exercises, 0 … 1: a skipped exercise and one
    // broken off count as not solved at the first try. Empty without any
    // exercise.
    std::optional<double> firstTryShare() const;
    // Every day from `from` to `to`, both included, with its exercises
    // (0 on a day without any), oldest first.
    QList<DayCount> daysBetween(const QDate &from, const QDate &to) const;
};

struct SummaryLimits
{
    int hardSentences = 10;
    int sessions = 10;
};

// The summary of a child's records, in any order. Days are counted in
// `zone`. A sentence is hard when the child made a wrong arrangement of it
// or skipped it at least once; the hard sentences are ranked by their
// wrong arrangements and skips together (a skip counting as one more), then
// by the skips alone, then by the sentence in alphabetical order. Two
// sentences equal in composed Unicode form are one.
ProgressSummary summarizeProgress(const QList<ExerciseRecord> &records,
                                  const QTimeZone &zone = QTimeZone::systemTimeZone(),
                                  const SummaryLimits &limits = {});

// The summary of all the child's records in the store; empty when they
// cannot be read, the store's errorString() saying why.
std::optional<ProgressSummary> progressOf(ChildStore &store, qint64 childId,
                                          const QTimeZone &zone = QTimeZone::systemTimeZone(),
                                          const SummaryLimits &limits = {});

} // namespace zd
