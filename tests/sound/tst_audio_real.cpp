// The real audio path, end to end: the player and the production voices
// play into a private PulseAudio server's null sink, and what the sink
// played is read back from a recording of its monitor (see
// pulse_fixture.sh, started and stopped by CTest around this test).
//
// Exit code 77 (a skip for CTest) when no server could be prepared.

#include "qt_platform.h"
#include "test_sounds.h"
#include "ttimer.h"
#include "u_pudlo.h"
#include "platform.h"
#include "wav.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <limits>
#include <memory>

using namespace zd;
using namespace zd::test;

namespace {

constexpr int kRecRate = 44100;  // the recording: signed 16-bit mono
constexpr int kClipMs = 600;
constexpr int kLoud = 2000;       // a sample at least this far from 0 is sound
constexpr int kGapMs = 100;       // this much silence ends a stretch of sound

QString g_recordingPath;

struct Stretch {
    qsizetype first;  // sample index of the first loud sample
    qsizetype last;   // of the last one
    double ms() const { return 1000.0 * double(last - first + 1) / kRecRate; }
};

// The stretches of sound in a recording, split at silences of kGapMs or more.
QList<Stretch> stretches(std::span<const qint16> rec)
{
    QList<Stretch> out;
    const qsizetype gap = qsizetype(kRecRate) * kGapMs / 1000;
    for (qsizetype i = 0; i < qsizetype(rec.size()); ++i) {
        if (std::abs(int(rec[std::size_t(i)])) < kLoud)
            continue;
        if (!out.isEmpty() && i - out.last().last <= gap)
            out.last().last = i;
        else
            out.append({i, i});
    }
    return out;
}

QString describe(const QList<Stretch> &list, std::span<const qint16> rec)
{
    QStringList parts;
    for (const Stretch &s : list) {
        const double f = dominantOf(rec.subspan(std::size_t(s.first), std::size_t(s.last - s.first + 1)), 1,
                                    kRecRate, {440, 550, 660, 1000, 1200});
        parts << QStringLiteral("%1 Hz %2 ms at %3 ms")
                     .arg(f)
                     .arg(s.ms(), 0, 'f', 1)
                     .arg(1000.0 * double(s.first) / kRecRate, 0, 'f', 1);
    }
    return parts.join(QStringLiteral("; "));
}

}  // namespace

class TestAudioReal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clipsComeOutWholeAndAsThemselves();
    void newPlayCutsTheSoundThatPlays();
    void theHeardPositionFollowsTheSink();

private:
    // Writes a tone of `freq` Hz, `ms` long, 44.1 kHz mono 16-bit.
    QString makeClip(const QString &relativePath, double freq, int ms);
    qint64 recordedSamples() const { return QFileInfo(g_recordingPath).size() / 2; }
    // The recording from sample `from` on, once `ms` more have passed.
    QByteArray recordingAfter(qint64 from, int ms);
    void play(const QString &file);

    std::unique_ptr<QtPlatform> m_platform;
    std::optional<QTemporaryDir> m_dir;
    TMediaPlayerSki m_player;
    TTimer m_timer{750, true};
};

void TestAudioReal::initTestCase()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    const QString temp = m_dir->filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(temp));
    // The user's own TEMP, which the player writes in directly, whatever the umask.
    QVERIFY(QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("TEMP", QFile::encodeName(temp));

    m_platform = std::make_unique<QtPlatform>();  // opens both voices
    installPlatform(m_platform.get());
    m_player.setDelayTimer(&m_timer);
    m_timer.attachTick([this] { m_player.DelayTick(); });
    QTest::qWait(1000);  // the start-up tick passes, the warm-up silence ends
}

void TestAudioReal::cleanupTestCase()
{
    installPlatform(nullptr);
    m_platform.reset();
}

QString TestAudioReal::makeClip(const QString &relativePath, double freq, int ms)
{
    const QString path = m_dir->filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeSoundFile(path, tone(freq, 44100, 1, 44100 * ms / 1000), 44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray TestAudioReal::recordingAfter(qint64 from, int ms)
{
    QTest::qWait(ms);
    QFile f(g_recordingPath);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from * 2))
        return {};
    QByteArray bytes = f.readAll();
    bytes.truncate(bytes.size() & ~qsizetype(1));
    return bytes;
}

void TestAudioReal::play(const QString &file)
{
    m_player.FileName = file;
    m_player.Delayed = false;
    m_player.Play();
}

