#pragma once
// The editor's command line for a word's syllables, as the exercise will
// show them: no window, no library, a QCoreApplication is enough.
//
//   zdaniomat-edytor sylaby WYRAZ...

#include <QStringList>

namespace zd {

// True when the argument names the command above.
bool isSyllablesCommand(const QString &argument);

// Runs the command of arguments (without the program's name, the command
// first): each word on a line of its own, its syllables joined by "-", on
// the standard output. An argument of several words separated by spaces
// gives a line per word. The exit status: 0 done, 1 refused (no words, or
// the output could not be written), with a Polish reason on the standard
// error.
int runSyllablesCommand(const QStringList &arguments);

} // namespace zd
