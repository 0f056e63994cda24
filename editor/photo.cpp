#include "photo.h"

#include "obrazek.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace zd {

QSize storedPictureSize(QSize upright)
{
    if (upright.isEmpty())
        return {};
    if (qMax(upright.width(), upright.height()) <= MaxPictureSide)
        return upright;
    return fittedPictureSize(upright, QSize(MaxPictureSide, MaxPictureSide));
}

PreparedPhoto preparePhoto(const QString &path)
{
    const QSize size = storedPictureSize(uprightPictureSize(path));
    if (size.isEmpty())
        return {};
    QImage image = loadPicture(path, size);
    if (image.isNull())
        return {};
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(PictureQuality);
    writer.setOptimizedWrite(true);
    if (!writer.write(image))
        return {};
    return {bytes, image.size()};
}

}  // namespace zd
