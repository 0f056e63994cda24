// Checks reading along against what the sound card plays: the real
// exercise window, with "Podświetlaj czytane słowa" on and the real audio
// voice, reads a sentence along while the sink it plays into is recorded;
// every change of the light is logged with the recording's length at that
// moment, so that the light can be laid over the recording.
//
//   zd_read_along_check OUT_FOLDER
//
// Run through tools/read_along_check.sh, which starts a private PulseAudio
// server with a null sink and a recording of its monitor (the sound tests'
// tests/sound/pulse_fixture.sh) and says where through ZD_PULSE_STATE.
// The sentence's recording is made here: each word a tone of its own
// (440, 660, 880 Hz) where the word timings put it. Written to OUT_FOLDER:
//   monitor.wav   what the sink played from the speak button on
//   light.csv     each change of the light: ms into monitor.wav, the word lit
//                 ("" for none), the voice's heard position then
// and printed: for each word, when its tone begins in monitor.wav and when
// the light came on it, and the difference.

#include "options.h"
#include "picture_extras.h"
#include "picture_list.h"
#include "platform.h"
#include "qt_platform.h"
#include "tetykieta.h"
#include "u_operacje.h"
#include "u_oprogramie.h"
#include "u_parametry.h"
#include "u_pudlo.h"
#include "wiring.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

using namespace zd;

namespace {

constexpr int kRate = 44100;  // the sentence's recording and the monitor's
const QString kPicture = QStringLiteral("Ala ma kota.jpg");
const QList<WordSpan> kSpans{{200, 600}, {800, 1100}, {1300, 1900}};
const QList<double> kTones{440, 660, 880};
constexpr int kRecordingMs = 2100;

bool writeWav(const QString &path, const std::vector<qint16> &samples)
{
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f)
        return false;
    const bool ok = sf_writef_short(f, samples.data(), sf_count_t(samples.size())) == sf_count_t(samples.size());
    return sf_close(f) == 0 && ok;
}

// The library: the picture, its recording of tones, its word timings.
bool makeLibrary(const QString &folder)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    std::vector<qint16> samples(std::size_t(kRate) * kRecordingMs / 1000, 0);
    for (int w = 0; w < kSpans.size(); ++w) {
        for (int f = kSpans[w].startMs * kRate / 1000; f < kSpans[w].endMs * kRate / 1000; ++f)
            samples[std::size_t(f)] = qint16(12000 * std::sin(2 * std::numbers::pi * kTones[w] * f / kRate));
    }
    PictureExtras extras;
    extras.wordTimings = WordTimings{kRecordingMs, kSpans};
    QSaveFile json(QDir(folder).filePath(QStringLiteral("Ala ma kota.json")));
    return image.save(QDir(folder).filePath(kPicture), "JPG")
           && writeWav(QDir(folder).filePath(QStringLiteral("Ala ma kota.wav")), samples)
           && json.open(QIODevice::WriteOnly) && json.write(serializePictureExtras(extras)) >= 0 && json.commit();
}

