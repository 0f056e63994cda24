#include "school_link.h"

#include "child_store.h"

#include "connection.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <future>
#include <mutex>

namespace zd {

// What the interface thread and the link's thread share.
struct SchoolShared
{
    std::mutex mutex;
    // Records the server has and the queue still holds: they leave it with
    // the next record the interface thread writes.
    QList<QUuid> sent;
    // The link's store's watchdog, to end its call from the interface
    // thread; nullptr while there is no store.
    ServerWatchdog *watchdog = nullptr;
    bool stopping = false;
};

namespace {

struct StartResult
{
    bool classRead = false;
    QString reason;
    QString details;
};

// Threads of links that did not end within the wait at the program's end
// (a server that hung between accepting a connection and Qt's first
// statements on it, which nothing bounds). They end with the process;
// they are kept here, never deleted.
QList<QThread *> &abandonedThreads()
{
    // Never destroyed: the threads may outlive every static object.
    static auto *threads = new QList<QThread *>;
    return *threads;
}

} // namespace

// The link's work, on its own thread with its own store.
class SchoolWork : public QObject
{
    Q_OBJECT
public:
    SchoolWork(const StorageLocation &location, std::shared_ptr<SchoolShared> shared,
               std::chrono::milliseconds retryInterval)
        : m_location(location)
        , m_shared(std::move(shared))
        , m_retryInterval(retryInterval)
    {
    }

    void begin(const std::shared_ptr<std::promise<StartResult>> &started)
    {
        m_retry = new QTimer(this);
        m_retry->setSingleShot(true);
        connect(m_retry, &QTimer::timeout, this, &SchoolWork::retry);
        m_store = std::make_unique<ChildStore>(m_location);
        {
            const std::lock_guard lock(m_shared->mutex);
            m_shared->watchdog = m_store->watchdog();
        }
        StartResult result;
        if (!stopping() && m_store->open()) {
            result.classRead = readClass();
        }
        if (!result.classRead) {
            result.reason = m_store->errorString();
            result.details = m_store->errorDetails();
        }
        started->set_value(result);
        if (result.classRead) {
            // The interface thread may have stopped waiting before this
            // answer and counted the server away meanwhile.
            emit state(false, QString(), QString());
            sendAll();
        } else {
            goAway(result.reason, result.details);
        }
    }

    void sendNow()
    {
        if (!stopping() && !m_away)
            sendAll();
    }

    void readRecords(qint64 childId, int limit)
    {
        m_recordRequests.append({childId, limit});
        if (!m_away)
            answerRecordRequests();
    }

    void reportAway(const QString &reason, const QString &details)
    {
        if (!m_away)
            goAway(reason, details);
    }

    void setRetryInterval(std::chrono::milliseconds interval)
    {
        m_retryInterval = interval;
        if (m_retry && m_retry->isActive())
            m_retry->start(m_retryInterval);
    }

    // Takes out of the queue what the server has, and closes the store on
    // this thread (its connections belong to it), then ends the thread.
    void finish()
    {
        if (m_store) {
            QList<QUuid> sent;
            {
                const std::lock_guard lock(m_shared->mutex);
                sent.swap(m_shared->sent);
                m_shared->watchdog = nullptr;
            }
            m_store->removeSent(sent);
            m_store.reset();
        }
        QThread::currentThread()->quit();
    }

signals:
    void state(bool away, const QString &reason, const QString &details);
    void classRead();
    void sendingDone(int waiting);
    void recordsSetAside(int count);
    void recordsRead(qint64 childId, const QList<zd::ExerciseRecord> &records);

private:
    bool stopping() const
    {
        const std::lock_guard lock(m_shared->mutex);
        return m_shared->stopping;
    }

    bool readClass()
    {
        const std::optional<QList<Child>> children = m_store->children();
        if (!children || m_store->offline())
            return false;
        emit classRead();
        return true;
    }

    void sendAll()
    {
        QList<QUuid> sent;
        {
            const std::lock_guard lock(m_shared->mutex);
            sent = m_shared->sent;
        }
        const qsizetype known = sent.size();
        int setAside = 0;
        // Records set aside are tried again once a run: the server may
        // take them now.
        const bool done = m_store->sendWaiting(&sent, !m_triedSetAside, &setAside);
        int sentInQueue = 0;
        {
            const std::lock_guard lock(m_shared->mutex);
            m_shared->sent += sent.mid(known);
            sentInQueue = int(m_shared->sent.size());
        }
        if (setAside > 0)
            emit recordsSetAside(setAside);
        if (!done) {
            if (m_store->watchdog()->fired() || !m_store->errorString().isEmpty())
                goAway(m_store->errorString(), m_store->errorDetails());
            return;
        }
        m_triedSetAside = true;
        emit sendingDone(std::max(0, m_store->queuedRecords() - sentInQueue));
    }

    void answerRecordRequests()
    {
        while (!m_recordRequests.isEmpty() && !stopping()) {
            const auto [childId, limit] = m_recordRequests.first();
            const std::optional<QList<ExerciseRecord>> records = m_store->records(childId, limit);
            if (!records) {
                goAway(m_store->errorString(), m_store->errorDetails());
                return;
            }
            m_recordRequests.removeFirst();
            emit recordsRead(childId, *records);
        }
    }

