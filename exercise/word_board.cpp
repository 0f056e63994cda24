#include "word_board.h"

#include "scalable_layout.h"
#include "tetykieta.h"

#include <QFontMetrics>
#include <QPropertyAnimation>

#include <algorithm>

namespace zd {

namespace {
// How long a word takes to go home.
constexpr int GoingHomeMs = 250;
}  // namespace

WordBoard::WordBoard(const std::array<TEtykieta *, 20> &labels, QWidget *area, Strip strip, QObject *parent)
    : QObject(parent), m_labels(labels), m_area(area), m_strip(strip)
{
}

int WordBoard::number(const TEtykieta *label) const
{
    const auto at = std::find(m_labels.begin(), m_labels.end(), label);
    return at == m_labels.end() ? 0 : int(at - m_labels.begin()) + 1;
}

void WordBoard::keepHomePlaces()
{
    for (int i = 1; i <= 20; ++i)
        m_home[std::size_t(i - 1)] = label(i)->pos();
}

bool WordBoard::inStrip(const QWidget *label) const
{
    const StripEdges strip{m_strip.left->x(), m_strip.right->x(), m_strip.top->y(), m_strip.bottom->y()};
    return zd::inStrip(label->pos(), strip);
}

QRect WordBoard::stripArea() const
{
    return QRect(m_strip.left->x(), m_strip.top->y(), std::max(1, m_strip.right->x() - m_strip.left->x()),
                 std::max(1, m_strip.bottom->y() - m_strip.top->y()));
}

QList<PlacedLabel> WordBoard::placedLabels() const
{
    QList<PlacedLabel> labels;
    for (int i = 1; i <= 20; ++i) {
        const TEtykieta *l = label(i);
        labels.append({i, l->x(), !l->isHidden(), inStrip(l) && !isGoingHome(l), l->text()});
    }
    return labels;
}

QList<TEtykieta *> WordBoard::wordsInStrip() const
{
    QList<PlacedLabel> inStrip;
    for (const PlacedLabel &p : placedLabels()) {
        if (p.visible && p.inStrip && label(p.label)->isDraggable())
            inStrip.append(p);
    }
    // In the order the answer is read in.
    QList<TEtykieta *> words;
    for (int k : Round::readingOrder(inStrip))
        words.append(label(k));
    return words;
}

int WordBoard::lastWordInStrip() const
{
    const QList<TEtykieta *> words = wordsInStrip();
    return words.isEmpty() ? 0 : number(words.last());
}

QList<TEtykieta *> WordBoard::wordsOutsideStrip() const
{
    QList<TEtykieta *> words;
    for (TEtykieta *l : m_labels) {
        if (!l->isHidden() && l->isDraggable() && !inStrip(l))
            words.append(l);
    }
    std::stable_sort(words.begin(), words.end(), [](const TEtykieta *a, const TEtykieta *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return words;
}

void WordBoard::placeLast(TEtykieta *word)
{
    if (inStrip(word))
        return;
    QList<TEtykieta *> line = wordsInStrip();
    line.append(word);
    QList<LineWord> placed;
    for (const TEtykieta *w : line)
        placed.append({w->x(), w->width(), w->letterEnds()});
    const int space = QFontMetrics(word->font()).horizontalAdvance(QLatin1Char(' '));
    const int left = m_strip.left->x();
    const int right = m_strip.right->x();
    const QList<int> lefts = lineWithRoomAtTheEnd(placed, space, left + 10, right - 2);
    // Where words overlap, the one read later lies on top and the one
    // beneath ends where it begins.
    for (qsizetype i = 0; i < line.size(); ++i) {
        TEtykieta *w = line[i];
        const int x = std::clamp(lefts[i], left - 10, right - 10);
        w->move(x, w == word ? m_strip.snapLine->y() : w->y());
        w->raise();
        w->setCoversWords(true);
    }
}

QList<TEtykieta *> WordBoard::putHomeFrom(TEtykieta *word)
{
    const QList<TEtykieta *> strip = wordsInStrip();
    const qsizetype at = strip.indexOf(word);
    if (at < 0)
        return {};
    const QList<TEtykieta *> back = strip.mid(at);
    for (TEtykieta *w : back) {
        w->move(homePlace(number(w)));
        w->setCoversWords(false);
    }
    return back;
}

void WordBoard::keepWithinReach(TEtykieta *word, QPoint heldAt) const
{
    // The central area is what the window shows of its words. A word let
    // go with the pointer inside it lies under the pointer, so it can be
    // picked up where it was held, even when the rest of it sticks out.
    const QRect area = m_area->rect();
    if (area.contains(word->pos() + heldAt))
        return;
    // Let go beyond it (on the menu bar, past an edge of the window or the
    // screen), the word stays only when enough of it shows to be seen and
    // picked up again: its whole height, and as much of its width as it
    // is tall (a word wider than the window, let go to the right of it,
    // still shows a long part). Otherwise it comes back wholly inside, the
    // least way (a word wider than the area as far as it fits).
    const QRect shown = area.intersected(word->geometry());
    if (shown.height() >= word->height() && shown.width() >= std::min(word->width(), word->height()))
        return;
    const int left = word->width() <= area.width() ? std::clamp(word->x(), 0, area.width() - word->width())
                                                   : std::clamp(word->x(), area.width() - word->width(), 0);
    word->move(left, std::clamp(word->y(), 0, std::max(0, area.height() - word->height())));
}

void WordBoard::sendHome(TEtykieta *word)
{
    const int k = number(word);
    if (k == 0)
        return;
    stopGoingHome(word);
    word->setCoversWords(false);
    auto *movement = new QPropertyAnimation(word, "pos", word);
    movement->setDuration(GoingHomeMs);
    movement->setEasingCurve(QEasingCurve::OutCubic);
    movement->setEndValue(homePlace(k));
    m_goingHome.insert(word);
    connect(movement, &QAbstractAnimation::finished, this, [this, word] { m_goingHome.remove(word); });
    movement->start(QAbstractAnimation::DeleteWhenStopped);
}

void WordBoard::stopGoingHome(TEtykieta *word)
{
    for (QPropertyAnimation *movement : word->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly))
        movement->stop();
    m_goingHome.remove(word);
}

void WordBoard::stopGoingHome()
{
    for (TEtykieta *l : m_labels)
        stopGoingHome(l);
}

}  // namespace zd
