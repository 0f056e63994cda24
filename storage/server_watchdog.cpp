/*
 * Bounds blocking calls on a libpq connection by shutting its socket down from a second thread. A
 * Call scope looks the socket up and arms the watchdog, and its end disarms it; between the two,
 * watch() sleeps until the deadline. The armed flag, socket, deadline and nesting depth are shared
 * under one mutex, and the shutdown itself happens under it too. The socket is only shut down
 * here, never closed, so its number stays with the connection's owner.
 */
#include "server_watchdog.h"

#include <QSqlDriver>
#include <QVariant>

#include <atomic>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#include <sys/socket.h>
#endif

namespace zd {

namespace {

using SocketOf = int (*)(const void *connection);

// libpq's PQsocket, from the libpq that Qt's driver has loaded; looked up
// again until it is found (the driver loads libpq with its first
// connection).
SocketOf socketFunction()
{
#ifdef Q_OS_UNIX
    static std::atomic<SocketOf> found{nullptr};
    SocketOf function = found.load();
    if (!function) {
        // RTLD_NOLOAD gives a handle only if the library is already in the process, so this never
        // brings in a libpq of its own.
        if (void *libpq = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD))
            function = reinterpret_cast<SocketOf>(::dlsym(libpq, "PQsocket"));
        found.store(function);
    }
    return function;
#else
    return nullptr;
#endif
}

void shutDown(int socket)
{
#ifdef Q_OS_UNIX
    ::shutdown(socket, SHUT_RDWR);
#else
    Q_UNUSED(socket);
#endif
}

} // namespace

int serverSocket(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return -1;
    const QVariant handle = db.driver()->handle();
    // The driver's handle is libpq's PGconn*, named by the struct behind it.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return -1;
    // constData() points at the stored pointer, not at the connection, hence the extra
    // dereference.
    const void *connection = *static_cast<void *const *>(handle.constData());
    const SocketOf socketOf = socketFunction();
    return connection && socketOf ? socketOf(connection) : -1;
}

ServerWatchdog::~ServerWatchdog()
{
    {
        // Set under the mutex, so watch() cannot miss the wake-up between testing the flag and
        // going to sleep.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ServerWatchdog::arm(int socket, std::chrono::milliseconds bound)
{
    {
        const std::lock_guard lock(m_mutex);
        // A nested call keeps the outer deadline and m_fired: its own bound is ignored.
        if (m_depth++ > 0)
            return;
        m_fired = false;
        if (socket < 0)
            return;
        if (m_abandoned) {
            m_fired = true;
            shutDown(socket);
            return;
        }
        m_socket = socket;
        m_deadline = std::chrono::steady_clock::now() + bound;
        m_armed = true;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { watch(); });
    }
    m_changed.notify_all();
}

void ServerWatchdog::disarm()
{
    const std::lock_guard lock(m_mutex);
    // Over arm, arm, disarm, disarm the depth runs 1, 2, 1, 0, and only the last stops the watch.
    if (m_depth > 0 && --m_depth > 0)
        return;
    m_armed = false;
    m_socket = -1;
}

void ServerWatchdog::forgetSocket()
{
    // The depth stays, so the disarm() still to come finds its count.
    const std::lock_guard lock(m_mutex);
    m_armed = false;
    m_socket = -1;
}

void ServerWatchdog::abandon()
{
    const std::lock_guard lock(m_mutex);
    m_abandoned = true;
    if (m_armed) {
        m_fired = true;
        shutDown(m_socket);
        m_armed = false;
    }
}

bool ServerWatchdog::fired() const
{
    const std::lock_guard lock(m_mutex);
    return m_fired;
}

void ServerWatchdog::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_armed) {
            m_changed.wait(lock);
            continue;
        }
        // The clock is read again because a new arm() may have moved the deadline before this
        // thread got the lock: a wait ending at 5000 ms does nothing if the deadline is now 9990.
        if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_armed
            && std::chrono::steady_clock::now() >= m_deadline) {
            // The socket is the caller's until disarm(), which waits for
            // this lock: it cannot have been closed and reused meanwhile.
            shutDown(m_socket);
            m_fired = true;
            m_armed = false;
        }
    }
}

ServerWatchdog::Call::Call(ServerWatchdog *watchdog, const QSqlDatabase &db, std::chrono::milliseconds bound)
    : m_watchdog(watchdog)
{
    if (m_watchdog)
        m_watchdog->arm(serverSocket(db), bound);
}

ServerWatchdog::Call::~Call()
{
    if (m_watchdog)
        m_watchdog->disarm();
}

} // namespace zd
