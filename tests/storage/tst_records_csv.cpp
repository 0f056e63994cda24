// The CSV of a child's records without a database, byte for byte: fields a
// spreadsheet would take for a formula are written after an apostrophe, in
// the RFC 4180 file and in the one for a spreadsheet (a byte order mark,
// ";" between the fields). LibreOffice reads both back in
// tests/editor/tst_progress_window.cpp.

#include "records_csv.h"

#include <QTest>

using namespace zd;

namespace {

// Everything except the sentence is fixed, so the tests can spell out the rest of the line. The
// hints keep their defaults, expected as "nie,nie".
ExerciseRecord recordOf(const QString &sentence)
{
    ExerciseRecord record;
    record.childId = 1;
    record.when = QDateTime(QDate(2026, 5, 4), QTime(9, 15, 2), Qt::UTC);
    record.sentence = sentence;
    record.outcome = Outcome::Solved;
    record.wrongArrangements = 1;
    record.solveMs = 4200;
    record.placement = PlacementWay::Tap;
    return record;
}

const QByteArray Header = "data,zdanie,wynik,złe ułożenia,podpowiedź pisana,podpowiedź mówiona,czas (ms),układanie\r\n";

}  // namespace

// Both tests write one record with recordsToCsv() and compare the whole output with Header and a
// line built around the field under test. aFormulaStaysText() covers the default flavour,
// forASpreadsheet() the one with a byte order mark and semicolons.
class RecordsCsvTest : public QObject
{
    Q_OBJECT

private slots:
    void aFormulaStaysText_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QByteArray>("field");
        // The apostrophe goes in front of the text first, then the field is quoted because it
        // holds quotes, each of them doubled.
        QTest::newRow("=") << "=HYPERLINK(\"http://example.invalid\";\"Kot\")"
                           << QByteArray("\"'=HYPERLINK(\"\"http://example.invalid\"\";\"\"Kot\"\")\"");
        QTest::newRow("+") << "+48 600 100 200" << QByteArray("'+48 600 100 200");
        QTest::newRow("-") << "-2+3" << QByteArray("'-2+3");
        QTest::newRow("@") << "@SUM(A1:A9)" << QByteArray("'@SUM(A1:A9)");
        QTest::newRow("a tab") << "\t=1+1" << QByteArray("'\t=1+1");
        // Besides the apostrophe a carriage return needs quotes around the field; the tab in the
        // row above does not.
        QTest::newRow("a carriage return") << "\r=1+1" << QByteArray("\"'\r=1+1\"");
        QTest::newRow("a sign inside") << "Ala = mama" << QByteArray("Ala = mama");
        QTest::newRow("a space first") << " =1" << QByteArray(" =1");
        // An apostrophe the sentence starts with gets no second one.
        QTest::newRow("an apostrophe first") << "'Kot'" << QByteArray("'Kot'");
    }

    void aFormulaStaysText()
    {
        QFETCH(QString, sentence);
        QFETCH(QByteArray, field);
        // UTC is passed so that 09:15:02 stays as it is, whatever zone the computer is set to.
        QCOMPARE(recordsToCsv({recordOf(sentence)}, QTimeZone::utc()),
                 Header + "2026-05-04 09:15:02," + field + ",rozwiazane,1,nie,nie,4200,stuknięcie\r\n");
    }

    void forASpreadsheet_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("plain") << "Łódź płynie." << QByteArray("Łódź płynie.");
        QTest::newRow("a comma is no separator") << "Pies, kot i mysz." << QByteArray("Pies, kot i mysz.");
        QTest::newRow("a semicolon is") << "Kot; pies." << QByteArray("\"Kot; pies.\"");
        QTest::newRow("quotes") << "Ala ma \"kota\"." << QByteArray("\"Ala ma \"\"kota\"\".\"");
        QTest::newRow("a line break") << "Kot\nśpi." << QByteArray("\"Kot\nśpi.\"");
        // Two rules in one field: the apostrophe for the "=" and the quotes for the ";".
        QTest::newRow("a formula") << "=1+1;2" << QByteArray("\"'=1+1;2\"");
    }

    void forASpreadsheet()
    {
        QFETCH(QString, sentence);
        QFETCH(QByteArray, field);
        QByteArray header = Header;
        // Works because no column name in the header holds a comma of its own.
        header.replace(',', ';');
        ExerciseRecord record = recordOf(sentence);
        // Two ways of placing are joined by a comma and a space. The field goes unquoted here, as
        // only ";" separates; csvExport() in tst_storage.cpp expects it quoted.
        record.placement = PlacementWay::Drag | PlacementWay::Keys;
        QCOMPARE(recordsToCsv({record}, QTimeZone::utc(), CsvFlavour::Spreadsheet),
                 "\xEF\xBB\xBF" + header + "2026-05-04 09:15:02;" + field
                     + ";rozwiazane;1;nie;nie;4200;przeciąganie, klawisze\r\n");
    }
};

QTEST_APPLESS_MAIN(RecordsCsvTest)
#include "tst_records_csv.moc"
