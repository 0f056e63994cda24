// The sound player's rules, through the real event loop, a real 750 ms
// delay timer and real files; only the audio voices are recording fakes.

#include "fake_platform.h"
#include "other_users.h"
#include "test_sounds.h"
#include "ttimer.h"
#include "u_pudlo.h"
#include "wav.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zd;
using namespace zd::test;

namespace {

const QString kCopy = QStringLiteral("kopia_ansii.wav");
// A third user, for when the second one plays: a uid with no account,
// which the system treats as any other user.
constexpr uint kThird = 4242;

// The name of a user's own folder in the system's temporary folder.
QString perUserName(uint uid) { return QStringLiteral("zdaniomat-%1").arg(uid); }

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

// Runs a command as user `uid` in `folder`, with XDG_RUNTIME_DIR unset,
// `folder` as the system's temporary folder, and TEMP unset or, when
// given, `temp`. Its exit code, or -1 when it did not finish; `output`
// receives what it printed.
int runAs(uint uid, const QStringList &command, const QString &folder, QByteArray *output = nullptr,
          const QString &temp = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TEMP"));
    if (!temp.isEmpty())
        env.insert(QStringLiteral("TEMP"), temp);
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), folder);
    return runAsUser(uid, command, folder, env, output);
}

// The second user, with TEMP and XDG_RUNTIME_DIR unset.
int runAsNobody(const QStringList &command, const QString &folder, QByteArray *output = nullptr)
{
    return runAs(kNobody, command, folder, output);
}

// The hash of a played sound's samples, as zd_play_copy prints it.
QByteArray samplesHash(const QByteArray &samples)
{
    return QCryptographicHash::hash(samples, QCryptographicHash::Sha1).toHex();
}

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
    void eachUserHasOwnCopy_data();
    void eachUserHasOwnCopy();
    void perUserFolderRefused_data();
    void perUserFolderRefused();
    void perUserFolderSwappedForLinkWhilePlaying();
    void swappedFolderNeverChangesWhatPlays_data();
    void swappedFolderNeverChangesWhatPlays();
    void sharedTempGetsAFolderOfTheUsersOwn_data();
    void sharedTempGetsAFolderOfTheUsersOwn();

private:
    // A sound file of `freq` Hz (0.1 s, 22.05 kHz mono) in the work folder.
    QString makeSound(const QString &relativePath, double freq);
    void startTimer();
    // Waits until the delay timer's start-up tick has passed.
    void passStartupTick();
    // A system's temporary folder as on a shared machine, sticky and
    // writable by everyone (1777), in a work folder every user can pass.
    QString makeSharedTemp();
    // Neither TEMP nor XDG_RUNTIME_DIR set, and `folder` as the system's
    // temporary folder, until the test ends.
    void useOnlySystemTemp(const QString &folder);

    std::optional<FakePlatformScope> m_fake;
    std::optional<QTemporaryDir> m_work;
    std::optional<EnvGuard> m_temp;
    std::optional<EnvGuard> m_noTemp, m_noRuntime, m_tmpdir;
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
    // The user's own TEMP, which the player writes in directly, whatever the umask.
    QCOMPARE(::chmod(QFile::encodeName(m_tempFolder).constData(), 0700), 0);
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
    m_tmpdir.reset();
    m_noRuntime.reset();
    m_noTemp.reset();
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

QString TestPudlo::makeSharedTemp()
{
    const QString shared = m_work->filePath(QStringLiteral("tmp"));
    if (::chmod(QFile::encodeName(m_work->path()).constData(), 0711) != 0 || !QDir().mkpath(shared)
        || ::chmod(QFile::encodeName(shared).constData(), 01777) != 0)
        return {};
    return shared;
}

