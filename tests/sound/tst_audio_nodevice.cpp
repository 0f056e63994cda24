// Without any sound server or device, the production voices take plays,
// stops and beeps without crashing or blocking, and the player goes on.

#include "qt_platform.h"
#include "test_sounds.h"
#include "u_pudlo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace zd;
using namespace zd::test;

class TestAudioNoDevice : public QObject {
    Q_OBJECT

private slots:
    void playsSilentlyWithoutDevice()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qputenv("TEMP", QFile::encodeName(dir.path()));
        const QString file = dir.filePath(QStringLiteral("ton.wav"));
        QVERIFY(writeSoundFile(file, tone(440, 44100, 2, 4410), 44100, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16));

        {
            QtPlatform platform;
            installPlatform(&platform);
            TMediaPlayerSki player;
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < 3; ++i) {
                player.FileName = file;
                player.Play();
                messageBeep();
            }
            platform.voice(0).stop();
            QVERIFY2(clock.elapsed() < 2000, "a play waited for the missing device");
            QTest::qWait(300);  // the voices' threads handle the plays
            QCOMPARE(player.TempCopyPath, QDir(dir.path()).filePath(QStringLiteral("kopia_ansii.wav")));
            // Stopped, the voice has nothing heard; a play it cannot make
            // is not heard either (it does not wait for a device forever).
            QCOMPARE(platform.voice(0).heardMs(), qint64(-1));
            player.FileName = file;
            player.Play();
            QVERIFY(QTest::qWaitFor([&] { return platform.voice(0).heardMs() == -1; }));
            installPlatform(nullptr);
        }
    }
};

int main(int argc, char **argv)
{
    // A server address where nothing listens: no server, no device.
    qputenv("PULSE_SERVER", "unix:/nonexistent/zdaniomat/pulse/native");
    QGuiApplication app(argc, argv);
    TestAudioNoDevice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_audio_nodevice.moc"
