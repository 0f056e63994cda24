#include "u_pudlo.h"

#include "platform.h"
#include "ttimer.h"
#include "wav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace zd {

namespace {

const QString kCopyName = QStringLiteral("kopia_ansii.wav");

// Copies `source` to `target`, replacing whatever is at `target`: the bytes
// go to a fresh temporary file in the target's folder, which is then renamed
// over the target. A rename replaces a symbolic link planted at the target
// instead of writing through it, and a reader never sees a half-written
// copy. (QSaveFile is not used: it follows a link at the target and
// overwrites the file the link points to.)
bool replaceWithCopy(const QString &source, const QString &target)
{
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;

    const QString folder = QFileInfo(target).absolutePath();
    QTemporaryFile out(folder + QStringLiteral("/.kopia_ansii.XXXXXX"));
    if (!out.open())
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return false;
    }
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
    TempCopyPath = QDir(tempFolder()).filePath(kCopyName);

    bool played = false;
    if (replaceWithCopy(FileName, TempCopyPath)) {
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

QString tempFolder()
{
    const QString temp = qEnvironmentVariable("TEMP");
    return temp.isEmpty() ? QDir::tempPath() : temp;
}

}  // namespace zd