struct LightChange {
    qint64 atUs;  // on the tool's clock
    QString word;
    qint64 heardMs;
};

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER (run through tools/read_along_check.sh)\n", argv[0]);
        return 2;
    }
    QFile state(qEnvironmentVariable("ZD_PULSE_STATE"));
    QString dir;
    if (state.open(QIODevice::ReadOnly))
        dir = QString::fromUtf8(state.readAll()).trimmed();
    if (!dir.startsWith(QLatin1String("dir="))) {
        std::fprintf(stderr, "no private sound server (ZD_PULSE_STATE: %s)\n", qPrintable(dir));
        return 2;
    }
    dir = dir.mid(4);
    const QString monitorPath = dir + QStringLiteral("/monitor.raw");
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + dir + QStringLiteral("/pulse/native")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));

    QApplication app(argc, argv);
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);

    QTemporaryDir work;
    if (!work.isValid() || !QDir(work.path()).mkdir(QStringLiteral("Zasoby"))
        || !makeLibrary(work.filePath(QStringLiteral("Zasoby")))) {
        std::fprintf(stderr, "cannot make the library\n");
        return 1;
    }
    QDir::setCurrent(work.path());

    QtPlatform platform;
    installPlatform(&platform);
    {
        Options options;
        PictureList pictures;
        TMediaPlayerSki player;
        TFOperacje exercise(options, pictures, player);
        auto *settings = new TFParametry(options, pictures, &exercise);
        auto *about = new TFOprogramie(&exercise);
        connectWindows(exercise, *settings, *about);
        options.setReadAlong(true);
        options.setMuteSentences(false);
        exercise.show();
        if (!QTest::qWaitForWindowExposed(&exercise)) {
            std::fprintf(stderr, "the window did not show\n");
            return 1;
        }
        QTest::qWait(1500);  // the start's own recording played through

        // Two words in the strip, tapped in the sentence's order, so that
        // the sentence stays unsolved and the speak button reads them.
        for (int i = 0; i < 2; ++i) {
            TEtykieta *word = exercise.wordLabel(exercise.round().labelForWord(i));
            QTest::mouseClick(word, Qt::LeftButton, {}, QPoint(word->width() / 2, word->height() / 2));
        }
        QTest::qWait(1200);

        QFile monitor(monitorPath);
        auto recorded = [&] { return QFileInfo(monitorPath).size() / 2; };
        const qint64 from = recorded();
        QElapsedTimer clock;
        clock.start();
        // The recording grows in blocks: the moment its first sample was
        // taken is the earliest that every look at its length allows.
        qint64 startUs = std::numeric_limits<qint64>::max();
        QList<LightChange> changes;
        QString lit = QStringLiteral("-");
        QTimer look;
        look.setTimerType(Qt::PreciseTimer);
        look.setInterval(1);
        QObject::connect(&look, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed() / 1000;
            startUs = std::min(startUs, now - (recorded() - from) * 1000000 / kRate);
            const QString shown = exercise.litWord() ? exercise.litWord()->markedText() : QString();
            if (shown != lit) {
                lit = shown;
                changes.append({now, shown, platform.voice(0).heardMs()});
            }
        });
        look.start();
        auto *speak = exercise.findChild<QPushButton *>(QStringLiteral("BGraj"));
        speak->setVisible(true);
        speak->click();
        QTest::qWait(kRecordingMs + 1500);
        look.stop();

        if (!monitor.open(QIODevice::ReadOnly) || !monitor.seek(from * 2)) {
            std::fprintf(stderr, "cannot read the monitor's recording\n");
            return 1;
        }
        const QByteArray raw = monitor.readAll();
        std::vector<qint16> samples(std::size_t(raw.size() / 2));
        std::memcpy(samples.data(), raw.constData(), samples.size() * 2);
        writeWav(QDir(out).filePath(QStringLiteral("monitor.wav")), samples);

        QSaveFile csv(QDir(out).filePath(QStringLiteral("light.csv")));
        csv.open(QIODevice::WriteOnly);
        QTextStream text(&csv);
        text << "ms,word,heard_ms\n";
        for (const LightChange &c : changes)
            text << QString::number(double(c.atUs - startUs) / 1000, 'f', 1) << ",\"" << c.word << "\"," << c.heardMs << "\n";
        text.flush();
        csv.commit();

        // Where each tone begins in the recording (a sample at least 2000
        // away from 0 after 50 ms of quiet), in order.
        QList<double> onsets;
        qsizetype quietSince = 0;
        for (qsizetype i = 0; i < qsizetype(samples.size()); ++i) {
            if (std::abs(int(samples[std::size_t(i)])) < 2000)
                continue;
            if (i - quietSince > kRate / 20)
                onsets.append(double(i) * 1000 / kRate);
            quietSince = i;
        }
        std::printf("word   tone begins   light on   light - tone\n");
        const QStringList words{QStringLiteral("Ala"), QStringLiteral("ma"), QStringLiteral("kota")};
        for (int w = 0; w < words.size(); ++w) {
            double on = -1;
            for (const LightChange &c : changes) {
                if (c.word == words[w]) {
                    on = double(c.atUs - startUs) / 1000;
                    break;
                }
            }
            const double tone = w < onsets.size() ? onsets[w] : -1;
            if (on < 0 || tone < 0)
                std::printf("%-6s %10.1f ms %8.1f ms   (not found)\n", qPrintable(words[w]), tone, on);
            else
                std::printf("%-6s %10.1f ms %8.1f ms %9.1f ms\n", qPrintable(words[w]), tone, on, on - tone);
        }
        std::printf("(the light's moments are placed in the recording by the clock; the third word is not in\n"
                    "the strip and is not lit)\nwritten: %s\n",
                    qPrintable(out));
    }
    installPlatform(nullptr);
    return 0;
}
