/*
 * Keeps exercise records in a local SQLite file until they are removed by uuid, along with a copy
 * of the children and their settings. open() has to succeed before the reading and writing methods
 * are used: it makes the tables and the connection, which the others look up by name. add()
 * appends a record, waiting() lists the records in that order and remove() takes one out. The
 * copies are replaced inside a transaction, so a failure leaves the former copy in place.
 */
#include "record_queue.h"

#include "connection.h"

#include <functional>

#include <QSqlError>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace zd {

namespace {

QString queueError(const QSqlQuery &query)
{
    return QStringLiteral("Nie można zapisać kolejki wyników czekających na bazę danych szkoły: %1")
        .arg(query.lastError().text());
}

} // namespace

// Touches no file yet; open() does. The random part of the name keeps two queues in one program
// apart, since Qt replaces a connection when its name is added again.
RecordQueue::RecordQueue(const QString &file)
    : m_file(file)
    , m_connection(QStringLiteral("zd-queue-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

RecordQueue::~RecordQueue()
{
    // Qt keeps a connection registered until its name is removed. The methods here hold their
    // QSqlDatabase only for the length of a call, so none of them still uses it now.
    removeConnection(m_connection);
}

bool RecordQueue::open(QString *error)
{
    if (!openSqliteFile(m_connection, m_file, error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery query(db);
    // seq records the order of arrival, and AUTOINCREMENT does not give a number out again after
    // its row is deleted. add() depends on uuid being UNIQUE: its ON CONFLICT (uuid) is an error
    // without such a constraint. The other column names must match RecordColumns.
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS waiting_records ("
                                   " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                                   " uuid TEXT NOT NULL UNIQUE,"
                                   " child_id INTEGER NOT NULL,"
                                   " done_at TEXT NOT NULL,"
                                   " sentence TEXT NOT NULL,"
                                   " outcome TEXT NOT NULL,"
                                   " wrong_arrangements INTEGER NOT NULL,"
                                   " written_hint INTEGER NOT NULL,"
                                   " spoken_hint INTEGER NOT NULL,"
                                   " solve_ms INTEGER NOT NULL,"
                                   " placement TEXT NOT NULL)"))) {
        *error = queueError(query);
        return false;
    }
    // IF NOT EXISTS leaves tables already in the file as they are, so a column changed here does
    // not reach an existing queue file.
    for (const char *table : {"CREATE TABLE IF NOT EXISTS known_children (id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                              " picture TEXT NOT NULL, library TEXT NOT NULL, created TEXT NOT NULL)",
                              "CREATE TABLE IF NOT EXISTS known_settings (child_id INTEGER NOT NULL, key TEXT NOT NULL,"
                              " value TEXT NOT NULL, PRIMARY KEY (child_id, key))"}) {
        if (!query.exec(QString::fromLatin1(table))) {
            *error = queueError(query);
            return false;
        }
    }
    // Set only once all the tables are there; until then size() answers -1.
    m_open = true;
    return true;
}

namespace {

// Runs the statements of `work` in one transaction of the queue file.
bool inTransaction(QSqlDatabase db, QString *error, const std::function<bool(QSqlQuery &)> &work)
{
    if (!db.transaction()) {
        *error = QStringLiteral("Nie można zapisać kolejki wyników: %1").arg(db.lastError().text());
        return false;
    }
    QSqlQuery query(db);
    // `work` must run its statements on the query it is given and return false right after a
    // failed one, because the message is taken from that query's last error.
    if (!work(query)) {
        *error = queueError(query);
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *error = QStringLiteral("Nie można zapisać kolejki wyników: %1").arg(db.lastError().text());
        // A failed commit can leave the transaction open, which would keep the next one on this
        // connection from beginning.
        db.rollback();
        return false;
    }
    return true;
}

} // namespace

bool RecordQueue::rememberChildren(const QList<Child> &children, QString *error)
{
    return inTransaction(QSqlDatabase::database(m_connection), error, [&](QSqlQuery &query) {
        // The given list replaces the whole copy: a child missing from it disappears, and an empty
        // list clears the table. When a later insert fails, for instance on a repeated id, the
        // rollback brings the deleted rows back.
        if (!query.exec(QStringLiteral("DELETE FROM known_children")))
            return false;
        for (const Child &child : children) {
            query.prepare(QStringLiteral("INSERT INTO known_children (id, name, picture, library, created)"
                                         " VALUES (?, ?, ?, ?, ?)"));
            query.addBindValue(child.id);
            query.addBindValue(child.name);
            query.addBindValue(child.picture);
            query.addBindValue(child.library);
            query.addBindValue(storedTime(child.created));
            if (!query.exec())
                return false;
        }
        // Has to come after the inserts. Before them known_children is empty, and the settings of
        // every child would be deleted, not just those of children no longer listed.
        return query.exec(QStringLiteral("DELETE FROM known_settings WHERE child_id NOT IN (SELECT id FROM known_children)"));
    });
}

std::optional<QList<Child>> RecordQueue::rememberedChildren(QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // The rows are read once from first to last, so Qt need not keep those already passed.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM known_children").arg(QLatin1String(ChildColumns)))) {
        *error = queueError(query);
        return std::nullopt;
    }
    QList<Child> children;
    while (query.next())
        children << readChild(query);
    return children;
}

