// Zdaniomat: a reading exercise. A picture, the words of a sentence about
// it, and an answer strip to arrange them in.

#include "czcionki.h"
#include "qt_platform.h"
#include "u_operacje.h"
#include "u_oprogramie.h"
#include "u_parametry.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zdaniomat"));
    // The desktop ties the windows to the menu entry by this name, and the
    // installed icon of the same name is the windows' icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("pl.zdaniomat.Zdaniomat"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("pl.zdaniomat.Zdaniomat")));
    zd::QtPlatform qtPlatform;
    zd::installPlatform(&qtPlatform);
    installTypefaceSubstitutes();

    // The windows are created in this order: the settings window writes into
    // the exercise window, and the exercise window, once shown, reads both.
    new TFOperacje;
    new TFParametry(FOperacje);
    new TFOprogramie(FOperacje);

    // The event loop shows the exercise window, which starts the first exercise.
    QTimer::singleShot(0, FOperacje, [] { FOperacje->show(); });
    const int code = app.exec();
    zd::installPlatform(nullptr);
    return code;
}
