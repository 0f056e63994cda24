#pragma once
// Loading a picture of the library for the picture area. Plain functions
// of Qt's image classes only (no widgets), safe to call from any thread.

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace zd {

// The largest size that fits inside `box` with the aspect ratio of `source`
// (a picture smaller than the box is enlarged); empty when either is empty.
QSize fittedPictureSize(QSize source, QSize box);

// The size of the picture in the file at `path` as it is shown (upright, as
// the camera's orientation tag asks), read from its header alone; empty
// when the file is no picture the reader knows.
QSize uprightPictureSize(const QString &path);
// The same from a device (a buffer, say), opened for reading if it is not.
QSize uprightPictureSize(QIODevice *device);

// The picture in the file at `path`, decoded directly at the size it is
// shown inside `box` (the largest size that fits, aspect kept), upright as
// the camera's orientation tag asks. A file that cannot be opened or
// decoded gives a null image. The JPEG decoder scales while it decodes, so
// a large photo never exists in memory at full size.
QImage loadPicture(const QString &path, QSize box);
// The same from a device (a file, say), opened for reading if it is not.
QImage loadPicture(QIODevice *device, QSize box);

}  // namespace zd
