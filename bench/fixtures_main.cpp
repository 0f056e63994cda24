// Makes the benchmarks' fixtures (what is missing of them) and says where
// they are.

#include "fixtures.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // QPainter draws the fixtures' shapes; no window is opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const zd::bench::Fixtures f = zd::bench::prepareFixtures();
    std::printf("%s\n", qPrintable(f.root));
    return 0;
}
