/*
 * Keeps the storage's folder and files to the current user, and tells network file systems from
 * local ones. On Unix a name is opened without following a link, then type, owner and mode are
 * checked, and the mode corrected, through that one descriptor, so a name replaced meanwhile
 * cannot redirect the check. The branch for other systems has only the path to go by.
 * makePrivateFile() does not create folders, so for a new file makePrivateDataFolder() has to come
 * first.
 */
#include "private_files.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <initializer_list>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

namespace zd {

namespace {

std::atomic<unsigned long> g_fileSystemForTests{0};

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

#ifdef Q_OS_UNIX

bool makePrivateDataFolder(const QString &folder, QString *error)
{
    const QByteArray name = QFile::encodeName(folder);
    const QString parent = QFileInfo(folder).absolutePath();
    // Only the parents are left to mkpath(); the folder itself comes from mkdir() with 0700, so a
    // new one is at no moment open to others. EEXIST is no failure yet, since whatever bears the
    // name is examined below.
    if (!QDir().mkpath(parent) || (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)) {
        *error = QStringLiteral("Nie można utworzyć folderu danych %1.").arg(shown(folder));
        return false;
    }
    // Opened without following a link, then looked at through the handle:
    // what is checked is what is put right.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat link {};
        const bool isLink = ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode);
        *error = isLink ? QStringLiteral("Folder danych %1 jest dowiązaniem symbolicznym, a nie zwykłym folderem: "
                                         "dane dzieci zapisuje się tylko w zwykłym folderze użytkownika.")
                              .arg(shown(folder))
                        : QStringLiteral("%1 nie jest folderem.").arg(shown(folder));
        return false;
    }
    struct stat status {};
    // The owner is compared before fchmod(), which for root would succeed on another user's folder
    // too.
    bool good = ::fstat(fd, &status) == 0 && status.st_uid == ::geteuid();
    // The mask takes in the setuid, setgid and sticky bits as well, so 02700 is also brought back
    // to 0700.
    if (good && (status.st_mode & 07777) != 0700)
        good = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (!good)
        *error = QStringLiteral("Folder danych %1 nie należy do tego użytkownika albo nie można ograniczyć do niego "
                                "dostępu.")
                     .arg(shown(folder));
    return good;
}

bool makePrivateFile(const QString &path, bool create, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps open() from waiting for a writer when the name is a FIFO, which the S_ISREG
    // check below then refuses.
    int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // A missing file is fine for a caller that does not ask for one: true does not mean that
        // the file exists.
        if (!create)
            return true;
        // O_EXCL fails if the name has appeared since the first open(), so a file made here is new
        // and has no wider mode than 0600 from the start.
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Another program made it meanwhile: it is looked at as any other.
        if (fd < 0 && errno == EEXIST)
            fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            *error = QStringLiteral("Nie można utworzyć pliku %1.").arg(shown(path));
            return false;
        }
    }
    // O_NOFOLLOW reports a link as ELOOP; errno must still be that of the last open() here.
    if (fd < 0) {
        *error = errno == ELOOP ? QStringLiteral("Plik %1 jest dowiązaniem symbolicznym: dane dzieci nie są "
                                                 "otwierane przez dowiązanie. Usuń je albo przenieś.")
                                      .arg(shown(path))
                                : QStringLiteral("Nie można otworzyć pliku %1.").arg(shown(path));
        return false;
    }
    struct stat status {};
    bool good = ::fstat(fd, &status) == 0;
    if (good && !S_ISREG(status.st_mode)) {
        *error = QStringLiteral("%1 nie jest zwykłym plikiem.").arg(shown(path));
        good = false;
    } else if (good && status.st_uid != ::geteuid()) {
        *error = QStringLiteral("Plik %1 należy do innego użytkownika.").arg(shown(path));
        good = false;
    } else if (good && (status.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0) {
        *error = QStringLiteral("Nie można ograniczyć dostępu do pliku %1.").arg(shown(path));
        good = false;
    }
    ::close(fd);
    return good;
}

#else

bool makePrivateDataFolder(const QString &folder, QString *error)
{
    if (QDir().mkpath(folder))
        return true;
    *error = QStringLiteral("Nie można utworzyć folderu danych %1.").arg(shown(folder));
    return false;
}

bool makePrivateFile(const QString &path, bool create, QString *error)
{
    if (QFileInfo(path).isSymLink()) {
        *error = QStringLiteral("Plik %1 jest dowiązaniem: dane dzieci nie są otwierane przez dowiązanie.")
                     .arg(shown(path));
        return false;
    }
    Q_UNUSED(create);
    return true;
}

#endif

FileSystemKind fileSystemOf(const QString &folder)
{
    unsigned long type = g_fileSystemForTests.load();
#ifdef Q_OS_LINUX
    struct statfs status {};
    // A nonzero override skips statfs(). When statfs() fails, type stays 0, matches no number in
    // the list below and the folder counts as Local.
    if (type == 0 && ::statfs(QFile::encodeName(folder).constData(), &status) == 0)
        type = static_cast<unsigned long>(status.f_type);
#else
    Q_UNUSED(folder);
#endif
    // The magic numbers of linux/magic.h: NFS, SMB, CIFS, SMB2, AFS (two),
    // Coda, 9P, Ceph, NCP, Lustre, GFS2, OCFS2.
    for (unsigned long network : {0x6969UL, 0x517BUL, 0xFF534D42UL, 0xFE534D42UL, 0x5346414FUL, 0x6B414653UL,
                                  0x73757245UL, 0x01021997UL, 0x00C36400UL, 0x564CUL, 0x0BD00BD0UL, 0x01161970UL,
                                  0x7461636FUL}) {
        if (type == network)
            return FileSystemKind::Network;
    }
    return FileSystemKind::Local;
}

void setFileSystemTypeForTests(unsigned long type)
{
    g_fileSystemForTests.store(type);
}

} // namespace zd
