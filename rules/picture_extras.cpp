/*
 * Turns the JSON kept beside a picture into PictureExtras and back, and decides whether that data
 * suits the picture's sentence. loadPictureExtras runs the whole path: it derives the file's path,
 * reads and parses the file, then checks the result against the sentence. Parsing judges only the
 * form of the data and knows nothing of the sentence, so extras that were only read or parsed
 * still need checkPictureExtras. Nothing is kept between calls. A failure comes back as an empty
 * optional or false, with a reason written through `error`, which must point to a string.
 */
#include "picture_extras.h"

#include "polish_count.h"

#include "picture_name_check.h"
#include "sentence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdlib>

namespace zd {

namespace {

// Parsing and writing share these names. A further key that the parser learns to read must also
// join the list it removes at its end, or it would be held twice: in its own field and in
// `unknown`.
const QString FormatName = QStringLiteral("zdaniomat-obrazek");
const QString FormatKey = QStringLiteral("format");
const QString VersionKey = QStringLiteral("version");
const QString ExtraWordsKey = QStringLiteral("extraWords");
const QString OtherOrdersKey = QStringLiteral("otherOrders");
const QString WordTimingsKey = QStringLiteral("wordTimings");
const QString RecordingMsKey = QStringLiteral("recordingMs");
const QString WordsKey = QStringLiteral("words");

// A data file is small: anything bigger is not one.
constexpr qint64 MaxExtrasBytes = 256 * 1024;

// All or nothing: one item that is not a string refuses the whole list, so a damaged list is not
// quietly shortened. An empty array is a valid, empty list.
std::optional<QStringList> stringList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list << item.toString();
    }
    return list;
}

// A word as an order may write it: the sentence's first word may lose its
// capital, another word may gain one when it starts the order.
QString caseless(const QString &word)
{
    if (word.isEmpty())
        return word;
    // Only the first character is lowered, so "Kota" equals "kota" but "KOTA" still differs from
    // it.
    return word.left(1).toLower() + word.mid(1);
}

bool isWholeNumber(const QJsonValue &value)
{
    // toInt() gives 0 for a fraction or a number beyond int, so the comparison fails for those:
    // 1.5 becomes 0 and is refused, while 310 stays 310 and a true 0 passes.
    return value.isDouble() && value.toDouble() == double(value.toInt());
}

// Checks types only. Negative times, overlaps and a wrong number of spans pass here and are left
// to checkWordTimings.
std::optional<WordTimings> wordTimings(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    if (!value.isObject() || !isWholeNumber(object.value(RecordingMsKey)) || !object.value(WordsKey).isArray())
        return std::nullopt;
    WordTimings timings;
    timings.recordingMs = object.value(RecordingMsKey).toInt();
    for (const QJsonValue &word : object.value(WordsKey).toArray()) {
        const QJsonArray span = word.toArray();
        // The size is tested before the items are indexed; a value that is not an array has
        // already become an empty one, so the order of these conditions matters.
        if (!word.isArray() || span.size() != 2 || !isWholeNumber(span[0]) || !isWholeNumber(span[1]))
            return std::nullopt;
        timings.words << WordSpan{span[0].toInt(), span[1].toInt()};
    }
    return timings;
}

} // namespace