void TestPudlo::useOnlySystemTemp(const QString &folder)
{
    m_noTemp.emplace("TEMP", std::nullopt);
    m_noRuntime.emplace("XDG_RUNTIME_DIR", std::nullopt);
    m_tmpdir.emplace("TMPDIR", QFile::encodeName(folder));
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
    QTest::addColumn<QString>("temp");      // the TEMP value; "@temp" = the test's folder, "@unset" = not set
    QTest::addColumn<QString>("runtime");   // XDG_RUNTIME_DIR; "@run" = a folder of the test's, "@unset" = not set
    QTest::addColumn<QString>("expected");  // the copy's folder: "temp", "runtime" or "perUser"

    QTest::newRow("TEMP set") << "@temp" << "@run" << "temp";
    QTest::newRow("TEMP empty") << "" << "@unset" << "perUser";
    QTest::newRow("TEMP unset") << "@unset" << "@unset" << "perUser";
    QTest::newRow("TEMP empty, XDG_RUNTIME_DIR set") << "" << "@run" << "runtime";
    QTest::newRow("TEMP unset, XDG_RUNTIME_DIR set") << "@unset" << "@run" << "runtime";
    QTest::newRow("TEMP unset, XDG_RUNTIME_DIR empty") << "@unset" << "" << "perUser";
}

// Each play copies the file to "kopia_ansii.wav" in TEMP (or, when TEMP is
// unset or empty, in XDG_RUNTIME_DIR, or when that is unset or empty too in
// the user's own folder "zdaniomat-<uid>" in the system's temporary folder,
// made with mode 0700), plays the decoded copy, and leaves the copy behind
// holding the last file played. Nothing else is written.
void TestPudlo::copyHoldsLastPlayedFile()
{
    QFETCH(QString, temp);
    QFETCH(QString, runtime);
    QFETCH(QString, expected);

    // The system's temporary folder is taken from TMPDIR: point it into the test's folder.
    const QString systemTemp = m_work->filePath(QStringLiteral("system_tmp"));
    QVERIFY(QDir().mkpath(systemTemp));
    EnvGuard tmpdir("TMPDIR", QFile::encodeName(systemTemp));
    std::optional<QByteArray> value = QFile::encodeName(temp == QLatin1String("@temp") ? m_tempFolder : temp);
    if (temp == QLatin1String("@unset"))
        value.reset();
    EnvGuard env("TEMP", value);
    const QString runFolder = m_work->filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(runFolder));
    QCOMPARE(::chmod(QFile::encodeName(runFolder).constData(), 0700), 0);  // the session's own, whatever the umask
    std::optional<QByteArray> runValue = QFile::encodeName(runtime == QLatin1String("@run") ? runFolder : runtime);
    if (runtime == QLatin1String("@unset"))
        runValue.reset();
    EnvGuard runtimeEnv("XDG_RUNTIME_DIR", runValue);
    const QString perUser = QDir(QDir::tempPath()).filePath(perUserName(::getuid()));
    const QString folder = expected == QLatin1String("temp")      ? m_tempFolder
                           : expected == QLatin1String("runtime") ? runFolder
                                                                  : perUser;
    QVERIFY(!QFileInfo::exists(perUser));  // the player makes it

    const QString oklaski = makeSound(QStringLiteral("oklaski.wav"), 440);
    const QString zle = makeSound(QStringLiteral("zle.wav"), 1000);
    for (const QString &file : {oklaski, zle}) {
        m_player->FileName = file;
        m_player->Delayed = false;
        m_player->Play();
    }
    QCOMPARE(QFileInfo(tempFolder()).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());

    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (folder == perUser) {
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(perUser).constData(), &st), 0);
        QCOMPARE(st.st_mode, mode_t(S_IFDIR | 0700));
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(QDir(systemTemp).entryList(everything), QStringList{perUserName(::getuid())});
    } else {
        QCOMPARE(QDir(systemTemp).entryList(everything), QStringList());
    }
    if (folder != runFolder)
        QCOMPARE(QDir(runFolder).entryList(everything), QStringList());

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

void TestPudlo::eachUserHasOwnCopy_data()
{
    QTest::addColumn<bool>("forReal");
    QTest::newRow("another uid") << false;
    QTest::newRow("a second user for real") << true;
}

