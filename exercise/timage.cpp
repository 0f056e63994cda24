/*
 * Keeps one image and repaints it scaled, taking the drawing rectangle from pictureRect() at each
 * paint.
 */
#include "timage.h"

#include <QPainter>

namespace zd {

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TImage::setPicture(const QImage &image)
{
    m_image = image;
    update();
}

QRect TImage::pictureRect() const
{
    if (m_image.isNull())
        return {};
    // Smaller pictures are enlarged too: 100x50 in a 400x400 control gives 400x200.
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint(0, 0), fitted);
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    const QRect target = pictureRect();
    // Smoothing matters only when the picture is scaled.
    if (target.size() != m_image.size())
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_image);
}

}  // namespace zd
