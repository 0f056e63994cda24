// The editor's command line for exercise packs, run as the real program
// (zdaniomat-edytor eksport / import) on folders of its own, with a Qt
// platform that does not exist (a window would end it). A refusal must
// leave every folder as it was.

#include "run_editor.h"

#include <QDir>
#include <QFile>
#include <QTest>

using zd::test::contents;
using zd::test::folderContents;
using zd::test::Run;
using zd::test::write;

// Each test runs the editor as a separate process through m_scratch.run() and judges it by its
// exit code, its two output streams and the bytes left on disk. Qt Test calls init() before every
// test function and every data row, so the small library is written anew for each of them. Where a
// refusal is expected, the tests look at the disk afterwards, mostly against a folderContents()
// snapshot taken just before the run. The snapshot therefore has to come after the last write of
// the setup.
class PackCliTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure in initTestCase() makes Qt Test skip all the test functions, so a program that
        // was not built gives one clear message with its path instead of a failure in each test.
        QVERIFY2(QFileInfo(QStringLiteral(ZD_EDITOR_PROGRAM)).isExecutable(), ZD_EDITOR_PROGRAM);
    }

    void init()
    {
        // QVERIFY returns from init() when it fails, so nothing is written to a library path that
        // was not set up, and Qt Test does not run the test function after a failed init().
        QVERIFY(m_scratch.make());
        write(m_scratch.library + QStringLiteral("/Kot pije mleko.jpg"), "zdjęcie kota");
        write(m_scratch.library + QStringLiteral("/Kot pije mleko.wav"), "nagranie kota");
        // The cat has a picture, a recording and a data file, the frog below only a picture, and
        // the last two sounds belong to no picture. A full round trip has to carry all of these
        // kinds.
        write(m_scratch.library + QStringLiteral("/Kot pije mleko.json"), "{}");
        write(m_scratch.library + QStringLiteral("/Żaba skacze.jpg"), "zdjęcie żaby");
        write(m_scratch.library + QStringLiteral("/oklaski.wav"), "brawa");
        write(m_scratch.library + QStringLiteral("/zle.wav"), "buu");
    }

    // Exported, then imported without a library: a new library beside the
    // user's own, named after the title, the same files byte for byte.
    void exportThenImportAsANewLibrary()
    {
        const QString pack = m_scratch.dir->filePath(QStringLiteral("zwierzeta.zdaniomat"));
        const Run exported = m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack, QStringLiteral("--tytul"),
                                            QStringLiteral("Zwierzęta"), QStringLiteral("--autor"), QStringLiteral("Ania")});
        QVERIFY2(exported.exitCode == 0, exported.err.constData());
        // Standard output has to be the path of the pack and nothing else; only whitespace around
        // it is forgiven.
        QCOMPARE(exported.out.trimmed(), pack.toUtf8());

        const Run imported = m_scratch.run({QStringLiteral("import"), pack});
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        // The pack file is called "zwierzeta" and the title is "Zwierzęta", so this path matches
        // only when the folder takes its name from the title and not from the file.
        const QString library = m_scratch.dir->filePath(QStringLiteral("data/zdaniomat/Zwierzęta"));
        QCOMPARE(imported.out.trimmed(), library.toUtf8());
        QCOMPARE(folderContents(library), folderContents(m_scratch.library));
        // Again: another library, the first one untouched.
        const Run again = m_scratch.run({QStringLiteral("import"), pack});
        QVERIFY2(again.exitCode == 0, again.err.constData());
        // The first import already took the folder "Zwierzęta", so the same title now has to lead
        // to "Zwierzęta (2)".
        QCOMPARE(again.out.trimmed(), (library + QStringLiteral(" (2)")).toUtf8());
    }

    // A pack cut short: refused in Polish, nothing made.
    void aDamagedPackIsRefused()
    {
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        // The export has to succeed first: without a whole pack to cut, the import below would be
        // refused for some other reason.
        QCOMPARE(m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack}).exitCode, 0);
        const QByteArray whole = contents(pack);
        // Integer division keeps the first half, rounded down: of 1001 bytes, 500 stay. The pack
        // is overwritten in place, so both imports below read the cut one.
        write(pack, whole.left(whole.size() / 2));
        const QMap<QString, QByteArray> before = folderContents(m_scratch.library);

        const Run refused = m_scratch.run({QStringLiteral("import"), pack});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("odrzucono") && refused.err.contains("Nic nie zapisano"), refused.err.constData());
        // The listing is empty both when the folder was never made and when it was made and left
        // empty. Hidden entries are listed too, so that a leftover working folder with a dot in
        // front of its name is noticed.
        QCOMPARE(QDir(m_scratch.dir->filePath(QStringLiteral("data/zdaniomat")))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        // The same pack with a library named, because an import into an existing folder could
        // leave traces there that the check above would not see.
        const Run intoLibrary = m_scratch.run({QStringLiteral("import"), pack, m_scratch.library});
        QCOMPARE(intoLibrary.exitCode, 1);
        QCOMPARE(folderContents(m_scratch.library), before);
        QCOMPARE(QDir(m_scratch.library).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // Names a FAT stick cannot hold: refused with the list, or with
    // --napraw renamed in the library (the recording along) and exported.
    void namesAStickCannotHold()
    {
        // A question mark is allowed in file names on Linux file systems but not on FAT, so the
        // library can hold these files while the stick cannot.
        write(m_scratch.library + QStringLiteral("/Czy to kot?.jpg"), "pytanie");
        write(m_scratch.library + QStringLiteral("/Czy to kot?.wav"), "nagranie pytania");
        const QMap<QString, QByteArray> before = folderContents(m_scratch.library);
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));

        const Run refused = m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack});
        QCOMPARE(refused.exitCode, 1);
        // The message has to name the offending file and the option that would help.
        QVERIFY2(refused.err.contains("Czy to kot?.jpg") && refused.err.contains("--napraw"), refused.err.constData());
        QVERIFY(!QFileInfo::exists(pack));
        QCOMPARE(folderContents(m_scratch.library), before);

        // The same command again with the option added; the refusal left the library as it was, so
        // the bad names are still there to be repaired.
        const Run fixed = m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack, QStringLiteral("--napraw")});
        QVERIFY2(fixed.exitCode == 0, fixed.err.constData());
        QCOMPARE(contents(m_scratch.library + QStringLiteral("/Czy to kot.jpg")), QByteArray("pytanie"));
        QCOMPARE(contents(m_scratch.library + QStringLiteral("/Czy to kot.wav")), QByteArray("nagranie pytania"));
        // The old name has to be gone: "Czy to kot?.jpg" is renamed to "Czy to kot.jpg", not
        // copied beside it.
        QVERIFY(!QFileInfo::exists(m_scratch.library + QStringLiteral("/Czy to kot?.jpg")));
        QVERIFY(QFileInfo(pack).isFile());
    }

    // Into a library that has some of the pack's pictures: refused unless
    // told to replace them (the old ones to the trash) or to keep them.
    void importIntoALibrary_data()
    {
        // The column names and types have to match the QFETCH lines of importIntoALibrary().
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("cat");       // the library's cat after it
        QTest::addColumn<bool>("ownRecording");    // the library's own recording kept
        // Only the option and the exit code matter in this row: after a refusal the test compares
        // the whole folder and returns before it uses the last two values.
        QTest::newRow("nothing said") << QString() << 1 << QByteArray("mój kot") << true;
        QTest::newRow("--pomin") << QStringLiteral("--pomin") << 0 << QByteArray("mój kot") << true;
        // Picture and recording are replaced together: the library's own recording does not stay
        // beside the pack's picture.
        QTest::newRow("--zastap") << QStringLiteral("--zastap") << 0 << QByteArray("zdjęcie kota") << false;
    }

    void importIntoALibrary()
    {
        QFETCH(QString, option);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, cat);
        QFETCH(bool, ownRecording);

        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        QCOMPARE(m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack}).exitCode, 0);
        // This library has the cat but not the frog, so the pack brings one picture that collides
        // and one that is new.
        const QString mine = m_scratch.dir->filePath(QStringLiteral("Moja"));
        QVERIFY(QDir().mkpath(mine));
        write(mine + QStringLiteral("/Kot pije mleko.jpg"), "mój kot");
        write(mine + QStringLiteral("/Kot pije mleko.wav"), "mój głos");
        const QMap<QString, QByteArray> before = folderContents(mine);

        QStringList arguments{QStringLiteral("import"), pack, mine};
        // An empty string would still reach the program as an argument of its own, so the row
        // without an option adds nothing.
        if (!option.isEmpty())
            arguments.append(option);
        const Run done = m_scratch.run(arguments);
        QCOMPARE(done.exitCode, exitCode);
        if (exitCode != 0) {
            QVERIFY2(done.err.contains("Kot pije mleko") && done.err.contains("--zastap") &&
                         done.err.contains("--pomin"),
                     done.err.constData());
            QCOMPARE(folderContents(mine), before);
            return;
        }
        QCOMPARE(contents(mine + QStringLiteral("/Kot pije mleko.jpg")), cat);
        QCOMPARE(contents(mine + QStringLiteral("/Kot pije mleko.wav")),
                 ownRecording ? QByteArray("mój głos") : QByteArray("nagranie kota"));
        // The frog collides with nothing, so it has to arrive with either option.
        QCOMPARE(contents(mine + QStringLiteral("/Żaba skacze.jpg")), QByteArray("zdjęcie żaby"));
        const QString trash = m_scratch.dir->filePath(QStringLiteral("data/Trash/files/Kot pije mleko.jpg"));
        // With --zastap the old cat has to be found in the trash with its own bytes; with --pomin
        // nothing was replaced, so nothing is expected there.
        QCOMPARE(contents(trash), ownRecording ? QByteArray() : QByteArray("mój kot"));
        QCOMPARE(QDir(mine).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void wrongUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("eksport bez pliku") << QStringList{QStringLiteral("eksport")} << QByteArray("Użycie");
        QTest::newRow("import bez pliku") << QStringList{QStringLiteral("import")} << QByteArray("Użycie");
        // The two options contradict each other. No p.zdaniomat is made for this test, yet the
        // answer has to be the usage text.
        QTest::newRow("oba wybory") << QStringList{QStringLiteral("import"), QStringLiteral("p.zdaniomat"),
                                                   QStringLiteral("Zasoby"), QStringLiteral("--zastap"),
                                                   QStringLiteral("--pomin")}
                                    << QByteArray("Użycie");
        QTest::newRow("nie ma pakietu") << QStringList{QStringLiteral("import"), QStringLiteral("brak.zdaniomat")}
                                        << QByteArray("Nie ma pliku");
        QTest::newRow("nieznana opcja") << QStringList{QStringLiteral("import"), QStringLiteral("p.zdaniomat"),
                                                       QStringLiteral("--wszystko")}
                                        << QByteArray("Nieznana opcja");
    }

    void wrongUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        const Run refused = m_scratch.run(arguments);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(message), refused.err.constData());
        // Stricter than the check for a damaged pack: here the folder for libraries must not even
        // have been made.
        QVERIFY(!QFileInfo::exists(m_scratch.dir->filePath(QStringLiteral("data/zdaniomat"))));
    }

private:
    zd::test::LibraryScratch m_scratch;
};

// The guiless main creates a QCoreApplication, so the test itself needs no display either. The
// .moc file is included below because the class with Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(PackCliTest)
#include "tst_pack_cli.moc"
