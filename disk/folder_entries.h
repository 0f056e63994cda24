#pragma once
// Names in a library folder as the file system sees them. A USB stick
// formatted FAT or exFAT finds "Kot.jpg" under "KOT.JPG" too, and a folder
// made on another system may spell a Polish letter in decomposed form: two
// names are one file only when the file system says so, never because
// their texts look alike.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zd {

// Whether the name leads to anything (a file, a folder, a link, even one
// whose target is missing).
bool entryExists(const QString &path);

// Whether the names `a` and `b` of the folder lead to the same entry of it:
// the same device and inode, or, on a disk that finds a name in another
// letter case and gives inode numbers by the name asked for (FUSE exFAT),
// the same entry of the folder's listing leaves it when either name is
// briefly moved aside.
bool sameEntry(const QString &folder, const QString &a, const QString &b);

// The name, as the folder lists it, of the entry that `name` leads to:
// `name` itself when the folder lists it, else, on a disk that folds names
// (letter case on a FAT or exFAT stick), the one entry that leaves the
// listing while `name` is briefly moved aside (it then gets its own name
// back). Empty when `name` finds no entry. Unlike looking the name up,
// this leaves nothing in the system's memory of names that could make a
// folded name seem taken after its entry moves away.
QString entryFoundBy(const QString &folder, const QString &name);

// The names the folder lists, as the disk spells them, read from the disk
// itself (never from what the system remembers of earlier look-ups).
QStringList listedNames(const QString &folder);

// Renames `from` to `to` in one folder. Another entry at `to` is never
// replaced (a name that finds `from` itself, as a change of letter case on
// a stick does, is a plain rename). False with errno set on failure.
bool renameEntry(const QString &folder, const QString &from, const QString &to);

// The longest file name the folder's file system takes, in bytes.
int longestFileName(const QString &folder);

// What identifies a picture's file while the editor waits for the user (a
// recording being made): its contents, so that it is found again under
// another name if a file manager renamed it meanwhile, on any file system.
struct FileIdentity {
    qint64 size = -1;
    QByteArray digest;  // SHA-256 of the contents
    bool isNull() const { return size < 0; }
};
FileIdentity identityOf(const QString &path);
// Whether the file at `path` is the one identified.
bool isSameFile(const QString &path, const FileIdentity &identity);

}  // namespace zd
