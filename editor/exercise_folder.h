#pragma once
// Where the editor lets the exercise try a library that is not called
// "Zasoby": the exercise reads "Zasoby" in the folder it is started in, so
// the library is offered to it through a link of that name in a working
// folder of the editor's own, one for each library, inside the editor's
// scratch folder. Both folders are private to the user (private_folder.h)
// and the link is checked without being followed, so another user of the
// computer can never make the exercise show pictures of theirs.

#include <QString>

namespace zd {

// The scratch folder: "zdaniomat-edytor" in the session's runtime folder
// when there is one (`runtime` not empty), else "zdaniomat-edytor-<uid>"
// in the system's temporary folder.
QString editorScratchFolder(const QString &runtime, const QString &systemTemp);

// Prepares the working folder for `library` in `scratch` and returns it:
// the scratch folder is made (mode 0700) when missing and used only while
// it is the user's own private folder, never through a link; so is the
// working folder in it, where a link or file of its name is replaced; and
// "Zasoby" in the working folder is made a link to `library`, whatever
// had the name replaced and never followed. Empty, with `*error` saying
// why in Polish, when no safe folder can be had.
QString exerciseFolderFor(const QString &scratch, const QString &library, QString *error);

}  // namespace zd
