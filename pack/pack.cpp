#include "pack.h"

#include "folder_entries.h"
#include "picture_name_check.h"
#include "polish_count.h"
#include "system_error.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTextBoundaryFinder>
#include <QThread>

#include <algorithm>
#include <climits>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zd {

namespace {

const QString ManifestFormat = QStringLiteral("zdaniomat-pakiet");
constexpr qint64 ChunkBytes = 256 * 1024;
// The names of what packs leave beside a library while they work. Never a
// library's file: a pack's names never begin with a dot.
const QString ScratchPrefix = QStringLiteral(".zdaniomat-pakiet-");
const QString ExportPrefix = QStringLiteral(".zdaniomat-eksport-");
// In a merge's scratch folder: its plan while it moves files, the same
// renamed once every file is in place, and the library's replaced files
// waiting for the trash.
const QString PlanName = QStringLiteral(".plan.json");
const QString DoneName = QStringLiteral(".done.json");
const QString AsideName = QStringLiteral(".zastapione");

// File systems may hold the same visible name as one composed character or as a letter plus a
// combining mark. Bringing both to the composed form makes them compare equal.
QString nfc(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// Lower-cased and without the dot: "Kot.JPG" gives "jpg", "a.b.wav" gives "wav", and a name with
// no dot or with nothing after it gives an empty string.
QString extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

bool isLibraryExtension(const QString &extension)
{
    return extension == QLatin1String("jpg") || extension == QLatin1String("wav") ||
           extension == QLatin1String("json");
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString reason(int errorNumber = errno)
{
    return systemErrorText(errorNumber);
}

// lstat does not follow links, so a dangling link still counts as a taken name. Any lstat failure,
// not only a missing entry, reads as "does not exist".
bool pathExists(const QString &path)
{
    struct stat info;
    return ::lstat(encoded(path).constData(), &info) == 0;
}

// How names are compared to find the ones a disk may take for one: letter
// case and Unicode form folded. Only a candidate: the disk itself decides.
QString foldKey(const QString &name)
{
    return nfc(name).toCaseFolded();
}

// A folder's names as its disk lists them, with their folded forms, to
// find quickly which names only the disk can tell about.
struct DiskNames {
    explicit DiskNames(const QStringList &listing)
    {
        for (const QString &name : listing)
            add(name);
    }
    void add(const QString &name)
    {
        names.insert(name);
        folded.insert(foldKey(name));
    }
    QSet<QString> names;
    QSet<QString> folded;
};

// Whether `name` finds an entry of `folder` as its disk sees names: listed
// as it is, or found by folding (a stick's letter case), which only the
// disk can say (entryFoundBy), asked only of names that fold alike.
bool foundOnDisk(const QString &folder, const QString &name, const DiskNames &known)
{
    if (known.names.contains(name))
        return true;
    return known.folded.contains(foldKey(name)) && !entryFoundBy(folder, name).isEmpty();
}

// Moves `from` to the name `name` in `folder`, never replacing an entry
// the disk finds under that name. A disk that cannot be asked so (FUSE
// file systems) is looked at first, by its listing (`known`, when the
// caller keeps it, else read now).
bool moveNoReplace(const QString &from, const QString &folder, const QString &name, const DiskNames *known = nullptr)
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(folder + u'/' + name);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (known ? foundOnDisk(folder, name, *known) : foundOnDisk(folder, name, DiskNames(listedNames(folder)))) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.constData(), target.constData()) == 0;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // some disks (FUSE) cannot: a kill needs none of it
        ::close(fd);
    }
}

// ---- Folders and files of our own, locked while they are used ----

struct Locked {
    QString path;
    int fd = -1;
};

// A new folder (or file) `prefix`+random in `parent`, open and locked
// (flock) for as long as its handle is open: a lock that outlives no
// process, so that a sweeper can tell one in use from one left behind. A
// folder is made with the user's usual permissions (the umask), so that it
// can become a library as it is. On failure errno says why.
Locked makeLocked(const QString &parent, const QString &prefix, bool folder)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = parent + u'/' + prefix + QString::number(QRandomGenerator::global()->generate64(), 36);
        const QByteArray name = encoded(path);
        int fd = -1;
        if (folder) {
            if (::mkdir(name.constData(), 0777) != 0) {
                if (errno == EEXIST)
                    continue;
                return {};
            }
            fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        } else {
            fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST)
                continue;
        }
        if (fd < 0)
            return {};
        // A sweeper may have taken the new entry for a dead one between its
        // making and this lock: then it is gone, and another name is tried.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && pathExists(path))
            return {path, fd};
        ::close(fd);
    }
    errno = EEXIST;
    return {};
}

