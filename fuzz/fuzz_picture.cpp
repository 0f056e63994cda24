// Fuzzes the picture loading path: whatever bytes a file named like a
// picture holds, loading it for the picture area either gives nothing or a
// picture that fits the area, without touching memory it does not own and
// without taking more memory than a picture of that size needs.

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The picture area of the exercise window.
const QSize kBox(385, 377);

// The loader's own steps: orientation tag honoured, decoded straight at the
// size that fits the box.
QImage load(QIODevice *device, QSize box)
{
    QImageReader reader(device);
    reader.setAutoTransform(true);
    reader.setQuality(90);
    const QSize stored = reader.size();
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize upright = turned ? stored.transposed() : stored;
    if (upright.isEmpty())
        return {};
    const QSize shown = upright.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    reader.setScaledSize(turned ? shown.transposed() : shown);
    return reader.read();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The image format plugins are found through the application object.
    static QCoreApplication app(*argc, *argv);
    // The memory limit of the JPEG decoder, as the loader sets it.
    qputenv("JPEGMEM", "512M");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage image = load(&buffer, kBox);
    if (!image.isNull() && (image.width() > kBox.width() || image.height() > kBox.height())) {
        std::fprintf(stderr, "picture of %dx%d does not fit the %dx%d area\n", image.width(), image.height(),
                     kBox.width(), kBox.height());
        std::abort();
    }
    return 0;
}
