// The sound benchmark: from the player's play request to the moment the
// sound's first samples are handed to the audio output, for a 5 s WAV,
// through the program's real player and voices into a PulseAudio server
// (tools/bench.sh starts a private one with a null sink).
//
// "Handed to the audio output" is the sound server library's write call:
// this program defines pa_stream_connect_playback and pa_stream_write
// itself, notes the time and passes each call on to the library's own.
//
//   sound/request-to-output/...   the whole path (PlayNow on the window's
//                                 thread, then the voice's thread)
//   sound/player-call/...         the part on the window's thread: the copy
//                                 to the temporary folder, the decoding, the
//                                 hand-over to the voice
//   sound/decode/...              the decoding alone (zd::loadSound)
//   sound/voice/...               a decoded sound from the voice's play to
//                                 the first samples written
//   sound/bare-decode/...         the baseline: libsndfile reading the WAV
//                                 straight into memory

#include "fixtures.h"
#include "qt_platform.h"
#include "u_pudlo.h"
#include "wav.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <dlfcn.h>
#include <sndfile.h>

using Clock = std::chrono::steady_clock;

namespace {

std::atomic<bool> g_armed{false};
std::atomic<void *> g_stream{nullptr};
std::atomic<std::int64_t> g_connected{0};
std::atomic<std::int64_t> g_firstWrite{0};

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void *realFunction(const char *name)
{
    void *f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "%s not found\n", name);
        std::abort();
    }
    return f;
}

}  // namespace

// The two calls of the sound server's client library that Qt's audio sink
// makes to open a stream and to hand it samples.
extern "C" {
struct pa_stream;
using pa_free_cb_t = void (*)(void *);

__attribute__((visibility("default"))) int pa_stream_connect_playback(pa_stream *s, const char *dev,
                                                                     const void *attr, int flags,
                                                                     const void *volume, pa_stream *sync)
{
    using Fn = int (*)(pa_stream *, const char *, const void *, int, const void *, pa_stream *);
    static const auto real = reinterpret_cast<Fn>(realFunction("pa_stream_connect_playback"));
    if (g_armed.load() && g_connected.load() == 0) {
        g_stream.store(s);
        g_connected.store(nowNs());
    }
    return real(s, dev, attr, flags, volume, sync);
}

__attribute__((visibility("default"))) int pa_stream_write(pa_stream *p, const void *data, size_t nbytes,
                                                          pa_free_cb_t freeCb, std::int64_t offset, int seek)
{
    using Fn = int (*)(pa_stream *, const void *, size_t, pa_free_cb_t, std::int64_t, int);
    static const auto real = reinterpret_cast<Fn>(realFunction("pa_stream_write"));
    const int result = real(p, data, nbytes, freeCb, offset, seek);
    if (g_armed.load() && g_firstWrite.load() == 0 && p == g_stream.load())
        g_firstWrite.store(nowNs());
    return result;
}
}

