#pragma once
// A photo made ready for the library: upright, no larger than the exercise
// ever needs, and stored as a JPEG of good quality.

#include <QByteArray>
#include <QSize>
#include <QString>

namespace zd {

// The longest side of a picture written into the library. The exercise's
// picture area is far smaller even on large screens, and a 24 MP phone
// photo shrinks to a few hundred kilobytes.
inline constexpr int MaxPictureSide = 2000;
// The JPEG quality the photos are stored at (0 ... 100).
inline constexpr int PictureQuality = 88;

struct PreparedPhoto {
    QByteArray jpeg;  // empty when the photo could not be read
    QSize size;       // the stored picture's size
};

// The size a photo of this upright size is stored at: the same when its
// longer side is at most MaxPictureSide, else scaled down to that side.
QSize storedPictureSize(QSize upright);

// Reads the photo at `path` (any format Qt's image plugins read), turned
// upright by its orientation tag, scaled down to storedPictureSize, and
// encodes it as a JPEG; transparent parts become white. The file is only
// read.
PreparedPhoto preparePhoto(const QString &path);

}  // namespace zd