QString extrasPathFor(const QString &picturePath)
{
    const QFileInfo info(picturePath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last extension goes: "a.b.jpg" gives "a.b.json". A dot at the very start does not
    // count as one, so ".jpg" gives ".jpg.json" rather than a bare ".json".
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.dir().filePath(base + QStringLiteral(".json"));
}

QStringList sentenceWords(const QString &pictureFileName)
{
    QStringList words = splitSentence(pictureFileName);
    // Only one full stop is taken off, and a name containing "=" before its extension keeps its
    // last word just as splitSentence gave it.
    if (!stripExtension(pictureFileName).contains(u'=') && !words.isEmpty() && words.last().endsWith(u'.'))
        words.last().chop(1);
    return words;
}

// The checks run from the outside in: JSON, format, version, then the fields. The first failure
// ends the parsing, so no partly filled extras are returned.
std::optional<PictureExtras> parsePictureExtras(const QByteArray &bytes, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("Plik danych obrazka jest uszkodzony (to nie jest poprawny JSON).");
        return std::nullopt;
    }
    QJsonObject object = document.object();
    if (object.value(FormatKey).toString() != FormatName) {
        *error = QStringLiteral("To nie jest plik danych obrazka Zdaniomatu.");
        return std::nullopt;
    }
    const QJsonValue version = object.value(VersionKey);
    if (!version.isDouble() || version.toDouble() != double(version.toInt()) || version.toInt() < 1) {
        *error = QStringLiteral("Plik danych obrazka nie ma poprawnego numeru wersji.");
        return std::nullopt;
    }
    // Refused before a field is read, since a newer version may give the same keys another
    // meaning.
    if (version.toInt() > PictureExtrasVersion) {
        *error = QStringLiteral("Plik danych obrazka pochodzi z nowszej wersji programu (wersja %1).")
                     .arg(version.toInt());
        return std::nullopt;
    }
    PictureExtras extras;
    // A missing key leaves the list empty, but a key that is present must have the right type:
    // null is refused, not taken as absent.
    if (object.contains(ExtraWordsKey)) {
        const std::optional<QStringList> words = stringList(object.value(ExtraWordsKey));
        if (!words) {
            *error = QStringLiteral("Dodatkowe wyrazy w pliku danych obrazka nie są listą wyrazów.");
            return std::nullopt;
        }
        extras.extraWords = *words;
    }
    if (object.contains(OtherOrdersKey)) {
        const QJsonValue orders = object.value(OtherOrdersKey);
        if (!orders.isArray()) {
            *error = QStringLiteral("Inne poprawne szyki w pliku danych obrazka nie są listą.");
            return std::nullopt;
        }
        for (const QJsonValue &order : orders.toArray()) {
            const std::optional<QStringList> words = stringList(order);
            if (!words) {
                *error = QStringLiteral("Inny poprawny szyk w pliku danych obrazka nie jest listą wyrazów.");
                return std::nullopt;
            }
            extras.otherOrders << *words;
        }
    }
    if (object.contains(WordTimingsKey)) {
        extras.wordTimings = wordTimings(object.value(WordTimingsKey));
        if (!extras.wordTimings) {
            *error = QStringLiteral("Czasy wyrazów w pliku danych obrazka nie mają poprawnej postaci.");
            return std::nullopt;
        }
    }
    // What remains is kept as unknown and becomes the base for writing. If a known key stayed in
    // it, a list the user has since emptied would return at the next save, because empty lists are
    // not written.
    for (const QString &known : {FormatKey, VersionKey, ExtraWordsKey, OtherOrdersKey, WordTimingsKey})
        object.remove(known);
    extras.unknown = object;
    return extras;
}

