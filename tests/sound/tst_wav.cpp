// Decoding sound files into 16-bit frames, and the built-in beep.

#include "test_sounds.h"
#include "wav.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace zd;
using namespace zd::test;

class TestWav : public QObject {
    Q_OBJECT

private slots:
    void decodesFormats_data();
    void decodesFormats();
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
    void refusesPathsThatAreNoFiles();
    void beepIsShortSoftAndHigh();
    void softToneIsQuieterLowerAndShorter();

private:
    QTemporaryDir m_dir;
};

void TestWav::decodesFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    // Block codecs round the length up to whole blocks, and Vorbis is lossy.
    QTest::addColumn<int>("frameSlack");
    QTest::addColumn<double>("levelTolerance");

    QTest::newRow("PCM 8-bit mono 8 kHz") << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 8000 << 1 << 0 << 0.05;
    QTest::newRow("PCM 16-bit stereo 44.1 kHz") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 44100 << 2 << 0 << 0.01;
    QTest::newRow("PCM 24-bit mono 48 kHz") << (SF_FORMAT_WAV | SF_FORMAT_PCM_24) << 48000 << 1 << 0 << 0.01;
    QTest::newRow("PCM 32-bit stereo 22.05 kHz") << (SF_FORMAT_WAV | SF_FORMAT_PCM_32) << 22050 << 2 << 0 << 0.01;
    QTest::newRow("float stereo 44.1 kHz") << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 44100 << 2 << 0 << 0.01;
    QTest::newRow("mu-law mono 8 kHz") << (SF_FORMAT_WAV | SF_FORMAT_ULAW) << 8000 << 1 << 0 << 0.05;
    QTest::newRow("IMA ADPCM mono 22.05 kHz") << (SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM) << 22050 << 1 << 1024 << 0.10;
    QTest::newRow("MS ADPCM stereo 11.025 kHz") << (SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM) << 11025 << 2 << 1024 << 0.10;
    QTest::newRow("Ogg Vorbis stereo 44.1 kHz") << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 44100 << 2 << 1024 << 0.10;
}

// Every format comes out as 16-bit frames of the file's rate and channels,
// with the right length, loudness and channel order, from a file and from
// memory alike.
void TestWav::decodesFormats()
{
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, frameSlack);
    QFETCH(double, levelTolerance);

    const int frames = rate / 4;
    const double level = 0.5;
    const QString path = m_dir.filePath(QStringLiteral("ton_%1.snd").arg(QTest::currentDataTag()));
    QVERIFY(writeSoundFile(path, tone(1000.0, rate, channels, frames, level), rate, channels, format));

    const std::optional<Sound> sound = loadSound(path);
    QVERIFY(sound);
    QCOMPARE(sound->name, path);
    QCOMPARE(sound->format.sampleRate(), rate);
    QCOMPARE(sound->format.channelCount(), channels);
    QCOMPARE(sound->format.sampleFormat(), QAudioFormat::Int16);
    const auto samples = asSamples(sound->samples);
    QCOMPARE(sound->samples.size() % (2 * channels), 0);
    const int decodedFrames = int(samples.size()) / channels;
    QVERIFY2(decodedFrames >= frames && decodedFrames <= frames + frameSlack,
             qPrintable(QStringLiteral("%1 frames, wrote %2").arg(decodedFrames).arg(frames)));

    // Channel c was written at level / (c + 1): a sine's RMS is amplitude / sqrt 2.
    for (int c = 0; c < channels; ++c) {
        const double expected = 32767.0 * level / (c + 1) / std::sqrt(2.0);
        const double got = rms(samples.first(std::size_t(frames) * channels), channels, c);
        QVERIFY2(std::abs(got - expected) <= levelTolerance * expected,
                 qPrintable(QStringLiteral("channel %1: RMS %2, expected %3").arg(c).arg(got).arg(expected)));
    }
    QCOMPARE(dominantOf(samples, channels, rate, {500.0, 1000.0, 2000.0}), 1000.0);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<Sound> fromMemory = loadSoundFromMemory(file.readAll(), QStringLiteral("pamięć"));
    QVERIFY(fromMemory);
    QCOMPARE(fromMemory->name, QStringLiteral("pamięć"));
    QCOMPARE(fromMemory->format, sound->format);
    QVERIFY(fromMemory->samples == sound->samples);
}

