#include "trash.h"

#include "system_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zd {

namespace {

QString cannotTrash(const QString &path)
{
    return QStringLiteral("Nie ma kosza, do którego można przenieść plik „%1”, więc niczego nie usunięto.")
        .arg(QFileInfo(path).fileName());
}

}  // namespace

#ifdef Q_OS_UNIX

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

bool lstatOf(const QString &path, struct stat *st)
{
    return ::lstat(encoded(path).constData(), st) == 0;
}

// A folder of the trash: made (mode 0700) when missing, and usable only
// while it is a real folder, not a link, owned by the user.
bool ownFolder(const QString &path)
{
    if (::mkdir(encoded(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return lstatOf(path, &st) && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// The trash folder with its "files" and "info" made ready.
bool readyTrash(const QString &trash)
{
    return ownFolder(trash) && ownFolder(trash + QStringLiteral("/files"))
           && ownFolder(trash + QStringLiteral("/info"));
}

// The data folder the home trash lives in, or empty. A relative
// XDG_DATA_HOME is ignored, as the XDG base directory rules ask; an
// absolute one must exist.
QString dataHome(bool *mustExist)
{
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    if (xdg.startsWith('/')) {
        *mustExist = true;
        return QFile::decodeName(xdg);
    }
    const QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/'))
        return {};
    *mustExist = false;
    return QFile::decodeName(home) + QStringLiteral("/.local/share");
}

// The top folder of the file system that holds `folder` (an absolute,
// resolved path).
QString topOf(const QString &folder, dev_t device)
{
    QString top = folder;
    while (top != QLatin1String("/")) {
        const QString up = QFileInfo(top).path();
        struct stat st;
        if (!lstatOf(up, &st) || st.st_dev != device)
            break;
        top = up;
    }
    return top;
}

// The trash at the top of a file system other than the root: the shared
// ".Trash/<uid>" when an administrator made ".Trash" (a real folder with the
// sticky bit), else the user's own ".Trash-<uid>".
QString topTrash(const QString &top)
{
    const QString uid = QString::number(::getuid());
    const QString shared = top + QStringLiteral("/.Trash");
    struct stat st;
    if (lstatOf(shared, &st) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString mine = shared + QLatin1Char('/') + uid;
        if (readyTrash(mine))
            return mine;
    }
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    return readyTrash(own) ? own : QString();
}

// The longest name the folder takes, in bytes.
long nameMax(const QString &folder)
{
    const long max = ::pathconf(encoded(folder).constData(), _PC_NAME_MAX);
    return max > 0 ? max : 255;
}

// `name` cut to at most `bytes` bytes of UTF-8, whole characters only, its
// extension kept.
QString shortened(const QString &name, qsizetype bytes)
{
    if (name.toUtf8().size() <= bytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    QString stem = dot > 0 ? name.left(dot) : name;
    while (!stem.isEmpty() && (stem + ext).toUtf8().size() > bytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + ext;
}

}  // namespace

QString Trash::homeTrash()
{
    bool mustExist = false;
    const QString data = dataHome(&mustExist);
    return data.isEmpty() ? QString() : data + QStringLiteral("/Trash");
}

std::optional<TrashedFile> Trash::moveToTrash(const QString &path, QString *error, bool *vanished,
                                              const QString &formerPath)
{
    if (vanished)
        *vanished = false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    struct stat file;
    if (name.isEmpty() || !lstatOf(path, &file)) {
        if (error)
            *error = QStringLiteral("Nie ma już pliku „%1”.").arg(name);
        return std::nullopt;
    }
    // The folder the file is in, resolved: the trash's record of where the
    // file came from must lead back to it.
    const QString folder =
        QFileInfo(QFileInfo(formerPath.isEmpty() ? path : formerPath).absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) {
        if (error)
            *error = cannotTrash(path);
        return std::nullopt;
    }
    const QString original = folder == QLatin1String("/") ? QLatin1Char('/') + name : folder + QLatin1Char('/') + name;

    // The home trash when it is on the file's own file system. A file on
    // another file system (a USB stick) goes to the trash at its top; the
    // home's file system, or the system's root, has no trash but the home
    // one.
    QString trash;
    QString recordedPath = original;
    bool mustExist = false;
    const QString data = dataHome(&mustExist);
    const QByteArray home = qgetenv("HOME");
    struct stat st;
    if (data.isEmpty() || !home.startsWith('/')) {
        // No home to keep a trash in.
    } else if ((lstatOf(data, &st) || (!mustExist && QDir().mkpath(data) && lstatOf(data, &st)))
               && S_ISDIR(st.st_mode) && st.st_dev == file.st_dev) {
        trash = data + QStringLiteral("/Trash");
        if (!readyTrash(trash))
            trash.clear();
    } else if (lstatOf(QFile::decodeName(home), &st) && st.st_dev != file.st_dev) {
        const QString top = topOf(folder, file.st_dev);
        if (top != QLatin1String("/")) {
            trash = topTrash(top);
            // A removable disk's trash records paths from its own top, so
            // that they still lead home when it is mounted elsewhere.
            recordedPath = original.mid(top.size() + 1);
        }
    }
    if (trash.isEmpty()) {
        if (error)
            *error = cannotTrash(path);
        return std::nullopt;
    }

    const QString infoFolder = trash + QStringLiteral("/info");
    const QString filesFolder = trash + QStringLiteral("/files");
    const QByteArray record = QByteArrayLiteral("[Trash Info]\nPath=") + QUrl::toPercentEncoding(recordedPath, "/")
                              + QByteArrayLiteral("\nDeletionDate=")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toUtf8()
                              + '\n';
    const qsizetype room = std::min<qsizetype>(nameMax(infoFolder) - 10, nameMax(filesFolder));
    const QString fitting = shortened(name, room - 5);  // room for " (99)"
    for (int n = 1; n < 1000; ++n) {
        QString candidate = fitting;
        if (n > 1) {
            const qsizetype dot = fitting.lastIndexOf(QLatin1Char('.'));
            const qsizetype at = dot > 0 ? dot : fitting.size();
            candidate = fitting.left(at) + QStringLiteral(" (%1)").arg(n) + fitting.mid(at);
        }
        const QString infoPath = infoFolder + QLatin1Char('/') + candidate + QStringLiteral(".trashinfo");
        const QString target = filesFolder + QLatin1Char('/') + candidate;
        // The record is made first and exclusively: it reserves the name.
        const int fd = ::open(encoded(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        const bool written = ::write(fd, record.constData(), size_t(record.size())) == record.size() && ::fsync(fd) == 0;
        ::close(fd);
        if (written && !lstatOf(target, &st) && ::rename(encoded(path).constData(), encoded(target).constData()) == 0)
            return TrashedFile{path, target, infoPath};
        const int reason = errno;
        ::unlink(encoded(infoPath).constData());
        if (written && lstatOf(target, &st))
            continue;
        if (vanished && written && reason == ENOENT)
            *vanished = true;
        if (error)
            *error = QStringLiteral("Nie udało się przenieść pliku „%1” do kosza (%2), więc niczego nie usunięto.")
                         .arg(name, systemErrorText(reason));
        return std::nullopt;
    }
    if (error)
        *error = cannotTrash(path);
    return std::nullopt;
}

bool Trash::restore(const TrashedFile &file)
{
    struct stat st;
    if (lstatOf(file.original, &st))
        return false;
    if (::rename(encoded(file.inTrash).constData(), encoded(file.original).constData()) != 0)
        return false;
    ::unlink(encoded(file.info).constData());
    return true;
}

#else

QString Trash::homeTrash()
{
    return {};
}

std::optional<TrashedFile> Trash::moveToTrash(const QString &path, QString *error, bool *vanished, const QString &)
{
    if (vanished)
        *vanished = false;
    QString inTrash;
    if (QFile::moveToTrash(path, &inTrash))
        return TrashedFile{path, inTrash, {}};
    if (error)
        *error = cannotTrash(path);
    return std::nullopt;
}

bool Trash::restore(const TrashedFile &file)
{
    return !QFileInfo::exists(file.original) && QFile::rename(file.inTrash, file.original);
}

#endif

}  // namespace zd
