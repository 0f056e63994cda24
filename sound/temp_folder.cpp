#include "temp_folder.h"

#include "private_folder.h"

#include <QDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace zd {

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
#ifdef Q_OS_UNIX
    if (folder.path.isEmpty())
        folder.path = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A named folder that is the user's own takes the copy; so does one
    // that is no folder at all, and the copy then fails there.
    if (!folder.path.isEmpty() && !othersMayWriteIn(folder.path))
        return folder;

    const QString base = folder.path.isEmpty() ? user.systemTemp : folder.path;
    folder.path = QDir(base).filePath(QStringLiteral("zdaniomat-%1").arg(user.uid));
    folder.perUser = true;
    const int fd = makePrivateFolder(folder.path);
    folder.usable = fd >= 0;
    if (fd >= 0)
        ::close(fd);
#else
    if (folder.path.isEmpty())
        folder.path = user.systemTemp;
#endif
    return folder;
}

QString tempFolder()
{
    return chooseCopyFolder(TempUser::current()).path;
}

#ifdef Q_OS_UNIX
int openCopyFolder(const CopyFolder &folder)
{
    if (!folder.usable)
        return -1;
    return folder.perUser ? openPrivateFolder(folder.path) : openNamedPrivateFolder(folder.path);
}
#endif

}  // namespace zd
