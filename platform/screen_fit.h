#pragma once
// Windows on a small screen (a school netbook's 1024 × 600): each window's
// frame, title bar included, inside the part of the screen the desktop
// leaves, and no window larger than that part.
//
// Windows laid out by hand (fixed places, no layout: the exercise's
// settings and about windows) keep their design and are shrunk evenly when
// the screen is too small for it, as the exercise window is. Windows with
// layouts are given no more than the room there is; their layouts adapt.

#include <QMargins>
#include <QPoint>
#include <QRect>

class QApplication;
class QWidget;

namespace zd {

// Shrinks a window laid out by hand evenly, every control's place, size and
// letters, so that it fits `available` with a title bar above it; nothing
// when it fits as it is. Returns the factor (1: as designed). Windows of
// its own (dialogs it owns) are left as they are.
double shrinkDesignToFit(QWidget *window, const QRect &available);

// Shrinks one control of a window laid out by hand: its place and size,
// and its letters where they are its own (others follow its parent's).
void shrinkControl(QWidget *control, double factor);

// Puts the window's frame (title bar included) at `frameAt`, moved back
// left and up as far as it must for the whole frame to lie inside
// `available`. Also before the window manager has framed the window: the
// place is asked for as the frame's, not the client area's.
void placeFrameInside(QWidget *window, QPoint frameAt, const QRect &available);

// The frame the window manager puts around a window: the window's own once
// it is framed, else that of another framed window of the program, else a
// generous guess.
QMargins expectedFrameMargins(const QWidget *window);

// From now on every window of the program, as it is shown, keeps to the
// available area of its screen: one whose controls follow a layout is made
// no larger than the area less its frame (down to the least its layout
// takes), and one whose frame would reach past the area is moved back into
// it. A window laid out by hand (a main window's central area too) keeps
// its size: it shrinks itself. Full-screen and maximised windows are left
// to the window manager.
void keepWindowsOnScreen(QApplication &app);

}  // namespace zd
