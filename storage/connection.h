#pragma once
// Opening the two kinds of database the storage uses, and the one way it
// writes to them: a transaction that takes the write lock at once.

#include "location.h"

#include <QSqlDatabase>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace zd {

enum class Dialect { Sqlite, Postgres };

Dialect dialectOf(const QSqlDatabase &db);

// What opening the SQLite file came to. A file that is no database or a
// damaged one is never written over nor deleted: it is renamed beside
// itself ("dzieci.sqlite.uszkodzony-2026-05-04-091502", with its -wal and
// -shm files under the same name), and `keptAs` names the copy.
struct SqliteOpening
{
    bool ok = false;
    bool damaged = false;
    QString keptAs;
    QString error;    // in Polish, fit to show
    QString details;  // SQLite's own words, for "Szczegóły"
};

// A new connection of its own name (QSqlDatabase::addDatabase) to the
// SQLite file, so that a program killed at any moment leaves every
// committed transaction and nothing half-written: in write-ahead log mode
// with full synchronisation, or where the file's folder is on a network
// file system (where the log's shared memory does not work) with the
// rollback journal and full synchronisation. The folder and the files are
// the user's alone (private_files.h); a symbolic link in a file's place is
// refused. Waits up to 10 s for another program's write lock, and only
// then: any other failure is reported at once. Foreign keys on. With
// `damaged` set, a damaged file is kept aside as described above and a
// new empty one made in its place; otherwise it is kept aside and the
// opening fails.
enum class WhenDamaged { Fail, StartAnew };
SqliteOpening openSqliteFile(const QString &connectionName, const QString &file, WhenDamaged damaged);
// The same failing on a damaged file, with the reason in *error.
bool openSqliteFile(const QString &connectionName, const QString &file, QString *error);

// A new connection of its own name to the server, not yet opened
// (openPostgres() opens it). No password unless the URI had one: libpq then
// reads ~/.pgpass or the service file itself. Every wait on the server is
// bounded unless the URI sets its own bound: connect_timeout=5, TCP
// keepalives (idle 10 s, then 3 probes 3 s apart), tcp_user_timeout=15000
// and a statement_timeout of 5 s in the server's options.
QSqlDatabase addPostgresConnection(const QString &connectionName, const PostgresServer &server);

// Opens (again) a connection of addPostgresConnection() and checks on this
// first contact that the database keeps its text in UTF-8 (one in another
// encoding cannot store every sentence, and is refused at once). False,
// with a Polish reason in *error naming the server but never its password,
// and the system's words in *details.
bool openPostgres(QSqlDatabase &db, const PostgresServer &server, QString *error, QString *details = nullptr);

// The longest libpq waits for a connection, in seconds: the URI's
// connect_timeout (never unbounded, at least libpq's 2), else 5.
int connectTimeoutSeconds(const PostgresServer &server);

// The longest a statement may take on the server, in milliseconds: the
// statement_timeout of the URI's options, else the default of 5 s.
int statementTimeoutMs(const PostgresServer &server);

// What a failed statement on the school's server says: the server is
// away (the connection, a timeout, a shutdown, a transaction to try again),
// it refused the values themselves (a text it cannot store, a violated
// check or reference: they would be refused at every try), or something
// else.
enum class ServerFailure { Away, Refused, Other };
ServerFailure classifyServerError(const QSqlError &error);

// The database's own words of an error (the driver's when it has none),
// for a "Szczegóły" part: never shown as the reason itself.
QString systemWords(const QSqlError &error);

// A text to bind: never NULL, an empty text for a null QString (the
// columns are NOT NULL, and an empty folder or value is a value).
QVariant textValue(const QString &text);

// Runs the prepared statement once for each setting, with the values
// `before`, the setting's key and value, and the values `after` bound.
// False at the first that fails (the query's error says why).
bool execForEachSetting(QSqlQuery &query, const QHash<QString, QString> &settings, const QVariantList &before,
                        const QVariantList &after = {});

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
    QString errorText() const { return m_error.text(); }
    QSqlError error() const { return m_error; }

private:
    QSqlDatabase &m_db;
    bool m_active = false;
    QSqlError m_error;
};

} // namespace zd