// The entry `name` of `folder` when it is ours and no running process
// holds it: open and locked (to be closed by the caller), else -1.
int lockLeftBehind(const QString &folder, const QString &name, bool isFolder)
{
    const QString path = folder + u'/' + name;
    struct stat info;
    if (::lstat(encoded(path).constData(), &info) != 0 || info.st_uid != ::getuid() ||
        (isFolder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)))
        return -1;
    const int fd = ::open(encoded(path).constData(),
                          (isFolder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !pathExists(path)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes what a scratch folder holds and the folder itself, unless the
// library's replaced files still wait in it: those are the user's, never
// removed here. True when the folder is gone.
bool removeScratch(const QString &scratch)
{
    const QString aside = scratch + u'/' + AsideName;
    for (const QString &name : listedNames(scratch)) {
        if (name != AsideName)
            ::unlink(encoded(scratch + u'/' + name).constData());
    }
    if (pathExists(aside) && ::rmdir(encoded(aside).constData()) != 0)
        return false;
    return ::rmdir(encoded(scratch).constData()) == 0;
}

// ---- libarchive ----

// Names in a pack are UTF-8 whatever the user's locale: libarchive turns
// them into the locale's characters, so while it works this thread takes a
// UTF-8 one (the process's locale is left alone).
class Utf8Locale {
public:
    Utf8Locale()
        : m_locale(::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr))
    {
        // When the locale cannot be created nothing is switched, and the destructor then has
        // nothing to restore.
        if (m_locale)
            m_previous = ::uselocale(m_locale);
    }
    ~Utf8Locale()
    {
        // The earlier locale has to be back in use before this one is freed. Since uselocale works
        // per thread, the object must be destroyed on the thread that made it.
        if (m_locale) {
            ::uselocale(m_previous);
            ::freelocale(m_locale);
        }
    }
    Utf8Locale(const Utf8Locale &) = delete;
    Utf8Locale &operator=(const Utf8Locale &) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = LC_GLOBAL_LOCALE;
};

// The locale is declared before the handle, so it is in force when the handle is made and still in
// force when the destructor frees it. Swapping the two members would break that.
struct ReadArchive {
    Utf8Locale locale;
    struct archive *handle = archive_read_new();
    ~ReadArchive() { archive_read_free(handle); }
};

// Same member order as in ReadArchive, for the same reason. Freeing the handle does not close a
// descriptor given to archive_write_open_fd; that stays with writePack.
struct WriteArchive {
    Utf8Locale locale;
    struct archive *handle = archive_write_new();
    ~WriteArchive() { archive_write_free(handle); }
};

// Why libarchive could not read on, in Polish: the disk's own reason when
// the disk failed, else a damaged pack (libarchive's words are English).
QString readFailure(struct archive *archive)
{
    const int number = archive_errno(archive);
    switch (number) {
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOTCONN:
    case ESTALE:
    case EACCES:
    case EPERM:
    case ENOENT:
    case ENOMEM:
    case ETIMEDOUT:
        return reason(number);
    default:
        return QStringLiteral("pakiet jest uszkodzony albo niepełny");
    }
}

// Why libarchive could not write on, in Polish: a full disk and the like
// carry the system's error number.
QString writeFailure(struct archive *archive)
{
    const int number = archive_errno(archive);
    return number > 0 && number != EINVAL && number != EILSEQ ? reason(number)
                                                               : QStringLiteral("błąd zapisu pliku ZIP");
}

// Opens a pack for reading as a ZIP file and nothing else.
bool openPack(ReadArchive &archive, const QString &path, QString *why)
{
    archive_read_support_format_zip(archive.handle);
    if (archive_read_open_filename(archive.handle, encoded(path).constData(), ChunkBytes) != ARCHIVE_OK) {
        const int number = archive_errno(archive.handle);
        *why = number == ENOENT || number == EACCES || number == EPERM || number == EIO || number == EISDIR
                   ? QStringLiteral("nie da się go otworzyć: %1").arg(reason(number))
                   : QStringLiteral("to nie jest plik ZIP albo jest uszkodzony");
        return false;
    }
    return true;
}

// The next entry; false at the end (`why` empty) or on a damaged archive
// (`why` says so).
bool nextEntry(ReadArchive &archive, struct archive_entry **entry, QString *why)
{
    const int result = archive_read_next_header(archive.handle, entry);
    if (result == ARCHIVE_OK || result == ARCHIVE_WARN)
        return true;
    if (result != ARCHIVE_EOF)
        *why = readFailure(archive.handle);
    return false;
}

// The entry's name as the pack spells it, or empty when it is not UTF-8.
QString entryName(struct archive_entry *entry)
{
    const char *name = archive_entry_pathname_utf8(entry);
    return name ? QString::fromUtf8(name) : QString();
}

bool encrypted(struct archive_entry *entry)
{
    return archive_entry_is_encrypted(entry) != 0;
}

// Why a name cannot be a file of a library unpacked from a pack; empty
// when it can.
QString nameFault(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("plik bez nazwy albo z nazwą, która nie jest tekstem UTF-8");
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("„%1” nie jest samą nazwą pliku (ma ukośnik, ścieżkę albo katalog)").arg(name);
    if (name.startsWith(u'.'))
        return QStringLiteral("„%1” zaczyna się kropką").arg(name);
    if (name != nfc(name))
        return QStringLiteral("nazwa „%1” nie jest zapisana w postaci złożonej (NFC)").arg(name);
    if (!fatSafeName(name))
        return QStringLiteral("nazwa „%1” ma znaki, których nie zapisze pendrive").arg(name);
    if (name.toUtf8().size() > 255)
        return QStringLiteral("nazwa „%1” jest za długa").arg(name);
    const QString extension = extensionOf(name);
    if (!isLibraryExtension(extension))
        return QStringLiteral("„%1” nie jest zdjęciem (.jpg), nagraniem (.wav) ani plikiem danych (.json)").arg(name);
    if (extension == QLatin1String("jpg")) {
        const PictureNameCheck check = checkPictureName(name);
        if (check.fault == PictureNameCheck::DoubleSpaces)
            return QStringLiteral("obrazek „%1” ma w nazwie dwie spacje z rzędu, ćwiczenie go nie przyjmie").arg(name);
        if (check.fault == PictureNameCheck::TooManyWords)
            return QStringLiteral("obrazek „%1” ma w nazwie %2, a ćwiczenie przyjmuje najwyżej %3")
                .arg(name, countOf(check.words, "wyraz", "wyrazy", "wyrazów"))
                .arg(MaxSentenceWords);
    }
    return {};
}

// The library's files by their composed-form names.
QHash<QString, QString> filesByComposedName(const QString &library)
{
    QHash<QString, QString> files;
    const QStringList names = QDir(library).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // An exact spelling wins over another one of the same composed form.
    for (const QString &name : names) {
        const QString key = nfc(name);
        // With only differing spellings present, the first in name order stays. A name already in
        // composed form replaces it whenever it comes.
        if (!files.contains(key) || name == key)
            files.insert(key, name);
    }
    return files;
}

// Why an entry at `fd` of `name` (open, or -1 with errno) cannot go into a
// pack; empty when it is a regular file.
QString sourceFault(int fd, const struct stat &info)
{
    if (fd < 0)
        return errno == ELOOP ? reason(ELOOP) : QStringLiteral("nie da się go odczytać: %1").arg(reason());
    if (S_ISREG(info.st_mode))
        return {};
    if (S_ISLNK(info.st_mode))
        return reason(ELOOP);
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("to kolejka (FIFO), a nie zwykły plik");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("to urządzenie, a nie zwykły plik");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("to gniazdo, a nie zwykły plik");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("to katalog, a nie plik");
    return QStringLiteral("to nie jest zwykły plik");
}

// Looks at a library's file without following a link or opening anything
// that is not a regular file (a FIFO would wait, a device give no end).
// The open handle, or -1 with `fault` saying why not.
int openSource(int library, const QString &name, struct stat *info, QString *fault)
{
    const QByteArray bytes = QFile::encodeName(name);
    if (::fstatat(library, bytes.constData(), info, AT_SYMLINK_NOFOLLOW) != 0) {
        *fault = QStringLiteral("nie da się go odczytać: %1").arg(reason());
        return -1;
    }
    if (!S_ISREG(info->st_mode)) {
        *fault = sourceFault(0, *info);
        return -1;
    }
    // Checked again on the handle: the name may have changed meanwhile.
    const int fd = ::openat(library, bytes.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, info) != 0) {
        *fault = sourceFault(-1, *info);
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    *fault = sourceFault(fd, *info);
    if (!fault->isEmpty()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sameFileState(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The SHA-256 of the regular file at `path` (reached without a link), or
// empty when it is no such file or cannot be read.
QByteArray sha256Of(const QString &path, const PackProgress &progress)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool good = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    QByteArray buffer(ChunkBytes, Qt::Uninitialized);
    while (good) {
        const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            good = got == 0;
            break;
        }
        hash.addData(QByteArrayView(buffer.constData(), got));
        if (progress.stopped())
            good = false;
    }
    ::close(fd);
    return good ? hash.result().toHex() : QByteArray();
}

// Writes `bytes` as a new file `name` in `folder` through a temporary one
// renamed onto it, synced.
bool writeSmallFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString temporary = folder + u'/' + name + QStringLiteral(".tmp");
    const int fd = ::open(encoded(temporary).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool good = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    good = ::close(fd) == 0 && good;
    if (good && ::rename(encoded(temporary).constData(), encoded(folder + u'/' + name).constData()) == 0) {
        syncFolder(folder);
        return true;
    }
    const int number = errno;
    ::unlink(encoded(temporary).constData());
    errno = number;
    return false;
}

// A merge's plan as its scratch folder keeps it: the library's files to
// move aside, and the pack's files to bring in, in that order.
struct MergeSteps {
    QStringList aside;
    QStringList bring;
};

QByteArray serializeSteps(const MergeSteps &steps)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("aside"), QJsonArray::fromStringList(steps.aside)},
                                     {QStringLiteral("bring"), QJsonArray::fromStringList(steps.bring)}})
        .toJson(QJsonDocument::Compact);
}

