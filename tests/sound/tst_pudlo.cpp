// The sound player's rules, through the real event loop, a real 750 ms
// delay timer and real files; only the audio voices are recording fakes.

#include "fake_platform.h"
#include "test_sounds.h"
#include "ttimer.h"
#include "u_pudlo.h"
#include "wav.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <unistd.h>

using namespace zd;
using namespace zd::test;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The environment variable for the duration of a test; unset when `value` is empty optional.
class EnvGuard {
public:
    EnvGuard(const char *name, std::optional<QByteArray> value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

}  // namespace

class TestPudlo : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startupTickPlaysNothing();
    void delayedPlaysAtTheTickNotBefore();
    void immediatePlayCancelsPendingDelayed();
    void twoDelayedRequestsGiveOnePlayOfTheLater();
    void failuresBeepOnceAndShowNothing_data();
    void failuresBeepOnceAndShowNothing();
    void copyHoldsLastPlayedFile_data();
    void copyHoldsLastPlayedFile();
    void plantedLinkIsReplacedNotFollowed_data();
    void plantedLinkIsReplacedNotFollowed();
    void polishNamesPlay();

private:
    // A sound file of `freq` Hz (0.1 s, 22.05 kHz mono) in the work folder.
    QString makeSound(const QString &relativePath, double freq);
    void startTimer();
    // Waits until the delay timer's start-up tick has passed.
    void passStartupTick();

    std::optional<FakePlatformScope> m_fake;
    std::optional<QTemporaryDir> m_work;
    std::optional<EnvGuard> m_temp;
    QString m_tempFolder;
    TMediaPlayerSki *m_player = nullptr;
    TTimer *m_timer = nullptr;
    // For each tick of the delay timer, how many sounds had been played before it.
    QList<qsizetype> m_playedBeforeTick;
    QElapsedTimer m_clock;
    QList<qint64> m_tickTimes;
};

void TestPudlo::init()
{
    m_fake.emplace();
    m_work.emplace();
    QVERIFY(m_work->isValid());
    m_tempFolder = m_work->filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(m_tempFolder));
    m_temp.emplace("TEMP", m_tempFolder.toLocal8Bit());
    m_player = new TMediaPlayerSki;
    m_timer = new TTimer(750, true);
    m_player->setDelayTimer(m_timer);
    m_playedBeforeTick.clear();
    m_tickTimes.clear();
    m_clock.start();
}

void TestPudlo::cleanup()
{
    delete m_timer;
    delete m_player;
    m_timer = nullptr;
    m_player = nullptr;
    m_temp.reset();
    m_work.reset();
    m_fake.reset();
}

