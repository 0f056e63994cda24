#pragma once
// Writing a file of the library so that a failure never leaves it half
// written: the bytes go to a temporary file in the same folder, which is
// renamed over the file only once everything is on the disk.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace zd {

class FileWriter {
public:
    virtual ~FileWriter() = default;

    // Writes `data` as the file `path`. On failure `path` is as it was
    // (missing, or the old file), no temporary file is left, and `error`
    // says why in Polish.
    bool write(const QString &path, const QByteArray &data, QString *error);

protected:
    // Writes one block of the data; the number of bytes written or -1.
    // Tests put a failing disk here.
    virtual qint64 writeBlock(QIODevice &file, const char *data, qint64 size);
};

// Why a file could not be written, for the user: a full disk, a folder
// without the right to write in it, or the system's own reason.
QString writeFailureText(const QString &path, const QString &systemReason, int errorNumber);

}  // namespace zd
