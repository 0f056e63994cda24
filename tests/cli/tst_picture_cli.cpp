// The editor's command line for a picture's data file, run as the real
// program (zdaniomat-edytor zdanie ...) on a library folder of its own,
// with a Qt platform that does not exist (a window would end it). What it
// wrote is read back from the disk; a refusal must leave every file as it
// was.

#include "picture_extras.h"
#include "run_editor.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zd;

namespace {

using zd::test::Run;

using zd::test::contents;
using zd::test::folderContents;
using zd::test::write;

} // namespace

// Each test puts a picture's .json file into the state it needs, runs the editor's "zdanie"
// command through run(), and reads the file back. Accepted runs are checked with
// parsePictureExtras(), so the tests compare words and orders rather than the layout of the JSON,
// while refused runs are checked byte for byte. init() sets up two pictures without data files
// before every test function and data row, so no row sees what another one wrote. A replaced or
// emptied data file is looked for in the trash folder under the scratch folder's data.
class PictureCliTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral(ZD_EDITOR_PROGRAM)).isExecutable(), ZD_EDITOR_PROGRAM);
    }

    void init()
    {
        // Stops init() on failure, before the writes below use the library path.
        QVERIFY(m_scratch.make());
        write(m_scratch.library + QStringLiteral("/Ola je truskawki.jpg"), "zdjęcie Oli");
        write(m_scratch.library + QStringLiteral("/Kot śpi.jpg"), "zdjęcie kota");
    }

    // The example of the manual page, and what a second run keeps.
    void setsTheDataAndKeepsWhatItDoesNotKnow()
    {
        PictureExtras before;
        // The old word has to disappear: the words given on the command line replace the stored
        // ones and are not added to them.
        before.extraWords = {QStringLiteral("stare")};
        // A key the program has no field for. It is kept in unknown and has to come through the
        // rewrite with the same value.
        before.unknown.insert(QStringLiteral("wordColours"), QJsonArray{100, 200, 300});
        write(m_scratch.library + QStringLiteral("/Ola je truskawki.json"), serializePictureExtras(before));

        // The value of --dodatkowe is one argument that holds several words, "Ala jabłka" giving
        // two. Each --szyk adds one order, so the option may be repeated, and the orders are
        // expected in the sequence given.
        const Run done = run({QStringLiteral("zdanie"), m_scratch.library, QStringLiteral("Ola je truskawki"),
                              QStringLiteral("--dodatkowe"), QStringLiteral("Ala jabłka"), QStringLiteral("--szyk"),
                              QStringLiteral("truskawki je Ola"), QStringLiteral("--szyk"),
                              QStringLiteral("Truskawki Ola je")});
        QVERIFY2(done.exitCode == 0, done.err.constData());
        QString error;
        const std::optional<PictureExtras> written =
            parsePictureExtras(contents(m_scratch.library + QStringLiteral("/Ola je truskawki.json")), &error);
        // This has to come before the first use of written: QVERIFY2 returns on failure, so an
        // empty optional is never dereferenced, and the parser's own error is shown.
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(written->extraWords, (QStringList{QStringLiteral("Ala"), QStringLiteral("jabłka")}));
        // The words are stored with the capitals as typed: "truskawki" in the first order,
        // "Truskawki" in the second.
        QCOMPARE(written->otherOrders,
                 (QList<QStringList>{{QStringLiteral("truskawki"), QStringLiteral("je"), QStringLiteral("Ola")},
                                     {QStringLiteral("Truskawki"), QStringLiteral("Ola"), QStringLiteral("je")}}));
        QCOMPARE(written->unknown, before.unknown);
        // The exercise takes it.
        QVERIFY(loadPictureExtras(m_scratch.library + QStringLiteral("/Ola je truskawki.jpg"),
                                  QStringLiteral("Ola je truskawki.jpg")));
    }

    // Without words and orders, the two keys are cleared: the file goes
    // (to the trash) when nothing else is left in it, and stays with what
    // this program does not know otherwise.
    void clearing_data()
    {
        QTest::addColumn<bool>("unknownKey");
        QTest::newRow("nic więcej") << false;
        QTest::newRow("z nieznanym kluczem") << true;
    }

    void clearing()
    {
        QFETCH(bool, unknownKey);
        PictureExtras before;
        before.extraWords = {QStringLiteral("pies")};
        // The stored order is not mentioned on the command line below, so the test also shows that
        // leaving out --szyk clears it.
        before.otherOrders = {{QStringLiteral("śpi"), QStringLiteral("Kot")}};
        if (unknownKey)
            before.unknown.insert(QStringLiteral("wordColours"), QJsonArray{1, 2});
        const QString data = m_scratch.library + QStringLiteral("/Kot śpi.json");
        write(data, serializePictureExtras(before));

        // QString() passes an empty value to --dodatkowe, which means no extra words at all.
        const Run done =
            run({QStringLiteral("zdanie"), m_scratch.library, QStringLiteral("Kot śpi"), QStringLiteral("--dodatkowe"), QString()});
        QVERIFY2(done.exitCode == 0, done.err.constData());
        // The column serves as the expected result too: the file remains exactly when it holds the
        // unknown key.
        QCOMPARE(QFileInfo::exists(data), unknownKey);
        if (unknownKey) {
            QString error;
            const std::optional<PictureExtras> written = parsePictureExtras(contents(data), &error);
            QVERIFY2(written, qPrintable(error));
            // Compares the whole structure, so anything that stayed besides the unknown key would
            // fail here.
            QCOMPARE(*written, (PictureExtras{{}, {}, before.unknown, {}}));
        } else {
            // In the trash, not gone.
            const QString trashed = m_scratch.dir->filePath(QStringLiteral("data/Trash/files/Kot śpi.json"));
            // The trashed file has to hold the bytes from before the run, words and order
            // included, and not an already emptied version.
            QCOMPARE(contents(trashed), serializePictureExtras(before));
        }
    }

    // The sentence is found in composed form whatever form it is typed in.
    void theSentenceInDecomposedForm()
    {
        // In decomposed form "ś" is the letter s followed by a combining accent, so "Kot śpi"
        // grows from 7 to 8 characters and no longer equals the name written by init() until it is
        // composed again.
        const Run done = run({QStringLiteral("zdanie"), m_scratch.library,
                              QStringLiteral("Kot śpi").normalized(QString::NormalizationForm_D),
                              QStringLiteral("--szyk"), QStringLiteral("Śpi kot")});
        QVERIFY2(done.exitCode == 0, done.err.constData());
        QString error;
        const std::optional<PictureExtras> written =
            parsePictureExtras(contents(m_scratch.library + QStringLiteral("/Kot śpi.json")), &error);
        QVERIFY2(written, qPrintable(error));
        // The capital may move with the start of the sentence: "Kot śpi" is matched by "Śpi kot",
        // where the old first word is typed small and the new one with a capital.
        QCOMPARE(written->otherOrders, (QList<QStringList>{{QStringLiteral("Śpi"), QStringLiteral("kot")}}));
    }

    void refusals_data()
    {
        // The arguments are plain literals, which QString reads as UTF-8, so the Polish letters
        // arrive intact.
        QTest::addColumn<QStringList>("arguments");  // after "zdanie"; "@" is the library
        QTest::addColumn<QString>("reason");
        QTest::newRow("nieznane zdanie") << QStringList{"@", "Ola je jabłka", "--szyk", "jabłka je Ola"}
                                         << QStringLiteral("nie ma zdjęcia ze zdaniem „Ola je jabłka”");
        QTest::newRow("inne wyrazy") << QStringList{"@", "Ola je truskawki", "--szyk", "truskawki je Ala"}
                                     << QStringLiteral("nie składa się dokładnie z wyrazów zdania");
        // Every word of the sentence has to be used: here two of the three are given.
        QTest::newRow("wyraz za mało") << QStringList{"@", "Ola je truskawki", "--szyk", "truskawki Ola"}
                                       << QStringLiteral("nie składa się dokładnie z wyrazów zdania");
        // The full stop counts as part of the word, so "Ola." is not "Ola".
        QTest::newRow("z kropką") << QStringList{"@", "Ola je truskawki", "--szyk", "truskawki je Ola."}
                                  << QStringLiteral("nie składa się dokładnie z wyrazów zdania");
        // A capital is excused only at the start of an order; "Je" in the middle does not match
        // "je".
        QTest::newRow("wielka litera w środku")
            << QStringList{"@", "Ola je truskawki", "--szyk", "truskawki Je Ola"}
            << QStringLiteral("nie składa się dokładnie z wyrazów zdania");
        QTest::newRow("szyk samego zdania") << QStringList{"@", "Ola je truskawki", "--szyk", "Ola je truskawki"}
                                            << QStringLiteral("jest już znany");
        // These are 18 extra words, fewer than 20 by themselves. With the three words of the
        // sentence they make 21, so the limit covers both together.
        QTest::newRow("za dużo wyrazów")
            << QStringList{"@", "Ola je truskawki", "--dodatkowe", "a b c d e f g h i j k l m n o p q r"}
            << QStringLiteral("najwyżej 20");
        // The "@" is replaced inside the argument as well, which turns this one into the path of
        // an existing file that is not a folder.
        QTest::newRow("biblioteka nie jest katalogiem") << QStringList{"@/Kot śpi.jpg", "Kot śpi"}
                                                        << QStringLiteral("nie jest katalogiem biblioteki");
        QTest::newRow("bez zdania") << QStringList{"@"} << QStringLiteral("Użycie: zdaniomat-edytor zdanie");
        QTest::newRow("nieznana opcja") << QStringList{"@", "Kot śpi", "--szybko"}
                                        << QStringLiteral("Nieznana opcja „--szybko”");
        QTest::newRow("dwa razy dodatkowe") << QStringList{"@", "Kot śpi", "--dodatkowe", "a", "--dodatkowe", "b"}
                                            << QStringLiteral("dwa razy");
        // The option is the last argument, so there is no value after it to read.
        QTest::newRow("szyk bez wyrazów") << QStringList{"@", "Kot śpi", "--szyk"}
                                          << QStringLiteral("brakuje wyrazów");
    }

    // A refusal says why in Polish, exits with 1 and writes nothing.
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        // A valid data file without words or orders, so that rows naming this sentence have
        // something on disk that a wrong write would change. It has to exist before the snapshot
        // is taken.
        write(m_scratch.library + QStringLiteral("/Kot śpi.json"), "{\"format\":\"zdaniomat-obrazek\",\"version\":1}");
        const QMap<QString, QByteArray> before = folderContents(m_scratch.library);
        // Changes the row's local copy, which QFETCH made, so the library path of the current run
        // can be put in.
        for (QString &argument : arguments)
            argument.replace(QStringLiteral("@"), m_scratch.library);
        const Run refused = run(QStringList{QStringLiteral("zdanie")} + arguments);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.startsWith("zdaniomat-edytor: "), refused.err.constData());
        // The reasons hold Polish letters and quotation marks, so the bytes are decoded before the
        // search.
        QVERIFY2(QString::fromUtf8(refused.err).contains(reason), refused.err.constData());
        QCOMPARE(folderContents(m_scratch.library), before);
        // Even the trash folder must be absent: a file moved there and put back would pass the
        // comparison above.
        QVERIFY(!QFileInfo::exists(m_scratch.dir->filePath(QStringLiteral("data/Trash"))));
    }

    // A damaged file, or one of a newer program, is never written over.
    void anUnreadableFileIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // JSON that breaks off after a key, so it cannot be parsed at all.
        QTest::newRow("uszkodzony") << QByteArray("{\"format\": ") << QStringLiteral("uszkodzony");
        // Well-formed and of the right format; only the version differs from the 1 that the other
        // tests write.
        QTest::newRow("nowszy") << QByteArray("{\"format\":\"zdaniomat-obrazek\",\"version\":2}")
                                << QStringLiteral("nowszej wersji");
    }

    void anUnreadableFileIsLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        write(m_scratch.library + QStringLiteral("/Kot śpi.json"), bytes);
        const Run refused = run({QStringLiteral("zdanie"), m_scratch.library, QStringLiteral("Kot śpi"),
                                 QStringLiteral("--dodatkowe"), QStringLiteral("pies")});
        QCOMPARE(refused.exitCode, 1);
        // The message has to give the reason and also say that nothing was written.
        QVERIFY2(QString::fromUtf8(refused.err).contains(reason) && QString::fromUtf8(refused.err).contains(QStringLiteral("Nic nie zapisano")),
                 refused.err.constData());
        QCOMPARE(contents(m_scratch.library + QStringLiteral("/Kot śpi.json")), bytes);
    }

    // A data file that is a link to a file elsewhere: the link is replaced
    // by the new file (and goes to the trash), the file it points to is
    // never written.
    void aLinkIsReplacedNotWrittenThrough()
    {
        const QString outside = m_scratch.dir->filePath(QStringLiteral("gdzie-indziej.json"));
        // Valid data, so the run is not refused as in the test above and really gets to replace
        // the link.
        const QByteArray original = "{\"format\":\"zdaniomat-obrazek\",\"version\":1,\"extraWords\":[\"mysz\"]}";
        write(outside, original);
        const QString data = m_scratch.library + QStringLiteral("/Kot śpi.json");
        QVERIFY(QFile::link(outside, data));

        const Run done = run({QStringLiteral("zdanie"), m_scratch.library, QStringLiteral("Kot śpi"),
                              QStringLiteral("--dodatkowe"), QStringLiteral("pies")});
        QVERIFY2(done.exitCode == 0, done.err.constData());
        QCOMPARE(contents(outside), original);
        // isSymLink() looks at the entry itself and not at what it points to, so it tells a new
        // plain file from the old link.
        QVERIFY(!QFileInfo(data).isSymLink());
        QString error;
        const std::optional<PictureExtras> written = parsePictureExtras(contents(data), &error);
        QVERIFY2(written, qPrintable(error));
        // Only the new word: "mysz", read through the link, is replaced and not kept beside it.
        QCOMPARE(written->extraWords, QStringList{QStringLiteral("pies")});
        // What lies in the trash is the link itself, still pointing to the outside file, and not a
        // copy of that file's content.
        QCOMPARE(QFileInfo(m_scratch.dir->filePath(QStringLiteral("data/Trash/files/Kot śpi.json"))).symLinkTarget(), outside);
    }

private:
    Run run(const QStringList &arguments, const QProcessEnvironment &extra = {}) { return m_scratch.run(arguments, extra); }

    zd::test::LibraryScratch m_scratch;
};

// Runs on a QCoreApplication, so the test process needs no window system, just as the editor's
// command must not.
QTEST_GUILESS_MAIN(PictureCliTest)
#include "tst_picture_cli.moc"
