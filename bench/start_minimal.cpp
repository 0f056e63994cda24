// The floor of any Qt Widgets program: it opens one window from its event
// loop and ends right after the window's first frame. With --text the
// window shows one line of text, so that the font system is started too,
// as it is in every program that shows words.

#include "start_probe.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {
QWidget *g_window = nullptr;
}

int main(int argc, char *argv[])
{
    zd::bench::exitAfterFirstFrame(
        [](QObject *watched) { return g_window && (watched == g_window || watched == g_window->windowHandle()); });
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    if (app.arguments().contains(QStringLiteral("--text")))
        new QLabel(QStringLiteral("Ala ma kota."), &window);
    g_window = &window;
    QTimer::singleShot(0, &window, [&window] { window.show(); });
    return app.exec();
}
