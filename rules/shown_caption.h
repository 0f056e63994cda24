#pragma once
// How a word label shows its caption: the caption is the word the round
// judges; what the child sees may be written in capital letters, and its
// syllables may be told apart by colour. Nothing here changes the word.

#include <QList>
#include <QString>

namespace zd {

// The reading-along options that change how a caption looks.
struct CaptionLook {
    bool capitals = false;   // "Wielkie litery"
    bool syllables = false;  // "Sylaby"

    // Neither: the caption is shown exactly as it is written.
    bool plain() const { return !capitals && !syllables; }
    bool operator==(const CaptionLook &) const = default;
};

// A stretch of the shown text, as string positions.
struct TextSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const TextSpan &) const = default;
};

struct ShownCaption {
    QString text;
    // With syllables, the letters of every second syllable of each word
    // (the second, the fourth, ...), which are shown in the second colour;
    // the first syllable of a word always has the text colour. Anything
    // that is not a letter (the full stop, a hyphen, a digit) keeps the
    // text colour and is no part of a span. Empty without syllables.
    QList<TextSpan> secondColour;
};

// The caption as shown: with capitals, every letter in its Polish capital
// ("żółw" gives "ŻÓŁW"); with syllables, each word divided by
// splitSyllables. The words are what lies between white space, which is
// kept as it is.
ShownCaption showCaption(const QString &caption, CaptionLook look);

}  // namespace zd
