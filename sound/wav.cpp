#include "wav.h"

#include "sndfile_memory.h"

#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <io.h>
#endif

namespace zd {

namespace {

// Limits that keep a hostile or broken file from taking the memory: the
// program's sounds are spoken sentences and short rewards.
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr qint64 kMaxSeconds = 15 * 60;
constexpr qint64 kMaxDecodedBytes = 160LL * 1024 * 1024;  // 15 minutes of 44.1 kHz stereo
constexpr sf_count_t kChunkFrames = 16384;

struct SndfileCloser {
    void operator()(SNDFILE *f) const { sf_close(f); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// Reads all frames of an opened file as 16-bit samples, in chunks, refusing
// anything past the limits. The file's own frame count is only a hint: some
// formats do not know it, and a broken header may lie about it.
std::optional<Sound> readAll(SNDFILE *file, const SF_INFO &info, const QString &name)
{
    if (info.channels < 1 || info.channels > kMaxChannels)
        return std::nullopt;
    if (info.samplerate < kMinRate || info.samplerate > kMaxRate)
        return std::nullopt;

    const qint64 bytesPerFrame = qint64(info.channels) * qint64(sizeof(short));
    const qint64 maxFrames =
        std::min<qint64>(kMaxSeconds * info.samplerate, kMaxDecodedBytes / bytesPerFrame);

    // Float data outside -1..1 is clipped instead of wrapping around.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);

    QByteArray samples;
    if (info.frames > 0 && info.frames <= maxFrames)  // a hint only, so capped
        samples.reserve(qsizetype(std::min<qint64>(info.frames * bytesPerFrame, 16 << 20)));

    qint64 frames = 0;
    for (;;) {
        const qint64 room = maxFrames - frames;
        // Ask for one frame past the limit, so an over-long file is noticed.
        const sf_count_t want = sf_count_t(std::min<qint64>(kChunkFrames, room + 1));
        const qsizetype oldSize = samples.size();
        samples.resize(oldSize + qsizetype(want * bytesPerFrame));
        auto *dest = reinterpret_cast<short *>(samples.data() + oldSize);
        const sf_count_t got = sf_readf_short(file, dest, want);
        if (got < 0)
            return std::nullopt;
        samples.resize(oldSize + qsizetype(got * bytesPerFrame));
        frames += got;
        if (frames > maxFrames)
            return std::nullopt;
        if (got == 0)
            break;
    }
    if (sf_error(file) != SF_ERR_NO_ERROR || frames == 0)
        return std::nullopt;

    Sound sound;
    sound.format.setSampleRate(info.samplerate);
    sound.format.setChannelCount(info.channels);
    sound.format.setSampleFormat(QAudioFormat::Int16);
    sound.samples = std::move(samples);
    sound.name = name;
    return sound;
}

}  // namespace

std::optional<Sound> loadSound(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    SF_INFO info{};
    // The file name goes to the C library in the file system's encoding, so
    // names with Polish letters open as they are.
    const QByteArray native = QFile::encodeName(path);
    SndfilePtr file(sf_open(native.constData(), SFM_READ, &info));
    if (!file)
        return std::nullopt;
    return readAll(file.get(), info, path);
}

std::optional<Sound> loadSoundFromMemory(const QByteArray &bytes, const QString &name)
{
    if (bytes.isEmpty())
        return std::nullopt;
    SndfileMemory memory{bytes};  // shares the bytes, copies nothing
    SF_INFO info{};
    SndfilePtr file(memory.open(SFM_READ, &info));
    if (!file)
        return std::nullopt;
    return readAll(file.get(), info, name);
}

std::optional<Sound> loadSoundFromHandle(int fd, const QString &name)
{
    // libsndfile takes the handle's position as the start of the file.
    if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return std::nullopt;
    SF_INFO info{};
    SndfilePtr file(sf_open_fd(fd, SFM_READ, &info, SF_FALSE));
    if (!file)
        return std::nullopt;
    return readAll(file.get(), info, name);
}

namespace {
// A tone of `freq` with a little of its octave, `ms` long, at `level` of
// full scale: a 6 ms raised-cosine attack and a smooth decay to silence,
// so it neither clicks at the start nor at the end.
Sound toneSound(double freq, int ms, double level, const QString &name)
{
    constexpr int rate = 44100;
    const int frames = rate * ms / 1000;
    constexpr int attack = rate * 6 / 1000;
    constexpr double twoPi = 2.0 * std::numbers::pi;
    const double amplitude = level * 32767.0;

    QByteArray samples(frames * qsizetype(sizeof(qint16)), Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(samples.data());
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        double envelope;
        if (i < attack)
            envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * i / attack);
        else {
            const double x = double(i - attack) / (frames - attack);  // 0 .. 1
            envelope = std::exp(-3.0 * x) * (0.5 + 0.5 * std::cos(std::numbers::pi * x));
        }
        const double wave = std::sin(twoPi * freq * t) + 0.15 * std::sin(twoPi * 2.0 * freq * t);
        out[i] = qint16(std::lround(amplitude * envelope * wave / 1.15));
    }

    Sound sound;
    sound.format.setSampleRate(rate);
    sound.format.setChannelCount(1);
    sound.format.setSampleFormat(QAudioFormat::Int16);
    sound.samples = samples;
    sound.name = name;
    return sound;
}
}  // namespace

Sound beepSound()
{
    // A soft 880 Hz tone, 130 ms long.
    return toneSound(880.0, 130, 0.30, QStringLiteral("beep"));
}

Sound softSound()
{
    // An octave lower, shorter and at less than half the beep's level.
    return toneSound(440.0, 90, 0.12, QStringLiteral("soft"));
}

}  // namespace zd