QString TestPudlo::makeSound(const QString &relativePath, double freq)
{
    const QString path = m_work->filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeSoundFile(path, tone(freq, 22050, 1, 2205), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// As the exercise window does: the tick handler is attached, and the
// design-enabled timer starts counting.
void TestPudlo::startTimer()
{
    m_timer->attachTick([this] {
        m_playedBeforeTick << (*m_fake)->soundVoice.played.size();
        m_tickTimes << m_clock.elapsed();
        m_player->DelayTick();
    });
}

void TestPudlo::passStartupTick()
{
    startTimer();
    QVERIFY(m_timer->Enabled());
    QTRY_COMPARE_WITH_TIMEOUT(m_playedBeforeTick.size(), 1, 10000);
}

// The timer runs from start-up; its first tick, with nothing asked for,
// plays nothing, gives no failure beep, and switches the timer off.
void TestPudlo::startupTickPlaysNothing()
{
    passStartupTick();
    QVERIFY(!m_timer->Enabled());
    QTest::qWait(1600);  // two more periods: the timer stays off
    QCOMPARE(m_playedBeforeTick.size(), 1);
    QVERIFY((*m_fake)->soundVoice.played.isEmpty());
    QCOMPARE((*m_fake)->beeps(), 0);
    QVERIFY((*m_fake)->messages.isEmpty());
}

// A delayed request plays nothing at once; the next tick, a full period
// later when the timer was off, plays it, and the timer is off again.
void TestPudlo::delayedPlaysAtTheTickNotBefore()
{
    const QString zdanie = makeSound(QStringLiteral("zdanie.wav"), 440);
    passStartupTick();

    m_player->FileName = zdanie;
    m_player->Delayed = true;
    const qint64 asked = m_clock.elapsed();
    m_player->Play();
    QVERIFY(m_timer->Enabled());
    QVERIFY((*m_fake)->soundVoice.played.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT((*m_fake)->soundVoice.names(), QStringList{zdanie}, 10000);
    QCOMPARE(m_playedBeforeTick, (QList<qsizetype>{0, 0}));  // nothing before the tick
    QVERIFY(m_tickTimes.last() - asked >= 700);                 // a full period (timers may be 5% early)
    QVERIFY(!m_timer->Enabled());
    QCOMPARE((*m_fake)->beeps(), 0);
    QCOMPARE(m_player->TempCopyPath, QDir(m_tempFolder).filePath(QStringLiteral("kopia_ansii.wav")));
}

// A sound asked for at once while a delayed one waits is played at once,
// and the delayed one is never played.
void TestPudlo::immediatePlayCancelsPendingDelayed()
{
    const QString zdanie = makeSound(QStringLiteral("zdanie.wav"), 440);
    const QString zle = makeSound(QStringLiteral("zle.wav"), 1000);
    passStartupTick();

    m_player->FileName = zdanie;
    m_player->Delayed = true;
    m_player->Play();
    QTest::qWait(100);
    QVERIFY2(m_playedBeforeTick.size() == 1, "the tick came before the immediate play (a stalled machine?)");
    m_player->FileName = zle;
    m_player->Delayed = false;
    m_player->Play();
    QCOMPARE((*m_fake)->soundVoice.names(), QStringList{zle});
    QVERIFY(!m_timer->Enabled());

    QTest::qWait(1700);  // past the tick the delayed request would have had
    QCOMPARE((*m_fake)->soundVoice.names(), QStringList{zle});
    QCOMPARE(m_playedBeforeTick.size(), 1);  // only the start-up tick came
    QCOMPARE((*m_fake)->beeps(), 0);
}

// A second delayed request within the period does not restart the timer:
// one playback, of the later file, at the tick of the first request.
void TestPudlo::twoDelayedRequestsGiveOnePlayOfTheLater()
{
    const QString pierwsze = makeSound(QStringLiteral("pierwsze.wav"), 440);
    const QString drugie = makeSound(QStringLiteral("drugie.wav"), 660);
    passStartupTick();

    m_player->FileName = pierwsze;
    m_player->Delayed = true;
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    m_player->Play();
    QTest::qWait(300);
    QVERIFY2(m_playedBeforeTick.size() == 1, "the tick came before the second request (a stalled machine?)");
    m_player->FileName = drugie;
    m_player->Play();
    // Not restarted: what remains is the first request's period (which a
    // coarse timer may stretch by 5%), less the time since; a restarted
    // timer would have about 750 ms to go.
    QVERIFY2(m_timer->remainingTime() <= 790 - sinceFirst.elapsed(),
             qPrintable(QString::number(m_timer->remainingTime())));

    QTRY_COMPARE_WITH_TIMEOUT((*m_fake)->soundVoice.played.size(), 1, 10000);
    QTest::qWait(1600);
    QCOMPARE((*m_fake)->soundVoice.names(), QStringList{drugie});
    QCOMPARE(m_playedBeforeTick.size(), 2);
    QVERIFY(!m_timer->Enabled());
    QCOMPARE(readFile(m_player->TempCopyPath), readFile(drugie));
}

void TestPudlo::failuresBeepOnceAndShowNothing_data()
{
    QTest::addColumn<QString>("fileName");  // "@sound" = a good sound file
    QTest::addColumn<QString>("temp");      // "@temp" = the test's temporary folder
    QTest::addColumn<bool>("delayed");

    const bool root = geteuid() == 0;
    QTest::newRow("empty FileName") << QString() << "@temp" << false;
    QTest::newRow("empty FileName, delayed") << QString() << "@temp" << true;
    QTest::newRow("missing file") << "nie_ma.wav" << "@temp" << false;
    QTest::newRow("missing file, delayed") << "nie_ma.wav" << "@temp" << true;
    QTest::newRow("FileName is a folder") << "folder" << "@temp" << false;
    QTest::newRow("not a sound") << "tekst.wav" << "@temp" << false;
    QTest::newRow("TEMP folder missing") << "@sound" << "brak/folderu" << false;
    QTest::newRow("TEMP folder missing, delayed") << "@sound" << "brak/folderu" << true;
    QTest::newRow("TEMP is a file") << "@sound" << "tekst.wav" << false;
    // Root writes into any folder whatever its mode; /sys takes no new files from anyone.
    QTest::newRow("TEMP folder read-only") << "@sound" << (root ? "/sys" : "tylko_do_odczytu") << false;
}

// Every failure gives one beep (on the beep voice), shows nothing, plays
// nothing, switches the timer off, and leaves FileName and Delayed alone.
void TestPudlo::failuresBeepOnceAndShowNothing()
{
    QFETCH(QString, fileName);
    QFETCH(QString, temp);
    QFETCH(bool, delayed);

    QVERIFY(QDir().mkpath(m_work->filePath(QStringLiteral("folder"))));
    QFile text(m_work->filePath(QStringLiteral("tekst.wav")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("To nie jest dzwiek, tylko tekst.\n");
    text.close();
    const QString readOnly = m_work->filePath(QStringLiteral("tylko_do_odczytu"));
    QVERIFY(QDir().mkpath(readOnly));
    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    const QString sound = makeSound(QStringLiteral("dobry.wav"), 440);
    if (fileName == QLatin1String("@sound"))
        fileName = sound;
    else if (!fileName.isEmpty())
        fileName = m_work->filePath(fileName);
    if (temp == QLatin1String("@temp"))
        temp = m_tempFolder;
    else if (QDir::isRelativePath(temp))
        temp = m_work->filePath(temp);
    EnvGuard env("TEMP", QFile::encodeName(temp));

    passStartupTick();
    m_player->FileName = fileName;
    m_player->Delayed = delayed;
    m_player->Play();
    if (delayed) {
        QCOMPARE((*m_fake)->beeps(), 0);  // the failure shows at the tick
        QTRY_COMPARE_WITH_TIMEOUT(m_playedBeforeTick.size(), 2, 10000);
    }
    QCOMPARE((*m_fake)->beeps(), 1);
    QCOMPARE((*m_fake)->beepVoice.played.first().name, QStringLiteral("beep"));
    QVERIFY((*m_fake)->soundVoice.played.isEmpty());
    QVERIFY((*m_fake)->messages.isEmpty());
    QVERIFY(!m_timer->Enabled());
    QCOMPARE(m_player->FileName, fileName);
    QCOMPARE(m_player->Delayed, delayed);
    QCOMPARE(m_player->TempCopyPath, QDir(temp).filePath(QStringLiteral("kopia_ansii.wav")));
    // No temporary file of a failed copy is left behind.
    const QStringList left = QDir(m_tempFolder).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left.isEmpty() || left == QStringList{QStringLiteral("kopia_ansii.wav")}, qPrintable(left.join(' ')));

    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestPudlo::copyHoldsLastPlayedFile_data()
{
    QTest::addColumn<QString>("temp");  // the TEMP value; "@temp" = the test's folder, "@unset" = not set
    QTest::addColumn<bool>("expectSystemTemp");

    QTest::newRow("TEMP set") << "@temp" << false;
    QTest::newRow("TEMP empty") << "" << true;
    QTest::newRow("TEMP unset") << "@unset" << true;
}

// Each play copies the file to "kopia_ansii.wav" in TEMP (or in the
// system's temporary folder when TEMP is unset or empty), plays the
// decoded copy, and leaves the copy behind holding the last file played.
void TestPudlo::copyHoldsLastPlayedFile()
{
    QFETCH(QString, temp);
    QFETCH(bool, expectSystemTemp);

    // The system's temporary folder is taken from TMPDIR: point it into the test's folder.
    const QString systemTemp = m_work->filePath(QStringLiteral("system_tmp"));
    QVERIFY(QDir().mkpath(systemTemp));
    EnvGuard tmpdir("TMPDIR", QFile::encodeName(systemTemp));
    std::optional<QByteArray> value = QFile::encodeName(temp == QLatin1String("@temp") ? m_tempFolder : temp);
    if (temp == QLatin1String("@unset"))
        value.reset();
    EnvGuard env("TEMP", value);
    const QString folder = expectSystemTemp ? QDir::tempPath() : m_tempFolder;
    QCOMPARE(QFileInfo(tempFolder()).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());

    const QString oklaski = makeSound(QStringLiteral("oklaski.wav"), 440);
    const QString zle = makeSound(QStringLiteral("zle.wav"), 1000);
    for (const QString &file : {oklaski, zle}) {
        m_player->FileName = file;
        m_player->Delayed = false;
        m_player->Play();
    }

    const QString copy = QDir(folder).filePath(QStringLiteral("kopia_ansii.wav"));
    QCOMPARE(m_player->TempCopyPath, copy);
    QCOMPARE(readFile(copy), readFile(zle));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kopia_ansii.wav")});
    QCOMPARE((*m_fake)->soundVoice.names(), (QStringList{oklaski, zle}));
    const Sound played = (*m_fake)->soundVoice.played.last();
    QCOMPARE(played.format.sampleRate(), 22050);
    QVERIFY(played.samples == toBytes(tone(1000, 22050, 1, 2205)));
    QCOMPARE((*m_fake)->beeps(), 0);
    QVERIFY(!m_timer->Enabled());
}

void TestPudlo::plantedLinkIsReplacedNotFollowed_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file") << true;
    QTest::newRow("link to a missing file") << false;
}

// A link planted at the copy's name is replaced by the copy; the file it
// points to is neither changed nor created.
void TestPudlo::plantedLinkIsReplacedNotFollowed()
{
    QFETCH(bool, targetExists);
    const QString victim = m_work->filePath(QStringLiteral("cenny_plik.txt"));
    const QByteArray precious = "Nie wolno mnie nadpisac.\n";
    if (targetExists) {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(precious);
    }
    const QString copy = QDir(m_tempFolder).filePath(QStringLiteral("kopia_ansii.wav"));
    QVERIFY(QFile::link(victim, copy));

    const QString sound = makeSound(QStringLiteral("dobry.wav"), 440);
    m_player->FileName = sound;
    m_player->Play();

    QCOMPARE((*m_fake)->soundVoice.names(), QStringList{sound});
    QVERIFY(!QFileInfo(copy).isSymLink());
    QVERIFY(QFileInfo(copy).isFile());
    QCOMPARE(readFile(copy), readFile(sound));
    if (targetExists)
        QCOMPARE(readFile(victim), precious);
    else
        QVERIFY(!QFileInfo::exists(victim));
}

// A recording with Polish letters in its name and folder plays, and what
// plays is its own samples.
void TestPudlo::polishNamesPlay()
{
    const QString path = makeSound(QStringLiteral("Źródła ąęłńóśźż/To jest piłka.wav"), 660);
    QVERIFY(QFileInfo(path).isFile());
    m_player->FileName = path;
    m_player->Play();

    QCOMPARE((*m_fake)->soundVoice.names(), QStringList{path});
    QVERIFY((*m_fake)->soundVoice.played.first().samples == toBytes(tone(660, 22050, 1, 2205)));
    QCOMPARE((*m_fake)->beeps(), 0);
    QCOMPARE(readFile(m_player->TempCopyPath), readFile(path));
}

QTEST_GUILESS_MAIN(TestPudlo)
#include "tst_pudlo.moc"