bool readSteps(const QString &path, MergeSteps *steps)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(PackMaxManifestBytes));
    if (!document.isObject())
        return false;
    const auto names = [&](const char *key) {
        QStringList list;
        for (const QJsonValue &value : document.object().value(QLatin1String(key)).toArray())
            list.append(value.toString());
        return list;
    };
    steps->aside = names("aside");
    steps->bring = names("bring");
    return true;
}

// Undoes a merge as far as it went: the pack's files brought in go back to
// the scratch folder, then the library's own come back from aside. What is
// where is read from the disk's listings, never from names looked up (a
// stick may find a name for a moment after its file moved). True when the
// library is as it was.
bool undoMerge(const QString &library, const QString &scratch, const MergeSteps &steps)
{
    bool whole = true;
    const QStringList unpacked = listedNames(scratch);
    QStringList present = listedNames(library);
    for (auto it = steps.bring.crbegin(); it != steps.bring.crend(); ++it) {
        if (unpacked.contains(*it) || !present.contains(*it))
            continue;  // never brought in
        if (::rename(encoded(library + u'/' + *it).constData(), encoded(scratch + u'/' + *it).constData()) == 0)
            present.removeOne(*it);
        else
            whole = false;
    }
    const QString aside = scratch + u'/' + AsideName;
    const QStringList waiting = listedNames(aside);
    for (auto it = steps.aside.crbegin(); it != steps.aside.crend(); ++it) {
        if (waiting.contains(*it) && !moveNoReplace(aside + u'/' + *it, library, *it))
            whole = false;
    }
    syncFolder(library);
    return whole;
}

// Gives the library's replaced files waiting in the scratch folder to the
// trash, recorded as coming from the library. The names it did not take.
QStringList discardReplaced(const QString &library, const QString &scratch, const PackDiscard &discard,
                            QStringList *reasons)
{
    QStringList kept;
    const QString aside = scratch + u'/' + AsideName;
    for (const QString &name : listedNames(aside)) {
        QString why;
        if (!discard(aside + u'/' + name, library + u'/' + name, &why)) {
            kept.append(name);
            if (reasons)
                reasons->append(why);
        }
    }
    return kept;
}

QString shownFolder(const QString &folder)
{
    return QDir::toNativeSeparators(folder);
}

// The title as a plain folder name a FAT stick holds, before its length
// is fitted to a disk: no control, direction or zero-width character, none
// a stick refuses, composed form, no dot or space at either end.
QString plainFolderName(const QString &title)
{
    QString name;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title.at(i);
        if (c.isHighSurrogate() && i + 1 < title.size() && title.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, title.at(i + 1));
            if (QChar::category(code) != QChar::Other_Format)
                name.append(c).append(title.at(i + 1));
            ++i;
            continue;
        }
        switch (c.category()) {
        case QChar::Other_Format:     // direction marks, zero-width joiners, soft hyphens
        case QChar::Other_Surrogate:  // a half of a character
        case QChar::Other_NotAssigned:
            break;
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            name.append(u' ');
            break;
        default:
            name.append(QStringLiteral("?:*\"<>|\\/").contains(c) ? QChar(u' ') : c);
        }
    }
    name = nfc(name).simplified();
    const auto trimEnds = [](QString &text) {
        while (!text.isEmpty() && (text.front() == u'.' || text.front() == u' '))
            text.remove(0, 1);
        while (!text.isEmpty() && (text.back() == u'.' || text.back() == u' '))
            text.chop(1);
    };
    trimEnds(name);
    // Names a FAT stick keeps for devices (on Windows "CON" is no file).
    static const QStringList devices{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                     QStringLiteral("NUL")};
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    const bool numbered = (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
                          stem.size() == 4 && stem.at(3) >= u'1' && stem.at(3) <= u'9';
    if (devices.contains(stem) || numbered)
        name += QStringLiteral(" (pakiet)");
    return name.isEmpty() ? QStringLiteral("Pakiet") : name;
}

// `name` cut, at a boundary between characters as a reader sees them, to at
// most `bytes` bytes of UTF-8, without a dot or space at its end.
QString cutToBytes(const QString &name, qsizetype bytes)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype end = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (name.left(at).toUtf8().size() > bytes)
            break;
        end = at;
    }
    QString cut = name.left(end);
    while (!cut.isEmpty() && (cut.back() == u'.' || cut.back() == u' '))
        cut.chop(1);
    return cut;
}

}  // namespace

// ---- Progress ----

PackProgress::PackProgress()
    : m_pauseAt(qgetenv("ZD_PACK_PAUSE"))
{
}

PackProgress::PackProgress(std::function<void(qint64, qint64)> report, const std::atomic<bool> *stop)
    : m_report(std::move(report)), m_stop(stop), m_pauseAt(qgetenv("ZD_PACK_PAUSE"))
{
}

bool PackProgress::go(qint64 done, qint64 total) const
{
    if (m_report)
        m_report(done, total);
    return !stopped();
}

void PackProgress::step(const char *name, int count) const
{
    if (m_pauseAt.isEmpty() || m_pauseAt != QByteArray(name) + ':' + QByteArray::number(count))
        return;
    std::fprintf(stderr, "ZD_PACK_PAUSE %s\n", m_pauseAt.constData());
    std::fflush(stderr);
    while (!stopped())
        QThread::msleep(10);
}

// ---- The manifest ----

