// A school's PostgreSQL server, inside one process that
// tests/storage/with_postgres.sh runs on a server of its own, which this
// process stops with SIGSTOP (every one of its processes) and continues:
//
//   drop/well, drop/hung   the last word of a right answer placed (tapped)
//                          until the reward is heard (its sound handed to
//                          the audio voice), a child playing, with the
//                          server well and with it hung
//   tap/well, tap/hung     a tap on the child in "Kto ćwiczy?" until the
//                          exercise is on the screen (the exercise window's
//                          first frame), as the program's main goes
//   record/...             records on the school's server sent through a
//                          proxy that holds every message 1 ms each way:
//                          the round trips per record (the client's turns
//                          to speak, counted at the proxy), the writes of
//                          the local queue per record (commits in its
//                          write-ahead log), the time from a record kept
//                          to the server having it, and a bare prepared
//                          INSERT through the same proxy
//
//   zd_bench_school OUT.json RUNS SAMPLE_FOLDER
//
// OUT.json "-" writes the figures to the standard output.
//
// The windows are the program's own (program_windows.h); the platform is
// quiet but for its sound voice, which notes when each sound is handed
// to it.

#include "bench_platform.h"
#include "child_session.h"
#include "child_store.h"
#include "connection.h"
#include "frame.h"
#include "program_windows.h"
#include "record_queue.h"
#include "school_link.h"
#include "storage_under_test.h"
#include "tetykieta.h"
#include "typeface_substitutes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace zd;
using namespace zd::bench;
using zd::test::FrozenServer;
using zd::test::serverProcesses;
using Clock = std::chrono::steady_clock;

namespace {

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "zd_bench_school: %s\n", qPrintable(what));
    std::fflush(nullptr);
    std::_Exit(2);
}

double ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

bool runUntil(const std::function<bool()> &done, int timeoutMs = 30'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!done())
            QThread::usleep(100);
    }
    return true;
}

// The sound voice notes when each sound is handed to it.
class NotingVoice : public AudioVoice {
public:
    void play(const Sound &sound) override
    {
        const std::lock_guard lock(m_mutex);
        m_played.append({sound.name, Clock::now()});
    }
    void stop() override {}
    void clear()
    {
        const std::lock_guard lock(m_mutex);
        m_played.clear();
    }
    // When a sound whose name ends so was handed over, if it was.
    std::optional<Clock::time_point> playedAt(const QString &ending)
    {
        const std::lock_guard lock(m_mutex);
        for (const auto &[name, at] : m_played) {
            if (name.endsWith(ending))
                return at;
        }
        return std::nullopt;
    }

private:
    std::mutex m_mutex;
    QList<std::pair<QString, Clock::time_point>> m_played;
};

class SchoolPlatform : public QuietPlatform {
public:
    AudioVoice &voice(int number) override { return number == 0 ? sound : beep; }
    NotingVoice sound;
    NotingVoice beep;
};

SchoolPlatform *g_platform = nullptr;

// A point of the label where the pointer is on it and on no label lying
// over it.
QPoint pointOn(TFOperacje &w, TEtykieta *label)
{
    for (int y = label->height() / 2; y < label->height(); y += 3) {
        for (int x = 4; x < label->width(); x += 3) {
            const QPoint p = label->mapTo(&w, QPoint(x, y));
            if (w.childAt(p) == label)
                return p;
        }
    }
    return label->mapTo(&w, QPoint(2, 2));
}

void tap(TFOperacje &w, int word)
{
    TEtykieta *label = w.wordLabel(w.round().labelForWord(word));
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, pointOn(w, label));
}

// The words of the exercise on the screen tapped in their order; the time
// from the last tap to the reward handed to the voice.
double dropToReward(TFOperacje &w)
{
    const int words = w.round().wordCount();
    for (int k = 0; k + 1 < words; ++k)
        tap(w, k);
    g_platform->sound.clear();
    const Clock::time_point dropped = Clock::now();
    tap(w, words - 1);
    if (!w.round().solved())
        fail(QStringLiteral("the words tapped in order were not right"));
    if (!runUntil([] { return g_platform->sound.playedAt(QStringLiteral("oklaski.wav")).has_value(); }))
        fail(QStringLiteral("the reward was never heard"));
    const double taken = ms(dropped, *g_platform->sound.playedAt(QStringLiteral("oklaski.wav")));
    // The next exercise, as the child goes on.
    auto *next = control<QPushButton>(&w, "BDalej");
    if (!runUntil([next] { return next->isEnabled(); }))
        fail(QStringLiteral("\"---->\" never came"));
    QTest::mouseClick(next, Qt::LeftButton);
    return taken;
}

