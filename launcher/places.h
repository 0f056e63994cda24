#pragma once
// Where the picture libraries live. The exercise reads the library "Zasoby"
// in the folder it is started in; the launcher and the exercise editor
// agree here on which folders those are.

#include <QString>

namespace zd {

// Drops from the environment the XDG base directory variables that name
// relative paths (XDG_DATA_HOME=dane), as the XDG base directory rules ask:
// the defaults hold instead, and no data, trash or runtime folder is ever
// taken relative to whatever folder the program happens to be in. In the
// lists (XDG_DATA_DIRS, XDG_CONFIG_DIRS) only the relative entries go.
// Called first thing by each program, before Qt reads them.
void ignoreRelativeXdgPaths();

// The name of a working folder's picture library.
inline constexpr char LibraryFolderName[] = "Zasoby";

// The user's own working folder, "zdaniomat" in the user's data folder
// ($XDG_DATA_HOME, usually ~/.local/share), whose "Zasoby" the exercise
// editor fills. Not created here.
QString userWorkingFolder();

// The folder of a working folder that libraries made from packs go into,
// one folder each ("biblioteki/Zwierzęta"): never beside the user's own
// library and the children's files, whatever a pack's title. Not created
// here.
inline constexpr char PackLibrariesFolderName[] = "biblioteki";
QString packLibrariesFolder(const QString &workingFolder);

// The working folder installed with the program, holding the bundled
// library, found from the folder of the running program (its bin folder).
QString installedWorkingFolder(const QString &programFolder);

// The exercise program, found from the folder of an installed program
// beside it (the launcher, the editor), or in the build tree from the
// editor's own build folder. Empty when there is none.
QString exerciseProgram(const QString &programFolder);

// The library of a working folder.
QString libraryOf(const QString &workingFolder);

// Whether a working folder's library holds at least one picture the
// exercise would list.
bool hasPictures(const QString &workingFolder);

// The working folder the launcher starts the exercise in: the folder it was
// started in when that holds a library (even an empty or a broken one: the
// exercise then says what is wrong with it, as it always has); else the
// user's own when its library holds a picture; else the installed one.
// `currentFolder` may be empty (a working folder that no longer exists).
QString chooseWorkingFolder(const QString &currentFolder, const QString &userFolder, const QString &installedFolder);

}  // namespace zd