// Two different files played one after the other through the same copy
// name each come out as their own tone (not a stale replay of the first),
// a file with Polish letters in its name and folder plays, and every clip
// is heard whole: nothing of its end is cut.
void TestAudioReal::clipsComeOutWholeAndAsThemselves()
{
    const QList<QPair<QString, double>> clips = {
        {makeClip(QStringLiteral("ton_a.wav"), 440, kClipMs), 440},
        {makeClip(QStringLiteral("ton_b.wav"), 1000, kClipMs), 1000},
        {makeClip(QStringLiteral("Źródła ąęłńóśźż/To jest piłka.wav"), 660, kClipMs), 660},
    };

    QList<double> latencies;
    for (const auto &[file, freq] : clips) {
        const qint64 asked = recordedSamples();
        play(file);
        QCOMPARE(m_player.TempCopyPath, QDir(qEnvironmentVariable("TEMP")).filePath(QStringLiteral("kopia_ansii.wav")));
        const QByteArray rec = recordingAfter(asked, kClipMs + 900);
        const auto samples = asSamples(rec);
        const QList<Stretch> found = stretches(samples);
        const QString seen = describe(found, samples);
        QVERIFY2(found.size() == 1, qPrintable(QFileInfo(file).fileName() + QStringLiteral(": ") + seen));
        const Stretch s = found.first();
        const auto body = samples.subspan(std::size_t(s.first), std::size_t(s.last - s.first + 1));
        QVERIFY2(dominantOf(body, 1, kRecRate, {440, 660, 1000}) == freq, qPrintable(seen));
        QVERIFY2(std::abs(s.ms() - kClipMs) <= 30, qPrintable(seen));
        latencies << 1000.0 * double(s.first) / kRecRate;
    }
    QStringList shown;
    for (double ms : latencies)
        shown << QString::number(ms, 'f', 1);
    qInfo("from play to the first recorded sample (with the recording's own delay): %s ms",
          qPrintable(shown.join(QStringLiteral(", "))));
}

// A play while another sound plays cuts that sound at once and plays the
// new one whole; the two never sound together.
void TestAudioReal::newPlayCutsTheSoundThatPlays()
{
    const QString longClip = makeClip(QStringLiteral("dlugi.wav"), 550, 1500);
    const QString shortClip = makeClip(QStringLiteral("krotki.wav"), 1200, kClipMs);

    const qint64 asked = recordedSamples();
    play(longClip);
    QTest::qWait(400);
    play(shortClip);
    const QByteArray rec = recordingAfter(asked, kClipMs + 1500);
    const auto samples = asSamples(rec);
    const QList<Stretch> found = stretches(samples);
    const QString seen = describe(found, samples);
    QVERIFY2(found.size() == 1, qPrintable(seen));
    const Stretch s = found.first();

    // Slide a 10 ms window over the sound: 550 Hz, then 1200 Hz from one
    // point on to the end.
    const qsizetype window = kRecRate / 100;
    qsizetype switchAt = -1;
    for (qsizetype i = s.first; i + window <= s.last + 1; i += window / 2) {
        const auto part = samples.subspan(std::size_t(i), std::size_t(window));
        const bool high = tonePower(part, 1, 0, kRecRate, 1200) > tonePower(part, 1, 0, kRecRate, 550);
        if (high && switchAt < 0)
            switchAt = i;
        QVERIFY2(!(switchAt >= 0 && !high), qPrintable(QStringLiteral("550 Hz again at %1 ms; %2")
                                                           .arg(1000.0 * double(i) / kRecRate)
                                                           .arg(seen)));
    }
    QVERIFY2(switchAt > s.first, qPrintable(seen));
    const double firstMs = 1000.0 * double(switchAt - s.first) / kRecRate;
    const double secondMs = 1000.0 * double(s.last + 1 - switchAt) / kRecRate;
    QVERIFY2(firstMs < 1500 - 200, qPrintable(QStringLiteral("the long sound played %1 ms").arg(firstMs)));
    QVERIFY2(std::abs(secondMs - kClipMs) <= 30, qPrintable(QStringLiteral("the new sound played %1 ms").arg(secondMs)));
}

