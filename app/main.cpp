// Zdaniomat: a reading exercise. A picture, the words of a sentence about
// it, and an answer strip to arrange them in.

#include "child_session.h"
#include "first_picture.h"
#include "typeface_substitutes.h"
#include "options.h"
#include "places.h"
#include "picture_list.h"
#include "qt_platform.h"
#include "screen_fit.h"
#include "translations.h"
#include "u_operacje.h"
#include "u_oprogramie.h"
#include "u_parametry.h"
#include "u_pudlo.h"
#include "wiring.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <chrono>
#include <random>

int main(int argc, char *argv[])
{
    zd::ignoreRelativeXdgPaths();
    QApplication app(argc, argv);
    // The first picture of the working folder's library, drawn as the first
    // exercise would draw it and decoded while everything else is made (the
    // image reader's plugins are found only once the application exists).
    const auto seed = std::mt19937::result_type(
        std::chrono::steady_clock::now().time_since_epoch() / std::chrono::milliseconds(1));
    std::shared_ptr<zd::FirstPictureAhead> firstPicture =
        zd::startFirstPicture(zd::defaultLibraryFolder(), zd::defaultLibraryFolder() + QLatin1Char('/'),
                              zd::Options::defaults().noRepeat, seed, zd::designedPictureArea());
    QApplication::setApplicationName(QStringLiteral("Zdaniomat"));
    // Qt's own texts (the folder chooser, the standard buttons, the text
    // fields' menus) in Polish like the rest, before any window is made.
    zd::installQtTranslations(app);
    // The desktop ties the windows to the menu entry by this name, and the
    // installed icon of the same name is the windows' icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("pl.zdaniomat.Zdaniomat"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("pl.zdaniomat.Zdaniomat")));
    zd::QtPlatform qtPlatform;
    zd::installPlatform(&qtPlatform);
    zd::installTypefaceSubstitutes();
    // Every window kept to the screen, a netbook's too.
    zd::keepWindowsOnScreen(app);

    // Who plays: a child chosen in "Kto ćwiczy?" or named with --dziecko,
    // or a guest. With no child defined this shows and writes nothing.
    QString requested;
    if (!zd::requestedChild(QCoreApplication::arguments(), &requested))
        return 1;
    std::variant<zd::Player, int> who =
        zd::whoPlays(requested, QString::fromUtf8(zd::SystemDatabaseConfig), [](const QList<zd::Child> &children) {
            return zd::showChildChooser(children, zd::platform().availableScreenArea());
        });
    if (const int *code = std::get_if<int>(&who)) {
        zd::installPlatform(nullptr);
        return *code;
    }
    zd::Player player = std::move(std::get<zd::Player>(who));

    // What the windows share, made before either of them: the settings
    // window's creation already checks the picture folder into the list
    // and sets the options.
    zd::Options options;
    zd::PictureList pictures;
    zd::TMediaPlayerSki soundPlayer;

    // The exercise window, then the settings and about windows over it. The
    // settings window's creation ends the program when the library is
    // missing or badly named.
    zd::TFOperacje exercise(options, pictures, soundPlayer);
    exercise.setFirstPictureAhead(std::move(firstPicture));
    auto *settings = new zd::TFParametry(options, pictures, &exercise);
    auto *about = new zd::TFOprogramie(&exercise);
    zd::connectWindows(exercise, *settings, *about);

    // A child's options, library and records.
    std::unique_ptr<zd::ChildSession> session;
    if (player.store && player.child)
        session = std::make_unique<zd::ChildSession>(*player.store, *player.child, options, exercise, *settings);

    // The event loop shows the exercise window, which starts the first exercise.
    QTimer::singleShot(0, &exercise, [&exercise] { exercise.show(); });
    const int code = app.exec();
    session.reset();
    zd::installPlatform(nullptr);
    return code;
}
