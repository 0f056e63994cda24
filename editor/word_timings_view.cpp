#include "word_timings_view.h"

#include "voice_take.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zd {

namespace {

constexpr int kMargin = 10;       // left and right of the recording
constexpr int kWordsHeight = 30;  // the band of the words' names below it
constexpr int kGrabPx = 6;        // how near a line the mouse takes it

// The least room between line k and line k + 1: a word's length between
// its start and end, none between a word's end and the next one's start.
int roomAfter(int line)
{
    return line % 2 == 0 ? WordTimingsView::MinWordMs : 0;
}

}  // namespace

WordTimingsView::WordTimingsView(QWidget *parent) : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over a line.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Keeps one peak per millisecond, from 0 to 1, so painting need not go through the samples. At
// 16000 samples a second, sample 40 falls in millisecond 2. Samples beyond the last whole
// millisecond are counted in the last entry.
void WordTimingsView::setRecording(const Take &take)
{
    m_lengthMs = int(take.durationMs());
    m_peaks.assign(std::size_t(std::max(0, m_lengthMs)), 0.0f);
    if (take.sampleRate > 0) {
        for (std::size_t i = 0; i < take.samples.size(); ++i) {
            const std::size_t ms = std::min(m_peaks.size() - 1, std::size_t(qint64(i) * 1000 / take.sampleRate));
            m_peaks[ms] = std::max(m_peaks[ms], std::abs(float(take.samples[i])) / 32768.0f);
        }
    }
    update();
}

void WordTimingsView::setWords(const QStringList &words)
{
    m_words = words;
    update();
}

void WordTimingsView::setTimings(const WordTimings &timings)
{
    m_timings = timings;
    update();
}

void WordTimingsView::setPlayPosition(int ms)
{
    if (ms == m_playMs)
        return;
    m_playMs = ms;
    update();
}

QRect WordTimingsView::waveArea() const
{
    // Both sides are at least 1 pixel however small the widget is, and msAt() relies on this when
    // it divides by the width.
    return QRect(kMargin, 4, std::max(1, width() - 2 * kMargin), std::max(1, height() - kWordsHeight - 8));
}

int WordTimingsView::xOf(int ms) const
{
    const QRect area = waveArea();
    if (m_lengthMs <= 0)
        return area.left();
    return area.left() + int(std::lround(double(ms) * area.width() / m_lengthMs));
}

// The inverse of xOf() up to rounding: with the area 1000 pixels wide from x = 10 and 2000 ms of
// sound, x = 260 is 500 ms. A mouse in the margins or outside the widget gives 0 or the full
// length.
int WordTimingsView::msAt(int x) const
{
    const QRect area = waveArea();
    return std::clamp(int(std::lround(double(x - area.left()) * m_lengthMs / area.width())), 0, m_lengthMs);
}

int WordTimingsView::lineMs(int line) const
{
    const WordSpan &span = m_timings.words.at(line / 2);
    return line % 2 == 0 ? span.startMs : span.endMs;
}

WordTimings WordTimingsView::movedLine(WordTimings timings, int line, int ms)
{
    const int lines = int(timings.words.size()) * 2;
    if (line < 0 || line >= lines)
        return timings;
    std::vector<int> at(static_cast<std::size_t>(lines));
    for (int k = 0; k < lines; ++k)
        at[std::size_t(k)] = k % 2 == 0 ? timings.words.at(k / 2).startMs : timings.words.at(k / 2).endMs;
    // The room the lines before and after it need.
    int before = 0, after = 0;
    for (int k = 0; k < line; ++k)
        before += roomAfter(k);
    for (int k = line; k < lines - 1; ++k)
        after += roomAfter(k);
    // The inner max keeps the upper limit from falling below the lower one when the recording is
    // too short for its words; std::clamp needs them in order.
    at[std::size_t(line)] = std::clamp(ms, before, std::max(before, timings.recordingMs - after));
    // Outward from the moved line, each line is compared with its neighbour's new place, so a push
    // travels on just as far as it must. The limits above leave room for these pushes.
    for (int k = line + 1; k < lines; ++k)
        at[std::size_t(k)] = std::max(at[std::size_t(k)], at[std::size_t(k - 1)] + roomAfter(k - 1));
    for (int k = line - 1; k >= 0; --k)
        at[std::size_t(k)] = std::min(at[std::size_t(k)], at[std::size_t(k + 1)] - roomAfter(k));
    for (int k = 0; k < lines; ++k)
        (k % 2 == 0 ? timings.words[k / 2].startMs : timings.words[k / 2].endMs) = at[std::size_t(k)];
    return timings;
}

