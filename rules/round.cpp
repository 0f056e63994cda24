#include "round.h"

#include "answer_text.h"
#include "sentence.h"

namespace zd {

int Round::random(int n, std::mt19937 &generator)
{
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator);
}

int Round::pickFreeLabel(int limit, const LabelSet &used, std::mt19937 &generator)
{
    LabelSet taken = used;
    taken.set(0);
    bool anyFree = false;
    for (int k = 1; k <= limit && k < int(taken.size()); ++k)
        anyFree = anyFree || !taken.test(k);
    if (!anyFree)
        return 0;
    // Drawn among 0 ... limit until a free one comes up: every free label is
    // equally likely.
    int r;
    do {
        r = random(limit + 1, generator);
    } while (taken.test(r));
    return r;
}

QStringList Round::deal(const QString &fileName, std::mt19937 &generator)
{
    const QStringList words = splitSentence(fileName, LabelCount);
    LabelSet used;
    m_labels.clear();
    for (qsizetype i = 0; i < words.size(); ++i) {
        const int k = pickFreeLabel(LabelCount, used, generator);
        used.set(k);
        m_labels.append(k);
    }
    m_wordCount = int(words.size());
    return words;
}

bool Round::allWordsInStrip(const QList<PlacedLabel> &labels) const
{
    bool all = true;
    for (int i = 0; i < m_wordCount; ++i) {
        const int k = m_labels.value(i);
        bool in = false;
        for (const PlacedLabel &p : labels) {
            if (p.label == k)
                in = p.inStrip;
        }
        all = all && in;
    }
    return all;
}

QList<int> Round::readingOrder(const QList<PlacedLabel> &labels)
{
    QList<const PlacedLabel *> shown;
    for (const PlacedLabel &p : labels) {
        if (p.visible)
            shown.append(&p);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const PlacedLabel *a, const PlacedLabel *b) {
        return a->left != b->left ? a->left < b->left : a->label < b->label;
    });
    QList<int> order;
    for (const PlacedLabel *p : shown)
        order.append(p->label);
    return order;
}

Round::Verdict Round::judge(const QList<PlacedLabel> &labels, const QString &pictureName)
{
    if (!allWordsInStrip(labels))
        return Verdict::Incomplete;
    // Every shown word takes part, read by its left edge alone.
    QStringList words;
    for (int k : readingOrder(labels)) {
        for (const PlacedLabel &p : labels) {
            if (p.label == k)
                words << p.caption;
        }
    }
    m_arranged = arrangedText(words, m_wordCount);
    if (comparisonText(words) != expectedAnswer(pictureName))
        return Verdict::Wrong;
    m_solved = true;
    m_judged = m_arranged;
    return Verdict::Right;
}

}  // namespace zd