// The voice's heard position (what reading along follows) against the
// sink itself: a sound of short clicks at known moments is played, the
// position is read every millisecond beside the length of the monitor's
// recording, and the moment the position passes each click is compared
// with the moment the click reached the monitor. The two agree within a
// picture frame of 40 ms.
void TestAudioReal::theHeardPositionFollowsTheSink()
{
    const QList<int> clicksMs{300, 700, 1200, 1800};
    const int soundMs = 2200;
    std::vector<qint16> samples(std::size_t(kRecRate) * soundMs / 1000, 0);
    const std::vector<qint16> click = tone(1000, kRecRate, 1, kRecRate / 100, 0.5);
    for (int at : clicksMs)
        std::copy(click.begin(), click.end(), samples.begin() + qsizetype(kRecRate) * at / 1000);
    const QString path = m_dir->filePath(QStringLiteral("klikniecia.wav"));
    QVERIFY(writeSoundFile(path, samples, kRecRate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16));

    AudioVoice &voice = platform().voice(0);
    struct Reading {
        qint64 atUs;     // since the play was asked for
        qint64 heardMs;  // the voice's answer
        qint64 recorded; // samples in the monitor's recording then
    };
    std::vector<Reading> readings;
    readings.reserve(10000);
    const qint64 asked = recordedSamples();
    QElapsedTimer clock;
    clock.start();
    play(path);
    bool heardAny = false;
    while (clock.elapsed() < soundMs + 3000) {
        const qint64 heard = voice.heardMs();
        readings.push_back({clock.nsecsElapsed() / 1000, heard, recordedSamples()});
        heardAny = heardAny || heard > 0;
        if (heardAny && heard < 0)
            break;
        QThread::usleep(1000);
    }
    QVERIFY2(heardAny, "the position never moved");
    QCOMPARE(readings.back().heardMs, qint64(-1));  // heard to its end
    // The position never goes back while the sound plays.
    for (std::size_t i = 1; i < readings.size(); ++i) {
        if (readings[i].heardMs >= 0)
            QVERIFY2(readings[i].heardMs >= readings[i - 1].heardMs,
                     qPrintable(QStringLiteral("%1 ms after %2 ms").arg(readings[i].heardMs).arg(readings[i - 1].heardMs)));
    }

    const QByteArray rec = recordingAfter(asked, 300);
    const auto monitor = asSamples(rec);
    const QList<Stretch> found = stretches(monitor);
    QVERIFY2(found.size() == clicksMs.size(), qPrintable(describe(found, monitor)));

    QStringList shown;
    for (int c = 0; c < clicksMs.size(); ++c) {
        // When the position passed the click.
        qint64 passedUs = -1;
        for (const Reading &r : readings) {
            if (r.heardMs >= clicksMs[c]) {
                passedUs = r.atUs;
                break;
            }
        }
        QVERIFY2(passedUs >= 0, qPrintable(QStringLiteral("the position never reached %1 ms").arg(clicksMs[c])));
        // When the click reached the recording: every reading after it
        // bounds that moment from above by the samples recorded since.
        const qint64 sample = asked + found[c].first;
        qint64 recordedUs = std::numeric_limits<qint64>::max();
        for (const Reading &r : readings) {
            if (r.recorded > sample)
                recordedUs = std::min(recordedUs, r.atUs - (r.recorded - sample) * 1000000 / kRecRate);
        }
        QVERIFY(recordedUs != std::numeric_limits<qint64>::max());
        const double offsetMs = double(passedUs - recordedUs) / 1000.0;
        shown << QStringLiteral("%1 ms: %2").arg(clicksMs[c]).arg(offsetMs, 0, 'f', 1);
        QVERIFY2(std::abs(offsetMs) <= 40, qPrintable(shown.join(QStringLiteral(", "))));
    }
    qInfo("heard position passing a click, less the click's arrival in the monitor: %s ms",
          qPrintable(shown.join(QStringLiteral(", "))));
}

int main(int argc, char **argv)
{
    // The fixture's state file says where the private server runs.
    const QString stateFile = qEnvironmentVariable("ZD_PULSE_STATE");
    QFile state(stateFile);
    if (stateFile.isEmpty() || !state.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "SKIP: no private sound server prepared (ZD_PULSE_STATE=\"%s\"); "
                             "run this test through ctest\n", qPrintable(stateFile));
        return 77;
    }
    const QString line = QString::fromUtf8(state.readAll()).trimmed();
    if (!line.startsWith(QLatin1String("dir="))) {
        std::fprintf(stderr, "SKIP: no private sound server: %s\n", qPrintable(line));
        return 77;
    }
    const QString dir = line.mid(4);
    g_recordingPath = dir + QStringLiteral("/monitor.raw");
    if (!QFileInfo::exists(g_recordingPath)) {
        std::fprintf(stderr, "the private sound server in %s is not recording\n", qPrintable(dir));
        return 1;
    }
    // Only the private server: never the user's own.
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + dir + QStringLiteral("/pulse/native")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    qunsetenv("PULSE_SINK");

    QGuiApplication app(argc, argv);
    TestAudioReal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_audio_real.moc"
