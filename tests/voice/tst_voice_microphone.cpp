// The microphone end to end: in a private PulseAudio server (the sound
// tests' fixture, see tests/sound/pulse_fixture.sh) what the null sink
// plays is the default input; a known tone played into the sink is
// recorded through the editor ("Nagraj głos…" and its record dialog), the
// take is listened to in the dialog and heard on the sink, and the
// recording the editor saves must hold that tone, trimmed.
//
// Qt Multimedia leaves a sink's monitor out of its inputs, so the input is
// a source that only remaps the monitor to one channel: to Qt, a
// microphone that hears the sink.
//
// A second null sink, which nothing plays into, gives a second, silent
// input: the dialog names the input it records from, says which one was
// silent, and records from the one the parent chooses in its list, which
// the editor remembers for the next recording (with ZD_RECORD_PICTURE
// naming a file, the dialog is saved there after the silent take). The
// dialog closed at once after a take, or while it records, ends nothing.
//
// Exit code 77 (a skip for CTest) when no server could be prepared.

#include "editor_window.h"
#include "library.h"
#include "record_dialog.h"
#include "test_sounds.h"
#include "voice_checks.h"
#include "voice_recorder.h"

#include <QApplication>
#include <QAudioDevice>
#include <QComboBox>
#include <QSettings>
#include <QMediaDevices>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>

#include <cstdio>

using namespace zd;
using namespace zd::test;

namespace {

const QByteArray kMicrophone = "zd_mikrofon";
constexpr int kToneRate = 44100;
constexpr double kToneHz = 660;
constexpr int kToneMs = 1000;
constexpr int kQuietMs = 500;  // before and after the tone in the played file

// The tone's frequency by its zero crossings.
double crossingHz(const Take &take)
{
    int crossings = 0;
    for (std::size_t i = 1; i < take.samples.size(); ++i)
        crossings += (take.samples[i - 1] < 0) != (take.samples[i] < 0);
    return crossings / 2.0 / (double(take.samples.size()) / take.sampleRate);
}

// The samples of the take's loud part (a quarter of the peak or more).
Take loudPart(const Take &take)
{
    const auto [before, after] = quietAtTheEnds(take, 0.25);
    Take part{take.sampleRate, {}};
    const auto from = take.samples.begin() + qsizetype(before * take.sampleRate / 1000);
    const auto to = take.samples.end() - qsizetype(after * take.sampleRate / 1000);
    part.samples.assign(from, std::max(from, to));
    return part;
}

// Where the fixture's recording of the sink's monitor is written (signed
// 16-bit mono at 44.1 kHz), and how much of it there is so far.
QString g_monitorPath;
qint64 monitorSize()
{
    return QFileInfo(g_monitorPath).size();
}

// The monitor's recording from byte `from` on.
Take monitorFrom(qint64 from)
{
    QFile file(g_monitorPath);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from & ~qint64(1)))
        return {};
    const QByteArray bytes = file.readAll();
    Take take{44100, std::vector<qint16>(std::size_t(bytes.size() / 2))};
    std::memcpy(take.samples.data(), bytes.constData(), take.samples.size() * 2);
    return take;
}

// A desk that answers yes and shows nothing; recording is the editor's own.
class QuietDesk : public EditorDesk {
public:
    QStringList messages;
    bool ask(QWidget *, const QString &) override { return true; }
    void tell(QWidget *, const QString &message, MessageKind) override { messages.append(message); }
};

// The editor shown on a new library folder of one picture without a
// recording, chosen; empty when it cannot be made.
std::unique_ptr<EditorWindow> editorOnOnePicture(const QString &library, const QString &fileName, EditorDesk &desk)
{
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    if (!QDir().mkpath(library) || !picture.save(library + u'/' + fileName))
        return nullptr;
    auto editor = std::make_unique<EditorWindow>(EditorPlaces{}, &desk);
    editor->openLibrary(library);
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor.get()))
        return nullptr;
    editor->selectPicture(fileName);
    return editor;
}

