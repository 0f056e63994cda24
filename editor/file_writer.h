#pragma once
// Writing a file of the library so that a failure never leaves it half
// written: the bytes go to a new temporary file in the same folder, which
// takes the file's name only once everything is on the disk. The rename
// replaces the name itself: a symbolic link of that name is replaced, the
// file it points to is never touched.

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace zd {

// A file written under a temporary name beside its final one.
struct StagedFile {
    QString temporary;
    QString target;
};

class FileWriter {
public:
    virtual ~FileWriter() = default;

    // Writes `data` into a new temporary file in the folder of `target`.
    // On failure no temporary file is left and `error` says why in Polish.
    std::optional<StagedFile> stage(const QString &target, const QByteArray &data, QString *error);
    // Gives the staged file its target name, replacing the entry of that
    // name if there is one. On failure the temporary file is removed, the
    // target is as it was, and `error` says why.
    bool commit(const StagedFile &file, QString *error);
    // Removes a staged file that is not wanted after all.
    static void discard(const StagedFile &file);

    // Stages and commits.
    bool write(const QString &path, const QByteArray &data, QString *error);

protected:
    // Writes one block of the data; the number of bytes written or -1.
    // Tests put a failing disk here.
    virtual qint64 writeBlock(QIODevice &file, const char *data, qint64 size);
};

// Why a file could not be written, for the user: a full disk, a folder
// without the right to write in it, a name the disk cannot hold, or the
// system's own reason.
QString writeFailureText(const QString &path, const QString &systemReason, int errorNumber);

}  // namespace zd
