#include "tetykieta.h"

#include <QEnterEvent>
#include <QFontMetrics>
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

void TEtykieta::mousePressEvent(QMouseEvent *event)
{
    if (m_draggable)
        emit mousePressed(event->button(), event->globalPosition().toPoint());
    event->accept();
}

void TEtykieta::mouseMoveEvent(QMouseEvent *event)
{
    if (m_draggable)
        emit mouseMoved(event->buttons(), event->globalPosition().toPoint());
    event->accept();
}

void TEtykieta::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_draggable)
        emit mouseReleased(event->button(), event->globalPosition().toPoint());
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
