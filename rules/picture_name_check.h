#pragma once
// The naming rules of a picture library: a picture's file name is its
// sentence, one word label a word, so a name may hold at most 20 words and
// never two spaces in a row.

#include <QString>

namespace zd {

constexpr int MaxSentenceWords = 20;

struct PictureNameCheck {
    enum Fault { None, DoubleSpaces, TooManyWords };
    Fault fault = None;
    int words = 0;  // the word count, for a name with too many words
};

// Checks one file name (with its extension). Two spaces in a row are looked
// for first; the words are one more than the spaces before the last character.
PictureNameCheck checkPictureName(const QString &fileName);

}  // namespace zd
