#pragma once
// Reading along: which shown word carries each word of the sentence, and
// which word is heard at a moment of the recording. No widgets: the
// exercise window lights the words, these say which.

#include "picture_extras.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zd {

// For each word of the sentence (in the sentence's order, as the
// recording speaks them), the index of the shown word carrying it, or -1
// when none does. A word is matched by its letters and digits alone,
// without letter case (captions write the first word small, a name inside
// another order, the full stop on the last word, capitals or syllables
// apart for reading); a word the sentence holds more than once is
// matched by its turn: its first occurrence in the sentence to its first
// among the shown words, read left to right, and so on. Shown words that
// are not the sentence's (extra words) carry nothing.
QList<int> wordsAsShown(const QStringList &sentenceWords, const QStringList &shown);

// A word of a caption: where it begins and how many characters it has.
struct CaptionWord
{
    qsizetype from = 0;
    qsizetype length = 0;
    friend bool operator==(const CaptionWord &, const CaptionWord &) = default;
};

// The words of a caption (the solved sentence), split at runs of spaces,
// each without the full stop that may end it.
QList<CaptionWord> captionWords(const QString &caption);

// The word heard `ms` after the recording's start: the span holding that
// moment (its start in, its end out), or -1 before the first, between two
// and after the last.
int wordHeardAt(const QList<WordSpan> &spans, qint64 ms);

}  // namespace zd
