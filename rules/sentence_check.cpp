/*
 * Turns typed text into a picture's file name and decides whether that name is usable. Text goes
 * through tidySentence first, then checkNewSentence, which builds the name with pictureFileName
 * and reports the first fault found. isSolvable instead takes a finished file name and replays the
 * split into words against the expected answer. Nothing here keeps state.
 */
#include "sentence_check.h"

#include "picture_name_check.h"
#include "answer_text.h"
#include "sentence.h"

namespace zd {

QString tidySentence(const QString &typed)
{
    qsizetype start = 0;
    qsizetype end = typed.size();
    // Only plain spaces go; a tab stays, and checkNewSentence reports it as a control character.
    while (start < end && typed[start] == QLatin1Char(' '))
        ++start;
    while (end > start && typed[end - 1] == QLatin1Char(' '))
        --end;
    return typed.mid(start, end - start).normalized(QString::NormalizationForm_C);
}

bool isFeedbackSoundName(const QString &sentence)
{
    const QString name = sentence.normalized(QString::NormalizationForm_C);
    // The whole sentence must match, so "Zle" is refused but "zle psy" is not.
    return name.compare(QLatin1String("oklaski"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("zle"), Qt::CaseInsensitive) == 0;
}

QString pictureFileName(const QString &sentence)
{
    return sentence + QStringLiteral(".jpg");
}

SentenceCheck checkNewSentence(const QString &sentence, int longestFileName)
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
    if (isFeedbackSoundName(sentence))
        return {SentenceFault::FeedbackSound, 0};
    // Whole characters are cut from the end until every file's name fits.
    const qsizetype room = longestFileName - LongestPictureExtension;
    qsizetype bytes = sentence.toUtf8().size();
    int excess = 0;
    // With the default 255, room is 250: 126 two-byte letters make 252 bytes, so one cut suffices
    // and excess is 1.
    for (qsizetype end = sentence.size(); bytes > room && end > 0; ++excess) {
        // A surrogate pair is cut whole, counting as one character of four bytes.
        const qsizetype width = end >= 2 && sentence[end - 1].isLowSurrogate() ? 2 : 1;
        bytes -= sentence.mid(end - width, width).toUtf8().size();
        end -= width;
    }
    if (excess > 0)
        return {SentenceFault::TooLong, 0, excess};
    return {};
}

bool isSolvable(const QString &fileName)
{
    if (checkPictureName(fileName).fault != PictureNameCheck::None)
        return false;
    const QStringList words = splitSentence(fileName, MaxSentenceWords);
    for (const QString &word : words) {
        // "a= .jpg" ends in an empty word, since "=" suppresses the full stop.
        if (word.trimmed().isEmpty())
            return false;
    }
    return comparisonText(words) == expectedAnswer(fileName);
}

}  // namespace zd
