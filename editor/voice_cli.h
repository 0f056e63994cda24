#pragma once
// The editor's command line for the computer's voice: recordings with their
// word timings made without a window (a QCoreApplication is enough), through
// the same ComputerVoice and ExerciseLibrary as the window's "Głos komputera
// dla wszystkich bez nagrania".
//
//   zdaniomat-edytor glos BIBLIOTEKA ["ZDANIE"]...

#include <QStringList>

namespace zd {

// True when the argument names the command above.
bool isVoiceCommand(const QString &argument);

// Runs the command of arguments (without the program's name, the command
// first): the named pictures get a new recording (an old one goes to the
// trash), or with no sentence every picture without one. Each picture
// made is told on the standard output; a refusal in Polish goes to the
// standard error. The exit status: 0 done, 1 refused or not all made.
int runVoiceCommand(const QStringList &arguments);

} // namespace zd
