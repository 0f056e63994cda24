#pragma once
// A photo made ready for the library: upright, no larger than the exercise
// ever needs, and stored as a JPEG of good quality. And reading a photo for
// the editor at all: the formats of Qt's image plugins and HEIC/HEIF
// (through libheif), refused with a reason when it has too many pixels or
// is cut short.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace zd {

// The longest side of a picture written into the library. The exercise's
// picture area is far smaller even on large screens, and a 24 MP phone
// photo shrinks to a few hundred kilobytes.
inline constexpr int MaxPictureSide = 2000;
// The JPEG quality the photos are stored at (0 ... 100).
inline constexpr int PictureQuality = 88;
// The most pixels a photo may have. Its size is read from its header and a
// larger one is refused before anything is decoded: a picture of 40000 x
// 40000 takes half a minute and gigabytes to decode. Cameras and phones
// stay far below (a 108 MP phone photo is half of it).
inline constexpr qint64 MaxPhotoPixels = 200'000'000;
// The largest photo file read. The whole file is read into memory before it
// is decoded; no photo of MaxPhotoPixels compressed by any camera comes
// near this.
inline constexpr qint64 MaxPhotoFileBytes = qint64(1) << 30;

// Why a photo cannot be used.
enum class PhotoFault {
    None,
    Unreadable,     // not a picture any reader knows, or it failed to decode
    TooManyPixels,  // more than MaxPhotoPixels
    TooLargeFile,   // more than MaxPhotoFileBytes
    Truncated,      // a JPEG that ends before its picture does
};

// One photo file, read whole into memory with its header looked at: its
// upright size and whether it can be decoded at all. Decoding can then be
// asked at any size. Nothing here touches widgets: safe on any thread, one
// thread at a time for one reader.
class PhotoReader {
public:
    // Reads the file at `path` (only reads it). A pipe is read to its end.
    explicit PhotoReader(const QString &path);
    ~PhotoReader();
    PhotoReader(const PhotoReader &) = delete;
    PhotoReader &operator=(const PhotoReader &) = delete;

    // None while the photo can be decoded.
    PhotoFault fault() const { return m_fault; }
    // The size as the photo is shown: upright, as its orientation asks.
    QSize uprightSize() const { return m_upright; }
    // The photo decoded upright at `shown` (which should have the aspect of
    // uprightSize()); null, with the fault Unreadable, when it fails.
    QImage decode(QSize shown);
    // What is wrong with the photo, in a Polish sentence naming its file;
    // empty while nothing is.
    QString faultText() const;

private:
    struct Heif;
    QString m_fileName;
    QByteArray m_bytes;
    PhotoFault m_fault = PhotoFault::None;
    QSize m_upright;
    std::unique_ptr<Heif> m_heif;  // set for a HEIF file
};

// The photo at `path` decoded upright, fitted inside `box` (a smaller one
// enlarged, as loadPicture does); null when PhotoReader finds a fault.
QImage loadPhoto(const QString &path, QSize box);

// Whether a JPEG file's bytes hold its whole picture: its segments and
// scan data are followed to the end-of-image marker. A file cut short (a
// copy that stopped) lacks it; Qt's reader would fill the missing part grey
// without failing. What follows the marker (a phone's appended video) is
// not looked at.
bool isWholeJpeg(const QByteArray &bytes);

struct PreparedPhoto {
    QString source;   // the photo's file, as given
    QByteArray jpeg;  // empty when the photo could not be read
    QSize size;       // the stored picture's size
    QString problem;  // why it could not be read (Polish), when jpeg is empty
};

// The size a photo of this upright size is stored at: the same when its
// longer side is at most MaxPictureSide, else scaled down to that side.
QSize storedPictureSize(QSize upright);

// Reads the photo at `path` with PhotoReader, turned upright, scaled down
// to storedPictureSize, and encodes it as a JPEG; transparent parts become
// white. The file is only read. Takes a while for a large photo: the
// editor runs it on a thread of its own.
PreparedPhoto preparePhoto(const QString &path);

}  // namespace zd
