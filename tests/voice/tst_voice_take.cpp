// The treatment of a take before it is kept: silence cut at both ends with
// a breath left, the peak at -1 dBFS, the WAV bytes, and the mixing down of
// decoded sound to one channel.

#include "test_sounds.h"
#include "voice_checks.h"
#include "voice_take.h"

#include <QTest>

#include <random>

using namespace zd;
using namespace zd::test;

namespace {

// Rounds to the nearest whole sample, so 300 ms at 22050 Hz is 6615 samples.
qsizetype samplesFor(int rate, double ms)
{
    return qsizetype(std::lround(rate * ms / 1000.0));
}

// Silence, a tone, silence; with hiss over the whole take when `hissDbfs`
// is below 0.
Take toneInSilence(int rate, int beforeMs, int toneMs, int afterMs, double level, double hissDbfs = 0)
{
    Take take;
    take.sampleRate = rate;
    take.samples.assign(std::size_t(samplesFor(rate, beforeMs)), 0);
    const auto body = tone(660, rate, 1, int(samplesFor(rate, toneMs)), level);
    take.samples.insert(take.samples.end(), body.begin(), body.end());
    // The resize appends zeros behind the tone. With all three lengths at 0 the take has no
    // samples at all.
    take.samples.resize(take.samples.size() + std::size_t(samplesFor(rate, afterMs)), 0);
    if (hissDbfs < 0) {
        // The fixed seed gives the same hiss on each run, so a failing row can be repeated.
        std::mt19937 random(7);
        // The figure in dBFS is the limit of the hiss, not its mean power: -50 gives 32767 *
        // 10^-2.5, so values are spread evenly between about -104 and 104.
        const double amplitude = 32767.0 * std::pow(10.0, hissDbfs / 20.0);
        std::uniform_real_distribution<double> hiss(-amplitude, amplitude);
        // The sum is made in a wider type and clamped before it is narrowed; hiss on top of a near
        // full-scale tone would otherwise wrap to the opposite sign.
        for (qint16 &s : take.samples)
            s = qint16(std::clamp<long>(s + std::lround(hiss(random)), -32768, 32767));
    }
    return take;
}

// Writes one sample at `to`, with `value` expected in -1 to 1. Unsigned 8-bit sound has its zero
// at 128, so -1, 0 and 1 become 1, 128 and 255; the signed formats are centred on 0.
void writeSample(const QAudioFormat &format, double value, char *to)
{
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8: *reinterpret_cast<quint8 *>(to) = quint8(std::lround(128 + 127 * value)); break;
    case QAudioFormat::Int16: *reinterpret_cast<qint16 *>(to) = qint16(std::lround(32767 * value)); break;
    case QAudioFormat::Int32: *reinterpret_cast<qint32 *>(to) = qint32(std::lround(2147483647.0 * value)); break;
    case QAudioFormat::Float: *reinterpret_cast<float *>(to) = float(value); break;
    // Ends the program, so a new row with another format can't pass on bytes that were never
    // written.
    default: qFatal("no such sample format in this test");
    }
}

}  // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first, to fill the rows
// its namesake then fetches one at a time. The names must therefore match, and a renamed pair must
// be changed together.
class TestVoiceTake : public QObject {
    Q_OBJECT

private slots:
    void trimsToTheSoundWithABreath_data();
    void trimsToTheSoundWithABreath();
    void keepsTheQuietBetweenWords();
    void silenceIsNothingToKeep_data();
    void silenceIsNothingToKeep();
    void wavDecodesBackAsTheTake_data();
    void wavDecodesBackAsTheTake();
    void soundIsMixedDownToMono_data();
    void soundIsMixedDownToMono();
};

void TestVoiceTake::trimsToTheSoundWithABreath_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("beforeMs");
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("hissDbfs");

    // A last column of 0.0 means no hiss, since toneInSilence adds it just for levels below 0.
    QTest::newRow("48 kHz, loud") << 48000 << 700 << 900 << 0.9 << 0.0;
    QTest::newRow("44.1 kHz, quiet") << 44100 << 400 << 400 << 0.02 << 0.0;
    QTest::newRow("22.05 kHz, room hiss") << 22050 << 500 << 1200 << 0.3 << -50.0;
    QTest::newRow("quiet voice over faint hiss") << 44100 << 500 << 500 << 0.01 << -62.0;
    QTest::newRow("tone from the first sample to the last") << 16000 << 0 << 0 << 0.5 << 0.0;
    // 20 ms is short of the 50 ms breath and 60 ms short of the 150 ms one, so 30 ms and 90 ms of
    // silence have to be added.
    QTest::newRow("shorter quiet than the breath") << 48000 << 20 << 60 << 0.5 << 0.0;
}