// The child named plays: the player as whoPlays() gives it, asked by name
// as --dziecko asks.
Player playerOf(const QString &name)
{
    auto who = whoPlays(name, QStringLiteral("/nonexistent/baza.conf"), [](const QList<Child> &) { return Choice{}; });
    if (!std::holds_alternative<Player>(who) || !std::get<Player>(who).child)
        fail(QStringLiteral("no child %1").arg(name));
    return std::move(std::get<Player>(who));
}

// `exercises` exercises of the child, each timed from the last word to the
// reward.
QList<double> dropTimes(int exercises)
{
    Player player = playerOf(QStringLiteral("Ala"));
    ProgramWindows windows;
    ChildSession session(*player.store, *player.child, windows.options, windows.exercise, *windows.settings);
    windows.exercise.show();
    if (!QTest::qWaitForWindowExposed(&windows.exercise))
        fail(QStringLiteral("the exercise window was not shown"));
    QList<double> times;
    for (int i = 0; i < exercises; ++i)
        times << dropToReward(windows.exercise);
    windows.exercise.close();
    return times;
}

// From a tap on the child in the real "Kto ćwiczy?" to the first frame of
// the exercise, the program's main's way.
double tapToExercise()
{
    Clock::time_point tapped{};
    auto who = whoPlays(QString(), QStringLiteral("/nonexistent/baza.conf"), [&](const QList<Child> &children) {
        const qint64 ala = std::find_if(children.cbegin(), children.cend(), [](const Child &c) {
                               return c.name == QLatin1String("Ala");
                           })->id;
        auto *poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, ala, &tapped] {
            QWidget *chooser = QApplication::activeModalWidget();
            if (!chooser || !chooser->windowHandle() || !chooser->windowHandle()->isExposed())
                return;
            auto *button = chooser->findChild<QAbstractButton *>(QStringLiteral("BDziecko_%1").arg(ala));
            if (!button)
                return;
            poll->stop();
            poll->deleteLater();
            tapped = Clock::now();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        poll->start();
        return showChildChooser(children, g_platform->availableScreenArea());
    });
    if (!std::holds_alternative<Player>(who) || !std::get<Player>(who).child)
        fail(QStringLiteral("the chooser gave no child"));
    Player player = std::move(std::get<Player>(who));
    std::optional<Clock::time_point> shown;
    {
        ProgramWindows windows;
        ChildSession session(*player.store, *player.child, windows.options, windows.exercise, *windows.settings);
        const FrameWatch watch(&windows.exercise, [&shown] {
            if (!shown)
                shown = Clock::now();
        });
        QTimer::singleShot(0, &windows.exercise, [&windows] { windows.exercise.show(); });
        if (!runUntil([&shown] { return shown.has_value(); }))
            fail(QStringLiteral("the exercise never came on the screen"));
        windows.exercise.close();
    }
    return ms(tapped, *shown);
}

// A proxy on a Unix socket in front of the server's, holding every message
// `delayUs` in each direction and counting the client's turns to speak
// (a message of the client's after one of the server's, or the first).
class Proxy {
public:
    Proxy(const QString &folder, const QString &serverSocket, int delayUs)
        : m_server(serverSocket)
        , m_delayUs(delayUs)
    {
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.s.PGSQL.5432"));
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_listener, 8) != 0)
            fail(QStringLiteral("the proxy cannot listen"));
        m_acceptor = std::thread([this] { accept(); });
    }
    ~Proxy()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        m_acceptor.join();
        for (std::thread &pump : m_pumps)
            pump.join();
        ::close(m_listener);
    }
    long turns() const { return m_turns.load(); }
    void resetTurns() { m_turns = 0; }

private:
    void accept()
    {
        for (;;) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, QFile::encodeName(m_server).constData(), sizeof address.sun_path);
            if (::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            m_pumps.emplace_back([this, client, server] { pump(client, server); });
        }
    }
    void pump(int client, int server)
    {
        bool serverSpokeLast = true;
        char buffer[65536];
        while (!m_stop) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(fds, 2, 200) <= 0)
                continue;
            for (int side = 0; side < 2; ++side) {
                if (!(fds[side].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t got = ::read(fds[side].fd, buffer, sizeof buffer);
                if (got <= 0) {
                    ::close(client);
                    ::close(server);
                    return;
                }
                if (side == 0 && serverSpokeLast)
                    ++m_turns;
                serverSpokeLast = side == 1;
                ::usleep(useconds_t(m_delayUs));
                const int to = side == 0 ? server : client;
                for (ssize_t sent = 0; sent < got;) {
                    const ssize_t n = ::write(to, buffer + sent, size_t(got - sent));
                    if (n <= 0)
                        return;
                    sent += n;
                }
            }
        }
        ::close(client);
        ::close(server);
    }

    QString m_server;
    int m_delayUs;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_turns{0};
    std::thread m_acceptor;
    std::vector<std::thread> m_pumps;
};

