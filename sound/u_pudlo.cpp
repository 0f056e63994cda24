#include "u_pudlo.h"

#include "platform.h"
#include "ttimer.h"
#include "wav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zd {

namespace {

const QString kCopyName = QStringLiteral("kopia_ansii.wav");

// Opens the file to be copied; false when there is no such file.
bool openSource(const QString &source, QFile &in)
{
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return false;
    in.setFileName(source);
    return in.open(QIODevice::ReadOnly);
}

// Passes all of `in`, block by block, to `write`, which says whether it
// wrote the whole block.
template <typename Write>
bool copyAll(QFile &in, Write write)
{
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!write(buffer, n))
            return false;
    }
}

// Copies `source` to `target`, replacing whatever is at `target`: the bytes
// go to a fresh temporary file in the target's folder, which is then renamed
// over the target. A rename replaces a symbolic link planted at the target
// instead of writing through it, and a reader never sees a half-written
// copy. (QSaveFile is not used: it follows a link at the target and
// overwrites the file the link points to.)
bool replaceWithCopy(const QString &source, const QString &target)
{
    QFile in;
    if (!openSource(source, in))
        return false;

    const QString folder = QFileInfo(target).absolutePath();
    QTemporaryFile out(folder + QStringLiteral("/.kopia_ansii.XXXXXX"));
    if (!out.open())
        return false;
    if (!copyAll(in, [&out](const char *data, qint64 n) { return out.write(data, n) == n; }))
        return false;
    if (!out.flush())
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                       | QFileDevice::ReadOther);
    out.close();
    if (out.error() != QFileDevice::NoError)
        return false;

    // rename(2) replaces the target name itself, whatever it was (a file or
    // a link); QFile::rename would refuse an existing target.
    if (std::rename(QFile::encodeName(out.fileName()).constData(),
                    QFile::encodeName(target).constData())
        != 0)
        return false;  // the temporary file is removed by `out`
    out.setAutoRemove(false);
    return true;
}

#ifdef Q_OS_UNIX
// Writes a whole block to a file handle, in as many pieces as the system
// takes it.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The same copy into the folder open as `folder` (openPrivateFolder): the
// fresh file is made, and renamed over `name`, through the handle, so the
// bytes land in the folder that was checked even when its name has been
// swapped for a link meanwhile.
bool replaceWithCopyIn(int folder, const QString &source, const QByteArray &name)
{
    QFile in;
    if (!openSource(source, in))
        return false;

    QByteArray temp;
    int out = -1;
    for (int attempt = 0; out < 0 && attempt < 100; ++attempt) {
        temp = ".kopia_ansii." + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        out = ::openat(folder, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST)
            return false;
    }
    if (out < 0)
        return false;
    bool ok = copyAll(in, [out](const char *data, qint64 n) { return writeAll(out, data, n); })
              && ::fchmod(out, 0644) == 0;
    ok = ::close(out) == 0 && ok;
    if (ok && ::renameat(folder, temp.constData(), folder, name.constData()) == 0)
        return true;
    ::unlinkat(folder, temp.constData(), 0);
    return false;
}
#endif

// Copies `source` to the copy's name in the folder chosen for it.
bool makeCopy(const QString &source, const CopyFolder &folder, const QString &target)
{
    if (!folder.usable)
        return false;
#ifdef Q_OS_UNIX
    if (folder.perUser) {
        const int fd = openPrivateFolder(folder.path);
        if (fd < 0)
            return false;
        const bool ok = replaceWithCopyIn(fd, source, QFile::encodeName(kCopyName));
        ::close(fd);
        return ok;
    }
#endif
    return replaceWithCopy(source, target);
}

}  // namespace

TMediaPlayerSki::TMediaPlayerSki() = default;

void TMediaPlayerSki::Play()
{
    if (Delayed && m_delayTimer) {
        // Switching on a running timer leaves it undisturbed: the request
        // is played by the tick that is already coming.
        m_delayedPending = true;
        m_delayTimer->setEnabled(true);
        return;
    }
    // Without a delay timer a delayed request has nothing to wait for.
    PlayNow();
}

void TMediaPlayerSki::PlayNow()
{
    const CopyFolder folder = chooseCopyFolder(m_tempUser ? *m_tempUser : TempUser::current());
    TempCopyPath = QDir(folder.path).filePath(kCopyName);

    bool played = false;
    if (makeCopy(FileName, folder, TempCopyPath)) {
        if (std::optional<Sound> sound = loadSound(TempCopyPath)) {
            sound->name = FileName;  // what was asked for, not the copy's name
            platform().voice(0).play(*sound);
            played = true;
        }
    }
    if (!played)
        messageBeep();

    m_delayedPending = false;
    if (m_delayTimer)
        m_delayTimer->setEnabled(false);
}

void TMediaPlayerSki::DelayTick()
{
    if (m_delayedPending) {
        PlayNow();
        return;
    }
    // The design starts the timer at start-up; its first tick with nothing
    // asked for plays nothing (and gives no failure beep).
    if (m_delayTimer)
        m_delayTimer->setEnabled(false);
}

void messageBeep()
{
    static const Sound beep = beepSound();
    platform().voice(1).play(beep);
}

}  // namespace zd
