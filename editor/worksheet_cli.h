#pragma once
// The editor's command line for printing: worksheets or the little book of
// a library as a PDF, without a window. The fonts need a QGuiApplication
// (the editor makes one on Qt's minimal platform, so no display is used).
//
//   zdaniomat-edytor karty BIBLIOTEKA PLIK.pdf [--ksiazeczka] [--kroj KRÓJ]
//       [--wielkie-litery] [--dodatkowe] [--zdanie "ZDANIE"]... [--ziarno LICZBA]

#include <QStringList>

namespace zd {

// True when the argument names the command above.
bool isWorksheetCommand(const QString &argument);

// Runs the command of arguments (without the program's name, the command
// first). A refusal in Polish goes to the standard error. The exit status:
// 0 written, 1 refused (nothing written).
int runWorksheetCommand(const QStringList &arguments);

} // namespace zd
