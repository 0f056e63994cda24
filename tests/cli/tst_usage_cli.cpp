// "zdaniomat-edytor --help" and "--version", run as the real program with a
// Qt platform that does not exist (a window would end it), in a home and
// data folder of the test's own that must stay empty: the usage names every
// command of the manual page's synopsis, the version is the release's.

#include "run_editor.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using zd::test::Run;

// The commands of the manual page's synopsis ("*zdaniomat-edytor dzieci*").
QStringList commandsOfTheManualPage()
{
    const QString page = QString::fromUtf8(zd::test::contents(QStringLiteral(ZD_MANUAL_PAGE_SOURCE)));
    QStringList commands;
    static const QRegularExpression line(QStringLiteral("^\\*zdaniomat-edytor ([a-z-]+)\\*"),
                                         QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(page); match.hasNext();)
        commands.append(match.next().captured(1));
    return commands;
}

} // namespace

class UsageCliTest : public QObject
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

    void helpPrintsTheUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")};
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")};
        QTest::newRow("after a command") << QStringList{QStringLiteral("dzieci"), QStringLiteral("--help")};
        QTest::newRow("after a command with words") << QStringList{QStringLiteral("sylaby"), QStringLiteral("--help")};
        QTest::newRow("with a photo after it") << QStringList{QStringLiteral("--help"), QStringLiteral("kot.jpg")};
    }

    void helpPrintsTheUsage()
    {
        QFETCH(QStringList, arguments);
        const Run done = run(arguments);
        QCOMPARE(done.exitCode, 0);
        QCOMPARE(done.err, QByteArray());
        const QString usage = QString::fromUtf8(done.out);
        QVERIFY2(usage.startsWith(QStringLiteral("Edytor ćwiczeń Zdaniomatu")), done.out.constData());
        QVERIFY2(usage.contains(QStringLiteral("\nUżycie:\n")), done.out.constData());
        const QStringList commands = commandsOfTheManualPage();
        QVERIFY2(commands.size() >= 10, qPrintable(commands.join(u' ')));
        for (const QString &command : commands) {
            const QRegularExpression line(QStringLiteral("\n  zdaniomat-edytor %1[ \n]").arg(command));
            QVERIFY2(usage.contains(line), qPrintable(command));
        }
        QVERIFY(usage.contains(QStringLiteral("man zdaniomat-edytor")));
        QCOMPARE(m_home.leftBehind(), QStringList());
    }

    void versionPrintsTheRelease_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")};
        QTest::newRow("after a command") << QStringList{QStringLiteral("karty"), QStringLiteral("--version")};
    }

    void versionPrintsTheRelease()
    {
        QFETCH(QStringList, arguments);
        const Run done = run(arguments);
        QCOMPARE(done.exitCode, 0);
        QCOMPARE(done.err, QByteArray());
        QCOMPARE(done.out, QByteArray("zdaniomat-edytor (Zdaniomat) " ZD_RELEASE_VERSION "\n"));
        QCOMPARE(m_home.leftBehind(), QStringList());
    }

    // Elsewhere "--help" is an argument like any other: a photo of that
    // name, written with its folder, is for the window, which needs the
    // display this run does not have.
    void aPhotoNamedLikeTheOptionGoesToTheWindow()
    {
        const Run window = run({QStringLiteral("./--help")});
        QVERIFY(window.exitCode != 0);
        QVERIFY2(!window.out.contains("Użycie"), window.out.constData());
    }

    // A usage that cannot reach its reader is no success.
    void aFullDiskIsNoSuccess()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("This system has no /dev/full.");
        QCOMPARE(run({QStringLiteral("--help")}, QStringLiteral("/dev/full")).exitCode, 1);
        QCOMPARE(run({QStringLiteral("--version")}, QStringLiteral("/dev/full")).exitCode, 1);
    }

private:
    Run run(const QStringList &arguments, const QString &outputFile = {}) { return m_home.run(arguments, outputFile); }

    zd::test::EmptyHome m_home;
};

QTEST_GUILESS_MAIN(UsageCliTest)
#include "tst_usage_cli.moc"
