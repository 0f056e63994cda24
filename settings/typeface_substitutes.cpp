#include "typeface_substitutes.h"

#include <QFont>
#include <QStringList>

namespace zd {

namespace {
struct Substitute {
    const char *family;
    QStringList standIns;
};

// The windows' own font, a narrow sans of the old desktops, for which the
// controls were sized: the Arial-metric Liberation Sans keeps captions in
// their boxes, where fontconfig's default choice is wider.
// "Arial" needs no entry: fontconfig already maps it to the metric-compatible
// Liberation Sans. Verdana's usual stand-in, DejaVu Sans, is Qt's default
// font on most Linux desktops, so a wide humanist family takes its place.
const Substitute kSubstitutes[] = {
    {"MS Sans Serif", {QStringLiteral("Liberation Sans")}},
    {"Arial Black", {QStringLiteral("Lato Black")}},
    {"Century Gothic", {QStringLiteral("URW Gothic"), QStringLiteral("URW Gothic L")}},
    {"Verdana", {QStringLiteral("Open Sans")}},
};
}  // namespace

void installTypefaceSubstitutes()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (const Substitute &s : kSubstitutes)
        QFont::insertSubstitutions(QLatin1String(s.family), s.standIns);
}

}  // namespace zd
