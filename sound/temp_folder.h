#pragma once
// Where the sound player makes its temporary copy. TEMP, when set, names
// the folder; XDG_RUNTIME_DIR does without it. A named folder that is the
// user's own (see private_folder.h) takes the copy directly; in one that
// other users may write in (a shared /tmp, say) the copy goes into the
// user's own folder "zdaniomat-<uid>" inside it, as it does in the system's
// temporary folder when neither is set. So users of one computer never
// share, block or replace each other's copy.

#include <QString>

namespace zd {

// The user a copy is made for, and the system's temporary folder that holds
// the users' own folders. The program is always its own real user; a test
// names another uid to act as another user.
struct TempUser {
    uint uid = 0;
    QString systemTemp;

    // The program's user: its real uid and QDir::tempPath().
    static TempUser current();
};

// The folder chosen for the copy.
struct CopyFolder {
    QString path;
    // The user's own folder "zdaniomat-<uid>" in a folder others may write
    // in: opened for the copy with openPrivateFolder(), never through a
    // link. Otherwise the folder the user named, whose name is followed
    // and which must be the user's own private folder.
    bool perUser = false;
    // False when the per-user folder is not the user's own private folder
    // (or cannot be made): no copy is made anywhere then.
    bool usable = true;
};

// TEMP when set and not empty, else, on Unix, XDG_RUNTIME_DIR when set and
// not empty: that folder itself unless others may write in it
// (othersMayWriteIn()), then "<that folder>/zdaniomat-<uid>". With neither,
// on Unix "<systemTemp>/zdaniomat-<uid>". The per-user folder is made with
// mode 0700 when missing, and usable only while it is a real folder (a
// symbolic link is never followed), owned by the user the program runs as,
// and not writable by group or others. Elsewhere than on Unix, the system's
// temporary folder.
CopyFolder chooseCopyFolder(const TempUser &user);

// The folder of the temporary copy for the program's user (the per-user
// folder is made when missing).
QString tempFolder();

#ifdef Q_OS_UNIX
// Opens the chosen folder for the copy: a handle (to be closed by the
// caller), or -1 when it is not, or no longer, the user's own private
// folder. Whatever becomes of the name afterwards, the handle still refers
// to the folder checked.
int openCopyFolder(const CopyFolder &folder);
#endif

}  // namespace zd
