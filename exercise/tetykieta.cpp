#include "tetykieta.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>

namespace {
QPoint g_lastGlobalCursorPos;
}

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

QPoint TEtykieta::lastGlobalCursorPos() { return g_lastGlobalCursorPos; }

void TEtykieta::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToCaption();
}

void TEtykieta::remember(const QMouseEvent *event)
{
    g_lastGlobalCursorPos = event->globalPosition().toPoint();
}

void TEtykieta::mousePressEvent(QMouseEvent *event)
{
    remember(event);
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->buttons(), event->position().toPoint().x(),
                    event->position().toPoint().y());
    event->accept();
}

void TEtykieta::mouseMoveEvent(QMouseEvent *event)
{
    remember(event);
    if (OnMouseMove)
        OnMouseMove(this, event->buttons(), event->position().toPoint().x(), event->position().toPoint().y());
    event->accept();
}

void TEtykieta::mouseReleaseEvent(QMouseEvent *event)
{
    remember(event);
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->buttons(), event->position().toPoint().x(),
                  event->position().toPoint().y());
    event->accept();
}

void TEtykieta::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TEtykieta::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}
