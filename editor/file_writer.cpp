/*
 * Writes bytes to disk in two phases. stage() fills a temporary file beside the target and
 * commit() renames it over the target; discard() drops one that is not wanted, and write() runs
 * the first two in turn. A caller with several files can stage them all before the first commit. A
 * failure is kept as an errno value, from which writeFailureText() makes a message naming the
 * target, not the temporary file.
 */
#include "file_writer.h"

#include "system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#ifndef O_NOFOLLOW
// Zero adds nothing to the flags, so the open() in stage() needs no variant for systems without
// this one.
#define O_NOFOLLOW 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace zd {

namespace {
constexpr qint64 BlockSize = 256 * 1024;

// The characters that FAT and exFAT disks (USB sticks, memory cards) do
// not take in a file name.
bool hasCharacterSticksRefuse(const QString &name)
{
    for (const QChar c : name) {
        if (QStringLiteral("?:*\"<>|\\").contains(c))
            return true;
    }
    return false;
}
}  // namespace

QString writeFailureText(const QString &path, const QString &systemReason, int errorNumber)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (errorNumber == ENOSPC || errorNumber == EDQUOT)
        return QStringLiteral("Na dysku zabrakło miejsca, więc nie zapisano pliku „%1”. "
                              "Zwolnij trochę miejsca i spróbuj jeszcze raz.").arg(name);
    if (errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS)
        return QStringLiteral("Brak uprawnień do zapisu w katalogu „%1”, więc nie zapisano pliku „%2”.")
            .arg(QDir::toNativeSeparators(info.absolutePath()), name);
    if (errorNumber == ENAMETOOLONG)
        return QStringLiteral("Nazwa „%1” jest za długa dla dysku z tym katalogiem. Skróć zdanie.").arg(name);
    // These error numbers have other causes too, so the name must also hold such a character. The
    // temporary name has none, so a disk's refusal of them shows in the rename of commit().
    if (hasCharacterSticksRefuse(name) && (errorNumber == EINVAL || errorNumber == ENOENT || errorNumber == EILSEQ))
        return QStringLiteral("Dysk z tym katalogiem (np. pendrive) nie przyjmuje w nazwach plików znaków "
                              "? : * \" < > | \\, więc nie zapisano pliku „%1”. Zmień zdanie.").arg(name);
    return QStringLiteral("Nie udało się zapisać pliku „%1” (%2).").arg(name, systemReason);
}

std::optional<StagedFile> FileWriter::stage(const QString &target, const QByteArray &data, QString *error)
{
    const QString folder = QFileInfo(target).absolutePath();
    // A short name of its own, whatever the length of the target's: a
    // name as long as the disk allows can still be replaced.
    QString temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Padded to eight hex digits: 0x1a2b gives ".zdaniomat-00001a2b.tmp".
        temporary = folder + QStringLiteral("/.zdaniomat-%1.tmp")
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        errno = 0;
        // O_EXCL fails with EEXIST when the name is taken, so no existing file is overwritten;
        // only that error is worth another random name.
        fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int reason = errno;
        if (error)
            *error = writeFailureText(target, systemErrorText(reason), reason);
        return std::nullopt;
    }
    QFile file;
    file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    const StagedFile staged{temporary, target};
    auto fail = [&](int reason) {
        file.close();
        discard(staged);
        if (error)
            *error = writeFailureText(target, systemErrorText(reason), reason);
        return std::nullopt;
    };
    // Goes on from what was really written: 614400 bytes go as 262144, 262144 and 90112 when no
    // block falls short.
    for (qint64 done = 0; done < data.size();) {
        const qint64 size = qMin(BlockSize, data.size() - done);
        errno = 0;
        const qint64 written = writeBlock(file, data.constData() + done, size);
        // Zero counts as failure too, or the loop would never end. EIO stands in when errno was
        // left at 0.
        if (written <= 0)
            return fail(errno ? errno : EIO);
        done += written;
    }
    errno = 0;
    if (!file.flush())
        return fail(errno ? errno : EIO);
#ifdef Q_OS_UNIX
    // Without this the rename could reach the disk before the contents do.
    if (::fsync(file.handle()) != 0)
        return fail(errno);
#endif
    file.close();
    return staged;
}

bool FileWriter::commit(const StagedFile &file, QString *error)
{
    errno = 0;
    if (::rename(QFile::encodeName(file.temporary).constData(), QFile::encodeName(file.target).constData()) == 0)
        return true;
    // Kept before discard(), whose own system calls may change errno.
    const int reason = errno;
    discard(file);
    if (error)
        *error = writeFailureText(file.target, systemErrorText(reason), reason);
    return false;
}

void FileWriter::discard(const StagedFile &file)
{
    QFile::remove(file.temporary);
}

bool FileWriter::write(const QString &path, const QByteArray &data, QString *error)
{
    const std::optional<StagedFile> staged = stage(path, data, error);
    return staged && commit(*staged, error);
}

qint64 FileWriter::writeBlock(QIODevice &file, const char *data, qint64 size)
{
    return file.write(data, size);
}

}  // namespace zd