QString packFileSentence(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

QString packSizeFault(qsizetype files, qint64 bytes)
{
    if (files > PackMaxFiles)
        return QStringLiteral("pakiet ma %1, a może mieć najwyżej %2")
            .arg(countOf(int(std::min<qsizetype>(files, INT_MAX)), "plik", "pliki", "plików"))
            .arg(PackMaxFiles);
    if (bytes > PackMaxUnpackedBytes)
        return QStringLiteral("pakiet rozpakowany zająłby %1 MB, a może najwyżej %2 GiB")
            .arg((bytes + (1 << 20) - 1) >> 20)
            .arg(PackMaxUnpackedBytes >> 30);
    return {};
}

QByteArray serializePackManifest(const PackManifest &manifest)
{
    QJsonArray files;
    for (const PackFile &file : manifest.files) {
        files.append(QJsonObject{{QStringLiteral("name"), file.name},
                                 {QStringLiteral("size"), double(file.size)},
                                 {QStringLiteral("sha256"), QString::fromLatin1(file.sha256)}});
    }
    const QJsonObject object{{QStringLiteral("format"), ManifestFormat},
                             {QStringLiteral("version"), manifest.version},
                             {QStringLiteral("title"), manifest.title},
                             {QStringLiteral("author"), manifest.author},
                             {QStringLiteral("files"), files}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool parsePackManifest(const QByteArray &bytes, PackManifest *manifest, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("spis pakietu (manifest.json) nie jest poprawnym plikiem JSON");
        return false;
    }
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("format")).toString() != ManifestFormat) {
        *error = QStringLiteral("spis pakietu nie jest spisem pakietu Zdaniomatu");
        return false;
    }
    const QJsonValue version = object.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() != PackFormatVersion) {
        *error = QStringLiteral("pakiet jest w formacie, którego ta wersja programu nie zna (wersja %1)")
                     .arg(version.toVariant().toString());
        return false;
    }
    const QJsonValue files = object.value(QStringLiteral("files"));
    if (!files.isArray() || !object.value(QStringLiteral("title")).isString() ||
        !object.value(QStringLiteral("author")).isString()) {
        *error = QStringLiteral("spis pakietu nie ma tytułu, autora albo listy plików");
        return false;
    }
    PackManifest result;
    result.version = PackFormatVersion;
    result.title = object.value(QStringLiteral("title")).toString();
    result.author = object.value(QStringLiteral("author")).toString();
    const QJsonArray list = files.toArray();
    if (const QString fault = packSizeFault(list.size(), 0); !fault.isEmpty()) {
        *error = fault;
        return false;
    }
    qint64 total = 0;
    QSet<QString> names;
    for (const QJsonValue &value : list) {
        const QJsonObject file = value.toObject();
        const QJsonValue name = file.value(QStringLiteral("name"));
        const QJsonValue size = file.value(QStringLiteral("size"));
        const QByteArray sha256 = file.value(QStringLiteral("sha256")).toString().toLatin1();
        const double bytes = size.toDouble(-1);
        static const QByteArray Hex("0123456789abcdef");
        const bool hexOnly = std::all_of(sha256.begin(), sha256.end(), [](char c) { return Hex.contains(c); });
        if (!name.isString() || !size.isDouble() || bytes < 0 || bytes != double(qint64(bytes)) ||
            sha256.size() != 64 || !hexOnly) {
            *error = QStringLiteral("spis pakietu ma niepoprawny opis pliku");
            return false;
        }
        total = bytes > double(PackMaxUnpackedBytes) ? PackMaxUnpackedBytes + 1 : total + qint64(bytes);
        if (const QString fault = packSizeFault(list.size(), total); !fault.isEmpty()) {
            *error = fault;
            return false;
        }
        const QString fault = nameFault(name.toString());
        if (!fault.isEmpty()) {
            *error = fault;
            return false;
        }
        if (name.toString() == QLatin1String(PackManifestName) || names.contains(name.toString())) {
            *error = QStringLiteral("spis pakietu podaje plik „%1” dwa razy").arg(name.toString());
            return false;
        }
        names.insert(name.toString());
        result.files.append({name.toString(), qint64(bytes), sha256});
    }
    *manifest = result;
    return true;
}

// ---- Names ----

bool fatSafeName(const QString &fileName)
{
    for (const QChar c : fileName) {
        if (c.unicode() < 0x20 || QStringLiteral("?:*\"<>|\\").contains(c))
            return false;
    }
    const QString stem = packFileSentence(fileName);
    const auto badEnd = [](const QString &part) {
        return part.endsWith(u'.') || part.endsWith(u' ');
    };
    return !badEnd(fileName) && !badEnd(stem);
}

QString fatSafeSentence(const QString &sentence)
{
    QString safe;
    for (const QChar c : sentence)
        safe.append(c.unicode() < 0x20 || QStringLiteral("?:*\"<>|\\").contains(c) ? QChar(u' ') : c);
    // One space where there were more, none at the ends, no dot at the end.
    QString single;
    for (const QChar c : std::as_const(safe)) {
        if (c != u' ' || (!single.isEmpty() && !single.endsWith(u' ')))
            single.append(c);
    }
    // Dots and spaces are removed in one loop because taking one away can uncover the other, as in
    // "Kot. .".
    while (single.endsWith(u'.') || single.endsWith(u' '))
        single.chop(1);
    return single;
}

QString newLibraryName(const QString &title, const QString &parentFolder, QString *notice)
{
    const QString plain = plainFolderName(title);
    // Room for " (99)" and more on the disk that takes it.
    constexpr qsizetype NumberRoom = 8;
    const qsizetype limit = std::max<qsizetype>(longestFileName(parentFolder) - NumberRoom, 16);
    QString name = plain.toUtf8().size() > limit ? cutToBytes(plain, limit) : plain;
    if (name.isEmpty())
        name = QStringLiteral("Pakiet");
    if (notice) {
        *notice = name == plain ? QString()
                                : QStringLiteral("Tytuł pakietu jest za długi na nazwę katalogu na tym dysku, więc "
                                                 "biblioteka nazywa się „%1”.")
                                      .arg(name);
    }
    const DiskNames listing(listedNames(parentFolder));
    QString candidate = name;
    for (int number = 2; foundOnDisk(parentFolder, candidate, listing); ++number)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(number);
    return candidate;
}

QString packFileNameFor(const QString &title)
{
    // Room on any disk for the suffix and a " (2)" a file dialog may add.
    return cutToBytes(plainFolderName(title), 200) + QLatin1String(PackSuffix);
}

QString shownPackSentence(const QString &sentence)
{
    if (sentence == QLatin1String("oklaski"))
        return QStringLiteral("dźwięk oklasków (oklaski.wav)");
    if (sentence == QLatin1String("zle"))
        return QStringLiteral("dźwięk złego ułożenia (zle.wav)");
    return QStringLiteral("„%1”").arg(sentence);
}

// ---- Writing a pack ----

