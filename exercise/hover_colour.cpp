/*
 * Turns the hover colour option into a fixed RGB colour.
 */
#include "hover_colour.h"

namespace zd {

QColor hoverColourOf(HoverColour colour)
{
    switch (colour) {
    case HoverColour::Black:
        return QColor(0, 0, 0);
    case HoverColour::Green:
        return QColor(0, 0x80, 0);
    case HoverColour::Blue:
        return QColor(0, 0, 0xFF);
    case HoverColour::Maroon:
        return QColor(0x80, 0, 0);
    // Red shares the return below the switch, which also catches a value matching no case.
    case HoverColour::Red:
        break;
    }
    return QColor(0xFF, 0, 0);
}

}  // namespace zd