    void goAway(const QString &reason, const QString &details)
    {
        m_away = true;
        emit state(true, reason, details);
        if (!stopping())
            m_retry->start(m_retryInterval);
    }

    // The try in the background: connects again, and once the server is
    // back reads the class, sends what waits and answers what was asked.
    void retry()
    {
        if (stopping())
            return;
        if (!m_store->open() || !readClass()) {
            m_retry->start(m_retryInterval);
            if (!m_store->errorString().isEmpty())
                emit state(true, m_store->errorString(), m_store->errorDetails());
            return;
        }
        m_away = false;
        emit state(false, QString(), QString());
        sendAll();
        if (!m_away)
            answerRecordRequests();
    }

    StorageLocation m_location;
    std::shared_ptr<SchoolShared> m_shared;
    std::chrono::milliseconds m_retryInterval;
    std::unique_ptr<ChildStore> m_store;
    QTimer *m_retry = nullptr;
    bool m_away = false;
    bool m_triedSetAside = false;
    QList<std::pair<qint64, int>> m_recordRequests;
};

SchoolLink::SchoolLink(const StorageLocation &location, QObject *parent)
    : QObject(parent)
    , m_location(location)
    , m_shared(std::make_shared<SchoolShared>())
{
}

SchoolLink::~SchoolLink()
{
    if (!m_thread)
        return;
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        if (m_shared->watchdog)
            m_shared->watchdog->abandon();
    }
    SchoolWork *work = m_work;
    QMetaObject::invokeMethod(work, [work] { work->finish(); }, Qt::QueuedConnection);
    // A call in progress ends at once; a connection being made ends at
    // its connect_timeout, the one wait libpq bounds itself (the window is
    // gone by then).
    const int bound = connectTimeoutSeconds(*m_location.server) * 1000 + 1000;
    if (!m_thread->wait(QDeadlineTimer(bound))) {
        disconnect(work, nullptr, this, nullptr);
        abandonedThreads().append(m_thread);
        return;
    }
    delete m_thread;
}

bool SchoolLink::start(std::chrono::milliseconds bound)
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("zd-szkola"));
    m_work = new SchoolWork(m_location, m_shared, m_retryInterval);
    m_work->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_work, &QObject::deleteLater);
    connect(m_work, &SchoolWork::state, this, &SchoolLink::workState);
    connect(m_work, &SchoolWork::classRead, this, &SchoolLink::classRead);
    connect(m_work, &SchoolWork::sendingDone, this, &SchoolLink::sendingDone);
    connect(m_work, &SchoolWork::recordsSetAside, this, &SchoolLink::recordsSetAside);
    connect(m_work, &SchoolWork::recordsRead, this, &SchoolLink::recordsRead);
    auto started = std::make_shared<std::promise<StartResult>>();
    std::future<StartResult> result = started->get_future();
    m_thread->start();
    SchoolWork *work = m_work;
    QMetaObject::invokeMethod(work, [work, started] { work->begin(started); }, Qt::QueuedConnection);
    if (result.wait_for(bound) == std::future_status::ready) {
        const StartResult answer = result.get();
        if (answer.classRead)
            return true;
        workState(true, answer.reason, answer.details);
        return false;
    }
    workState(true,
              QStringLiteral("Nie można połączyć się z bazą danych szkoły %1: serwer nie odpowiada.")
                  .arg(m_location.server->displayName()),
              QStringLiteral("Brak odpowiedzi serwera w ciągu %1 ms.").arg(bound.count()));
    return false;
}

void SchoolLink::workState(bool away, const QString &reason, const QString &details)
{
    const bool changed = away != m_away;
    m_away = away;
    if (away) {
        m_reason = reason;
        m_details = details;
        if (changed)
            emit this->away(reason, details);
    } else {
        m_reason.clear();
        m_details.clear();
        if (changed)
            emit back();
    }
}

void SchoolLink::send()
{
    if (!m_work)
        return;
    SchoolWork *work = m_work;
    QMetaObject::invokeMethod(work, [work] { work->sendNow(); }, Qt::QueuedConnection);
}

void SchoolLink::readRecords(qint64 childId, int limit)
{
    if (!m_work)
        return;
    SchoolWork *work = m_work;
    QMetaObject::invokeMethod(work, [work, childId, limit] { work->readRecords(childId, limit); }, Qt::QueuedConnection);
}

void SchoolLink::reportAway(const QString &reason, const QString &details)
{
    workState(true, reason, details);
    if (!m_work)
        return;
    SchoolWork *work = m_work;
    QMetaObject::invokeMethod(work, [work, reason, details] { work->reportAway(reason, details); },
                              Qt::QueuedConnection);
}

QList<QUuid> SchoolLink::takeSent()
{
    QList<QUuid> sent;
    const std::lock_guard lock(m_shared->mutex);
    sent.swap(m_shared->sent);
    return sent;
}

int SchoolLink::sentNotRemoved() const
{
    const std::lock_guard lock(m_shared->mutex);
    return int(m_shared->sent.size());
}

void SchoolLink::setRetryInterval(std::chrono::milliseconds interval)
{
    m_retryInterval = interval;
    if (!m_work)
        return;
    SchoolWork *work = m_work;
    QMetaObject::invokeMethod(work, [work, interval] { work->setRetryInterval(interval); }, Qt::QueuedConnection);
}

} // namespace zd

#include "school_link.moc"