void TestWav::refusesBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");

    auto fileBytes = [this](const QString &name, const std::vector<qint16> &samples, int rate, int channels) {
        const QString path = m_dir.filePath(name);
        if (!writeSoundFile(path, samples, rate, channels, SF_FORMAT_WAV | SF_FORMAT_PCM_16))
            qFatal("cannot write %s", qPrintable(path));
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray good = fileBytes(QStringLiteral("dobry.wav"), tone(440, 8000, 1, 800), 8000, 1);

    QByteArray garbage(4096, Qt::Uninitialized);
    quint32 x = 12345;
    for (char &c : garbage) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    QByteArray riffGarbage = good.left(12) + garbage;

    QTest::newRow("0 bytes") << QByteArray();
    QTest::newRow("garbage") << garbage;
    QTest::newRow("RIFF header, then garbage") << riffGarbage;
    QTest::newRow("header cut at 20 bytes") << good.left(20);
    QTest::newRow("header cut before the data") << good.left(40);
    QTest::newRow("no frames") << fileBytes(QStringLiteral("pusty.wav"), {}, 8000, 1);
    QTest::newRow("64 channels") << fileBytes(QStringLiteral("kanaly.wav"), std::vector<qint16>(64 * 100), 8000, 64);
    // At 1000 frames a second, a little over 15 minutes is a small file.
    QTest::newRow("longer than 15 minutes")
        << fileBytes(QStringLiteral("dlugi.wav"), std::vector<qint16>(15 * 60 * 1000 + 1), 1000, 1);
}

// A file that is no sound, or one past the limits, gives nothing, from a
// file and from memory alike, and does not crash.
void TestWav::refusesBrokenFiles()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("zly.wav"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();

    QVERIFY(!loadSound(path));
    QVERIFY(!loadSoundFromMemory(bytes, path));
}

void TestWav::refusesPathsThatAreNoFiles()
{
    QVERIFY(!loadSound(QString()));
    QVERIFY(!loadSound(m_dir.filePath(QStringLiteral("nie ma mnie.wav"))));
    QVERIFY(!loadSound(m_dir.path()));
}

// The largest sample, as a level.
static int peakOf(std::span<const qint16> samples)
{
    int peak = 0;
    for (qint16 v : samples)
        peak = std::max(peak, std::abs(int(v)));
    return peak;
}

// The beep: 44.1 kHz mono, 120-150 ms, 880 Hz, not too loud, and starting
// and ending at silence (no click).
void TestWav::beepIsShortSoftAndHigh()
{
    const Sound beep = beepSound();
    QCOMPARE(beep.format.sampleRate(), 44100);
    QCOMPARE(beep.format.channelCount(), 1);
    QCOMPARE(beep.format.sampleFormat(), QAudioFormat::Int16);
    const auto samples = asSamples(beep.samples);
    const double ms = 1000.0 * double(samples.size()) / 44100;
    QVERIFY2(ms >= 120 && ms <= 150, qPrintable(QString::number(ms)));

    const int peak = peakOf(samples);
    QVERIFY(peak > 0.1 * 32767 && peak < 0.5 * 32767);
    QVERIFY(peakOf(samples.first(22)) < 0.05 * peak);  // first half millisecond
    QVERIFY(peakOf(samples.last(22)) < 0.05 * peak);   // last half millisecond
    QCOMPARE(dominantOf(samples, 1, 44100, {440.0, 660.0, 880.0, 1320.0, 1760.0}), 880.0);
}

// The soft tone of a word going back: as clean at its ends as the beep,
// but shorter, an octave lower and at less than half its level.
void TestWav::softToneIsQuieterLowerAndShorter()
{
    const Sound soft = softSound();
    const Sound beep = beepSound();
    QCOMPARE(soft.format, beep.format);
    QVERIFY(soft.name != beep.name);
    const auto samples = asSamples(soft.samples);
    const int peak = peakOf(samples);
    QVERIFY(samples.size() < asSamples(beep.samples).size());
    QVERIFY(peak > 0 && peak < 0.5 * peakOf(asSamples(beep.samples)));
    QVERIFY(peakOf(samples.first(22)) < 0.05 * peak);
    QVERIFY(peakOf(samples.last(22)) < 0.05 * peak);
    QCOMPARE(dominantOf(samples, 1, 44100, {220.0, 440.0, 660.0, 880.0}), 440.0);
}

QTEST_GUILESS_MAIN(TestWav)
#include "tst_wav.moc"
