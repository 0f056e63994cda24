#include "qt_audio_voice.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

// How a voice plays
// -----------------
// Each voice has a thread of its own that owns its QAudioSink objects: the
// calls into the audio server (opening a stream waits for the server's
// answer) never stall the window, and feeding the stream never waits for a
// busy window (decoding a picture, say).
//
// A play opens a fresh stream on a sink kept for the sound's format (stop
// and start again on the same QAudioSink) in push mode, and writes as much
// of the sound as the stream takes (its target length: a second is asked
// for, the server may grant less) at once, in the same call; the
// rest is written as the server asks for it. A long buffer keeps a busy
// machine from starving the stream mid-sound, and costs nothing at the
// start: the server plays a new stream's first samples at once. Pull mode
// from a QBuffer was the other choice; it was not taken because the sink
// reads its first chunk only on its own 20 ms tick after opening, which
// adds up to 20 ms to every start, and pushing lets the voice pad a short
// sound with silence up to the stream's start threshold (the server holds
// a stream back until that much is buffered, and Qt lowers the threshold
// only in pull mode).
//
// A sound plays to its end: the sink reports IdleState while the server
// still holds the last buffered samples, so Idle is ignored; the stream
// stays open until the next play (or stop()) replaces it, which cuts the
// old sound at once.
//
// How far a sound has been heard
// ------------------------------
// The sink's processedUSecs() is the stream's playback position as the
// server reports it (with PulseAudio, what has left the sink's buffer: the
// samples heard, not the samples written). The feed timer keeps running
// until the sound's end and reads it at every tick into `HeardPosition`,
// with the moment it read it; the window's thread adds the time since
// (never more than two ticks' worth, which a stalled stream would
// otherwise run away with). The sound ends, for heardMs(), when the
// position reaches the sound's own length (not the silence it is padded
// with).

namespace zd {

// Shared between the window's thread, which asks, and the voice's thread,
// which plays.
struct HeardPosition {
    mutable QMutex mutex;
    QElapsedTimer clock;     // one clock for both threads
    quint64 asked = 0;       // plays asked for (the window's thread counts)
    quint64 taken = 0;       // the play the fields below belong to
    bool playing = false;    // false: refused, stopped or heard to its end
    bool started = false;    // the position has begun to move
    qint64 positionUs = 0;   // as read at ...
    qint64 readAtNs = 0;     // ... this moment of `clock`
    qint64 lengthUs = 0;     // the sound's own length
    qint64 answeredUs = 0;   // the furthest position answered for this play

