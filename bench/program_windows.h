#pragma once
// The program's windows inside a benchmark's own process, made and
// connected as the program's main makes them: what they share first (the
// options, the picture list, the player), then the exercise window with
// the settings and about windows over it. The settings window's creation
// checks "Zasoby" of the working directory, as at the program's start.
// The windows' controls are reached by their object names.

#include "options.h"
#include "picture_list.h"
#include "u_operacje.h"
#include "u_oprogramie.h"
#include "u_parametry.h"
#include "u_pudlo.h"
#include "wiring.h"

#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace zd::bench {

// The control of the given object name, of type T; a window without it
// ends the benchmark with exit code 2.
template <class T = QWidget>
T *control(const QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found) {
        std::fprintf(stderr, "no control %s of the expected type in %s\n", name, window->metaObject()->className());
        std::exit(2);
    }
    return found;
}

struct ProgramWindows {
    Options options;
    PictureList pictures;
    TMediaPlayerSki player;
    TFOperacje exercise{options, pictures, player};
    TFParametry *settings = new TFParametry(options, pictures, &exercise);
    TFOprogramie *about = new TFOprogramie(&exercise);

    ProgramWindows() { connectWindows(exercise, *settings, *about); }
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;
};

// The exercise window's next picture, decoded ahead. The benchmarks wait
// for its decoding or give it up between measurements, which the window
// itself never does; the window only lets it be looked at.
inline PicturePrefetch &nextPictureOf(TFOperacje &window)
{
    return const_cast<PicturePrefetch &>(window.nextPicture());
}

}  // namespace zd::bench
