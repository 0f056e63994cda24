#include "sentence.h"

namespace zd {

QString stripExtension(const QString &name)
{
    return name.size() <= 4 ? QString() : name.left(name.size() - 4);
}

namespace {
// The sentence of a picture's name: the name less its extension, read as
// if spaces at its start were not there (they would give a first word
// that nobody can see or place).
QString sentenceOf(const QString &fileName)
{
    QString text = stripExtension(fileName);
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char(' '))
        ++start;
    return text.mid(start);
}
}  // namespace

QStringList splitSentence(const QString &fileName, int maxWords)
{
    const QString text = sentenceOf(fileName);
    const bool noFullStop = text.contains(QLatin1Char('='));
    QStringList words;
    QString word;
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (text[pos] != QLatin1Char(' ')) {
            word += text[pos];
            ++pos;
            continue;
        }
        // A space ends the word; the whole run of spaces is one separator.
        const qsizetype runStart = pos;
        while (pos < text.size() && text[pos] == QLatin1Char(' '))
            ++pos;
        if (words.size() + 1 < maxWords) {
            words.append(word);
            word.clear();
        } else {
            // No label is left for a further word: it stays with the last one.
            word += text.mid(runStart, pos - runStart);
        }
    }
    if (!noFullStop)
        word += QLatin1Char('.');
    words.append(word);
    return words;
}

QString expectedAnswer(const QString &fileName)
{
    const QString sentence = sentenceOf(fileName);
    return sentence + (sentence.contains(QLatin1Char('=')) ? QStringLiteral(" ") : QStringLiteral(". "));
}

}  // namespace zd
