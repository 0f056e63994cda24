#pragma once
// Where the program's user guide is: one HTML page installed with the
// program, in share/zdaniomat beside the folder of the executable
// (<prefix>/bin/zdaniomat and <prefix>/share/zdaniomat/przewodnik.html).
// The build lays the page out the same way, so the program run from the
// build folder finds it too.

#include <QString>
#include <QUrl>

namespace zd {

// The guide's place relative to the folder of the executable.
inline constexpr char GuideRelativePath[] = "../share/zdaniomat/przewodnik.html";

// The guide of the program whose executable lies in `programDir`.
QString guidePath(const QString &programDir);
// The guide of this program.
QString guidePath();
// The address the about window opens for a guide at `path`.
QUrl guideUrl(const QString &path);

}  // namespace zd
