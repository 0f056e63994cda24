/*
 * Paints a bordered white box or a solid black line, letting mouse events through to what lies
 * beneath.
 */
#include "tshape.h"

#include <QPainter>

namespace zd {

TShape::TShape(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // At two pixels or less the outline leaves no interior, so black fills it.
    if (width() <= 2 || height() <= 2)
        p.fillRect(rect(), Qt::black);
    else
        p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace zd
