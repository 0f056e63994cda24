#pragma once
// Where the children's data lives: an SQLite file in the user's data folder,
// or a school's PostgreSQL server named by a libpq connection URI.

#include <QString>

#include <optional>

namespace zd {

// A PostgreSQL server as QSqlDatabase takes it. A password is never asked
// for or written anywhere by the program: libpq finds it itself
// (~/.pgpass, a service file) when none is given. One written into the URI
// is kept in memory only and is never shown (displayName()).
struct PostgresServer
{
    QString host;      // a name, an address or a Unix socket folder; empty: libpq's default
    int port = -1;     // -1: libpq's default
    QString database;
    QString user;
    QString password;  // only from a URI that holds one
    // The URI's other parameters (sslmode=require, connect_timeout=5, ...)
    // as QPSQL's connect options: "key='value';key='value'".
    QString options;

    // The server as a person may be shown it, never with the password:
    // "user@host:port/database".
    QString displayName() const;
};

// Reads a libpq connection URI: postgresql:// or postgres://, then
// [user[:password]@][host][:port][/database][?key=value&...]. The query
// keys host, port, user, dbname and password fill the fields; the others
// become connect options. Empty, with a Polish reason in *error (which never
// quotes the URI), when it is not such a URI.
std::optional<PostgresServer> parsePostgresUri(const QString &uri, QString *error);

struct StorageLocation
{
    // Set: the school's server, with the queue file for records that wait
    // for it. Unset: the SQLite file.
    std::optional<PostgresServer> server;
    QString sqliteFile;  // the user's own database
    QString queueFile;   // records waiting for the school's server
};

// The system-wide configuration file naming a school's server in a line
// "baza=URI".
inline constexpr char SystemDatabaseConfig[] = "/etc/xdg/zdaniomat/baza.conf";

// The environment variable naming a school's server; it wins over the
// configuration file.
inline constexpr char DatabaseEnvironmentVariable[] = "ZDANIOMAT_BAZA";

// The user's files: "zdaniomat/dzieci.sqlite" and
// "zdaniomat/kolejka-wynikow.sqlite" in the user's data folder
// ($XDG_DATA_HOME, usually ~/.local/share). Not created here.
QString defaultSqliteFile();
QString defaultQueueFile();

// Where the data lives for this user: ZDANIOMAT_BAZA, else the line
// "baza=URI" of the configuration file, else the SQLite file. Empty, with a
// Polish reason in *error, when the URI given is not one.
std::optional<StorageLocation> chooseStorageLocation(const QString &configFile, QString *error);

} // namespace zd