QList<PackSource> packSources(const QString &library)
{
    const QHash<QString, QString> files = filesByComposedName(library);
    QList<PackSource> sources;
    // Special files too (a FIFO, a device of a picture's name): they are
    // left out with a reason, never passed over in silence.
    const QStringList names = QDir(library).entryList(QDir::Files | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (!name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
            continue;
        const QString stored = nfc(name);
        sources.append({name, stored});
        const QString sentence = packFileSentence(stored);
        for (const char *extension : {".wav", ".json"}) {
            const QString companion = sentence + QLatin1String(extension);
            if (files.contains(companion) && sentence != QLatin1String("oklaski") && sentence != QLatin1String("zle"))
                sources.append({files.value(companion), companion});
        }
    }
    for (const char *sound : {"oklaski.wav", "zle.wav"}) {
        if (files.contains(QLatin1String(sound)))
            sources.append({files.value(QLatin1String(sound)), QLatin1String(sound)});
    }
    return sources;
}

// Only the picture is reported, as its companions share the same stem. The spelling on disk is
// returned so the user can find the file.
QStringList fatUnsafePictures(const QString &library)
{
    QStringList unsafe;
    for (const PackSource &source : packSources(library)) {
        if (!fatSafeName(source.storedName) && extensionOf(source.storedName) == QLatin1String("jpg"))
            unsafe.append(source.fileName);
    }
    return unsafe;
}

namespace {

// A source found good to read: its size and state when it was looked at.
struct ReadableSource {
    PackSource source;
    struct stat state;
};

// Where the pack is written until it is whole: a file without a name where
// the disk has those (O_TMPFILE: a killed export leaves nothing), else a
// locked temporary file that the next export into the folder removes.
struct PackOutput {
    int fd = -1;
    QString temporary;  // empty for a file without a name
};

PackOutput openPackOutput(const QString &folder)
{
    for (const QString &name : listedNames(folder)) {
        if (!name.startsWith(ExportPrefix))
            continue;
        const int left = lockLeftBehind(folder, name, false);
        if (left >= 0) {
            ::unlink(encoded(folder + u'/' + name).constData());
            ::close(left);
        }
    }
    const int fd = ::open(encoded(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0)
        return {fd, {}};
    const Locked named = makeLocked(folder, ExportPrefix, false);
    return {named.fd, named.path};
}

// Gives the finished output the pack's name, replacing the entry of that
// name (never writing through it).
bool namePackOutput(const PackOutput &output, const QString &target)
{
    if (!output.temporary.isEmpty())
        return ::rename(encoded(output.temporary).constData(), encoded(target).constData()) == 0;
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(output.fd);
    const auto link = [&](const QString &path) {
        return ::linkat(AT_FDCWD, handle.constData(), AT_FDCWD, encoded(path).constData(), AT_SYMLINK_FOLLOW) == 0 ||
               (errno != EEXIST && ::linkat(output.fd, "", AT_FDCWD, encoded(path).constData(), AT_EMPTY_PATH) == 0);
    };
    if (link(target))
        return true;
    if (errno != EEXIST)
        return false;
    // Another entry has the name: a temporary name first, renamed over it.
    const QString folder = QFileInfo(target).absolutePath();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary =
            folder + u'/' + ExportPrefix + QString::number(QRandomGenerator::global()->generate64(), 36);
        if (link(temporary)) {
            if (::rename(encoded(temporary).constData(), encoded(target).constData()) == 0)
                return true;
            const int number = errno;
            ::unlink(encoded(temporary).constData());
            errno = number;
            return false;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

}  // namespace

bool writePack(const QString &library, const QString &packPath, const QString &title, const QString &author,
               QString *error, PackExportReport *report, const PackProgress &progress)
{
    const QString shownPack = shownFolder(packPath);
    const auto refuse = [&](const QString &why) {
        *error = QStringLiteral("Pakietu „%1” nie zapisano: %2. Nic nie zapisano.").arg(shownPack, why);
        return false;
    };
    const QStringList unsafe = fatUnsafePictures(library);
    if (!unsafe.isEmpty()) {
        *error = QStringLiteral("Tych nazw nie zapisze pendrive (znaki ? : * \" < > | albo kropka lub spacja "
                                "na końcu): %1. Nic nie zapisano.")
                     .arg(unsafe.join(QStringLiteral(", ")));
        return false;
    }
    const QList<PackSource> sources = packSources(library);
    QSet<QString> stored;
    for (const PackSource &source : sources) {
        // What a reader would refuse is never written (a name the exercise
        // refuses, one too long).
        if (const QString fault = nameFault(source.storedName); !fault.isEmpty())
            return refuse(fault);
        if (source.storedName.compare(QLatin1String(PackManifestName), Qt::CaseInsensitive) == 0 ||
            stored.contains(foldKey(source.storedName))) {
            *error = QStringLiteral("Plik „%1” miałby w pakiecie tę samą nazwę co inny. Zmień zdanie obrazka. "
                                    "Nic nie zapisano.")
                         .arg(source.fileName);
            return false;
        }
        stored.insert(foldKey(source.storedName));
    }

    // Every file looked at first, without following a link or opening
    // what is not a regular file: those are left out, and the limits of an
    // import are checked on what remains before a byte is written.
    const int folder = ::open(encoded(library).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return refuse(QStringLiteral("nie da się odczytać biblioteki „%1”: %2").arg(shownFolder(library), reason()));
    QList<ReadableSource> readable;
    QStringList leftOut;
    QSet<QString> picturesLeftOut;
    qint64 total = 0;
    for (const PackSource &source : sources) {
        const QString sentence = packFileSentence(source.storedName);
        if (picturesLeftOut.contains(sentence)) {
            leftOut.append(QStringLiteral("„%1”: należy do pominiętego zdjęcia").arg(source.fileName));
            continue;
        }
        struct stat state;
        QString fault;
        const int fd = openSource(folder, source.fileName, &state, &fault);
        if (fd < 0) {
            leftOut.append(QStringLiteral("„%1”: %2").arg(source.fileName, fault));
            if (extensionOf(source.storedName) == QLatin1String("jpg"))
                picturesLeftOut.insert(sentence);
            continue;
        }
        ::close(fd);
        readable.append({source, state});
        total += state.st_size;
    }
    if (report)
        report->leftOut = leftOut;
    const bool anyPicture = std::any_of(readable.cbegin(), readable.cend(), [](const ReadableSource &file) {
        return extensionOf(file.source.storedName) == QLatin1String("jpg");
    });
    if (!anyPicture) {
        ::close(folder);
        return refuse(leftOut.isEmpty() ? QStringLiteral("w bibliotece nie ma zdjęć")
                                        : QStringLiteral("w bibliotece nie ma zdjęć, które można zapisać (%1)")
                                              .arg(leftOut.join(QStringLiteral("; "))));
    }
    if (const QString fault = packSizeFault(readable.size(), total); !fault.isEmpty()) {
        ::close(folder);
        return refuse(fault);
    }

    const QFileInfo target(packPath);
    const PackOutput output = openPackOutput(target.absolutePath());
    if (output.fd < 0) {
        const QString why = reason();
        ::close(folder);
        return refuse(why);
    }
    WriteArchive archive;
    const auto fail = [&](const QString &why) {
        // Closed while its handle is still the output's (what it writes
        // there is thrown away with it): never again written to, since the
        // handle's number may soon be another file's.
        archive_write_close(archive.handle);
        ::close(folder);
        ::close(output.fd);
        if (!output.temporary.isEmpty())
            ::unlink(encoded(output.temporary).constData());
        return refuse(why);
    };
    archive_write_set_format_zip(archive.handle);
    archive_write_set_format_option(archive.handle, "zip", "hdrcharset", "UTF-8");
    archive_write_set_bytes_per_block(archive.handle, int(ChunkBytes));
    archive_write_set_bytes_in_last_block(archive.handle, 1);
    if (archive_write_open_fd(archive.handle, output.fd) != ARCHIVE_OK)
        return fail(writeFailure(archive.handle));
    const auto header = [&](const QString &name, qint64 size, qint64 modified) {
        // Photos and sounds do not deflate: they are stored as they are.
        const QString extension = extensionOf(name);
        if (extension == QLatin1String("jpg") || extension == QLatin1String("wav") || extension == QLatin1String("png"))
            archive_write_zip_set_compression_store(archive.handle);
        else
            archive_write_zip_set_compression_deflate(archive.handle);
        std::unique_ptr<archive_entry, void (*)(archive_entry *)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), size);
        archive_entry_set_mtime(entry.get(), modified, 0);
        return archive_write_header(archive.handle, entry.get()) == ARCHIVE_OK;
    };
    const auto write = [&](const char *bytes, qint64 size) {
        for (qint64 done = 0; done < size;) {
            const la_ssize_t written = archive_write_data(archive.handle, bytes + done, size_t(size - done));
            if (written <= 0)
                return false;
            done += written;
        }
        return true;
    };

    PackManifest manifest;
    manifest.title = title;
    manifest.author = author;
    qint64 done = 0;
    QByteArray buffer(ChunkBytes, Qt::Uninitialized);
    for (const ReadableSource &file : std::as_const(readable)) {
        const QString &name = file.source.fileName;
        struct stat state;
        QString fault;
        const int fd = openSource(folder, name, &state, &fault);
        if (fd < 0 || !sameFileState(state, file.state)) {
            if (fd >= 0)
                ::close(fd);
            return fail(QStringLiteral("plik „%1” zmienił się w czasie zapisywania pakietu").arg(name));
        }
        if (!header(file.source.storedName, state.st_size, state.st_mtim.tv_sec)) {
            ::close(fd);
            return fail(writeFailure(archive.handle));
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 left = state.st_size;
        QString readFault;
        while (left > 0 && readFault.isEmpty()) {
            const ssize_t got = ::read(fd, buffer.data(), size_t(std::min<qint64>(left, buffer.size())));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                readFault = got < 0 ? QStringLiteral("nie da się odczytać pliku „%1”: %2").arg(name, reason())
                                    : QStringLiteral("plik „%1” zmienił się w czasie zapisywania pakietu").arg(name);
                break;
            }
            hash.addData(QByteArrayView(buffer.constData(), got));
            if (!write(buffer.constData(), got)) {
                readFault = writeFailure(archive.handle);
                break;
            }
            left -= got;
            done += got;
            if (!progress.go(done, total))
                readFault = QStringLiteral("przerwano");
        }
        // Still the file it was, whole: the pack holds what its manifest says.
        const bool same = readFault.isEmpty() && ::fstat(fd, &state) == 0 && sameFileState(state, file.state);
        ::close(fd);
        if (!readFault.isEmpty())
            return fail(readFault);
        if (!same)
            return fail(QStringLiteral("plik „%1” zmienił się w czasie zapisywania pakietu").arg(name));
        manifest.files.append({file.source.storedName, qint64(file.state.st_size), hash.result().toHex()});
        progress.step("export", int(manifest.files.size()));
        if (progress.stopped())
            return fail(QStringLiteral("przerwano"));
    }
    const QByteArray manifestBytes = serializePackManifest(manifest);
    if (!header(QLatin1String(PackManifestName), manifestBytes.size(), QDateTime::currentSecsSinceEpoch()) ||
        !write(manifestBytes.constData(), manifestBytes.size()) || archive_write_close(archive.handle) != ARCHIVE_OK)
        return fail(writeFailure(archive.handle));
    if (::fsync(output.fd) != 0)
        return fail(reason());
    // The name itself is replaced: a link of that name goes, what it
    // pointed to is never touched.
    if (!namePackOutput(output, target.absoluteFilePath()))
        return fail(reason());
    ::close(folder);
    ::close(output.fd);
    if (report) {
        report->files = int(manifest.files.size());
        report->bytes = total;
    }
    return true;
}

// ---- Reading a pack ----

UnpackedPack::~UnpackedPack()
{
    if (!m_folder.isEmpty())
        removeScratch(m_folder);
    if (m_lock >= 0)
        ::close(m_lock);
}

std::unique_ptr<UnpackedPack> unpackPack(const QString &packPath, const QString &besideFolder, QString *error,
                                         const PackProgress &progress)
{
    const QString shownPack = shownFolder(packPath);
    const auto refuse = [&](const QString &why) {
        *error = QStringLiteral("Pakiet „%1” odrzucono: %2. Nic nie zapisano.").arg(shownPack, why);
        return nullptr;
    };
    QString why;

    // First the manifest, wherever it lies in the pack.
    PackManifest manifest;
    {
        ReadArchive archive;
        if (!openPack(archive, packPath, &why))
            return refuse(why);
        struct archive_entry *entry = nullptr;
        bool found = false;
        while (nextEntry(archive, &entry, &why)) {
            if (entryName(entry) != QLatin1String(PackManifestName))
                continue;
            if (found)
                return refuse(QStringLiteral("pakiet ma dwa spisy (manifest.json)"));
            found = true;
            if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry))
                return refuse(QStringLiteral("spis pakietu nie jest zwykłym plikiem"));
            if (encrypted(entry))
                return refuse(QStringLiteral("pakiet jest zaszyfrowany hasłem, a pakiety Zdaniomatu haseł nie mają"));
            QByteArray bytes;
            char buffer[64 * 1024];
            la_ssize_t got;
            while ((got = archive_read_data(archive.handle, buffer, sizeof buffer)) > 0) {
                bytes.append(buffer, got);
                if (bytes.size() > PackMaxManifestBytes)
                    return refuse(QStringLiteral("spis pakietu jest za duży"));
            }
            if (got < 0)
                return refuse(readFailure(archive.handle));
            if (!parsePackManifest(bytes, &manifest, &why))
                return refuse(why);
        }
        if (!why.isEmpty())
            return refuse(why);
        if (!found)
            return refuse(QStringLiteral("nie ma w nim spisu plików (manifest.json)"));
    }
    QHash<QString, const PackFile *> listed;
    qint64 total = 0;
    for (const PackFile &file : manifest.files) {
        listed.insert(file.name, &file);
        total += file.size;
    }
    struct statvfs disk;
    if (::statvfs(encoded(besideFolder).constData(), &disk) == 0 &&
        qint64(disk.f_bavail) * qint64(disk.f_frsize) < total + (qint64(1) << 20)) {
        return refuse(QStringLiteral("%1: pakiet po rozpakowaniu zajmie %2 MB, a wolne jest %3 MB")
                          .arg(reason(ENOSPC))
                          .arg((total >> 20) + 1)
                          .arg((qint64(disk.f_bavail) * qint64(disk.f_frsize)) >> 20));
    }

    // Then every file, unpacked into a locked folder of its own beside
    // where it goes.
    const Locked scratch = makeLocked(besideFolder, ScratchPrefix, true);
    if (scratch.fd < 0) {
        *error = QStringLiteral("Nie można utworzyć katalogu tymczasowego w „%1”: %2. Nic nie zapisano.")
                     .arg(shownFolder(besideFolder), reason());
        return nullptr;
    }
    std::unique_ptr<UnpackedPack> unpacked(new UnpackedPack);
    unpacked->m_folder = scratch.path;  // goes with it on a refusal
    unpacked->m_lock = scratch.fd;

    // Every name made first, empty: two names the disk takes for one (a
    // stick that folds letter case) are found before a byte is unpacked.
    QStringList made;
    for (const PackFile &file : std::as_const(manifest.files)) {
        const int fd = ::openat(scratch.fd, encoded(file.name).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) {
            QString other = entryFoundBy(scratch.path, file.name);
            if (other.isEmpty())
                other = QStringLiteral("?");
            return refuse(QStringLiteral("pliki „%1” i „%2” z pakietu mają dla tego dysku jedną nazwę (dysk nie "
                                         "rozróżnia na przykład wielkich i małych liter), więc się na nim nie zmieszczą")
                              .arg(other, file.name));
        }
        if (fd < 0)
            return refuse(QStringLiteral("nie można zapisać pliku „%1”: %2").arg(file.name, reason()));
        ::close(fd);
        made.append(file.name);
    }

    ReadArchive archive;
    if (!openPack(archive, packPath, &why))
        return refuse(why);
    QSet<QString> seen;
    struct archive_entry *entry = nullptr;
    int entries = 0;
    qint64 done = 0;
    QByteArray buffer(ChunkBytes, Qt::Uninitialized);
    while (nextEntry(archive, &entry, &why)) {
        if (++entries > PackMaxFiles + 1)
            return refuse(packSizeFault(entries, 0));
        const QString name = entryName(entry);
        if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) ||
            archive_entry_symlink(entry)) {
            return refuse(QStringLiteral("„%1” nie jest zwykłym plikiem (dowiązanie albo katalog)")
                              .arg(name.isEmpty() ? QStringLiteral("?") : name));
        }
        if (encrypted(entry))
            return refuse(QStringLiteral("plik „%1” w pakiecie jest zaszyfrowany hasłem, a pakiety Zdaniomatu haseł "
                                         "nie mają")
                              .arg(name));
        if (name == QLatin1String(PackManifestName))
            continue;
        const QString fault = nameFault(name);
        if (!fault.isEmpty())
            return refuse(fault);
        const PackFile *file = listed.value(name);
        if (!file)
            return refuse(QStringLiteral("pliku „%1” nie ma w spisie pakietu").arg(name));
        if (seen.contains(name))
            return refuse(QStringLiteral("plik „%1” jest w pakiecie dwa razy").arg(name));
        seen.insert(name);
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) != file->size)
            return refuse(QStringLiteral("plik „%1” ma inny rozmiar, niż podaje spis").arg(name));

        const int fd = ::openat(scratch.fd, encoded(name).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return refuse(QStringLiteral("nie można zapisać pliku „%1”: %2").arg(name, reason()));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 unpackedBytes = 0;
        la_ssize_t got;
        QString writeFault;
        // Counted as it comes: more than the manifest says stops it at once,
        // whatever the archive claims (a ZIP bomb).
        while ((got = archive_read_data(archive.handle, buffer.data(), size_t(buffer.size()))) > 0) {
            unpackedBytes += got;
            if (unpackedBytes > file->size)
                break;
            hash.addData(QByteArrayView(buffer.constData(), got));
            for (la_ssize_t written = 0; written < got && writeFault.isEmpty();) {
                const ssize_t put = ::write(fd, buffer.constData() + written, size_t(got - written));
                if (put < 0 && errno == EINTR)
                    continue;
                if (put <= 0)
                    writeFault = QStringLiteral("nie można zapisać pliku „%1”: %2").arg(name, reason(put < 0 ? errno : EIO));
                else
                    written += put;
            }
            if (!writeFault.isEmpty())
                break;
            done += got;
            if (!progress.go(done, total)) {
                writeFault = QStringLiteral("przerwano");
                break;
            }
        }
        if (::close(fd) != 0 && writeFault.isEmpty())
            writeFault = QStringLiteral("nie można zapisać pliku „%1”: %2").arg(name, reason());
        if (unpackedBytes > file->size)
            return refuse(QStringLiteral("plik „%1” ma po rozpakowaniu więcej bajtów, niż podaje spis (%2)")
                              .arg(name, countOf(int(std::min<qint64>(file->size, INT_MAX)), "bajt", "bajty", "bajtów")));
        if (!writeFault.isEmpty())
            return refuse(writeFault);
        if (got < 0)
            return refuse(readFailure(archive.handle));
        if (unpackedBytes != file->size)
            return refuse(QStringLiteral("plik „%1” ma inny rozmiar, niż podaje spis").arg(name));
        if (hash.result().toHex() != file->sha256)
            return refuse(QStringLiteral("suma kontrolna pliku „%1” się nie zgadza").arg(name));
        progress.step("unpack", int(seen.size()));
        if (progress.stopped())
            return refuse(QStringLiteral("przerwano"));
    }
    if (!why.isEmpty())
        return refuse(why);
    for (const PackFile &file : manifest.files) {
        if (!seen.contains(file.name))
            return refuse(QStringLiteral("brak pliku „%1”, który podaje spis").arg(file.name));
    }
    unpacked->m_manifest = manifest;
    return unpacked;
}

