#pragma once
// The editor's command line for the children who play: listing and adding
// them, setting their options and printing what they played. No window and
// no widgets: a QCoreApplication is enough.
//
//   zdaniomat-edytor dzieci
//   zdaniomat-edytor dziecko-dodaj IMIĘ [--biblioteka FOLDER]
//   zdaniomat-edytor dziecko-ustaw IMIĘ KLUCZ=WARTOŚĆ...
//   zdaniomat-edytor postepy IMIĘ [--csv]

#include <QStringList>

namespace zd {

// True when the argument names one of the commands above.
bool isChildrenCommand(const QString &argument);

// Runs the command of arguments (without the program's name, the command
// first) on the children's storage of chooseStorageLocation(): what it
// prints goes to the standard output, a refusal in Polish to the standard
// error. The exit status: 0 done, 1 refused (nothing changed).
int runChildrenCommand(const QStringList &arguments);

// Says why a command is refused, on the standard error after the program's
// name; returns the exit status 1.
int refuseCommand(const QString &reason);

} // namespace zd
