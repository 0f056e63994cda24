// Fuzzes the sound loading path: whatever bytes a recording or a feedback
// sound holds, decoding either refuses them or gives whole 16-bit frames
// within the player's limits.

#include "wav.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<zd::Sound> sound = zd::loadSoundFromMemory(bytes, QStringLiteral("fuzz.wav"));
    if (!sound)
        return 0;
    const int channels = sound->format.channelCount();
    const int rate = sound->format.sampleRate();
    const qsizetype frameBytes = qsizetype(channels) * 2;
    const bool sane = channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 384000
        && sound->format.sampleFormat() == QAudioFormat::Int16 && !sound->samples.isEmpty()
        && sound->samples.size() % frameBytes == 0
        && sound->samples.size() <= 160LL * 1024 * 1024;
    if (!sane) {
        std::fprintf(stderr, "decoded sound outside the limits: %d channels, %d Hz, %lld bytes\n", channels,
                     rate, static_cast<long long>(sound->samples.size()));
        std::abort();
    }
    return 0;
}
