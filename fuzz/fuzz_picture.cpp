// Fuzzes the picture loading path: whatever bytes a file named like a
// picture holds, loading it for the picture area either gives nothing or a
// picture that fits the area, without touching memory it does not own and
// without taking more memory than a picture of that size needs.

#include "feedback.h"
#include "picture_loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The picture area of the exercise window.
const QSize kBox(385, 377);

// What the decoder made of the input, as features for the fuzzer.
void markOutcome(QByteArray &bytes, const QImage &image)
{
    using zd::fuzz::mark;
    using zd::fuzz::sizeClass;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader probe(&buffer);  // the header only
    const QSize stored = probe.size();
    mark(1, qHash(probe.format()));
    mark(2, sizeClass(stored.width()) * 64 + sizeClass(stored.height()));
    mark(3, uint(probe.transformation()));
    mark(4, uint(probe.error()));
    mark(5, image.isNull() ? 0 : 1 + uint(image.format()));
    mark(6, sizeClass(image.width()) * 64 + sizeClass(image.height()));
}

QString picturePath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The image format plugins are found through the application object.
    static QCoreApplication app(*argc, *argv);
    // The input goes through a file, as a picture of the library does.
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/zd_fuzz_XXXXXX")
                                                         : QDir::tempPath() + QStringLiteral("/zd_fuzz_XXXXXX"));
    picturePath = dir.filePath(QStringLiteral("Obrazek.jpg"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(picturePath);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }
    // The program's own loader, as the exercise window calls it.
    const QImage image = zd::loadPicture(picturePath, kBox);
    if (!image.isNull() && (image.width() > kBox.width() || image.height() > kBox.height())) {
        std::fprintf(stderr, "picture of %dx%d does not fit the %dx%d area\n", image.width(), image.height(),
                     kBox.width(), kBox.height());
        std::abort();
    }
    markOutcome(bytes, image);
    return 0;
}
