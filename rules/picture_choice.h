#pragma once
// Which picture of the picture list comes next. A picture is known by its
// position in the list, from 0. Two rules: either no picture is shown twice
// until every one has been shown (and then the pictures are at their end),
// or any picture may come again, only never twice in a row.

#include <random>
#include <vector>

namespace zd {

// What choosePicture gives instead of a position.
constexpr int AllPicturesShownEnd = -1;  // no repeats and every picture has been shown
constexpr int NoPictureToShow = -2;      // repeats allowed but the list is empty

// True when every position 0 ... count - 1 is in `shown` (so also for
// count 0). Positions beyond the end of `shown` count as not shown.
bool allPicturesShown(const std::vector<bool> &shown, int count);

// The position of the next picture of a list of `count` pictures, or one of
// the two ends above.
// - noRepeat: a position not yet in `shown`, uniformly among those, which is
//   then added to `shown` (widened to the list as needed, for any size);
//   AllPicturesShownEnd when every position is in `shown`.
// - otherwise: a uniformly drawn position other than `lastPicture` when there
//   are two pictures or more; `lastPicture` then holds the new position, or
//   -1 when there are fewer than two (nothing to avoid). NoPictureToShow for
//   an empty list.
int choosePicture(int count, bool noRepeat, std::vector<bool> &shown, int &lastPicture,
                  std::mt19937 &generator);

// choosePicture in two steps, so that the next picture can be drawn before
// it is shown: drawPicture draws the position from the generator exactly as
// choosePicture does (the same draws, the same result) but leaves `shown`
// and `lastPicture` alone; markPictureShown then records the position as
// choosePicture would, once the picture is really shown.
int drawPicture(int count, bool noRepeat, const std::vector<bool> &shown, int lastPicture,
                std::mt19937 &generator);
void markPictureShown(int position, int count, bool noRepeat, std::vector<bool> &shown, int &lastPicture);

}  // namespace zd
