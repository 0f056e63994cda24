/*
 * Builds the whole CSV in memory as UTF-8 bytes, a header row and then one row per record. Header
 * and records pass through the same row helper, which escapes each field before joining, so a
 * separator inside a sentence cannot shift the columns. The flavour is turned once into a
 * separator that every row must share. Nothing here keeps state between calls.
 */
#include "records_csv.h"

#include <QStringList>

namespace zd {

namespace {

// What a spreadsheet takes for the start of a formula.
bool startsAFormula(const QString &text)
{
    // Must come first: front() may not be called on an empty string.
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r';
}

QString field(QString text, QChar separator)
{
    // Done before the quoting test so that the apostrophe lands inside the quotes: with ";" as
    // separator, =A1;B becomes "'=A1;B".
    if (startsAFormula(text))
        text.prepend(u'\'');
    if (text.contains(separator) || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

QString placementForPeople(Placement placement)
{
    QStringList ways;
    if (placement.testFlag(PlacementWay::Drag))
        ways << QStringLiteral("przeciąganie");
    if (placement.testFlag(PlacementWay::Tap))
        ways << QStringLiteral("stuknięcie");
    if (placement.testFlag(PlacementWay::Keys))
        ways << QStringLiteral("klawisze");
    // Two ways joined hold a comma, so field() quotes them under "," but not under ";"; no way set
    // gives an empty field.
    return ways.join(QStringLiteral(", "));
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("tak") : QStringLiteral("nie");
}

QByteArray row(const QStringList &fields, QChar separator)
{
    QStringList quoted;
    for (const QString &text : fields)
        quoted << field(text, separator);
    return quoted.join(separator).toUtf8() + "\r\n";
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
    // Without a default case, a compiler can warn when an Outcome is added but not handled.
    Q_UNREACHABLE();
}

QByteArray recordsToCsv(const QList<ExerciseRecord> &records, const QTimeZone &zone, CsvFlavour flavour)
{
    const bool spreadsheet = flavour == CsvFlavour::Spreadsheet;
    const QChar separator = spreadsheet ? u';' : u',';
    QByteArray csv = spreadsheet ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    csv += row({QStringLiteral("data"), QStringLiteral("zdanie"), QStringLiteral("wynik"),
                QStringLiteral("złe ułożenia"), QStringLiteral("podpowiedź pisana"),
                QStringLiteral("podpowiedź mówiona"), QStringLiteral("czas (ms)"), QStringLiteral("układanie")},
               separator);
    for (const ExerciseRecord &record : records) {
        // These values must keep the order of the header's names above, since nothing else ties
        // them to their columns.
        csv += row({record.when.toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                    record.sentence, outcomeText(record.outcome),
                    QString::number(record.wrongArrangements), yesNo(record.writtenHint),
                    yesNo(record.spokenHint), QString::number(record.solveMs),
                    placementForPeople(record.placement)},
                   separator);
    }
    return csv;
}

} // namespace zd