// With neither TEMP nor XDG_RUNTIME_DIR set, two users of one machine
// sharing a sticky system temporary folder both hear their sounds, the
// second after the first: each copy goes to its user's own folder and
// holds that user's sound. The second user is another uid given to the
// player or, when the test runs as root, the user "nobody" for real.
void TestPudlo::eachUserHasOwnCopy()
{
    QFETCH(bool, forReal);
    if (forReal) {
        const QString why = cannotActAsOtherUsers();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    const QString shared = makeSharedTemp();
    QVERIFY(!shared.isEmpty());
    useOnlySystemTemp(shared);
    const QString mine = makeSound(QStringLiteral("dzwieki/moje.wav"), 440);
    const QString theirs = makeSound(QStringLiteral("dzwieki/cudze.wav"), 880);

    // The first user: the test's own.
    const uint me = ::getuid();
    const QString myFolder = QDir(shared).filePath(perUserName(me));
    m_player->FileName = mine;
    m_player->Play();
    QCOMPARE(m_player->TempCopyPath, QDir(myFolder).filePath(kCopy));
    QCOMPARE((*m_fake)->soundVoice.names(), QStringList{mine});
    QCOMPARE((*m_fake)->beeps(), 0);

    // The second user.
    const uint other = forReal ? kNobody : me + 4242;
    const uint otherOwner = forReal ? kNobody : ::geteuid();
    QString otherCopy;
    if (forReal) {
        // The player as its own program, where the second user can run it.
        const QString program = m_work->filePath(QStringLiteral("zd_play_copy"));
        QVERIFY(QFile::copy(QStringLiteral(ZD_PLAY_COPY), program));
        QVERIFY(::chmod(QFile::encodeName(program).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(QFileInfo(theirs).absolutePath()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(theirs).constData(), 0644) == 0);
        QByteArray printed;
        QCOMPARE(runAsNobody({program, theirs}, shared, &printed), 0);  // 0: played, 1: the failure beep
        otherCopy = QString::fromLocal8Bit(printed).trimmed();
    } else {
        TMediaPlayerSki second;
        second.setTempUser({other, shared});
        second.FileName = theirs;
        second.Play();
        QCOMPARE((*m_fake)->soundVoice.names(), (QStringList{mine, theirs}));
        QCOMPARE((*m_fake)->beeps(), 0);
        otherCopy = second.TempCopyPath;
    }
    const QString otherFolder = QDir(shared).filePath(perUserName(other));
    QCOMPARE(otherCopy, QDir(otherFolder).filePath(kCopy));

    // Each copy in its user's own folder (0700) with that user's sound.
    QStringList folders{perUserName(me), perUserName(other)};
    folders.sort();
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), folders);
    QCOMPARE(readFile(QDir(myFolder).filePath(kCopy)), readFile(mine));
    QCOMPARE(readFile(otherCopy), readFile(theirs));
    for (const auto &[folder, owner] : {std::pair{myFolder, uint(::geteuid())}, std::pair{otherFolder, otherOwner}}) {
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode, mode_t(S_IFDIR | 0700));
        QCOMPARE(uint(st.st_uid), owner);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{kCopy});
        QCOMPARE(::lstat(QFile::encodeName(QDir(folder).filePath(kCopy)).constData(), &st), 0);
        QCOMPARE(uint(st.st_uid), owner);
    }

    // The first user plays on after the second.
    m_player->FileName = theirs;
    m_player->Play();
    QCOMPARE((*m_fake)->beeps(), 0);
    QCOMPARE(readFile(QDir(myFolder).filePath(kCopy)), readFile(theirs));
}

void TestPudlo::perUserFolderRefused_data()
{
    QTest::addColumn<QString>("plant");  // what has the per-user folder's name
    QTest::newRow("a link to a folder") << "link";
    QTest::newRow("a link to a missing folder") << "dangling link";
    QTest::newRow("a group-writable folder") << "0770";
    QTest::newRow("an other-writable folder") << "0707";
    QTest::newRow("another user's folder") << "chown";
    QTest::newRow("a folder made by a second user") << "second user's folder";
    QTest::newRow("a link made by a second user") << "second user's link";
}

