#pragma once
// The storage's files are the user's alone: the folder they lie in is a
// real folder of the user's with mode 0700, and each file a regular file of
// the user's with mode 0600, never reached through a symbolic link. Another
// user of the computer can then neither read a child's data nor, having no
// way into the folder, put a link where a file of the storage will be
// opened. Modes that are wider (files made by an older version, a folder
// made under a lax umask) are put right here.

#include <QString>

namespace zd {

// Makes the folder (its parents as usual, the folder itself 0700) or puts
// its mode right. False, with a Polish reason in *error, when the name is a
// symbolic link, no folder, or another user's.
bool makePrivateDataFolder(const QString &folder, QString *error);

// The file at `path`, when there is one, must be a regular file of the
// user's and not a link; its mode becomes 0600. With `create`, a missing
// file is made empty with mode 0600 (an empty file is an empty SQLite
// database). False, with a Polish reason in *error, otherwise.
bool makePrivateFile(const QString &path, bool create, QString *error);

// The kinds of file system where SQLite's write-ahead log cannot work,
// because programs on different computers cannot share its memory map.
enum class FileSystemKind { Local, Network };
FileSystemKind fileSystemOf(const QString &folder);

// For the tests: the file system type (statfs's f_type) that
// fileSystemOf() sees instead of the real one; 0 puts the real one back.
void setFileSystemTypeForTests(unsigned long type);

} // namespace zd
