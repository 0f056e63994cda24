#pragma once
// The desktop's trash, laid out the freedesktop.org way: a file removed
// from a library is moved into "files/" of a trash folder, with a
// ".trashinfo" file in "info/" that says where it came from and when, so
// that the file manager can show it and put it back.
//
// The trash is never guessed: the home trash lies in the user's data folder
// ($XDG_DATA_HOME when it is an absolute path, else ~/.local/share), and a
// file on another file system (a USB stick) goes to the trash at the top of
// that file system (".Trash/<uid>" when the administrator made a shared
// ".Trash", else ".Trash-<uid>"). When neither can be used, nothing is
// moved and the caller is told: a file is removed only into a real trash.

#include <QString>

#include <optional>

namespace zd {

// A file put into the trash, with what it takes to put it back.
struct TrashedFile {
    QString original;  // where it was
    QString inTrash;   // where it is now, in the trash's "files/"
    QString info;      // its ".trashinfo"
};

class Trash {
public:
    // Moves the file, folder or symbolic link at `path` (a link itself,
    // never what it points to) into the trash. On failure nothing was moved
    // and `error` says why in Polish; `vanished` tells that the disk had no
    // such file after all (a USB stick through FUSE may find a name for a
    // moment after its file moved). `formerPath`, when given, is where the
    // trash records the file as coming from (the same name in the same
    // file system, the file waiting elsewhere meanwhile): the file manager
    // puts it back there.
    static std::optional<TrashedFile> moveToTrash(const QString &path, QString *error = nullptr,
                                                  bool *vanished = nullptr, const QString &formerPath = {});

    // Puts a trashed file back where it was, unless something else took
    // its place meanwhile. True when it is back.
    static bool restore(const TrashedFile &file);

    // The home trash folder, or empty when there is none (no absolute data
    // folder to keep it in).
    static QString homeTrash();
};

}  // namespace zd