    // The voice's thread starts play number `play`; a play asked for after
    // it (or a stop) has superseded it already when the numbers differ.
    void take(quint64 play, qint64 length)
    {
        QMutexLocker lock(&mutex);
        if (play != asked)
            return;
        taken = play;
        playing = length > 0;
        started = false;
        positionUs = 0;
        readAtNs = clock.nsecsElapsed();
        lengthUs = length;
        answeredUs = 0;
    }
    void end(quint64 play)
    {
        QMutexLocker lock(&mutex);
        if (taken == play)
            playing = false;
    }
};

namespace {

constexpr int kBufferMs = 1000;  // the stream's target length, as asked for
constexpr int kFeedMs = 20;      // how often the rest of a sound is written
constexpr std::size_t kMaxSinks = 4;
// How far the window's thread carries the position on past its last reading.
constexpr qint64 kMaxCarryUs = 2 * kFeedMs * 1000;
// How long after its end a sound whose position stopped moving counts as over.
constexpr qint64 kGiveUpMs = 2000;

qsizetype bytesForMs(const QAudioFormat &f, int ms)
{
    return qsizetype(f.bytesForDuration(qint64(ms) * 1000));
}

// Mixes the channels of 16-bit frames down to `outChannels` (1 or 2, every
// output channel the average of all inputs) and changes the rate by linear
// interpolation. Only used for a format the device refuses.
QByteArray convert(const QByteArray &in, const QAudioFormat &from, const QAudioFormat &to)
{
    const int inCh = from.channelCount();
    const int outCh = to.channelCount();
    const qsizetype inFrames = in.size() / (qsizetype(sizeof(qint16)) * inCh);
    if (inFrames == 0)
        return {};
    const auto *src = reinterpret_cast<const qint16 *>(in.constData());
    auto mono = [&](qsizetype frame) {
        int sum = 0;
        for (int c = 0; c < inCh; ++c)
            sum += src[frame * inCh + c];
        return double(sum) / inCh;
    };
    auto keep = [&](qsizetype frame, int c) { return double(src[frame * inCh + c]); };
    const bool sameChannels = inCh == outCh;

    const double step = double(from.sampleRate()) / to.sampleRate();
    const qsizetype outFrames = std::max<qsizetype>(1, qsizetype(double(inFrames) / step));
    QByteArray out(outFrames * outCh * qsizetype(sizeof(qint16)), Qt::Uninitialized);
    auto *dst = reinterpret_cast<qint16 *>(out.data());
    for (qsizetype i = 0; i < outFrames; ++i) {
        const double pos = double(i) * step;
        const qsizetype a = std::min<qsizetype>(qsizetype(pos), inFrames - 1);
        const qsizetype b = std::min<qsizetype>(a + 1, inFrames - 1);
        const double t = pos - double(a);
        for (int c = 0; c < outCh; ++c) {
            const double va = sameChannels ? keep(a, c) : mono(a);
            const double vb = sameChannels ? keep(b, c) : mono(b);
            dst[i * outCh + c] = qint16(std::clamp(va + (vb - va) * t, -32768.0, 32767.0));
        }
    }
    return out;
}

}  // namespace

// Lives in the voice's thread; every member is used only there.
class VoiceWorker : public QObject {
public:
    explicit VoiceWorker(HeardPosition &heard) : m_heard(heard), m_feedTimer(new QTimer(this))
    {
        m_feedTimer->setInterval(kFeedMs);
        m_feedTimer->setTimerType(Qt::PreciseTimer);
        connect(m_feedTimer, &QTimer::timeout, this, [this] { feed(); });
    }

    // `number`: the play as counted by HeardPosition::asked (0: not counted).
    void play(const Sound &sound, quint64 number = 0)
    {
        stopCurrent();
        m_number = number;
        if (number)
            m_heard.take(number, 0);
        if (sound.samples.isEmpty() || sound.format.sampleFormat() != QAudioFormat::Int16
            || sound.format.channelCount() < 1 || sound.format.sampleRate() < 1)
            return;

        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;  // no audio device: the sound is silently not played

        QAudioFormat format = sound.format;
        QByteArray samples = sound.samples;
        if (!device.isFormatSupported(format)) {
            QAudioFormat fallback;
            fallback.setSampleFormat(QAudioFormat::Int16);
            fallback.setChannelCount(std::min(format.channelCount(), 2));
            int rate = format.sampleRate();
            if (rate < device.minimumSampleRate() || rate > device.maximumSampleRate())
                rate = device.preferredFormat().sampleRate();
            fallback.setSampleRate(rate);
            if (!device.isFormatSupported(fallback))
                return;
            samples = convert(samples, format, fallback);
            format = fallback;
        }
        const int frameBytes = format.bytesPerFrame();
        samples.truncate(samples.size() - samples.size() % frameBytes);
        if (samples.isEmpty())
            return;
        const qsizetype soundBytes = samples.size();

        QAudioSink *sink = sinkFor(device, format);
        // Asked for at every start: the sink keeps the length the server
        // granted last time, and the server may grant less each time.
        sink->setBufferSize(bytesForMs(format, kBufferMs));
        QIODevice *out = sink->start();
        if (!out || sink->error() == QAudio::OpenError || sink->error() == QAudio::FatalError) {
            sink->stop();
            return;
        }
        // The server starts a stream once its start threshold (the target
        // length) is buffered: pad a shorter sound with silence up to it.
        qsizetype threshold = sink->bufferSize() > 0 ? sink->bufferSize() : bytesForMs(format, kBufferMs);
        threshold += (frameBytes - threshold % frameBytes) % frameBytes;
        if (samples.size() < threshold)
            samples.append(QByteArray(threshold - samples.size(), '\0'));

        const qint64 ownLength = format.durationForBytes(qint32(std::min<qsizetype>(soundBytes, INT_MAX)));
        if (m_number)
            m_heard.take(m_number, ownLength);
        m_current = sink;
        m_out = out;
        m_data = samples;
        m_pos = 0;
        m_frameBytes = frameBytes;
        m_lengthUs = ownLength;
        m_lastProcessedUs = -1;
        m_sinceStart.start();
        feed();
        if (m_current)
            m_feedTimer->start();
    }

