#pragma once
// The children who play, their settings and the exercises they played, in
// the user's SQLite file or on a school's PostgreSQL server: the same code
// on both. A school's records are written to the local queue first and
// sent from it, so that none is lost while the server cannot be reached.

#include "child.h"
#include "exercise_record.h"
#include "location.h"
#include "record_queue.h"
#include "school_link.h"
#include "server_watchdog.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QSqlError;
class QSqlQuery;

namespace zd {

class WriteTransaction;

// The colours a child may be known by, "#rrggbb", in the order new
// children get them.
const QStringList &childColours();
// The colour of the count-th new child: the colours in turn.
QString childColourInTurn(int count);

// Every method returns false or nothing on failure and leaves a Polish
// reason, fit to show, in errorString(), and the database's own words for
// a "Szczegóły" part in errorDetails(). One object belongs to the thread
// that made it (Qt's database connections do).
//
// On a school's server every call is bounded (connection.h, and a
// watchdog for a server that cannot answer at all). A store opened with
// openWithLink() also has a SchoolLink, which sends the queue and keeps
// the local copy from a thread of its own and counts the server away
// after a failure: calls then answer from the local copy, or are refused,
// at once, until the link finds the server back.
class ChildStore
{
public:
    explicit ChildStore(const StorageLocation &location);
    ~ChildStore();
    ChildStore(const ChildStore &) = delete;
    ChildStore &operator=(const ChildStore &) = delete;

    // Connects, and creates or brings up to date the tables. With a
    // school's server that cannot be reached it fails, but records can
    // still be added: they wait in the queue until flushQueue() reaches
    // the server. The children's SQLite file found damaged is kept aside
    // (renamed) and open() fails saying so (damaged()); opened again, it
    // makes a new, empty file. A damaged queue file is kept aside and a
    // new one made (notice()).
    bool open();
    // How a store with a link talks to the school's server.
    enum class LinkUse {
        // Itself, while the link does not count the server away (the
        // editor): its calls are still bounded.
        Watched,
        // Never from this thread (the exercise): the class and the
        // settings come from the local copy, records and changed settings
        // go to the local queue at once and the link sends them.
        Background,
    };
    // Opens the store for a program that must not wait for the school's
    // server: the local queue and copy at once, and a SchoolLink that reads
    // the class into the copy, waited for at most `bound`. The user's
    // SQLite file: as open().
    bool openWithLink(std::chrono::milliseconds bound, LinkUse use);
    bool isSchool() const { return m_location.server.has_value(); }
    const StorageLocation &location() const { return m_location; }
    // The link of openWithLink(), or nullptr.
    SchoolLink *link() const { return m_link.get(); }
    // The last children() or settings() came from the copy remembered in
    // the queue file, the school's server being out of reach (their
    // errorString() says why).
    bool offline() const { return m_offline; }
    QString errorString() const { return m_error; }
    QString errorDetails() const { return m_details; }
    // The last open() found the children's file damaged and kept it aside.
    bool damaged() const { return m_damaged; }
    // Something an adult should be told although the store works (a
    // damaged queue file kept aside), in Polish; empty usually.
    QString notice() const { return m_notice; }
    QString noticeDetails() const { return m_noticeDetails; }

    // The name is taken as checkChildName() (child_name.h) keeps it, and
    // must not be another child's as sameChildName() compares them.
    std::optional<Child> addChild(const QString &name, const QString &picture, const QString &library = {});
    bool renameChild(qint64 childId, const QString &newName);
    bool setChildPicture(qint64 childId, const QString &picture);
    // Used in the background: waits in the queue for the server, the copy
    // showing it at once.
    bool setChildLibrary(qint64 childId, const QString &library);
    // The child with its settings and records, in one transaction.
    bool removeChild(qint64 childId);
    // In Polish alphabetical order of their names. From a school's server
    // that cannot be reached: the children as last read from it, when any
    // (offline()). Read from the server, the whole class with every
    // child's settings is remembered.
    std::optional<QList<Child>> children();
    // Empty with an empty errorString() when there is no such child. The
    // child of that very name, else one whose name differs in letter case
    // or form only (sameChildName()).
    std::optional<Child> findChild(const QString &name);

    bool setSetting(qint64 childId, const QString &key, const QString &value);
    // Several settings in one transaction: all of them or none. Used in
    // the background: they wait in the queue for the server (with the
    // library when given), the copy showing them at once.
    bool setSettings(qint64 childId, const QHash<QString, QString> &settings,
                     const std::optional<QString> &library = std::nullopt);
    // Empty with an empty errorString() when the child has no such setting.
    std::optional<QString> setting(qint64 childId, const QString &key);
    // From a school's server that cannot be reached: as last read (offline()).
    std::optional<QHash<QString, QString>> settings(qint64 childId);

