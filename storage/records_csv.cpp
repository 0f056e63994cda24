/*
 * Builds the CSV text in memory: the header and each record go through the same row helper, which
 * quotes each text where needed, joins them with commas and encodes the line as UTF-8. The helpers
 * that turn flags and yes/no values into Polish words are private; the wording of an outcome for
 * people is offered separately, since the CSV takes its outcome words from outcomeText().
 */
#include "records_csv.h"

#include <QStringList>

namespace zd {

namespace {

// Takes a copy because replace() changes the text in place. For example, a "b" becomes "a ""b""".
QString field(QString text)
{
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

// Two ways give "przeciąganie, klawisze", whose comma makes field() quote it; no way gives an
// empty field.
QString placementForPeople(Placement placement)
{
    QStringList ways;
    if (placement.testFlag(PlacementWay::Drag))
        ways << QStringLiteral("przeciąganie");
    if (placement.testFlag(PlacementWay::Tap))
        ways << QStringLiteral("stuknięcie");
    if (placement.testFlag(PlacementWay::Keys))
        ways << QStringLiteral("klawisze");
    return ways.join(QStringLiteral(", "));
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("tak") : QStringLiteral("nie");
}

QByteArray row(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &text : fields)
        quoted << field(text);
    return quoted.join(u',').toUtf8() + "\r\n";
}

} // namespace

QString outcomeForPeople(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Solved:
        return QStringLiteral("rozwiązane");
    case Outcome::Skipped:
        return QStringLiteral("pominięte");
    case Outcome::Unfinished:
        return QStringLiteral("przerwane");
    }
    Q_UNREACHABLE();
}

QByteArray recordsToCsv(const QList<ExerciseRecord> &records, const QTimeZone &zone)
{
    QByteArray csv = row({QStringLiteral("data"), QStringLiteral("zdanie"), QStringLiteral("wynik"),
                          QStringLiteral("złe ułożenia"), QStringLiteral("podpowiedź pisana"),
                          QStringLiteral("podpowiedź mówiona"), QStringLiteral("czas (ms)"),
                          QStringLiteral("układanie")});
    for (const ExerciseRecord &record : records) {
        // These values must keep the order of the header's names above.
        csv += row({record.when.toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                    record.sentence, outcomeText(record.outcome),
                    QString::number(record.wrongArrangements), yesNo(record.writtenHint),
                    yesNo(record.spokenHint), QString::number(record.solveMs),
                    placementForPeople(record.placement)});
    }
    return csv;
}

} // namespace zd
