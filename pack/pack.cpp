/*
 * Packs a picture library into one ZIP file with a JSON manifest, and brings such a pack back in
 * as a new library or as additions to an existing one. Writing collects the pictures with their
 * companions, stores them and appends a manifest of names, sizes and SHA-256 sums. Reading goes
 * through the archive twice: once for the manifest, then to unpack into a hidden scratch folder
 * where each file is checked against it. The resulting UnpackedPack owns that folder until its
 * files are renamed into place, and deletes what remains. Both directions share one set of name
 * rules, and errors are finished Polish sentences for the user.
 */
#include "pack.h"

#include "picture_name_check.h"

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

#include <algorithm>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zd {

namespace {

// Written into every manifest and required word for word when one is parsed, so changing it makes
// packs already written unreadable.
const QString ManifestFormat = QStringLiteral("zdaniomat-pakiet");
// Used both as the block size for opening a pack and as the size of the read buffers, which lie on
// the stack.
constexpr qint64 ChunkBytes = 64 * 1024;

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

// Reads errno, so it has to be called before any other system call can overwrite the value.
QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// lstat does not follow links, so a dangling link still counts as a taken name. Any lstat failure,
// not only a missing entry, reads as "does not exist".
bool pathExists(const QString &path)
{
    struct stat info;
    return ::lstat(encoded(path).constData(), &info) == 0;
}

// Renames without ever replacing an entry of the new name. A disk that
// cannot be asked so (some FUSE file systems) is looked at first.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two codes mean that the flag itself is unsupported. Any other failure, EEXIST
    // included, is the real answer, and errno is left for the caller to read.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (pathExists(to)) {
        // The lstat above succeeded and so set no useful errno. Callers tell a taken name from
        // other failures by this code.
        errno = EEXIST;
        return false;
    }
    return ::rename(source.constData(), target.constData()) == 0;
}

// A new folder of a random name in `parent`, made with the user's usual
// permissions (the umask), so that it can become a library as it is.
QString makeScratchFolder(const QString &parent, QString *error)
{
    // Only a name already in use is worth another try; any other error would come back for every
    // name, so it ends the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = parent + QStringLiteral("/.zdaniomat-pakiet-") +
                             QString::number(QRandomGenerator::global()->generate(), 36);
        if (::mkdir(encoded(path).constData(), 0777) == 0)
            return path;
        if (errno != EEXIST) {
            *error = QStringLiteral("Nie można utworzyć katalogu tymczasowego w „%1”: %2.")
                         .arg(QDir::toNativeSeparators(parent), systemReason());
            return {};
        }
    }
    *error = QStringLiteral("Nie można utworzyć katalogu tymczasowego w „%1”.").arg(QDir::toNativeSeparators(parent));
    return {};
}

// libarchive may have no message for a failure, hence the fallback text.
QString archiveReason(struct archive *archive)
{
    const char *text = archive_error_string(archive);
    return text ? QString::fromUtf8(text) : QStringLiteral("nieznany błąd");
}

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

// Opens a pack for reading as a ZIP file and nothing else.
bool openPack(ReadArchive &archive, const QString &path, QString *reason)
{
    // Enabling a single format is what limits reading to ZIP: libarchive recognises only the
    // formats switched on before opening.
    archive_read_support_format_zip(archive.handle);
    if (archive_read_open_filename(archive.handle, encoded(path).constData(), ChunkBytes) != ARCHIVE_OK) {
        *reason = QStringLiteral("to nie jest plik ZIP albo jest uszkodzony (%1)").arg(archiveReason(archive.handle));
        return false;
    }
    return true;
}

// The next entry; false at the end (`reason` empty) or on a damaged
// archive (`reason` says so).
bool nextEntry(ReadArchive &archive, struct archive_entry **entry, QString *reason)
{
    // A warning still yields a usable entry. At the normal end `reason` is not touched, so callers
    // pass it in empty and test it after their loop to tell the end from damage. Data of the
    // previous entry that was not read is skipped.
    const int result = archive_read_next_header(archive.handle, entry);
    if (result == ARCHIVE_OK || result == ARCHIVE_WARN)
        return true;
    if (result != ARCHIVE_EOF)
        *reason = QStringLiteral("pakiet jest uszkodzony albo niepełny (%1)").arg(archiveReason(archive.handle));
    return false;
}

