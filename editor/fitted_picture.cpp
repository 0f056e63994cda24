/*
 * Paints the label's pixmap by hand, in device-independent pixels, so that it can shrink with the
 * widget; without a pixmap QLabel does the work.
 */
#include "fitted_picture.h"

#include <QPainter>

namespace zd {

FittedPicture::FittedPicture(QWidget *parent) : QLabel(parent) {}

QSize FittedPicture::minimumSizeHint() const
{
    const QPixmap shown = pixmap();
    if (shown.isNull())
        return QLabel::minimumSizeHint();
    return shown.deviceIndependentSize().toSize().scaled(QSize(160, 120), Qt::KeepAspectRatio);
}

void FittedPicture::paintEvent(QPaintEvent *event)
{
    const QPixmap shown = pixmap();
    if (shown.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    const QSize own = shown.deviceIndependentSize().toSize();
    // A 1600x1200 picture in an 800x500 widget is drawn as 666x500, 67 pixels from the left edge.
    const QSize size = own.width() <= width() && own.height() <= height() ? own
                                                                          : own.scaled(this->size(), Qt::KeepAspectRatio);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), shown);
}

}  // namespace zd
