/*
 * Decides whether a typed sentence can become a picture's file name, and whether a file name gives
 * an exercise that can be solved. checkNewSentence reports the first fault it meets, so the order
 * of its tests decides which one is named. It trims only to find an empty sentence and judges the
 * rest as given.
 */
#include "nowa_nazwa.h"

#include "nazwy.h"
#include "odpowiedz.h"
#include "zdanie.h"

namespace zd {

namespace {
// The longest file name Linux file systems take, in bytes of UTF-8.
constexpr int MaxFileNameBytes = 255;
}  // namespace

// Cuts spaces only: a tab stays, and checkNewSentence then reports it as a control character.
QString tidySentence(const QString &typed)
{
    qsizetype start = 0;
    qsizetype end = typed.size();
    while (start < end && typed[start] == QLatin1Char(' '))
        ++start;
    while (end > start && typed[end - 1] == QLatin1Char(' '))
        --end;
    return typed.mid(start, end - start);
}

QString pictureFileName(const QString &sentence)
{
    return sentence + QStringLiteral(".jpg");
}

SentenceCheck checkNewSentence(const QString &sentence)
{
    if (tidySentence(sentence).isEmpty())
        return {SentenceFault::Empty, 0};
    if (sentence.contains(QLatin1Char('/')))
        return {SentenceFault::Slash, 0};
    for (const QChar c : sentence) {
        if (c.category() == QChar::Other_Control)
            return {SentenceFault::ControlCharacter, 0};
    }
    const QString name = pictureFileName(sentence);
    const PictureNameCheck check = checkPictureName(name);
    if (check.fault == PictureNameCheck::DoubleSpaces)
        return {SentenceFault::DoubleSpaces, 0};
    if (check.fault == PictureNameCheck::TooManyWords)
        return {SentenceFault::TooManyWords, check.words};
    if (sentence.startsWith(QLatin1Char('.')))
        return {SentenceFault::LeadingDot, 0};
    // The limit counts bytes and includes the four of ".jpg", which leaves 251 for the sentence; a
    // letter such as "ą" takes two.
    if (name.toUtf8().size() > MaxFileNameBytes)
        return {SentenceFault::TooLong, 0};
    return {};
}

bool isSolvable(const QString &fileName)
{
    if (checkPictureName(fileName).fault != PictureNameCheck::None)
        return false;
    const QStringList words = splitSentence(fileName, MaxSentenceWords);
    for (const QString &word : words) {
        if (word.trimmed().isEmpty())
            return false;
    }
    // If the words in their right order did not give the expected answer, no correct arrangement
    // could be accepted.
    return comparisonText(words) == expectedAnswer(fileName);
}

}  // namespace zd
