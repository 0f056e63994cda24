/*
 * Turns recorded or decoded sound into a take fit to keep. takeFromSound() mixes the channels down
 * to mono, treatTake() cuts the quiet ends and then sets the peak, encodeWav() writes the result
 * in memory, and soundOfTake() wraps it for playing. The functions share no state and leave the
 * take given to them as it was. A failed encoding comes back as an empty array, and a length that
 * cannot be read as -1.
 */
#include "voice_take.h"

#include "sndfile_memory.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zd {

namespace {

constexpr int kBlockMs = 10;         // the loudness of a take is looked at in blocks this long
constexpr int kMinSoundBlocks = 2;   // a sound lasts at least this many loud blocks (20 ms)
constexpr double kRelativeDb = -35;  // the threshold below the take's peak…
constexpr double kFloorDbfs = -45;   // …but never below this

int levelOf(double dbfs)
{
    return int(std::lround(32767.0 * std::pow(10.0, dbfs / 20.0)));
}

}  // namespace

int peakOf(std::span<const qint16> samples)
{
    int peak = 0;
    for (qint16 s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

Take trimSilence(const Take &take, qsizetype *start)
{
    if (take.sampleRate <= 0 || take.samples.empty())
        return {};
    const std::span<const qint16> all(take.samples);
    // A peak of 20000 gives 356, which is 35 dB below it; a peak of 5000 would give 89, so the
    // floor of 184 holds.
    const int threshold = std::max(levelOf(kFloorDbfs), int(std::lround(peakOf(all) * std::pow(10.0, kRelativeDb / 20.0))));
    const auto loud = [threshold](qint16 s) { return std::abs(int(s)) >= threshold; };

    // The first sample of the first run of loud blocks long enough to be
    // sound, and the last sample of the last such run.
    const qsizetype block = std::max(1, take.sampleRate * kBlockMs / 1000);
    const qsizetype count = qsizetype(all.size());
    qsizetype first = -1, last = -1, runStart = -1, runBlocks = 0;
    // A click in block 3 alone brings runBlocks to 1, and the next quiet block resets it. Loud
    // blocks 7, 8 and 9 make a run: at 48 kHz runStart is 3360, block 8 confirms the run and sets
    // first, and blocks 8 and 9 each move last on.
    for (qsizetype at = 0; at < count; at += block) {
        const auto part = all.subspan(std::size_t(at), std::size_t(std::min(block, count - at)));
        if (!std::any_of(part.begin(), part.end(), loud)) {
            runBlocks = 0;
            continue;
        }
        if (runBlocks++ == 0)
            runStart = at;
        if (runBlocks < kMinSoundBlocks)
            continue;
        if (first < 0)
            first = runStart + (std::find_if(all.begin() + runStart, all.end(), loud) - (all.begin() + runStart));
        const auto rlast = std::find_if(part.rbegin(), part.rend(), loud);
        last = at + qsizetype(part.rend() - rlast) - 1;
    }
    // *start is left untouched here, so it has a meaning only when the result is not empty.
    if (first < 0)
        return {};

    const qsizetype before = qsizetype(take.sampleRate) * kBreathBeforeMs / 1000;
    const qsizetype after = qsizetype(take.sampleRate) * kBreathAfterMs / 1000;
    Take out;
    out.sampleRate = take.sampleRate;
    out.samples.assign(std::size_t(before + (last - first + 1) + after), 0);
    // What lies outside the take stays zero. At 48 kHz with first at 1000, before is 2400: copying
    // begins at sample 0 and lands at 1400 in the output, and *start becomes -1400.
    const qsizetype from = std::max<qsizetype>(0, first - before);
    const qsizetype to = std::min(count, last + 1 + after);
    std::copy(all.begin() + from, all.begin() + to, out.samples.begin() + (from - (first - before)));
    if (start)
        *start = first - before;
    return out;
}

Take normalise(const Take &take, double peakDbfs)
{
    const int peak = peakOf(take.samples);
    if (peak == 0)
        return take;
    // -1 dBFS is about 29204, so a peak of 8000 gives a gain of 3.65; a peak above 29204 gives
    // less than 1 and is lowered.
    const double gain = 32767.0 * std::pow(10.0, peakDbfs / 20.0) / peak;
    Take out = take;
    for (qint16 &s : out.samples)
        s = qint16(std::clamp<long>(std::lround(s * gain), -32768, 32767));
    return out;
}

Take treatTake(const Take &take, qsizetype *start)
{
    // Trimmed first, so that a click cut off at an end does not set the gain. Scaling moves no
    // sample, so *start still holds.
    return normalise(trimSilence(take, start));
}

QByteArray encodeWav(const Take &take)
{
    if (take.isEmpty() || take.sampleRate <= 0)
        return {};
    SndfileMemory memory;
    SF_INFO info{};
    info.samplerate = take.sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = memory.open(SFM_WRITE, &info);
    if (!file)
        return {};
    const auto frames = sf_count_t(take.samples.size());
    // Remembered instead of returning at once, so that a short write still closes the file.
    const bool written = sf_writef_short(file, take.samples.data(), frames) == frames;
    // The header learns the length only when the file is closed.
    if (sf_close(file) != 0 || !written)
        return {};
    return memory.bytes;
}

Take takeFromSound(const Sound &sound)
{
    const QAudioFormat &f = sound.format;
    const int channels = f.channelCount();
    const int sampleBytes = f.bytesPerSample();
    if (channels < 1 || sampleBytes < 1 || f.sampleRate() <= 0)
        return {};
    // The division drops an incomplete frame at the end.
    const qsizetype frames = sound.samples.size() / (qsizetype(sampleBytes) * channels);
    Take take;
    take.sampleRate = f.sampleRate();
    take.samples.reserve(std::size_t(frames));
    const char *at = sound.samples.constData();
    for (qsizetype i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < channels; ++c, at += sampleBytes)
            sum += f.normalizedSampleValue(at);
        // The mean of the channels: 0.5 and 0.25 give 0.375, stored as 12288.
        take.samples.push_back(qint16(std::clamp<long>(std::lround(32767.0 * sum / channels), -32768, 32767)));
    }
    return take;
}

qint64 recordingLengthMs(const QString &path)
{
    // A regular file only: a pipe of that name would never end its reading.
    if (!QFileInfo(path).isFile())
        return -1;
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return -1;
    sf_close(file);
    return info.samplerate > 0 && info.frames >= 0 ? qint64(info.frames) * 1000 / info.samplerate : -1;
}

Sound soundOfTake(const Take &take)
{
    Sound sound;
    sound.format.setSampleRate(take.sampleRate);
    sound.format.setChannelCount(1);
    sound.format.setSampleFormat(QAudioFormat::Int16);
    // Copies the bytes, two to a sample, so the sound may outlive the take.
    sound.samples = QByteArray(reinterpret_cast<const char *>(take.samples.data()),
                               qsizetype(take.samples.size() * sizeof(qint16)));
    sound.name = QStringLiteral("take");
    return sound;
}

}  // namespace zd
