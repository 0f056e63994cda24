/*
 * Renames pictures one at a time through an open ExerciseLibrary, and makes a new library by
 * unpacking a pack with the parent folder at hand, then placing it there. Callers learn of a
 * refusal from the returned value: a LibraryChange that is not ok, or an empty library path.
 * moveFileToTrash doubles as the callback given to recoverInterruptedImports.
 */
#include "library_pack.h"

#include "library.h"
#include "pack.h"
#include "sentence.h"
#include "trash.h"

#include <QDir>
#include <QFileInfo>

namespace zd {

LibraryChange makeNamesFatSafe(ExerciseLibrary &library)
{
    LibraryChange done;
    for (const QString &fileName : fatUnsafePictures(library.folder())) {
        const QString sentence = fatSafeSentence(stripExtension(fileName));
        LibraryChange change = library.rename(fileName, sentence);
        // No one is asked for consent here, so a taken name becomes a failure; renames made before
        // it stay.
        if (change.outcome == LibraryChange::NeedsReplaceConsent) {
            change.outcome = LibraryChange::Failed;
            change.message = QStringLiteral("Nie można zmienić nazwy „%1” na „%2”: ta nazwa jest już zajęta.")
                                 .arg(fileName, sentence);
        }
        if (!change.ok())
            return change;
        done.message += (done.message.isEmpty() ? QString() : QStringLiteral(", ")) +
                        QStringLiteral("„%1” → „%2”").arg(fileName, change.fileName);
    }
    return done;
}

bool moveFileToTrash(const QString &path, const QString &formerPath, QString *error)
{
    return Trash::moveToTrash(path, error, nullptr, formerPath).has_value();
}

NewLibraryFromPack importAsNewLibrary(const QString &packPath, const QString &parent, const PackProgress &progress)
{
    NewLibraryFromPack result;
    QStringList made;  // the folders made for it, the innermost first
    // With only /a there, the parent /a/b/c gives /a/b/c, then /a/b: the order in which rmdir can
    // remove them, as it takes empty folders only.
    for (QString folder = parent; !QFileInfo::exists(folder); folder = QFileInfo(folder).path())
        made.append(folder);
    if (!QDir().mkpath(parent)) {
        result.error = QStringLiteral("Nie można utworzyć katalogu „%1”. Nic nie zapisano.").arg(QDir::toNativeSeparators(parent));
        return result;
    }
    result.notes = recoverInterruptedImports(parent, moveFileToTrash);
    if (const std::unique_ptr<UnpackedPack> pack = unpackPack(packPath, parent, &result.error, progress);
        pack && !progress.stopped())
        result.library = pack->placeAsNewLibrary(parent, &result.error, &result.notice);
    // Also reached when the user stopped after unpacking, since placeAsNewLibrary was then
    // skipped.
    if (result.library.isEmpty()) {
        result.stopped = progress.stopped();
        // Refused: not even the folders made for it stay.
        for (const QString &folder : std::as_const(made))
            QDir().rmdir(folder);
    }
    return result;
}

}  // namespace zd
