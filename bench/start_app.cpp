// The program itself, started as a user starts it, ending right after the
// first frame that shows the first exercise's picture. The program's own
// main is compiled here unchanged.

#include "start_probe.h"

// Everything the program's main includes comes first, so that the renaming
// of its main below reaches nothing but that function.
#include "child_session.h"
#include "first_picture.h"
#include "typeface_substitutes.h"
#include "options.h"
#include "picture_list.h"
#include "qt_platform.h"
#include "translations.h"
#include "u_operacje.h"
#include "u_oprogramie.h"
#include "u_parametry.h"
#include "u_pudlo.h"
#include "wiring.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <random>

#define main zdaniomat_main
#include "main.cpp"
#undef main

#include "timage.h"

namespace {

// The exercise window that `watched` (a window or its widget) belongs to,
// or null.
zd::TFOperacje *exerciseWindowOf(QObject *watched)
{
    if (auto *exercise = qobject_cast<zd::TFOperacje *>(watched))
        return exercise;
    if (auto *window = qobject_cast<QWindow *>(watched)) {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == window)
                return qobject_cast<zd::TFOperacje *>(widget);
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char *argv[])
{
    zd::bench::exitAfterFirstFrame([](QObject *watched) {
        const zd::TFOperacje *exercise = exerciseWindowOf(watched);
        if (!exercise)
            return false;
        // The picture area, found once: the window keeps it to its end.
        static const zd::TImage *picture = nullptr;
        if (!picture)
            picture = exercise->findChild<zd::TImage *>(QStringLiteral("Image1"));
        return picture && !picture->picture().isNull();
    });
    return zdaniomat_main(argc, argv);
}
