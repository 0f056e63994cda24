#include "exercise_folder.h"

#include "places.h"
#include "private_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zd {

namespace {

QString notPrivate(const QString &scratch)
{
    return QStringLiteral("Nie udało się bezpiecznie przygotować ćwiczenia: katalog „%1” nie jest katalogiem "
                          "dostępnym tylko dla bieżącego użytkownika albo nie da się go utworzyć (mógł go założyć "
                          "inny użytkownik tego komputera). Ćwiczenie nie zostało uruchomione.")
        .arg(QDir::toNativeSeparators(scratch));
}

QString notPrepared(const QString &folder)
{
    return QStringLiteral("Nie udało się przygotować biblioteki do ćwiczenia w katalogu „%1”.")
        .arg(QDir::toNativeSeparators(folder));
}

#ifdef Q_OS_UNIX
// The working folder `name` in the scratch folder open as `scratch`: made
// or opened as a private folder; a link or a file of that name (never
// followed) is removed first. -1 when no private folder can be had.
int workingFolderIn(int scratch, const QByteArray &name)
{
    const int fd = makePrivateFolderAt(scratch, name);
    if (fd >= 0)
        return fd;
    struct stat st {};
    if (::fstatat(scratch, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)
        || ::unlinkat(scratch, name.constData(), 0) != 0)
        return -1;
    return makePrivateFolderAt(scratch, name);
}

// Makes `name` in the folder open as `folder` a symbolic link to `target`.
// A link already leading there is kept. Anything else of that name is
// replaced by a fresh link renamed over it, which replaces a link or file
// instead of following it; a folder of that name is removed first when it
// is empty, and refused when it is not.
bool placeLink(int folder, const QByteArray &name, const QByteArray &target)
{
    char current[PATH_MAX];
    const ssize_t n = ::readlinkat(folder, name.constData(), current, sizeof current);
    if (n >= 0 && QByteArray(current, n) == target)
        return true;
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)
        && ::unlinkat(folder, name.constData(), AT_REMOVEDIR) != 0)
        return false;

    QByteArray temp;
    bool made = false;
    for (int attempt = 0; !made && attempt < 100; ++attempt) {
        temp = "." + name + "." + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        made = ::symlinkat(target.constData(), folder, temp.constData()) == 0;
        if (!made && errno != EEXIST)
            return false;
    }
    if (!made)
        return false;
    if (::renameat(folder, temp.constData(), folder, name.constData()) == 0)
        return true;
    ::unlinkat(folder, temp.constData(), 0);
    return false;
}
#endif

}  // namespace

QString editorScratchFolder(const QString &runtime, const QString &systemTemp)
{
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("zdaniomat-edytor"));
#ifdef Q_OS_UNIX
    return QDir(systemTemp).filePath(QStringLiteral("zdaniomat-edytor-%1").arg(::getuid()));
#else
    return QDir(systemTemp).filePath(QStringLiteral("zdaniomat-edytor"));
#endif
}

QString exerciseFolderFor(const QString &scratch, const QString &library, QString *error)
{
    const QString target = QFileInfo(library).absoluteFilePath();
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(target.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QString folder = QDir(scratch).filePath(key);
#ifdef Q_OS_UNIX
    const int top = makePrivateFolder(scratch);
    if (top < 0) {
        *error = notPrivate(scratch);
        return {};
    }
    const int working = workingFolderIn(top, key.toLatin1());
    ::close(top);
    if (working < 0) {
        *error = notPrepared(folder);
        return {};
    }
    const bool linked =
        placeLink(working, QFile::encodeName(QLatin1String(LibraryFolderName)), QFile::encodeName(target));
    ::close(working);
    if (!linked) {
        *error = notPrepared(folder);
        return {};
    }
#else
    const QString link = libraryOf(folder);
    bool ok = QDir().mkpath(folder);
    if (ok && QFileInfo(link).symLinkTarget() != target) {
        QFile::remove(link);
        ok = QFile::link(target, link);
    }
    if (!ok) {
        *error = notPrepared(folder);
        return {};
    }
#endif
    return folder;
}

}  // namespace zd