// The entry's name as the pack spells it, or empty when it is not UTF-8.
QString entryName(struct archive_entry *entry)
{
    const char *name = archive_entry_pathname_utf8(entry);
    return name ? QString::fromUtf8(name) : QString();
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
    // The limit is in UTF-8 bytes, the usual limit of Linux file systems, not in characters: a
    // Polish letter such as "ż" takes two.
    if (name.toUtf8().size() > 255)
        return QStringLiteral("nazwa „%1” jest za długa").arg(name);
    const QString extension = extensionOf(name);
    if (!isLibraryExtension(extension))
        return QStringLiteral("„%1” nie jest zdjęciem (.jpg), nagraniem (.wav) ani plikiem danych (.json)").arg(name);
    // Sentence rules apply to pictures only; sounds and data files reach the end once the general
    // rules are met.
    if (extension == QLatin1String("jpg")) {
        const PictureNameCheck check = checkPictureName(name);
        if (check.fault == PictureNameCheck::DoubleSpaces)
            return QStringLiteral("obrazek „%1” ma w nazwie dwie spacje z rzędu, ćwiczenie go nie przyjmie").arg(name);
        if (check.fault == PictureNameCheck::TooManyWords)
            return QStringLiteral("obrazek „%1” ma w nazwie %2 wyrazów, ćwiczenie przyjmuje najwyżej %3")
                .arg(name)
                .arg(check.words)
                .arg(MaxSentenceWords);
    }
    return {};
}

// The whole file, read through what it is (a link followed); false when it
// cannot be read.
bool readWhole(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    // readAll gives back whatever it got before an error, so a short read shows only in error().
    return file.error() == QFileDevice::NoError;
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

} // namespace

