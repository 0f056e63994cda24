/*
 * Turns a list of exercise records into the figures of a ProgressSummary. summarizeProgress()
 * sorts a copy by time once and passes it to the helpers for days, hard sentences and sessions,
 * which rely on that order and do not check it. progressOf() does the same for the records of one
 * child in a store.
 */
#include "progress_summary.h"

#include "child_store.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace zd {

namespace {

// Counts an exercise's outcome in the solved, skipped and unfinished of a
// session or a summary.
template <typename Counts>
void countOutcome(Counts &counts, Outcome outcome)
{
    switch (outcome) {
    case Outcome::Solved:
        ++counts.solved;
        break;
    case Outcome::Skipped:
        ++counts.skipped;
        break;
    case Outcome::Unfinished:
        ++counts.unfinished;
        break;
    }
}

QList<DayCount> countDays(const QList<ExerciseRecord> &oldestFirst, const QTimeZone &zone)
{
    QList<DayCount> days;
    for (const ExerciseRecord &record : oldestFirst) {
        // The day depends on the zone: an exercise at 22:30 UTC belongs to the next day where
        // clocks are two hours ahead.
        const QDate day = record.when.toTimeZone(zone).date();
        // Comparing with the last entry is enough only because the records come sorted; otherwise
        // a day could get several entries.
        if (days.isEmpty() || days.last().day != day)
            days.append({day, 0});
        ++days.last().exercises;
    }
    return days;
}

QList<HardSentence> rankHardSentences(const QList<ExerciseRecord> &oldestFirst, int limit)
{
    QList<HardSentence> sentences;
    // Holds positions, not pointers, because the list may move its elements as it grows.
    QHash<QString, qsizetype> indexOf;  // by the sentence in NFC
    for (const ExerciseRecord &record : oldestFirst) {
        const QString key = record.sentence.normalized(QString::NormalizationForm_C);
        auto found = indexOf.constFind(key);
        if (found == indexOf.cend()) {
            found = indexOf.insert(key, sentences.size());
            sentences.append({record.sentence, 0, 0, 0});
        }
        HardSentence &sentence = sentences[*found];
        sentence.wrongArrangements += record.wrongArrangements;
        sentence.skipped += record.outcome == Outcome::Skipped ? 1 : 0;
        ++sentence.exercises;
    }
    // Widened before adding, so that the sum cannot overflow an int.
    const auto difficulty = [](const HardSentence &s) { return qint64(s.wrongArrangements) + s.skipped; };
    // This shifts the elements, so the positions in indexOf are no longer valid from here on.
    sentences.removeIf([&](const HardSentence &s) { return difficulty(s) == 0; });
    const QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
    std::sort(sentences.begin(), sentences.end(), [&](const HardSentence &a, const HardSentence &b) {
        // Three wrong arrangements and one skip make 4, as do two and two; the second sentence
        // then ranks higher for its extra skip.
        if (difficulty(a) != difficulty(b))
            return difficulty(a) > difficulty(b);
        if (a.skipped != b.skipped)
            return a.skipped > b.skipped;
        return polish.compare(a.sentence, b.sentence) < 0;
    });
    // Also covers a limit of zero or below, which gives an empty list.
    if (sentences.size() > limit)
        sentences.resize(std::max(limit, 0));
    return sentences;
}

QList<Session> latestSessions(const QList<ExerciseRecord> &oldestFirst, int limit)
{
    QList<Session> sessions;
    for (const ExerciseRecord &record : oldestFirst) {
        // The pause is measured from the latest exercise, not from the session's start. Exercises
        // at 10:00, 10:20 and 10:45 form one session; one at 11:15 opens another, as exactly 30
        // minutes already count as a gap.
        if (sessions.isEmpty() || sessions.last().end.secsTo(record.when) >= SessionGapSeconds)
            sessions.append({record.when, record.when, 0, 0, 0, 0});
        Session &session = sessions.last();
        session.end = record.when;
        ++session.exercises;
        countOutcome(session, record.outcome);
    }
    // Reversed before cutting, so that the limit drops the oldest sessions.
    std::reverse(sessions.begin(), sessions.end());
    if (sessions.size() > limit)
        sessions.resize(std::max(limit, 0));
    return sessions;
}

} // namespace

std::optional<double> ProgressSummary::firstTryShare() const
{
    if (exercises == 0)
        return std::nullopt;
    return double(solvedAtFirstTry) / exercises;
}

QList<DayCount> ProgressSummary::daysBetween(const QDate &from, const QDate &to) const
{
    QList<DayCount> between;
    auto practised = days.cbegin();
    // An invalid `from`, or one later than `to`, gives an empty list.
    for (QDate day = from; day.isValid() && day <= to; day = day.addDays(1)) {
        // Both sequences run oldest first, so `practised` never has to go back. With 2 exercises
        // on 3 May and 1 on 5 May, asking for 2 to 5 May gives 0, 2, 0, 1.
        while (practised != days.cend() && practised->day < day)
            ++practised;
        between.append({day, practised != days.cend() && practised->day == day ? practised->exercises : 0});
    }
    return between;
}

ProgressSummary summarizeProgress(const QList<ExerciseRecord> &records, const QTimeZone &zone,
                                  const SummaryLimits &limits)
{
    QList<ExerciseRecord> oldestFirst = records;
    // Stable, so records of the same moment keep the order they were given in; that order can
    // decide which spelling of a hard sentence is shown.
    std::stable_sort(oldestFirst.begin(), oldestFirst.end(),
                     [](const ExerciseRecord &a, const ExerciseRecord &b) { return a.when < b.when; });

    ProgressSummary summary;
    summary.exercises = int(oldestFirst.size());
    for (const ExerciseRecord &record : std::as_const(oldestFirst)) {
        countOutcome(summary, record.outcome);
        if (record.outcome == Outcome::Solved && record.wrongArrangements == 0)
            ++summary.solvedAtFirstTry;
    }
    if (!oldestFirst.isEmpty()) {
        summary.first = oldestFirst.first().when;
        summary.last = oldestFirst.last().when;
    }
    summary.days = countDays(oldestFirst, zone);
    summary.hardSentences = rankHardSentences(oldestFirst, limits.hardSentences);
    summary.sessions = latestSessions(oldestFirst, limits.sessions);
    return summary;
}

std::optional<ProgressSummary> progressOf(ChildStore &store, qint64 childId, const QTimeZone &zone,
                                          const SummaryLimits &limits)
{
    std::optional<QList<ExerciseRecord>> records = store.records(childId, 0);
    if (!records)
        return std::nullopt;
    // Oldest first, so that records of the same moment stay in the order
    // they were stored.
    std::reverse(records->begin(), records->end());
    return summarizeProgress(*records, zone, limits);
}

} // namespace zd