// The program's standard output, or nothing when it fails.
std::optional<QByteArray> run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// Loads a source that remaps a sink's monitor to one channel; pactl
// answers with the module's number.
std::optional<QByteArray> remapMonitor(const QByteArray &name, const QString &sink = QStringLiteral("zd_null"),
                                       const QString &description = {})
{
    QStringList arguments{QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                          QStringLiteral("master=%1.monitor").arg(sink),
                          QStringLiteral("source_name=") + QString::fromUtf8(name), QStringLiteral("channels=1"),
                          QStringLiteral("channel_map=mono")};
    if (!description.isEmpty())
        arguments << QStringLiteral("source_properties=device.description=") + description;
    return run(QStringLiteral("pactl"), arguments);
}

// The input of that id as Qt lists it, waited for; null when it does not come.
QAudioDevice inputOf(const QByteArray &id)
{
    QAudioDevice device;
    (void)QTest::qWaitFor([&] {
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        const auto found = std::find_if(inputs.begin(), inputs.end(), [&](const QAudioDevice &d) { return d.id() == id; });
        device = found == inputs.end() ? QAudioDevice() : *found;
        return !device.isNull();
    }, 5000);
    return device;
}

const QByteArray kSilentMicrophone = "zd_cichy_mikrofon";

// Makes the input of that id the system's default.
bool makeDefaultInput(const QByteArray &id)
{
    return run(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), QString::fromUtf8(id)}).has_value();
}

// The microphone over the sink's monitor, made the default input (made
// once a server: the fixture's server lives for all the tests that use it).
bool prepareMicrophone()
{
    const std::optional<QByteArray> sources =
        run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")});
    if (!sources || (!sources->contains("\t" + kMicrophone + "\t") && !remapMonitor(kMicrophone)))
        return false;
    return run(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), QString::fromUtf8(kMicrophone)})
        .has_value();
}

}  // namespace

class TestVoiceMicrophone : public QObject {
    Q_OBJECT

private slots:
    void microphoneIsTheDefaultInput();
    void recordedToneIsKeptTrimmed();
    void stalledMicrophoneIsSaid();
    void closedRightAfterRecording_data();
    void closedRightAfterRecording();
    void theInputIsNamedChosenAndRemembered();

private:
    // A second of the tone played into the fixture's sink, as the dialog
    // records: "Nagraj", the tone, "Zatrzymaj"; what the dialog then says.
    QString recordTheTone(RecordDialog &dialog);
    QString m_tone;  // the tone's WAV file
};

void TestVoiceMicrophone::microphoneIsTheDefaultInput()
{
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    QStringList ids;
    for (const QAudioDevice &d : inputs)
        ids << QString::fromUtf8(d.id());
    QVERIFY2(ids.contains(QString::fromUtf8(kMicrophone)), qPrintable(ids.join(QStringLiteral(", "))));
    QCOMPARE(QMediaDevices::defaultAudioInput().id(), kMicrophone);
}

