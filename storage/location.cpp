/*
 * Decides whether the data lives in a local SQLite file or on a PostgreSQL server, and takes a
 * server's URI apart. chooseStorageLocation() looks for a URI in the environment, then in the
 * configuration file, and hands what it finds to parsePostgresUri(). Nothing is opened or created
 * on the way except the configuration file, which is only read. Failures come back as an empty
 * optional with the reason in *error.
 */
#include "location.h"

#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace zd {

namespace {

// A value as a libpq conninfo value: quoted, with \ and ' escaped.
QString conninfoValue(QString value)
{
    // Backslashes are doubled first; the other way round, the backslash put before a quote would
    // be doubled as well. So it's\a becomes 'it\'s\\a'.
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
}

QString dataFile(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/zdaniomat/") + name;
}

// The URI of the line "baza=URI" of a configuration file; empty when there
// is no such file or line. Lines starting with # are comments.
QString uriFromConfig(const QString &configFile)
{
    QFile file(configFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'#'))
            continue;
        // Only the first "=" separates, so a URI with its own, as in ?sslmode=require, stays
        // whole. The first "baza" line decides, even when its value is empty.
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).trimmed() == QLatin1String("baza"))
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

} // namespace

QString PostgresServer::displayName() const
{
    QString name;
    if (!user.isEmpty())
        name += user + u'@';
    // "localhost" is only for show; the host field itself stays empty.
    name += host.isEmpty() ? QStringLiteral("localhost") : host;
    if (port != -1)
        name += u':' + QString::number(port);
    return name + u'/' + database;
}

std::optional<PostgresServer> parsePostgresUri(const QString &uri, QString *error)
{
    const QUrl url(uri, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("postgresql") && scheme != QLatin1String("postgres"))) {
        *error = QStringLiteral("Adres bazy danych szkoły musi mieć postać postgresql://serwer/baza.");
        return std::nullopt;
    }
    PostgresServer server;
    server.host = url.host(QUrl::FullyDecoded);
    server.port = url.port(-1);
    server.user = url.userName(QUrl::FullyDecoded);
    server.password = url.password(QUrl::FullyDecoded);
    // The path's leading slash is no part of the name: "/szkola" gives "szkola". Without a path
    // the name is empty here, and dbname may still supply it.
    server.database = url.path(QUrl::FullyDecoded).mid(1);

    QStringList options;
    const QUrlQuery query(url);
    // The pairs are taken in order after the fields were filled, so host, port, user, dbname and
    // password override the earlier parts of the URI, and a repeated one of these keys overrides
    // itself.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host")) {
            server.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            server.port = value.toInt(&ok);
            // Refuses "abc", 0 and 65536 alike, so a port from the query never becomes the -1 that
            // stands for libpq's default.
            if (!ok || server.port <= 0 || server.port > 65535) {
                *error = QStringLiteral("Adres bazy danych szkoły ma niepoprawny numer portu.");
                return std::nullopt;
            }
        } else if (key == QLatin1String("user")) {
            server.user = value;
        } else if (key == QLatin1String("dbname")) {
            server.database = value;
        } else if (key == QLatin1String("password")) {
            server.password = value;
        } else {
            // QPSQL turns every ";" of its options into a separator.
            const bool plainKey = !key.isEmpty()
                && std::all_of(key.cbegin(), key.cend(), [](QChar c) {
                       return (c >= u'a' && c <= u'z') || c == u'_';
                   });
            if (!plainKey || value.contains(u';')) {
                *error = QStringLiteral("Adres bazy danych szkoły ma niepoprawny parametr.");
                return std::nullopt;
            }
            options << key + u'=' + conninfoValue(value);
        }
    }
    server.options = options.join(u';');
    // Checked only after the query, because dbname counts too.
    if (server.database.isEmpty()) {
        *error = QStringLiteral("Adres bazy danych szkoły nie podaje nazwy bazy.");
        return std::nullopt;
    }
    return server;
}

QString defaultSqliteFile()
{
    return dataFile(QStringLiteral("dzieci.sqlite"));
}

QString defaultQueueFile()
{
    return dataFile(QStringLiteral("kolejka-wynikow.sqlite"));
}

std::optional<StorageLocation> chooseStorageLocation(const QString &configFile, QString *error)
{
    StorageLocation location;
    location.sqliteFile = defaultSqliteFile();
    location.queueFile = defaultQueueFile();
    QString uri = qEnvironmentVariable(DatabaseEnvironmentVariable).trimmed();
    // A variable that is unset, empty or only spaces leaves the choice to the configuration file.
    if (uri.isEmpty())
        uri = uriFromConfig(configFile);
    if (uri.isEmpty())
        return location;
    location.server = parsePostgresUri(uri, error);
    // A malformed URI is an error, not a reason to fall back to SQLite; otherwise a typing mistake
    // would quietly put the records into a local file.
    if (!location.server)
        return std::nullopt;
    return location;
}

} // namespace zd
