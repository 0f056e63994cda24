/*
 * Deals a sentence's words, with extra words if there are some, onto randomly drawn labels and
 * judges their arrangement. deal() has to run first, as it fills the labels, captions and accepted
 * orders that the checks and hints read. Label places become a left-to-right list of numbers, then
 * captions, which are compared with the accepted text. The hints look only at the strip and change
 * nothing, while judge() stores the arranged and solved sentences.
 */
#include "round.h"

#include "answer_text.h"
#include "sentence.h"

#include <algorithm>

namespace zd {

int Round::random(int n, std::mt19937 &generator)
{
    // The distribution needs its upper bound at or above its lower one, so n = 0 must not reach
    // it; nothing is drawn from the generator here.
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator);
}

int Round::pickFreeLabel(int limit, const LabelSet &used, std::mt19937 &generator)
{
    LabelSet taken = used;
    // 0 stands for no label, so it is marked taken and a draw of 0 is repeated. `limit` must not
    // exceed 20, since test() throws past the last bit.
    taken.set(0);
    bool anyFree = false;
    for (int k = 1; k <= limit && k < int(taken.size()); ++k)
        anyFree = anyFree || !taken.test(k);
    // Without this the loop below would never end once every label is used.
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
    return deal(fileName, PictureExtras{}, Captions::AsWritten, generator);
}

namespace {
// The word with its first letter small (or capital).
QString withFirstLetter(const QString &word, bool capital)
{
    if (word.isEmpty())
        return word;
    return (capital ? word.left(1).toUpper() : word.left(1).toLower()) + word.mid(1);
}
}  // namespace

QStringList Round::deal(const QString &fileName, const PictureExtras &extras, Captions captions,
                        std::mt19937 &generator)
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
    // The extra words after the sentence's, so that a picture without any
    // draws exactly as before.
    for (qsizetype i = 0; i < extras.extraWords.size(); ++i) {
        const int k = pickFreeLabel(LabelCount, used, generator);
        // The labels have run out: with 18 sentence words and 3 extra ones, only 2 extras are
        // dealt.
        if (k == 0)
            break;
        used.set(k);
        m_labels.append(k);
    }

    QList<int> own;
    for (int i = 0; i < m_wordCount; ++i)
        own << i;
    m_orders = {Order{own, words}};
    const bool endsWithStop = !stripExtension(fileName).contains(u'=');
    // The first word as an order writes it when it does not start it.
    QString firstInside;
    for (const QStringList &order : extras.otherOrders) {
        const std::optional<QList<int>> positions = orderPositions(fileName, order);
        if (!positions || positions->size() != m_wordCount)
            continue;
        // Position 0 is the sentence's first word. For "Mleko pije kot" the positions are 2, 1, 0,
        // so `at` is 2 and firstInside becomes "kot"; an `at` of 0 shows no inner spelling.
        if (const qsizetype at = positions->indexOf(0); at > 0)
            firstInside = order[at];
        QStringList written = order;
        written.first() = withFirstLetter(written.first(), true);
        if (endsWithStop)
            written.last() += u'.';
        m_orders << Order{*positions, written};
    }

    m_captions = words;
    const QString bareLast = sentenceWords(fileName).value(m_wordCount - 1, words.last());
    if (m_orders.size() > 1) {
        m_captions.last() = bareLast;
        if (!firstInside.isEmpty())
            m_captions.first() = firstInside;
    }
    if (captions == Captions::NoGiveaways) {
        m_captions.last() = bareLast;
        m_captions.first() = withFirstLetter(m_captions.first(), false);
    }
    m_plain = m_labels.size() == m_wordCount && m_orders.size() == 1 && m_captions == words;
    // Takes only the extras that got a label, so m_captions stays parallel to m_labels.
    m_captions += extras.extraWords.first(m_labels.size() - m_wordCount);
    m_solvedInOther = false;
    return m_captions;
}

