#include "tetykieta.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStyleHints>
#include <QMouseEvent>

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
    fitToCaption();
}

void TEtykieta::fitToCaption()
{
    const QFontMetrics fm(font());
    resize(std::max(1, fm.horizontalAdvance(text())), fm.height());
}

void TEtykieta::setFontColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

QColor TEtykieta::fontColor() const { return palette().color(QPalette::WindowText); }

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
