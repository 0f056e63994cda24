#include "picture_loader.h"

#include <QFile>
#include <QImageReader>

namespace zd {

QSize fittedPictureSize(QSize source, QSize box)
{
    if (source.isEmpty() || box.isEmpty())
        return {};
    QSize fitted = source.scaled(box, Qt::KeepAspectRatio);
    // A very long, thin picture must not shrink to nothing.
    return fitted.expandedTo(QSize(1, 1));
}

namespace {
// The JPEG decoder holds the whole coefficient data of a progressive
// picture (3 to 6 bytes a pixel) before it can scale it, so a file of a few
// hundred bytes whose header claims 30000 x 30000 would take gigabytes. The
// decoder takes its memory limit from JPEGMEM when it starts; past the limit
// it gives the picture up, which then counts as one that cannot be read.
// Pictures decoded a few lines at a time (baseline ones) are not affected.
void limitDecoderMemory()
{
    static const bool once = [] {
        if (!qEnvironmentVariableIsSet("JPEGMEM"))
            qputenv("JPEGMEM", "512M");
        return true;
    }();
    Q_UNUSED(once)
}

// The reader reports the size as stored, and scales before it turns the
// picture: the upright size has width and height swapped for a picture
// stored on its side.
bool storedOnItsSide(const QImageReader &reader)
{
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

QSize uprightSize(const QImageReader &reader)
{
    const QSize stored = reader.size();
    return storedOnItsSide(reader) ? stored.transposed() : stored;
}
}  // namespace

QSize uprightPictureSize(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return uprightSize(reader);
}

QSize uprightPictureSize(QIODevice *device)
{
    QImageReader reader(device);
    reader.setAutoTransform(true);
    return uprightSize(reader);
}

QImage loadPicture(const QString &path, QSize box)
{
    QFile file(path);
    return loadPicture(&file, box);
}

QImage loadPicture(QIODevice *device, QSize box)
{
    limitDecoderMemory();
    QImageReader reader(device);
    // Phone photos are often stored on their side with a tag saying how to
    // turn them; show them upright.
    reader.setAutoTransform(true);
    // From 50 on, Qt decodes JPEG with the accurate transform and smooth
    // chroma upsampling, and finishes the scaling with smooth filtering.
    reader.setQuality(90);

    // Fit the upright size into the box, then ask for that size in the
    // stored orientation.
    const bool turned = storedOnItsSide(reader);
    const QSize shown = fittedPictureSize(uprightSize(reader), box);
    if (shown.isEmpty())
        return {};  // not a picture the reader can make anything of
    reader.setScaledSize(turned ? shown.transposed() : shown);

    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image;
}

}  // namespace zd
