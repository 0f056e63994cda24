// The editor's command line for exercise packs, run as the real program
// (zdaniomat-edytor eksport / import) on folders of its own, with a Qt
// platform that does not exist (a window would end it). A refusal must
// leave every folder as it was. Real links, a FIFO and /dev/zero stand in
// a library; a real import is killed (SIGKILL) at chosen steps
// (ZD_PACK_PAUSE holds it there), and the next import finishes or undoes
// it.

#include "folder_tree.h"
#include "run_editor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using zd::test::contents;
using zd::test::folderContents;
using zd::test::Run;
using zd::test::write;
using zd::test::folderEntries;
using zd::test::folderTree;
using zd::test::noiseBytes;

namespace {

// Nothing of a pack's work: no hidden ".zdaniomat-…" entry.
QStringList leftovers(const QString &folder)
{
    return folderEntries(folder).filter(QStringLiteral(".zdaniomat-"));
}

} // namespace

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
        QCOMPARE(exported.out.trimmed(), pack.toUtf8());

        const Run imported = m_scratch.run({QStringLiteral("import"), pack});
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        // In a folder of its own, never beside the user's library.
        const QString library = m_scratch.dir->filePath(QStringLiteral("data/zdaniomat/biblioteki/Zwierzęta"));
        QCOMPARE(imported.out.trimmed(), library.toUtf8());
        QCOMPARE(folderContents(library), folderContents(m_scratch.library));
        // Again: another library, the first one untouched.
        const Run again = m_scratch.run({QStringLiteral("import"), pack});
        QVERIFY2(again.exitCode == 0, again.err.constData());
        QCOMPARE(again.out.trimmed(), (library + QStringLiteral(" (2)")).toUtf8());
        QCOMPARE(folderEntries(m_scratch.dir->filePath(QStringLiteral("data/zdaniomat"))), QStringList{QStringLiteral("biblioteki")});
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


    // Only regular files reached without a link go into a pack: a picture
    // linked to a private key, a recording that is a FIFO or a link to
    // /dev/zero are left out and named, and the export ends at once.
    void exportTakesOnlyRegularFiles()
    {
        const QString secret = m_scratch.dir->filePath(QStringLiteral("id_ed25519"));
        write(secret, "-----BEGIN OPENSSH PRIVATE KEY-----");
        QVERIFY(QFile::link(QStringLiteral("../id_ed25519"), m_scratch.library + QStringLiteral("/Pies szczeka.jpg")));
        QFile::remove(m_scratch.library + QStringLiteral("/Kot pije mleko.wav"));
        QCOMPARE(::mkfifo(QFile::encodeName(m_scratch.library + QStringLiteral("/Kot pije mleko.wav")).constData(), 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_scratch.library + QStringLiteral("/Żaba skacze.wav")));
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));

        const Run exported = m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack});
        QVERIFY2(exported.exitCode == 0, exported.err.constData());
        const QString said = QString::fromUtf8(exported.err);
        QVERIFY2(said.contains(QStringLiteral("Pominięto „Pies szczeka.jpg”: to dowiązanie")) &&
                     said.contains(QStringLiteral("Pominięto „Kot pije mleko.wav”: to kolejka (FIFO)")) &&
                     said.contains(QStringLiteral("Pominięto „Żaba skacze.wav”: to dowiązanie")),
                 exported.err.constData());
        QVERIFY(!contents(pack).contains("PRIVATE KEY"));
        QCOMPARE(leftovers(m_scratch.dir->path()), QStringList());

        // What is in it is what a library of those regular files gives.
        const Run imported = m_scratch.run({QStringLiteral("import"), pack});
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        QCOMPARE(folderEntries(QString::fromUtf8(imported.out.trimmed())),
                 (QStringList{QStringLiteral("Kot pije mleko.jpg"), QStringLiteral("Kot pije mleko.json"),
                              QStringLiteral("oklaski.wav"), QStringLiteral("zle.wav"), QStringLiteral("Żaba skacze.jpg")}));
    }

    // Each file is read a block at a time: a recording larger than what
    // the program needs besides (a 96 MiB sparse file) adds nothing like
    // its size to the program's memory.
    void exportStreamsEachFile()
    {
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        QCOMPARE(m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack}).exitCode, 0);
        // The largest of the program's runs so far, in KiB: all small.
        struct rusage usage {};
        QCOMPARE(::getrusage(RUSAGE_CHILDREN, &usage), 0);
        const long small = usage.ru_maxrss;

        QFile big(m_scratch.library + QStringLiteral("/Żaba skacze.wav"));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(96) << 20));
        big.close();
        const Run exported = m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack});
        QVERIFY2(exported.exitCode == 0, exported.err.constData());
        QCOMPARE(::getrusage(RUSAGE_CHILDREN, &usage), 0);
        QVERIFY2(usage.ru_maxrss < small + 48 * 1024, qPrintable(QStringLiteral("%1 KiB, %2 KiB without the recording")
                                                                   .arg(usage.ru_maxrss)
                                                                   .arg(small)));
        QVERIFY(QFileInfo(pack).size() > (qint64(96) << 20));
    }

    // JPEG and WAV are stored as they are, the data files and the list
    // deflated (method 0 and 8 in the ZIP's central directory).
    void exportStoresPhotosAndSounds()
    {
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        QCOMPARE(m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack}).exitCode, 0);
        const QByteArray zip = contents(pack);
        const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
        QVERIFY(end > 0);
        const auto number = [&](qsizetype at, int bytes) {
            quint32 value = 0;
            for (int i = bytes - 1; i >= 0; --i)
                value = (value << 8) | quint8(zip.at(at + i));
            return value;
        };
        QMap<QString, int> methods;
        qsizetype at = number(end + 16, 4);
        for (quint32 i = 0; i < number(end + 10, 2); ++i) {
            QCOMPARE(zip.mid(at, 4), QByteArray("PK\x01\x02", 4));
            const int nameLength = int(number(at + 28, 2));
            methods.insert(QString::fromUtf8(zip.mid(at + 46, nameLength)), int(number(at + 10, 2)));
            at += 46 + nameLength + number(at + 30, 2) + number(at + 32, 2);
        }
        const QMap<QString, int> expected{{QStringLiteral("Kot pije mleko.jpg"), 0}, {QStringLiteral("Kot pije mleko.wav"), 0},
                                          {QStringLiteral("Kot pije mleko.json"), 8}, {QStringLiteral("Żaba skacze.jpg"), 0},
                                          {QStringLiteral("oklaski.wav"), 0},         {QStringLiteral("zle.wav"), 0},
                                          {QStringLiteral("manifest.json"), 8}};
        QCOMPARE(methods, expected);
    }

    // An export killed half-way leaves nothing beside the pack: the pack
    // is written into a file without a name until it is whole.
    void aKilledExportLeavesNothing()
    {
        const QString folder = m_scratch.dir->filePath(QStringLiteral("cel"));
        QVERIFY(QDir().mkpath(folder));
        write(folder + QStringLiteral("/p.zdaniomat"), "poprzedni");
        QVERIFY(m_scratch.killAt("export:2", {QStringLiteral("eksport"), m_scratch.library, folder + QStringLiteral("/p.zdaniomat")}));
        QCOMPARE(folderEntries(folder), QStringList{QStringLiteral("p.zdaniomat")});
        QCOMPARE(contents(folder + QStringLiteral("/p.zdaniomat")), QByteArray("poprzedni"));
    }

    // An export checks what an import takes before it writes anything, and
    // refuses with the import's own words: 5001 pictures (empty files), or
    // a recording of 2.2 GB (a sparse file, nothing written to the disk).
    void exportRefusesWhatAnImportWouldRefuse_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<qint64>("recording");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("5001 zdjęć") << 5001 << qint64(0) << QByteArray("pakiet ma 5001 plików, a może mieć najwyżej 5000");
        QTest::newRow("2,2 GB") << 0 << qint64(2200) * 1000 * 1000
                                << QByteArray("pakiet rozpakowany zająłby 2099 MB, a może najwyżej 2 GiB");
    }

    void exportRefusesWhatAnImportWouldRefuse()
    {
        QFETCH(int, pictures);
        QFETCH(qint64, recording);
        QFETCH(QByteArray, reason);
        QDir(m_scratch.library).removeRecursively();
        QVERIFY(QDir().mkpath(m_scratch.library));
        write(m_scratch.library + QStringLiteral("/Kot.jpg"), "kot");
        for (int i = 1; i < pictures; ++i)
            write(m_scratch.library + QStringLiteral("/Obrazek %1.jpg").arg(i), {});
        if (recording > 0) {
            QFile wav(m_scratch.library + QStringLiteral("/Kot.wav"));
            QVERIFY(wav.open(QIODevice::WriteOnly) && wav.resize(recording));
        }
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        const Run refused = m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(reason) && refused.err.contains("Nic nie zapisano"), refused.err.constData());
        QCOMPARE(folderEntries(m_scratch.dir->path()), (QStringList{QStringLiteral("Zasoby"), QStringLiteral("data")}));
    }

    // A new library goes into a folder of its own whatever the pack's
    // title: one named like the children's database or the queue of
    // records never takes their place, and the children's data still opens
    // (a child is added and listed). Names are plain names a FAT stick
    // holds; a title too long for the disk is shortened, and said so.
    void newLibrariesGoIntoAFolderOfTheirOwn_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("folder");
        QTest::newRow("baza dzieci") << QStringLiteral("dzieci.sqlite") << QStringLiteral("dzieci.sqlite");
        QTest::newRow("dziennik bazy") << QStringLiteral("dzieci.sqlite-wal") << QStringLiteral("dzieci.sqlite-wal");
        QTest::newRow("kolejka") << QStringLiteral("kolejka-wynikow.sqlite") << QStringLiteral("kolejka-wynikow.sqlite");
        QTest::newRow("Zasoby") << QStringLiteral("Zasoby") << QStringLiteral("Zasoby");
        QTest::newRow("kropki i spacje") << QStringLiteral(" ..Zwierzęta. . ") << QStringLiteral("Zwierzęta");
        QTest::newRow("znaki sterujące") << QStringLiteral("Zwie\u202Erzęta\u200B\u200D\u2066 z\tzoo\u00AD")
                                         << QStringLiteral("Zwierzęta z zoo");
        QTest::newRow("rozłożone litery") << QStringLiteral("Żółw").normalized(QString::NormalizationForm_D)
                                          << QStringLiteral("Żółw");
        QTest::newRow("znaki pendrive'a") << QStringLiteral("Co: to? <b>") << QStringLiteral("Co to b");
    }

    void newLibrariesGoIntoAFolderOfTheirOwn()
    {
        QFETCH(QString, title);
        QFETCH(QString, folder);
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        QCOMPARE(m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack, QStringLiteral("--tytul"), title}).exitCode, 0);
        const Run imported = m_scratch.run({QStringLiteral("import"), pack});
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        const QString data = m_scratch.dir->filePath(QStringLiteral("data/zdaniomat"));
        QCOMPARE(QString::fromUtf8(imported.out.trimmed()), data + QStringLiteral("/biblioteki/") + folder);
        QCOMPARE(folderEntries(data), QStringList{QStringLiteral("biblioteki")});
        QCOMPARE(folderEntries(data + QStringLiteral("/biblioteki")), QStringList{folder});

        const Run added = m_scratch.run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola")});
        QVERIFY2(added.exitCode == 0, added.err.constData());
        const Run listed = m_scratch.run({QStringLiteral("dzieci")});
        QVERIFY2(listed.exitCode == 0 && listed.out.startsWith("Ola\t"), listed.out + listed.err);
    }

    void aTitleTooLongIsShortened()
    {
        QString title;
        for (int i = 0; i < 120; ++i)
            title.append(QChar(0x4E00 + i));  // 120 Chinese characters, 360 bytes
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        QCOMPARE(m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack, QStringLiteral("--tytul"), title}).exitCode, 0);
        const Run imported = m_scratch.run({QStringLiteral("import"), pack});
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        QVERIFY2(imported.err.contains("Tytuł pakietu jest za długi") && !imported.err.contains("too long"),
                 imported.err.constData());
        const QString name = QFileInfo(QString::fromUtf8(imported.out.trimmed())).fileName();
        QVERIFY(title.startsWith(name));
        QVERIFY2(name.toUtf8().size() <= 255 - 8 && name.size() > 60, qPrintable(name));
        // Once more: numbered, and still within what the disk takes.
        const Run again = m_scratch.run({QStringLiteral("import"), pack});
        QVERIFY2(again.exitCode == 0, again.err.constData());
        QCOMPARE(QFileInfo(QString::fromUtf8(again.out.trimmed())).fileName(), name + QStringLiteral(" (2)"));
    }

    // An import killed at a chosen step (SIGKILL) is whole or nothing: the
    // next import finishes it when every file was in place, undoes it
    // otherwise, and sweeps the scratch folder of one killed while it
    // unpacked. Here the next import is of a damaged pack, which changes
    // nothing itself.
    void aKilledImportIsWholeOrNothing_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<bool>("intoLibrary");
        QTest::addColumn<bool>("finished");
        QTest::newRow("rozpakowywanie nowej") << QByteArray("unpack:2") << false << false;
        QTest::newRow("rozpakowywanie do biblioteki") << QByteArray("unpack:150") << true << false;
        QTest::newRow("odkładanie starych") << QByteArray("aside:2") << true << false;
        QTest::newRow("przenoszenie 92 z 200") << QByteArray("bring:92") << true << false;
        QTest::newRow("po przeniesieniu") << QByteArray("committed:1") << true << true;
    }

    void aKilledImportIsWholeOrNothing()
    {
        QFETCH(QByteArray, step);
        QFETCH(bool, intoLibrary);
        QFETCH(bool, finished);
        const QString source = m_scratch.dir->filePath(QStringLiteral("dwiescie"));
        QVERIFY(QDir().mkpath(source));
        for (int i = 1; i <= 200; ++i)
            write(source + QStringLiteral("/Obrazek numer %1.jpg").arg(i), noiseBytes(1024));
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        QCOMPARE(m_scratch.run({QStringLiteral("eksport"), source, pack}).exitCode, 0);
        for (int i = 1; i <= 3; ++i)
            write(m_scratch.library + QStringLiteral("/Obrazek numer %1.jpg").arg(i), "moje");
        const QMap<QString, QByteArray> before = folderTree(m_scratch.library);
        const QString made = m_scratch.dir->filePath(QStringLiteral("data/zdaniomat/biblioteki"));

        QStringList arguments{QStringLiteral("import"), pack};
        if (intoLibrary)
            arguments << m_scratch.library << QStringLiteral("--zastap");
        QVERIFY(m_scratch.killAt(step, arguments));
        QVERIFY(!leftovers(intoLibrary ? m_scratch.library : made).isEmpty());

        const QString damaged = m_scratch.dir->filePath(QStringLiteral("zly.zdaniomat"));
        write(damaged, "to nie jest pakiet");
        QStringList next{QStringLiteral("import"), damaged};
        if (intoLibrary)
            next << m_scratch.library;
        const Run after = m_scratch.run(next);
        QCOMPARE(after.exitCode, 1);
        if (!intoLibrary) {
            QCOMPARE(folderEntries(made), QStringList());
            QCOMPARE(folderTree(m_scratch.library), before);
            return;
        }
        QCOMPARE(leftovers(m_scratch.library), QStringList());
        const QString trash = m_scratch.dir->filePath(QStringLiteral("data/Trash/files"));
        if (!finished) {
            QCOMPARE(folderTree(m_scratch.library), before);
            QCOMPARE(folderEntries(trash), QStringList());
            if (!step.startsWith("unpack"))
                QVERIFY2(after.err.contains("przerwano w połowie: biblioteka jest znowu taka jak przed nim"), after.err.constData());
            return;
        }
        for (int i = 1; i <= 200; ++i) {
            const QString name = QStringLiteral("Obrazek numer %1.jpg").arg(i);
            QCOMPARE(contents(m_scratch.library + u'/' + name), contents(source + u'/' + name));
        }
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(contents(trash + QStringLiteral("/Obrazek numer %1.jpg").arg(i)), QByteArray("moje"));
        // The trash records each where it was, to be put back there.
        QVERIFY(contents(m_scratch.dir->filePath(QStringLiteral("data/Trash/info/Obrazek numer 1.jpg.trashinfo")))
                    .contains("Path=" + QUrl::toPercentEncoding(m_scratch.library + QStringLiteral("/Obrazek numer 1.jpg"), "/")));
    }

    // Files equal byte for byte are no conflict: a pack imported into the
    // library it came from adds nothing and asks nothing, and the feedback
    // sounds a library shares with a pack are never named.
    void identicalFilesAreNoConflict()
    {
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        QCOMPARE(m_scratch.run({QStringLiteral("eksport"), m_scratch.library, pack}).exitCode, 0);
        const QMap<QString, QByteArray> before = folderTree(m_scratch.library);
        const Run back = m_scratch.run({QStringLiteral("import"), pack, m_scratch.library});
        QVERIFY2(back.exitCode == 0, back.err.constData());
        QCOMPARE(back.out.trimmed(), QByteArray("Biblioteka ma już wszystko z tego pakietu, niczego nie dodano."));
        QCOMPARE(folderTree(m_scratch.library), before);

        write(m_scratch.library + QStringLiteral("/Kot pije mleko.jpg"), "inny kot");
        const Run refused = m_scratch.run({QStringLiteral("import"), pack, m_scratch.library});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("w innej postaci: „Kot pije mleko”. Dodaj") && !refused.err.contains("oklaski") &&
                     !refused.err.contains("zle") && !refused.err.contains("Żaba"),
                 refused.err.constData());
    }

    // Every count printed takes its Polish form.
    void countsArePolish_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("1") << 1 << QByteArray("Dodano do biblioteki 1 plik.");
        QTest::newRow("2") << 2 << QByteArray("Dodano do biblioteki 2 pliki.");
        QTest::newRow("5") << 5 << QByteArray("Dodano do biblioteki 5 plików.");
        QTest::newRow("22") << 22 << QByteArray("Dodano do biblioteki 22 pliki.");
        QTest::newRow("12") << 12 << QByteArray("Dodano do biblioteki 12 plików.");
    }

    void countsArePolish()
    {
        QFETCH(int, pictures);
        QFETCH(QByteArray, said);
        const QString source = m_scratch.dir->filePath(QStringLiteral("liczby"));
        QVERIFY(QDir().mkpath(source));
        for (int i = 1; i <= pictures; ++i)
            write(source + QStringLiteral("/Obrazek %1.jpg").arg(i), QByteArray::number(i));
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        QCOMPARE(m_scratch.run({QStringLiteral("eksport"), source, pack}).exitCode, 0);
        const Run done = m_scratch.run({QStringLiteral("import"), pack, m_scratch.library});
        QVERIFY2(done.exitCode == 0, done.err.constData());
        QCOMPARE(done.out.trimmed(), said);
    }

private:
    zd::test::LibraryScratch m_scratch;
};

// The guiless main creates a QCoreApplication, so the test itself needs no display either. The
// .moc file is included below because the class with Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(PackCliTest)
#include "tst_pack_cli.moc"
