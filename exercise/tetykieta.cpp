#include "tetykieta.h"

#include <algorithm>

#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace zd {

TEtykieta::TEtykieta(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_Hover, false);
    fitToCaption();
}

void TEtykieta::setText(const QString &caption)
{
    QLabel::setText(caption);
    m_markLength = 0;
    m_shown = showCaption(caption, m_look);
    fitToCaption();
}

void TEtykieta::setCaptionLook(const CaptionLook &look)
{
    if (look == m_look)
        return;
    m_look = look;
    m_shown = showCaption(text(), m_look);
    fitToCaption();
    update();
}

QString TEtykieta::shownText() const { return m_look.plain() ? text() : m_shown.text; }

QColor TEtykieta::secondSyllableColour(const QColor &textColour)
{
    // Blue, as far as can be from the red a pointed word takes; red beside
    // a blue text colour.
    const int hue = textColour.hsvHue();
    const bool blue = textColour.hsvSaturation() > 0 && hue >= 180 && hue <= 270;
    return blue ? QColor(0xC8, 0x00, 0x00) : QColor(0x00, 0x3C, 0xC8);
}

void TEtykieta::setReadingMark(qsizetype from, qsizetype length)
{
    from = std::clamp<qsizetype>(from, 0, text().size());
    length = std::clamp<qsizetype>(length, 0, text().size() - from);
    if (length == 0 && m_markLength == 0)
        return;
    if (from == m_markFrom && length == m_markLength)
        return;
    m_markFrom = from;
    m_markLength = length;
    update();
}

void TEtykieta::fitToCaption()
{
    const QFontMetrics fm(font());
    resize(std::max(1, fm.horizontalAdvance(shownText())), fm.height());
}

QList<qsizetype> TEtykieta::letterBoundaries() const
{
    const QString caption = shownText();
    QList<qsizetype> bounds;
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, caption);
    for (qsizetype at = letters.toNextBoundary(); at > 0 && at < caption.size(); at = letters.toNextBoundary())
        bounds.append(at);
    return bounds;
}

QList<int> TEtykieta::letterEnds() const
{
    const QFontMetrics metrics(font());
    QList<int> ends;
    for (qsizetype at : letterBoundaries())
        ends.append(metrics.horizontalAdvance(shownText().left(at)));
    return ends;
}

void TEtykieta::setFontColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

QColor TEtykieta::fontColor() const { return palette().color(QPalette::WindowText); }

void TEtykieta::setCoversWords(bool covers)
{
    if (covers == m_coversWords)
        return;
    m_coversWords = covers;
    updateWordsAt(geometry());
}

int TEtykieta::coveredFrom() const
{
    int from = width();
    if (!parentWidget())
        return from;
    // The labels above this one come after it among the parent's children.
    const QList<QObject *> &siblings = parentWidget()->children();
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        const auto *above = qobject_cast<const TEtykieta *>(siblings[i]);
        if (above && above->m_coversWords && !above->isHidden() && above->y() == y() && above->x() > x()
            && above->x() < x() + width())
            from = std::min(from, above->x() - x());
    }
    return from;
}

void TEtykieta::updateWordsAt(const QRect &area)
{
    if (!parentWidget())
        return;
    for (QObject *child : parentWidget()->children()) {
        auto *other = qobject_cast<TEtykieta *>(child);
        if (other && other != this && other->geometry().intersects(area))
            other->update();
    }
}

bool TEtykieta::event(QEvent *event)
{
    // A covering label that comes, goes, moves or changes its place in the
    // stack changes what the words beneath it show, also beyond it.
    if (m_coversWords) {
        switch (event->type()) {
        case QEvent::Move:
            updateWordsAt(QRect(static_cast<QMoveEvent *>(event)->oldPos(), size()) | geometry());
            break;
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            updateWordsAt(geometry());
            break;
        default:
            break;
        }
    }
    return QLabel::event(event);
}

