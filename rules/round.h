#pragma once
// One exercise's sentence on the twenty word labels, and the judging of
// what the child has arranged. No widgets: the window tells where each
// label lies, the round says what that means.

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

    // Deals the words of the sentence named by the picture's file name onto
    // labels drawn at random, one label a word, and returns the words in
    // sentence order. The draws come from `generator`, one after another
    // for the words in order.
    QStringList deal(const QString &fileName, std::mt19937 &generator);
    // No words: the exercise has no picture.
    void clearWords() { m_wordCount = 0; }

    // Words of the current sentence (0 ... 20).
    int wordCount() const { return m_wordCount; }
    // The label carrying word i of the sentence (0 ... wordCount() - 1).
    int labelForWord(int i) const { return m_labels.value(i); }
    // The labels of all the words, in sentence order.
    QList<int> labels() const { return m_labels.first(m_wordCount); }

    // Every word of the sentence lies in the strip (`labels` says where each
    // of the twenty lies).
    bool allWordsInStrip(const QList<PlacedLabel> &labels) const;

    // Judges the arrangement: when every word is in the strip, the shown
    // labels are read from left to right and compared with the sentence of
    // the picture named `pictureName`. A right arrangement solves the round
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

private:
    int m_wordCount = 0;
    QList<int> m_labels;  // label of each word, in sentence order
    bool m_solved = false;
    QString m_arranged;
    QString m_judged;
};

}  // namespace zd
