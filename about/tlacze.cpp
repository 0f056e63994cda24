/*
 * Turns raw mouse events into clicks: a left press sets m_pressed, and the left release clears it
 * and reports a click if the pointer is still inside. Other buttons go on to QLabel.
 */
#include "tlacze.h"

#include <QMouseEvent>

namespace zd {

TLacze::TLacze(QWidget *parent) : QLabel(parent) {}

void TLacze::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void TLacze::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        // Cleared before the signal, so a slot that opens a dialog leaves no press pending.
        m_pressed = false;
        event->accept();
        // Letting go outside the label takes the click back.
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TLacze::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    emit mouseEntered();
}

void TLacze::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    emit mouseLeft();
}

}  // namespace zd
