#pragma once
// Opening the two kinds of database the storage uses, and the one way it
// writes to them: a transaction that takes the write lock at once.

#include "location.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace zd {

enum class Dialect { Sqlite, Postgres };

Dialect dialectOf(const QSqlDatabase &db);

// A new connection of its own name (QSqlDatabase::addDatabase) to the
// SQLite file, opened with its folder made and in write-ahead log mode
// with full synchronisation, so that a program killed at any moment leaves
// every committed transaction and nothing half-written; waits up to 10 s
// for another program's write lock; foreign keys on. False, with a Polish
// reason in *error, when it cannot be opened.
bool openSqliteFile(const QString &connectionName, const QString &file, QString *error);

// A new connection of its own name to the server, not yet opened
// (openPostgres() opens it). No password unless the URI had one: libpq then
// reads ~/.pgpass or the service file itself.
QSqlDatabase addPostgresConnection(const QString &connectionName, const PostgresServer &server);

// Opens (again) a connection of addPostgresConnection(). False, with a
// Polish reason in *error naming the server but never its password.
bool openPostgres(QSqlDatabase &db, const PostgresServer &server, QString *error);

// A text to bind: never NULL, an empty text for a null QString (the
// columns are NOT NULL, and an empty folder or value is a value).
QVariant textValue(const QString &text);

// Closes and forgets a connection of the functions above.
void removeConnection(const QString &connectionName);

// A write transaction: begun at construction (BEGIN IMMEDIATE on SQLite, so
// that two writers never deadlock upgrading a read lock), rolled back at
// destruction unless committed.
class WriteTransaction
{
public:
    explicit WriteTransaction(QSqlDatabase &db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    // The database's reason when the beginning or the commit failed.
    QString errorText() const { return m_error; }

private:
    QSqlDatabase &m_db;
    bool m_active = false;
    QString m_error;
};

} // namespace zd
