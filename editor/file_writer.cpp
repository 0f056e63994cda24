#include "file_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace zd {

namespace {
constexpr qint64 BlockSize = 256 * 1024;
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
    return QStringLiteral("Nie udało się zapisać pliku „%1” (%2).").arg(name, systemReason);
}

bool FileWriter::write(const QString &path, const QByteArray &data, QString *error)
{
    // QSaveFile writes to a temporary file beside the target and renames it
    // into place on commit; destroyed without a commit, it removes the
    // temporary file and the target keeps its old contents.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = writeFailureText(path, file.errorString(), errno);
        return false;
    }
    for (qint64 done = 0; done < data.size();) {
        const qint64 size = qMin(BlockSize, data.size() - done);
        errno = 0;
        const qint64 written = writeBlock(file, data.constData() + done, size);
        if (written <= 0) {
            const int reason = errno;
            if (error)
                *error = writeFailureText(path, file.errorString(), reason);
            file.cancelWriting();
            return false;
        }
        done += written;
    }
    errno = 0;
    if (!file.commit()) {
        if (error)
            *error = writeFailureText(path, file.errorString(), errno);
        return false;
    }
    return true;
}

qint64 FileWriter::writeBlock(QIODevice &file, const char *data, qint64 size)
{
    return file.write(data, size);
}

}  // namespace zd