bool Round::allWordsInStrip(const QList<PlacedLabel> &labels) const
{
    // With no words the result is true, and a word whose label is not listed counts as outside.
    // Visibility is not looked at, unlike in stripReading().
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

bool Round::isComplete(const QList<PlacedLabel> &labels) const
{
    if (allWordsInStrip(labels))
        return true;
    if (m_labels.size() == m_wordCount)
        return false;
    // With three sentence words, two of them plus one extra in the strip make 3, so the strip is
    // judged and matchedOrder() decides by the text.
    int in = 0;
    for (const PlacedLabel &p : labels) {
        if (p.visible && p.inStrip && m_labels.contains(p.label))
            ++in;
    }
    return in >= m_wordCount;
}

QList<int> Round::reading(const QList<PlacedLabel> &labels) const
{
    if (m_labels.size() == m_wordCount)
        return readingOrder(labels);
    QList<PlacedLabel> read;
    for (const PlacedLabel &p : labels) {
        if (p.inStrip || !m_labels.contains(p.label))
            read.append(p);
    }
    return readingOrder(read);
}

QList<int> Round::stripReading(const QList<PlacedLabel> &labels)
{
    QList<PlacedLabel> inStrip;
    for (const PlacedLabel &p : labels) {
        if (p.visible && p.inStrip)
            inStrip.append(p);
    }
    return readingOrder(inStrip);
}

QStringList Round::captionsOf(const QList<int> &order, const QList<PlacedLabel> &labels)
{
    QStringList words;
    for (int k : order) {
        for (const PlacedLabel &p : labels) {
            if (p.label == k)
                words << p.caption;
        }
    }
    return words;
}

QStringList Round::captionsIn(const Order &order) const
{
    QStringList words;
    for (int i : order.positions)
        words << m_captions.value(i);
    return words;
}

int Round::matchedOrder(const QList<int> &read, const QList<PlacedLabel> &labels, const QString &pictureName) const
{
    // The strip is judged by what it reads: an extra word written as a word
    // of the sentence stands for it as well as the sentence's own label.
    const QString text = comparisonText(captionsOf(read, labels));
    for (qsizetype i = 0; i < m_orders.size(); ++i) {
        // The sentence's own order counts only as its name can be solved.
        if (i == 0 && comparisonText(m_orders[0].written) != expectedAnswer(pictureName))
            continue;
        // Captions are compared, not the written form, because deal() may have taken away a
        // capital or full stop. The first match wins, so the sentence's own order comes before the
        // others.
        if (text == comparisonText(captionsIn(m_orders[i])))
            return int(i);
    }
    return -1;
}

int Round::rightBeginning(const QList<PlacedLabel> &labels) const
{
    const QList<int> strip = stripReading(labels);
    const QStringList read = captionsOf(strip, labels);
    // If "Mleko pije kot" is accepted besides "Kot pije mleko", a strip reading "mleko pije"
    // shares 0 words with the own order and 2 with the other, giving 2.
    int best = 0;
    for (const Order &order : m_orders) {
        const QStringList wanted = captionsIn(order);
        int n = 0;
        while (n < strip.size() && n < wanted.size() && read[n] == wanted[n])
            ++n;
        best = std::max(best, n);
    }
    return best;
}

QList<int> Round::wrongWords(const QList<PlacedLabel> &labels) const
{
    return stripReading(labels).mid(rightBeginning(labels));
}

QList<int> Round::nextRightWords(const QList<PlacedLabel> &labels) const
{
    const QList<int> strip = stripReading(labels);
    if (rightBeginning(labels) != strip.size())
        return {};
    const QStringList read = captionsOf(strip, labels);
    // Holds the next caption of each order the strip begins; for an empty strip, every order's
    // first word. Labels are matched by caption, so two with the same word both qualify.
    QStringList next;
    for (const Order &order : m_orders) {
        const QStringList wanted = captionsIn(order);
        if (wanted.size() > strip.size() && wanted.first(strip.size()) == read)
            next << wanted[strip.size()];
    }
    QList<int> words;
    for (const PlacedLabel &p : labels) {
        if (p.visible && !p.inStrip && m_labels.contains(p.label) && next.contains(p.caption))
            words << p.label;
    }
    std::sort(words.begin(), words.end());
    return words;
}

QList<int> Round::wordsToSendBack(const QList<PlacedLabel> &labels, int placed) const
{
    const QList<int> wrong = wrongWords(labels);
    // `placed` can itself be right, as when a word is put in front of one that was already wrong;
    // then it stays and only the wrong ones go.
    if (wrong.isEmpty() || !wrong.contains(placed))
        return wrong;
    QList<PlacedLabel> without = labels;
    for (PlacedLabel &p : without) {
        if (p.label == placed)
            p.inStrip = false;
    }
    // With only "Kot pije mleko" accepted, mleko dropped after kot goes back alone; but kot
    // dropped after mleko sends back both, since mleko by itself is still a wrong start.
    if (wrongWords(without).isEmpty())
        return {placed};
    return wrong;
}

Round::Verdict Round::judge(const QList<PlacedLabel> &labels, const QString &pictureName)
{
    // Returns before m_arranged is written, so an unfinished strip keeps the last complete
    // arrangement.
    if (!isComplete(labels))
        return Verdict::Incomplete;
    // Every shown word takes part, read by its left edge alone (but the
    // extra words left outside the strip).
    const QList<int> read = reading(labels);
    const QStringList words = captionsOf(read, labels);
    m_arranged = arrangedText(words, m_wordCount);
    if (m_plain) {
        if (comparisonText(words) != expectedAnswer(pictureName))
            return Verdict::Wrong;
        m_solved = true;
        m_solvedInOther = false;
        m_judged = m_arranged;
        return Verdict::Right;
    }
    const int order = matchedOrder(read, labels, pictureName);
    if (order < 0)
        return Verdict::Wrong;
    m_solved = true;
    m_solvedInOther = order > 0;
    // Taken from the written form, which has the capital and full stop the captions may lack.
    m_judged = arrangedText(m_orders[order].written, m_wordCount);
    return Verdict::Right;
}

}  // namespace zd
