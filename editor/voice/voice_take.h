#pragma once
// A take: one recording of a sentence, from the microphone or the computer's
// voice, as mono 16-bit samples. Before a take is kept its silence is cut
// off at both ends (a short breath stays) and it is made as loud as the
// other recordings (a peak of -1 dBFS); then it is written as a WAV file.

#include "platform.h"

#include <QByteArray>

#include <span>
#include <vector>

namespace zd {

struct Take {
    int sampleRate = 0;
    std::vector<qint16> samples;  // mono

    bool isEmpty() const { return samples.empty(); }
    qint64 durationMs() const { return sampleRate > 0 ? qint64(samples.size()) * 1000 / sampleRate : 0; }
};

// How much of the quiet around the voice stays, so that a word does not
// start or end abruptly.
constexpr int kBreathBeforeMs = 50;
constexpr int kBreathAfterMs = 150;
// The peak of a kept take.
constexpr double kKeptPeakDbfs = -1.0;

// The largest sample magnitude, 0 … 32768.
int peakOf(std::span<const qint16> samples);

// The take from the first to the last stretch of sound, with the breath
// before and after it (taken from the take, or silence where the take
// ends sooner). Sound is at least 20 ms above a threshold that follows the
// take's peak (35 dB below it) but never lies under -45 dBFS, so that the
// hiss of a quiet room is not taken for a voice. Empty when the take holds
// no sound. With `start`, *start is the sample of `take` that the result's
// first sample is (negative when silence was put before the take): a time
// in the take less `start` is that time in the result.
Take trimSilence(const Take &take, qsizetype *start = nullptr);

// The take scaled so that its peak lies at `peakDbfs`. Empty stays empty;
// so does a take of pure zeros.
Take normalise(const Take &take, double peakDbfs = kKeptPeakDbfs);

// What is kept of a take: trimmed and normalised. Empty when the take is
// all silence, and then there is nothing to keep. `start` as for
// trimSilence().
Take treatTake(const Take &take, qsizetype *start = nullptr);

// The take as a 16-bit mono WAV file in memory; empty for an empty take or
// when the encoder fails.
QByteArray encodeWav(const Take &take);

// The mono take of decoded sound of any channel count and sample format
// (every channel weighs the same); the sample rate stays.
Take takeFromSound(const Sound &sound);

// The take as a sound for an audio voice, to listen to it.
Sound soundOfTake(const Take &take);

// The length of the recording in a regular file, from its header alone; -1
// when it is no sound libsndfile reads.
qint64 recordingLengthMs(const QString &path);

}  // namespace zd
