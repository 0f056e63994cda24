#include "wybor.h"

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

int choosePicture(int count, bool noRepeat, std::vector<bool> &shown, int &lastPicture,
                  std::mt19937 &generator)
{
    if (noRepeat) {
        if (count < 0 || allPicturesShown(shown, count))
            return AllPicturesShownEnd;
        if (int(shown.size()) < count)
            shown.resize(std::size_t(count), false);
        // Draw among the pictures not shown yet: each is equally likely, and
        // the draw takes the same time however few are left.
        int left = 0;
        for (int p = 0; p < count; ++p)
            left += shown[std::size_t(p)] ? 0 : 1;
        int k = draw(left, generator);
        for (int p = 0; p < count; ++p) {
            if (shown[std::size_t(p)])
                continue;
            if (k-- == 0) {
                shown[std::size_t(p)] = true;
                return p;
            }
        }
        return AllPicturesShownEnd;  // not reached: `left` counted at least one
    }

    if (count <= 0) {
        lastPicture = -1;
        return NoPictureToShow;
    }
    if (count == 1) {
        lastPicture = -1;
        return 0;
    }
    // Uniformly among the positions other than the last one shown.
    int p;
    if (lastPicture >= 0 && lastPicture < count) {
        p = draw(count - 1, generator);
        if (p >= lastPicture)
            ++p;
    } else {
        p = draw(count, generator);
    }
    lastPicture = p;
    return p;
}
