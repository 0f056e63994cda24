#pragma once
// The microphone: records a take from an audio input and reports its
// loudness while it records, for a level meter.

#include "voice_take.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QElapsedTimer>
#include <QObject>

#include <optional>

class QAudioSource;
class QIODevice;
class QTimer;

namespace zd {

class VoiceRecorder : public QObject {
    Q_OBJECT
public:
    // Records from the default input as it is when recording starts.
    explicit VoiceRecorder(QObject *parent = nullptr);
    // Records from this input.
    explicit VoiceRecorder(const QAudioDevice &device, QObject *parent = nullptr);
    ~VoiceRecorder() override;

    bool isRecording() const { return m_source != nullptr; }

    // The input recorded from from the next start on; none: the default
    // input as it is when recording starts.
    void setDevice(const std::optional<QAudioDevice> &device) { m_device = device; }
    const std::optional<QAudioDevice> &device() const { return m_device; }
    // The input the last take was recorded from (null before any).
    QAudioDevice lastDevice() const { return m_lastDevice; }

    // Starts a new take. False, after `failed`, when there is no input or
    // it cannot be opened.
    bool start();
    // Ends the take and gives it as it was recorded (untreated; empty when
    // nothing was recorded). Stopping when not recording gives an empty take.
    Take stop();

    // The format asked of the device: 48 kHz or 44.1 kHz mono 16-bit when
    // the device takes one, or else the device's own preferred format
    // (the take is then mixed down to mono 16-bit).
    static std::optional<QAudioFormat> formatFor(const QAudioDevice &device);

signals:
    // The peak of the last 50 ms, 0 … 1.
    void levelChanged(double level);
    // The input is missing or failed, or has sent nothing for two seconds
    // (unplugged, say, which the audio server does not always report); the
    // message is for the user. A take that was recording ends and is lost.
    void failed(const QString &message);

private:
    void readAvailable();
    void fail(const QString &message);
    void close();

    std::optional<QAudioDevice> m_device;  // none: the default input
    QAudioDevice m_lastDevice;
    QAudioSource *m_source = nullptr;
    QIODevice *m_input = nullptr;
    QAudioFormat m_format;
    QByteArray m_partialFrame;  // bytes of a frame not yet whole
    Take m_take;
    QTimer *m_watchdog;
    QElapsedTimer m_sinceData;
};

}  // namespace zd
