// The editor's command line for a word's syllables, run as the real program
// (zdaniomat-edytor sylaby ...) with a Qt platform that does not exist (a
// window would end it), in a home and data folder of the test's own that
// must stay empty.

#include "run_editor.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

using zd::test::Run;

} // namespace

class SyllablesCliTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral(ZD_EDITOR_PROGRAM)).isExecutable(), ZD_EDITOR_PROGRAM);
    }

    void init()
    {
        QVERIFY(m_home.make());
    }

    void printsEachWordOnALine_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("one word") << QStringList{QStringLiteral("Kotek")} << QByteArray("Ko-tek\n");
        // Words of a single syllable, such as "ŻÓŁW" and "w", come back without a hyphen and with
        // their capitals kept.
        QTest::newRow("several words")
            << QStringList{QStringLiteral("mama"), QStringLiteral("ŻÓŁW"), QStringLiteral("w"),
                           QStringLiteral("dziewczynka")}
            << QStringLiteral("ma-ma\nŻÓŁW\nw\ndziew-czyn-ka\n").toUtf8();
        // One argument may hold several words. The double space gives no empty line, and the full
        // stop stays with the last syllable.
        QTest::newRow("a sentence in one argument")
            << QStringList{QStringLiteral("Ala ma  kota.")} << QStringLiteral("A-la\nma\nko-ta.\n").toUtf8();
        // The word's own hyphen is printed twice, so "ło--czer" can be told from an ordinary
        // syllable break such as "bia-ło".
        QTest::newRow("a hyphen of the word's own")
            << QStringList{QStringLiteral("biało-czerwony")} << QStringLiteral("bia-ło--czer-wo-ny\n").toUtf8();
    }

    void printsEachWordOnALine()
    {
        QFETCH(QStringList, words);
        QFETCH(QByteArray, out);
        const Run done = run(QStringList{QStringLiteral("sylaby")} + words);
        QCOMPARE(done.exitCode, 0);
        QCOMPARE(done.out, out);
        QCOMPARE(done.err, QByteArray());
        // Nothing made on disk: no settings, no children's database.
        QCOMPARE(m_home.leftBehind(), QStringList());
    }

    void refusesWithoutWords_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::newRow("none") << QStringList();
        // An argument is given here, but it holds no word, so it has to be refused like an empty
        // list.
        QTest::newRow("only spaces") << QStringList{QStringLiteral("   ")};
    }

    void refusesWithoutWords()
    {
        QFETCH(QStringList, words);
        const Run refused = run(QStringList{QStringLiteral("sylaby")} + words);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.out, QByteArray());
        QVERIFY2(refused.err.startsWith("zdaniomat-edytor: "), refused.err.constData());
        QVERIFY2(QString::fromUtf8(refused.err).contains(QStringLiteral("Użycie: zdaniomat-edytor sylaby WYRAZ...")),
                 refused.err.constData());
    }

    // A listing that cannot reach its reader is no success.
    void aFullDiskIsNoSuccess()
    {
        // On Linux every write to /dev/full fails as if the disk were full; systems without that
        // device skip the test.
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("This system has no /dev/full.");
        // The listing goes to the device, so the error stream and the exit code are what can
        // report the failure.
        const Run failed = run({QStringLiteral("sylaby"), QStringLiteral("mama")}, QStringLiteral("/dev/full"));
        QCOMPARE(failed.exitCode, 1);
        QVERIFY2(QString::fromUtf8(failed.err).contains(QStringLiteral("Nie udało się wypisać wyniku.")),
                 failed.err.constData());
    }

private:
    Run run(const QStringList &arguments, const QString &outputFile = {}) { return m_home.run(arguments, outputFile); }

    zd::test::EmptyHome m_home;
};

QTEST_GUILESS_MAIN(SyllablesCliTest)
#include "tst_syllables_cli.moc"
