/*
 * Joins words into one text by a shared helper, so that the two kinds of text differ only in their
 * gap and an empty list gives an empty text.
 */
#include "answer_text.h"

namespace zd {

QString wordGap(int wordCount)
{
    if (wordCount >= 1 && wordCount <= 3)
        return QStringLiteral("    ");
    if (wordCount >= 4 && wordCount <= 6)
        return QStringLiteral("   ");
    return QStringLiteral("  ");
}

namespace {
QString eachFollowedBy(const QStringList &words, const QString &gap)
{
    QString out;
    for (const QString &word : words)
        out += word + gap;
    return out;
}
}  // namespace

QString comparisonText(const QStringList &words)
{
    return eachFollowedBy(words, QStringLiteral(" "));
}

QString arrangedText(const QStringList &words, int wordCount)
{
    // The gap follows wordCount, not the size of the list.
    return eachFollowedBy(words, wordGap(wordCount));
}

}  // namespace zd
