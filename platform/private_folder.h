#pragma once
// Folders private to the user the program runs as: a real folder (a
// symbolic link at the name is never followed), owned by that user, that
// group and others may not write in. Another user of the computer can
// neither put anything into such a folder nor make the program write into,
// or read from, one of their own in its place: every function checks the
// name without following a link, opens it without following one, and
// makes sure the handle is the very folder it checked. Whatever becomes of
// the name afterwards, the handle still refers to that folder.
//
// The sound player keeps its temporary copy in one ("zdaniomat-<uid>" in a
// temporary folder others may write in), and the exercise editor the
// folders it tries a library in.

#include <QByteArray>
#include <QString>

namespace zd {

#ifdef Q_OS_UNIX
// Opens the folder `name` of the folder open as `parent` (AT_FDCWD: of the
// current folder, or `name` is absolute): a handle to be closed by the
// caller, or -1 when the name is not a private folder.
int openPrivateFolderAt(int parent, const QByteArray &name);
int openPrivateFolder(const QString &path);

// The same, after making the folder with mode 0700 (exactly, whatever the
// umask) when nothing, not even a dangling link, has the name. A name
// already taken is opened only when it is a private folder.
int makePrivateFolderAt(int parent, const QByteArray &name);
int makePrivateFolder(const QString &path);

// Opens a folder the user named (TEMP): links on the way, the last one
// included, are followed, and the folder they lead to must be private.
int openNamedPrivateFolder(const QString &path);

// Whether `path` (links followed) is a folder another user may write in:
// one that group or others may write in, or another user's. False when it
// is no folder at all.
bool othersMayWriteIn(const QString &path);
#endif

}  // namespace zd