// The commits in an SQLite write-ahead log since its last reset: frames
// whose "database size after commit" is set, of the log's present salt.
int walCommits(const QString &wal)
{
    QFile file(wal);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 32)
        return 0;
    const auto be32 = [&bytes](qsizetype at) {
        return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16
               | quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
    };
    const quint32 pageSize = be32(8);
    const QByteArray salt = bytes.mid(16, 8);
    int commits = 0;
    for (qsizetype frame = 32; frame + 24 + qsizetype(pageSize) <= bytes.size(); frame += 24 + pageSize) {
        if (bytes.mid(frame + 8, 8) != salt)
            break;
        if (be32(frame + 4) != 0)
            ++commits;
    }
    return commits;
}

struct RecordFigures {
    double turnsPerRecord = 0;
    double queueWritesPerRecord = 0;
    QList<double> recordMs;
    QList<double> turnsEach;
    double bareTurns = 0;
    QList<double> bareMs;
};

RecordFigures recordFigures(const StorageLocation &direct, int records)
{
    QTemporaryDir proxyFolder;
    Proxy proxy(proxyFolder.path(), direct.server->host + QStringLiteral("/.s.PGSQL.5432"), 1000);
    StorageLocation through = direct;
    through.server->host = proxyFolder.path();
    RecordFigures figures;

    ChildStore store(through);
    if (!store.openWithLink(std::chrono::seconds(10), ChildStore::LinkUse::Background) || store.link()->isAway())
        fail(QStringLiteral("the link through the proxy: %1").arg(store.errorString()));
    const std::optional<Child> ala = store.findChild(QStringLiteral("Ala"));
    if (!ala)
        fail(QStringLiteral("no child Ala"));
    const auto keep = [&](int i) {
        ExerciseRecord record;
        record.childId = ala->id;
        record.childUuid = ala->uuid;
        record.sentence = QStringLiteral("To jest piłka");
        record.solveMs = 1000 + i;
        const Clock::time_point kept = Clock::now();
        if (!store.addRecord(record))
            fail(store.errorString());
        // Sent: the server has it, and only the next write takes it out.
        if (!runUntil([&] { return store.queuedRecords() == 0; }))
            fail(QStringLiteral("a record was never sent"));
        return ms(kept, Clock::now());
    };
    // The first records prepare the statement on the connection.
    for (int i = 0; i < 3; ++i)
        keep(i);
    const QString wal = store.location().queueFile + QStringLiteral("-wal");
    const int commitsBefore = walCommits(wal);
    proxy.resetTurns();
    for (int i = 0; i < records; ++i) {
        const long before = proxy.turns();
        figures.recordMs << keep(i);
        figures.turnsEach << double(proxy.turns() - before);
    }
    figures.turnsPerRecord = double(proxy.turns()) / records;
    figures.queueWritesPerRecord = double(walCommits(wal) - commitsBefore) / records;

    // The floor: a bare prepared INSERT of the same record, through the
    // same proxy, in a connection of its own.
    {
        QSqlDatabase db = addPostgresConnection(QStringLiteral("bare"), *through.server);
        QString error;
        if (!openPostgres(db, *through.server, &error))
            fail(error);
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO exercise_records (%1) VALUES (%2)")
                           .arg(QLatin1String(RecordColumns), QLatin1String(RecordPlaceholders)));
        const auto bare = [&](int i) {
            ExerciseRecord record;
            record.uuid = QUuid::createUuid();
            record.childId = ala->id;
            record.when = QDateTime::currentDateTimeUtc();
            record.sentence = QStringLiteral("To jest piłka");
            record.solveMs = 2000 + i;
            bindRecord(insert, record);
            const Clock::time_point start = Clock::now();
            if (!insert.exec())
                fail(QStringLiteral("the bare INSERT failed"));
            return ms(start, Clock::now());
        };
        bare(0);
        proxy.resetTurns();
        for (int i = 0; i < records; ++i)
            figures.bareMs << bare(i);
        figures.bareTurns = double(proxy.turns()) / records;
    }
    removeConnection(QStringLiteral("bare"));
    return figures;
}

QJsonArray array(const QList<double> &values)
{
    QJsonArray out;
    for (double v : values)
        out.append(v);
    return out;
}

