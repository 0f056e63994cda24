// The program itself, started as a user starts it, ending right after the
// first frame that shows the first exercise's picture. The program's own
// main is compiled here unchanged.

#include "start_probe.h"

// Everything the program's main includes comes first, so that the renaming
// of its main below reaches nothing but that function.
#include "czcionki.h"
#include "qt_platform.h"
#include "u_operacje.h"
#include "u_oprogramie.h"
#include "u_parametry.h"

#include <QApplication>
#include <QTimer>

#define main zdaniomat_main
#include "main.cpp"
#undef main

int main(int argc, char *argv[])
{
    zd::bench::exitAfterFirstFrame([](QObject *watched) {
        return FOperacje && (watched == FOperacje || watched == FOperacje->windowHandle())
               && !FOperacje->Image1->picture().isNull();
    });
    return zdaniomat_main(argc, argv);
}
