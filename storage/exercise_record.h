#pragma once
// One exercise played as a child: what the storage keeps of it.

#include <QDateTime>
#include <QFlags>
#include <QString>
#include <QUuid>

#include <optional>

class QSqlQuery;

namespace zd {

enum class Outcome { Solved, Skipped, Unfinished };

// How the words were put in the strip.
enum class PlacementWay { Drag = 1, Tap = 2, Keys = 4 };
Q_DECLARE_FLAGS(Placement, PlacementWay)
Q_DECLARE_OPERATORS_FOR_FLAGS(Placement)

struct ExerciseRecord
{
    // Made by the program that played the exercise, so that a record sent
    // again after a lost acknowledgement is stored once.
    QUuid uuid;
    qint64 childId = 0;
    // The child's stable identity (Child::uuid), by which a record waiting
    // for a school's server names its child; null in a record read back
    // from a database, which keeps the child's id.
    QUuid childUuid;
    QDateTime when;    // UTC
    QString sentence;  // as the picture's file name writes it
    Outcome outcome = Outcome::Solved;
    int wrongArrangements = 0;
    bool writtenHint = false;
    bool spokenHint = false;
    qint64 solveMs = 0;
    Placement placement;

    friend bool operator==(const ExerciseRecord &, const ExerciseRecord &) = default;
};

// The outcome as stored: "rozwiazane", "pominiete", "przerwane".
QString outcomeText(Outcome outcome);
std::optional<Outcome> outcomeFromText(const QString &text);

// The placement as stored: the ways present of "drag,tap,keys", in that
// order; unknown words are ignored when read.
QString placementText(Placement placement);
Placement placementFromText(const QString &text);

// The columns of a stored record, in the order bindRecord() binds and
// readRecord() reads them.
inline constexpr char RecordColumns[] =
    "uuid, child_id, done_at, sentence, outcome, wrong_arrangements,"
    " written_hint, spoken_hint, solve_ms, placement";
inline constexpr char RecordPlaceholders[] = "?, ?, ?, ?, ?, ?, ?, ?, ?, ?";

void bindRecord(QSqlQuery &query, const ExerciseRecord &record);
// The columns after uuid and child_id, done_at to placement, in that order.
void bindRecordFields(QSqlQuery &query, const ExerciseRecord &record);
// The record in the query's current row, its columns from firstColumn on.
ExerciseRecord readRecord(const QSqlQuery &query, int firstColumn = 0);

// A time as stored: ISO 8601 in UTC with milliseconds, which sorts as text.
QString storedTime(const QDateTime &time);
QDateTime timeFromStored(const QString &text);

} // namespace zd
