/*
 * Keeps in a local SQLite file what has to outlast a school's server being away: records waiting
 * to be sent, the class as last remembered, and changes not yet sent. open() comes first, since it
 * sets up the connection that the other methods look up by name and brings the tables up to date.
 * Methods that write do so through inTransaction(), so their statements take effect together or
 * not at all. A record leaves by remove(), or stays in the file under a reason by setAside();
 * pending changes are laid over the remembered values until removePendingChange() takes them out.
 */
#include "record_queue.h"

#include "connection.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace zd {

namespace {

QString queueError(const QSqlQuery &query, QString *details)
{
    if (details)
        *details = systemWords(query.lastError());
    return QStringLiteral("Nie można odczytać ani zapisać kolejki wyników czekających na bazę danych szkoły.");
}

// The file's own versions, kept in SQLite's user_version: each a list of
// statements that brings the one before to it.
const QList<QStringList> &queueSteps()
{
    // The index of a step is the version it starts from: a file at version 1 runs steps.at(1)
    // alone. New steps go at the end, since an edit to an old one does not reach files already
    // past it. IF NOT EXISTS lets the first step run on a version 0 file that has those tables
    // already.
    static const QList<QStringList> steps = {
        // 1: the records of the first programs and the remembered class.
        {
            QStringLiteral("CREATE TABLE IF NOT EXISTS waiting_records ("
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
                           " placement TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS known_children (id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                           " picture TEXT NOT NULL, library TEXT NOT NULL, created TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS known_settings (child_id INTEGER NOT NULL, key TEXT NOT NULL,"
                           " value TEXT NOT NULL, PRIMARY KEY (child_id, key))"),
        },
        // 2: the child's stable identity, records set aside, and changes
        // made while the server was away.
        {
            QStringLiteral("ALTER TABLE waiting_records ADD COLUMN child_uuid TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE waiting_records ADD COLUMN set_aside TEXT"),
            QStringLiteral("ALTER TABLE waiting_records ADD COLUMN set_aside_details TEXT"),
            QStringLiteral("ALTER TABLE known_children ADD COLUMN uuid TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("CREATE TABLE pending_settings (child_uuid TEXT NOT NULL, child_id INTEGER NOT NULL,"
                           " key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (child_uuid, key))"),
            QStringLiteral("CREATE TABLE pending_library (child_uuid TEXT PRIMARY KEY, child_id INTEGER NOT NULL,"
                           " library TEXT NOT NULL)"),
        },
    };
    return steps;
}

// child_uuid follows the ten RecordColumns and so is column 10, the number readQueued() uses.
const QString QueuedColumns = QLatin1String(RecordColumns) + QStringLiteral(", child_uuid");

// A child's identity as the file keeps it: empty for none (a record an
// older program queued).
QString uuidText(const QUuid &uuid)
{
    return uuid.isNull() ? QString(QStringLiteral("")) : uuid.toString(QUuid::WithoutBraces);
}

// A record's own uuid, as bindRecord() writes it.
QString recordKey(const QUuid &uuid)
{
    // In another form, with braces for instance, the DELETE and UPDATE statements would match no
    // row and still succeed.
    return uuid.toString(QUuid::WithoutBraces);
}

ExerciseRecord readQueued(const QSqlQuery &query)
{
    ExerciseRecord record = readRecord(query);
    record.childUuid = QUuid::fromString(query.value(10).toString());
    return record;
}

// Runs the statements of `work` in one write transaction of the file.
bool inTransaction(const QString &connection, QString *error, QString *details,
                   const std::function<bool(QSqlQuery &)> &work)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery query(db);
    WriteTransaction transaction(db);
    // No statement has run yet, so query.lastError() has nothing to tell; the words come from the
    // transaction. Neither error nor details may be null here.
    if (!transaction.isActive()) {
        *error = queueError(query, nullptr);
        *details = transaction.errorText();
        return false;
    }
    // `work` has to return false straight after the statement that failed, because queueError()
    // reads the error still held by this query.
    if (!work(query)) {
        *error = queueError(query, details);
        return false;
    }
    query.finish();
    if (!transaction.commit()) {
        *error = queueError(query, nullptr);
        *details = transaction.errorText();
        return false;
    }
    return true;
}

} // namespace

// The fresh uuid gives each queue a connection name of its own, so two objects on the same file do
// not share a connection. No file is touched before open().
RecordQueue::RecordQueue(const QString &file)
    : m_file(file)
    , m_connection(QStringLiteral("zd-queue-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

RecordQueue::~RecordQueue()
{
    removeConnection(m_connection);
}

bool RecordQueue::open(QString *error)
{
    const SqliteOpening opening = openSqliteFile(m_connection, m_file, WhenDamaged::StartAnew);
    if (opening.damaged && !opening.keptAs.isEmpty()) {
        m_notice = QStringLiteral("Plik kolejki wyników %1 był uszkodzony. Zachowano go jako %2 (mogą w nim być "
                                  "wyniki, które nie dotarły do serwera szkoły) i założono nową kolejkę.")
                       .arg(QDir::toNativeSeparators(m_file), QDir::toNativeSeparators(opening.keptAs));
        m_noticeDetails = opening.details;
    }
    if (!opening.ok) {
        *error = opening.error;
        return false;
    }
    if (!makeTables(error))
        return false;
    // Set only once the tables are up to date; until then size() answers -1.
    m_open = true;
    return true;
}

bool RecordQueue::makeTables(QString *error)
{
    return inTransaction(m_connection, error, &m_details, [](QSqlQuery &query) {
        // Read inside the write transaction, so that another program opening the same file cannot
        // run the steps between this reading and ours.
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
            return false;
        const int version = query.value(0).toInt();
        query.finish();
        for (int step = version; step < queueSteps().size(); ++step) {
            for (const QString &statement : queueSteps().at(step)) {
                if (!query.exec(statement))
                    return false;
            }
        }
        return version >= queueSteps().size()
            || query.exec(QStringLiteral("PRAGMA user_version = %1").arg(queueSteps().size()));
    });
}

// Replaces the whole remembered class. Because the deletes share the transaction with the inserts,
// a failure on the way leaves the former class in place.
bool RecordQueue::rememberClass(const QList<Child> &children, const QHash<qint64, QHash<QString, QString>> &settings,
                                QString *error)
{
    return inTransaction(m_connection, error, &m_details, [&](QSqlQuery &query) {
        if (!query.exec(QStringLiteral("DELETE FROM known_children"))
            || !query.exec(QStringLiteral("DELETE FROM known_settings")))
            return false;
        query.prepare(QStringLiteral("INSERT INTO known_children (%1) VALUES (?, ?, ?, ?, ?, ?)")
                          .arg(QLatin1String(ChildColumns)));
        // The values go in by position, in the order of ChildColumns. After exec(), addBindValue()
        // begins again at the first placeholder, so one prepared statement serves every child.
        for (const Child &child : children) {
            query.addBindValue(child.id);
            query.addBindValue(child.name);
            query.addBindValue(child.picture);
            query.addBindValue(textValue(child.library));
            query.addBindValue(storedTime(child.created));
            query.addBindValue(uuidText(child.uuid));
            if (!query.exec())
                return false;
        }
        query.prepare(QStringLiteral("INSERT INTO known_settings (child_id, key, value) VALUES (?, ?, ?)"));
        for (auto child = settings.cbegin(); child != settings.cend(); ++child) {
            if (!execForEachSetting(query, *child, {child.key()}))
                return false;
        }
        // `settings` may name children that are not in `children`: with settings for ids 1 and 7
        // and only child 1 listed, those of 7 go.
        return query.exec(QStringLiteral("DELETE FROM known_settings WHERE child_id NOT IN (SELECT id FROM known_children)"));
    });
}

std::optional<QList<Child>> RecordQueue::rememberedChildren(QString *error)
{
    // child_uuid is the primary key of pending_library, so the join does not double a child. There
    // is no ORDER BY, so callers cannot count on an order.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    // A library changed while the server was away shows as it will be.
    if (!query.exec(QStringLiteral("SELECT k.id, k.name, k.picture, COALESCE(p.library, k.library), k.created, k.uuid"
                                   " FROM known_children k LEFT JOIN pending_library p ON p.child_uuid = k.uuid"
                                   " AND k.uuid <> ''"))) {
        *error = queueError(query, &m_details);
        return std::nullopt;
    }
    QList<Child> children;
    while (query.next())
        children << readChild(query);
    return children;
}

bool RecordQueue::rememberSettings(qint64 childId, const QHash<QString, QString> &settings, QString *error)
{
    return inTransaction(m_connection, error, &m_details, [&](QSqlQuery &query) {
        // The old rows go first so that a key missing from `settings` does not linger: with a and
        // b stored, a new set of a alone leaves a alone. rememberChange() merges instead.
        query.prepare(QStringLiteral("DELETE FROM known_settings WHERE child_id = ?"));
        query.addBindValue(childId);
        if (!query.exec())
            return false;
        query.prepare(QStringLiteral("INSERT INTO known_settings (child_id, key, value) VALUES (?, ?, ?)"));
        return execForEachSetting(query, settings, {childId});
    });
}

std::optional<QHash<QString, QString>> RecordQueue::rememberedSettings(qint64 childId, QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    // Both halves look by child_id, so a pending setting shows only under the childId it was first
    // added with. UNION ALL keeps both rows of a key, and insert() below replaces the first value:
    // 1 known and 2 pending gives 2.
    query.prepare(QStringLiteral("SELECT key, value FROM known_settings WHERE child_id = ?"
                                 " UNION ALL SELECT key, value FROM pending_settings WHERE child_id = ?"));
    query.addBindValue(childId);
    query.addBindValue(childId);
    if (!query.exec()) {
        *error = queueError(query, &m_details);
        return std::nullopt;
    }
    // The pending values come last and win.
    QHash<QString, QString> settings;
    while (query.next())
        settings.insert(query.value(0).toString(), query.value(1).toString());
    return settings;
}

bool RecordQueue::rememberChange(qint64 childId, const QHash<QString, QString> &settings,
                                 const std::optional<QString> &library, QString *error)
{
    return inTransaction(m_connection, error, &m_details, [&](QSqlQuery &query) {
        query.prepare(QStringLiteral("INSERT INTO known_settings (child_id, key, value) VALUES (?, ?, ?)"
                                     " ON CONFLICT (child_id, key) DO UPDATE SET value = excluded.value"));
        if (!execForEachSetting(query, settings, {childId}))
            return false;
        if (!library)
            return true;
        // For a child that is not remembered this changes no row and still succeeds.
        query.prepare(QStringLiteral("UPDATE known_children SET library = ? WHERE id = ?"));
        query.addBindValue(textValue(*library));
        query.addBindValue(childId);
        return query.exec();
    });
}

bool RecordQueue::add(const ExerciseRecord &record, QString *error, const QList<QUuid> &sent)
{
    return inTransaction(m_connection, error, &m_details, [&](QSqlQuery &query) {
        // The sent records leave and the new one enters in one transaction: if the insert fails,
        // the deletes are undone too and the sent ones are still queued.
        query.prepare(QStringLiteral("DELETE FROM waiting_records WHERE uuid = ?"));
        for (const QUuid &uuid : sent) {
            query.addBindValue(recordKey(uuid));
            if (!query.exec())
                return false;
        }
        // A record queued twice keeps its first row, with its place in the order and its set-aside
        // mark, and add() still returns true.
        query.prepare(QStringLiteral("INSERT INTO waiting_records (%1) VALUES (%2, ?) ON CONFLICT (uuid) DO NOTHING")
                          .arg(QueuedColumns, QLatin1String(RecordPlaceholders)));
        bindRecord(query, record);
        query.addBindValue(uuidText(record.childUuid));
        return query.exec();
    });
}

std::optional<QList<ExerciseRecord>> RecordQueue::waiting(QString *error, bool withSetAside)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    // seq grows with each insert and AUTOINCREMENT does not reuse a number, so the order is that
    // of queueing, whatever done_at says.
    if (!query.exec(QStringLiteral("SELECT %1 FROM waiting_records %2 ORDER BY seq")
                        .arg(QueuedColumns,
                             withSetAside ? QString() : QStringLiteral("WHERE set_aside IS NULL")))) {
        *error = queueError(query, &m_details);
        return std::nullopt;
    }
    QList<ExerciseRecord> records;
    while (query.next())
        records << readQueued(query);
    return records;
}

bool RecordQueue::remove(const QUuid &uuid, QString *error)
{
    return remove(QList<QUuid>{uuid}, error);
}

bool RecordQueue::remove(const QList<QUuid> &uuids, QString *error)
{
    if (uuids.isEmpty())
        return true;
    return inTransaction(m_connection, error, &m_details, [&](QSqlQuery &query) {
        query.prepare(QStringLiteral("DELETE FROM waiting_records WHERE uuid = ?"));
        // A uuid that is not in the queue deletes nothing and is no error; a statement that fails
        // undoes the earlier deletes of the list.
        for (const QUuid &uuid : uuids) {
            query.addBindValue(recordKey(uuid));
            if (!query.exec())
                return false;
        }
        return true;
    });
}

int RecordQueue::size()
{
    // -1 means that the number is not known, not that the queue is empty. Records set aside are
    // left out of the count, as in waiting() without withSetAside.
    if (!m_open)
        return -1;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM waiting_records WHERE set_aside IS NULL")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

bool RecordQueue::setAside(const QUuid &uuid, const QString &reason, const QString &details, QString *error)
{
    return inTransaction(m_connection, error, &m_details, [&](QSqlQuery &query) {
        // A record counts as set aside as soon as set_aside is not NULL, whatever the reason says;
        // it stays in the file, out of size(), until it is removed.
        query.prepare(QStringLiteral("UPDATE waiting_records SET set_aside = ?, set_aside_details = ? WHERE uuid = ?"));
        query.addBindValue(textValue(reason));
        query.addBindValue(textValue(details));
        query.addBindValue(recordKey(uuid));
        return query.exec();
    });
}

std::optional<QList<RecordQueue::SetAside>> RecordQueue::setAsideRecords(QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1, set_aside, set_aside_details FROM waiting_records"
                                   " WHERE set_aside IS NOT NULL ORDER BY seq")
                        .arg(QueuedColumns))) {
        *error = queueError(query, &m_details);
        return std::nullopt;
    }
    QList<SetAside> found;
    // readQueued() uses columns 0 to 10, so the reason is column 11 and the details are column 12.
    while (query.next())
        found.append({readQueued(query), query.value(11).toString(), query.value(12).toString()});
    return found;
}

