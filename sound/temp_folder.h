#pragma once
// Where the sound player makes its temporary copy. TEMP, when set, names
// the folder. Without it the copy goes to a folder private to the user, so
// that users of one computer never share (or block) each other's copy:
// XDG_RUNTIME_DIR, or else the folder "zdaniomat-<uid>" in the system's
// temporary folder.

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
    // The per-user folder in the system's temporary folder: the copy is
    // written there only through openPrivateFolder(), which checks the
    // folder again and holds on to the very folder it checked.
    bool perUser = false;
    // False when the per-user folder is not the user's own private folder
    // (or cannot be made): no copy is made anywhere then.
    bool usable = true;
};

// TEMP when set and not empty. Otherwise, on Unix, XDG_RUNTIME_DIR when set
// and not empty, else "<systemTemp>/zdaniomat-<uid>": made with mode 0700
// when missing, and usable only while it is a real folder (a symbolic link
// is never followed), owned by the user the program runs as, and not
// writable by group or others. Elsewhere the system's temporary folder.
CopyFolder chooseCopyFolder(const TempUser &user);

// The folder of the temporary copy for the program's user (the per-user
// folder is made when missing).
QString tempFolder();

#ifdef Q_OS_UNIX
// Opens the per-user folder for writing into it: a handle (to be closed by
// the caller), or -1 when the name is not a real folder of the program's
// user closed to group and others. The name is checked with lstat() and
// opened without following a link; the handle must be the folder checked.
// Whatever becomes of the name afterwards, the handle still refers to it.
int openPrivateFolder(const QString &path);
#endif

}  // namespace zd