void writeWav(const QString &path)
{
    // 0.2 s of 16-bit mono silence at 22 050 Hz.
    const quint32 samples = 4410;
    QByteArray wav("RIFF");
    const auto le32 = [&wav](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(char((v >> (8 * i)) & 0xff));
    };
    const auto le16 = [&wav](quint16 v) {
        wav.append(char(v & 0xff));
        wav.append(char(v >> 8));
    };
    le32(36 + samples * 2);
    wav.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(1);
    le32(22050);
    le32(44100);
    le16(2);
    le16(16);
    wav.append("data");
    le32(samples * 2);
    wav.append(QByteArray(int(samples * 2), '\0'));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 4)
        fail(QStringLiteral("usage: zd_bench_school OUT.json RUNS SAMPLE_FOLDER"));
    const QString out = QString::fromLocal8Bit(argv[1]);
    const int runs = std::max(1, std::atoi(argv[2]));
    const QString sample = QString::fromLocal8Bit(argv[3]);
    if (!qEnvironmentVariableIsSet(DatabaseEnvironmentVariable) || serverProcesses().isEmpty())
        fail(QStringLiteral("run me with tests/storage/with_postgres.sh"));
    // The bounds a school may write into its address, short, so that a
    // start with the server hung lasts two seconds, not five.
    qputenv(DatabaseEnvironmentVariable, qgetenv(DatabaseEnvironmentVariable) + "&connect_timeout=2");
    SchoolPlatform platform;
    g_platform = &platform;
    installPlatform(&platform);
    installTypefaceSubstitutes();

    // The working folder: "Zasoby" with one picture of three words and
    // the feedback sounds.
    QTemporaryDir home;
    const QString library = home.filePath(QStringLiteral("Zasoby"));
    if (!QDir().mkpath(library)
        || !QFile::copy(sample + QStringLiteral("/Zasoby/To jest piłka.jpg"), library + QStringLiteral("/To jest piłka.jpg")))
        fail(QStringLiteral("cannot make the library from %1").arg(sample));
    writeWav(library + QStringLiteral("/oklaski.wav"));
    writeWav(library + QStringLiteral("/zle.wav"));
    QDir::setCurrent(home.path());

    QString error;
    const std::optional<StorageLocation> location = chooseStorageLocation(QStringLiteral("/nonexistent"), &error);
    if (!location)
        fail(error);
    {
        ChildStore setup(*location);
        if (!setup.open())
            fail(setup.errorString());
        for (const Child &child : setup.children().value_or(QList<Child>()))
            setup.removeChild(child.id);
        const std::optional<Child> ala = setup.addChild(QStringLiteral("Ala"), QStringLiteral("#e53935"));
        if (!ala || !setup.addChild(QStringLiteral("Ola"), QStringLiteral("#1e88e5")))
            fail(setup.errorString());
        // The applause as the reward, no spoken sentence, pictures again.
        setup.setSettings(ala->id, {{QStringLiteral("nagroda"), QStringLiteral("oklaski")},
                                    {QStringLiteral("nie-wypowiadaj-zdan"), QStringLiteral("tak")},
                                    {QStringLiteral("bez-powtorzen"), QStringLiteral("nie")}});
        // The class as a start while the server answers leaves it here.
        setup.children();
    }

    QList<double> dropWell, dropHung, tapWell, tapHung;
    const int exercises = 5;
    for (int run = 0; run < runs; ++run) {
        dropWell << dropTimes(exercises);
        tapWell << tapToExercise();
        {
            FrozenServer hung(std::chrono::minutes(5));
            dropHung << dropTimes(exercises);
            tapHung << tapToExercise();
            if (hung.rescued())
                fail(QStringLiteral("the server was continued by its rescue"));
        }
        std::fprintf(stderr, "zd_bench_school: run %d of %d\n", run + 1, runs);
    }
    const RecordFigures records = recordFigures(*location, 50);

    QJsonObject doc;
    doc.insert(QStringLiteral("drop_well_ms"), array(dropWell));
    doc.insert(QStringLiteral("drop_hung_ms"), array(dropHung));
    doc.insert(QStringLiteral("tap_well_ms"), array(tapWell));
    doc.insert(QStringLiteral("tap_hung_ms"), array(tapHung));
    doc.insert(QStringLiteral("record_turns"), records.turnsPerRecord);
    doc.insert(QStringLiteral("record_queue_writes"), records.queueWritesPerRecord);
    doc.insert(QStringLiteral("record_ms"), array(records.recordMs));
    doc.insert(QStringLiteral("record_turns_each"), array(records.turnsEach));
    doc.insert(QStringLiteral("bare_insert_turns"), records.bareTurns);
    doc.insert(QStringLiteral("bare_insert_ms"), array(records.bareMs));
    QFile file(out);
    const bool opened = out == QLatin1String("-") ? file.open(stdout, QIODevice::WriteOnly)
                                                  : file.open(QIODevice::WriteOnly);
    if (!opened || file.write(QJsonDocument(doc).toJson()) < 0)
        fail(QStringLiteral("cannot write %1").arg(out));
    file.close();
    std::fflush(nullptr);
    // The links' threads are done; nothing of the windows is left to end.
    return 0;
}