    // Stores a record, one transaction each; on a school's server through
    // the queue, then sends what waits there (flushQueue(), or in the
    // background the link). A record without a uuid is given a new one,
    // one without a time the present; one without a child or a sentence,
    // or with a negative count, is refused. The record's uuid when it is
    // safe (stored, or waiting in the queue), else empty.
    std::optional<QUuid> addRecord(const ExerciseRecord &record);
    // Newest first, at most limit (all when limit <= 0). Not in the
    // background: the link reads them (SchoolLink::readRecords).
    std::optional<QList<ExerciseRecord>> records(qint64 childId, int limit = 100);
    // All of a child's records as CSV, oldest first (recordsToCsv()).
    std::optional<QByteArray> recordsCsv(qint64 childId);

    // Sends the changed settings and the queue's records to the school's
    // server, each record once, oldest first, each in one statement,
    // connecting again when the connection was lost. A record the server
    // refuses for its content, or whose child the server no longer has, is
    // set aside with the reason and the ones after it go on. True when
    // nothing waits to be sent afterwards (always for the SQLite file).
    bool flushQueue();
    // The same for the link: the records stored are given in *sent, and
    // stay in the queue until the next record written takes them out.
    // Records set aside are tried again with `retrySetAside`.
    bool sendWaiting(QList<QUuid> *sent, bool retrySetAside, int *setAside = nullptr);
    // Takes records the server has (sendWaiting()'s) out of the queue.
    bool removeSent(const QList<QUuid> &sent);
    // Records waiting for the school's server; -1 when it cannot be read.
    int queuedRecords();
    // Records the school's server would not take, with the reasons; empty
    // for the SQLite file.
    std::optional<QList<RecordQueue::SetAside>> setAsideRecords();

    // The watchdog of the calls on the school's server (nullptr for the
    // SQLite file), for a link that must end them from another thread.
    ServerWatchdog *watchdog() const { return m_watchdog.get(); }

private:
    // With a school's server out of reach: what `read` finds in the copy
    // remembered in the queue file (offline() then true), errorString()
    // keeping the reason the server could not be reached.
    template <typename T, typename Read>
    std::optional<T> rememberedCopy(Read read)
    {
        if (!isSchool() || !m_queue)
            return std::nullopt;
        QString ignored;
        std::optional<T> copy = read(*m_queue, &ignored);
        m_offline = copy.has_value();
        return copy;
    }
    bool connected();
    bool openQueue();
    std::optional<QList<Child>> readClass();
    std::optional<QList<Child>> rememberedClass(bool fresh);
    bool fail(const QString &reason, const QString &details = {});
    bool failQuery(const QSqlQuery &query, const QString &what);
    bool failError(const QSqlError &error, const QString &what);
    bool failTransaction(const WriteTransaction &transaction);
    // A failed call on the school's server: the connection is closed, and
    // with a link the server counted away.
    void serverFailed();
    bool inBackground() const { return m_link && m_use == LinkUse::Background; }
    std::chrono::milliseconds callBound() const;
    // The watchdog armed for the calls of a scope on the school's server.
    ServerWatchdog::Call bounded();
    enum class Stored { Yes, ChildGone, Refused, Failed };
    Stored storeRecord(const ExerciseRecord &record);
    Stored sendRecord(const ExerciseRecord &record);
    bool sendPendingChanges();
    std::optional<QString> checkedName(const QString &name);
    bool updateChild(qint64 childId, const char *column, const QString &value);
    bool queueChange(qint64 childId, const QHash<QString, QString> &settings, const std::optional<QString> &library);

    StorageLocation m_location;
    QString m_connection;
    QSqlDatabase m_db;
    std::unique_ptr<RecordQueue> m_queue;
    std::unique_ptr<ServerWatchdog> m_watchdog;
    std::unique_ptr<SchoolLink> m_link;
    LinkUse m_use = LinkUse::Watched;
    std::unique_ptr<QSqlQuery> m_sendQuery;  // prepared once per connection
    QElapsedTimer m_lastCall;
    bool m_schemaReady = false;
    bool m_offline = false;
    bool m_damaged = false;
    QString m_error;
    QString m_details;
    QString m_notice;
    QString m_noticeDetails;
    QString m_openError;  // why the last open() failed
    QString m_openDetails;
};

// The store where chooseStorageLocation(configFile) says the data lives,
// open; nullptr with a Polish reason in *error (the system's words in
// *details) when there is none or it cannot be opened.
std::unique_ptr<ChildStore> openChildStore(const QString &configFile, QString *error, QString *details = nullptr);

} // namespace zd