bool RecordQueue::addPendingChange(const PendingChange &change, QString *error)
{
    return inTransaction(m_connection, error, &m_details, [&](QSqlQuery &query) {
        // One row per child and key, so only the latest value waits: 1 and then 2 for the same key
        // leaves 2 to send.
        query.prepare(QStringLiteral("INSERT INTO pending_settings (child_uuid, child_id, key, value) VALUES (?, ?, ?, ?)"
                                     " ON CONFLICT (child_uuid, key) DO UPDATE SET value = excluded.value"));
        if (!execForEachSetting(query, change.settings, {uuidText(change.child), change.childId}))
            return false;
        if (!change.library)
            return true;
        query.prepare(QStringLiteral("INSERT INTO pending_library (child_uuid, child_id, library) VALUES (?, ?, ?)"
                                     " ON CONFLICT (child_uuid) DO UPDATE SET library = excluded.library"));
        query.addBindValue(uuidText(change.child));
        query.addBindValue(change.childId);
        query.addBindValue(textValue(*change.library));
        return query.exec();
    });
}

std::optional<QList<RecordQueue::PendingChange>> RecordQueue::pendingChanges(QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    // Both tables are brought to the same five columns. key is NOT NULL in pending_settings, so a
    // NULL key marks a library row.
    if (!query.exec(QStringLiteral("SELECT child_uuid, child_id, key, value, NULL FROM pending_settings"
                                   " UNION ALL SELECT child_uuid, child_id, NULL, NULL, library FROM pending_library"))) {
        *error = queueError(query, &m_details);
        return std::nullopt;
    }
    QList<PendingChange> changes;
    // Maps a child's uuid to its index in `changes`, which stays right when append() moves the
    // elements. Two settings and a library of one child are three rows but one PendingChange, with
    // the childId of the first row read.
    QHash<QString, qsizetype> byChild;
    while (query.next()) {
        const QString child = query.value(0).toString();
        if (!byChild.contains(child)) {
            byChild.insert(child, changes.size());
            changes.append({QUuid::fromString(child), query.value(1).toLongLong(), {}, std::nullopt});
        }
        PendingChange &change = changes[byChild.value(child)];
        if (query.value(2).isNull())
            change.library = query.value(4).toString();
        else
            change.settings.insert(query.value(2).toString(), query.value(3).toString());
    }
    return changes;
}

bool RecordQueue::removePendingChange(const PendingChange &sent, QString *error)
{
    return inTransaction(m_connection, error, &m_details, [&](QSqlQuery &query) {
        // The value is compared as well, so a change made after `sent` was read stays: if 1 was
        // sent and 2 has been chosen since, the row holding 2 does not match and waits for the
        // next sending. The library below is treated the same way.
        query.prepare(QStringLiteral("DELETE FROM pending_settings WHERE child_uuid = ? AND key = ? AND value = ?"));
        if (!execForEachSetting(query, sent.settings, {uuidText(sent.child)}))
            return false;
        if (!sent.library)
            return true;
        query.prepare(QStringLiteral("DELETE FROM pending_library WHERE child_uuid = ? AND library = ?"));
        query.addBindValue(uuidText(sent.child));
        query.addBindValue(textValue(*sent.library));
        return query.exec();
    });
}

} // namespace zd
