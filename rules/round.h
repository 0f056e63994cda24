#pragma once
// One exercise's sentence on the twenty word labels, and the judging of
// what the child has arranged. No widgets: the window tells where each
// label lies, the round says what that means.

#include "picture_extras.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <bitset>
#include <random>

namespace zd {

// A set of word label numbers 1 ... 20 (bit 0 unused).
using LabelSet = std::bitset<21>;

// Where a word label lies, as the judging needs it.
struct PlacedLabel {
    int label = 0;         // 1 ... 20
    int left = 0;          // its left edge
    bool visible = false;  // shown
    bool inStrip = false;  // its reference point lies in the answer strip
    QString caption;
};

class Round {
public:
    static constexpr int LabelCount = 20;

    enum class Verdict {
        Incomplete,  // a word of the sentence is still outside the strip
        Wrong,       // every word is in, in a wrong order
        Right,
    };

    // How the sentence's words are written on the labels.
    enum class Captions {
        AsWritten,    // as the sentence writes them
        NoGiveaways,  // the first word without its capital, the last without its full stop
    };

    // Deals the words of the sentence named by the picture's file name onto
    // labels drawn at random, one label a word, and returns the words in
    // sentence order. The draws come from `generator`, one after another
    // for the words in order.
    QStringList deal(const QString &fileName, std::mt19937 &generator);
    // Deals as above, then the picture's extra words onto further labels
    // drawn the same way, and takes its other right orders. Returns the
    // captions of dealtLabels(), the sentence's words first.
    //
    // When the picture has other right orders, the labels do not tell the
    // order by the full stop: the last word has none, and the first word
    // is written as an other order writes it inside the sentence ("kot"
    // for "Kot pije mleko" with "Mleko pije kot"; a name keeps its capital).
    // With Captions::NoGiveaways the first word loses its capital and the
    // last its full stop whatever the data says. The solved sentence is
    // always shown properly written (judgedSentence()).
    QStringList deal(const QString &fileName, const PictureExtras &extras, Captions captions,
                     std::mt19937 &generator);
    // No words: the exercise has no picture.
    void clearWords() { m_wordCount = 0; }

    // Words of the current sentence (0 ... 20).
    int wordCount() const { return m_wordCount; }
    // The label carrying word i of the sentence (0 ... wordCount() - 1).
    int labelForWord(int i) const { return m_labels.value(i); }
    // The labels of all the words, in sentence order.
    QList<int> labels() const { return m_labels.first(m_wordCount); }
    // The labels of the extra words, which belong to no right order.
    QList<int> extraLabels() const { return m_labels.mid(m_wordCount); }
    bool isExtraLabel(int k) const { return extraLabels().contains(k); }
    // Every label dealt a word: the sentence's words, then the extra words.
    QList<int> dealtLabels() const { return m_labels; }

    // The strip is complete and is judged: every word of the sentence lies
    // in it, or, with extra words, it holds as many words as the sentence
    // has (an extra word among them makes the arrangement wrong, unless it
    // reads as the word of the sentence in its place).
    bool isComplete(const QList<PlacedLabel> &labels) const;
    // The labels the judging reads, left to right: every shown label; with
    // extra words, but the dealt words left outside the strip.
    QList<int> reading(const QList<PlacedLabel> &labels) const;
    // The shown labels in the strip, left to right.
    static QList<int> stripReading(const QList<PlacedLabel> &labels);

    // How many words at the start of the strip begin a right order: the
    // longest beginning the strip shares with any accepted order, read by
    // the captions. An extra word is right only where it reads as the
    // sentence's word there (an extra "ma" for the sentence's "ma").
    int rightBeginning(const QList<PlacedLabel> &labels) const;
    // The words in the strip from the first wrong one on (none while the
    // strip is a right beginning), left to right.
    QList<int> wrongWords(const QList<PlacedLabel> &labels) const;
    // The labels outside the strip that may come next at the strip's end:
    // each keeps the strip the beginning of some accepted order (an extra
    // word that reads as such a word too). None while the strip itself is
    // not a right beginning.
    QList<int> nextRightWords(const QList<PlacedLabel> &labels) const;
    // Errorless play: the words that go back after `placed` reached the
    // strip. None when the strip is a right beginning; `placed` alone when
    // taking it out leaves one; else every word from the first wrong one.
    QList<int> wordsToSendBack(const QList<PlacedLabel> &labels, int placed) const;

    // Every word of the sentence lies in the strip (`labels` says where each
    // of the twenty lies).
    bool allWordsInStrip(const QList<PlacedLabel> &labels) const;

    // Judges the arrangement: when every word is in the strip, the shown
    // labels are read from left to right and their captions compared with
    // the sentence of the picture named `pictureName` (and its other right
    // orders): what the strip reads decides, not which label lies where. A right arrangement solves the round
    // and becomes the judged sentence; any complete arrangement becomes the
    // arranged sentence.
    Verdict judge(const QList<PlacedLabel> &labels, const QString &pictureName);

    // The shown labels from left to right, by their left edges (the lower
    // number first where two edges are level).
    static QList<int> readingOrder(const QList<PlacedLabel> &labels);

    // A label number 1 ... limit not in `used`, drawn uniformly, or 0 when
    // none is free.
    static int pickFreeLabel(int limit, const LabelSet &used, std::mt19937 &generator);

    // A uniformly drawn number 0 ... n - 1 (0 for n of 1 or less).
    static int random(int n, std::mt19937 &generator);

    // The sentence has been arranged right (and stays so until a new one).
    bool solved() const { return m_solved; }
    void setSolved(bool solved) { m_solved = solved; }

    // The last complete arrangement, each word followed by the gap for the
    // sentence's word count.
    QString arrangedSentence() const { return m_arranged; }
    // The arrangement that was judged right. The solved sentence is shown
    // from this one, even when a later drop disturbed the words meanwhile.
    QString judgedSentence() const { return m_judged; }
    // The arrangement judged right was one of the picture's other orders,
    // not the sentence's own.
    bool solvedInOtherOrder() const { return m_solvedInOther; }

private:
    // A right order: the sentence's words by their positions, and the
    // sentence as that order is written properly.
    struct Order {
        QList<int> positions;
        QStringList written;
    };
    // The captions read from the labels, left to right.
    static QStringList captionsOf(const QList<int> &order, const QList<PlacedLabel> &labels);
    // The captions an accepted order puts on the strip.
    QStringList captionsIn(const Order &order) const;
    // The accepted order the strip reads, or -1.
    int matchedOrder(const QList<int> &read, const QList<PlacedLabel> &labels, const QString &pictureName) const;

    int m_wordCount = 0;
    QList<int> m_labels;     // label of each word, in sentence order, then the extra words
    QStringList m_captions;  // the caption of each label in m_labels
    QList<Order> m_orders;   // the sentence's own order first
    // Nothing beyond the name: no extra words, no other orders, the words
    // as the sentence writes them. Judged exactly as the name says.
    bool m_plain = true;
    bool m_solvedInOther = false;
    bool m_solved = false;
    QString m_arranged;
    QString m_judged;
};

}  // namespace zd
