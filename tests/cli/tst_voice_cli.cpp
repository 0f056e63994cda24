// The editor's command line for the computer's voice, run as the real
// program (zdaniomat-edytor glos ...) on a library folder of its own, with
// a Qt platform that does not exist (a window would end it). The
// recordings and their word timings are read back from the disk; a
// refusal must leave every file as it was.

#include "computer_voice.h"
#include "picture_extras.h"
#include "run_editor.h"
#include "voice_take.h"
#include "wav.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zd;
using namespace zd::test;

class VoiceCliTest : public QObject
{
    Q_OBJECT

private slots:
    // A library with two pictures to read and one with its recording.
    void init()
    {
        QVERIFY2(QFileInfo(QStringLiteral(ZD_EDITOR_PROGRAM)).isExecutable(), ZD_EDITOR_PROGRAM);
        QVERIFY(m_scratch.make());
        write(m_scratch.library + QStringLiteral("/2 + 2 = 4.jpg"), "zdjęcie sumy");
        write(m_scratch.library + QStringLiteral("/Kot śpi.jpg"), "zdjęcie kota");
        write(m_scratch.library + QStringLiteral("/Pies.jpg"), "zdjęcie psa");
        write(m_scratch.library + QStringLiteral("/Pies.wav"), "głos babci");
    }

    // Without a sentence: every picture without a recording gets the
    // computer's, with one span per word of its sentence for that very
    // recording; a picture with a recording keeps it.
    void everyPictureWithoutARecordingIsRead()
    {
        const Run done = run({QStringLiteral("glos"), m_scratch.library});
        QVERIFY2(done.exitCode == 0, done.err.constData());
        QVERIFY2(QString::fromUtf8(done.out).contains(QStringLiteral("Nagrano „Kot śpi” z czasami wyrazów.")), done.out);
        QCOMPARE(contents(m_scratch.library + QStringLiteral("/Pies.wav")), QByteArray("głos babci"));
        QVERIFY(!QFileInfo::exists(m_scratch.library + QStringLiteral("/Pies.json")));
        for (const auto &[sentence, words] : {std::pair{QStringLiteral("2 + 2 = 4"), 5}, {QStringLiteral("Kot śpi"), 2}}) {
            const QString picture = m_scratch.library + u'/' + sentence + QStringLiteral(".jpg");
            const std::optional<PictureExtras> extras = loadPictureExtras(picture, sentence + QStringLiteral(".jpg"));
            QVERIFY2(extras && extras->wordTimings, qPrintable(sentence));
            QCOMPARE(extras->wordTimings->words.size(), words);
            const qint64 length = recordingLengthMs(m_scratch.library + u'/' + sentence + QStringLiteral(".wav"));
            QVERIFY(length > 0);
            QVERIFY(timingsForRecording(*extras, int(length)));
        }
    }

    // A picture named gets a new recording, its old one going to the trash;
    // the sound is that of the espeak-ng program with the settings of
    // tools/voice_settings.sh, treated as the editor treats a take.
    void aNamedPictureIsReadAgainAsTheProgramReadsIt()
    {
        const Run done = run({QStringLiteral("glos"), m_scratch.library, QStringLiteral("Pies")});
        QVERIFY2(done.exitCode == 0, done.err.constData());
        QCOMPARE(contents(m_scratch.dir->filePath(QStringLiteral("data/Trash/files/Pies.wav"))), QByteArray("głos babci"));
        QVERIFY(!QFileInfo::exists(m_scratch.library + QStringLiteral("/Kot śpi.wav")));
        const std::optional<Sound> saved = loadSound(m_scratch.library + QStringLiteral("/Pies.wav"));
        QVERIFY(saved);

        const ComputerVoice::Settings voice = ComputerVoice::settings();
        QProcess espeak;
        espeak.start(QStringLiteral("espeak-ng"),
                     {QStringLiteral("-v"), voice.voice, QStringLiteral("-b"), QStringLiteral("1"), QStringLiteral("-s"),
                      QString::number(voice.wordsPerMinute), QStringLiteral("-p"), QString::number(voice.pitch),
                      QStringLiteral("-g"), QString::number(voice.wordGapTensOfMs), QStringLiteral("--stdin"),
                      QStringLiteral("--stdout")});
        if (!espeak.waitForStarted())
            QSKIP("the espeak-ng program is not installed");
        espeak.write((ComputerVoice::spokenText(QStringLiteral("Pies")) + u'\n').toUtf8());
        espeak.closeWriteChannel();
        QVERIFY(espeak.waitForFinished(20000));
        const std::optional<Sound> program = loadSoundFromMemory(espeak.readAllStandardOutput(), QStringLiteral("espeak-ng"));
        QVERIFY(program);
        QCOMPARE(takeFromSound(*saved).samples, treatTake(takeFromSound(*program)).samples);
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");  // after "glos"; LIB is the library
        QTest::addColumn<bool>("withoutData");       // the speech library's data missing
        QTest::addColumn<QString>("said");
        QTest::newRow("no library") << QStringList{} << false << QStringLiteral("Użycie: zdaniomat-edytor glos");
        QTest::newRow("not a folder") << QStringList{QStringLiteral("LIB/Pies.jpg")} << false
                                      << QStringLiteral("nie jest katalogiem biblioteki");
        QTest::newRow("an unknown picture, the others not read")
            << QStringList{QStringLiteral("LIB"), QStringLiteral("Kot śpi"), QStringLiteral("Żyrafa")} << false
            << QStringLiteral("nie ma zdjęcia ze zdaniem „Żyrafa”");
        QTest::newRow("an unknown option") << QStringList{QStringLiteral("LIB"), QStringLiteral("--nadpisz")} << false
                                           << QStringLiteral("Nieznana opcja „--nadpisz”");
        QTest::newRow("no voice") << QStringList{QStringLiteral("LIB")} << true
                                  << QStringLiteral("sudo apt install espeak-ng-data");
    }

    // A refusal says why in Polish, exits with 1 and writes nothing.
    void refusalsChangeNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withoutData);
        QFETCH(QString, said);
        const QMap<QString, QByteArray> before = folderContents(m_scratch.library);
        for (QString &argument : arguments)
            argument.replace(QStringLiteral("LIB"), m_scratch.library);
        QProcessEnvironment extra;
        if (withoutData) {
            QVERIFY(QDir().mkpath(m_scratch.dir->filePath(QStringLiteral("pusto/espeak-ng-data"))));
            extra.insert(QStringLiteral("ESPEAK_DATA_PATH"), m_scratch.dir->filePath(QStringLiteral("pusto")));
        }
        const Run refused = run(QStringList{QStringLiteral("glos")} + arguments, extra);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(QString::fromUtf8(refused.err).contains(said), refused.err.constData());
        QVERIFY(refused.out.isEmpty());
        QCOMPARE(folderContents(m_scratch.library), before);
    }

private:
    Run run(const QStringList &arguments, const QProcessEnvironment &extra = {}) { return m_scratch.run(arguments, extra); }

    LibraryScratch m_scratch;
};

QTEST_GUILESS_MAIN(VoiceCliTest)

#include "tst_voice_cli.moc"
