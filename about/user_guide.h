#pragma once
// Where the program's user guide is: one HTML page installed with the
// program in share/zdaniomat, found from the folder of the executable. The
// installed exercise lies in libexec/zdaniomat (the command "zdaniomat" is
// its launcher), so the guide is GuideFromExercisePath away from it; the
// build lays the page out in share/zdaniomat beside the folder of the built
// program, GuideRelativePath away.

#include <QString>
#include <QUrl>

namespace zd {

// The guide's place relative to the folder of the executable: the installed
// exercise's, and the built program's (also an executable in bin).
inline constexpr char GuideFromExercisePath[] = ZD_GUIDE_FROM_EXERCISE;
inline constexpr char GuideRelativePath[] = "../share/zdaniomat/przewodnik.html";

// The guide of the program whose executable lies in `programDir`: the first
// of the two places that holds the page, else the second (the place a
// missing guide is reported at).
QString guidePath(const QString &programDir);
// The guide of this program.
QString guidePath();
// The address the about window opens for a guide at `path`.
QUrl guideUrl(const QString &path);

}  // namespace zd
