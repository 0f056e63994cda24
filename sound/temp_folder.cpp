#include "temp_folder.h"

#include <QDir>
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

}  // namespace

int openPrivateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0 || !isPrivateFolder(named))
        return -1;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // The name may have been swapped between the check and the opening:
    // what was opened must be the folder checked.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !isPrivateFolder(opened) || opened.st_dev != named.st_dev
        || opened.st_ino != named.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}
#endif

TempUser TempUser::current()
{
    TempUser user;
#ifdef Q_OS_UNIX
    user.uid = uint(::getuid());
#endif
    user.systemTemp = QDir::tempPath();
    return user;
}

CopyFolder chooseCopyFolder(const TempUser &user)
{
    CopyFolder folder;
    folder.path = qEnvironmentVariable("TEMP");
    if (!folder.path.isEmpty())
        return folder;
#ifdef Q_OS_UNIX
    folder.path = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!folder.path.isEmpty())
        return folder;

    folder.path = QDir(user.systemTemp).filePath(QStringLiteral("zdaniomat-%1").arg(user.uid));
    folder.perUser = true;
    const QByteArray name = QFile::encodeName(folder.path);
    // mkdir() makes nothing where anything, a link included, has the name.
    const bool made = ::mkdir(name.constData(), 0700) == 0;
    if (!made && errno != EEXIST) {
        folder.usable = false;
        return folder;
    }
    const int fd = openPrivateFolder(folder.path);
    folder.usable = fd >= 0;
    if (fd >= 0) {
        // The mode asked of mkdir() is narrowed by the umask; the new
        // folder gets exactly 0700.
        if (made && ::fchmod(fd, 0700) != 0)
            folder.usable = false;
        ::close(fd);
    }
#else
    folder.path = user.systemTemp;
#endif
    return folder;
}

QString tempFolder()
{
    return chooseCopyFolder(TempUser::current()).path;
}

}  // namespace zd