void TestVoiceMicrophone::recordedToneIsKeptTrimmed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("ton.wav"));
    std::vector<qint16> played(std::size_t(kToneRate * kQuietMs / 1000), 0);
    const auto body = tone(kToneHz, kToneRate, 1, kToneRate * kToneMs / 1000, 0.5);
    played.insert(played.end(), body.begin(), body.end());
    played.resize(played.size() + std::size_t(kToneRate * kQuietMs / 1000), 0);
    QVERIFY(writeSoundFile(file, played, kToneRate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16));

    // The editor on a library of one picture without a recording.
    const QString library = dir.filePath(QStringLiteral("Zasoby"));
    QuietDesk desk;
    const std::unique_ptr<EditorWindow> shown = editorOnOnePicture(library, QStringLiteral("Ala ma kota.jpg"), desk);
    QVERIFY(shown);
    EditorWindow &editor = *shown;

    // What happens in the record dialog, which waits in its own event loop:
    // record the tone, listen to the take, keep it.
    bool recorded = false;
    int loudest = 0;
    int meterAfter = -1;
    QString said;
    Take heardBack;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<RecordDialog *>(QApplication::activeModalWidget());
        if (!dialog || !QTest::qWaitForWindowExposed(dialog))
            return;
        auto *meter = dialog->findChild<QProgressBar *>(QStringLiteral("PBPoziom"));
        connect(meter, &QProgressBar::valueChanged, this, [&loudest](int v) { loudest = std::max(loudest, v); });
        press(*dialog, "BNagraj");
        QTest::qWait(300);
        QProcess player;
        player.start(QStringLiteral("paplay"), {file});
        if (!QTest::qWaitFor([&] { return player.state() == QProcess::NotRunning; }, 15000))
            said = QStringLiteral("paplay did not end");
        QTest::qWait(300);
        press(*dialog, "BNagraj");
        meterAfter = meter->value();
        said += message(*dialog);
        recorded = button(*dialog, "BZachowaj")->isEnabled();
        // Listening: the take plays on the sink, whose monitor is recorded.
        const qint64 before = monitorSize();
        press(*dialog, "BOdsluchaj");
        QTest::qWait(2000);
        heardBack = monitorFrom(before);
        press(*dialog, recorded ? "BZachowaj" : "BAnuluj");
    });
    QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("BNagraj")), Qt::LeftButton);

    QVERIFY2(recorded, qPrintable(said));
    QVERIFY2(loudest >= 35 && loudest <= 65, qPrintable(QString::number(loudest)));  // the tone is at half the full scale
    QCOMPARE(meterAfter, 0);
    QVERIFY(desk.messages.isEmpty());
    // Heard back as it was kept: the tone, at the kept level (-1 dBFS).
    const Take heardTone = loudPart(heardBack);
    QVERIFY2(std::abs(double(heardTone.durationMs()) - kToneMs) <= 60, qPrintable(QString::number(heardTone.durationMs())));
    QVERIFY2(std::abs(crossingHz(heardTone) - kToneHz) <= 5, qPrintable(QString::number(crossingHz(heardTone))));
    QVERIFY2(peakOf(heardTone.samples) > kKeptPeak * 0.9, qPrintable(QString::number(peakOf(heardTone.samples))));

    // Saved by the editor under the picture's name.
    const LibraryPicture *saved = editor.library().picture(QStringLiteral("Ala ma kota.jpg"));
    QVERIFY(saved && saved->hasRecording);
    QFile wav(library + QStringLiteral("/Ala ma kota.wav"));
    QVERIFY(wav.open(QIODevice::ReadOnly));
    const QByteArray keptWav = wav.readAll();

    // Kept for a look or a listen after the test.
    QFile out(QDir(qEnvironmentVariable("TEMP", QDir::tempPath())).filePath(QStringLiteral("zd_voice_take.wav")));
    if (out.open(QIODevice::WriteOnly))
        out.write(keptWav);

    const Take kept = keptTake(keptWav);
    QVERIFY(!kept.isEmpty());
    QVERIFY2(kept.sampleRate == 48000 || kept.sampleRate == 44100, qPrintable(QString::number(kept.sampleRate)));
    QCOMPARE(peakOf(kept.samples), kKeptPeak);
    const double expectedMs = kBreathBeforeMs + kToneMs + kBreathAfterMs;
    QVERIFY2(std::abs(double(kept.durationMs()) - expectedMs) <= 40, qPrintable(QString::number(kept.durationMs())));
    const Take heard = loudPart(kept);
    QVERIFY2(std::abs(double(heard.durationMs()) - kToneMs) <= 40, qPrintable(QString::number(heard.durationMs())));
    QCOMPARE(dominantOf(heard.samples, 1, heard.sampleRate, {440, 550, 660, 880, 1000}), kToneHz);
    QVERIFY2(std::abs(crossingHz(heard) - kToneHz) <= 5, qPrintable(QString::number(crossingHz(heard))));
    // Whole: no 10 ms of the tone lost or weakened on the way.
    const std::size_t window = std::size_t(heard.sampleRate / 100);
    const std::span<const qint16> all(heard.samples);
    for (std::size_t at = 0; at + window <= all.size(); at += window) {
        const double level = rms(all.subspan(at, window), 1, 0) * std::sqrt(2.0) / kKeptPeak;
        QVERIFY2(level > 0.9 && level < 1.1, qPrintable(QStringLiteral("%1 at %2 ms").arg(level).arg(at * 1000 / heard.sampleRate)));
    }

    // The take's words are told apart and saved with it: one tone without
    // a pause holds the three words, shared out within the sound.
    QString why;
    const std::optional<PictureExtras> data = readPictureExtras(library + QStringLiteral("/Ala ma kota.json"), &why);
    QVERIFY2(data && data->wordTimings, qPrintable(why));
    QCOMPARE(data->wordTimings->words.size(), 3);
    QVERIFY(timingsForRecording(*data, int(kept.durationMs())));
    QVERIFY2(std::abs(data->wordTimings->words.first().startMs - kBreathBeforeMs) <= 40,
             qPrintable(QString::number(data->wordTimings->words.first().startMs)));
}

