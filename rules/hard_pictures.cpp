/*
 * Keeps two lists of sentences, those waiting to come back in this run and those known as hard
 * before it, and offers pictures from them ahead of the usual draw. exerciseEnded counts the
 * waiting ones down and updates both lists. pick tries the waiting list first and then, on
 * alternate turns, the known one, and removes what it returns.
 */
#include "hard_pictures.h"

#include "sentence.h"

namespace zd {

namespace {

QString sentenceKey(const QString &sentence)
{
    return sentence.normalized(QString::NormalizationForm_C);
}

int positionOf(const QStringList &pictures, const QString &sentence, int lastPicture)
{
    const QString key = sentenceKey(sentence);
    for (int i = 0; i < pictures.size(); ++i) {
        if (i != lastPicture && sentenceKey(stripExtension(pictures.at(i))) == key)
            return i;
    }
    return -1;
}

} // namespace

void HardPictures::setKnownHard(const QStringList &sentences)
{
    m_known.clear();
    for (const QString &sentence : sentences) {
        if (!m_known.contains(sentenceKey(sentence)))
            m_known << sentenceKey(sentence);
    }
}

void HardPictures::exerciseEnded(const QString &sentence, bool hard)
{
    const QString key = sentenceKey(sentence);
    // The countdown comes before the append below, so this exercise does not count for its own
    // picture: it starts at 2, and the next two endings bring it to 0.
    for (Waiting &w : m_waiting)
        --w.exercisesLeft;
    m_waiting.removeIf([&](const Waiting &w) { return w.sentence == key; });
    m_known.removeAll(key);
    if (hard)
        m_waiting.append({key, ComesBackAfter});
}

int HardPictures::pick(const QStringList &pictures, int lastPicture, bool atEnd, std::mt19937 &generator)
{
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting.at(i).exercisesLeft > 0 && !atEnd)
            continue;
        const int position = positionOf(pictures, m_waiting.at(i).sentence, lastPicture);
        // A sentence without a picture in the list, or whose picture was shown last, stays waiting
        // for a later call.
        if (position < 0)
            continue;
        m_waiting.removeAt(i);
        return position;
    }
    if (atEnd)
        return -1;
    // Pictures hard before come every other exercise, in a random order.
    m_knownTurn = !m_knownTurn;
    // The flag starts as true, so the first call to get here is left to the usual draw and the
    // second may take a known picture.
    if (!m_knownTurn)
        return -1;
    QList<int> candidates;
    for (const QString &sentence : std::as_const(m_known)) {
        const int position = positionOf(pictures, sentence, lastPicture);
        if (position >= 0)
            candidates << position;
    }
    if (candidates.isEmpty())
        return -1;
    std::uniform_int_distribution<qsizetype> draw(0, candidates.size() - 1);
    const int position = candidates.at(draw(generator));
    m_known.removeAll(sentenceKey(stripExtension(pictures.at(position))));
    return position;
}

QStringList HardPictures::waiting() const
{
    QStringList sentences;
    for (const Waiting &w : m_waiting)
        sentences << w.sentence;
    return sentences;
}

} // namespace zd