int WordTimingsView::lineNear(int x) const
{
    // Starting one pixel beyond the reach means that a line exactly kGrabPx away is still taken
    // and one farther is not.
    int best = -1, bestDistance = kGrabPx + 1;
    for (int line = 0; line < lineCount(); ++line) {
        const int distance = std::abs(xOf(lineMs(line)) - x);
        // Of two lines at one place, the word's start is taken when the
        // mouse is at its right, the end before it when at its left.
        const bool better = distance < bestDistance
                            || (distance == bestDistance && best >= 0 && (line % 2 == 0) == (x >= xOf(lineMs(line))));
        if (better) {
            best = line;
            bestDistance = distance;
        }
    }
    return best;
}

QSize WordTimingsView::sizeHint() const
{
    return QSize(760, 220);
}

QSize WordTimingsView::minimumSizeHint() const
{
    return QSize(300, 140);
}

void WordTimingsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRect area = waveArea();
    const QColor text = palette().color(QPalette::Text);
    const QColor highlight = palette().color(QPalette::Highlight);

    // The words' stretches, shaded, with their names below.
    QFont wordsFont = font();
    wordsFont.setPointSizeF(wordsFont.pointSizeF() * 1.2);
    painter.setFont(wordsFont);
    for (qsizetype i = 0; i < m_timings.words.size(); ++i) {
        const WordSpan &span = m_timings.words.at(i);
        const QRect stretch(QPoint(xOf(span.startMs), area.top()), QPoint(xOf(span.endMs), area.bottom()));
        QColor shade = highlight;
        // Two strengths in turn, so that words which touch can be told apart.
        shade.setAlpha(i % 2 == 0 ? 40 : 70);
        painter.fillRect(stretch, shade);
        if (i < m_words.size()) {
            // Wider than the stretch by 40 pixels on either side, so a short word's name has room
            // and stays centred.
            const QRect label(stretch.left() - 40, area.bottom() + 4, stretch.width() + 80, kWordsHeight);
            painter.setPen(text);
            painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, m_words.at(i));
        }
    }

    // The loudness: the loudest sample under each column, up and down.
    painter.setPen(QPen(text, 1));
    const int middle = area.center().y();
    const double half = area.height() / 2.0;
    for (int x = area.left(); x <= area.right() && m_lengthMs > 0; ++x) {
        // At least one millisecond per column, since on a wide view neighbouring columns may share
        // one. At the right edge msAt() can give the full length, one past the last peak, so the
        // loop below also checks the size.
        const int from = msAt(x), to = std::max(from + 1, msAt(x + 1));
        float peak = 0;
        for (int ms = from; ms < to && ms < int(m_peaks.size()); ++ms)
            peak = std::max(peak, m_peaks[std::size_t(ms)]);
        const int h = int(std::lround(peak * half));
        painter.drawLine(x, middle - h, x, middle + h);
    }

    // A line at each word's start (whole) and end (dashed).
    for (int line = 0; line < lineCount(); ++line) {
        QPen pen(highlight.darker(line == m_dragged ? 160 : 120), line == m_dragged ? 3 : 2);
        if (line % 2 == 1)
            pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        const int x = xOf(lineMs(line));
        painter.drawLine(x, area.top(), x, area.bottom());
    }

    // Drawn last, so the play line lies over the words' lines.
    if (m_playMs >= 0) {
        painter.setPen(QPen(QColor(200, 30, 30), 2));
        const int x = xOf(m_playMs);
        painter.drawLine(x, 0, x, area.bottom());
    }
}

void WordTimingsView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // A press away from every line gives -1, and moves then only change the cursor.
    m_dragged = lineNear(event->position().toPoint().x());
    update();
}

void WordTimingsView::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (m_dragged < 0) {
        setCursor(lineNear(x) >= 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    // Each move starts from the timings the last one left, so neighbours that were pushed aside
    // stay there when the line is dragged back.
    const WordTimings moved = movedLine(m_timings, m_dragged, msAt(x));
    // Moves that change nothing, such as those past a limit, cause no repaint and no signal.
    if (moved == m_timings)
        return;
    m_timings = moved;
    update();
    emit timingsEdited();
}

void WordTimingsView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragged >= 0) {
        m_dragged = -1;
        update();
    }
}

}  // namespace zd
