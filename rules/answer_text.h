#pragma once
// How the words read from the answer strip become the texts the answer
// check works with.

#include <QString>
#include <QStringList>

namespace zd {

// The gap written after each word of the solved sentence: the fewer the
// words, the wider the gap (four spaces for 1 ... 3 words, three for
// 4 ... 6, two for any other count).
QString wordGap(int wordCount);

// The words as the answer check compares them: each followed by one space.
QString comparisonText(const QStringList &words);

// The words as the solved sentence shows them: each followed by the gap
// for `wordCount` words, the last one as well.
QString arrangedText(const QStringList &words, int wordCount);

}  // namespace zd
