#pragma once
// The tables of the children's storage and the steps that bring a database
// from any older version of them to the current one. The same steps run on
// SQLite and on PostgreSQL; only the key columns are written differently.

#include <QSqlDatabase>
#include <QString>

namespace zd {

// The version of the tables this program reads and writes.
inline constexpr int CurrentSchemaVersion = 3;

// Brings the database to targetVersion, creating the tables in an empty
// one, in one transaction that the first program to connect takes while
// the others wait: on PostgreSQL under an advisory lock held to the end of
// the transaction, on SQLite as BEGIN IMMEDIATE (the database's write
// lock). Each step applied is a row of schema_version. False, with the
// reason in Polish in *error (the database's own words in *details) and
// nothing changed, when a step fails or the database was made by a newer
// program.
bool migrateSchema(QSqlDatabase &db, QString *error, int targetVersion = CurrentSchemaVersion,
                   QString *details = nullptr);

} // namespace zd