// ---- Placing a pack ----

PackMergePlan UnpackedPack::planFor(const QString &library, const PackProgress &progress) const
{
    const QStringList listing = listedNames(library);
    // The library's files of each sentence by the text's rule: its name in
    // composed form, the extension in any letter case.
    QHash<QString, QStringList> bySentence;
    QSet<QString> folded;
    for (const QString &name : listing) {
        folded.insert(foldKey(name));
        if (isLibraryExtension(extensionOf(name)))
            bySentence[nfc(packFileSentence(name))].append(name);
    }
    QStringList sentences;
    QHash<QString, QList<const PackFile *>> packFiles;
    for (const PackFile &file : m_manifest.files) {
        const QString sentence = packFileSentence(file.name);
        if (!packFiles.contains(sentence))
            sentences.append(sentence);
        packFiles[sentence].append(&file);
    }

    PackMergePlan plan;
    for (const QString &sentence : std::as_const(sentences)) {
        QStringList own = bySentence.value(sentence);
        // And by the disk's: a stick finds "Kot.jpg" under "KOT.jpg".
        QStringList candidates{sentence + QStringLiteral(".jpg"), sentence + QStringLiteral(".wav"),
                               sentence + QStringLiteral(".json")};
        for (const PackFile *file : packFiles.value(sentence))
            candidates.append(file->name);
        for (const QString &candidate : std::as_const(candidates)) {
            if (listing.contains(candidate) || !folded.contains(foldKey(candidate)))
                continue;
            const QString found = entryFoundBy(library, candidate);
            if (!found.isEmpty() && !own.contains(found))
                own.append(found);
        }
        if (own.isEmpty()) {
            plan.added.append(sentence);
            continue;
        }
        plan.libraryFiles.insert(sentence, own);
        // Identical: the same files, each the same bytes.
        bool same = own.size() == packFiles.value(sentence).size();
        for (const PackFile *file : packFiles.value(sentence)) {
            if (!same)
                break;
            const auto match = std::find_if(own.cbegin(), own.cend(), [&](const QString &name) {
                return extensionOf(name) == extensionOf(file->name);
            });
            same = match != own.cend() && QFileInfo(library + u'/' + *match).size() == file->size &&
                   sha256Of(library + u'/' + *match, progress) == file->sha256;
        }
        (same ? plan.identical : plan.conflicts).append(sentence);
    }
    return plan;
}