// With neither TEMP nor XDG_RUNTIME_DIR set, whatever has the per-user
// folder's name without being the user's own private folder is refused:
// the failure beep, nothing played, nothing written anywhere (least of all
// where a link points), and the planted thing left as it was.
void TestPudlo::perUserFolderRefused()
{
    QFETCH(QString, plant);
    const bool bySecondUser = plant.startsWith(QLatin1String("second user"));
    if (plant == QLatin1String("chown") && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    if (bySecondUser) {
        const QString why = cannotActAsOtherUsers();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    const QString shared = makeSharedTemp();
    QVERIFY(!shared.isEmpty());
    useOnlySystemTemp(shared);
    const QString sound = makeSound(QStringLiteral("dzwieki/dobry.wav"), 440);

    const QString name = QDir(shared).filePath(perUserName(::getuid()));
    const QByteArray encoded = QFile::encodeName(name);
    const QString target = m_work->filePath(QStringLiteral("cel"));  // where a link points
    if (plant != QLatin1String("dangling link"))
        QVERIFY(QDir().mkpath(target));
    if (plant.endsWith(QLatin1String("link")) && !bySecondUser) {
        QVERIFY(QFile::link(target, name));
    } else if (plant.startsWith(QLatin1Char('0'))) {
        QCOMPARE(::mkdir(encoded.constData(), 0700), 0);
        QCOMPARE(::chmod(encoded.constData(), mode_t(plant.toUInt(nullptr, 8))), 0);
    } else if (plant == QLatin1String("chown")) {
        QCOMPARE(::mkdir(encoded.constData(), 0700), 0);
        QCOMPARE(::chown(encoded.constData(), kNobody, kNobody), 0);
    } else if (plant == QLatin1String("second user's folder")) {
        QCOMPARE(runAsNobody({QStringLiteral("mkdir"), QStringLiteral("-m"), QStringLiteral("0700"), name}, shared), 0);
    } else {
        QCOMPARE(runAsNobody({QStringLiteral("ln"), QStringLiteral("-s"), target, name}, shared), 0);
    }
    const QString planted = lstatLine(name);
    QVERIFY(!planted.isEmpty());
    if (bySecondUser)
        QVERIFY2(planted.contains(QStringLiteral(" owner %1 ").arg(kNobody)), qPrintable(planted));
    const auto before = snapshot(m_work->path());

    m_player->FileName = sound;
    m_player->Play();

    QCOMPARE((*m_fake)->beeps(), 1);
    QVERIFY((*m_fake)->soundVoice.played.isEmpty());
    QCOMPARE(m_player->TempCopyPath, QDir(name).filePath(kCopy));
    QCOMPARE(lstatLine(name), planted);
    QCOMPARE(differences(before, snapshot(m_work->path())), QStringList());
    if (plant == QLatin1String("dangling link"))
        QVERIFY(!QFileInfo::exists(target));
}

// The per-user folder and a link to another folder trade names again and
// again while sounds play: each play either writes into the very folder it
// checked or gives the failure beep, and nothing ever lands where the link
// points.
void TestPudlo::perUserFolderSwappedForLinkWhilePlaying()
{
#ifdef RENAME_EXCHANGE
    const QString systemTemp = m_work->filePath(QStringLiteral("system_tmp"));
    QVERIFY(QDir().mkpath(systemTemp));
    useOnlySystemTemp(systemTemp);
    const QString sound = makeSound(QStringLiteral("dobry.wav"), 440);
    const QString target = m_work->filePath(QStringLiteral("cel"));
    QVERIFY(QDir().mkpath(target));

    m_player->FileName = sound;
    m_player->Play();  // makes the per-user folder
    QCOMPARE((*m_fake)->beeps(), 0);
    const QByteArray folder = QFile::encodeName(QDir(systemTemp).filePath(perUserName(::getuid())));
    const QByteArray link = QFile::encodeName(QDir(systemTemp).filePath(QStringLiteral("link")));
    QVERIFY(QFile::link(target, QFile::decodeName(link)));

    std::atomic<bool> stop = false;
    std::atomic<int> swaps = 0;
    std::thread swapper([&] {
        while (!stop) {
            if (::renameat2(AT_FDCWD, folder.constData(), AT_FDCWD, link.constData(), RENAME_EXCHANGE) == 0)
                ++swaps;
            // Each state lasts from nothing to about a play's time.
            std::this_thread::sleep_for(std::chrono::microseconds(swaps % 7 * 10));
        }
    });
    // Thousands of plays over hundreds of swaps, however busy the machine.
    QElapsedTimer clock;
    clock.start();
    int plays = 1;
    while ((plays < 3000 || swaps < 300 || (*m_fake)->soundVoice.played.size() < 10) && clock.elapsed() < 20000) {
        m_player->Play();
        ++plays;
    }
    stop = true;
    swapper.join();

    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QCOMPARE(QDir(target).entryList(everything), QStringList());
    // The folder, under whichever of the two names it ended, holds the copy and no leftover.
    const QString real = QFile::decodeName(QFileInfo(QFile::decodeName(folder)).isSymLink() ? link : folder);
    QVERIFY(!QFileInfo(real).isSymLink());
    QCOMPARE(QDir(real).entryList(everything), QStringList{kCopy});
    QCOMPARE((*m_fake)->soundVoice.played.size() + (*m_fake)->beeps(), plays);
    QVERIFY2(swaps >= 300, qPrintable(QString::number(swaps)));
    // The folder was found in place now and then, and played from.
    QVERIFY((*m_fake)->soundVoice.played.size() >= 10);
    QVERIFY((*m_fake)->messages.isEmpty());
#else
    QSKIP("swapping two names at once needs renameat2(RENAME_EXCHANGE)");
#endif
}

void TestPudlo::swappedFolderNeverChangesWhatPlays_data()
{
    QTest::addColumn<QString>("swapped");  // what trades names with the per-user folder
    QTest::newRow("another user's folder") << "other user";
    QTest::newRow("a folder others may write in") << "0777";
    QTest::newRow("a link to a folder") << "link";
    QTest::newRow("another private folder of the user's") << "own";
}

// The per-user folder trades names again and again with a second real
// folder that holds a copy of another sound, while two sounds are played
// in turn: whatever the names were when a copy was written and when it
// was decoded, every sound played is the one asked for, sample for sample,
// and a second folder that is not the user's own private one is never
// written in. The swapping stops after a fixed number of trades.
void TestPudlo::swappedFolderNeverChangesWhatPlays()
{
#ifdef RENAME_EXCHANGE
    QFETCH(QString, swapped);
    if (swapped == QLatin1String("other user") && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    const QString systemTemp = m_work->filePath(QStringLiteral("system_tmp"));
    QVERIFY(QDir().mkpath(systemTemp));
    useOnlySystemTemp(systemTemp);
    const QString first = makeSound(QStringLiteral("pierwszy.wav"), 440);
    const QString second = makeSound(QStringLiteral("drugi.wav"), 660);
    const QString foreign = makeSound(QStringLiteral("cudzy.wav"), 880);
    const QHash<QString, QByteArray> expected{{first, toBytes(tone(440, 22050, 1, 2205))},
                                              {second, toBytes(tone(660, 22050, 1, 2205))}};

    m_player->FileName = first;
    m_player->Play();  // makes the per-user folder
    QCOMPARE((*m_fake)->beeps(), 0);
    const QByteArray folder = QFile::encodeName(QDir(systemTemp).filePath(perUserName(::getuid())));

    // The second folder, under the name "inny" beside the per-user folder.
    const QString otherName = QDir(systemTemp).filePath(QStringLiteral("inny"));
    const QString otherFolder = swapped == QLatin1String("link") ? m_work->filePath(QStringLiteral("cel")) : otherName;
    QVERIFY(QDir().mkpath(otherFolder));
    const QString otherCopy = QDir(otherFolder).filePath(kCopy);
    QVERIFY(QFile::copy(foreign, otherCopy));
    const QByteArray otherEncoded = QFile::encodeName(otherFolder);
    if (swapped == QLatin1String("link")) {
        QVERIFY(QFile::link(otherFolder, otherName));
    } else if (swapped == QLatin1String("other user")) {
        QCOMPARE(::chown(QFile::encodeName(otherCopy).constData(), kNobody, kNobody), 0);
        QCOMPARE(::chown(otherEncoded.constData(), kNobody, kNobody), 0);
        QCOMPARE(::chmod(otherEncoded.constData(), 0755), 0);
    } else if (swapped == QLatin1String("0777")) {
        QCOMPARE(::chmod(otherEncoded.constData(), 0777), 0);
    } else {
        QCOMPARE(::chmod(otherEncoded.constData(), 0700), 0);
    }
    const auto otherBefore = snapshot(otherFolder);
    const QByteArray other = QFile::encodeName(otherName);

    constexpr int kTrades = 2000;  // even: each name ends where it began
    std::atomic<bool> done = false;
    std::atomic<int> trades = 0;
    std::thread swapper([&] {
        for (int i = 0; i < kTrades; ++i) {
            if (::renameat2(AT_FDCWD, folder.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE) == 0)
                ++trades;
            // Each state lasts from nothing to about a play's time.
            std::this_thread::sleep_for(std::chrono::microseconds(i % 7 * 10));
        }
        done = true;
    });
    int plays = 1;
    while (!done) {
        m_player->FileName = plays % 2 ? second : first;
        m_player->Play();
        ++plays;
    }
    swapper.join();
    QCOMPARE(trades.load(), kTrades);

    // Back under its own name, the folder is played from again.
    const int beeps = (*m_fake)->beeps();
    m_player->FileName = second;
    m_player->Play();
    ++plays;
    QCOMPARE((*m_fake)->beeps(), beeps);
    QCOMPARE((*m_fake)->soundVoice.names().last(), second);

    const QList<Sound> &played = (*m_fake)->soundVoice.played;
    QStringList wrong;
    for (const Sound &sound : played) {
        QVERIFY2(expected.contains(sound.name), qPrintable(sound.name));
        if (sound.samples == expected.value(sound.name))
            continue;
        const QString heard = sound.samples == toBytes(tone(880, 22050, 1, 2205)) ? QStringLiteral("the second folder's")
                              : expected.values().contains(sound.samples)        ? QStringLiteral("the other sound")
                                                                                 : QStringLiteral("something else");
        wrong << QStringLiteral("asked for %1, heard %2").arg(QFileInfo(sound.name).fileName(), heard);
    }
    qInfo("%d plays, %d played, %d beeps", plays, int(played.size()), (*m_fake)->beeps());
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 of %2 played sounds were not the one asked for, e.g. %3")
                                             .arg(wrong.size())
                                             .arg(played.size())
                                             .arg(wrong.value(0))));
    QCOMPARE(played.size() + (*m_fake)->beeps(), plays);
    QVERIFY((*m_fake)->messages.isEmpty());
    if (swapped != QLatin1String("own")) {
        QCOMPARE(differences(otherBefore, snapshot(otherFolder)), QStringList());
        QCOMPARE(readFile(otherCopy), readFile(foreign));
    }
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QCOMPARE(QDir(QFile::decodeName(folder)).entryList(everything), QStringList{kCopy});
#else
    QSKIP("swapping two names at once needs renameat2(RENAME_EXCHANGE)");
#endif
}

void TestPudlo::sharedTempGetsAFolderOfTheUsersOwn_data()
{
    QTest::addColumn<bool>("playerIsRoot");  // else the second user plays and a third plants
    QTest::addColumn<QString>("plant");      // what the other user leaves at the copy's name in TEMP
    for (const bool root : {true, false}) {
        const char *who = root ? "root plays" : "an ordinary user plays";
        QTest::addRow("%s, another user's file at the name", who) << root << "file";
        QTest::addRow("%s, another user's link to their file", who) << root << "their link";
        QTest::addRow("%s, another user's link to the player's file", who) << root << "victim link";
    }
}

// TEMP names a folder every user may write in, sticky as /tmp is, where
// another user has left something at the copy's name: the player makes its
// copy in a folder of its user's own in TEMP, "zdaniomat-<uid>" (0700), and
// plays its sound sample for sample; what the other user left, and a file
// of the player's a link points to, stay as they were. The player is the
// test's own user (root) or, run for real through setpriv, the second user
// with a third one planting.
void TestPudlo::sharedTempGetsAFolderOfTheUsersOwn()
{
    QFETCH(bool, playerIsRoot);
    QFETCH(QString, plant);
    const QString why = cannotActAsOtherUsers();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    const uint player = playerIsRoot ? 0 : kNobody;
    const uint planter = playerIsRoot ? kNobody : kThird;
    const QString shared = makeSharedTemp();
    QVERIFY(!shared.isEmpty());
    EnvGuard runtime("XDG_RUNTIME_DIR", std::nullopt);

    const QString sounds = m_work->filePath(QStringLiteral("dzwieki"));
    const QString mine = makeSound(QStringLiteral("dzwieki/moje.wav"), 440);
    const QString theirs = makeSound(QStringLiteral("dzwieki/cudze.wav"), 880);
    QCOMPARE(::chmod(QFile::encodeName(sounds).constData(), 0755), 0);
    for (const QString &file : {mine, theirs})
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    const QString victim = m_work->filePath(QStringLiteral("cenny_plik.txt"));
    const QByteArray precious = "Nie wolno mnie nadpisac.\n";
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(precious), precious.size());
    }
    QCOMPARE(::chown(QFile::encodeName(victim).constData(), player, player), 0);

    // The other user's own file in TEMP, and what they leave at the copy's name.
    const QString theirFile = QDir(shared).filePath(QStringLiteral("cudzy.wav"));
    const QString atTheName = QDir(shared).filePath(kCopy);
    QCOMPARE(runAs(planter, {QStringLiteral("cp"), theirs, theirFile}, shared), 0);
    if (plant == QLatin1String("file"))
        QCOMPARE(runAs(planter, {QStringLiteral("cp"), theirs, atTheName}, shared), 0);
    else
        QCOMPARE(runAs(planter, {QStringLiteral("ln"), QStringLiteral("-s"),
                                 plant == QLatin1String("victim link") ? victim : theirFile, atTheName},
                       shared),
                 0);
    const QString planted = lstatLine(atTheName);
    QVERIFY2(planted.contains(QStringLiteral(" owner %1 ").arg(planter)), qPrintable(planted));
    const auto before = snapshot(shared);
    const QString victimBefore = lstatLine(victim);

    const QString ownFolder = QDir(shared).filePath(perUserName(player));
    QString copy;
    if (playerIsRoot) {
        EnvGuard temp("TEMP", QFile::encodeName(shared));
        m_player->FileName = mine;
        m_player->Play();
        QCOMPARE((*m_fake)->beeps(), 0);
        QCOMPARE((*m_fake)->soundVoice.names(), QStringList{mine});
        QVERIFY((*m_fake)->soundVoice.played.first().samples == toBytes(tone(440, 22050, 1, 2205)));
        copy = m_player->TempCopyPath;
    } else {
        const QString program = m_work->filePath(QStringLiteral("zd_play_copy"));
        QVERIFY(QFile::copy(QStringLiteral(ZD_PLAY_COPY), program));
        QCOMPARE(::chmod(QFile::encodeName(program).constData(), 0755), 0);
        QByteArray printed;
        // 0: played, 1: the failure beep
        QCOMPARE(runAs(player, {program, mine, QStringLiteral("--samples-hash")}, shared, &printed, shared), 0);
        const QList<QByteArray> lines = printed.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        copy = QFile::decodeName(lines[0]);
        QCOMPARE(lines[1], samplesHash(toBytes(tone(440, 22050, 1, 2205))));
    }

    QCOMPARE(copy, QDir(ownFolder).filePath(kCopy));
    QCOMPARE(readFile(copy), readFile(mine));
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(ownFolder).constData(), &st), 0);
    QCOMPARE(st.st_mode, mode_t(S_IFDIR | 0700));
    QCOMPARE(uint(st.st_uid), player);
    // Nothing but the player's own folder and its copy is new; the other
    // user's entries, and the player's file, are as they were.
    QStringList expectedChanges{QStringLiteral("new: ") + ownFolder, QStringLiteral("new: ") + copy};
    QStringList changes = differences(before, snapshot(shared));
    changes.sort();
    expectedChanges.sort();
    QCOMPARE(changes, expectedChanges);
    QCOMPARE(lstatLine(atTheName), planted);
    QCOMPARE(readFile(theirFile), readFile(theirs));
    QCOMPARE(lstatLine(victim), victimBefore);
    QCOMPARE(readFile(victim), precious);
}

QTEST_GUILESS_MAIN(TestPudlo)
#include "tst_sound_player.moc"
