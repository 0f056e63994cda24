/*
 * Works out which folder's picture library the exercise uses and where its program file lies.
 * Paths are put together as text, and nothing is created on disk. The launcher has the environment
 * cleaned first, because userWorkingFolder() asks QStandardPaths, which reads XDG_DATA_HOME; then
 * it hands the three candidate folders to chooseWorkingFolder().
 */
#include "places.h"

#include "picture_list.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zd {

void ignoreRelativeXdgPaths()
{
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty() && !value.startsWith('/'))
            qunsetenv(name);
    }
    for (const char *name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty())
            continue;
        // An empty entry fails the test as well, so "dane::/usr/share" becomes "/usr/share". A
        // list with nothing left is unset, not stored empty.
        QList<QByteArray> kept;
        for (const QByteArray &entry : value.split(':')) {
            if (entry.startsWith('/'))
                kept.append(entry);
        }
        if (kept.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, kept.join(':'));
    }
}

QString userWorkingFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zdaniomat");
}

QString packLibrariesFolder(const QString &workingFolder)
{
    return workingFolder + QLatin1Char('/') + QLatin1String(PackLibrariesFolderName);
}

QString installedWorkingFolder(const QString &programFolder)
{
    return QDir::cleanPath(programFolder + QStringLiteral("/" ZD_DATA_FROM_BIN));
}

QString exerciseProgram(const QString &programFolder)
{
    // Installed: in the program's own library folder. Built: the exercise's
    // build folder beside the one of the program asking.
    for (const char *relative : {ZD_EXERCISE_FROM_BIN, "../app/zdaniomat"}) {
        // A folder can be marked executable too, hence isFile().
        const QFileInfo candidate(QDir::cleanPath(programFolder + QLatin1Char('/') + QLatin1String(relative)));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.filePath();
    }
    return {};
}

QString libraryOf(const QString &workingFolder)
{
    return workingFolder + QLatin1Char('/') + QLatin1String(LibraryFolderName);
}

bool hasPictures(const QString &workingFolder)
{
    return !listPictures(libraryOf(workingFolder)).isEmpty();
}

QString chooseWorkingFolder(const QString &currentFolder, const QString &userFolder, const QString &installedFolder)
{
    // An empty path would give "/Zasoby", a folder at the root, hence the first test. Here an
    // existing library folder is enough, while the user's must hold a picture; the installed one
    // is returned unchecked.
    if (!currentFolder.isEmpty() && QFileInfo(libraryOf(currentFolder)).isDir())
        return currentFolder;
    return hasPictures(userFolder) ? userFolder : installedFolder;
}

}  // namespace zd
