// The exercise editor: photos, their sentences and recordings, made into a
// picture library for the exercise.

#include "children_cli.h"
#include "editor_window.h"
#include "exercise_folder.h"
#include "pack.h"
#include "pack_cli.h"
#include "picture_cli.h"
#include "places.h"
#include "qt_platform.h"
#include "syllables_cli.h"
#include "voice_cli.h"
#include "worksheet_cli.h"
#include "screen_fit.h"
#include "translations.h"
#include "usage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

// Runs a command of the editor's command line: a QCoreApplication, no
// window, not even a display.
int runCommand(int &argc, char *argv[], int (*command)(const QStringList &))
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zdaniomat-edytor"));
    QCoreApplication::setOrganizationName(QStringLiteral("zdaniomat"));
    return command(QCoreApplication::arguments().mid(1));
}

// Runs the printing command: the fonts need a QGuiApplication, which is
// given Qt's minimal platform with the system's fonts, so that no display
// is needed or used.
int runPrintCommand(int argc, char *argv[])
{
    std::vector<char *> arguments(argv, argv + argc);
    char platformKey[] = "-platform";
    char platform[] = "minimal:enable_fonts";
    arguments.push_back(platformKey);
    arguments.push_back(platform);
    int count = int(arguments.size());
    QGuiApplication app(count, arguments.data());
    QCoreApplication::setApplicationName(QStringLiteral("zdaniomat-edytor"));
    QCoreApplication::setOrganizationName(QStringLiteral("zdaniomat"));
    return zd::runWorksheetCommand(QCoreApplication::arguments().mid(1));
}

bool isCommand(const QString &argument)
{
    return zd::isChildrenCommand(argument) || zd::isPictureCommand(argument) || zd::isVoiceCommand(argument)
           || zd::isSyllablesCommand(argument) || zd::isPackCommand(argument) || zd::isWorksheetCommand(argument);
}

// Prints the usage or the version on the standard output; the exit status.
int printText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    zd::ignoreRelativeXdgPaths();
    if (argc > 1) {
        const QString command = QString::fromLocal8Bit(argv[1]);
        // "--help" and "--version", alone or after a command: no window.
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        if (zd::asksForUsage(arguments, isCommand(command)))
            return printText(zd::editorUsage());
        if (zd::asksForVersion(arguments, isCommand(command)))
            return printText(zd::editorVersion());
        // The children's commands ("zdaniomat-edytor dzieci", ...).
        if (zd::isChildrenCommand(command))
            return runCommand(argc, argv, zd::runChildrenCommand);
        // Setting a picture's data ("zdaniomat-edytor zdanie ...").
        if (zd::isPictureCommand(command))
            return runCommand(argc, argv, zd::runPictureCommand);
        // The computer's voice ("zdaniomat-edytor glos ...").
        if (zd::isVoiceCommand(command))
            return runCommand(argc, argv, zd::runVoiceCommand);
        // A word's syllables ("zdaniomat-edytor sylaby ...").
        if (zd::isSyllablesCommand(command))
            return runCommand(argc, argv, zd::runSyllablesCommand);
        // Exercise packs ("zdaniomat-edytor eksport ...", "... import ...").
        if (zd::isPackCommand(command))
            return runCommand(argc, argv, zd::runPackCommand);
        // Worksheets and the little book ("zdaniomat-edytor karty ...").
        if (zd::isWorksheetCommand(command))
            return runPrintCommand(argc, argv);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zdaniomat-edytor"));
    QApplication::setOrganizationName(QStringLiteral("zdaniomat"));
    zd::installQtTranslations(app);
    QGuiApplication::setDesktopFileName(QStringLiteral("pl.zdaniomat.Edytor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("pl.zdaniomat.Edytor")));
    // The real dialogs, screen, clock and sound, for what the windows share
    // with the exercise ("Czasy wyrazów" plays a recording on its voice).
    zd::QtPlatform qtPlatform;
    zd::installPlatform(&qtPlatform);
    // Every window and dialog kept to the screen, a netbook's too.
    zd::keepWindowsOnScreen(app);

    const QString programFolder = QCoreApplication::applicationDirPath();
    zd::EditorPlaces places;
    places.ownLibrary = zd::libraryOf(zd::userWorkingFolder());
    places.installedLibrary = zd::libraryOf(zd::installedWorkingFolder(programFolder));
    places.exerciseProgram = zd::exerciseProgram(programFolder);
    places.scratchFolder = zd::editorScratchFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());

    zd::EditorWindow window(places);
    // The editor remembers the library it had open; the first time it
    // opens (and makes) the user's own.
    QSettings settings;
    QObject::connect(&window, &zd::EditorWindow::libraryOpened, &window,
                     [&settings](const QString &folder) { settings.setValue(QStringLiteral("biblioteka"), folder); });
    const QString last = settings.value(QStringLiteral("biblioteka")).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        window.openLibrary(last);
    else
        window.openOwnLibrary();
    window.show();
    // Photos given on the command line ("Open with" in a file manager) are
    // added to the library, each asked for its sentence; a pack
    // ("NAME.zdaniomat", opened from a file manager) is imported.
    QStringList photos;
    QStringList packs;
    for (const QString &argument : QCoreApplication::arguments().mid(1)) {
        const QString path = QFileInfo(argument).absoluteFilePath();
        (path.endsWith(QLatin1String(zd::PackSuffix), Qt::CaseInsensitive) ? packs : photos).append(path);
    }
    if (!packs.isEmpty() || !photos.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, packs, photos] {
            for (const QString &pack : packs)
                window.importPack(pack);
            if (!photos.isEmpty())
                window.addPhotos(photos);
        });
    }
    const int code = app.exec();
    zd::installPlatform(nullptr);
    return code;
}
