/*
 * Rules out double spaces first, so that each space still left counts as one gap between two
 * words.
 */
#include "picture_name_check.h"

namespace zd {

PictureNameCheck checkPictureName(const QString &fileName)
{
    if (fileName.contains(QStringLiteral("  ")))
        return {PictureNameCheck::DoubleSpaces, 0};
    const int words = 1 + int(fileName.left(fileName.size() - 1).count(QLatin1Char(' ')));
    if (words > MaxSentenceWords)
        return {PictureNameCheck::TooManyWords, words};
    return {};
}

}  // namespace zd
