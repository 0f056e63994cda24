#pragma once
// Where the storage's tests keep their children: an SQLite file of the
// test's own, or the PostgreSQL server that with_postgres.sh names in
// ZDANIOMAT_BAZA.

#include "location.h"

#include <QString>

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

} // namespace zd::test
