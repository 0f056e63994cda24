/*
 * Gives exported pictures names a FAT stick accepts, and reduces the trash's answer to success or
 * failure for callers such as a pack merge.
 */
#include "library_pack.h"

#include "library.h"
#include "pack.h"
#include "sentence.h"
#include "trash.h"

namespace zd {

LibraryChange makeNamesFatSafe(ExerciseLibrary &library)
{
    LibraryChange done;
    for (const QString &fileName : fatUnsafePictures(library.folder())) {
        const QString sentence = fatSafeSentence(stripExtension(fileName));
        LibraryChange change = library.rename(fileName, sentence);
        // Nobody can be asked for consent here, so a taken name counts as a failure and nothing is
        // replaced.
        if (change.outcome == LibraryChange::NeedsReplaceConsent) {
            change.outcome = LibraryChange::Failed;
            change.message = QStringLiteral("Nie można zmienić nazwy „%1” na „%2”: ta nazwa jest już zajęta.")
                                 .arg(fileName, sentence);
        }
        if (!change.ok())
            return change;
        // Collects the "old → new" pairs for the caller to show.
        done.message += (done.message.isEmpty() ? QString() : QStringLiteral(", ")) +
                        QStringLiteral("„%1” → „%2”").arg(fileName, change.fileName);
    }
    return done;
}

bool moveFileToTrash(const QString &path, QString *error)
{
    return Trash::moveToTrash(path, error).has_value();
}

}  // namespace zd
