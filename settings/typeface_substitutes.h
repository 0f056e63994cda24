#pragma once

namespace zd {

// The program's typefaces on desktops that do not have them: the windows'
// "MS Sans Serif", and the word labels' choices "Arial", "Arial Black",
// "Century Gothic" and "Verdana". Where a family is missing, the nearest
// free family that the program's set-up installs stands in, so that each
// choice still looks different from the others and from the desktop's
// default font. The two typefaces for young readers, "Andika" and
// "OpenDyslexic", have no stand-in: the program's set-up and its package
// bring them (fonts-sil-andika, fonts-opendyslexic), and they are used
// under their own names; without them the desktop's default font is drawn.

// Registers the stand-ins with Qt's font matching (once per process; later
// calls do nothing). A family that is installed under its own name is used
// as it is. Fonts already drawn keep what they were matched to, so this runs
// before the first window is created.
void installTypefaceSubstitutes();

}  // namespace zd
