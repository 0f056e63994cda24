#pragma once
// The computer's voice: a sentence read by espeak-ng with the Polish voice,
// exactly as tools/voice_settings.sh reads the sample library's sentences, so that a
// recording made here sounds like the others.

#include "voice_take.h"

#include <QObject>
#include <QStringList>

class QProcess;
class QTimer;

namespace zd {

class ComputerVoice : public QObject {
    Q_OBJECT
public:
    explicit ComputerVoice(QObject *parent = nullptr);
    ~ComputerVoice() override;

    // Whether espeak-ng is installed (on PATH).
    static bool available();
    // The text espeak-ng reads for a sentence: "+" and "=" in words,
    // spaces squeezed and trimmed, and a full stop unless the sentence
    // already ends in ".", "!" or "?".
    static QString spokenText(const QString &sentence);
    // espeak-ng's arguments: the voice, speed, pitch and word gap of
    // tools/voice_settings.sh, the text from standard input, WAV to standard output.
    static QStringList arguments();

    bool isBusy() const { return m_process != nullptr; }

    // Starts reading the sentence; `finished` or `failed` follows. A
    // sentence asked for while another is read replaces it.
    void speak(const QString &sentence);
    // Stops reading; nothing follows.
    void cancel();

signals:
    // The treated take (trimmed and normalised), never empty.
    void finished(const zd::Take &take);
    void failed(const QString &message);

private:
    void processEnded();
    void fail(const QString &message);

    QProcess *m_process = nullptr;
    QTimer *m_timeout;
};

}  // namespace zd
