#include "u_pudlo.h"

#include "platform.h"
#include "ttimer.h"
#include "wav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QTemporaryFile>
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

// Copies `source` to `name` in the folder open as `folder`
// (openCopyFolder), replacing whatever has that name: the bytes go to a
// fresh file made through the handle, which is then renamed over `name`
// through the handle. So the bytes land in the folder that was checked even
// when its name has been swapped meanwhile, a link planted at `name` is
// replaced instead of written through, and a reader never sees a
// half-written copy. Returns the copy, still open for reading (to be closed
// by the caller), or -1.
int writeCopyIn(int folder, const QString &source, const QByteArray &name)
{
    QFile in;
    if (!openSource(source, in))
        return -1;

    QByteArray temp;
    int out = -1;
    for (int attempt = 0; out < 0 && attempt < 100; ++attempt) {
        temp = ".kopia_ansii." + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        out = ::openat(folder, temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST)
            return -1;
    }
    if (out < 0)
        return -1;
    const bool ok = copyAll(in, [out](const char *data, qint64 n) { return writeAll(out, data, n); })
                    && ::fchmod(out, 0644) == 0;
    if (ok && ::renameat(folder, temp.constData(), folder, name.constData()) == 0)
        return out;
    ::close(out);
    ::unlinkat(folder, temp.constData(), 0);
    return -1;
}

// Copies `source` into the folder chosen for it and decodes the copy: the
// very file written, through its handle, never a file found by the copy's
// name afterwards, which might be another folder's by then.
std::optional<Sound> copyAndDecode(const QString &source, const CopyFolder &folder)
{
    const int dir = openCopyFolder(folder);
    if (dir < 0)
        return std::nullopt;
    const int copy = writeCopyIn(dir, source, QFile::encodeName(kCopyName));
    ::close(dir);
    if (copy < 0)
        return std::nullopt;
    std::optional<Sound> sound = loadSoundFromHandle(copy, source);
    ::close(copy);
    return sound;
}
#else
// Copies `source` to `target`, replacing whatever is at `target`, and
// decodes the bytes written: they go to a fresh temporary file in the
// target's folder, are decoded from it, and the file is renamed over the
// target. (QSaveFile is not used: it follows a link at the target and
// overwrites the file the link points to.)
std::optional<Sound> copyAndDecode(const QString &source, const CopyFolder &folder)
{
    QFile in;
    if (!folder.usable || !openSource(source, in))
        return std::nullopt;
    const QString target = QDir(folder.path).filePath(kCopyName);
    QTemporaryFile out(folder.path + QStringLiteral("/.kopia_ansii.XXXXXX"));
    if (!out.open())
        return std::nullopt;
    if (!copyAll(in, [&out](const char *data, qint64 n) { return out.write(data, n) == n; }) || !out.flush()
        || !out.seek(0))
        return std::nullopt;
    std::optional<Sound> sound = loadSoundFromMemory(out.readAll(), source);
    out.close();
    if (!sound || out.error() != QFileDevice::NoError)
        return std::nullopt;
    QFile::remove(target);
    if (!out.rename(target))
        return std::nullopt;
    out.setAutoRemove(false);
    return sound;
}
#endif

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

std::optional<Sound> TMediaPlayerSki::decodeCopy()
{
    const CopyFolder folder = chooseCopyFolder(m_tempUser ? *m_tempUser : TempUser::current());
    TempCopyPath = QDir(folder.path).filePath(kCopyName);
    // Named after what was asked for, not after the copy.
    return copyAndDecode(FileName, folder);
}

namespace {
int lengthMs(const Sound &sound)
{
    const int frameBytes = sound.format.bytesPerFrame();
    const int rate = sound.format.sampleRate();
    if (frameBytes <= 0 || rate <= 0)
        return 0;
    return int(sound.samples.size() / frameBytes * 1000 / rate);
}
}  // namespace

void TMediaPlayerSki::give(const Sound &sound)
{
    PlayedMs = lengthMs(sound);
    ++PlayNumber;
    PlayedFile = FileName;
    platform().voice(0).play(sound);
}

void TMediaPlayerSki::played()
{
    m_delayedPending = false;
    if (m_delayTimer)
        m_delayTimer->setEnabled(false);
}

void TMediaPlayerSki::PlayNow()
{
    PlayedMs = 0;
    if (std::optional<Sound> sound = decodeCopy())
        give(*sound);
    else
        messageBeep();
    played();
}

bool TMediaPlayerSki::PlayPart(int fromMs, int toMs, int wholeMs, int slackMs)
{
    std::optional<Sound> sound = decodeCopy();
    if (!sound || std::abs(lengthMs(*sound) - wholeMs) > slackMs || toMs <= fromMs)
        return false;
    const qsizetype frameBytes = sound->format.bytesPerFrame();
    const qsizetype frames = sound->samples.size() / frameBytes;
    auto frameAt = [&](int ms) {
        return std::clamp<qsizetype>(qsizetype(qint64(ms) * sound->format.sampleRate() / 1000), 0, frames);
    };
    const qsizetype first = frameAt(fromMs);
    const qsizetype end = frameAt(toMs);
    if (end <= first)
        return false;
    sound->samples = sound->samples.mid(first * frameBytes, (end - first) * frameBytes);
    give(*sound);
    played();
    return true;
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

void softBeep()
{
    static const Sound soft = softSound();
    platform().voice(1).play(soft);
}

}  // namespace zd
