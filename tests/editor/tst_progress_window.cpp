// The progress window of one child, "Postępy", on a real SQLite store in a
// temporary XDG_DATA_HOME: what it shows of a week of records and of none,
// and its CSV and PDF exports written through a link and into a folder
// that takes no writes. The PDF is read with poppler's pdfinfo and
// pdftotext, both CSV files are opened with LibreOffice Calc (soffice
// --headless --convert-to; tools/dev.sh installs them all).
//
// With ZD_PROGRESS_PICTURES naming a folder, the week's window and the PDFs
// are also saved there (postepy.png, postepy-brak.png for no records,
// postepy*.pdf) to be looked at.

#include "child_store.h"
#include "editor_fixture.h"
#include "env_scope.h"
#include "location.h"
#include "progress_chart.h"
#include "poppler.h"
#include "progress_window.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <unistd.h>

using namespace zd;
using namespace zd::test;

namespace {

// The expected figures below rest on how playAWeek() uses these three. Kot never has a wrong
// arrangement or a skip, so it must stay out of the hard sentences; Pies has one wrong
// arrangement, and Żaba has the most.
const QString Kot = QStringLiteral("Kot śpi na piecu.");
const QString Zaba = QStringLiteral("Żaba skacze do wody.");
const QString Pies = QStringLiteral("Pies biegnie po łące.");

// A spreadsheet as LibreOffice Calc reads a CSV file: the text of each
// cell, row by row, and whether any cell is a formula.
struct Spreadsheet {
    // The header line is the first row. Rows can differ in length, because empty cells at a row's
    // end are dropped.
    QList<QStringList> rows;
    int formulas = 0;
};

// Opens the CSV file with LibreOffice Calc (its fields separated by
// `separator`, in UTF-8) and reads the cells back from the flat
// OpenDocument file it is converted to. Empty when LibreOffice fails.
std::optional<Spreadsheet> openInCalc(const QString &csv, char separator, const QString &scratch)
{
    // The result takes the CSV's base name, so files with different names can share this folder.
    const QString out = scratch + QStringLiteral("/calc");
    QProcess soffice;
    // Both output streams are joined, so the warnings below carry whatever soffice printed.
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    // The profile of its own keeps the user's LibreOffice settings, and an instance already
    // running, out of the test. The separator goes in as its character code, 44 for a comma and 59
    // for a semicolon, and 34 is the double quote around fields.
    soffice.start(QStringLiteral("soffice"),
                  {QStringLiteral("-env:UserInstallation=file://") + scratch + QStringLiteral("/profile"),
                   QStringLiteral("--headless"),
                   QStringLiteral("--infilter=CSV:%1,34,76,1").arg(int(separator)),
                   QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"), out, csv});
    // False also when soffice could not be started, so a missing program and a run of over two
    // minutes both end here.
    if (!soffice.waitForFinished(120'000) || soffice.exitCode() != 0) {
        qWarning("soffice: %s", soffice.readAll().constData());
        return std::nullopt;
    }
    QFile fods(out + u'/' + QFileInfo(csv).completeBaseName() + QStringLiteral(".fods"));
    // An exit code of 0 does not prove that a file was written, so a missing one is reported
    // apart.
    if (!fods.open(QIODevice::ReadOnly)) {
        qWarning("soffice wrote no %s: %s", qPrintable(fods.fileName()), soffice.readAll().constData());
        return std::nullopt;
    }
    Spreadsheet sheet;
    QXmlStreamReader xml(&fods);
    // The text of the cell being read. It is gathered piece by piece and goes into the row only at
    // the cell's end tag.
    QString cell;
    int paragraphs = 0;
    // Flat OpenDocument is indented XML, so text counts only inside a paragraph; otherwise the
    // line breaks between tags would get into the cells.
    bool inParagraph = false;
    int repeated = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Only cells are expanded by their repeat count. A run of equal rows written once
            // comes back as one row, so the rows of a tested file should differ.
            if (xml.qualifiedName() == QLatin1String("table:table-row")) {
                sheet.rows.append(QStringList());
            } else if (xml.qualifiedName() == QLatin1String("table:table-cell")) {
                // Cleared at each cell's start, since an empty cell has no paragraph and would
                // otherwise keep its neighbour's text.
                cell.clear();
                // The next attribute is missing on most cells and then converts to 0, which qMax
                // turns into one cell.
                paragraphs = 0;
                // Equal cells side by side are written once, with their number.
                repeated = qMax(1, xml.attributes().value(QStringLiteral("table:number-columns-repeated")).toInt());
                if (xml.attributes().hasAttribute(QStringLiteral("table:formula")))
                    ++sheet.formulas;
            } else if (xml.qualifiedName() == QLatin1String("text:p")) {
                // A cell of several lines has a paragraph for each, so the newline goes before
                // every paragraph but the first: "a" and "b" give "a\nb".
                if (paragraphs++ > 0)
                    cell += u'\n';
                inParagraph = true;
            } else if (xml.qualifiedName() == QLatin1String("text:tab")) {
                // OpenDocument writes tabs and runs of spaces as elements, not as characters.
                // Without this branch the sentence that begins with a tab would come back without
                // it.
                cell += u'\t';
            } else if (xml.qualifiedName() == QLatin1String("text:s")) {
                // One element stands for text:c spaces, or for a single one when the attribute is
                // absent: a count of 3 adds three.
                cell += QString(qMax(1, xml.attributes().value(QStringLiteral("text:c")).toInt()), u' ');
            } else if (xml.qualifiedName() == QLatin1String("text:line-break")) {
                cell += u'\n';
            }
        } else if (xml.isCharacters() && inParagraph) {
            // Appended and not assigned, because the elements handled above split a paragraph's
            // text into several pieces.
            cell += xml.text();
        } else if (xml.isEndElement() && xml.qualifiedName() == QLatin1String("text:p")) {
            inParagraph = false;
        } else if (xml.isEndElement() && xml.qualifiedName() == QLatin1String("table:table-cell")
                   && !sheet.rows.isEmpty()) {
            // A cell repeated three times is added three times, which keeps the later columns at
            // their right index.
            for (int i = 0; i < repeated; ++i)
                sheet.rows.last().append(cell);
        }
    }
    // The empty cells Calc writes to the row's end are none of the file's.
    for (QStringList &row : sheet.rows) {
        // This also drops empty fields the file itself has at a line's end. The record rows
        // compared below end in a filled column, so their count of 8 still holds.
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    }
    // The loop ends on a parse error just as at the end of the document, so without this check
    // half a sheet would pass for a whole one.
    if (xml.hasError()) {
        qWarning("%s: %s", qPrintable(fods.fileName()), qPrintable(xml.errorString()));
        return std::nullopt;
    }
    return sheet;
}

}  // namespace

// init() gives each test a new folder, store and desk, and the window is made only by
// openWindow(), once the test has stored its records. Exports run through the desk: a test sets
// saveAs as the answer to the save dialog, clicks, and then reads messages and saveDialogs.
class TestPostepy : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    // Must be set before the storage location is chosen and outlive the store, so that the
    // database stays in the temporary folder.
    std::unique_ptr<EnvScope> dataHome;
    // Blanks the database variable, so that a server set up on the machine running the tests is
    // not used.
    std::unique_ptr<EnvScope> noServer;
    std::unique_ptr<ChildStore> store;
    std::unique_ptr<RecordingDesk> desk;
    // Made with a reference to the store and a pointer to the desk, so it has to go before both.
    std::unique_ptr<ProgressWindow> window;
    qint64 childId = 0;
    // Taken once for each test, so the records and the dates expected of them are counted from the
    // same day.
    QDate today;

