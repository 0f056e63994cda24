#pragma once
// The editor's command line for exercise packs (pack/pack.h): a library
// written as one file to share, and such a file read back, without a
// window (a QCoreApplication is enough).
//
//   zdaniomat-edytor eksport BIBLIOTEKA PLIK.zdaniomat [--tytul "TYTUŁ"] [--autor "AUTOR"] [--napraw]
//   zdaniomat-edytor import PLIK.zdaniomat [BIBLIOTEKA] [--zastap | --pomin]

#include <QStringList>

namespace zd {

// True when the argument names one of the commands above.
bool isPackCommand(const QString &argument);

// Runs the command of arguments (without the program's name, the command
// first). A refusal in Polish goes to the standard error. The exit status:
// 0 done, 1 refused (nothing written).
int runPackCommand(const QStringList &arguments);

} // namespace zd
