#include "folder_entries.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zd {

namespace {
QByteArray pathOf(const QString &folder, const QString &name)
{
    return QFile::encodeName(folder + QLatin1Char('/') + name);
}
}  // namespace

#ifdef Q_OS_UNIX

bool entryExists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

namespace {
// The names the folder lists, as the disk spells them. Read from the disk
// itself each time: unlike looking a name up, listing is never answered
// from what the system remembers of earlier look-ups (a USB stick mounted
// through FUSE may keep finding a name for a moment after its file moved).
QSet<QByteArray> listed(const QString &folder)
{
    QSet<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir))
        names.insert(QByteArray(entry->d_name));
    ::closedir(dir);
    return names;
}

// A name for moving an entry briefly aside, free in the folder.
QString freeName(const QString &folder)
{
    for (;;) {
        const QString name = QStringLiteral(".zdaniomat-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!entryExists(folder + QLatin1Char('/') + name))
            return name;
    }
}

// The listed entry that `name` finds: itself when the folder lists it,
// else, on a disk that folds names (letter case on a FAT or exFAT stick),
// the entry that leaves the listing while it is moved aside under that
// name, and then gets its own name back. Empty when it finds none.
QByteArray foundEntry(const QString &folder, const QString &name)
{
    const QByteArray wanted = QFile::encodeName(name);
    const QSet<QByteArray> before = listed(folder);
    if (before.contains(wanted))
        return wanted;
    const QByteArray aside = QFile::encodeName(freeName(folder));
    const QByteArray base = QFile::encodeName(folder) + '/';
    if (::rename((base + wanted).constData(), (base + aside).constData()) != 0)
        return {};
    QSet<QByteArray> gone = before;
    gone.subtract(listed(folder));
    const QByteArray found = gone.size() == 1 ? *gone.begin() : QByteArray();
    const QByteArray back = found.isEmpty() ? wanted : found;
    if (::rename((base + aside).constData(), (base + back).constData()) != 0)
        ::rename((base + aside).constData(), (base + back).constData());
    return found;
}
}  // namespace

bool sameEntry(const QString &folder, const QString &a, const QString &b)
{
    const QByteArray pathA = pathOf(folder, a);
    const QByteArray pathB = pathOf(folder, b);
    if (pathA == pathB)
        return true;
    struct stat stA;
    struct stat stB;
    if (::lstat(pathA.constData(), &stA) != 0 || ::lstat(pathB.constData(), &stB) != 0)
        return false;
    if (stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino)
        return true;
    // Two names the folder lists are two entries. A name it does not list
    // was found by folding it (letter case, Unicode form), and only the
    // disk can say which entry it found; its inode numbers may follow the
    // name asked for rather than the entry (FUSE exFAT).
    const QByteArray foundA = foundEntry(folder, a);
    return !foundA.isEmpty() && foundA == foundEntry(folder, b);
}

QString entryFoundBy(const QString &folder, const QString &name)
{
    return QFile::decodeName(foundEntry(folder, name));
}

QStringList listedNames(const QString &folder)
{
    QStringList names;
    for (const QByteArray &name : listed(folder)) {
        if (name != "." && name != "..")
            names.append(QFile::decodeName(name));
    }
    return names;
}

bool renameEntry(const QString &folder, const QString &from, const QString &to)
{
    const QByteArray source = pathOf(folder, from);
    const QByteArray target = pathOf(folder, to);
    if (entryExists(folder + QLatin1Char('/') + to) && !sameEntry(folder, from, to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.constData(), target.constData()) == 0;
}

int longestFileName(const QString &folder)
{
    const long max = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return max > 0 ? int(std::min<long>(max, 4096)) : 255;
}

#else

bool entryExists(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

bool sameEntry(const QString &folder, const QString &a, const QString &b)
{
    return QFileInfo(folder + QLatin1Char('/') + a).canonicalFilePath()
           == QFileInfo(folder + QLatin1Char('/') + b).canonicalFilePath();
}

QString entryFoundBy(const QString &folder, const QString &name)
{
    const QString wanted = QFileInfo(folder + QLatin1Char('/') + name).canonicalFilePath();
    for (const QString &listed : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!wanted.isEmpty() && QFileInfo(folder + QLatin1Char('/') + listed).canonicalFilePath() == wanted)
            return listed;
    }
    return {};
}

QStringList listedNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool renameEntry(const QString &folder, const QString &from, const QString &to)
{
    return QDir(folder).rename(from, to);
}

int longestFileName(const QString &)
{
    return 255;
}

#endif

FileIdentity identityOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return {file.size(), hash.result()};
}

bool isSameFile(const QString &path, const FileIdentity &identity)
{
    if (identity.isNull() || QFileInfo(path).size() != identity.size)
        return false;
    return identityOf(path).digest == identity.digest;
}

}  // namespace zd
