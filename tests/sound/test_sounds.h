#pragma once
// Helpers of the sound tests: making tones, writing them as sound files with
// libsndfile, and finding the frequency of a stretch of samples.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace zd::test {

// A sine tone in 16-bit interleaved frames; channel c has amplitude
// `level / (c + 1)`, so that the channels can be told apart.
inline std::vector<qint16> tone(double freq, int rate, int channels, int frames, double level = 0.5)
{
    std::vector<qint16> out(std::size_t(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const double v = std::sin(2.0 * std::numbers::pi * freq * i / rate);
        for (int c = 0; c < channels; ++c)
            out[std::size_t(i) * channels + c] = qint16(std::lround(32767.0 * level / (c + 1) * v));
    }
    return out;
}

// Writes the frames with libsndfile in the given format (SF_FORMAT_WAV |
// SF_FORMAT_PCM_16 and the like).
inline bool writeSoundFile(const QString &path, const std::vector<qint16> &samples, int rate,
                           int channels, int format)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f)
        return false;
    const sf_count_t frames = sf_count_t(samples.size() / std::size_t(channels));
    const bool ok = sf_writef_short(f, samples.data(), frames) == frames;
    return sf_close(f) == 0 && ok;
}

// A tenth of a second of a quiet tone as a 16-bit mono WAV file: a
// recording or a feedback sound for the tests that need one to exist.
inline bool writeShortWav(const QString &path, double freq = 440)
{
    const int rate = 8000;
    return writeSoundFile(path, tone(freq, rate, 1, rate / 10, 0.25), rate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

inline QByteArray toBytes(const std::vector<qint16> &samples)
{
    return QByteArray(reinterpret_cast<const char *>(samples.data()),
                      qsizetype(samples.size() * sizeof(qint16)));
}

inline std::span<const qint16> asSamples(const QByteArray &bytes)
{
    return {reinterpret_cast<const qint16 *>(bytes.constData()), std::size_t(bytes.size()) / sizeof(qint16)};
}

// Power of one frequency in channel `channel` of interleaved frames (Goertzel).
inline double tonePower(std::span<const qint16> samples, int channels, int channel, int rate, double freq)
{
    const double w = 2.0 * std::numbers::pi * freq / rate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    const std::size_t frames = samples.size() / std::size_t(channels);
    for (std::size_t i = 0; i < frames; ++i) {
        const double s0 = samples[i * channels + channel] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return frames ? power / (double(frames) * frames) : 0.0;
}

// Of the candidate frequencies, the one strongest in the samples.
inline double dominantOf(std::span<const qint16> samples, int channels, int rate, const QList<double> &candidates)
{
    double best = 0, bestPower = -1;
    for (double f : candidates) {
        const double p = tonePower(samples, channels, 0, rate, f);
        if (p > bestPower) {
            bestPower = p;
            best = f;
        }
    }
    return best;
}

inline double rms(std::span<const qint16> samples, int channels, int channel)
{
    double sum = 0;
    const std::size_t frames = samples.size() / std::size_t(channels);
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = samples[i * channels + channel];
        sum += v * v;
    }
    return frames ? std::sqrt(sum / double(frames)) : 0.0;
}

}  // namespace zd::test
