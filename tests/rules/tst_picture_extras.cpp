// A picture's own data file: read, written, and checked against the
// picture's sentence; a picture whose file is missing or damaged plays as
// ever.

#include "picture_extras.h"

#include <QFile>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QtTest>

#include <sys/stat.h>

using namespace zd;

namespace {

// JSON written with single quotes, for reading's sake.
QByteArray json(const char *text)
{
    // Each single quote is swapped, so no text in a row may contain an apostrophe of its own.
    // Bytes that need exact quoting are written without this helper, as in the "not JSON" row.
    return QByteArray(text).replace('\'', '"');
}

} // namespace

// The tests follow a data file along its way: bytes to a PictureExtras, a PictureExtras back to
// bytes, its words and timings against the sentence, and last the loader, which has to accept or
// refuse a real file by the same rules. Most tests are table-driven, and a refused row names only
// a piece of the Polish message, so the wording around it may change.
class TestPictureExtras : public QObject
{
    Q_OBJECT

private slots:
    // The parser is given no picture name, so these rows cover only the shape of the file. Whether
    // the words fit a sentence is tested in check().
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("reason");
        QTest::newRow("whole")
            << json("{'format':'zdaniomat-obrazek','version':1,'extraWords':['pies'],'otherOrders':[['kota','ma','Ala']]}")
            << true << QString();
        // Format and version are enough: the lists and the timings may each be left out.
        QTest::newRow("nothing but the header") << json("{'format':'zdaniomat-obrazek','version':1}") << true
                                                << QString();
        QTest::newRow("not JSON") << QByteArray("{\"format\": ") << false << QStringLiteral("uszkodzony");
        // This is valid JSON, but the top level has to be an object; it gets the same message as
        // bytes that do not parse.
        QTest::newRow("an array") << QByteArray("[]") << false << QStringLiteral("uszkodzony");
        QTest::newRow("another format") << json("{'format':'cos','version':1}") << false
                                        << QStringLiteral("To nie jest plik danych");
        // A version above the known one is refused as a whole, not read as far as it is
        // understood.
        QTest::newRow("newer") << json("{'format':'zdaniomat-obrazek','version':7}") << false
                               << QStringLiteral("nowszej wersji");
        // The version has to be a JSON number; the text '1' is not converted.
        QTest::newRow("version as text") << json("{'format':'zdaniomat-obrazek','version':'1'}") << false
                                         << QStringLiteral("numeru wersji");
        QTest::newRow("extra words not a list")
            << json("{'format':'zdaniomat-obrazek','version':1,'extraWords':'pies'}") << false
            << QStringLiteral("Dodatkowe wyrazy");
        // The type is checked down to the single word: a list of lists is not enough if the
        // innermost values are numbers.
        QTest::newRow("an order of numbers")
            << json("{'format':'zdaniomat-obrazek','version':1,'otherOrders':[[1,2]]}") << false
            << QStringLiteral("Inny poprawny szyk");
    }

    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QFETCH(QString, reason);
        QString error;
        const std::optional<PictureExtras> extras = parsePictureExtras(bytes, &error);
        QCOMPARE(extras.has_value(), read);
        // The reason is empty for a good row, so the message is looked at only after a refusal.
        if (!read)
            QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void writtenAndReadBackKeepingWhatIsUnknown()
    {
        PictureExtras extras;
        extras.extraWords = {QStringLiteral("żółw"), QStringLiteral("pies")};
        extras.otherOrders = {{QStringLiteral("kota"), QStringLiteral("ma"), QStringLiteral("Ala")}};
        // A key the parser has no field for has to survive reading and writing, so that saving the
        // file does not drop data it does not understand.
        extras.unknown.insert(QStringLiteral("wordColours"), QJsonArray{120, 480});
        // The recording's length in milliseconds comes first, then one start and end for each
        // word.
        extras.wordTimings = WordTimings{1500, {{0, 300}, {420, 700}, {700, 1480}}};
        QString error;
        const std::optional<PictureExtras> back = parsePictureExtras(serializePictureExtras(extras), &error);
        // A failed QVERIFY2 leaves the function, so the empty optional is not dereferenced in the
        // comparison below.
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(*back, extras);
    }

    void check_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QStringList>("extraWords");
        QTest::addColumn<QStringList>("order");  // empty: none
        QTest::addColumn<QString>("reason");     // empty: fits
        const QString ala = QStringLiteral("Ala ma kota.jpg");
        // "Ala" keeps its capital at the end, and the order's first word may be written small:
        // "kota" is accepted as it stands in the sentence.
        QTest::newRow("a name stays capital") << ala << QStringList() << QStringList{"kota", "ma", "Ala"} << QString();
        // "truskawki" is small in the sentence, yet matches "Truskawki" because it opens the
        // order.
        QTest::newRow("the start takes the capital")
            << QStringLiteral("Ola je truskawki.jpg") << QStringList() << QStringList{"Truskawki", "je", "Ola"}
            << QString();
        // The reverse case: "Dom" has its capital from opening the sentence, so "dom" matches it
        // further on.
        QTest::newRow("the first word without its capital")
            << QStringLiteral("Dom ma dach.jpg") << QStringList() << QStringList{"dach", "ma", "dom"} << QString();
        QTest::newRow("the sentence's own order") << ala << QStringList() << QStringList{"Ala", "ma", "kota"}
                                                  << QStringLiteral("już znany");
        QTest::newRow("a word missing") << ala << QStringList() << QStringList{"kota", "Ala"}
                                        << QStringLiteral("nie składa się dokładnie");
        QTest::newRow("another word") << ala << QStringList() << QStringList{"psa", "ma", "Ala"}
                                      << QStringLiteral("nie składa się dokładnie");
        // A capital that the sentence does not have is accepted only on the order's first word;
        // here "Kota" stands second.
        QTest::newRow("a capital inside") << ala << QStringList() << QStringList{"ma", "Kota", "Ala"}
                                          << QStringLiteral("nie składa się dokładnie");
        // Orders are compared with the bare words of the file name, which have no full stop.
        QTest::newRow("with the full stop") << ala << QStringList() << QStringList{"kota.", "ma", "Ala"}
                                            << QStringLiteral("nie składa się dokładnie");
        // Words are matched by count, not merely by presence: "Ma" and "ma" in the sentence
        // together cover the two small "ma" of the order.
        QTest::newRow("a word twice")
            << QStringLiteral("Ma mama ma kota.jpg") << QStringList() << QStringList{"Kota", "ma", "mama", "ma"}
            << QString();
        QTest::newRow("extra words") << ala << QStringList{"psa", "Ola"} << QStringList() << QString();
        QTest::newRow("an extra word of two") << ala << QStringList{"ma psa"} << QStringList()
                                              << QStringLiteral("nie jest jednym wyrazem");
        QStringList many;
        for (int i = 0; i < 17; ++i)
            many << QStringLiteral("w%1").arg(i);
        // 3 words of the sentence and 17 extra ones make exactly 20, the highest number accepted.
        QTest::newRow("twenty in all") << ala << many << QStringList() << QString();
        // The << appends to `many` itself, so it holds 18 words from here on, and 3 + 18 = 21 is
        // one too many. The row above has already stored its 17.
        QTest::newRow("twenty-one in all") << ala << (many << QStringLiteral("więcej")) << QStringList()
                                           << QStringLiteral("Zdanie ma 3 wyrazy, a razem z dodatkowymi może ich być "
                                                             "najwyżej 20.");
        // Only w0 to w15 are taken, without the word appended above: 5 + 16 = 21. Five words also
        // need another noun form in the message, "wyrazów" where three have "wyrazy".
        QTest::newRow("twenty-one with five") << QStringLiteral("Ala ma kota i psa.jpg") << many.mid(0, 16)
                                              << QStringList() << QStringLiteral("Zdanie ma 5 wyrazów, a razem");
    }

    void check()
    {
        QFETCH(QString, picture);
        QFETCH(QStringList, extraWords);
        QFETCH(QStringList, order);
        QFETCH(QString, reason);
        PictureExtras extras;
        extras.extraWords = extraWords;
        // An empty list stands for no other order; adding it would have an order of no words
        // checked instead.
        if (!order.isEmpty())
            extras.otherOrders << order;
        QString error;
        QCOMPARE(checkPictureExtras(picture, extras, &error), reason.isEmpty());
        if (!reason.isEmpty())
            QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Parsing and checking share this table: a row gives the reason without saying which of the
    // two steps has to refuse it.
    void wordTimings_data()
    {
        QTest::addColumn<QByteArray>("timings");  // the value of "wordTimings"
        QTest::addColumn<QString>("reason");      // empty: read and fits "Ala ma kota"
        // Pauses are allowed (300 to 420), and a word may start at the very moment the one before
        // it ends (700).
        QTest::newRow("good") << QByteArray("{'recordingMs':1500,'words':[[0,300],[420,700],[700,1480]]}")
                              << QString();
        QTest::newRow("a word without its time") << QByteArray("{'recordingMs':1500,'words':[[0,300],[420,700]]}")
                                                 << QStringLiteral("dla 2 wyrazów, a zdanie ma ich 3");
        QTest::newRow("one word timed") << QByteArray("{'recordingMs':1500,'words':[[0,300]]}")
                                        << QStringLiteral("Czasy podano dla 1 wyrazu, a zdanie ma ich 3.");
        // The second word starts at 420, before the first ends at 500. The message counts words
        // from one.
        QTest::newRow("overlapping") << QByteArray("{'recordingMs':1500,'words':[[0,500],[420,700],[700,1480]]}")
                                     << QStringLiteral("2. wyrazu");
        // A word has to end later than it starts; 420 to 420 has no length.
        QTest::newRow("empty span") << QByteArray("{'recordingMs':1500,'words':[[0,300],[420,420],[700,1480]]}")
                                    << QStringLiteral("2. wyrazu");
        // The first two words end by 700 and fit into 1000 ms; the third, ending at 1480, is the
        // one named.
        QTest::newRow("past the recording's end")
            << QByteArray("{'recordingMs':1000,'words':[[0,300],[420,700],[700,1480]]}")
            << QStringLiteral("3. wyrazu");
        QTest::newRow("no length") << QByteArray("{'words':[[0,300],[420,700],[700,1480]]}")
                                   << QStringLiteral("nie mają poprawnej postaci");
        QTest::newRow("a fraction") << QByteArray("{'recordingMs':1500,'words':[[0,300.5],[420,700],[700,1480]]}")
                                    << QStringLiteral("nie mają poprawnej postaci");
        QTest::newRow("a span of three") << QByteArray("{'recordingMs':1500,'words':[[0,300,1],[420,700],[700,1480]]}")
                                         << QStringLiteral("nie mają poprawnej postaci");
    }

    void wordTimings()
    {
        QFETCH(QByteArray, timings);
        QFETCH(QString, reason);
        QString error;
        // The row's value is set into a whole file before json() swaps the quotes, so the rows can
        // use single quotes too. The joined bytes live until the end of the statement, long enough
        // for json() to copy them.
        const std::optional<PictureExtras> extras =
            parsePictureExtras(json(QByteArray("{'format':'zdaniomat-obrazek','version':1,'wordTimings':" + timings + "}").constData()), &error);
        // The check runs only if the parser returned something, so `error` holds the message of
        // whichever step refused.
        const bool fits = extras && checkPictureExtras(QStringLiteral("Ala ma kota.jpg"), *extras, &error);
        QCOMPARE(fits, reason.isEmpty());
        if (!fits)
            QVERIFY2(error.contains(reason), qPrintable(error));
        else
            QCOMPARE(extras->wordTimings->words.at(1), (WordSpan{420, 700}));
    }

    void timingsBelongToTheirRecording()
    {
        PictureExtras extras;
        // Without timings there is nothing to match, whatever the length.
        QVERIFY(!timingsForRecording(extras, 1500));
        extras.wordTimings = WordTimings{1500, {{0, 300}, {420, 700}, {700, 1480}}};
        QVERIFY(timingsForRecording(extras, 1500));
        // The slack is inclusive: a recording shorter by exactly that much still counts as the
        // same, while one millisecond beyond it, tried below on the longer side, does not.
        QVERIFY(timingsForRecording(extras, 1500 - WordTimingsLengthSlackMs));
        // Another take, longer or shorter, has none.
        QVERIFY(!timingsForRecording(extras, 1500 + WordTimingsLengthSlackMs + 1));
        QVERIFY(!timingsForRecording(extras, 900));
    }

    void theExerciseReadsOnlyAGoodFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // empty: no file
        QTest::addColumn<bool>("used");
        QTest::newRow("none") << QByteArray() << false;
        QTest::newRow("good")
            << json("{'format':'zdaniomat-obrazek','version':1,'otherOrders':[['kota','ma','Ala']]}") << true;
        QTest::newRow("damaged") << json("{'format':'zdaniomat-obr") << false;
        // This file parses without an error; only the comparison with the sentence, which has no
        // "psa", makes the loader refuse it.
        QTest::newRow("not of this picture")
            << json("{'format':'zdaniomat-obrazek','version':1,'otherOrders':[['psa','ma','Ala']]}") << false;
    }

    void theExerciseReadsOnlyAGoodFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, used);
        QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("Ala ma kota.jpg"));
        // The picture itself is never created: the path of the data file is worked out from the
        // name alone.
        QCOMPARE(extrasPathFor(picture), folder.filePath(QStringLiteral("Ala ma kota.json")));
        // The ending is replaced whatever its letter case.
        QCOMPARE(extrasPathFor(folder.filePath(QStringLiteral("Ala ma kota.JPG"))),
                 folder.filePath(QStringLiteral("Ala ma kota.json")));
        // Empty bytes mean that no file is made at all, which is not the same as an empty file.
        // The QFile closes at the end of this block, so the bytes are written out before the
        // loader reads them.
        if (!bytes.isEmpty()) {
            QFile file(extrasPathFor(picture));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const std::optional<PictureExtras> extras = loadPictureExtras(picture, QStringLiteral("Ala ma kota.jpg"));
        QCOMPARE(extras.has_value(), used);
        if (used) {
            QCOMPARE(extras->otherOrders.size(), 1);
            // Each number is the word's place in the sentence, counted from 0: "kota" is 2, "ma"
            // is 1 and "Ala" is 0.
            QCOMPARE(*orderPositions(QStringLiteral("Ala ma kota.jpg"), extras->otherOrders.first()),
                     (QList<int>{2, 1, 0}));
        }
    }

    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. A loader that opened it would hang this test instead of failing it, and would
    // hang an exercise in the same way.
    void aPipeOfThatNameIsNotRead()
    {
        QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("Kot.jpg"));
        // The owner may read and write the pipe, so missing permission is not what keeps it from
        // being read.
        QVERIFY(::mkfifo(QFile::encodeName(extrasPathFor(picture)).constData(), 0600) == 0);
        QVERIFY(!loadPictureExtras(picture, QStringLiteral("Kot.jpg")));
    }
};

// No application object is created, so the code tested here has to work without one.
QTEST_APPLESS_MAIN(TestPictureExtras)
#include "tst_picture_extras.moc"
