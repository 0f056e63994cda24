#include "connection.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace zd {

namespace {

QString reasonOf(const QSqlError &error)
{
    const QString database = error.databaseText().trimmed();
    return database.isEmpty() ? error.driverText().trimmed() : database;
}

} // namespace

Dialect dialectOf(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL") ? Dialect::Postgres : Dialect::Sqlite;
}

bool openSqliteFile(const QString &connectionName, const QString &file, QString *error)
{
    const auto fail = [&](const QString &reason) {
        *error = QStringLiteral("Nie można otworzyć bazy danych dzieci %1: %2")
                     .arg(QDir::toNativeSeparators(file), reason);
        return false;
    };
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return fail(QStringLiteral("nie można utworzyć folderu."));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    if (!db.isValid())
        return fail(QStringLiteral("brak sterownika SQLite dla Qt (pakiet libqt6sql6-sqlite)."));
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        return fail(reasonOf(db.lastError()));
    QSqlQuery query(db);
    // Turning a new file to write-ahead logging takes it whole for a moment
    // and does not wait for another program doing the same (SQLite's busy
    // timeout does not cover it): tried again for up to the same 10 s.
    for (int attempt = 0; !query.exec(QStringLiteral("PRAGMA journal_mode=WAL")); ++attempt) {
        if (attempt == 200)
            return fail(reasonOf(query.lastError()));
        QThread::msleep(50);
    }
    // A file system that cannot share memory between programs (a network
    // folder) keeps the old mode.
    if (!query.next() || query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("ten dysk nie pozwala na zapis z dziennikiem (WAL)."));
    query.finish();
    for (const char *pragma : {"PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
        if (!query.exec(QString::fromLatin1(pragma)))
            return fail(reasonOf(query.lastError()));
    }
    return true;
}

QSqlDatabase addPostgresConnection(const QString &connectionName, const PostgresServer &server)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setDatabaseName(server.database);
    db.setUserName(server.user);
    // QPSQL leaves "password=" out of libpq's connection string when the
    // password is empty, and libpq then looks in ~/.pgpass (PGPASSFILE)
    // and the service file for one.
    db.setPassword(server.password);
    // A server that does not answer is given up after a few seconds, not
    // the system's minutes, unless the URI says otherwise.
    QString options = server.options;
    if (!options.contains(QLatin1String("connect_timeout=")))
        options += (options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("connect_timeout=5");
    db.setConnectOptions(options);
    return db;
}

bool openPostgres(QSqlDatabase &db, const PostgresServer &server, QString *error)
{
    if (!db.isValid()) {
        *error = QStringLiteral("Nie można połączyć się z bazą danych szkoły: "
                                "brak sterownika PostgreSQL dla Qt (pakiet libqt6sql6-psql).");
        return false;
    }
    if (db.open())
        return true;
    QString reason = reasonOf(db.lastError());
    if (!server.password.isEmpty())
        reason.replace(server.password, QStringLiteral("***"));
    *error = QStringLiteral("Nie można połączyć się z bazą danych szkoły %1: %2").arg(server.displayName(), reason);
    return false;
}

QVariant textValue(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

void removeConnection(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

WriteTransaction::WriteTransaction(QSqlDatabase &db)
    : m_db(db)
{
    QSqlQuery query(m_db);
    const QString begin = dialectOf(m_db) == Dialect::Sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                                             : QStringLiteral("BEGIN");
    m_active = query.exec(begin);
    if (!m_active)
        m_error = query.lastError().text();
}

WriteTransaction::~WriteTransaction()
{
    if (m_active)
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

bool WriteTransaction::commit()
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("COMMIT"))) {
        m_error = query.lastError().text();
        return false;
    }
    m_active = false;
    return true;
}

} // namespace zd