// The kept take is the tone with 50 ms before and 150 ms after it (from
// the take, or silence where the take has less), peaking at -1 dBFS, still
// the same tone.
void TestVoiceTake::trimsToTheSoundWithABreath()
{
    QFETCH(int, rate);
    QFETCH(int, beforeMs);
    QFETCH(int, afterMs);
    QFETCH(double, level);
    QFETCH(double, hissDbfs);
    const int toneMs = 1000;

    const Take kept = treatTake(toneInSilence(rate, beforeMs, toneMs, afterMs, level, hissDbfs));
    QCOMPARE(kept.sampleRate, rate);
    const double ms = 1000.0 * double(kept.samples.size()) / rate;
    QVERIFY2(std::abs(ms - (kBreathBeforeMs + toneMs + kBreathAfterMs)) <= 3, qPrintable(QString::number(ms)));
    // A quarter of the peak lies above the hiss of these rows, so hiss left in the breath still
    // counts as quiet. One cycle at 660 Hz lasts about 1.5 ms, which the 2 ms allowed below leaves
    // room for.
    const auto [start, end] = quietAtTheEnds(kept, 0.25);
    QVERIFY2(std::abs(start - kBreathBeforeMs) <= 2, qPrintable(QString::number(start)));
    QVERIFY2(std::abs(end - kBreathAfterMs) <= 2, qPrintable(QString::number(end)));
    // Compared exactly: -1 dBFS is 32767 * 10^(-1/20), rounded to 29204.
    QCOMPARE(peakOf(kept.samples), kKeptPeak);
    QCOMPARE(dominantOf(kept.samples, 1, rate, {440, 660, 1000}), 660.0);
}

// Pauses between words stay; a click far from the voice does not make
// the take start at the click.
void TestVoiceTake::keepsTheQuietBetweenWords()
{
    // Joined with the second take, this gives voice at 600–1000 ms and 1300–1600 ms, with 300 ms
    // of quiet between them and 800 ms at the end.
    Take take = toneInSilence(44100, 600, 400, 300, 0.5);
    const Take second = toneInSilence(44100, 0, 300, 800, 0.5);
    take.samples.insert(take.samples.end(), second.samples.begin(), second.samples.end());
    // The click is louder than the tones and 500 ms ahead of the first, far outside the breath. A
    // take starting there would last some 500 ms more than the 1200 ms expected below.
    take.samples[4410] = 30000;  // a click at 100 ms, 1 ms long
    take.samples[4411] = -30000;

    const Take kept = treatTake(take);
    const double ms = 1000.0 * double(kept.samples.size()) / 44100;
    QVERIFY2(std::abs(ms - (50 + 400 + 300 + 300 + 150)) <= 3, qPrintable(QString::number(ms)));
}

void TestVoiceTake::silenceIsNothingToKeep_data()
{
    QTest::addColumn<Take>("take");
    QTest::newRow("no samples") << Take{44100, {}};
    QTest::newRow("zeros") << Take{44100, std::vector<qint16>(44100, 0)};
    // A tone of 0 ms leaves one second of nothing but hiss.
    QTest::newRow("hiss under -45 dBFS") << toneInSilence(44100, 1000, 0, 0, 0.0, -50);
    // Eight samples at 8000 Hz are 1 ms, with a high peak: loudness alone must not make a take
    // worth keeping.
    QTest::newRow("a lone click") << Take{8000, {0, 0, 20000, -20000, 0, 0, 0, 0}};
}

// A take with nothing in it is reported empty and gives no WAV.
void TestVoiceTake::silenceIsNothingToKeep()
{
    QFETCH(Take, take);
    const Take kept = treatTake(take);
    QVERIFY(kept.isEmpty());
    QVERIFY(encodeWav(kept).isEmpty());
}

