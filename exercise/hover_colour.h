#pragma once
// The colour a word takes under the pointer, and when the keyboard points
// at it or the switch highlights it.

#include "options.h"

#include <QColor>

namespace zd {

QColor hoverColourOf(HoverColour colour);

}  // namespace zd