    void stopCurrent()
    {
        m_feedTimer->stop();
        if (m_number)
            m_heard.end(m_number);
        if (m_current)
            m_current->stop();
        m_current = nullptr;
        m_out = nullptr;  // owned by the sink, deleted by its stop()
        m_data.clear();
        m_pos = 0;
    }

    // Connects to the device once with a short silence, for every format
    // the program is likely to play, so that the first real sound is not
    // the one that waits for the server.
    void warmUp(const QList<QAudioFormat> &formats)
    {
        for (const QAudioFormat &f : formats) {
            Sound silence;
            silence.format = f;
            silence.samples = QByteArray(bytesForMs(f, 10), '\0');
            silence.name = QStringLiteral("silence");
            play(silence);
        }
    }

    void shutdown()
    {
        stopCurrent();
        for (Entry &e : m_sinks)
            delete e.sink;
        m_sinks.clear();
    }

private:
    struct Entry {
        QByteArray deviceId;
        QAudioFormat format;
        QAudioSink *sink;
        quint64 lastUse;
    };

    QAudioSink *sinkFor(const QAudioDevice &device, const QAudioFormat &format)
    {
        ++m_uses;
        for (Entry &e : m_sinks) {
            if (e.deviceId == device.id() && e.format == format) {
                e.lastUse = m_uses;
                return e.sink;
            }
        }
        if (m_sinks.size() >= kMaxSinks) {
            auto oldest = std::min_element(m_sinks.begin(), m_sinks.end(),
                                           [](const Entry &a, const Entry &b) { return a.lastUse < b.lastUse; });
            oldest->sink->stop();
            // Its destructor runs the event loop: never from inside a play.
            oldest->sink->deleteLater();
            m_sinks.erase(oldest);
        }
        auto *sink = new QAudioSink(device, format, this);
        m_sinks.push_back({device.id(), format, sink, m_uses});
        return sink;
    }

    void feed()
    {
        if (!m_current || !m_out)
            return;
        if (m_current->state() == QAudio::StoppedState) {  // the server went away
            stopCurrent();
            return;
        }
        qsizetype room = m_current->bytesFree();
        room -= room % m_frameBytes;
        const qsizetype n = std::min(room, m_data.size() - m_pos);
        if (n > 0) {
            const qint64 written = m_out->write(m_data.constData() + m_pos, n);
            if (written > 0)
                m_pos += written - written % m_frameBytes;
        }
        // Everything with the server, the stream stays open and plays its
        // buffer out; the timer goes on to follow the position to the end.
        notePosition();
    }

    void notePosition()
    {
        const qint64 processed = m_current->processedUSecs();
        QMutexLocker lock(&m_heard.mutex);
        if (!m_number || m_heard.taken != m_number || !m_heard.playing) {
            if (m_pos >= m_data.size())
                m_feedTimer->stop();
            return;
        }
        if (processed != m_lastProcessedUs) {
            // Carried on from the moment it changed: a position the server
            // updates less often than the timer ticks still moves evenly.
            m_lastProcessedUs = processed;
            m_heard.positionUs = std::min(processed, m_lengthUs);
            m_heard.readAtNs = m_heard.clock.nsecsElapsed();
            m_heard.started = m_heard.started || processed > 0;
        }
        // A position that stops short of the end (a server that went quiet)
        // is given up a while after the sound should have ended.
        if (processed >= m_lengthUs || m_sinceStart.elapsed() > m_lengthUs / 1000 + kGiveUpMs) {
            m_heard.playing = false;
            if (m_pos >= m_data.size())
                m_feedTimer->stop();
        }
    }