bool RecordQueue::rememberSettings(qint64 childId, const QHash<QString, QString> &settings, QString *error)
{
    return inTransaction(QSqlDatabase::database(m_connection), error, [&](QSqlQuery &query) {
        // Removing the old rows first drops settings absent from the new hash and keeps the
        // inserts from colliding with the primary key of child and key. An empty hash leaves the
        // child without remembered settings.
        query.prepare(QStringLiteral("DELETE FROM known_settings WHERE child_id = ?"));
        query.addBindValue(childId);
        if (!query.exec())
            return false;
        for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
            query.prepare(QStringLiteral("INSERT INTO known_settings (child_id, key, value) VALUES (?, ?, ?)"));
            query.addBindValue(childId);
            query.addBindValue(it.key());
            query.addBindValue(it.value());
            if (!query.exec())
                return false;
        }
        return true;
    });
}

std::optional<QHash<QString, QString>> RecordQueue::rememberedSettings(qint64 childId, QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT key, value FROM known_settings WHERE child_id = ?"));
    query.addBindValue(childId);
    if (!query.exec()) {
        *error = queueError(query);
        return std::nullopt;
    }
    // Stays empty both for a child never remembered and for one remembered without settings; a
    // failed query is told apart by std::nullopt.
    QHash<QString, QString> settings;
    while (query.next())
        settings.insert(query.value(0).toString(), query.value(1).toString());
    return settings;
}

bool RecordQueue::add(const ExerciseRecord &record, QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // A record whose uuid is already waiting keeps its first stored row and its place, and the
    // call still returns true. seq is not among the columns, so SQLite assigns it.
    query.prepare(QStringLiteral("INSERT INTO waiting_records (%1) VALUES (%2) ON CONFLICT (uuid) DO NOTHING")
                      .arg(QLatin1String(RecordColumns), QLatin1String(RecordPlaceholders)));
    bindRecord(query, record);
    if (!query.exec()) {
        *error = queueError(query);
        return false;
    }
    return true;
}

std::optional<QList<ExerciseRecord>> RecordQueue::waiting(QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.setForwardOnly(true);
    // seq serves only for sorting and is not selected, so the record starts at column 0, where
    // readRecord() begins by default.
    if (!query.exec(QStringLiteral("SELECT %1 FROM waiting_records ORDER BY seq").arg(QLatin1String(RecordColumns)))) {
        *error = queueError(query);
        return std::nullopt;
    }
    QList<ExerciseRecord> records;
    while (query.next())
        records << readRecord(query);
    return records;
}

bool RecordQueue::remove(const QUuid &uuid, QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("DELETE FROM waiting_records WHERE uuid = ?"));
    // Must be the same form without braces that bindRecord() stores; otherwise no row would match.
    // That would go unnoticed, because deleting nothing is a success here too, as it is for a uuid
    // that is not waiting.
    query.addBindValue(uuid.toString(QUuid::WithoutBraces));
    if (!query.exec()) {
        *error = queueError(query);
        return false;
    }
    return true;
}

int RecordQueue::size()
{
    // -1 means that the number is unknown, which callers must keep apart from 0, an empty queue.
    if (!m_open)
        return -1;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM waiting_records")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace zd
