#pragma once
// A picture's own data beyond its name: the file beside the picture with
// the same name and ".json" ("Ala ma kota.json" for "Ala ma kota.jpg"),
// described in docs/library-format.md. A picture without it is played as
// it always was; one whose file cannot be read is played the same way.
//
//   {
//     "format": "zdaniomat-obrazek",
//     "version": 1,
//     "extraWords": ["pies", "biega"],
//     "otherOrders": [["kota", "ma", "Ala"]],
//     "wordTimings": {"recordingMs": 1830, "words": [[0, 310], [420, 700], [810, 1830]]}
//   }
//
// Keys a reader does not know are kept when the file is written again, so
// that a newer program's data survives an older editor.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zd {

inline constexpr int PictureExtrasVersion = 1;

// Where each word of the sentence is heard in the picture's recording.
struct WordSpan
{
    int startMs = 0;
    int endMs = 0;
    friend bool operator==(const WordSpan &, const WordSpan &) = default;
};

struct WordTimings
{
    // The length of the recording the timings were set for: a recording of
    // another length (replaced since) has none.
    int recordingMs = 0;
    // One span per word of the sentence, in the sentence's order, each
    // starting where the one before ended or later.
    QList<WordSpan> words;
    friend bool operator==(const WordTimings &, const WordTimings &) = default;
};

// How far a recording's length may be from the one its timings name and
// still be that recording (decoders round a length differently).
inline constexpr int WordTimingsLengthSlackMs = 20;

struct PictureExtras
{
    // Words that are not in the sentence, dealt among its words.
    QStringList extraWords;
    // Other right orders of the sentence's words, each the sentence's
    // words (as sentenceWords() gives them) in another order.
    QList<QStringList> otherOrders;
    // What this program does not know of the file, kept as it was.
    QJsonObject unknown;
    // The words' places in the recording, when known.
    std::optional<WordTimings> wordTimings;

    bool isEmpty() const
    {
        return extraWords.isEmpty() && otherOrders.isEmpty() && !wordTimings && unknown.isEmpty();
    }
    friend bool operator==(const PictureExtras &, const PictureExtras &) = default;
};

// The data file of a picture: its path with ".json" for its extension.
QString extrasPathFor(const QString &picturePath);

// The sentence's words without the full stop the last one gets:
// "Ala ma kota.jpg" gives Ala, ma, kota.
QStringList sentenceWords(const QString &pictureFileName);

// Reads a data file's contents; empty, with a Polish reason in *error,
// when it is not such a file (not JSON, another format, a newer version,
// a field of the wrong type).
std::optional<PictureExtras> parsePictureExtras(const QByteArray &bytes, QString *error);
// The file's contents, UTF-8 JSON, keys in a fixed order.
QByteArray serializePictureExtras(const PictureExtras &extras);

// Whether the data fits the picture: every other order is exactly the
// sentence's words in another order (the first word's capital may be
// dropped and another word's taken, as a sentence moves its start), no
// order twice nor the sentence's own, extra words are single words
// without spaces, and the sentence's words and the extra words together
// fit the 20 word labels, and the word timings, if any, have a span for
// each word of the sentence, in order, within the recording (see
// checkWordTimings). False with a Polish reason.
bool checkPictureExtras(const QString &pictureFileName, const PictureExtras &extras, QString *error);

// Whether timings fit a sentence of `wordCount` words: a span per word,
// none before the one before it ends, none ending before it starts, all
// within a recording of a positive length. False with a Polish reason.
bool checkWordTimings(const WordTimings &timings, qsizetype wordCount, QString *error);

// The timings when they belong to a recording of that length (within
// WordTimingsLengthSlackMs); nothing otherwise.
std::optional<WordTimings> timingsForRecording(const PictureExtras &extras, int recordingMs);

// An order as positions of the sentence's words (0 ... n - 1), matching
// each word of `order` to the sentence's words as checkPictureExtras()
// does; empty when it is not an order of them.
std::optional<QList<int>> orderPositions(const QString &pictureFileName, const QStringList &order);

// Reads a data file: a regular file of at most a data file's size, parsed.
// Empty with a Polish reason in *error otherwise (a missing file too).
std::optional<PictureExtras> readPictureExtras(const QString &path, QString *error);

// A file read for the exercise: its data when it exists, can be read and
// fits the picture; otherwise nothing (the picture plays as ever).
std::optional<PictureExtras> loadPictureExtras(const QString &picturePath, const QString &pictureFileName);

} // namespace zd