namespace {

zd::bench::Fixtures g_fixtures;
bool g_serverAnswers = false;

void arm()
{
    g_stream.store(nullptr);
    g_connected.store(0);
    g_firstWrite.store(0);
    g_armed.store(true);
}

// Waits for the first samples of the armed play; 0 when none came.
std::int64_t waitForFirstWrite(int timeoutMs = 3000)
{
    const std::int64_t end = nowNs() + std::int64_t(timeoutMs) * 1000000;
    while (g_firstWrite.load() == 0 && nowNs() < end)
        QThread::usleep(50);
    g_armed.store(false);
    return g_firstWrite.load();
}

// Before each play: the voice stopped and quiet, or playing a sound that
// the new one replaces.
void settle(bool replacing)
{
    if (replacing) {
        zd::Sound other = *zd::loadSound(g_fixtures.sentenceWav());
        zd::platform().voice(0).play(other);
        QThread::msleep(150);
    } else {
        zd::platform().voice(0).stop();
        QThread::msleep(60);
    }
}

void requestToOutput(benchmark::State &state, bool replacing)
{
    if (!g_serverAnswers) {
        state.SkipWithError("no sound server answers");
        return;
    }
    zd::TMediaPlayerSki player;  // no delay timer: Play() plays at once
    player.FileName = g_fixtures.sentenceWav();
    player.Delayed = false;
    for (auto _ : state) {
        settle(replacing);
        arm();
        const std::int64_t start = nowNs();
        player.Play();
        const std::int64_t written = waitForFirstWrite();
        if (!written) {
            state.SkipWithError("the sound never reached the output");
            break;
        }
        state.SetIterationTime(double(written - start) / 1e9);
    }
}

void playerCall(benchmark::State &state)
{
    zd::TMediaPlayerSki player;
    player.FileName = g_fixtures.sentenceWav();
    player.Delayed = false;
    for (auto _ : state) {
        state.PauseTiming();
        settle(false);
        state.ResumeTiming();
        player.Play();
    }
    zd::platform().voice(0).stop();
}

void decode(benchmark::State &state)
{
    for (auto _ : state) {
        const std::optional<zd::Sound> sound = zd::loadSound(g_fixtures.sentenceWav());
        if (!sound)
            state.SkipWithError("the WAV did not decode");
        benchmark::DoNotOptimize(sound->samples.constData());
    }
}

void voice(benchmark::State &state)
{
    if (!g_serverAnswers) {
        state.SkipWithError("no sound server answers");
        return;
    }
    const zd::Sound sound = *zd::loadSound(g_fixtures.sentenceWav());
    for (auto _ : state) {
        settle(false);
        arm();
        const std::int64_t start = nowNs();
        zd::platform().voice(0).play(sound);
        const std::int64_t written = waitForFirstWrite();
        if (!written) {
            state.SkipWithError("the sound never reached the output");
            break;
        }
        state.SetIterationTime(double(written - start) / 1e9);
    }
}

void bareDecode(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(g_fixtures.sentenceWav());
    std::vector<short> samples;
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE *f = sf_open(path.constData(), SFM_READ, &info);
        if (!f) {
            state.SkipWithError("the WAV did not open");
            break;
        }
        samples.resize(std::size_t(info.frames * info.channels));
        const sf_count_t got = sf_readf_short(f, samples.data(), info.frames);
        sf_close(f);
        if (got != info.frames)
            state.SkipWithError("the WAV did not decode");
        benchmark::DoNotOptimize(samples.data());
    }
}

// Plays a short silence and says whether it reached the server.
bool serverAnswers()
{
    zd::Sound silence = *zd::loadSound(g_fixtures.sentenceWav());
    silence.samples.fill('\0');
    arm();
    zd::platform().voice(0).play(silence);
    const bool answered = waitForFirstWrite(5000) != 0;
    zd::platform().voice(0).stop();
    return answered;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    g_fixtures = zd::bench::prepareFixtures();
    // The player's copy goes to a folder of the benchmark's own.
    const QString temp = g_fixtures.root + QStringLiteral("/temp");
    QDir().mkpath(temp);
    qputenv("TEMP", QFile::encodeName(temp));

    zd::QtPlatform platform;
    zd::installPlatform(&platform);
    g_serverAnswers = serverAnswers();
    if (!g_serverAnswers)
        std::fprintf(stderr, "no sound server answers: only the parts on the window's thread are measured\n");

    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("sound/request-to-output/5s", requestToOutput, false)
        ->Unit(kMillisecond)->UseManualTime()->Iterations(20);
    benchmark::RegisterBenchmark("sound/request-to-output-replacing/5s", requestToOutput, true)
        ->Unit(kMillisecond)->UseManualTime()->Iterations(20);
    benchmark::RegisterBenchmark("sound/player-call/5s", playerCall)->Unit(kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("sound/decode/5s", decode)->Unit(kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("sound/voice/5s", voice)->Unit(kMillisecond)->UseManualTime()->Iterations(20);
    benchmark::RegisterBenchmark("sound/bare-decode/5s", bareDecode)->Unit(kMillisecond)->UseRealTime();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zd::platform().voice(0).stop();
    zd::installPlatform(nullptr);
    return 0;
}
