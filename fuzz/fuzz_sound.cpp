// Fuzzes the sound loading path: whatever bytes a recording or a feedback
// sound holds, decoding either refuses them or gives whole 16-bit frames
// within the player's limits.

#include "feedback.h"
#include "wav.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// The container or chunk tags that libsndfile knows by their first bytes;
// 0 for anything else.
std::uint64_t containerKind(const QByteArray &tag)
{
    static const char *const known[] = {"RIFF", "RIFX", "RF64", "FORM", "WAVE", "AIFF", "AIFC", "8SVX",
                                        "OggS", "fLaC", ".snd", "caff", "wvpk", "ID3\x03", "NIST", "MThd",
                                        "2BIT", "IMPM", "Crea", "SDS\0", "riff", "BW64", "PVF1", "\x64\xA3"};
    for (std::uint64_t i = 0; i < std::size(known); ++i) {
        if (tag.startsWith(known[i]))
            return i + 1;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<zd::Sound> sound = zd::loadSoundFromMemory(bytes, QStringLiteral("fuzz.wav"));
    // The kind of file (its first bytes name the container) and what came
    // of it, as features for the fuzzer.
    zd::fuzz::mark(1, containerKind(bytes.left(4)));
    zd::fuzz::mark(2, containerKind(bytes.mid(8, 4)));
    if (!sound) {
        zd::fuzz::mark(3, 0);
        return 0;
    }
    const int channels = sound->format.channelCount();
    const int rate = sound->format.sampleRate();
    const qsizetype frameBytes = qsizetype(channels) * 2;
    const bool sane = channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 384000
        && sound->format.sampleFormat() == QAudioFormat::Int16 && !sound->samples.isEmpty()
        && sound->samples.size() % frameBytes == 0
        && sound->samples.size() <= 160LL * 1024 * 1024;
    zd::fuzz::mark(3, quint64(channels) << 32 | zd::fuzz::sizeClass(rate));
    zd::fuzz::mark(4, zd::fuzz::sizeClass(sound->samples.size()));
    if (!sane) {
        std::fprintf(stderr, "decoded sound outside the limits: %d channels, %d Hz, %lld bytes\n", channels,
                     rate, static_cast<long long>(sound->samples.size()));
        std::abort();
    }
    return 0;
}