void TestVoiceTake::wavDecodesBackAsTheTake_data()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("48 kHz") << 48000;
    QTest::newRow("44.1 kHz") << 44100;
    QTest::newRow("22.05 kHz") << 22050;
}

void TestVoiceTake::wavDecodesBackAsTheTake()
{
    QFETCH(int, rate);
    const Take kept = treatTake(toneInSilence(rate, 300, 500, 300, 0.4));
    const QByteArray wav = encodeWav(kept);
    QVERIFY(wav.startsWith("RIFF"));
    // Bytes 4 to 7 hold the RIFF chunk's size, so the form name starts at 8.
    QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));

    const std::optional<Sound> back = loadSoundFromMemory(wav, QStringLiteral("take.wav"));
    // QVERIFY leaves the test on failure, so the lines below can rely on `back` holding a sound.
    QVERIFY(back);
    QCOMPARE(back->format.sampleRate(), rate);
    QCOMPARE(back->format.channelCount(), 1);
    QCOMPARE(back->format.sampleFormat(), QAudioFormat::Int16);
    // 16-bit samples go into the WAV without loss, so the bytes must match exactly, with no
    // tolerance.
    QCOMPARE(back->samples, soundOfTake(kept).samples);
}

void TestVoiceTake::soundIsMixedDownToMono_data()
{
    QTest::addColumn<QAudioFormat::SampleFormat>("sampleFormat");
    QTest::addColumn<QList<double>>("channels");  // one frame: a value a channel
    QTest::addColumn<int>("tolerance");

    QTest::newRow("16-bit mono") << QAudioFormat::Int16 << QList<double>{-0.25} << 0;
    // The samples are rounded before they are mixed: 16384 and -3277 average 6553.5, while the
    // expected value is 6553. Hence the tolerance of 1.
    QTest::newRow("16-bit stereo") << QAudioFormat::Int16 << QList<double>{0.5, -0.1} << 1;
    QTest::newRow("float, 4 channels") << QAudioFormat::Float << QList<double>{0.8, 0.4, 0, -0.4} << 1;
    QTest::newRow("32-bit stereo") << QAudioFormat::Int32 << QList<double>{-0.9, -0.7} << 1;
    // One 8-bit step is worth 256 steps of 16-bit sound, so rounding to 8 bits alone can cost more
    // than a hundred; 300 allows for that.
    QTest::newRow("8-bit stereo") << QAudioFormat::UInt8 << QList<double>{0.6, 0.2} << 300;
}

// Every channel counts the same; the rate stays.
void TestVoiceTake::soundIsMixedDownToMono()
{
    QFETCH(QAudioFormat::SampleFormat, sampleFormat);
    QFETCH(QList<double>, channels);
    QFETCH(int, tolerance);

    Sound sound;
    sound.format.setSampleRate(32000);
    sound.format.setChannelCount(int(channels.size()));
    sound.format.setSampleFormat(sampleFormat);
    const int frames = 3;
    sound.samples.resize(qsizetype(frames) * sound.format.bytesPerFrame());
    // Channels are interleaved within a frame: in 16-bit stereo, frame 1, channel 1 starts at byte
    // 1 * 4 + 1 * 2 = 6.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels.size(); ++c)
            writeSample(sound.format, channels[c],
                        sound.samples.data() + f * sound.format.bytesPerFrame() + c * sound.format.bytesPerSample());

    const Take take = takeFromSound(sound);
    QCOMPARE(take.sampleRate, 32000);
    QCOMPARE(take.samples.size(), std::size_t(frames));
    double sum = 0;
    for (double v : channels)
        sum += v;
    // Worked out from the exact values, not from the rounded samples in the buffer, so the
    // rounding errors of both steps fall under `tolerance`.
    const int expected = int(std::lround(32767 * sum / double(channels.size())));
    for (qint16 s : take.samples)
        QVERIFY2(std::abs(s - expected) <= tolerance, qPrintable(QStringLiteral("%1, not %2").arg(s).arg(expected)));
}

// No application object is created, so a test added here can't rely on an event loop or widgets.
QTEST_APPLESS_MAIN(TestVoiceTake)

#include "tst_voice_take.moc"