// The part before the last dot is the sentence that ties a picture to its sound and data file:
// "Ala ma kota.jpg" and "Ala ma kota.wav" both give "Ala ma kota".
QString packFileSentence(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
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

// Fills `manifest` only after every check has passed; on false it is unchanged and `error` holds a
// fragment for the caller's sentence.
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
    // The number must match exactly, so an older or newer version is refused alike, as is a
    // version given as text.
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
    // Checked before the loop, so an overlong list is refused without looking at its entries.
    if (files.toArray().size() > PackMaxFiles) {
        *error = QStringLiteral("pakiet ma więcej niż %1 plików").arg(PackMaxFiles);
        return false;
    }
    qint64 total = 0;
    QSet<QString> names;
    for (const QJsonValue &value : files.toArray()) {
        // A list element that is not an object becomes an empty one here, and is then refused for
        // having no name.
        const QJsonObject file = value.toObject();
        const QJsonValue name = file.value(QStringLiteral("name"));
        const QJsonValue size = file.value(QStringLiteral("size"));
        const QByteArray sha256 = file.value(QStringLiteral("sha256")).toString().toLatin1();
        // A missing or non-numeric size becomes -1 and fails the test below. So does a fraction:
        // 1.5 turns into 1 as a whole number, which differs from 1.5.
        const double bytes = size.toDouble(-1);
        static const QByteArray Hex("0123456789abcdef");
        // Only lower-case digits pass, because unpackPack compares this text byte for byte with
        // the output of toHex(). An empty sum would satisfy all_of, which is why its length is
        // tested as well.
        const bool hexOnly = std::all_of(sha256.begin(), sha256.end(), [](char c) { return Hex.contains(c); });
        if (!name.isString() || !size.isDouble() || bytes < 0 || bytes != double(qint64(bytes)) ||
            sha256.size() != 64 || !hexOnly) {
            *error = QStringLiteral("spis pakietu ma niepoprawny opis pliku");
            return false;
        }
        // The single size is tested first, so the sum is only reached with a size within the
        // limit. `total` was within it too, so the addition cannot overflow. The shift by 30 turns
        // bytes into GiB for the message.
        if (bytes > double(PackMaxUnpackedBytes) || (total += qint64(bytes)) > PackMaxUnpackedBytes) {
            *error = QStringLiteral("pakiet rozpakowany zająłby więcej niż %1 GiB").arg(PackMaxUnpackedBytes >> 30);
            return false;
        }
        const QString fault = nameFault(name.toString());
        if (!fault.isEmpty()) {
            *error = fault;
            return false;
        }
        // The manifest's own name is reserved: it would pass nameFault as an ordinary data file,
        // yet the pack already uses it.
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

// Looks at the whole name and at the part before the extension. "Koniec..jpg" and "Kot .jpg" are
// both refused because their stems end in a dot and a space. A slash is not among the characters
// tested here.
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

// Pictures decide what goes in: each .jpg brings the .wav and .json of the same sentence, and a
// sound or data file without a picture is left out, apart from the two fixed sounds at the end.
// Each result pairs the spelling on disk with the composed name used in the pack.
QList<PackSource> packSources(const QString &library)
{
    const QHash<QString, QString> files = filesByComposedName(library);
    QList<PackSource> sources;
    const QStringList names = QDir(library).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (!name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
            continue;
        const QString stored = nfc(name);
        sources.append({name, stored});
        const QString sentence = packFileSentence(stored);
        for (const char *extension : {".wav", ".json"}) {
            const QString companion = sentence + QLatin1String(extension);
            // Pictures of these two names get no companions here, since their .wav is added once
            // below and would otherwise appear twice.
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

// All name checks run before anything is created. The pack is then built under a temporary name
// and renamed over the target as the last step, so an earlier pack at that path stays until the
// new one is complete.
bool writePack(const QString &library, const QString &packPath, const QString &title, const QString &author,
               QString *error)
{
    const QString shownPack = QDir::toNativeSeparators(packPath);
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
        if (const QString fault = nameFault(source.storedName); !fault.isEmpty()) {
            *error = QStringLiteral("Pakietu „%1” nie zapisano: %2.").arg(shownPack, fault);
            return false;
        }
        // Compared without case, so "Kot.jpg" and "kot.jpg" clash here instead of becoming one
        // file on a disk that ignores case. Two spellings with the same composed form are caught
        // as well.
        if (source.storedName.compare(QLatin1String(PackManifestName), Qt::CaseInsensitive) == 0 ||
            stored.contains(source.storedName.toLower())) {
            *error = QStringLiteral("Plik „%1” miałby w pakiecie tę samą nazwę co inny. Zmień zdanie obrazka. "
                                    "Nic nie zapisano.")
                         .arg(source.fileName);
            return false;
        }
        stored.insert(source.storedName.toLower());
    }

    // The pack's folder must take a new file; the temporary one is ours
    // alone (O_EXCL) and becomes the pack only when whole.
    const QFileInfo target(packPath);
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    const QString folder = target.absolutePath();
    QString temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + QStringLiteral("/.zdaniomat-") + QString::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(encoded(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *error = QStringLiteral("Nie można zapisać pakietu „%1”: %2. Nic nie zapisano.").arg(shownPack, systemReason());
        return false;
    }
    // Serves failures while `fd` is still open. The reason is an argument, so it is read from
    // errno or the archive before close and unlink can disturb it.
    const auto fail = [&](const QString &reason) {
        ::close(fd);
        ::unlink(encoded(temporary).constData());
        *error = QStringLiteral("Nie można zapisać pakietu „%1”: %2. Nic nie zapisano.").arg(shownPack, reason);
        return false;
    };

    WriteArchive archive;
    archive_write_set_format_zip(archive.handle);
    archive_write_set_format_option(archive.handle, "zip", "hdrcharset", "UTF-8");
    if (archive_write_open_fd(archive.handle, fd) != ARCHIVE_OK)
        return fail(archiveReason(archive.handle));
    // Returns false with the reason left in the archive handle. The size goes into the header
    // first, then exactly that many bytes follow; an empty file is a header alone.
    const auto addEntry = [&](const QString &name, const QByteArray &bytes, const QDateTime &modified) {
        std::unique_ptr<archive_entry, void (*)(archive_entry *)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), bytes.size());
        archive_entry_set_mtime(entry.get(), modified.toSecsSinceEpoch(), 0);
        if (archive_write_header(archive.handle, entry.get()) != ARCHIVE_OK)
            return false;
        qint64 done = 0;
        // One call may take only part of the data, so writing goes on from `done`. Zero counts as
        // failure, or the loop might never end.
        while (done < bytes.size()) {
            const la_ssize_t written =
                archive_write_data(archive.handle, bytes.constData() + done, size_t(bytes.size() - done));
            if (written <= 0)
                return false;
            done += written;
        }
        return true;
    };

    PackManifest manifest;
    manifest.title = title;
    manifest.author = author;
    for (const PackSource &source : sources) {
        const QString path = library + u'/' + source.fileName;
        // Each file is read once, so its size, its sum and its packed bytes agree even if the file
        // on disk changes meanwhile. The price is holding one whole file in memory.
        QByteArray bytes;
        if (!readWhole(path, &bytes))
            return fail(QStringLiteral("nie da się odczytać pliku „%1”").arg(source.fileName));
        manifest.files.append({source.storedName, bytes.size(),
                               QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()});
        if (!addEntry(source.storedName, bytes, QFileInfo(path).lastModified()))
            return fail(archiveReason(archive.handle));
    }
    // The manifest comes last because it needs the sums of all the files before it. Its version is
    // whatever a new PackManifest starts with.
    if (!addEntry(QLatin1String(PackManifestName), serializePackManifest(manifest), QDateTime::currentDateTimeUtc()))
        return fail(archiveReason(archive.handle));
    // Closing writes the ZIP's central directory, so it must come before fsync; and fsync must
    // come before the rename, or a crash could leave the pack's name on incomplete data.
    if (archive_write_close(archive.handle) != ARCHIVE_OK)
        return fail(archiveReason(archive.handle));
    if (::fsync(fd) != 0)
        return fail(systemReason());
    if (::close(fd) != 0) {
        // The descriptor is gone even when close reports an error, so this path cleans up by
        // itself and does not use `fail`, which would close it again.
        fd = -1;
        ::unlink(encoded(temporary).constData());
        *error = QStringLiteral("Nie można zapisać pakietu „%1”: %2. Nic nie zapisano.").arg(shownPack, systemReason());
        return false;
    }
    // The name itself is replaced: a link of that name goes, what it
    // pointed to is never touched.
    if (::rename(encoded(temporary).constData(), encoded(target.absoluteFilePath()).constData()) != 0) {
        // Kept before unlink, which may set errno anew.
        const QString reason = systemReason();
        ::unlink(encoded(temporary).constData());
        *error = QStringLiteral("Nie można zapisać pakietu „%1”: %2. Nic nie zapisano.").arg(shownPack, reason);
        return false;
    }
    return true;
}

// ---- Reading a pack ----

UnpackedPack::~UnpackedPack()
{
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

// Returns null with `error` set, or an object whose folder holds exactly the files of its
// manifest, each with the right size and sum. `besideFolder` should be on the file system the
// files will end up on, because they are later moved by rename.
std::unique_ptr<UnpackedPack> unpackPack(const QString &packPath, const QString &besideFolder, QString *error)
{
    const QString shownPack = QDir::toNativeSeparators(packPath);
    const auto refuse = [&](const QString &reason) {
        *error = QStringLiteral("Pakiet „%1” odrzucono: %2. Nic nie zapisano.").arg(shownPack, reason);
        return nullptr;
    };
    // Stays empty until something fails; both loops below rely on that to tell a normal end from a
    // damaged archive.
    QString reason;

    // First the manifest, wherever it lies in the pack.
    PackManifest manifest;
    {
        // The block closes this reader and restores the locale before the second pass opens the
        // pack again from its start.
        ReadArchive archive;
        if (!openPack(archive, packPath, &reason))
            return refuse(reason);
        struct archive_entry *entry = nullptr;
        bool found = false;
        while (nextEntry(archive, &entry, &reason)) {
            if (entryName(entry) != QLatin1String(PackManifestName))
                continue;
            // The loop goes on after the manifest is found, so that a second one is noticed and
            // damage further on in the headers shows before anything is unpacked.
            if (found)
                return refuse(QStringLiteral("pakiet ma dwa spisy (manifest.json)"));
            found = true;
            if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry))
                return refuse(QStringLiteral("spis pakietu nie jest zwykłym plikiem"));
            QByteArray bytes;
            char buffer[ChunkBytes];
            la_ssize_t got;
            while ((got = archive_read_data(archive.handle, buffer, sizeof buffer)) > 0) {
                bytes.append(buffer, got);
                // Checked after each chunk, so memory stays within the limit plus one chunk
                // however large the entry turns out to be.
                if (bytes.size() > PackMaxManifestBytes)
                    return refuse(QStringLiteral("spis pakietu jest za duży"));
            }
            if (got < 0)
                return refuse(QStringLiteral("pakiet jest uszkodzony (%1)").arg(archiveReason(archive.handle)));
            if (!parsePackManifest(bytes, &manifest, &reason))
                return refuse(reason);
        }
        if (!reason.isEmpty())
            return refuse(reason);
        if (!found)
            return refuse(QStringLiteral("nie ma w nim spisu plików (manifest.json)"));
    }
    // Holds pointers into manifest.files, so that list must not change while files are being
    // unpacked.
    QHash<QString, const PackFile *> listed;
    for (const PackFile &file : manifest.files)
        listed.insert(file.name, &file);

    // Then every file, unpacked into a folder of its own beside where it
    // goes, counted and checked while it is unpacked.
    const QString folder = makeScratchFolder(besideFolder, &reason);
    if (folder.isEmpty()) {
        *error = reason + QStringLiteral(" Nic nie zapisano.");
        return nullptr;
    }
    // From here on the object owns the scratch folder, so each early return deletes it together
    // with everything unpacked so far.
    std::unique_ptr<UnpackedPack> unpacked(new UnpackedPack);
    unpacked->m_folder = folder;  // goes with it on a refusal

    ReadArchive archive;
    if (!openPack(archive, packPath, &reason))
        return refuse(reason);
    QSet<QString> seen;
    struct archive_entry *entry = nullptr;
    int entries = 0;
    while (nextEntry(archive, &entry, &reason)) {
        // The extra one allows for the manifest, which is an entry but is not in its own list.
        if (++entries > PackMaxFiles + 1)
            return refuse(QStringLiteral("pakiet ma więcej niż %1 plików").arg(PackMaxFiles));
        const QString name = entryName(entry);
        // Links and folders are refused before the name is used for a path, so only plain files
        // get created. The manifest goes through this test too.
        if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) ||
            archive_entry_symlink(entry)) {
            return refuse(QStringLiteral("„%1” nie jest zwykłym plikiem (dowiązanie albo katalog)")
                              .arg(name.isEmpty() ? QStringLiteral("?") : name));
        }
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
        // Only an early way out when the header gives a size; a ZIP entry may leave it unset, and
        // the bytes are counted below either way.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) != file->size)
            return refuse(QStringLiteral("plik „%1” ma inny rozmiar, niż podaje spis").arg(name));

        const QString path = folder + u'/' + name;
        // O_EXCL makes a second name fail if the disk treats it as the same file, for example
        // "Kot.jpg" and "kot.jpg" where case is ignored.
        const int fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return refuse(QStringLiteral("nie można zapisać pliku „%1”: %2").arg(name, systemReason()));
        QFile out;
        // On success the QFile closes the descriptor; when opening fails it is still ours, hence
        // the close below.
        if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return refuse(QStringLiteral("nie można zapisać pliku „%1”").arg(name));
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 total = 0;
        char buffer[ChunkBytes];
        la_ssize_t got;
        bool written = true;
        // Counted as it comes: more than the manifest says stops it at once,
        // whatever the archive claims (a ZIP bomb).
        while ((got = archive_read_data(archive.handle, buffer, sizeof buffer)) > 0) {
            // Counted before writing, so no more than the listed size reaches the disk: with 100
            // bytes listed and a first chunk of 65536, nothing is written.
            total += got;
            if (total > file->size)
                break;
            hash.addData(QByteArrayView(buffer, got));
            if (out.write(buffer, got) != got) {
                written = false;
                break;
            }
        }
        // QFile buffers its output, so a full disk may show only at the flush. The flush comes
        // first in the expression so that it runs even after a failed write.
        written = out.flush() && written;
        // Fetched before close(), which clears the error.
        const QString writeReason = out.errorString();
        out.close();
        // These tests go in order of cause: too many bytes, then a broken archive, a failed write,
        // too few bytes and last the sum. After a break `got` is still positive, so the loop's
        // result alone would not tell what happened.
        if (total > file->size)
            return refuse(QStringLiteral("plik „%1” rozpakowuje się do więcej niż %2 bajtów, które podaje spis")
                              .arg(name)
                              .arg(file->size));
        if (got < 0)
            return refuse(QStringLiteral("pakiet jest uszkodzony albo niepełny (%1)").arg(archiveReason(archive.handle)));
        if (!written)
            return refuse(QStringLiteral("nie można zapisać pliku „%1”: %2").arg(name, writeReason));
        if (total != file->size)
            return refuse(QStringLiteral("plik „%1” ma inny rozmiar, niż podaje spis").arg(name));
        if (hash.result().toHex() != file->sha256)
            return refuse(QStringLiteral("suma kontrolna pliku „%1” się nie zgadza").arg(name));
    }
    if (!reason.isEmpty())
        return refuse(reason);
    // Unlisted and repeated entries were refused above, so with this the unpacked files and the
    // manifest's list match exactly.
    for (const PackFile &file : manifest.files) {
        if (!seen.contains(file.name))
            return refuse(QStringLiteral("brak pliku „%1”, który podaje spis").arg(file.name));
    }
    unpacked->m_manifest = manifest;
    return unpacked;
}

