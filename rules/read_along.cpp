#include "read_along.h"

#include <QHash>

namespace zd {

namespace {
// A word as it is compared: its letters and digits alone, case folded, so
// that a full stop, a first letter written small or in capitals, and marks
// between syllables make no difference.
QString comparable(const QString &word)
{
    QString out;
    for (const QChar c : word) {
        if (c.isLetterOrNumber() || c.isMark())
            out.append(c);
    }
    return out.toCaseFolded();
}
}  // namespace

QList<int> wordsAsShown(const QStringList &sentenceWords, const QStringList &shown)
{
    // Where each word is shown, in reading order.
    QHash<QString, QList<int>> places;
    for (int i = 0; i < shown.size(); ++i)
        places[comparable(shown[i])].append(i);
    QHash<QString, int> turns;
    QList<int> out;
    for (const QString &word : sentenceWords) {
        const QString key = comparable(word);
        const int turn = turns[key]++;
        out.append(places.value(key).value(turn, -1));
    }
    return out;
}

QList<CaptionWord> captionWords(const QString &caption)
{
    QList<CaptionWord> words;
    qsizetype i = 0;
    while (i < caption.size()) {
        while (i < caption.size() && caption[i].isSpace())
            ++i;
        const qsizetype from = i;
        while (i < caption.size() && !caption[i].isSpace())
            ++i;
        qsizetype end = i;
        while (end > from + 1 && caption[end - 1] == QLatin1Char('.'))
            --end;
        if (end > from)
            words.append({from, end - from});
    }
    return words;
}

int wordHeardAt(const QList<WordSpan> &spans, qint64 ms)
{
    for (int i = 0; i < spans.size(); ++i) {
        if (ms >= spans[i].startMs && ms < spans[i].endMs)
            return i;
    }
    return -1;
}

}  // namespace zd