QStringList UnpackedPack::conflicts(const QString &library) const
{
    return planFor(library).conflicts;
}

QString UnpackedPack::placeAsNewLibrary(const QString &parentFolder, QString *error, QString *notice)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = newLibraryName(m_manifest.title, parentFolder, notice);
        if (moveNoReplace(m_folder, parentFolder, name)) {
            m_folder.clear();
            ::close(m_lock);
            m_lock = -1;
            return parentFolder + u'/' + name;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) {
            *error = QStringLiteral("Nie można utworzyć biblioteki „%1”: %2. Nic nie zapisano.")
                         .arg(shownFolder(parentFolder + u'/' + name), reason());
            return {};
        }
    }
    *error = QStringLiteral("Nie można utworzyć nowej biblioteki w „%1”. Nic nie zapisano.").arg(shownFolder(parentFolder));
    return {};
}

bool UnpackedPack::mergeInto(const QString &library, const QSet<QString> &replace, const PackDiscard &discard,
                             QStringList *added, QString *error, const PackProgress &progress, QString *notice,
                             const PackMergePlan *known)
{
    const PackMergePlan plan = known ? *known : planFor(library, progress);
    MergeSteps steps;
    QSet<QString> bringing;
    for (const QString &sentence : plan.conflicts) {
        if (replace.contains(sentence)) {
            steps.aside += plan.libraryFiles.value(sentence);
            bringing.insert(sentence);
        }
    }
    for (const QString &sentence : plan.added)
        bringing.insert(sentence);
    for (const PackFile &file : m_manifest.files) {
        if (bringing.contains(packFileSentence(file.name)))
            steps.bring.append(file.name);
    }
    if (added)
        added->clear();
    if (notice)
        notice->clear();
    if (steps.bring.isEmpty())
        return true;

    const QString aside = m_folder + u'/' + AsideName;
    const auto failed = [&](const QString &what) {
        const bool whole = undoMerge(library, m_folder, steps);
        *error = whole ? what + QStringLiteral(" Nic nie zmieniono.")
                       : what + QStringLiteral(" Nie wszystko dało się cofnąć: pliki biblioteki czekają w „%1”.")
                                    .arg(shownFolder(aside));
        if (!whole)
            m_folder.clear();  // kept for a later recovery, with its plan
        return false;
    };
    // The plan first, on the disk with every unpacked byte: from here on a
    // killed process is finished or undone by whoever finds the folder.
    ::syncfs(m_lock);
    if ((!steps.aside.isEmpty() && ::mkdir(encoded(aside).constData(), 0700) != 0) ||
        !writeSmallFile(m_folder, PlanName, serializeSteps(steps))) {
        *error = QStringLiteral("Nie można przygotować dodania plików do biblioteki: %1. Nic nie zmieniono.").arg(reason());
        return false;
    }
    const qint64 total = steps.aside.size() + steps.bring.size();
    qint64 done = 0;
    for (const QString &name : std::as_const(steps.aside)) {
        if (::rename(encoded(library + u'/' + name).constData(), encoded(aside + u'/' + name).constData()) != 0)
            return failed(QStringLiteral("Nie można zastąpić „%1”: %2.").arg(name, reason()));
        progress.step("aside", int(++done));
        if (!progress.go(done, total))
            return failed(QStringLiteral("Przerwano."));
    }
    DiskNames listing(listedNames(library));
    int brought = 0;
    for (const QString &name : std::as_const(steps.bring)) {
        if (!moveNoReplace(m_folder + u'/' + name, library, name, &listing))
            return failed(QStringLiteral("Nie można dodać „%1” do biblioteki: %2.").arg(name, reason()));
        listing.add(name);
        progress.step("bring", ++brought);
        if (!progress.go(++done, total))
            return failed(QStringLiteral("Przerwano."));
    }
    // Every file in place: the merge is done, whatever happens next.
    syncFolder(library);
    if (::rename(encoded(m_folder + u'/' + PlanName).constData(), encoded(m_folder + u'/' + DoneName).constData()) != 0)
        return failed(QStringLiteral("Nie można zakończyć dodawania plików: %1.").arg(reason()));
    syncFolder(m_folder);
    progress.step("committed", 1);
    if (added)
        *added = steps.bring;
    QStringList reasons;
    const QStringList kept = discardReplaced(library, m_folder, discard, &reasons);
    if (!kept.isEmpty()) {
        if (notice) {
            *notice = QStringLiteral("Zastąpione pliki nie trafiły do kosza (%1), więc czekają w katalogu „%2”: %3.")
                          .arg(reasons.join(QStringLiteral(" ")), shownFolder(aside), kept.join(QStringLiteral(", ")));
        }
        m_folder.clear();  // kept, with its plan done, for the next recovery to try again
    }
    return true;
}

