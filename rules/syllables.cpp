#include "syllables.h"

#include <QList>

namespace zd {

namespace {

// A letter of the word: where it lies (with any combining marks after it)
// and the letter it is, composed and in lower case.
struct Letter
{
    qsizetype begin = 0;
    qsizetype end = 0;
    QChar lower;
};

// A sound unit of a run of letters: a vowel (one letter, or "au"/"eu" at
// the start of a word) or a consonant (one letter or a digraph, with the
// softening "i" after it when there is one).
struct Unit
{
    qsizetype begin = 0;
    qsizetype end = 0;
    bool vowel = false;
    QString consonant; // lower case, "sz" for a digraph; empty for a vowel
    bool softened = false;
};

struct Range
{
    qsizetype begin = 0;
    qsizetype end = 0;
};

bool isVowel(QChar letter)
{
    return QStringView(u"aąeęioóuy").contains(letter);
}

bool isDigraph(QChar first, QChar second)
{
    switch (first.unicode()) {
    case u'c':
        return second == u'h' || second == u'z';
    case u'd':
        return second == u'z' || second == u'ź' || second == u'ż';
    case u'r':
    case u's':
        return second == u'z';
    default:
        return false;
    }
}

bool isSonorant(const QString &consonant)
{
    static const QStringList sonorants{QStringLiteral("m"), QStringLiteral("n"), QStringLiteral("ń"),
                                       QStringLiteral("l"), QStringLiteral("ł"), QStringLiteral("r"),
                                       QStringLiteral("rz"), QStringLiteral("j")};
    return sonorants.contains(consonant);
}

// r, rz, l and ł take any consonant but m n l ł r rz j before them into the
// next syllable; w only k, t and ch.
bool takesAlong(const QString &consonant, const QString &before)
{
    static const QStringList liquids{QStringLiteral("r"), QStringLiteral("rz"), QStringLiteral("l"),
                                     QStringLiteral("ł")};
    if (liquids.contains(consonant))
        return !isSonorant(before);
    return consonant == u"w" && (before == u"k" || before == u"t" || before == u"ch");
}

bool isHissing(const QString &consonant)
{
    return consonant == u"s" || consonant == u"ś" || consonant == u"sz";
}

// How many of the consonants between two vowels start the next syllable.
qsizetype onsetLength(const QList<Unit> &consonants)
{
    const qsizetype count = consonants.size();
    if (count <= 1)
        return count;
    const Unit &last = consonants.at(count - 1);
    const Unit &before = consonants.at(count - 2);
    if (takesAlong(last.consonant, before.consonant)) {
        if (count >= 3 && isHissing(consonants.at(count - 3).consonant))
            return 3;
        return 2;
    }
    if (last.consonant == u"j" && !before.softened
        && (before.consonant == u"c" || before.consonant == u"s" || before.consonant == u"z"))
        return 2;
    return 1;
}

QList<Unit> unitsOf(const QList<Letter> &letters)
{
    QList<Unit> units;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const Letter &letter = letters.at(i);
        const QChar next = i + 1 < letters.size() ? letters.at(i + 1).lower : QChar();
        if (isVowel(letter.lower)) {
            // "i" between a consonant and a vowel softens the consonant.
            if (letter.lower == u'i' && !units.isEmpty() && !units.last().vowel && !next.isNull() && isVowel(next)) {
                units.last().end = letter.end;
                units.last().softened = true;
                continue;
            }
            Unit vowel{letter.begin, letter.end, true, QString(), false};
            if (i == 0 && (letter.lower == u'a' || letter.lower == u'e') && next == u'u') {
                vowel.end = letters.at(++i).end;
            }
            units.append(vowel);
            continue;
        }
        Unit consonant{letter.begin, letter.end, false, QString(letter.lower), false};
        if (!next.isNull() && isDigraph(letter.lower, next)) {
            consonant.end = letters.at(++i).end;
            consonant.consonant.append(next);
        }
        units.append(consonant);
    }
    return units;
}

// The syllables of a run of letters, covering it; empty when it has no
// vowel.
QList<Range> syllablesOfRun(const QList<Letter> &letters)
{
    const QList<Unit> units = unitsOf(letters);
    QList<qsizetype> vowels;
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (units.at(i).vowel)
            vowels.append(i);
    }
    if (vowels.isEmpty())
        return {};
    QList<Range> syllables;
    qsizetype start = units.first().begin;
    for (qsizetype v = 0; v + 1 < vowels.size(); ++v) {
        const QList<Unit> between = units.mid(vowels.at(v) + 1, vowels.at(v + 1) - vowels.at(v) - 1);
        const qsizetype staying = between.size() - onsetLength(between);
        const qsizetype end = units.at(vowels.at(v) + staying).end;
        syllables.append({start, end});
        start = end;
    }
    syllables.append({start, units.last().end});
    return syllables;
}

} // namespace

QStringList splitSyllables(const QString &word)
{
    QList<Range> syllables;
    // Where the text waiting for the first syllable begins: what is no
    // syllable of its own at the start of the word.
    qsizetype waiting = -1;
    auto attach = [&](qsizetype begin, qsizetype end) {
        if (!syllables.isEmpty())
            syllables.last().end = end;
        else if (waiting < 0)
            waiting = begin;
    };

    qsizetype i = 0;
    while (i < word.size()) {
        const qsizetype runStart = i;
        if (!word.at(i).isLetter()) {
            while (i < word.size() && !word.at(i).isLetter())
                ++i;
            attach(runStart, i);
            continue;
        }
        QList<Letter> letters;
        while (i < word.size() && word.at(i).isLetter()) {
            Letter letter;
            letter.begin = i;
            ++i;
            // Combining marks belong to their letter ("o" and a combining
            // acute are one "ó").
            while (i < word.size() && word.at(i).isMark())
                ++i;
            letter.end = i;
            const QString composed = word.mid(letter.begin, i - letter.begin).normalized(QString::NormalizationForm_C);
            letter.lower = composed.at(0).toLower();
            letters.append(letter);
        }
        QList<Range> run = syllablesOfRun(letters);
        if (run.isEmpty()) {
            attach(runStart, i);
            continue;
        }
        if (syllables.isEmpty() && waiting >= 0)
            run.first().begin = waiting;
        syllables.append(run);
    }

    if (syllables.isEmpty())
        return word.isEmpty() ? QStringList() : QStringList{word};
    QStringList result;
    for (const Range &syllable : std::as_const(syllables))
        result.append(word.mid(syllable.begin, syllable.end - syllable.begin));
    return result;
}

} // namespace zd
