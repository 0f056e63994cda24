#pragma once
// Photos for tests: pictures with a marked corner, as JPEG bytes, the
// orientation tag a camera writes for a photo taken with the camera turned,
// and a PNG whose header claims any size.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

namespace zd::test {

// A red picture with a blue square in its top-left corner, as stored.
inline QImage markedPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 4, size.height() / 4), Qt::blue);
    return image;
}

inline QByteArray jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The JPEG with an Exif block holding only the orientation tag, as a camera
// writes it for a photo taken with the camera turned.
inline QByteArray withOrientation(const QByteArray &jpeg, int orientation)
{
    QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);  // big-endian, first directory at 8
    auto u16 = [&tiff](int v) {
        tiff.append(char((v >> 8) & 0xFF));
        tiff.append(char(v & 0xFF));
    };
    u16(1);  // one entry
    u16(0x0112);  // Orientation
    u16(3);       // SHORT
    u16(0);
    u16(1);  // count 1
    u16(orientation);
    u16(0);  // value padding
    u16(0);
    u16(0);  // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(payload.size()) + 2;
    segment.append(char(length >> 8));
    segment.append(char(length & 0xFF));
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2);  // right after the start marker
}

// A small PNG whose header claims `claimed` (its data is for one pixel
// row): what a reader makes of the header alone.
inline QByteArray pngClaiming(QSize claimed)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    markedPicture(QSize(16, 1)).save(&buffer, "PNG");
    // Signature (8), then IHDR: length (4), type (4), width and height
    // (4 each, big-endian) and the rest of its 13 bytes, CRC (4).
    auto put32 = [&png](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    put32(16, quint32(claimed.width()));
    put32(20, quint32(claimed.height()));
    quint32 crc = 0xFFFFFFFFu;  // CRC-32 of the type and the data
    for (qsizetype i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= quint8(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put32(29, ~crc);
    return png;
}

}  // namespace zd::test
