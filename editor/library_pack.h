#pragma once
// What the editor's window and its command line share about packs
// (pack/pack.h): names a FAT stick cannot hold made right through the
// library, and a replaced file given to the trash.

#include "pack.h"

#include <QString>
#include <QStringList>

namespace zd {

class ExerciseLibrary;
struct LibraryChange;

// Renames every picture whose name a FAT stick cannot hold
// (fatUnsafePictures) to its sentence without those characters, its
// recording and data file going along (ExerciseLibrary::rename). Stops at
// the first that cannot be renamed (its new name taken, say), saying which.
LibraryChange makeNamesFatSafe(ExerciseLibrary &library);

// Moves a library's file to the desktop's trash, recorded as coming from
// `formerPath` (a pack's merge keeps the replaced files aside until the
// pack's are in place); false with the reason. A PackDiscard.
bool moveFileToTrash(const QString &path, const QString &formerPath, QString *error);

// A pack made a new library in `parent`, the folder of libraries made
// from packs, as the window and the command line make it: the folder made
// when missing (and taken away again when the pack is refused), the
// imports a killed process left in it finished or undone first.
struct NewLibraryFromPack {
    QString library;     // its path; empty when refused
    QString error;       // why, in Polish
    QString notice;      // why its name is not the title, when it is not
    QStringList notes;   // what was done with imports left half done
    bool stopped = false;
};
NewLibraryFromPack importAsNewLibrary(const QString &packPath, const QString &parent,
                                      const PackProgress &progress = {});

}  // namespace zd
