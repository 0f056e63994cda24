/*
 * Collects sound from an audio source into a mono take. start() opens the source, whose readyRead
 * signal leads to readAvailable(), which appends samples and reports their peak; stop() drains the
 * source and hands the take over, while fail() discards it and tells the listeners. A source that
 * is not null is what counts as recording, and close() is the one place that lets it go. A timer
 * catches inputs that fall quiet without an error.
 */
#include "voice_recorder.h"

#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>

namespace zd {

namespace {

constexpr int kLevelWindowMs = 50;
constexpr int kSilentInputMs = 2000;  // an input that sends nothing this long has failed

QString missingMicrophone()
{
    return VoiceRecorder::tr("Nie znaleziono mikrofonu. Podłącz mikrofon i spróbuj jeszcze raz.");
}

QString busyMicrophone()
{
    return VoiceRecorder::tr("Mikrofon jest zajęty lub niedostępny. Zamknij inne programy, które go "
                             "używają, i spróbuj jeszcze raz.");
}

}  // namespace

VoiceRecorder::VoiceRecorder(QObject *parent) : QObject(parent), m_watchdog(new QTimer(this))
{
    // Checked every 500 ms, so silence is noticed roughly 2 to 2.5 seconds after the last data.
    m_watchdog->setInterval(kSilentInputMs / 4);
    connect(m_watchdog, &QTimer::timeout, this, [this] {
        readAvailable();  // what came while the window was busy is no silence
        if (m_sinceData.hasExpired(kSilentInputMs))
            fail(busyMicrophone());
    });
}

VoiceRecorder::VoiceRecorder(const QAudioDevice &device, QObject *parent) : VoiceRecorder(parent)
{
    m_device = device;
}

VoiceRecorder::~VoiceRecorder()
{
    close();
}

std::optional<QAudioFormat> VoiceRecorder::formatFor(const QAudioDevice &device)
{
    for (int rate : {48000, 44100}) {
        QAudioFormat f;
        f.setSampleRate(rate);
        f.setChannelCount(1);
        f.setSampleFormat(QAudioFormat::Int16);
        if (device.isFormatSupported(f))
            return f;
    }
    const QAudioFormat preferred = device.preferredFormat();
    if (preferred.isValid() && device.isFormatSupported(preferred))
        return preferred;
    return std::nullopt;
}

bool VoiceRecorder::start()
{
    close();
    m_take = {};
    const QAudioDevice device = m_device.value_or(QMediaDevices::defaultAudioInput());
    // Noted before the checks, so after a failed start it names the input that was tried, or is
    // null when there was none.
    m_lastDevice = device;
    if (device.isNull()) {
        fail(missingMicrophone());
        return false;
    }
    const std::optional<QAudioFormat> format = formatFor(device);
    if (!format) {
        fail(busyMicrophone());
        return false;
    }
    m_format = *format;
    m_take.sampleRate = m_format.sampleRate();
    // Without a parent: Qt gives the source's parent the platform's own
    // object of it too, which the recorder would then delete a second time
    // when it goes before the source does (a dialog closed right after
    // "Zatrzymaj", or while recording, ended the program).
    m_source = new QAudioSource(device, m_format);
    connect(m_source, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && m_source && m_source->error() != QAudio::NoError)
            fail(busyMicrophone());
    });
    QIODevice *input = m_source->start();
    // The state handler may run inside start() and call fail(), which clears m_source. Returning
    // here avoids using the null pointer and reporting the failure twice.
    if (!m_source)  // it failed while starting, and said so
        return false;
    if (!input || m_source->error() != QAudio::NoError) {
        fail(busyMicrophone());
        return false;
    }
    m_input = input;
    connect(m_input, &QIODevice::readyRead, this, &VoiceRecorder::readAvailable);
    m_sinceData.start();
    m_watchdog->start();
    emit levelChanged(0.0);
    return true;
}

Take VoiceRecorder::stop()
{
    // Must come before close(), which drops the input and the data still waiting in it.
    if (m_input)
        readAvailable();
    close();
    emit levelChanged(0.0);
    Take take = std::move(m_take);
    m_take = {};
    return take;
}

void VoiceRecorder::readAvailable()
{
    if (!m_input)
        return;
    const QByteArray read = m_input->readAll();
    if (!read.isEmpty())
        m_sinceData.start();
    QByteArray bytes = m_partialFrame + read;
    const int frameBytes = m_format.bytesPerFrame();
    // Only whole frames are converted; the rest waits for the next read. With 4-byte frames, 10
    // bytes give 8 to convert and 2 to keep.
    const qsizetype whole = bytes.size() - bytes.size() % frameBytes;
    m_partialFrame = bytes.mid(whole);
    bytes.truncate(whole);
    if (bytes.isEmpty())
        return;
    const Take chunk = takeFromSound({m_format, bytes, QString()});
    m_take.samples.insert(m_take.samples.end(), chunk.samples.begin(), chunk.samples.end());

    const std::size_t window = std::size_t(m_take.sampleRate) * kLevelWindowMs / 1000;
    // At 48000 Hz the window is 2400 samples; a take that is still shorter is measured whole.
    const std::size_t n = std::min(window, m_take.samples.size());
    const std::span<const qint16> recent(m_take.samples.data() + m_take.samples.size() - n, n);
    // A sample of -32768 has the magnitude 32768, just over 1 after the division, hence the cap.
    emit levelChanged(std::min(1.0, peakOf(recent) / 32767.0));
}

void VoiceRecorder::fail(const QString &message)
{
    // Closing first means that a slot of failed already sees isRecording() as false.
    close();
    m_take = {};
    emit levelChanged(0.0);
    emit failed(message);
}

void VoiceRecorder::close()
{
    m_watchdog->stop();
    if (!m_source)
        return;
    QAudioSource *source = m_source;
    m_source = nullptr;  // its last state change is no failure
    m_input = nullptr;   // owned by the source
    source->disconnect(this);
    source->stop();
    // Deleted later, not at once, because close() can run inside a signal of this very source.
    source->deleteLater();
    m_partialFrame.clear();
}

}  // namespace zd