    HeardPosition &m_heard;
    QTimer *m_feedTimer;
    std::vector<Entry> m_sinks;
    quint64 m_uses = 0;
    QAudioSink *m_current = nullptr;
    QIODevice *m_out = nullptr;
    QByteArray m_data;
    qsizetype m_pos = 0;
    int m_frameBytes = 1;
    quint64 m_number = 0;         // the play that plays (0: none counted)
    qint64 m_lengthUs = 0;        // its own length, without the padding
    qint64 m_lastProcessedUs = -1;
    QElapsedTimer m_sinceStart;
};

struct QtAudioVoice::Impl {
    QThread thread;
    VoiceWorker *worker = nullptr;
    HeardPosition heard;
};

QtAudioVoice::QtAudioVoice() : d(std::make_unique<Impl>())
{
    // Creates Qt's audio back end and its connection to the sound server
    // here, in the window's thread, before the voice's thread uses it.
    (void)QMediaDevices::defaultAudioOutput();

    d->heard.clock.start();
    d->worker = new VoiceWorker(d->heard);
    d->worker->moveToThread(&d->thread);
    d->thread.setObjectName(QStringLiteral("zd-voice"));
    d->thread.start();
}

QtAudioVoice::~QtAudioVoice()
{
    VoiceWorker *worker = d->worker;
    QMetaObject::invokeMethod(worker, [worker] {
        worker->shutdown();
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    if (d->thread.wait(5000)) {
        delete worker;
    } else {
        // A sound server that hangs keeps the thread: leave it (and its
        // objects) behind rather than wait forever or kill it mid-call.
        qWarning("zdaniomat: the audio thread did not end");
        (void)d.release();
    }
}

void QtAudioVoice::warmUp()
{
    QAudioFormat stereo;
    stereo.setSampleRate(44100);
    stereo.setChannelCount(2);
    stereo.setSampleFormat(QAudioFormat::Int16);
    QAudioFormat mono = stereo;
    mono.setChannelCount(1);
    VoiceWorker *worker = d->worker;
    QMetaObject::invokeMethod(worker, [worker, stereo, mono] { worker->warmUp({mono, stereo}); },
                              Qt::QueuedConnection);
}

void QtAudioVoice::play(const Sound &sound)
{
    VoiceWorker *worker = d->worker;
    quint64 number;
    {
        QMutexLocker lock(&d->heard.mutex);
        number = ++d->heard.asked;
    }
    QMetaObject::invokeMethod(worker, [worker, sound, number] { worker->play(sound, number); }, Qt::QueuedConnection);
}

qint64 QtAudioVoice::heardMs() const
{
    HeardPosition &h = d->heard;
    QMutexLocker lock(&h.mutex);
    if (h.asked == 0)
        return -1;
    if (h.taken != h.asked)
        return 0;  // not yet with the voice's thread
    if (!h.playing)
        return -1;
    if (!h.started)
        return 0;
    const qint64 carried = std::min((h.clock.nsecsElapsed() - h.readAtNs) / 1000, kMaxCarryUs);
    // Never back: a reading may fall a little short of the position carried on.
    h.answeredUs = std::max(h.answeredUs, std::min(h.positionUs + carried, h.lengthUs));
    return h.answeredUs / 1000;
}

void QtAudioVoice::stop()
{
    {
        // Nothing plays from here on, whatever the voice's thread is doing.
        QMutexLocker lock(&d->heard.mutex);
        d->heard.taken = ++d->heard.asked;
        d->heard.playing = false;
    }
    VoiceWorker *worker = d->worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->stopCurrent(); }, Qt::QueuedConnection);
}

}  // namespace zd