// Works by sentence, not by file name: a pack's "Kot.jpg" conflicts with a library that has only
// "Kot.wav". Each sentence is given once, in the manifest's order.
QStringList UnpackedPack::conflicts(const QString &library) const
{
    QSet<QString> own;
    const QHash<QString, QString> files = filesByComposedName(library);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // Keys are in composed form, as nameFault requires of the pack's names, so the spelling on
        // disk does not hide a conflict.
        if (isLibraryExtension(extensionOf(it.key())))
            own.insert(packFileSentence(it.key()));
    }
    QStringList found;
    for (const PackFile &file : m_manifest.files) {
        const QString sentence = packFileSentence(file.name);
        if (own.contains(sentence) && !found.contains(sentence))
            found.append(sentence);
    }
    return found;
}

// Makes one folder name from a free title: "../x" becomes ".. x", then "x". If "Pakiet" is taken,
// "Pakiet (2)" is tried, then "Pakiet (3)". The name is only free at the moment of looking.
QString newLibraryName(const QString &title, const QString &parentFolder)
{
    QString name = fatSafeSentence(title);
    name.replace(u'/', u' ');
    name = name.simplified();
    // A leading dot would make the library a hidden folder.
    while (name.startsWith(u'.') || name.startsWith(u' '))
        name.remove(0, 1);
    // Trimmed again because cutting at 100 characters can leave a space at the end.
    name = nfc(name.trimmed().left(100)).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Pakiet");
    QString candidate = name;
    for (int number = 2; pathExists(parentFolder + u'/' + candidate); ++number)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(number);
    return candidate;
}