// A microphone that stops sending sound while it records is said in the
// dialog, and nothing is kept. (An input that goes away altogether is no
// such case: the server moves its recording to the default input.)
void TestVoiceMicrophone::stalledMicrophoneIsSaid()
{
    const QByteArray name = "zd_wstrzymany";
    const std::optional<QByteArray> module = remapMonitor(name);
    QVERIFY(module);
    QAudioDevice device;
    QVERIFY(QTest::qWaitFor([&] {
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        const auto found = std::find_if(inputs.begin(), inputs.end(), [&](const QAudioDevice &d) { return d.id() == name; });
        device = found == inputs.end() ? QAudioDevice() : *found;
        return !device.isNull();
    }, 5000));

    RecordDialog dialog(QStringLiteral("Ala ma kota"));
    dialog.setRecorder(new VoiceRecorder(device));
    dialog.show();
    press(dialog, "BNagraj");
    QCOMPARE(button(dialog, "BNagraj")->text(), QStringLiteral("Zatrzymaj"));
    QTest::qWait(300);
    QVERIFY(run(QStringLiteral("pactl"), {QStringLiteral("suspend-source"), QString::fromUtf8(name), QStringLiteral("1")}));
    QTRY_VERIFY2_WITH_TIMEOUT(message(dialog).startsWith(QStringLiteral("Mikrofon jest zajęty lub niedostępny")),
                              qPrintable(message(dialog)), 5000);
    QCOMPARE(button(dialog, "BNagraj")->text(), QStringLiteral("Nagraj"));
    QVERIFY(!button(dialog, "BZachowaj")->isEnabled());
    QVERIFY(run(QStringLiteral("pactl"), {QStringLiteral("unload-module"), QString::fromUtf8(module->trimmed())}));
}

void TestVoiceMicrophone::closedRightAfterRecording_data()
{
    QTest::addColumn<int>("takes");  // before the last one
    QTest::addColumn<bool>("stopped");
    QTest::newRow("while recording") << 0 << false;
    QTest::newRow("after Zatrzymaj") << 0 << true;
    QTest::newRow("while recording again") << 1 << false;
    QTest::newRow("after a second take") << 1 << true;
}

// The dialog closed and gone at once, while it records or right after a
// take, the first one or another: nothing is kept, and the program goes on.
void TestVoiceMicrophone::closedRightAfterRecording()
{
    QFETCH(int, takes);
    QFETCH(bool, stopped);
    auto dialog = std::make_unique<RecordDialog>(QStringLiteral("Ala ma kota"));
    dialog->setRecorder(new VoiceRecorder(inputOf(kMicrophone)));
    dialog->show();
    for (int take = 0; take < takes; ++take) {
        press(*dialog, "BNagraj");
        QTest::qWait(200);
        press(*dialog, "BNagraj");
        QTest::qWait(300);
    }
    press(*dialog, "BNagraj");
    QTest::qWait(200);
    if (stopped)
        press(*dialog, "BNagraj");
    press(*dialog, "BAnuluj");
    QVERIFY(dialog->keptWav().isEmpty());
    dialog.reset();
    QTest::qWait(100);
}

QString TestVoiceMicrophone::recordTheTone(RecordDialog &dialog)
{
    press(dialog, "BNagraj");
    QTest::qWait(300);
    QProcess player;
    player.start(QStringLiteral("paplay"), {QStringLiteral("--device=zd_null"), m_tone});
    if (!QTest::qWaitFor([&] { return player.state() == QProcess::NotRunning; }, 15000))
        return QStringLiteral("paplay did not end");
    QTest::qWait(300);
    press(dialog, "BNagraj");
    return message(dialog);
}