QStringList recoverInterruptedImports(const QString &folder, const PackDiscard &discard)
{
    QStringList notes;
    for (const QString &name : listedNames(folder)) {
        if (!name.startsWith(ScratchPrefix))
            continue;
        const int lock = lockLeftBehind(folder, name, true);
        if (lock < 0)
            continue;  // in use by a running import, or not ours
        const QString scratch = folder + u'/' + name;
        MergeSteps steps;
        if (pathExists(scratch + u'/' + DoneName)) {
            QStringList reasons;
            const QStringList kept = discardReplaced(folder, scratch, discard, &reasons);
            if (kept.isEmpty())
                removeScratch(scratch);
            else
                notes.append(QStringLiteral("Pliki zastąpione przez przerwany import pakietu nie trafiły do kosza (%1) "
                                            "i czekają w „%2”.")
                                 .arg(reasons.join(QStringLiteral(" ")), shownFolder(scratch + u'/' + AsideName)));
        } else if (readSteps(scratch + u'/' + PlanName, &steps)) {
            if (undoMerge(folder, scratch, steps)) {
                removeScratch(scratch);
                notes.append(QStringLiteral("Import pakietu do biblioteki „%1” przerwano w połowie: biblioteka jest "
                                            "znowu taka jak przed nim.")
                                 .arg(shownFolder(folder)));
            } else {
                notes.append(QStringLiteral("Importu pakietu przerwanego w bibliotece „%1” nie dało się całkiem "
                                            "cofnąć: jej pliki czekają w „%2”.")
                                 .arg(shownFolder(folder), shownFolder(scratch + u'/' + AsideName)));
            }
        } else {
            // Killed while it unpacked: nothing of it reached the library.
            removeScratch(scratch);
        }
        ::close(lock);
    }
    return notes;
}

}  // namespace zd