// Turns the scratch folder itself into the library with one rename, so the library appears whole
// or not at all. Returns its path, or an empty string with `error` set.
QString UnpackedPack::placeAsNewLibrary(const QString &parentFolder, QString *error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = parentFolder + u'/' + newLibraryName(m_manifest.title, parentFolder);
        if (renameNoReplace(m_folder, path)) {
            // Gives up ownership, or the destructor would delete the new library. With no folder
            // left, this object has nothing more to place or merge.
            m_folder.clear();
            return path;
        }
        // Both codes mean that the name was taken between choosing it and renaming, so the next
        // round picks a fresh one.
        if (errno != EEXIST && errno != ENOTEMPTY) {
            *error = QStringLiteral("Nie można utworzyć biblioteki „%1”: %2. Nic nie zapisano.")
                         .arg(QDir::toNativeSeparators(path), systemReason());
            return {};
        }
    }
    *error = QStringLiteral("Nie można utworzyć nowej biblioteki w „%1”. Nic nie zapisano.")
                 .arg(QDir::toNativeSeparators(parentFolder));
    return {};
}

// `replace` holds sentences. With Kot.jpg, Kot.wav and Pies.jpg in the pack and Kot.jpg and
// Kot.json in the library, replacing "Kot" discards both library files and adds all three; an
// empty `replace` adds only Pies.jpg. `added` may be null and is set only on success.
bool UnpackedPack::mergeInto(const QString &library, const QSet<QString> &replace,
                             const std::function<bool(const QString &path, QString *error)> &discard,
                             QStringList *added, QString *error)
{
    // Worked out before anything is discarded; afterwards the replaced sentences would no longer
    // count as conflicts.
    const QStringList taken = conflicts(library);
    const QSet<QString> takenSet(taken.cbegin(), taken.cend());
    // The library's own files of the sentences replaced go first.
    QStringList discarded;
    const QHash<QString, QString> files = filesByComposedName(library);
    // Discarding comes first because the moves below never overwrite an existing name. All of the
    // library's files of a sentence go, even kinds the pack does not bring, so old and new parts
    // do not mix.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString sentence = packFileSentence(it.key());
        if (!isLibraryExtension(extensionOf(it.key())) || !takenSet.contains(sentence) || !replace.contains(sentence))
            continue;
        QString reason;
        // A failure here stops before any pack file is moved. Files already discarded are not
        // brought back, so the message lists them.
        if (!discard(library + u'/' + it.value(), &reason)) {
            *error = QStringLiteral("Nie można zastąpić „%1”: %2%3")
                         .arg(it.value(), reason,
                              discarded.isEmpty()
                                  ? QStringLiteral(" Nic nie zmieniono.")
                                  : QStringLiteral(" W koszu są już: %1.").arg(discarded.join(QStringLiteral(", "))));
            return false;
        }
        discarded.append(it.value());
    }
    QStringList moved;
    for (const PackFile &file : m_manifest.files) {
        const QString sentence = packFileSentence(file.name);
        if (takenSet.contains(sentence) && !replace.contains(sentence))
            continue;
        if (!renameNoReplace(m_folder + u'/' + file.name, library + u'/' + file.name)) {
            // Saved before the moves back, which would change errno.
            const QString reason = systemReason();
            // Files already added go back to the scratch folder, where the destructor removes them
            // with the rest. Discarded library files are not restored; the message names them
            // instead.
            for (const QString &name : std::as_const(moved))
                renameNoReplace(library + u'/' + name, m_folder + u'/' + name);
            *error = QStringLiteral("Nie można dodać „%1” do biblioteki: %2. Nic nie dodano.%3")
                         .arg(file.name, reason,
                              discarded.isEmpty()
                                  ? QString()
                                  : QStringLiteral(" Zastępowane pliki są w koszu: %1.")
                                        .arg(discarded.join(QStringLiteral(", "))));
            return false;
        }
        moved.append(file.name);
    }
    if (added)
        *added = moved;
    return true;
}

}  // namespace zd
