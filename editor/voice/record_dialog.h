#pragma once
// The dialog in which a parent or teacher records a picture's sentence:
// from the microphone (with a level meter) or in the computer's voice,
// listens to the take, and keeps it or records again. It names the input
// it records from ("Mikrofon") and lets the parent choose another.

#include "picture_extras.h"
#include "voice_take.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class RecordDialog;
}

namespace zd {

class ComputerVoice;
class QtAudioVoice;
class VoiceRecorder;

class RecordDialog : public QDialog {
    Q_OBJECT
public:
    explicit RecordDialog(const QString &sentence, QWidget *parent = nullptr);
    ~RecordDialog() override;

    // After "Zachowaj" (the dialog accepted): the kept take, trimmed and
    // normalised, as a 16-bit mono WAV file. Empty otherwise.
    QByteArray keptWav() const { return m_keptWav; }
    // Where each word of the sentence is heard in the kept take: the
    // computer's voice tells it, a microphone's take has the pauses found
    // between its words (none when they cannot be found).
    std::optional<WordTimings> keptTimings() const { return m_keptWav.isEmpty() ? std::nullopt : m_timings; }

    // Records with this recorder from now on (an explicit input, say)
    // instead of one on the default input. The dialog takes it over.
    void setRecorder(VoiceRecorder *recorder);

    // The input chosen before (its QAudioDevice::id()), chosen again when
    // it is there; empty, or not there: the system's default input.
    void preferInput(const QByteArray &id);
    // Whether the parent chose an input in the list, and which: its id,
    // empty for the system's default input.
    bool inputChosen() const { return m_inputChosen; }
    QByteArray chosenInput() const;

    // Ends a recording, the computer's reading and the listening.
    void done(int result) override;

private slots:
    void BNagrajClick();
    void BNagrajPonownieClick();
    void BOdsluchajClick();
    void BGlosKomputeraClick();
    void BZachowajClick();

private:
    void startRecording();
    void stopRecording();
    void takeReady(const Take &take, const std::optional<WordTimings> &timings, const QString &source);
    void showMessage(const QString &message);
    void updateButtons();
    // The list of inputs filled again, the one of that id chosen.
    void fillInputs(const QByteArray &chosen);
    // The recorder set to the input chosen in the list.
    void useChosenInput();

    std::unique_ptr<Ui::RecordDialog> ui;
    QString m_sentence;
    VoiceRecorder *m_recorder = nullptr;
    ComputerVoice *m_computerVoice;
    bool m_computerVoiceInstalled;
    std::unique_ptr<QtAudioVoice> m_listening;  // opened at the first listening
    Take m_take;                                // treated; empty when there is nothing to keep
    std::optional<WordTimings> m_timings;       // the take's, when known
    QByteArray m_keptWav;
    bool m_inputChosen = false;
};

}  // namespace zd
