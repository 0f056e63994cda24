#pragma once
// The children who play, their settings and the exercises they played, in
// the user's SQLite file or on a school's PostgreSQL server: the same code
// on both. A school's records are written to the local queue first and
// sent from it, so that none is lost while the server cannot be reached.

#include "child.h"
#include "exercise_record.h"
#include "location.h"
#include "record_queue.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zd {

// The colours a child may be known by, "#rrggbb", in the order new
// children get them.
const QStringList &childColours();
// The colour of the count-th new child: the colours in turn.
QString childColourInTurn(int count);

// Every method returns false or nothing on failure and leaves a Polish
// reason, fit to show, in errorString(). One object belongs to the thread
// that made it (Qt's database connections do).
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
    // the server.
    bool open();
    bool isSchool() const { return m_location.server.has_value(); }
    // The last children() or settings() came from the copy remembered in
    // the queue file, the school's server being out of reach (their
    // errorString() says why).
    bool offline() const { return m_offline; }
    QString errorString() const { return m_error; }

    // The name is taken as checkChildName() (child_name.h) keeps it, and
    // must not be another child's as sameChildName() compares them.
    std::optional<Child> addChild(const QString &name, const QString &picture, const QString &library = {});
    bool renameChild(qint64 childId, const QString &newName);
    bool setChildPicture(qint64 childId, const QString &picture);
    bool setChildLibrary(qint64 childId, const QString &library);
    // The child with its settings and records, in one transaction.
    bool removeChild(qint64 childId);
    // In Polish alphabetical order of their names. From a school's server
    // that cannot be reached: the children as last read from it, when any
    // (offline()).
    std::optional<QList<Child>> children();
    // Empty with an empty errorString() when there is no such child. The
    // child of that very name, else one whose name differs in letter case
    // or form only (sameChildName()).
    std::optional<Child> findChild(const QString &name);

    bool setSetting(qint64 childId, const QString &key, const QString &value);
    // Several settings in one transaction: all of them or none.
    bool setSettings(qint64 childId, const QHash<QString, QString> &settings);
    // Empty with an empty errorString() when the child has no such setting.
    std::optional<QString> setting(qint64 childId, const QString &key);
    // From a school's server that cannot be reached: as last read (offline()).
    std::optional<QHash<QString, QString>> settings(qint64 childId);

    // Stores a record, one transaction each; on a school's server through
    // the queue, then sends what waits there (flushQueue()). A record
    // without a uuid is given a new one, one without a time the present;
    // one without a child or a sentence, or with a negative count, is
    // refused. The record's uuid when it is safe (stored, or waiting in the
    // queue), else empty.
    std::optional<QUuid> addRecord(const ExerciseRecord &record);
    // Newest first, at most limit (all when limit <= 0).
    std::optional<QList<ExerciseRecord>> records(qint64 childId, int limit = 100);
    // All of a child's records as CSV, oldest first (recordsToCsv()).
    std::optional<QByteArray> recordsCsv(qint64 childId);

    // Sends the queue's records to the school's server, each once, oldest
    // first, connecting again when the connection was lost; a record whose
    // child has been removed meanwhile is dropped. True when the queue is
    // empty afterwards (always for the SQLite file).
    bool flushQueue();
    // Records waiting for the school's server; -1 when it cannot be read.
    int queuedRecords();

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
    bool fail(const QString &reason);
    bool failQuery(const class QSqlQuery &query);
    enum class Stored { Yes, ChildGone, Failed };
    Stored storeRecord(const ExerciseRecord &record);
    std::optional<QString> checkedName(const QString &name);
    bool updateChild(qint64 childId, const char *column, const QString &value);

    StorageLocation m_location;
    QString m_connection;
    QSqlDatabase m_db;
    std::unique_ptr<RecordQueue> m_queue;
    bool m_schemaReady = false;
    bool m_offline = false;
    QString m_error;
};

// The store where chooseStorageLocation(configFile) says the data lives,
// open; nullptr with a Polish reason in *error when there is none or it
// cannot be opened.
std::unique_ptr<ChildStore> openChildStore(const QString &configFile, QString *error);

} // namespace zd
