#pragma once
// Where each word of a sentence is heard in a recording, found from the
// recording alone. A parent reading to a small child leaves a short pause
// between the words, so the recording's loudness drops between them; a
// stop inside a word ("k" of "balonik") drops it too, for about as long.
// The finder knows how many words there are and how long each is in
// letters, and chooses the pauses whose stretches of speech best fit the
// words' lengths.

#include "picture_extras.h"

#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <span>

namespace zd {

// The spans of `words` (a sentence's words, as sentenceWords() gives them)
// in a mono recording of `sampleRate` samples a second: one per word, in
// order, relative to the recording's start, from where its sound starts
// to where it ends (a quiet start or end of the recording belongs to no
// word). Nothing when there are no words, the recording holds no sound,
// or its sound is too short to hold that many words.
std::optional<WordTimings> findWordBoundaries(std::span<const qint16> samples, int sampleRate,
                                              const QStringList &words);

// How long a word is when spoken, in letters: its letters, or for a sign
// or a number the letters of the words a reader says ("+" is "plus",
// "=" "równa się", "4" "cztery"). At least 1.
int spokenLetters(const QString &word);

}  // namespace zd
