// The computer's voice reads a sentence as tools/voice_settings.sh does: the same
// text tweaks, the same espeak-ng settings, the text on standard input.

#include "computer_voice.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zd;

namespace {

// Runs a line of bash with tools/voice_settings.sh sourced; $1 … are `args`.
QString fromScript(const QString &line, const QStringList &args = {})
{
    QProcess bash;
    bash.start(QStringLiteral("bash"), QStringList{QStringLiteral("-c"), QStringLiteral("source \"$1\"; shift; ") + line,
                                                   QStringLiteral("bash"), QStringLiteral(ZD_GLOS_SH)} + args);
    if (!bash.waitForFinished(10000) || bash.exitCode() != 0)
        qFatal("bash failed: %s", bash.readAllStandardError().constData());
    QString out = QString::fromUtf8(bash.readAllStandardOutput());
    out.chop(out.endsWith(QLatin1Char('\n')) ? 1 : 0);
    return out;
}

// Puts PATH to a folder of the test's own for as long as it lives.
class PathOnly {
public:
    explicit PathOnly(const QString &folder) : m_old(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(folder)); }
    ~PathOnly() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

Take spoken(ComputerVoice &voice, const QString &sentence)
{
    QSignalSpy done(&voice, &ComputerVoice::finished);
    QSignalSpy failed(&voice, &ComputerVoice::failed);
    voice.speak(sentence);
    if (!QTest::qWaitFor([&] { return !done.isEmpty() || !failed.isEmpty(); }, 20000) || done.isEmpty())
        return {};
    return done.first().first().value<Take>();
}

}  // namespace

class TestComputerVoice : public QObject {
    Q_OBJECT

private slots:
    void textIsTheScripts_data();
    void textIsTheScripts();
    void settingsAreTheScripts();
    void readsTheSentenceItIsGiven();
    void failureIsReported_data();
    void failureIsReported();
};

void TestComputerVoice::textIsTheScripts_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("text");
    QTest::newRow("a full stop added") << QStringLiteral("To jest piłka") << QStringLiteral("To jest piłka.");
    QTest::newRow("sums in words") << QStringLiteral("2 + 2 = 4") << QStringLiteral("2 plus 2 równa się 4.");
    QTest::newRow("signs without spaces") << QStringLiteral("3+4=7") << QStringLiteral("3 plus 4 równa się 7.");
    QTest::newRow("spaces squeezed and trimmed") << QStringLiteral("  Ala   ma kota ") << QStringLiteral("Ala ma kota.");
    QTest::newRow("a question stays") << QStringLiteral("Czy to kot?") << QStringLiteral("Czy to kot?");
    QTest::newRow("a sign at the end") << QStringLiteral("Ile to 5+") << QStringLiteral("Ile to 5 plus.");
    QTest::newRow("quotes and a dash") << QStringLiteral("-Żółw ma \"twardą\" skorupę!")
                                       << QStringLiteral("-Żółw ma \"twardą\" skorupę!");
}

// The same text as zd_tekst_do_mowy gives, and the one expected.
void TestComputerVoice::textIsTheScripts()
{
    QFETCH(QString, sentence);
    QFETCH(QString, text);
    QCOMPARE(ComputerVoice::spokenText(sentence), text);
    QCOMPARE(fromScript(QStringLiteral("zd_tekst_do_mowy \"$1\""), {sentence}), text);
}

// The voice, speed, pitch and word gap are the values of tools/voice_settings.sh.
void TestComputerVoice::settingsAreTheScripts()
{
    const QStringList args = ComputerVoice::arguments();
    const QStringList script =
        fromScript(QStringLiteral("echo \"$ZD_GLOS $ZD_TEMPO $ZD_WYSOKOSC $ZD_PRZERWA\"")).split(QLatin1Char(' '));
    QCOMPARE(script.size(), 4);
    const QStringList options = {QStringLiteral("-v"), QStringLiteral("-s"), QStringLiteral("-p"), QStringLiteral("-g")};
    for (int i = 0; i < options.size(); ++i) {
        const qsizetype at = args.indexOf(options[i]);
        QVERIFY2(at >= 0 && at + 1 < args.size(), qPrintable(options[i]));
        QCOMPARE(args[at + 1], script[i]);
    }
    QVERIFY(args.contains(QStringLiteral("--stdin")));
    QVERIFY(args.contains(QStringLiteral("--stdout")));
}

// A longer sentence makes a longer take: the text reaches espeak-ng, also
// one that would pass for an option on a command line.
void TestComputerVoice::readsTheSentenceItIsGiven()
{
    if (!ComputerVoice::available())
        QSKIP("espeak-ng is not installed");
    ComputerVoice voice;
    const Take shortTake = spoken(voice, QStringLiteral("Kot"));
    const Take longTake = spoken(voice, QStringLiteral("-Żółw ma twardą skorupę i chodzi bardzo powoli"));
    QVERIFY(!shortTake.isEmpty());
    QVERIFY(!longTake.isEmpty());
    QVERIFY2(longTake.durationMs() > 3 * shortTake.durationMs(),
             qPrintable(QStringLiteral("%1 ms and %2 ms").arg(shortTake.durationMs()).arg(longTake.durationMs())));
    QVERIFY(!voice.isBusy());
}

void TestComputerVoice::failureIsReported_data()
{
    QTest::addColumn<QString>("program");  // the espeak-ng on PATH; empty for none
    QTest::addColumn<QString>("said");     // what the message says

    QTest::newRow("not installed") << QString() << QStringLiteral("Zainstaluj");
    QTest::newRow("fails") << QStringLiteral("echo 'brak głosu pl' >&2; exit 1") << QStringLiteral("brak głosu pl");
    QTest::newRow("gives no sound") << QStringLiteral("printf 'RIFF'") << QStringLiteral("nie przeczytał");
}

void TestComputerVoice::failureIsReported()
{
    QFETCH(QString, program);
    QFETCH(QString, said);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    if (!program.isEmpty()) {
        QFile script(bin.filePath(QStringLiteral("espeak-ng")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\n" + program + "\n").toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    PathOnly path(bin.path());
    QCOMPARE(ComputerVoice::available(), !program.isEmpty());

    ComputerVoice voice;
    QSignalSpy done(&voice, &ComputerVoice::finished);
    QSignalSpy failed(&voice, &ComputerVoice::failed);
    voice.speak(QStringLiteral("Ala ma kota"));
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QVERIFY2(failed.first().first().toString().contains(said), qPrintable(failed.first().first().toString()));
    QVERIFY(done.isEmpty());
    QVERIFY(!voice.isBusy());
}

QTEST_GUILESS_MAIN(TestComputerVoice)

#include "tst_computer_voice.moc"
