/*
 * Turns an ExerciseRecord into bound SQL values and a result row back into a record. Outcomes and
 * placements are written and read through the same two name tables, so both directions use the
 * same words. Binding and reading go by position: bindRecord() adds the uuid and the child's id
 * and hands the rest to bindRecordFields(), and readRecord() takes the columns in that same order,
 * so a new column has to be added to the column list, the binding and the reading together.
 */
#include "exercise_record.h"

#include "connection.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <array>
#include <utility>

namespace zd {

namespace {

constexpr std::array<std::pair<Outcome, const char *>, 3> OutcomeNames{{
    {Outcome::Solved, "rozwiazane"},
    {Outcome::Skipped, "pominiete"},
    {Outcome::Unfinished, "przerwane"},
}};

// The order here is the order of the stored words, whatever order the flags were set in: Keys |
// Drag is written as "drag,keys".
constexpr std::array<std::pair<PlacementWay, const char *>, 3> PlacementNames{{
    {PlacementWay::Drag, "drag"},
    {PlacementWay::Tap, "tap"},
    {PlacementWay::Keys, "keys"},
}};

} // namespace

QString outcomeText(Outcome outcome)
{
    for (const auto &[value, name] : OutcomeNames) {
        if (value == outcome)
            return QString::fromLatin1(name);
    }
    // Every Outcome needs a row in OutcomeNames; reaching this point with a value that has none is
    // undefined behaviour.
    Q_UNREACHABLE();
}

std::optional<Outcome> outcomeFromText(const QString &text)
{
    for (const auto &[value, name] : OutcomeNames) {
        if (text == QLatin1String(name))
            return value;
    }
    return std::nullopt;
}

QString placementText(Placement placement)
{
    QStringList ways;
    for (const auto &[way, name] : PlacementNames) {
        if (placement.testFlag(way))
            ways << QString::fromLatin1(name);
    }
    return ways.join(u',');
}

Placement placementFromText(const QString &text)
{
    Placement placement;
    const QStringList words = text.split(u',', Qt::SkipEmptyParts);
    for (const auto &[way, name] : PlacementNames) {
        if (words.contains(QLatin1String(name)))
            placement |= way;
    }
    return placement;
}

QString storedTime(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime timeFromStored(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

void bindRecord(QSqlQuery &query, const ExerciseRecord &record)
{
    query.addBindValue(record.uuid.toString(QUuid::WithoutBraces));
    query.addBindValue(record.childId);
    bindRecordFields(query, record);
}

void bindRecordFields(QSqlQuery &query, const ExerciseRecord &record)
{
    query.addBindValue(storedTime(record.when));
    query.addBindValue(textValue(record.sentence));
    query.addBindValue(outcomeText(record.outcome));
    query.addBindValue(record.wrongArrangements);
    query.addBindValue(record.writtenHint ? 1 : 0);
    query.addBindValue(record.spokenHint ? 1 : 0);
    query.addBindValue(record.solveMs);
    query.addBindValue(textValue(placementText(record.placement)));
}

ExerciseRecord readRecord(const QSqlQuery &query, int firstColumn)
{
    int column = firstColumn;
    // Each call moves one column on, so the reads below must stay in this order: with firstColumn
    // 2, the uuid comes from column 2 and the placement from column 11.
    const auto next = [&] { return query.value(column++); };
    ExerciseRecord record;
    record.uuid = QUuid::fromString(next().toString());
    record.childId = next().toLongLong();
    record.when = timeFromStored(next().toString());
    record.sentence = next().toString();
    // Text that names no outcome does not spoil the row; the exercise counts as unfinished.
    record.outcome = outcomeFromText(next().toString()).value_or(Outcome::Unfinished);
    record.wrongArrangements = next().toInt();
    record.writtenHint = next().toInt() != 0;
    record.spokenHint = next().toInt() != 0;
    record.solveMs = next().toLongLong();
    record.placement = placementFromText(next().toString());
    return record;
}

} // namespace zd
