// A run of many exercises in a row, to be weighed from outside (its peak
// resident memory): the program's windows, created in the program's order
// in a working folder whose "Zasoby" is the picture library, shown; then
// "--------->" clicked N times, each time once the next picture is ready
// and the new one has been drawn. Pictures may repeat, so a small library
// lasts for any N.
//
//   zd_bench_cycle N

#include "bench_platform.h"
#include "czcionki.h"
#include "u_operacje.h"
#include "u_oprogramie.h"
#include "u_parametry.h"

#include <QApplication>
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
    installTypefaceSubstitutes();
    new TFOperacje;
    new TFParametry(FOperacje);
    new TFOprogramie(FOperacje);
    FParametry->CBNoRepeat->setChecked(false);
    FOperacje->show();
    if (!QTest::qWaitForWindowExposed(FOperacje))
        fail("the exercise window was not shown");

    TFOperacje *w = FOperacje;
    const QPoint button = w->BDalej->mapTo(w, w->BDalej->rect().center());
    for (int i = 0; i < exercises; ++i) {
        if (!runUntil([w] { return w->NextPicture.ready(); }))
            fail("the next picture was never made ready");
        w->BDalej->setEnabled(true);
        const qint64 before = w->Image1->picture().cacheKey();
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, button);
        if (w->Image1->picture().cacheKey() == before || w->Image1->picture().isNull())
            fail("a click showed no new picture");
        QCoreApplication::processEvents();
    }
    std::fflush(nullptr);
    std::_Exit(0);
}
