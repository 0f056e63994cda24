#pragma once
// What `zdaniomat-edytor --help` and `--version` print.

#include <QString>
#include <QStringList>

namespace zd {

// The editor's usage in Polish: how the window is started, each command
// with its arguments, and where to read more.
QString editorUsage();

// "zdaniomat-edytor (Zdaniomat) VERSION".
QString editorVersion();

// Whether the arguments (without the program's name) ask for the usage or
// the version: "--help" or "-h", "--version", as the first argument or
// right after a command's name (`firstIsCommand`).
bool asksForUsage(const QStringList &arguments, bool firstIsCommand);
bool asksForVersion(const QStringList &arguments, bool firstIsCommand);

}  // namespace zd
