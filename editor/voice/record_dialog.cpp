/*
 * Drives one recording session between a microphone recorder, the computer's voice and a player.
 * Both sources end in takeReady(), which stores the treated take with its timings; starting either
 * one first clears both, so an old take cannot be kept after a failed attempt. Changes of state
 * are followed by updateButtons(), which works out afresh what may be pressed. Only the keep
 * button fills m_keptWav, on which the results handed out depend. A recorder must be set before
 * updateButtons() or done() runs, as both use it unchecked.
 */
#include "record_dialog.h"

#include "computer_voice.h"
#include "qt_audio_voice.h"
#include "voice_recorder.h"
#include "word_boundaries.h"

#include "ui_record_dialog.h"

#include <QLocale>
#include <QMediaDevices>

#include <cmath>

namespace zd {

RecordDialog::RecordDialog(const QString &sentence, QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::RecordDialog>()),
      m_sentence(sentence),
      m_computerVoice(new ComputerVoice(this))
{
    ui->setupUi(this);
    ui->LZdanie->setText(sentence);
    // Room for the longest message (a silent take names its input and the
    // way to another one), so that the window never squeezes its lines.
    ui->LKomunikat->setMinimumHeight(3 * ui->LKomunikat->fontMetrics().lineSpacing());
    // Asked once for the dialog's whole life: a voice that cannot start leaves its button
    // disabled, with the reason as its tooltip.
    QString unavailable;
    m_computerVoiceInstalled = ComputerVoice::available(&unavailable);
    ui->BGlosKomputera->setToolTip(m_computerVoiceInstalled ? tr("Zdanie przeczyta komputer polskim głosem.")
                                                            : unavailable);

    connect(ui->BNagraj, &QPushButton::clicked, this, &RecordDialog::BNagrajClick);
    connect(ui->BNagrajPonownie, &QPushButton::clicked, this, &RecordDialog::BNagrajPonownieClick);
    connect(ui->BOdsluchaj, &QPushButton::clicked, this, &RecordDialog::BOdsluchajClick);
    connect(ui->BGlosKomputera, &QPushButton::clicked, this, &RecordDialog::BGlosKomputeraClick);
    connect(ui->BZachowaj, &QPushButton::clicked, this, &RecordDialog::BZachowajClick);
    connect(ui->BAnuluj, &QPushButton::clicked, this, &RecordDialog::reject);
    // The inputs as the system has them now; one plugged in or out while
    // the dialog is open shows or goes at once.
    connect(ui->CBMikrofon, &QComboBox::activated, this, [this] {
        // Set only when the user picks an entry; refilling the list from code leaves it alone.
        m_inputChosen = true;
        useChosenInput();
    });
    connect(new QMediaDevices(this), &QMediaDevices::audioInputsChanged, this,
            [this] { fillInputs(ui->CBMikrofon->currentData().toByteArray()); });

    connect(m_computerVoice, &ComputerVoice::finished, this,
            [this](const Take &take, const std::optional<WordTimings> &timings) {
                takeReady(take, timings, tr("Zdanie przeczytał komputer"));
            });
    connect(m_computerVoice, &ComputerVoice::failed, this, [this](const QString &message) {
        showMessage(message);
        updateButtons();
    });

    // Comes last, because it updates the buttons, which needs the widgets, the computer's voice
    // and m_computerVoiceInstalled.
    setRecorder(new VoiceRecorder);
}

void RecordDialog::fillInputs(const QByteArray &chosen)
{
    const QSignalBlocker quiet(ui->CBMikrofon);
    ui->CBMikrofon->clear();
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    const QAudioDevice standard = QMediaDevices::defaultAudioInput();
    if (!standard.isNull())
        ui->CBMikrofon->addItem(tr("Domyślne wejście systemu (%1)").arg(standard.description()), QByteArray());
    for (const QAudioDevice &input : inputs)
        ui->CBMikrofon->addItem(input.description(), input.id());
    // An input a test gave the recorder is listed too.
    if (m_recorder && m_recorder->device() && ui->CBMikrofon->findData(m_recorder->device()->id()) < 0)
        ui->CBMikrofon->addItem(m_recorder->device()->description(), m_recorder->device()->id());
    if (ui->CBMikrofon->count() == 0)
        ui->CBMikrofon->addItem(tr("Nie znaleziono mikrofonu"), QByteArray());
    // findData() gives -1 for an id that is no longer listed, and max() turns that into row 0, the
    // default input when the system has one. Setting the index from code does not emit activated,
    // so the recorder is set explicitly afterwards.
    ui->CBMikrofon->setCurrentIndex(std::max(0, ui->CBMikrofon->findData(chosen)));
    useChosenInput();
}

void RecordDialog::useChosenInput()
{
    if (!m_recorder || m_recorder->isRecording())
        return;
    const QByteArray id = ui->CBMikrofon->currentData().toByteArray();
    // An empty id matches no input in the loop. Without a value here, the recorder looks up the
    // default input at each start instead of being tied to the present one.
    std::optional<QAudioDevice> device;
    for (const QAudioDevice &input : QMediaDevices::audioInputs()) {
        if (!id.isEmpty() && input.id() == id)
            device = input;
    }
    // Keeps an input that the recorder already holds but the system does not list; otherwise it
    // would be swapped for the default.
    if (!device && m_recorder->device() && m_recorder->device()->id() == id)
        device = m_recorder->device();
    m_recorder->setDevice(device);
}

void RecordDialog::preferInput(const QByteArray &id)
{
    fillInputs(id);
}

QByteArray RecordDialog::chosenInput() const
{
    return ui->CBMikrofon->currentData().toByteArray();
}

RecordDialog::~RecordDialog()
{
    // The recorder and its audio sources go while the dialog's other
    // objects (the list of inputs among them) are still there.
    delete m_recorder;
}

void RecordDialog::setRecorder(VoiceRecorder *recorder)
{
    delete m_recorder;
    m_recorder = recorder;
    m_recorder->setParent(this);
    // The level of 0 to 1 is scaled to the bar's own range: with a maximum of 100, 0.256 shows as
    // 26.
    connect(m_recorder, &VoiceRecorder::levelChanged, this,
            [this](double level) { ui->PBPoziom->setValue(int(std::lround(level * ui->PBPoziom->maximum()))); });
    connect(m_recorder, &VoiceRecorder::failed, this, [this](const QString &message) {
        showMessage(message);
        updateButtons();
    });
    // The recorder's own device is chosen in the list, since filling it sets the recorder from the
    // list and would otherwise put the default in its place.
    fillInputs(m_recorder->device() ? m_recorder->device()->id() : QByteArray());
    updateButtons();
}

void RecordDialog::done(int result)
{
    // Reached by accepting and rejecting alike. The samples of a recording still running are
    // dropped; a kept WAV was encoded before accept() and is not touched.
    if (m_recorder->isRecording())
        m_recorder->stop();
    m_computerVoice->cancel();
    if (m_listening)
        m_listening->stop();
    updateButtons();
    QDialog::done(result);
}

void RecordDialog::BNagrajClick()
{
    if (m_recorder->isRecording())
        stopRecording();
    else
        startRecording();
}

void RecordDialog::BNagrajPonownieClick()
{
    startRecording();
}

void RecordDialog::BOdsluchajClick()
{
    if (m_take.isEmpty())
        return;
    if (!m_listening)
        m_listening = std::make_unique<QtAudioVoice>();
    m_listening->play(soundOfTake(m_take));
}

void RecordDialog::BGlosKomputeraClick()
{
    m_take = {};
    m_timings.reset();
    if (m_listening)
        m_listening->stop();
    showMessage(tr("Komputer czyta zdanie…"));
    m_computerVoice->speak(m_sentence);
    updateButtons();
}

void RecordDialog::BZachowajClick()
{
    const QByteArray wav = encodeWav(m_take);
    // Empty without a take, but also when the encoder fails; either way the dialog stays open.
    if (wav.isEmpty()) {
        showMessage(tr("Nie ma czego zachować. Nagraj zdanie."));
        return;
    }
    m_keptWav = wav;
    accept();
}

void RecordDialog::startRecording()
{
    m_take = {};
    m_timings.reset();
    if (m_listening)
        m_listening->stop();
    // When start() returns false, the failed signal has already put its message on show, so none
    // is written over it here.
    if (m_recorder->start())
        showMessage(tr("Nagrywanie… Przeczytaj zdanie i naciśnij „Zatrzymaj”."));
    updateButtons();
}

void RecordDialog::stopRecording()
{
    // stop() gives the raw samples. A take with no sound in it comes back empty from treatTake(),
    // and m_take then stays empty as startRecording() left it.
    const Take take = treatTake(m_recorder->stop());
    if (take.isEmpty()) {
        // Which input was silent, and the way to another one.
        showMessage(tr("W nagraniu z wejścia „%1” nic nie słychać. Sprawdź mikrofon albo wybierz inny "
                       "na liście „Mikrofon” i nagraj jeszcze raz.")
                        .arg(m_recorder->lastDevice().description()));
        updateButtons();
        return;
    }
    // The microphone's words are told apart by their pauses; the parent
    // may set them by hand later ("Czasy wyrazów…").
    takeReady(take, findWordBoundaries(take.samples, take.sampleRate, sentenceWords(m_sentence + QStringLiteral(".jpg"))),
              tr("Nagranie gotowe"));
}

void RecordDialog::takeReady(const Take &take, const std::optional<WordTimings> &timings, const QString &source)
{
    m_take = take;
    m_timings = timings;
    // One decimal with the Polish comma: 2340 ms is shown as 2,3.
    const QString seconds = QLocale(QLocale::Polish).toString(double(take.durationMs()) / 1000.0, 'f', 1);
    showMessage(tr("%1 (%2 s). Odsłuchaj je i zachowaj albo nagraj ponownie.").arg(source, seconds));
    updateButtons();
}

void RecordDialog::showMessage(const QString &message)
{
    ui->LKomunikat->setText(message);
}

void RecordDialog::updateButtons()
{
    const bool recording = m_recorder->isRecording();
    const bool busy = recording || m_computerVoice->isBusy();
    const bool hasTake = !m_take.isEmpty();
    ui->BNagraj->setText(recording ? tr("Zatrzymaj") : tr("Nagraj"));
    // Stays enabled during a recording, because the same button then stops it; the other controls
    // wait until neither source is at work.
    ui->BNagraj->setEnabled(!m_computerVoice->isBusy());
    ui->CBMikrofon->setEnabled(!busy);
    ui->BNagrajPonownie->setEnabled(!busy && hasTake);
    ui->BOdsluchaj->setEnabled(!busy && hasTake);
    ui->BGlosKomputera->setEnabled(!busy && m_computerVoiceInstalled);
    ui->BZachowaj->setEnabled(!busy && hasTake);
}

}  // namespace zd
