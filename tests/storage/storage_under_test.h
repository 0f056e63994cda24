#pragma once
// Where the storage's tests keep their children: an SQLite file of the
// test's own, or the PostgreSQL server that with_postgres.sh names in
// ZDANIOMAT_BAZA.

#include "location.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zd::test {

inline bool onPostgres()
{
    return qEnvironmentVariableIsSet(DatabaseEnvironmentVariable);
}

// The server of ZDANIOMAT_BAZA, or the SQLite file given, with the queue
// file given.
inline StorageLocation locationFor(const QString &sqliteFile, const QString &queueFile)
{
    QString error;
    std::optional<StorageLocation> location = chooseStorageLocation(QStringLiteral("/nonexistent"), &error);
    if (!location)
        qFatal("ZDANIOMAT_BAZA is not a server: %s", qPrintable(error));
    location->sqliteFile = sqliteFile;
    location->queueFile = queueFile;
    return *location;
}

// Stops ("stop") or starts ("start") the server that with_postgres.sh made
// for the run; false when it did not, or when the test was not run by it.
inline bool controlTestServer(const QString &action)
{
    const QString pgCtl = qEnvironmentVariable("ZD_TEST_PG_CTL");
    const QString pgData = qEnvironmentVariable("ZD_TEST_PGDATA");
    if (pgCtl.isEmpty() || pgData.isEmpty())
        return false;
    QProcess pgctl;
    pgctl.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments{QStringLiteral("-D"), pgData, QStringLiteral("-w"), action};
    if (action == QLatin1String("start"))
        arguments << QStringLiteral("-l") << pgData + QStringLiteral("/../server.log");
    else
        arguments << QStringLiteral("-m") << QStringLiteral("fast");
    pgctl.start(pgCtl, arguments);
    return pgctl.waitForFinished(120'000) && pgctl.exitStatus() == QProcess::NormalExit && pgctl.exitCode() == 0;
}

// The server of ZDANIOMAT_BAZA with bounds of its own added to the URI,
// as a school would write them: connect_timeout=2 (libpq's least) and a
// statement_timeout of `statementMs`.
inline StorageLocation boundedLocationFor(const QString &sqliteFile, const QString &queueFile, int statementMs = 500)
{
    QUrl uri(qEnvironmentVariable(DatabaseEnvironmentVariable));
    QUrlQuery query(uri);
    query.addQueryItem(QStringLiteral("connect_timeout"), QStringLiteral("2"));
    query.addQueryItem(QStringLiteral("options"), QStringLiteral("-c statement_timeout=%1").arg(statementMs));
    uri.setQuery(query);
    QString error;
    std::optional<PostgresServer> server = parsePostgresUri(uri.toString(QUrl::FullyEncoded), &error);
    if (!server)
        qFatal("not a server: %s", qPrintable(error));
    StorageLocation location;
    location.server = server;
    location.sqliteFile = sqliteFile;
    location.queueFile = queueFile;
    return location;
}

// Every process of the test's server, the postmaster first; empty when
// the test was not run by with_postgres.sh.
inline QList<pid_t> serverProcesses()
{
    QFile pidFile(qEnvironmentVariable("ZD_TEST_PGDATA") + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return {};
    const pid_t postmaster = pid_t(pidFile.readLine().trimmed().toLongLong());
    if (postmaster <= 0)
        return {};
    QList<pid_t> processes{postmaster};
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the name may hold spaces, so the
        // fields are read after its closing parenthesis.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == postmaster)
            processes << pid_t(entry.toLongLong());
    }
    return processes;
}

// The test's server hung for real: every one of its processes stopped
// with SIGSTOP until thaw() or the object's end, and in any case after
// `rescueAfter` (so that a program that does wait for the server fails
// the test instead of hanging it: rescued() then says so).
// with_postgres.sh continues them at its end whatever happens.
class FrozenServer
{
public:
    explicit FrozenServer(std::chrono::milliseconds rescueAfter = std::chrono::seconds(30))
        : m_processes(serverProcesses())
    {
        for (const pid_t pid : std::as_const(m_processes))
            ::kill(pid, SIGSTOP);
        m_rescuer = std::thread([this, rescueAfter] {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, rescueAfter, [this] { return m_thawed; }))
                m_rescued = true;
            continueAll();
        });
    }
    ~FrozenServer() { thaw(); }
    FrozenServer(const FrozenServer &) = delete;
    FrozenServer &operator=(const FrozenServer &) = delete;

    bool frozen() const { return !m_processes.isEmpty(); }
    void thaw()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_thawed = true;
        }
        m_changed.notify_all();
        if (m_rescuer.joinable())
            m_rescuer.join();
    }
    bool rescued() const
    {
        const std::lock_guard lock(m_mutex);
        return m_rescued;
    }

private:
    void continueAll()
    {
        for (const pid_t pid : std::as_const(m_processes))
            ::kill(pid, SIGCONT);
    }

    QList<pid_t> m_processes;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_thawed = false;
    bool m_rescued = false;
    std::thread m_rescuer;
};

// A server that accepts connections on 127.0.0.1 and never says a word.
class SilentServer
{
public:
    SilentServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_listener, 16) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            qFatal("cannot listen on 127.0.0.1");
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] {
            for (;;) {
                const int connection = ::accept(m_listener, nullptr, nullptr);
                if (connection < 0)
                    return;
                const std::lock_guard lock(m_mutex);
                m_connections << connection;
            }
        });
    }
    ~SilentServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_acceptor.join();
        ::close(m_listener);
        for (const int connection : std::as_const(m_connections))
            ::close(connection);
    }
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    int port() const { return m_port; }
    int accepted() const
    {
        const std::lock_guard lock(m_mutex);
        return int(m_connections.size());
    }
    // A school's URI naming it, with libpq's shortest connect_timeout.
    QString uri() const
    {
        return QStringLiteral("postgresql://zd@127.0.0.1:%1/zd?connect_timeout=2").arg(m_port);
    }

private:
    int m_listener = -1;
    int m_port = 0;
    std::thread m_acceptor;
    mutable std::mutex m_mutex;
    QList<int> m_connections;
};

// Runs one of the test server's programs (createdb, psql) on it; its
// exit code.
inline int runServerProgram(const QString &program, const QStringList &arguments)
{
    const QUrlQuery query(QUrl(qEnvironmentVariable(DatabaseEnvironmentVariable)));
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(qEnvironmentVariable("ZD_TEST_PG_BIN") + u'/' + program,
                  QStringList{QStringLiteral("-h"), query.queryItemValue(QStringLiteral("host")), QStringLiteral("-U"),
                              query.queryItemValue(QStringLiteral("user"))}
                      + arguments);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace zd::test