QByteArray serializePictureExtras(const PictureExtras &extras)
{
    // The unknown keys go in first, so the known ones inserted after them win if a name occurs in
    // both.
    QJsonObject object = extras.unknown;
    object.insert(FormatKey, FormatName);
    object.insert(VersionKey, PictureExtrasVersion);
    // Empty lists and missing timings are left out; the parser reads an absent key back as the
    // same empty value.
    if (!extras.extraWords.isEmpty())
        object.insert(ExtraWordsKey, QJsonArray::fromStringList(extras.extraWords));
    if (!extras.otherOrders.isEmpty()) {
        QJsonArray orders;
        for (const QStringList &order : extras.otherOrders)
            orders.append(QJsonArray::fromStringList(order));
        object.insert(OtherOrdersKey, orders);
    }
    if (extras.wordTimings) {
        QJsonArray words;
        for (const WordSpan &span : extras.wordTimings->words)
            words.append(QJsonArray{span.startMs, span.endMs});
        object.insert(WordTimingsKey,
                      QJsonObject{{RecordingMsKey, extras.wordTimings->recordingMs}, {WordsKey, words}});
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Each word of the order claims one position not yet used. With "Ala ma kota", the order "Kota ma
// ala" gives 2, 1, 0: "Kota" matches by its place at the order's start, "ala" because it stands
// for the sentence's first word. As the lengths are equal and no position is used twice, the
// result is a permutation.
std::optional<QList<int>> orderPositions(const QString &pictureFileName, const QStringList &order)
{
    const QStringList words = sentenceWords(pictureFileName);
    if (order.size() != words.size())
        return std::nullopt;
    // Keeps a word from being matched twice: "ma ma Ala" fails against "Ala ma kota" at its second
    // "ma".
    QList<bool> used(words.size(), false);
    QList<int> positions;
    for (qsizetype i = 0; i < order.size(); ++i) {
        int found = -1;
        // The exact word first, then one that differs only in the capital
        // of a sentence's start (its own first word, or the order's).
        for (int pass = 0; pass < 2 && found < 0; ++pass) {
            for (int j = 0; j < words.size(); ++j) {
                if (used[j])
                    continue;
                // The exact pass must finish before the looser one begins. In a sentence "To to",
                // an order starting with "to" would otherwise take position 0 instead of 1.
                const bool same = pass == 0 ? order[i] == words[j]
                                            : (j == 0 || i == 0) && caseless(order[i]) == caseless(words[j]);
                if (same) {
                    found = j;
                    break;
                }
            }
        }
        if (found < 0)
            return std::nullopt;
        used[found] = true;
        positions << found;
    }
    return positions;
}

bool checkPictureExtras(const QString &pictureFileName, const PictureExtras &extras, QString *error)
{
    const QStringList words = sentenceWords(pictureFileName);
    for (const QString &word : extras.extraWords) {
        if (word.trimmed().isEmpty() || word.contains(u' ')) {
            *error = QStringLiteral("Dodatkowy wyraz „%1” nie jest jednym wyrazem.").arg(word);
            return false;
        }
    }
    if (words.size() + extras.extraWords.size() > MaxSentenceWords) {
        *error = QStringLiteral("Zdanie ma %1, a razem z dodatkowymi może ich być najwyżej %2.")
                     .arg(countOf(int(words.size()), "wyraz", "wyrazy", "wyrazów"))
                     .arg(MaxSentenceWords);
        return false;
    }
    // Orders are compared as positions, not as text, so "kota ma Ala" and "Kota ma ala" count as
    // the same order. Starting with the sentence's own order refuses that one too.
    QList<QList<int>> seen;
    QList<int> own;
    for (int i = 0; i < words.size(); ++i)
        own << i;
    seen << own;
    for (const QStringList &order : extras.otherOrders) {
        const std::optional<QList<int>> positions = orderPositions(pictureFileName, order);
        if (!positions) {
            *error = QStringLiteral("Szyk „%1” nie składa się dokładnie z wyrazów zdania „%2”.")
                         .arg(order.join(u' '), words.join(u' '));
            return false;
        }
        if (seen.contains(*positions)) {
            *error = QStringLiteral("Szyk „%1” jest już znany.").arg(order.join(u' '));
            return false;
        }
        seen << *positions;
    }
    if (extras.wordTimings && !checkWordTimings(*extras.wordTimings, words.size(), error))
        return false;
    return true;
}

bool checkWordTimings(const WordTimings &timings, qsizetype wordCount, QString *error)
{
    if (timings.words.size() != wordCount) {
        *error = QStringLiteral("Czasy podano dla %1, a zdanie ma ich %2.")
                     .arg(countOf(int(timings.words.size()), "wyrazu", "wyrazów", "wyrazów"))
                     .arg(wordCount);
        return false;
    }
    if (timings.recordingMs <= 0) {
        *error = QStringLiteral("Czasy wyrazów nie podają długości nagrania.");
        return false;
    }
    // Starting from 0 also refuses a negative start in the first span.
    int previousEnd = 0;
    for (qsizetype i = 0; i < timings.words.size(); ++i) {
        const WordSpan &span = timings.words[i];
        // Gaps between words are allowed, and a word may start exactly where the last one ended,
        // but a span of no length is refused. With a recording of 1830 ms, the spans 0–310,
        // 420–700 and 810–1830 pass; a second span starting at 300 would fail.
        if (span.startMs < previousEnd || span.endMs <= span.startMs || span.endMs > timings.recordingMs) {
            *error = QStringLiteral("Czas %1. wyrazu (%2–%3 ms) nie pasuje do pozostałych ani do nagrania.")
                         .arg(i + 1)
                         .arg(span.startMs)
                         .arg(span.endMs);
            return false;
        }
        previousEnd = span.endMs;
    }
    return true;
}

std::optional<WordTimings> timingsForRecording(const PictureExtras &extras, int recordingMs)
{
    // The slack counts both ways and includes its limits: timings set for 1830 ms are accepted
    // from 1810 to 1850. The spans are returned unscaled, so the last one may end slightly after a
    // shorter recording does.
    if (!extras.wordTimings || std::abs(extras.wordTimings->recordingMs - recordingMs) > WordTimingsLengthSlackMs)
        return std::nullopt;
    return extras.wordTimings;
}

std::optional<PictureExtras> readPictureExtras(const QString &path, QString *error)
{
    // A regular file only: a pipe of that name would never end its reading.
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = QStringLiteral("Plik danych obrazka „%1” nie jest zwykłym plikiem.").arg(info.fileName());
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Nie udało się odczytać pliku danych obrazka „%1”.").arg(info.fileName());
        return std::nullopt;
    }
    if (file.size() > MaxExtrasBytes) {
        *error = QStringLiteral("Plik danych obrazka „%1” jest za duży.").arg(info.fileName());
        return std::nullopt;
    }
    // The read is capped as well as the size test above, so a file that grows in between still
    // cannot bring in more than the limit.
    return parsePictureExtras(file.read(MaxExtrasBytes), error);
}

std::optional<PictureExtras> loadPictureExtras(const QString &picturePath, const QString &pictureFileName)
{
    QString error;
    const std::optional<PictureExtras> extras = readPictureExtras(extrasPathFor(picturePath), &error);
    // The check runs only on data that was read. The reason in `error` is dropped here; a caller
    // that wants to show it must call readPictureExtras and checkPictureExtras itself.
    if (!extras || !checkPictureExtras(pictureFileName, *extras, &error))
        return std::nullopt;
    return extras;
}

} // namespace zd
