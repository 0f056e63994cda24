#pragma once
// Where the storage's tests keep their children: an SQLite file of the
// test's own, or the PostgreSQL server that with_postgres.sh names in
// ZDANIOMAT_BAZA.

#include "location.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace zd::test {

inline bool onPostgres()
{
    return qEnvironmentVariableIsSet(DatabaseEnvironmentVariable);
}

// The server of ZDANIOMAT_BAZA, or the SQLite file given, with the queue
// file given.
inline StorageLocation locationFor(const QString &sqliteFile, const QString &queueFile)
{
    QString error;
    std::optional<StorageLocation> location = chooseStorageLocation(QStringLiteral("/nonexistent"), &error);
    if (!location)
        qFatal("ZDANIOMAT_BAZA is not a server: %s", qPrintable(error));
    location->sqliteFile = sqliteFile;
    location->queueFile = queueFile;
    return *location;
}

// Stops ("stop") or starts ("start") the server that with_postgres.sh made
// for the run; false when it did not, or when the test was not run by it.
inline bool controlTestServer(const QString &action)
{
    const QString pgCtl = qEnvironmentVariable("ZD_TEST_PG_CTL");
    const QString pgData = qEnvironmentVariable("ZD_TEST_PGDATA");
    if (pgCtl.isEmpty() || pgData.isEmpty())
        return false;
    QProcess pgctl;
    pgctl.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments{QStringLiteral("-D"), pgData, QStringLiteral("-w"), action};
    if (action == QLatin1String("start"))
        arguments << QStringLiteral("-l") << pgData + QStringLiteral("/../server.log");
    else
        arguments << QStringLiteral("-m") << QStringLiteral("fast");
    pgctl.start(pgCtl, arguments);
    return pgctl.waitForFinished(120'000) && pgctl.exitStatus() == QProcess::NormalExit && pgctl.exitCode() == 0;
}

} // namespace zd::test
