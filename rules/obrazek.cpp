#include "obrazek.h"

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
}  // namespace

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

    // The reader reports the size as stored, and scales before it turns the
    // picture: fit the upright size into the box, then ask for that size in
    // the stored orientation.
    const QSize stored = reader.size();
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize upright = turned ? stored.transposed() : stored;
    const QSize shown = fittedPictureSize(upright, box);
    if (shown.isEmpty())
        return {};  // not a picture the reader can make anything of
    reader.setScaledSize(turned ? shown.transposed() : shown);

    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image;
}

}  // namespace zd
