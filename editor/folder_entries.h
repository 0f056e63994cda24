#pragma once
// Names in a library folder as the file system sees them. A USB stick
// formatted FAT or exFAT finds "Kot.jpg" under "KOT.JPG" too, and a folder
// made on another system may spell a Polish letter in decomposed form: two
// names are one file only when the file system says so, never because
// their texts look alike.

#include <QByteArray>
#include <QString>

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
