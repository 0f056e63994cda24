// A run of many exercises in a row, to be weighed from outside (its peak
// resident memory): the program's windows, created in the program's order
// and connected as it connects them, in a working folder whose "Zasoby" is
// the picture library, shown; then
// "--------->" clicked N times, each time once the next picture is ready
// and the new one has been drawn. Pictures may repeat, so a small library
// lasts for any N.
//
//   zd_bench_cycle N

#include "bench_platform.h"
#include "typeface_substitutes.h"
#include "program_windows.h"
#include "timage.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

bool runUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!done())
            QThread::usleep(500);
    }
    return true;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "zd_bench_cycle: %s\n", what);
    std::exit(2);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int exercises = argc > 1 ? std::atoi(argv[1]) : 100;
    zd::bench::QuietPlatform platform;
    zd::installPlatform(&platform);
    zd::installTypefaceSubstitutes();
    // Left to the end of the process, as the program leaves its windows.
    auto *windows = new zd::bench::ProgramWindows;
    zd::bench::control<QCheckBox>(windows->settings, "CBNoRepeat")->setChecked(false);
    zd::TFOperacje *w = &windows->exercise;
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        fail("the exercise window was not shown");

    QPushButton *const next = zd::bench::control<QPushButton>(w, "BDalej");
    const zd::TImage *const picture = zd::bench::control<zd::TImage>(w, "Image1");
    const zd::PicturePrefetch &ahead = w->nextPicture();
    const QPoint button = next->mapTo(w, next->rect().center());
    for (int i = 0; i < exercises; ++i) {
        if (!runUntil([&ahead] { return ahead.ready(); }))
            fail("the next picture was never made ready");
        next->setEnabled(true);
        const qint64 before = picture->picture().cacheKey();
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, button);
        if (picture->picture().cacheKey() == before || picture->picture().isNull())
            fail("a click showed no new picture");
        QCoreApplication::processEvents();
    }
    std::fflush(nullptr);
    std::_Exit(0);
}