    // Finds a widget by its object name, those on hidden pages included. A wrong name ends the
    // whole program, so callers use the result without a null check.
    template <typename T>
    T *control(const char *name)
    {
        auto *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    QString text(const char *label) { return control<QLabel>(label)->text(); }

    // A disabled button ignores a click, so that is checked first; otherwise the test would fail
    // later, on a missing file. The name must be that of a QPushButton.
    void click(const char *button)
    {
        auto *b = control<QPushButton>(button);
        QVERIFY2(b->isEnabled(), button);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // A record that ended `daysAgo` days before today at the local time.
    void played(int daysAgo, QTime at, const QString &sentence, Outcome outcome = Outcome::Solved, int wrong = 0)
    {
        ExerciseRecord record;
        record.childId = childId;
        // The days are counted on the calendar and the clock time set afterwards, so 16:00 stays
        // 16:00 across a change to summer time. The store is given UTC.
        record.when = QDateTime(today.addDays(-daysAgo), at).toUTC();
        record.sentence = sentence;
        record.outcome = outcome;
        record.wrongArrangements = wrong;
        // This time and the placement below are the same for every record. The spreadsheet test
        // expects them back as "5200" and "przeciąganie".
        record.solveMs = 5200;
        record.placement = PlacementWay::Drag;
        QVERIFY2(store->addRecord(record), qPrintable(store->errorString()));
    }

    // A week: five days with exercises, the fourth and the fifth day ago
    // off; the latest session today at 17:00.
    void playAWeek()
    {
        // Two exercises on each of four days, eight records in all. With the two extra Żaba and
        // today's four that makes 14.
        for (int daysAgo : {6, 5, 2, 1}) {
            played(daysAgo, QTime(16, 0), Kot);
            // The only wrong arrangement Pies ever gets, on the sixth day ago.
            played(daysAgo, QTime(16, 3), Pies, Outcome::Solved, daysAgo == 6 ? 1 : 0);
        }
        // Żaba adds up to 4 + 2 + 1 = 7 wrong arrangements in three exercises, one of them
        // skipped.
        played(6, QTime(16, 6), Zaba, Outcome::Skipped, 4);
        played(2, QTime(16, 6), Zaba, Outcome::Solved, 2);
        // Today, a session in the morning and one in the afternoon.
        played(0, QTime(9, 0), Kot);
        // These three lie minutes apart and make one session. The eight hours since 9:00 set the
        // morning apart as another.
        played(0, QTime(17, 0), Zaba, Outcome::Solved, 1);
        played(0, QTime(17, 4), Pies);
        played(0, QTime(17, 9), Kot, Outcome::Unfinished);
    }

    void openWindow()
    {
        window = std::make_unique<ProgressWindow>(*store, childId, desk.get());
        window->resize(960, 720);
        window->show();
        // The tests ask whether widgets are visible and take pictures of the window, so it has to
        // be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Exports go next to the data folder, not into it, so the lists of files below show only what
    // the exports wrote.
    QString exportPath(const QString &name) const { return root->filePath(name); }

private slots:
    // Runs before every test and every data row. The environment is set first, because the choice
    // of the storage location depends on it.
    void init()
    {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
        dataHome = std::make_unique<EnvScope>("XDG_DATA_HOME", root->filePath(QStringLiteral("dane")).toUtf8());
        noServer = std::make_unique<EnvScope>(DatabaseEnvironmentVariable, QByteArray());
        QString error;
        const std::optional<StorageLocation> location = chooseStorageLocation(QStringLiteral("/nonexistent"), &error);
        QVERIFY2(location, qPrintable(error));
        // Confirms that the store is a local one before anything is written to it.
        QVERIFY(!location->server);
        store = std::make_unique<ChildStore>(*location);
        QVERIFY2(store->open(), qPrintable(store->errorString()));
        const std::optional<Child> child = store->addChild(QStringLiteral("Zosia Żak"), QStringLiteral("#cc3366"));
        QVERIFY2(child, qPrintable(store->errorString()));
        childId = child->id;
        // Another child's exercises are not Zosia's.
        const std::optional<Child> other = store->addChild(QStringLiteral("Staś"), QStringLiteral("#3366cc"));
        QVERIFY(other);
        today = QDate::currentDate();
        ExerciseRecord foreign;
        foreign.childId = other->id;
        foreign.when = QDateTime(today, QTime(12, 0)).toUTC();
        foreign.sentence = QStringLiteral("Cudze zdanie.");
        foreign.outcome = Outcome::Skipped;
        // Skipped, with many wrong arrangements and dated today, so that a leak between children
        // would show: today's bar would be 5 instead of 4, and a child without records would seem
        // to have one.
        foreign.wrongArrangements = 7;
        QVERIFY(store->addRecord(foreign));
        desk = std::make_unique<RecordingDesk>();
    }

    void cleanup()
    {
        // The order matters: the window uses the store and the desk, and the store has its
        // database in the temporary folder, so the folder goes last.
        window.reset();
        store.reset();
        desk.reset();
        noServer.reset();
        dataHome.reset();
        root.reset();
    }

    void showsTheSummaryOfAWeek()
    {
        // The expected numbers in this test are worked out by hand from playAWeek(), so a change
        // to that week changes them all.
        playAWeek();
        openWindow();
        QCOMPARE(window->objectName(), QStringLiteral("Postepy"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Postępy – Zosia Żak"));
        QCOMPARE(control<QStackedWidget>("Strony")->currentWidget()->objectName(), QStringLiteral("StronaPostepy"));

        // Named outright, so that the expected dates are in Polish whatever the locale of the
        // machine.
        const QLocale polish(QLocale::Polish, QLocale::Poland);
        QCOMPARE(text("LOkres"), QStringLiteral("od %1 do %2")
                                     .arg(polish.toString(today.addDays(-6), QStringLiteral("d MMMM yyyy")),
                                          polish.toString(today, QStringLiteral("d MMMM yyyy"))));
        // Days with exercises, not the length of the period: 6, 5, 2 and 1 days ago and today, out
        // of the seven the line above spans.
        QCOMPARE(text("LDni"), QStringLiteral("5 dni"));
        // 14 less the one skipped and the one unfinished leaves 12 solved.
        QCOMPARE(text("LCwiczenia"), QStringLiteral("14 ćwiczeń: 12 rozwiązanych, 1 pominięte, 1 przerwane"));
        // Solved without a wrong arrangement: 14 less the Pies of day 6,
        // the two Żaba, today's Żaba with one wrong and the unfinished Kot.
        QCOMPARE(text("LPierwszyRaz"), QStringLiteral("64% (9 z 14 ćwiczeń)"));

        // The chart: four weeks to today, the days off at 0.
        const QList<DayCount> chart = control<DayChart>("Wykres")->days();
        // Index 27 is today, so 27 - n is the day n days ago. Days without records have an entry
        // too, which keeps this sum valid.
        QCOMPARE(chart.size(), 28);
        QCOMPARE(chart.last(), (DayCount{today, 4}));
        QCOMPARE(chart.at(27 - 1), (DayCount{today.addDays(-1), 2}));
        // Kot, Pies and the Żaba solved with two wrong arrangements.
        QCOMPARE(chart.at(27 - 2), (DayCount{today.addDays(-2), 3}));
        QCOMPARE(chart.at(27 - 3).exercises, 0);
        QCOMPARE(chart.at(27 - 4).exercises, 0);
        QCOMPARE(chart.at(27 - 6), (DayCount{today.addDays(-6), 3}));
        QCOMPARE(chart.first().exercises, 0);

        // The hard sentences, the hardest first, with their counts.
        auto *hard = control<QTreeWidget>("ListaTrudnych");
        // Kot is left out although one was broken off today: it has neither a wrong arrangement
        // nor a skip.
        QCOMPARE(hard->topLevelItemCount(), 2);
        QCOMPARE(hard->headerItem()->text(1), QStringLiteral("Złe ułożenia"));
        // After the sentence come the wrong arrangements, the skips and the number of exercises.
        const QStringList zaba{Zaba, QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("3")};
        const QStringList pies{Pies, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("5")};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(hard->topLevelItem(0)->text(c), zaba.at(c));
            QCOMPARE(hard->topLevelItem(1)->text(c), pies.at(c));
        }

        // The sessions, the latest first: today's afternoon and morning.
        auto *sessions = control<QTreeWidget>("ListaSesji");
        // One session on each of the four earlier days and two today.
        QCOMPARE(sessions->topLevelItemCount(), 6);
        const QTreeWidgetItem *latest = sessions->topLevelItem(0);
        QCOMPARE(latest->text(0), polish.toString(QDateTime(today, QTime(17, 0)), QStringLiteral("ddd d MMMM, HH:mm")));
        // Three exercises since 17:00: two solved, none skipped, one unfinished. Żaba counts as
        // solved here in spite of its wrong arrangement.
        QCOMPARE(latest->text(1), QStringLiteral("3"));
        QCOMPARE(latest->text(2), QStringLiteral("2"));
        QCOMPARE(latest->text(3), QStringLiteral("0"));
        QCOMPARE(latest->text(4), QStringLiteral("1"));
        QVERIFY(sessions->topLevelItem(1)->text(0).endsWith(QStringLiteral("09:00")));
        QCOMPARE(sessions->topLevelItem(1)->text(1), QStringLiteral("1"));

        if (const QString pictures = qEnvironmentVariable("ZD_PROGRESS_PICTURES"); !pictures.isEmpty()) {
            QVERIFY(window->grab().save(pictures + QStringLiteral("/postepy.png")));
            // The desk answers with this path, so the PDF goes to the pictures folder and outlives
            // the temporary one.
            desk->saveAs = pictures + QStringLiteral("/postepy.pdf");
            click("BEksportujPdf");
        }
    }

    void noRecordsSaysSoPlainly()
    {
        // The store is not empty here: init() has added the other child's exercise, so this also
        // shows that only the child's own records count.
        openWindow();
        QCOMPARE(control<QStackedWidget>("Strony")->currentWidget()->objectName(), QStringLiteral("StronaBrak"));
        QVERIFY(control<QLabel>("LBrak")->isVisible());
        QVERIFY2(text("LBrak").startsWith(QStringLiteral("Nie zapisano jeszcze żadnego ćwiczenia.")),
                 qPrintable(text("LBrak")));
        QVERIFY(!control<DayChart>("Wykres")->isVisible());
        QCOMPARE(text("LDni"), QStringLiteral("0 dni"));
        // A dash, because a share of no exercises has no value; "0%" would read as a bad result.
        QCOMPARE(text("LPierwszyRaz"), QStringLiteral("—"));
        // With no records there is nothing to export, so all three buttons are off.
        QVERIFY(!control<QPushButton>("BEksportujCsv")->isEnabled());
        QVERIFY(!control<QPushButton>("BEksportujArkusz")->isEnabled());
        QVERIFY(!control<QPushButton>("BEksportujPdf")->isEnabled());
        if (const QString pictures = qEnvironmentVariable("ZD_PROGRESS_PICTURES"); !pictures.isEmpty())
            QVERIFY(window->grab().save(pictures + QStringLiteral("/postepy-brak.png")));
    }

    void aChildRemovedMeanwhileIsSaidSo()
    {
        playAWeek();
        // Removed before the window opens, so the window gets the id of a child the store no
        // longer has. The page is the same as for no records, and only the text tells the two
        // cases apart.
        QVERIFY2(store->removeChild(childId), qPrintable(store->errorString()));
        openWindow();
        QCOMPARE(control<QStackedWidget>("Strony")->currentWidget()->objectName(), QStringLiteral("StronaBrak"));
        QCOMPARE(text("LBrak"), QStringLiteral("Nie można odczytać postępów. Tego dziecka nie ma już w bazie."));
        QVERIFY(!control<QPushButton>("BEksportujCsv")->isEnabled());
        QVERIFY(!control<QPushButton>("BEksportujArkusz")->isEnabled());
        QVERIFY(!control<QPushButton>("BEksportujPdf")->isEnabled());
    }

    void csvExportWritesTheRecordsCsv()
    {
        playAWeek();
        openWindow();
        desk->saveAs = exportPath(QStringLiteral("zosia.csv"));
        click("BEksportujCsv");
        QCOMPARE(desk->messages, QStringList());
        QCOMPARE(desk->saveDialogs.size(), 1);
        // The desk notes each dialog with the path it suggested. The slash before the name and the
        // bar after it make sure the whole file name is compared, date included.
        QVERIFY2(desk->saveDialogs.first().contains(QStringLiteral("/Postępy Zosia Żak %1.csv|")
                                                        .arg(today.toString(Qt::ISODate))),
                 qPrintable(desk->saveDialogs.first()));
        const std::optional<QByteArray> csv = store->recordsCsv(childId);
        QVERIFY(csv);
        // The header line and the 14 records, each ended by CR LF.
        QCOMPARE(csv->count("\r\n"), 15);
        QCOMPARE(readFile(desk->saveAs), *csv);
        // Also shows that no temporary file stays behind next to the export.
        QCOMPARE(filesIn(root->path()), QStringList{QStringLiteral("zosia.csv")});
    }

    // Sentences a spreadsheet would take for formulas (a picture may be
    // named so, and a pack may bring one), with commas, semicolons, quotes
    // and Polish letters: both CSV files open in LibreOffice Calc as text,
    // a cell a sentence, none a formula, the first cell without the byte
    // order mark. A line written without the apostrophe shows that Calc
    // does run such a formula.
    void bothCsvFilesOpenInASpreadsheetAsText()
    {
        // Fails instead of skipping, so that a machine without Calc cannot pass this test
        // unnoticed.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty(),
                 "LibreOffice Calc is not installed (Debian package libreoffice-calc, tools/dev.sh)");
        const QStringList sentences{QStringLiteral("=HYPERLINK(\"http://example.invalid\";\"Kliknij\")"),
                                    QStringLiteral("+48 600 100 200"),
                                    QStringLiteral("-1+2"),
                                    QStringLiteral("@SUM(1;2)"),
                                    QStringLiteral("\t=1+1"),
                                    QStringLiteral("Kot; pies i mysz."),
                                    QStringLiteral("Pies, kot i \"mysz\"."),
                                    QStringLiteral("Łódź płynie po jeziorze.")};
        // A minute apart, so that the rows come in the order of the list and row 1 + i can be
        // matched with sentence i.
        for (int i = 0; i < sentences.size(); ++i)
            played(1, QTime(10, i), sentences.at(i));
        openWindow();
        // The desk gives the same answer until it is changed, so the path is set anew before each
        // click.
        desk->saveAs = exportPath(QStringLiteral("programy.csv"));
        click("BEksportujCsv");
        desk->saveAs = exportPath(QStringLiteral("arkusz.csv"));
        click("BEksportujArkusz");
        QCOMPARE(desk->messages, QStringList());
        // The byte order mark belongs to the spreadsheet's file alone; the plain CSV, meant for
        // programs, must not have one.
        QVERIFY(readFile(exportPath(QStringLiteral("arkusz.csv"))).startsWith("\xEF\xBB\xBF"));
        QVERIFY(!readFile(exportPath(QStringLiteral("programy.csv"))).startsWith("\xEF\xBB\xBF"));

        for (const auto &[file, separator] : {std::pair{QStringLiteral("programy.csv"), ','},
                                              std::pair{QStringLiteral("arkusz.csv"), ';'}}) {
            const std::optional<Spreadsheet> sheet = openInCalc(exportPath(file), separator, root->path());
            QVERIFY2(sheet, qPrintable(file));
            QCOMPARE(sheet->formulas, 0);
            // A sentence split at its comma or semicolon would add cells, and one split at a line
            // break would add rows. This count and the row size below catch both.
            QCOMPARE(sheet->rows.size(), 1 + sentences.size());
            QCOMPARE(sheet->rows.first(),
                     (QStringList{"data", "zdanie", "wynik", "złe ułożenia", "podpowiedź pisana",
                                  "podpowiedź mówiona", "czas (ms)", "układanie"}));
            for (int i = 0; i < sentences.size(); ++i) {
                const QStringList &row = sheet->rows.at(1 + i);
                QCOMPARE(row.size(), 8);
                const QString &sentence = sentences.at(i);
                // The first five of the eight begin with one of these characters and must come
                // back with an apostrophe in front: "-1+2" as "'-1+2". "Kot; pies i mysz." must
                // come back unchanged.
                const bool formula = QStringLiteral("=+-@\t").contains(sentence.front());
                QCOMPARE(row.at(1), formula ? u'\'' + sentence : sentence);
                QCOMPARE(row.at(2), QStringLiteral("rozwiazane"));
                QCOMPARE(row.at(6), QStringLiteral("5200"));
                QCOMPARE(row.at(7), QStringLiteral("przeciąganie"));
            }
        }

        // The same line without the apostrophe: Calc makes it a formula.
        writeFile(exportPath(QStringLiteral("bez.csv")), "zdanie\r\n=HYPERLINK(\"http://example.invalid\";\"Kliknij\")\r\n");
        // Read with a comma as separator, since the formula has a semicolon inside it that would
        // cut it in two.
        const std::optional<Spreadsheet> unguarded = openInCalc(exportPath(QStringLiteral("bez.csv")), ',', root->path());
        QVERIFY(unguarded);
        // Without this the zero above would prove little: it could also mean that formulas are
        // never counted.
        QCOMPARE(unguarded->formulas, 1);
    }

    void cancellingTheDialogWritesNothing()
    {
        playAWeek();
        openWindow();
        // saveAs was never set on this new desk, and an empty answer stands for a cancelled
        // dialog.
        click("BEksportujCsv");
        click("BEksportujPdf");
        // Both dialogs did open, so the missing files come from cancelling and not from clicks
        // that did nothing.
        QCOMPARE(desk->saveDialogs.size(), 2);
        QCOMPARE(desk->messages, QStringList());
        QVERIFY(filesIn(root->path()).isEmpty());
    }

    void pdfIsOneA4PageWithTheChildsName_data()
    {
        QTest::addColumn<int>("hardSentences");
        QTest::addColumn<int>("sessions");

        QTest::newRow("a week") << 0 << 0;
        // More than a page could list: long sentences, many sessions.
        QTest::newRow("a crowded month") << 40 << 60;
    }

    void pdfIsOneA4PageWithTheChildsName()
    {
        QFETCH(int, hardSentences);
        QFETCH(int, sessions);

        playAWeek();
        // Days 7 to 26 ago, before the week but within the chart's 28 days. Each sentence is
        // different and skipped, with 1 to 5 wrong arrangements, so all forty count as hard.
        for (int i = 0; i < hardSentences; ++i) {
            played(7 + i % 20, QTime(10, i % 60),
                   QStringLiteral("Bardzo długie zdanie numer %1 o żółwiu, który szedł powoli przez całą łąkę aż do "
                                  "samego lasu.")
                       .arg(i),
                   Outcome::Skipped, 1 + i % 5);
        }
        // Three a day, at 8:00, 11:00 and 14:00: i = 5 falls 8 days ago at 14:00.
        for (int i = 0; i < sessions; ++i)
            played(7 + i / 3, QTime(8 + 3 * (i % 3), 0), Kot);
        openWindow();
        desk->saveAs = exportPath(QStringLiteral("zosia.pdf"));
        click("BEksportujPdf");
        QCOMPARE(desk->messages, QStringList());
        QVERIFY(readFile(desk->saveAs).startsWith("%PDF-"));
        // The row's number goes into the name, so the two rows give postepy-0.pdf and
        // postepy-40.pdf and do not overwrite each other.
        if (const QString pictures = qEnvironmentVariable("ZD_PROGRESS_PICTURES"); !pictures.isEmpty())
            writeFile(QStringLiteral("%1/postepy-%2.pdf").arg(pictures).arg(hardSentences), readFile(desk->saveAs));
        QCOMPARE(pdfPages(desk->saveAs), 1);
        // pdfinfo puts the name of the paper after the page size when it knows it.
        QVERIFY2(poppler(QStringLiteral("pdfinfo"), {desk->saveAs}).contains(QStringLiteral("(A4)")),
                 qPrintable(poppler(QStringLiteral("pdfinfo"), {desk->saveAs})));
        const QString pdf = pdfText(desk->saveAs);
        QVERIFY2(pdf.contains(QStringLiteral("Postępy – Zosia Żak")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("Trudne zdania")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("Ostatnie sesje")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("Za pierwszym razem:")), qPrintable(pdf));
        // The crowded month has other totals, so the exact figures are checked for the plain week
        // only.
        if (hardSentences == 0) {
            QVERIFY2(pdf.contains(Zaba), qPrintable(pdf));
            QVERIFY2(pdf.contains(QStringLiteral("64% (9 z 14 ćwiczeń)")), qPrintable(pdf));
        }
        QVERIFY2(pdf.contains(QStringLiteral("Sesja: ćwiczenia z przerwami")), qPrintable(pdf));
    }

    void exportReplacesALinkNotItsTarget_data()
    {
        QTest::addColumn<QByteArray>("button");
        // The rows hold the buttons' object names, and their endings also choose how the written
        // file is checked.
        QTest::newRow("CSV") << QByteArray("BEksportujCsv");
        QTest::newRow("CSV for a spreadsheet") << QByteArray("BEksportujArkusz");
        QTest::newRow("PDF") << QByteArray("BEksportujPdf");
    }

    void exportReplacesALinkNotItsTarget()
    {
        QFETCH(QByteArray, button);
        playAWeek();
        openWindow();
        const QString target = exportPath(QStringLiteral("czyjś plik"));
        writeFile(target, "nie ruszać");
        desk->saveAs = exportPath(QStringLiteral("raport"));
        // The path chosen in the dialog is already a link to somebody else's file. Opening it for
        // writing would follow the link and overwrite that file.
        QVERIFY(QFile::link(target, desk->saveAs));
        click(button.constData());
        QCOMPARE(desk->messages, QStringList());
        // The link itself has given way to a regular file, and its target keeps its text.
        QVERIFY(!QFileInfo(desk->saveAs).isSymLink());
        QVERIFY(QFileInfo(desk->saveAs).isFile());
        QCOMPARE(readFile(target), QByteArray("nie ruszać"));
        // Each format is known by its start, or for the plain CSV by all its bytes. The byte order
        // mark is a literal of its own because the "da" of "data" would be read as hex digits.
        const QByteArray written = readFile(desk->saveAs);
        if (button.endsWith("Csv"))
            QCOMPARE(written, *store->recordsCsv(childId));
        else if (button.endsWith("Arkusz"))
            QVERIFY(written.startsWith("\xEF\xBB\xBF" "data;zdanie;"));
        else
            QVERIFY(written.startsWith("%PDF-"));
    }

    void aFailingWriteLeavesTheOldFileAndSaysSo_data()
    {
        // The same three buttons. Qt Test looks for rows under the test's own name, so this slot
        // has to exist.
        exportReplacesALinkNotItsTarget_data();
    }

    // Run by the unprivileged run when the tests run as root.
    void aFailingWriteLeavesTheOldFileAndSaysSo()
    {
        // Permissions do not stop root, so the write would succeed and the checks below would
        // fail.
        if (::geteuid() == 0)
            QSKIP("root writes everywhere; the unprivileged run covers it");
        QFETCH(QByteArray, button);
        playAWeek();
        openWindow();
        const QString folder = exportPath(QStringLiteral("tylko do odczytu"));
        QVERIFY(QDir().mkpath(folder));
        desk->saveAs = folder + QStringLiteral("/raport");
        writeFile(desk->saveAs, "stary raport");
        // Without write permission on the folder no file can be created or renamed in it, though
        // the old report itself could still be written to.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        click(button.constData());
        // Given back before the checks, so that the temporary folder can be removed even when one
        // of them fails.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Exactly one message: a failure is neither silent nor told twice.
        QCOMPARE(desk->messages.size(), 1);
        QVERIFY2(desk->messages.first().contains(QStringLiteral("Brak uprawnień do zapisu")),
                 qPrintable(desk->messages.first()));
        QCOMPARE(readFile(desk->saveAs), QByteArray("stary raport"));
        // Only the old report is there, with no half-written file beside it.
        QCOMPARE(filesIn(folder), QStringList{QStringLiteral("raport")});
    }
};

QTEST_MAIN(TestPostepy)
#include "tst_progress_window.moc"
