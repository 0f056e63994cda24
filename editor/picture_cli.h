#pragma once
// The editor's command line for a picture's data file: its extra words and
// other right orders, set without a window (a QCoreApplication is enough),
// through the same ExerciseLibrary and FileWriter as the window.
//
//   zdaniomat-edytor zdanie BIBLIOTEKA "ZDANIE" [--dodatkowe "WYRAZY"] [--szyk "WYRAZY"]...

#include <QStringList>

namespace zd {

// True when the argument names the command above.
bool isPictureCommand(const QString &argument);

// Runs the command of arguments (without the program's name, the command
// first). A refusal in Polish goes to the standard error. The exit status:
// 0 done, 1 refused (nothing written).
int runPictureCommand(const QStringList &arguments);

} // namespace zd
