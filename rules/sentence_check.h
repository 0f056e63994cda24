#pragma once
// The names the exercise editor gives to pictures. A sentence typed for a
// picture becomes its file name "<sentence>.jpg"; it must be a name the
// exercise accepts, lists and can solve, and one the file system can hold.

#include <QString>

namespace zd {

// Why a typed sentence cannot name a picture.
enum class SentenceFault {
    None,
    Empty,          // nothing but spaces
    Slash,          // "/" separates folders in a path
    DoubleSpaces,   // the exercise refuses the whole library for it
    TooManyWords,   // more words than the exercise has labels
    LeadingDot,     // the file would be hidden, so never listed
    ControlCharacter,  // a line break or tab: no label can show it
    TooLong,        // more than the file system allows in one name
    FeedbackSound,  // "oklaski" or "zle": the name of a feedback sound
};

struct SentenceCheck {
    SentenceFault fault = SentenceFault::None;
    int words = 0;  // the word count (for TooManyWords)
    int excess = 0;  // characters to cut (for TooLong)
};

// The longest file name, in bytes, of the file systems the editor writes
// to when it knows no better.
inline constexpr int UsualLongestFileName = 255;
// The files of a picture are its name with another extension; the longest
// one the library has room for ("<sentence>.json", beside the picture's
// ".jpg" and the recording's ".wav").
inline constexpr int LongestPictureExtension = 5;

// The sentence as the editor names a picture after it: spaces at its start
// and end removed (the exercise would show a trailing one as a word "."
// of its own), and its letters in composed form (NFC), as typed on any
// keyboard, whatever system made the name it came from.
QString tidySentence(const QString &typed);

// Checks a tidied sentence as the name of a new picture "<sentence>.jpg" in
// a folder whose file system takes names of at most `longestFileName`
// bytes; the names of all the picture's files must fit.
SentenceCheck checkNewSentence(const QString &sentence, int longestFileName = UsualLongestFileName);

// Whether a picture of this sentence would be taken for one of the
// library's feedback sounds ("oklaski.wav", "zle.wav"): its recording
// would be the reward or the wrong-order sound. Letter case does not
// matter, as on a USB stick it does not.
bool isFeedbackSoundName(const QString &sentence);

// The picture's file name for a tidied sentence.
QString pictureFileName(const QString &sentence);

// Whether the exercise can be solved for a picture of this name: every word
// label has something on it, and the words placed in order read as the
// answer the exercise expects. Names the library check refuses (two spaces
// in a row) cannot be.
bool isSolvable(const QString &fileName);

}  // namespace zd
