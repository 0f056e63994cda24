// The command "zdaniomat": chooses the folder the exercise starts in, changes
// into it and becomes the exercise program, which lies outside the command
// path (installed in libexec/zdaniomat, built in app/).
//
// The exercise reads the library "Zasoby" of the folder it is started in.
// Started in a folder that has one, the launcher leaves the folder as it is;
// otherwise the user's own library is taken when it holds a picture, and the
// bundled one when it does not (chooseWorkingFolder() in places.h).
//
// Every argument is passed on, and argv[0] too: the exercise's window class
// and Qt's options are the same as when it is started directly.

#include "places.h"
#include "system_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace {

// Exit statuses as a shell gives them: a program not found, or found but
// not started.
constexpr int ExitNotFound = 127;
constexpr int ExitNotStarted = 126;

int fail(int status, const QString &message)
{
    std::fprintf(stderr, "zdaniomat: %s\n", message.toLocal8Bit().constData());
    return status;
}

QString lastError()
{
    return zd::systemErrorText(errno);
}

}  // namespace

int main(int argc, char *argv[])
{
    zd::ignoreRelativeXdgPaths();
    // The arguments as given, for the exercise: QCoreApplication may take
    // some of its own out of argv.
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);

    const QCoreApplication app(argc, argv);
    const QString binFolder = QCoreApplication::applicationDirPath();

    const QString program = zd::exerciseProgram(binFolder);
    if (program.isEmpty())
        return fail(ExitNotFound, QStringLiteral("nie znaleziono programu ćwiczenia (szukano w %1)")
                                      .arg(QDir::cleanPath(binFolder + QStringLiteral("/" ZD_EXERCISE_FROM_BIN))));

    const QString current = QDir::currentPath();
    const QString folder =
        zd::chooseWorkingFolder(current, zd::userWorkingFolder(), zd::installedWorkingFolder(binFolder));
    if (folder != current) {
        if (::chdir(QFile::encodeName(folder).constData()) != 0)
            return fail(ExitNotStarted,
                        QStringLiteral("nie można wejść do katalogu %1: %2").arg(folder, lastError()));
        // As a shell does: PWD names the folder the program runs in.
        qputenv("PWD", QFile::encodeName(folder));
    }

    ::execv(QFile::encodeName(program).constData(), arguments.data());
    return fail(ExitNotStarted,
                QStringLiteral("nie można uruchomić programu ćwiczenia %1: %2").arg(program, lastError()));
}