// Two inputs: the system's default one silent (a sink nothing plays into),
// the other hearing the tone. The dialog names the default input; its take
// is silent, and the message names that input and the list to choose
// another in; chosen there, the other one records the tone, and the
// editor's settings remember it, so that the next recording takes it
// again although the default input is still the silent one.
void TestVoiceMicrophone::theInputIsNamedChosenAndRemembered()
{
    if (!qEnvironmentVariableIsSet("ZD_SILENT_DEFAULT")) {
        // The rest runs in a process of its own, whose Qt finds the silent
        // input as the default when it starts. (Qt 6.4 reads the server's
        // default when it starts, and where it marks none takes the input
        // the server made first: the silent one is made first, and the
        // one that hears the sink again after it.)
        const std::optional<QByteArray> modules =
            run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")});
        QVERIFY(modules);
        for (const QByteArray &line : modules->split('\n')) {
            if (line.contains("source_name=" + kMicrophone + ' ') || line.endsWith("source_name=" + kMicrophone))
                QVERIFY(run(QStringLiteral("pactl"), {QStringLiteral("unload-module"), QString::fromUtf8(line.split('\t').first())}));
        }
        const std::optional<QByteArray> sink = run(QStringLiteral("pactl"), {QStringLiteral("load-module"),
                                                                              QStringLiteral("module-null-sink"),
                                                                              QStringLiteral("sink_name=zd_cichy")});
        QVERIFY(sink);
        const std::optional<QByteArray> silentSource =
            remapMonitor(kSilentMicrophone, QStringLiteral("zd_cichy"), QStringLiteral("Cichy_mikrofon"));
        QVERIFY(silentSource);
        QVERIFY(remapMonitor(kMicrophone));
        const auto restore = qScopeGuard([&] {
            makeDefaultInput(kMicrophone);
            run(QStringLiteral("pactl"), {QStringLiteral("unload-module"), QString::fromUtf8(silentSource->trimmed())});
            run(QStringLiteral("pactl"), {QStringLiteral("unload-module"), QString::fromUtf8(sink->trimmed())});
        });
        QVERIFY(makeDefaultInput(kSilentMicrophone));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZD_SILENT_DEFAULT"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("theInputIsNamedChosenAndRemembered")});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        return;
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    m_tone = dir.filePath(QStringLiteral("ton.wav"));
    QVERIFY(writeSoundFile(m_tone, tone(kToneHz, kToneRate, 1, kToneRate * kToneMs / 1000, 0.5), kToneRate, 1,
                           SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    const QByteArray silentId = kSilentMicrophone;
    const QAudioDevice silent = inputOf(silentId);
    const QAudioDevice hearing = inputOf(kMicrophone);
    QVERIFY(!silent.isNull() && !hearing.isNull());
    QVERIFY2(silent.description() != hearing.description(), qPrintable(hearing.description()));
    QCOMPARE(QMediaDevices::defaultAudioInput().id(), silentId);

    // The editor's own settings, in a folder of the test's.
    const QByteArray configHome = QFile::encodeName(dir.filePath(QStringLiteral("config")));
    qputenv("XDG_CONFIG_HOME", configHome);
    QCoreApplication::setOrganizationName(QStringLiteral("zdaniomat"));
    QCoreApplication::setApplicationName(QStringLiteral("zdaniomat-edytor"));
    QuietDesk desk;
    const std::unique_ptr<EditorWindow> window =
        editorOnOnePicture(dir.filePath(QStringLiteral("Zasoby")), QStringLiteral("Kot pije mleko.jpg"), desk);
    QVERIFY(window);
    EditorWindow &editor = *window;

    QString shownFirst, saidSilent, saidHeard, chosenText;
    bool keptFromSilent = true;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<RecordDialog *>(QApplication::activeModalWidget());
        if (!dialog || !QTest::qWaitForWindowExposed(dialog))
            return;
        auto *inputs = dialog->findChild<QComboBox *>(QStringLiteral("CBMikrofon"));
        shownFirst = inputs->currentText();
        saidSilent = recordTheTone(*dialog);
        keptFromSilent = button(*dialog, "BZachowaj")->isEnabled();
        // With ZD_RECORD_PICTURE naming a file, the dialog as it says so.
        if (const QString shot = qEnvironmentVariable("ZD_RECORD_PICTURE"); !shot.isEmpty())
            dialog->grab().save(shot);
        // The other input chosen with the keyboard, as a parent would.
        inputs->setFocus();
        const int target = inputs->findData(kMicrophone);
        for (int i = 0; i < inputs->count() && inputs->currentIndex() != target; ++i)
            QTest::keyClick(inputs, inputs->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        chosenText = inputs->currentText();
        saidHeard = recordTheTone(*dialog);
        press(*dialog, button(*dialog, "BZachowaj")->isEnabled() ? "BZachowaj" : "BAnuluj");
    });
    QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("BNagraj")), Qt::LeftButton);

    QCOMPARE(shownFirst, QStringLiteral("Domyślne wejście systemu (%1)").arg(silent.description()));
    QCOMPARE(saidSilent, QStringLiteral("W nagraniu z wejścia „%1” nic nie słychać. Sprawdź mikrofon albo wybierz "
                                        "inny na liście „Mikrofon” i nagraj jeszcze raz.")
                             .arg(silent.description()));
    QVERIFY(!keptFromSilent);
    QCOMPARE(chosenText, hearing.description());
    QVERIFY2(saidHeard.startsWith(QStringLiteral("Nagranie gotowe")), qPrintable(saidHeard));
    QVERIFY(editor.library().picture(QStringLiteral("Kot pije mleko.jpg"))->hasRecording);
    QCOMPARE(QSettings().value(QLatin1String(MicrophoneSetting)).toString(), QString::fromUtf8(kMicrophone));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("config/zdaniomat/zdaniomat-edytor.conf"))));

    // The next recording: the remembered input, which hears the tone,
    // though the system's default is still the silent one.
    QCOMPARE(QMediaDevices::defaultAudioInput().id(), silentId);
    QString shownAgain, saidAgain;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<RecordDialog *>(QApplication::activeModalWidget());
        if (!dialog || !QTest::qWaitForWindowExposed(dialog))
            return;
        shownAgain = dialog->findChild<QComboBox *>(QStringLiteral("CBMikrofon"))->currentText();
        saidAgain = recordTheTone(*dialog);
        press(*dialog, "BAnuluj");
    });
    QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("BNagraj")), Qt::LeftButton);
    QCOMPARE(shownAgain, hearing.description());
    QVERIFY2(saidAgain.startsWith(QStringLiteral("Nagranie gotowe")), qPrintable(saidAgain));
    QCOMPARE(desk.messages, QStringList());
}

