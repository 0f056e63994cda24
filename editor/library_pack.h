#pragma once
// What the editor's window and its command line share about packs
// (pack/pack.h): names a FAT stick cannot hold made right through the
// library, and a replaced file given to the trash.

#include <QString>

namespace zd {

class ExerciseLibrary;
struct LibraryChange;

// Renames every picture whose name a FAT stick cannot hold
// (fatUnsafePictures) to its sentence without those characters, its
// recording and data file going along (ExerciseLibrary::rename). Stops at
// the first that cannot be renamed (its new name taken, say), saying which.
LibraryChange makeNamesFatSafe(ExerciseLibrary &library);

// Moves a library's file to the desktop's trash; false with the reason.
bool moveFileToTrash(const QString &path, QString *error);

}  // namespace zd
