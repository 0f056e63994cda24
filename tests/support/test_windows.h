#pragma once
// The program's windows in a test, made and connected as the program makes
// them: the options, the picture list and the player first, then the
// exercise window, the settings window and the about window over it. The
// windows' controls are reached by their object names, and their handlers
// run by name, as the windows' own signals run them.

#include "options.h"
#include "picture_list.h"
#include "tetykieta.h"
#include "timage.h"
#include "tshape.h"
#include "ttimer.h"
#include "u_operacje.h"
#include "u_oprogramie.h"
#include "u_parametry.h"
#include "u_pudlo.h"
#include "wiring.h"

#include <QMetaObject>
#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace zd::test {

// The control of the given object name, of type T; the test fails loudly
// (and ends) when the window has none.
template <class T = QWidget>
T *control(const QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s of the expected type in %s", name, window->metaObject()->className());
    return found;
}

template <class T = QWidget>
T *control(const QObject &window, const char *name)
{
    return control<T>(&window, name);
}

// Runs a window's handler (a private slot) by its name, as its control
// would; with arguments, as Q_ARG(Type, value).
template <class... Args>
void runHandler(QObject *window, const char *handler, Args... args)
{
    if (!QMetaObject::invokeMethod(window, handler, Qt::DirectConnection, args...))
        qFatal("no handler %s in %s", handler, window->metaObject()->className());
}
template <class... Args>
void runHandler(QObject &window, const char *handler, Args... args)
{
    runHandler(&window, handler, args...);
}

// Solves the current sentence as a child does: its words put into the
// strip in order, a little apart, and the last drop judged. The display of
// the solved sentence that would follow is not waited for (its timer is
// stopped). True when the round is solved.
inline bool solveByPlacing(TFOperacje &w)
{
    const int top = control(w, "lg")->y() + 5;
    int left = control(w, "ll")->x() + 20;
    TEtykieta *last = nullptr;
    for (int k : w.round().labels()) {
        last = w.wordLabel(k);
        last->move(left, top);
        left += last->width() + 20;
    }
    if (!last)
        return false;
    runHandler(w, "Label1MouseUp", Q_ARG(zd::TEtykieta *, last));
    control<QTimer>(w, "TimerOrderOk")->stop();
    return w.round().solved();
}

// What the program's windows share, and the windows themselves.
struct Windows {
    Options options;
    PictureList pictures;
    TMediaPlayerSki player;
    std::unique_ptr<TFOperacje> op;
    TFParametry *par = nullptr;
    TFOprogramie *about = nullptr;

    Windows() = default;
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;
    // The windows go before what they share.
    ~Windows() { op.reset(); }

    // The exercise window alone.
    void createExercise() { op = std::make_unique<TFOperacje>(options, pictures, player); }
    // All three in the program's order, connected as the program connects
    // them. The settings window's creation checks "Zasoby" of the working
    // directory (and may end the program, which the fake records).
    void createAll()
    {
        createExercise();
        par = new TFParametry(options, pictures, op.get());
        about = new TFOprogramie(op.get());
        connectWindows(*op, *par, *about);
    }
};

}  // namespace zd::test
