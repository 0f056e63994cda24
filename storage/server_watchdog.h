#pragma once
// A bound on every call to the school's server that holds even when the
// server cannot answer at all. The server's statement_timeout ends a slow
// statement and TCP keepalives a dead link, but a server whose processes
// are stopped (or a computer that stops answering while its kernel still
// acknowledges) leaves libpq waiting for ever. The watchdog, a thread of
// its own, shuts the connection's socket down when a call outlasts its
// bound: the call then returns at once with a broken connection, which the
// caller closes.

#include <QSqlDatabase>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zd {

// The socket of an open PostgreSQL connection of Qt's QPSQL driver (libpq's
// PQsocket, looked up in the libpq the driver has loaded); -1 when there is
// none or it cannot be known.
int serverSocket(const QSqlDatabase &db);

class ServerWatchdog
{
public:
    ServerWatchdog() = default;
    ~ServerWatchdog();
    ServerWatchdog(const ServerWatchdog &) = delete;
    ServerWatchdog &operator=(const ServerWatchdog &) = delete;

    // Watches a call on the socket for `bound` (a socket of -1 is not
    // watched); disarm() when the call has returned. Calls within a call
    // are part of it: only the outermost arms and disarms.
    void arm(int socket, std::chrono::milliseconds bound);
    void disarm();
    // The socket is about to be closed: it is no longer watched (a socket
    // number may be reused at once).
    void forgetSocket();
    // Ends the call now, and every later call at once, as a program does
    // that closes: it must not wait for a server that does not answer.
    void abandon();
    // The last call was ended by the watchdog (or by abandon()).
    bool fired() const;

    // Arms the watchdog (when there is one) for the calls of one scope on
    // the connection.
    class Call
    {
    public:
        Call(ServerWatchdog *watchdog, const QSqlDatabase &db, std::chrono::milliseconds bound);
        ~Call();
        Call(const Call &) = delete;
        Call &operator=(const Call &) = delete;

    private:
        ServerWatchdog *m_watchdog;
    };

private:
    void watch();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
    int m_socket = -1;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    int m_depth = 0;
    bool m_fired = false;
    bool m_abandoned = false;
    bool m_stopping = false;
};

} // namespace zd
