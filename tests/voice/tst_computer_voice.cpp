// The computer's voice reads a sentence as tools/voice_settings.sh does: the same
// text tweaks, the same espeak-ng settings; the speech library tells where
// each of the sentence's words is heard in the treated take.

#include "computer_voice.h"
#include "voice_checks.h"

#include <QCoreApplication>
#include <QDir>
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

struct Spoken {
    Take take;
    std::optional<WordTimings> timings;
};

Spoken spokenWithTimings(ComputerVoice &voice, const QString &sentence)
{
    QSignalSpy done(&voice, &ComputerVoice::finished);
    QSignalSpy failed(&voice, &ComputerVoice::failed);
    voice.speak(sentence);
    if (!QTest::qWaitFor([&] { return !done.isEmpty() || !failed.isEmpty(); }, 20000) || done.isEmpty())
        return {};
    return {done.first().at(0).value<Take>(), done.first().at(1).value<std::optional<WordTimings>>()};
}

Take spoken(ComputerVoice &voice, const QString &sentence)
{
    return spokenWithTimings(voice, sentence).take;
}

// The child run of this test without the speech library's data: the voice
// says why it cannot read, and reads nothing.
int withoutData()
{
    ComputerVoice voice;
    QString why;
    if (ComputerVoice::available(&why) || !why.contains(QStringLiteral("espeak-ng-data")))
        return 2;
    QSignalSpy done(&voice, &ComputerVoice::finished);
    QSignalSpy failed(&voice, &ComputerVoice::failed);
    voice.speak(QStringLiteral("Ala ma kota"));
    if (!QTest::qWaitFor([&] { return !failed.isEmpty(); }, 10000) || !done.isEmpty() || voice.isBusy())
        return 3;
    if (failed.first().first().toString() != why)
        return 4;
    return ComputerVoice::readAloud(QStringLiteral("Kot")).error == why ? 0 : 5;
}

}  // namespace

class TestComputerVoice : public QObject {
    Q_OBJECT

private slots:
    void textIsTheScripts_data();
    void textIsTheScripts();
    void settingsAreTheScripts();
    void readsTheSentenceItIsGiven();
    void wordTimingsFollowTheSentence_data();
    void wordTimingsFollowTheSentence();
    void cancelledReadingIsDropped();
    void missingDataIsReported();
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
    const ComputerVoice::Settings settings = ComputerVoice::settings();
    const QString ours = QStringLiteral("%1 %2 %3 %4")
                             .arg(settings.voice)
                             .arg(settings.wordsPerMinute)
                             .arg(settings.pitch)
                             .arg(settings.wordGapTensOfMs);
    QCOMPARE(ours, fromScript(QStringLiteral("echo \"$ZD_GLOS $ZD_TEMPO $ZD_WYSOKOSC $ZD_PRZERWA\"")));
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

void TestComputerVoice::wordTimingsFollowTheSentence_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<int>("words");
    QTest::newRow("one word") << QStringLiteral("Kot") << 1;
    QTest::newRow("Polish letters") << QStringLiteral("Żółw je sałatę") << 3;
    // "plus" and "równa się" are the words "+" and "=".
    QTest::newRow("a sum") << QStringLiteral("2 + 2 = 4") << 5;
    QTest::newRow("signs without spaces") << QStringLiteral("Ile to 3+4") << 3;
    QTest::newRow("a full stop of its own") << QStringLiteral("Kot śpi na kanapie.") << 4;
    QTest::newRow("decomposed letters") << QStringLiteral("Z\u0307o\u0301łw idzie") << 2;
}

// One span per word of the sentence, rising, within the take, which the
// timings name by its length; the first starts at the take's start, less
// than the breath before the voice.
void TestComputerVoice::wordTimingsFollowTheSentence()
{
    QFETCH(QString, sentence);
    QFETCH(int, words);
    if (!ComputerVoice::available())
        QSKIP("espeak-ng is not installed");
    ComputerVoice voice;
    const Spoken read = spokenWithTimings(voice, sentence);
    QVERIFY(!read.take.isEmpty());
    QVERIFY(read.timings);
    const WordTimings &timings = *read.timings;
    QCOMPARE(timings.recordingMs, int(read.take.durationMs()));
    QCOMPARE(timings.words.size(), words);
    QString fault;
    QVERIFY2(checkWordTimings(timings, words, &fault), qPrintable(fault));
    QVERIFY2(timings.words.first().startMs <= kBreathBeforeMs, qPrintable(QString::number(timings.words.first().startMs)));
    QCOMPARE(timings.words.last().endMs, timings.recordingMs);
    for (qsizetype i = 1; i < timings.words.size(); ++i)
        QCOMPARE(timings.words[i].startMs, timings.words[i - 1].endMs);
    // The same as a reading that waits, on this thread.
    const ComputerTake waited = ComputerVoice::readAloud(sentence);
    QVERIFY(waited.error.isEmpty());
    QVERIFY(waited.timings);
    QCOMPARE(waited.timings->words.size(), words);
}

// A reading given up is dropped: nothing follows, and the next one reads.
void TestComputerVoice::cancelledReadingIsDropped()
{
    if (!ComputerVoice::available())
        QSKIP("espeak-ng is not installed");
    ComputerVoice voice;
    QSignalSpy done(&voice, &ComputerVoice::finished);
    QSignalSpy failed(&voice, &ComputerVoice::failed);
    voice.speak(QStringLiteral("Czerwony balonik leci wysoko w niebo"));
    QVERIFY(voice.isBusy());
    voice.cancel();
    QVERIFY(!voice.isBusy());
    const Spoken next = spokenWithTimings(voice, QStringLiteral("Kot"));
    QVERIFY(!next.take.isEmpty());
    QCOMPARE(done.size(), 1);
    QVERIFY(failed.isEmpty());
    QCOMPARE(next.timings->words.size(), 1);
}

// Without the speech library's data the voice says so in Polish and how to
// install it (run in a process of its own: the library starts once).
void TestComputerVoice::missingDataIsReported()
{
    QCOMPARE(test::rerunWithoutSpeechData(), 0);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZD_WITHOUT_DATA"))
        return withoutData();
    TestComputerVoice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_computer_voice.moc"
