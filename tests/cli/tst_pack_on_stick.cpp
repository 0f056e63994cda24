// Exercise packs on a real USB stick: an exFAT image mounted through FUSE
// (tests/editor/on_exfat_stick.sh, which names its folder in ZD_STICK), a
// disk that finds "Kot ma psa.jpg" under "KOT MA PSA.jpg" too, cannot be
// asked to rename without replacing, has no files without a name, and fills
// up. The built editor is run as a user would run it.

#include "folder_tree.h"
#include "hand_made_pack.h"
#include "run_editor.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>

using zd::test::contents;
using zd::test::folderContents;
using zd::test::Run;
using zd::test::write;
using zd::test::folderEntries;

class PackOnStickTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_stick = qEnvironmentVariable("ZD_STICK");
        if (m_stick.isEmpty())
            QSKIP("no stick: run through tests/editor/on_exfat_stick.sh");
        QVERIFY2(QFileInfo(QStringLiteral(ZD_EDITOR_PROGRAM)).isExecutable(), ZD_EDITOR_PROGRAM);
    }

    void init()
    {
        QVERIFY(m_scratch.make());
        m_library = m_stick + QStringLiteral("/Zasoby");
        QDir(m_library).removeRecursively();
        for (const QString &name : folderEntries(m_stick)) {
            const QString path = m_stick + u'/' + name;
            QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
        }
        QVERIFY(QDir().mkpath(m_library));
        write(m_library + QStringLiteral("/Kot ma psa.jpg"), "zdjęcie z biblioteki");
        write(m_library + QStringLiteral("/Ala ma kota.jpg"), "ala");
    }

    // A pack's sentence that differs from the library's only in letter case
    // is the library's sentence on a stick: asked about (refused without a
    // word), kept with --pomin (its recording never joins the library's
    // picture), replaced with --zastap.
    void aCaseOnlyClashIsAConflict_data()
    {
        QTest::addColumn<QStringList>("packFiles");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("after");
        const QStringList both{QStringLiteral("KOT MA PSA.jpg"), QStringLiteral("KOT MA PSA.wav")};
        const QStringList own{QStringLiteral("Ala ma kota.jpg"), QStringLiteral("Kot ma psa.jpg")};
        QTest::newRow("bez wyboru") << both << QString() << 1 << own;
        QTest::newRow("--pomin") << both << QStringLiteral("--pomin") << 0 << own;
        QTest::newRow("--zastap") << both << QStringLiteral("--zastap") << 0
                                  << QStringList{QStringLiteral("Ala ma kota.jpg"), QStringLiteral("KOT MA PSA.jpg"),
                                                 QStringLiteral("KOT MA PSA.wav")};
        QTest::newRow("--zastap tego samego zdjęcia")
            << QStringList{QStringLiteral("kot ma psa.jpg")} << QStringLiteral("--zastap") << 0
            << QStringList{QStringLiteral("Ala ma kota.jpg"), QStringLiteral("kot ma psa.jpg")};
    }

    void aCaseOnlyClashIsAConflict()
    {
        QFETCH(QStringList, packFiles);
        QFETCH(QString, option);
        QFETCH(int, exitCode);
        QFETCH(QStringList, after);
        const QString source = m_scratch.dir->filePath(QStringLiteral("pakiet"));
        QVERIFY(QDir().mkpath(source));
        for (const QString &name : packFiles)
            write(source + u'/' + name, "z pakietu: " + name.toUtf8());
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        QCOMPARE(m_scratch.run({QStringLiteral("eksport"), source, pack}).exitCode, 0);

        QStringList arguments{QStringLiteral("import"), pack, m_library};
        if (!option.isEmpty())
            arguments.append(option);
        const Run done = m_scratch.run(arguments);
        QVERIFY2(done.exitCode == exitCode, done.err.constData());
        if (exitCode != 0)
            QVERIFY2(done.err.contains("w innej postaci: „") && done.err.contains("--zastap"), done.err.constData());
        QCOMPARE(folderEntries(m_library), after);
        if (option == QLatin1String("--zastap")) {
            for (const QString &name : packFiles)
                QCOMPARE(contents(m_library + u'/' + name), "z pakietu: " + name.toUtf8());
            QCOMPARE(contents(m_stick + QStringLiteral("/.Trash-%1/files/Kot ma psa.jpg").arg(::getuid())),
                     QByteArray("zdjęcie z biblioteki"));
        } else {
            QCOMPARE(contents(m_library + QStringLiteral("/Kot ma psa.jpg")), QByteArray("zdjęcie z biblioteki"));
        }
    }

    // Two files of one pack that the stick takes for one name are refused
    // before anything is written, with both names.
    void twoNamesTheStickTakesForOneAreRefused()
    {
        // "eksport" refuses such a pair itself, so the pack is put
        // together by hand.
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        const QList<zd::test::Entry> files{{"Pies biega.jpg", "pies"}, {"PIES BIEGA.jpg", "PIES"}};
        QVERIFY(zd::test::writeZip(pack, files + QList<zd::test::Entry>{{"manifest.json", zd::test::honestManifest(files)}}));
        const QStringList before = folderEntries(m_library);
        for (const QStringList &arguments : {QStringList{QStringLiteral("import"), pack, m_library},
                                             QStringList{QStringLiteral("import"), pack}}) {
            const Run refused = m_scratch.run(arguments, stickData());
            QCOMPARE(refused.exitCode, 1);
            QVERIFY2(refused.err.contains("pliki „Pies biega.jpg” i „PIES BIEGA.jpg” z pakietu mają dla tego dysku jedną "
                                          "nazwę"),
                     refused.err.constData());
            QCOMPARE(folderEntries(m_library), before);
        }
        QVERIFY2(folderEntries(m_stick) == QStringList{QStringLiteral("Zasoby")}, qPrintable(folderEntries(m_stick).join(u'|')));
    }

    // A stick has no files without a name: an export killed half-way
    // leaves its locked temporary file, which the next export into that
    // folder removes.
    void aKilledExportIsSweptByTheNextOne()
    {
        const QString pack = m_stick + QStringLiteral("/p.zdaniomat");
        QVERIFY(m_scratch.killAt("export:1", {QStringLiteral("eksport"), m_library, pack}));
        QCOMPARE(folderEntries(m_stick).filter(QStringLiteral(".zdaniomat-eksport-")).size(), 1);
        const Run again = m_scratch.run({QStringLiteral("eksport"), m_library, pack});
        QVERIFY2(again.exitCode == 0, again.err.constData());
        QCOMPARE(folderEntries(m_stick), (QStringList{QStringLiteral("Zasoby"), QStringLiteral("p.zdaniomat")}));
    }

    // An import killed while the pack's files move onto the stick is
    // undone by the next import, by what the stick lists.
    void aKilledImportIsUndoneOnTheStick()
    {
        const QString source = m_scratch.dir->filePath(QStringLiteral("pakiet"));
        QVERIFY(QDir().mkpath(source));
        for (int i = 1; i <= 5; ++i)
            write(source + QStringLiteral("/Obrazek %1.jpg").arg(i), QByteArray::number(i));
        write(source + QStringLiteral("/KOT MA PSA.jpg"), "kot z pakietu");
        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        QCOMPARE(m_scratch.run({QStringLiteral("eksport"), source, pack}).exitCode, 0);
        const QMap<QString, QByteArray> before = folderContents(m_library);
        QVERIFY(m_scratch.killAt("bring:4", {QStringLiteral("import"), pack, m_library, QStringLiteral("--zastap")}));
        QVERIFY(folderContents(m_library) != before);
        const QString damaged = m_scratch.dir->filePath(QStringLiteral("zly.zdaniomat"));
        write(damaged, "nie pakiet");
        const Run next = m_scratch.run({QStringLiteral("import"), damaged, m_library});
        QCOMPARE(next.exitCode, 1);
        QVERIFY2(next.err.contains("przerwano w połowie"), next.err.constData());
        QCOMPARE(folderContents(m_library), before);
        QCOMPARE(folderEntries(m_library), (QStringList{QStringLiteral("Ala ma kota.jpg"), QStringLiteral("Kot ma psa.jpg")}));
    }

    // A full stick is told in Polish, and nothing is left on it: an export
    // larger than the stick, an import larger than its free room.
    void aFullStickIsToldInPolish()
    {
        const QString source = m_scratch.dir->filePath(QStringLiteral("duza"));
        QVERIFY(QDir().mkpath(source));
        write(source + QStringLiteral("/Duży.jpg"), "zdjęcie");
        QFile wav(source + QStringLiteral("/Duży.wav"));
        QVERIFY(wav.open(QIODevice::WriteOnly) && wav.resize(qint64(80) << 20));  // sparse, more than the stick
        wav.close();
        const Run exported = m_scratch.run({QStringLiteral("eksport"), source, m_stick + QStringLiteral("/p.zdaniomat")});
        QCOMPARE(exported.exitCode, 1);
        QVERIFY2(exported.err.contains("na dysku zabrakło miejsca") && !exported.err.contains("rror") &&
                     !exported.err.contains("space"),
                 exported.err.constData());
        QVERIFY2(folderEntries(m_stick) == QStringList{QStringLiteral("Zasoby")}, qPrintable(folderEntries(m_stick).join(u'|')));

        const QString pack = m_scratch.dir->filePath(QStringLiteral("p.zdaniomat"));
        QCOMPARE(m_scratch.run({QStringLiteral("eksport"), source, pack}).exitCode, 0);
        const QStringList before = folderEntries(m_library);
        const Run imported = m_scratch.run({QStringLiteral("import"), pack, m_library});
        QCOMPARE(imported.exitCode, 1);
        QVERIFY2(imported.err.contains("na dysku zabrakło miejsca") && imported.err.contains("MB"), imported.err.constData());
        QCOMPARE(folderEntries(m_library), before);
    }

private:
    // The libraries made from packs on the stick, as a school's shared
    // stick would hold them.
    QProcessEnvironment stickData() const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_stick);
        return environment;
    }

    QString m_stick;
    QString m_library;
    zd::test::LibraryScratch m_scratch;
};

QTEST_GUILESS_MAIN(PackOnStickTest)
#include "tst_pack_on_stick.moc"