void TEtykieta::paintEvent(QPaintEvent *event)
{
    if (hasReadingMark()) {
        // Behind the letters, so that the word keeps its own colour.
        // The shown caption has the caption's letters in the same places
        // (capitals and colours change no position).
        const QFontMetrics metrics(font());
        const QString shown = shownText();
        // A little wider than the letters, for the hook of a "j" and the
        // last letter's edge, within the label.
        const int pad = std::max(1, height() / 12);
        const int left = std::max(0, metrics.horizontalAdvance(shown.left(m_markFrom)) - pad);
        const int right =
            std::min(width(), metrics.horizontalAdvance(shown.left(m_markFrom + m_markLength)) + pad);
        QPainter marker(this);
        marker.setRenderHint(QPainter::Antialiasing);
        marker.setPen(Qt::NoPen);
        marker.setBrush(QColor(0xFF, 0xD8, 0x4D));
        const qreal round = height() / 6.0;
        marker.drawRoundedRect(QRectF(left, 0, right - left, height()), round, round);
    }
    const int from = coveredFrom();
    if (from >= width() && m_look.plain()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (from >= width()) {
        drawCaption(painter, shownText().size());
        return;
    }
    // A word covered by a later one shows its letters that end before that
    // one begins (drawn alone, so that no stroke of the next one reaches
    // into them), and a thin line in the gap marks where it is cut.
    const QFontMetrics metrics(font());
    qsizetype shown = 0;
    int shownWidth = 0;
    for (qsizetype at : letterBoundaries()) {
        const int end = metrics.horizontalAdvance(shownText().left(at));
        if (end > from)
            break;
        shown = at;
        shownWidth = end;
    }
    if (shown == 0) {
        // Not even its first letter fits: as much of it as does.
        shown = shownText().size();
        painter.setClipRect(QRect(0, 0, from, height()));
    } else {
        painter.fillRect(QRect((shownWidth + from) / 2, 0, 1, height()), palette().color(QPalette::Mid));
    }
    drawCaption(painter, shown);
}

void TEtykieta::drawCaption(QPainter &painter, qsizetype count) const
{
    const QString shown = shownText().left(count);
    if (m_shown.secondColour.isEmpty()) {
        // As the label draws its caption.
        style()->drawItemText(&painter, contentsRect(),
                              int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextForceLeftToRight,
                              palette(), isEnabled(), shown, foregroundRole());
        return;
    }
    // The syllables: the text colour, and every second syllable in the
    // colour that goes with it. The caption is laid out whole, so that its
    // letters stand where they stand without colours.
    const QColor textColour = palette().color(foregroundRole());
    QTextCharFormat second;
    second.setForeground(secondSyllableColour(textColour));
    QList<QTextLayout::FormatRange> ranges;
    for (const TextSpan &span : m_shown.secondColour) {
        if (span.start < count)
            ranges.append({int(span.start), int(std::min(span.length, count - span.start)), second});
    }
    QTextLayout layout(shown, font(), this);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setFormats(ranges);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    painter.setPen(textColour);
    layout.draw(&painter, contentsRect().topLeft());
}

void TEtykieta::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToCaption();
}

namespace {
bool beyondDragDistance(QPoint from, QPoint to)
{
    return (to - from).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance();
}
}  // namespace

void TEtykieta::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressedAt = event->globalPosition().toPoint();
        m_mayTap = true;
    }
    if (m_draggable)
        emit mousePressed(event->button(), event->globalPosition().toPoint());
    event->accept();
}

void TEtykieta::mouseMoveEvent(QMouseEvent *event)
{
    if (m_mayTap && beyondDragDistance(m_pressedAt, event->globalPosition().toPoint()))
        m_mayTap = false;
    if (m_draggable)
        emit mouseMoved(event->buttons(), event->globalPosition().toPoint());
    event->accept();
}

void TEtykieta::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->globalPosition().toPoint();
    const bool tap = event->button() == Qt::LeftButton && m_mayTap && !beyondDragDistance(m_pressedAt, at);
    if (event->button() == Qt::LeftButton)
        m_mayTap = false;
    if (m_draggable) {
        if (tap)
            emit tapped();
        emit mouseReleased(event->button(), at);
    }
    event->accept();
}

void TEtykieta::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (m_draggable)
        emit mouseEntered();
}

void TEtykieta::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    emit mouseLeft();
}

}  // namespace zd
