#include "picture_choice.h"

#include <algorithm>

namespace zd {

bool allPicturesShown(const std::vector<bool> &shown, int count)
{
    for (int p = 0; p < count; ++p) {
        if (p >= int(shown.size()) || !shown[std::size_t(p)])
            return false;
    }
    return true;
}

namespace {
int draw(int n, std::mt19937 &generator)
{
    return std::uniform_int_distribution<int>(0, n - 1)(generator);
}
}  // namespace

int drawPicture(int count, bool noRepeat, const std::vector<bool> &shown, int lastPicture,
                std::mt19937 &generator)
{
    auto isShown = [&shown](int p) { return p < int(shown.size()) && shown[std::size_t(p)]; };
    if (noRepeat) {
        if (count < 0 || allPicturesShown(shown, count))
            return AllPicturesShownEnd;
        // Draw among the pictures not shown yet: each is equally likely, and
        // the draw takes the same time however few are left.
        int left = 0;
        for (int p = 0; p < count; ++p)
            left += isShown(p) ? 0 : 1;
        int k = draw(left, generator);
        for (int p = 0; p < count; ++p) {
            if (!isShown(p) && k-- == 0)
                return p;
        }
        return AllPicturesShownEnd;  // not reached: `left` counted at least one
    }

    if (count <= 0)
        return NoPictureToShow;
    if (count == 1)
        return 0;
    // Uniformly among the positions other than the last one shown.
    if (lastPicture >= 0 && lastPicture < count) {
        const int p = draw(count - 1, generator);
        return p >= lastPicture ? p + 1 : p;
    }
    return draw(count, generator);
}

void markPictureShown(int position, int count, bool noRepeat, std::vector<bool> &shown, int &lastPicture)
{
    if (noRepeat) {
        if (position < 0)
            return;
        // Widened to the list as needed, for any size.
        if (int(shown.size()) < std::max(count, position + 1))
            shown.resize(std::size_t(std::max(count, position + 1)), false);
        shown[std::size_t(position)] = true;
        return;
    }
    lastPicture = count >= 2 ? position : -1;
}

int choosePicture(int count, bool noRepeat, std::vector<bool> &shown, int &lastPicture,
                  std::mt19937 &generator)
{
    const int p = drawPicture(count, noRepeat, shown, lastPicture, generator);
    markPictureShown(p, count, noRepeat, shown, lastPicture);
    return p;
}

}  // namespace zd
