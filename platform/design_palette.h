#pragma once
// The windows' own look. The windows were designed light: a light grey
// face, black text and lines, and coloured buttons for the hover colours.
// A desktop with a dark theme would turn the faces dark while the words,
// the strip's lines and the colour names stay black, and a child could no
// longer see the words; so every window takes this palette, whatever the
// desktop's theme.

#include <QPalette>

namespace zd {

// The light palette the windows are drawn with (Qt's own light palette).
QPalette designPalette();

}  // namespace zd