int main(int argc, char **argv)
{
    // The fixture's state file says where the private server runs:
    // "dir=<its XDG_RUNTIME_DIR>", or why there is none.
    QFile state(qEnvironmentVariable("ZD_PULSE_STATE"));
    const QString line = state.open(QIODevice::ReadOnly) ? QString::fromUtf8(state.readAll()).trimmed() : QString();
    if (!line.startsWith(QLatin1String("dir="))) {
        std::fprintf(stderr, "SKIP: no private sound server (run through ctest): %s\n", qPrintable(line));
        return 77;
    }
    const QByteArray runtimeDir = QFile::encodeName(line.mid(4));
    qputenv("XDG_RUNTIME_DIR", runtimeDir);
    g_monitorPath = QFile::decodeName(runtimeDir) + QStringLiteral("/monitor.raw");
    qputenv("PULSE_SERVER", "unix:" + runtimeDir + "/pulse/native");
    qunsetenv("PULSE_SINK");
    qunsetenv("PULSE_SOURCE");
    // The child of theInputIsNamedChosenAndRemembered keeps the silent
    // input its parent made the default.
    if (!qEnvironmentVariableIsSet("ZD_SILENT_DEFAULT") && !prepareMicrophone()) {
        std::fprintf(stderr, "pactl could not make %s the default input\n", kMicrophone.constData());
        return 1;
    }
    if (!run(QStringLiteral("paplay"), {QStringLiteral("--version")})) {
        std::fprintf(stderr, "SKIP: paplay is not installed (Debian package pulseaudio-utils)\n");
        return 77;
    }

    QApplication app(argc, argv);
    TestVoiceMicrophone test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_voice_microphone.moc"
