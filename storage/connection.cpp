#include "connection.h"

#include "private_files.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <optional>

namespace zd {

QString systemWords(const QSqlError &error)
{
    const QString database = error.databaseText().trimmed();
    return database.isEmpty() ? error.driverText().trimmed() : database;
}

Dialect dialectOf(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL") ? Dialect::Postgres : Dialect::Sqlite;
}

namespace {

// SQLite's primary result code of a failure (the extended codes carry it
// in their low byte), or -1.
int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

bool isBusy(const QSqlError &error)
{
    const int code = sqliteCode(error);
    return code == 5 || code == 6;  // SQLITE_BUSY, SQLITE_LOCKED
}

bool isDamage(const QSqlError &error)
{
    const int code = sqliteCode(error);
    return code == 11 || code == 26;  // SQLITE_CORRUPT, SQLITE_NOTADB
}

// Runs the statement, trying again while another program holds the
// database (turning a file to write-ahead logging takes it whole for a
// moment and does not wait for another program doing the same: SQLite's
// busy timeout does not cover it) until the deadline.
bool execWhileBusy(QSqlQuery &query, const QString &statement, const QDeadlineTimer &deadline)
{
    while (!query.exec(statement)) {
        if (!isBusy(query.lastError()) || deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

const char *const SqliteCompanions[] = {"-wal", "-shm", "-journal"};

// Renames the damaged file and its companions beside it under one new
// name, never over another file; the new name, or empty.
QString keepAside(const QString &file)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString kept = file + QStringLiteral(".uszkodzony-") + stamp;
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
        kept = file + QStringLiteral(".uszkodzony-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(file, kept))
        return {};
    for (const char *companion : SqliteCompanions) {
        const QString suffix = QString::fromLatin1(companion);
        if (QFileInfo::exists(file + suffix))
            QFile::rename(file + suffix, kept + suffix);
    }
    return kept;
}

} // namespace

SqliteOpening openSqliteFile(const QString &connectionName, const QString &file, WhenDamaged whenDamaged)
{
    SqliteOpening opening;
    const QString shown = QDir::toNativeSeparators(file);
    QSqlDatabase db;
    std::optional<QSqlQuery> query;
    // A connection that failed is not left behind: the name may be opened
    // again.
    const auto fail = [&](const QString &reason, const QString &details = {}) {
        opening.error = QStringLiteral("Nie można otworzyć bazy danych dzieci %1: %2").arg(shown, reason);
        opening.details = details;
        query.reset();
        db = QSqlDatabase();
        if (QSqlDatabase::contains(connectionName))
            removeConnection(connectionName);
        return opening;
    };
    const QString folder = QFileInfo(file).absolutePath();
    QString refusal;
    if (!makePrivateDataFolder(folder, &refusal) || !makePrivateFile(file, true, &refusal))
        return fail(refusal);
    for (const char *companion : SqliteCompanions) {
        if (!makePrivateFile(file + QString::fromLatin1(companion), false, &refusal))
            return fail(refusal);
    }
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    if (!db.isValid())
        return fail(QStringLiteral("brak sterownika SQLite dla Qt (pakiet libqt6sql6-sqlite)."));
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        return fail(QStringLiteral("pliku nie da się otworzyć."), systemWords(db.lastError()));
    const QDeadlineTimer deadline(10'000);
    query.emplace(db);
    const bool network = fileSystemOf(folder) == FileSystemKind::Network;
    // The first look into the file: one that is no database, or whose first
    // page is damaged, fails here.
    bool good = execWhileBusy(*query, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), deadline)
        && execWhileBusy(*query, network ? QStringLiteral("PRAGMA journal_mode=DELETE")
                                         : QStringLiteral("PRAGMA journal_mode=WAL"),
                         deadline);
    if (!good && isDamage(query->lastError())) {
        const QString details = systemWords(query->lastError());
        fail(QString());
        opening.damaged = true;
        opening.keptAs = keepAside(file);
        if (opening.keptAs.isEmpty())
            return fail(QStringLiteral("plik jest uszkodzony i nie można go odłożyć na bok."), details);
        if (whenDamaged == WhenDamaged::StartAnew) {
            SqliteOpening fresh = openSqliteFile(connectionName, file, WhenDamaged::Fail);
            fresh.damaged = true;
            fresh.keptAs = opening.keptAs;
            fresh.details = details;
            return fresh;
        }
        return fail(QStringLiteral("plik jest uszkodzony (to nie jest baza danych albo jest niepełna). "
                                   "Zachowano go jako %1.")
                        .arg(QDir::toNativeSeparators(opening.keptAs)),
                    details);
    }
    if (!good)
        return fail(QStringLiteral("baza jest niedostępna."), systemWords(query->lastError()));
    // A disk that cannot share the log's memory between programs keeps the
    // rollback journal; so does a network folder, asked for it above.
    if (!network && (!query->next() || query->value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)) {
        query->finish();
        if (!execWhileBusy(*query, QStringLiteral("PRAGMA journal_mode=DELETE"), deadline))
            return fail(QStringLiteral("baza jest niedostępna."), systemWords(query->lastError()));
    }
    query->finish();
    for (const char *pragma : {"PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
        if (!query->exec(QString::fromLatin1(pragma)))
            return fail(QStringLiteral("baza jest niedostępna."), systemWords(query->lastError()));
    }
    opening.ok = true;
    return opening;
}

bool openSqliteFile(const QString &connectionName, const QString &file, QString *error)
{
    const SqliteOpening opening = openSqliteFile(connectionName, file, WhenDamaged::Fail);
    if (!opening.ok)
        *error = opening.error;
    return opening.ok;
}

namespace {

constexpr int DefaultStatementTimeoutMs = 5000;
constexpr int DefaultConnectTimeoutSeconds = 5;

// QPSQL's connect options, "key='value';key='value'" (a value never holds
// a ";"), as pairs with their values unquoted.
QList<std::pair<QString, QString>> optionPairs(const QString &options)
{
    QList<std::pair<QString, QString>> pairs;
    for (const QString &item : options.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals <= 0)
            continue;
        QString quoted = item.mid(equals + 1).trimmed();
        if (quoted.size() >= 2 && quoted.startsWith(u'\'') && quoted.endsWith(u'\''))
            quoted = quoted.mid(1, quoted.size() - 2);
        QString value;
        for (qsizetype i = 0; i < quoted.size(); ++i) {
            if (quoted.at(i) == u'\\' && i + 1 < quoted.size())
                ++i;
            value += quoted.at(i);
        }
        pairs.append({item.left(equals).trimmed(), value});
    }
    return pairs;
}

QString quotedOption(QString value)
{
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
}

// The connect options with the program's bounds added where the URI sets
// none of its own.
QString boundedOptions(const PostgresServer &server)
{
    QList<std::pair<QString, QString>> pairs = optionPairs(server.options);
    const auto has = [&](const char *key) {
        return std::any_of(pairs.cbegin(), pairs.cend(), [key](const auto &pair) { return pair.first == QLatin1String(key); });
    };
    const std::pair<const char *, const char *> defaults[] = {
        {"connect_timeout", "5"},      {"keepalives", "1"},        {"keepalives_idle", "10"},
        {"keepalives_interval", "3"},  {"keepalives_count", "3"},  {"tcp_user_timeout", "15000"},
    };
    for (const auto &[key, value] : defaults) {
        if (!has(key))
            pairs.append({QString::fromLatin1(key), QString::fromLatin1(value)});
    }
    // libpq waits for ever with a connect_timeout of 0 or less: every wait
    // is bounded here.
    for (auto &[key, value] : pairs) {
        if (key == QLatin1String("connect_timeout"))
            value = QString::number(connectTimeoutSeconds(server));
    }
    const QString statementTimeout = QStringLiteral("-c statement_timeout=%1").arg(DefaultStatementTimeoutMs);
    auto options = std::find_if(pairs.begin(), pairs.end(), [](const auto &pair) { return pair.first == QLatin1String("options"); });
    if (options == pairs.end())
        pairs.append({QStringLiteral("options"), statementTimeout});
    else if (!options->second.contains(QLatin1String("statement_timeout")))
        options->second += u' ' + statementTimeout;
    QStringList items;
    for (const auto &[key, value] : std::as_const(pairs))
        items << key + u'=' + quotedOption(value);
    return items.join(u';');
}

// The reason of a failed connection in Polish, from libpq's words.
QString connectionReason(const QString &libpq)
{
    if (libpq.contains(QLatin1String("timeout expired")))
        return QStringLiteral("serwer nie odpowiada.");
    if (libpq.contains(QLatin1String("authentication")) || libpq.contains(QLatin1String("no password supplied"))
        || libpq.contains(QLatin1String("no pg_hba.conf entry")))
        return QStringLiteral("serwer nie przyjął logowania (nazwa użytkownika, hasło w ~/.pgpass albo pg_hba.conf).");
    if (libpq.contains(QLatin1String("database")) && libpq.contains(QLatin1String("does not exist")))
        return QStringLiteral("na serwerze nie ma takiej bazy danych.");
    if (libpq.contains(QLatin1String("role")) && libpq.contains(QLatin1String("does not exist")))
        return QStringLiteral("serwer nie zna takiego użytkownika.");
    return QStringLiteral("serwer jest niedostępny.");
}

} // namespace

int connectTimeoutSeconds(const PostgresServer &server)
{
    for (const auto &[key, value] : optionPairs(server.options)) {
        if (key != QLatin1String("connect_timeout"))
            continue;
        bool ok = false;
        const int seconds = value.trimmed().toInt(&ok);
        // libpq takes 1 as 2, its least.
        return ok && seconds > 0 ? std::clamp(seconds, 2, 3600) : DefaultConnectTimeoutSeconds;
    }
    return DefaultConnectTimeoutSeconds;
}

int statementTimeoutMs(const PostgresServer &server)
{
    static const QRegularExpression setting(QStringLiteral("statement_timeout\\s*=\\s*(\\d+)\\s*(ms|s|min)?\\b"));
    for (const auto &[key, value] : optionPairs(server.options)) {
        if (key != QLatin1String("options"))
            continue;
        const QRegularExpressionMatch match = setting.match(value);
        if (!match.hasMatch())
            continue;
        const qint64 number = match.captured(1).toLongLong();
        const QString unit = match.captured(2);
        const qint64 ms = unit == QLatin1String("s") ? number * 1000 : unit == QLatin1String("min") ? number * 60'000 : number;
        // 0 is "no limit" to the server; the program still bounds its wait.
        return ms > 0 ? int(std::min<qint64>(ms, 3'600'000)) : DefaultStatementTimeoutMs;
    }
    return DefaultStatementTimeoutMs;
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
    db.setConnectOptions(boundedOptions(server));
    return db;
}

bool openPostgres(QSqlDatabase &db, const PostgresServer &server, QString *error, QString *details)
{
    const auto fail = [&](const QString &reason, QString words) {
        if (!server.password.isEmpty())
            words.replace(server.password, QStringLiteral("***"));
        *error = QStringLiteral("Nie można połączyć się z bazą danych szkoły %1: %2").arg(server.displayName(), reason);
        if (details)
            *details = words;
        return false;
    };
    if (!db.isValid())
        return fail(QStringLiteral("brak sterownika PostgreSQL dla Qt (pakiet libqt6sql6-psql)."), QString());
    if (!db.open()) {
        const QString words = systemWords(db.lastError());
        return fail(connectionReason(words), words);
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SHOW server_encoding")) || !query.next()) {
        const QString words = systemWords(query.lastError());
        query = QSqlQuery();
        db.close();
        return fail(QStringLiteral("serwer nie odpowiada."), words);
    }
    const QString encoding = query.value(0).toString();
    query = QSqlQuery();
    if (encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0) {
        db.close();
        return fail(QStringLiteral("baza „%1” zapisuje tekst w kodowaniu %2, a Zdaniomat potrzebuje bazy w UTF-8 "
                                   "(utwórz ją poleceniem createdb -E UTF8 -T template0).")
                        .arg(server.database, encoding),
                    QStringLiteral("server_encoding = %1").arg(encoding));
    }
    return true;
}

ServerFailure classifyServerError(const QSqlError &error)
{
    if (error.type() == QSqlError::ConnectionError)
        return ServerFailure::Away;
    const QString state = error.nativeErrorCode();
    // No state: the connection broke in the middle of the statement.
    if (state.size() != 5)
        return ServerFailure::Away;
    // Data exceptions (a text the database cannot hold, a number out of
    // range) and integrity violations (a check, a missing reference): the
    // record itself is refused, and would be at every try.
    if (state.startsWith(QLatin1String("22")) || state.startsWith(QLatin1String("23")))
        return ServerFailure::Refused;
    // The connection (08), resources (53), the operator (57: a shutdown, a
    // statement cancelled at its timeout) and a transaction to try again
    // (40): the server, not the record.
    for (const char *away : {"08", "53", "57", "40"}) {
        if (state.startsWith(QLatin1String(away)))
            return ServerFailure::Away;
    }
    return ServerFailure::Other;
}

QVariant textValue(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

bool execForEachSetting(QSqlQuery &query, const QHash<QString, QString> &settings, const QVariantList &before,
                        const QVariantList &after)
{
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        for (const QVariant &value : before)
            query.addBindValue(value);
        query.addBindValue(it.key());
        query.addBindValue(textValue(it.value()));
        for (const QVariant &value : after)
            query.addBindValue(value);
        if (!query.exec())
            return false;
    }
    return true;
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
        m_error = query.lastError();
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
        m_error = query.lastError();
        return false;
    }
    m_active = false;
    return true;
}

} // namespace zd
