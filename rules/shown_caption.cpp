#include "shown_caption.h"

#include "syllables.h"

#include <QLocale>

namespace zd {

namespace {

QString shownPiece(const QString &piece, bool capitals)
{
    static const QLocale polish(QLocale::Polish, QLocale::Poland);
    return capitals ? polish.toUpper(piece) : piece;
}

// The letters of `piece`, which starts at `at` of the shown text, without
// what is not a letter at either end.
TextSpan lettersOf(const QString &piece, qsizetype at)
{
    qsizetype first = 0;
    qsizetype end = piece.size();
    while (first < end && !piece.at(first).isLetter())
        ++first;
    while (end > first && !piece.at(end - 1).isLetter())
        --end;
    return {at + first, end - first};
}

}  // namespace

ShownCaption showCaption(const QString &caption, CaptionLook look)
{
    if (look.plain())
        return {caption, {}};
    ShownCaption shown;
    qsizetype i = 0;
    while (i < caption.size()) {
        qsizetype end = i;
        const bool space = caption.at(i).isSpace();
        while (end < caption.size() && caption.at(end).isSpace() == space)
            ++end;
        const QString run = caption.mid(i, end - i);
        i = end;
        if (space || !look.syllables) {
            shown.text += space ? run : shownPiece(run, look.capitals);
            continue;
        }
        // Each syllable is put in capitals on its own, so that a letter
        // whose capital is longer cannot move a syllable's edge.
        const QStringList syllables = splitSyllables(run);
        for (qsizetype s = 0; s < syllables.size(); ++s) {
            const QString piece = shownPiece(syllables[s], look.capitals);
            if (s % 2 == 1) {
                const TextSpan letters = lettersOf(piece, shown.text.size());
                if (letters.length > 0)
                    shown.secondColour.append(letters);
            }
            shown.text += piece;
        }
    }
    return shown;
}

}  // namespace zd
