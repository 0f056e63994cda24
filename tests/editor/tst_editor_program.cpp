// The built editor as a parent starts it: the real program (its own
// main(), with the platform it installs) on an X server under a window
// manager (run_under_wm.sh), its sound on the private PulseAudio server of
// the sound tests (tests/sound/pulse_fixture.sh), driven with the keyboard
// through xdotool. "Czasy wyrazów…" → "Odtwórz" plays the picture's
// recording, which the null sink's monitor hears tone by tone, Space taps
// along while it plays, and the program goes on and ends normally.
//
// Exit code 77 (a skip for CTest) without a display, xdotool or the
// private sound server.

#include "test_sounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace zd::test;

namespace {

constexpr int kRate = 44100;
// The recording: three tones of kToneMs, kGapMs apart, after kLeadMs of quiet.
constexpr int kLeadMs = 300;
constexpr int kToneMs = 250;
constexpr int kGapMs = 250;
constexpr double kToneHz = 660;

QString g_pulseDir;  // the private server's XDG_RUNTIME_DIR

// xdotool's output, or empty when it fails.
QByteArray xdotool(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput().trimmed();
}

// The first visible window whose title holds `title`, waited for.
QByteArray waitForWindow(const QString &title, int ms = 15000)
{
    QByteArray id;
    (void)QTest::qWaitFor([&] {
        id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
                 .split('\n')
                 .value(0);
        return !id.isEmpty();
    }, ms);
    return id;
}

void key(const QString &keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

QString monitorPath()
{
    return g_pulseDir + QStringLiteral("/monitor.raw");
}

// The monitor's recording (signed 16-bit mono, 44.1 kHz) from byte `from` on.
std::vector<qint16> monitorFrom(qint64 from)
{
    QFile file(monitorPath());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from & ~qint64(1)))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<qint16> samples(std::size_t(bytes.size() / 2));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

// Where sound is heard: the start and length in ms of each stretch whose
// 10 ms windows are louder than a tenth of the full scale.
QList<QPair<int, int>> soundStretches(const std::vector<qint16> &samples)
{
    const std::size_t window = kRate / 100;
    QList<QPair<int, int>> stretches;
    int start = -1;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        int peak = 0;
        for (std::size_t i = at; i < at + window; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        const int ms = int(at * 1000 / kRate);
        if (peak > 3277 && start < 0) {
            start = ms;
        } else if (peak <= 3277 && start >= 0) {
            stretches.append({start, ms - start});
            start = -1;
        }
    }
    return stretches;
}

}  // namespace

class TestEditorProgram : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    QString library;

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        library = root.filePath(QStringLiteral("Zasoby"));
        QVERIFY(QDir().mkpath(library));
        QVERIFY(QFile::copy(QStringLiteral(ZD_SAMPLE_LIBRARY "/Kot.jpg"), library + QStringLiteral("/Ala ma kota.jpg")));
        std::vector<qint16> recording(std::size_t(kRate * kLeadMs / 1000), 0);
        for (int word = 0; word < 3; ++word) {
            const auto body = tone(kToneHz, kRate, 1, kRate * kToneMs / 1000, 0.5);
            recording.insert(recording.end(), body.begin(), body.end());
            recording.resize(recording.size() + std::size_t(kRate * kGapMs / 1000), 0);
        }
        QVERIFY(writeSoundFile(library + QStringLiteral("/Ala ma kota.wav"), recording, kRate, 1,
                               SF_FORMAT_WAV | SF_FORMAT_PCM_16));
        // The editor opens the library it had open last.
        const QString config = root.filePath(QStringLiteral("config/zdaniomat"));
        QVERIFY(QDir().mkpath(config));
        QFile settings(config + QStringLiteral("/zdaniomat-edytor.conf"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\nbiblioteka=" + library.toUtf8() + "\n");
    }

    void playingTheWordTimingsPlaysTheRecording()
    {
        QProcess editor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), g_pulseDir);
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + g_pulseDir + QStringLiteral("/pulse/native"));
        environment.remove(QStringLiteral("PULSE_SINK"));
        editor.setProcessEnvironment(environment);
        editor.setProcessChannelMode(QProcess::MergedChannels);
        editor.start(QStringLiteral(ZD_EDITOR_PROGRAM), QStringList());
        QVERIFY(editor.waitForStarted());

        const QByteArray window = waitForWindow(QStringLiteral("edytor ćwiczeń"));
        QVERIFY2(!window.isEmpty(), editor.readAll().constData());
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(window)});
        // The one picture is chosen; "Czasy wyrazów…" is Alt+Y.
        key(QStringLiteral("alt+y"));
        const QByteArray dialog = waitForWindow(QStringLiteral("Czasy wyrazów"));
        QVERIFY2(!dialog.isEmpty(), editor.readAll().constData());

        // "Odtwórz" (Alt+O), then Space at each tone, and the end.
        const qint64 before = QFileInfo(monitorPath()).size();
        key(QStringLiteral("alt+o"));
        for (int tap = 0; tap < 4; ++tap) {
            QTest::qWait(tap == 0 ? kLeadMs + 100 : kToneMs + kGapMs);
            key(QStringLiteral("space"));
        }
        QTest::qWait(2500);
        QVERIFY2(editor.state() == QProcess::Running, editor.readAll().constData());

        // Heard on the sink: the three tones, as long and as far apart as
        // in the recording.
        const QList<QPair<int, int>> heard = soundStretches(monitorFrom(before));
        QString shown;
        for (const auto &[start, length] : heard)
            shown += QStringLiteral(" %1+%2").arg(start).arg(length);
        QCOMPARE(heard.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(std::abs(heard[i].second - kToneMs) <= 30, qPrintable(shown));
            if (i > 0)
                QVERIFY2(std::abs(heard[i].first - heard[i - 1].first - (kToneMs + kGapMs)) <= 30, qPrintable(shown));
        }

        // The dialog closes with Escape, the editor with Ctrl+Q, normally.
        key(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return waitForWindow(QStringLiteral("Czasy wyrazów"), 0).isEmpty(); }, 5000));
        key(QStringLiteral("ctrl+q"));
        QVERIFY2(editor.waitForFinished(10000), "the editor did not end");
        const QByteArray said = editor.readAll();
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QVERIFY2(editor.exitCode() == 0, said.constData());
        QVERIFY2(!said.contains("no platform installed"), said.constData());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "SKIP: no X display (run through run_under_wm.sh)\n");
        return 77;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::fprintf(stderr, "SKIP: xdotool is not installed\n");
        return 77;
    }
    // The fixture's state file says where the private server runs.
    QFile state(qEnvironmentVariable("ZD_PULSE_STATE"));
    const QString line = state.open(QIODevice::ReadOnly) ? QString::fromUtf8(state.readAll()).trimmed() : QString();
    if (!line.startsWith(QLatin1String("dir="))) {
        std::fprintf(stderr, "SKIP: no private sound server (run through ctest): %s\n", qPrintable(line));
        return 77;
    }
    g_pulseDir = line.mid(4);
    QCoreApplication app(argc, argv);
    TestEditorProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editor_program.moc"
