#include "private_folder.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zd {

#ifdef Q_OS_UNIX
namespace {

// A real folder (lstat/fstat, so a link is not one) of the user the program
// runs as, which is who owns what it makes, that nobody else may write in.
bool isPrivateFolder(const struct stat &st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Checks the name, opens it, and makes sure the handle is the folder that
// was checked: the name may have been swapped in between.
int openChecked(int parent, const char *name, bool followLinks)
{
    struct stat named {};
    if (::fstatat(parent, name, &named, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0 || !isPrivateFolder(named))
        return -1;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !isPrivateFolder(opened) || opened.st_dev != named.st_dev
        || opened.st_ino != named.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int openPrivateFolderAt(int parent, const QByteArray &name)
{
    return openChecked(parent, name.constData(), false);
}

int openPrivateFolder(const QString &path)
{
    return openPrivateFolderAt(AT_FDCWD, QFile::encodeName(path));
}

int makePrivateFolderAt(int parent, const QByteArray &name)
{
    // mkdir() makes nothing where anything, a link included, has the name.
    const bool made = ::mkdirat(parent, name.constData(), 0700) == 0;
    if (!made && errno != EEXIST)
        return -1;
    const int fd = openPrivateFolderAt(parent, name);
    // The mode asked of mkdir() is narrowed by the umask; the new folder
    // gets exactly 0700.
    if (fd >= 0 && made && ::fchmod(fd, 0700) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int makePrivateFolder(const QString &path)
{
    return makePrivateFolderAt(AT_FDCWD, QFile::encodeName(path));
}

int openNamedPrivateFolder(const QString &path)
{
    return openChecked(AT_FDCWD, QFile::encodeName(path).constData(), true);
}

bool othersMayWriteIn(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && !isPrivateFolder(st);
}
#endif

}  // namespace zd
