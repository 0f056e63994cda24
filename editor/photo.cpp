#include "photo.h"

#include "picture_loader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <libheif/heif.h>

#include <cmath>
#include <cstring>

namespace zd {

namespace {

// Qt's readers refuse to allocate an image above a limit of their own
// (128 MB by default), which a 36 MP TIFF or WebP already passes; the
// editor's own limit is MaxPhotoPixels, at up to 8 bytes a pixel (16 bits
// a channel). The limit is the process's: set once, before the first
// decode, and only in the editor.
void allowPhotoSizedImages()
{
    static const bool once = [] {
        QImageReader::setAllocationLimit(int(MaxPhotoPixels * 8 / (1024 * 1024)) + 1);
        return true;
    }();
    Q_UNUSED(once)
}

// libheif finds its codecs when it starts; it stays started for the
// process's life.
void startLibheif()
{
    static const bool once = [] {
#if LIBHEIF_HAVE_VERSION(1, 13, 0)
        heif_init(nullptr);
#endif
        return true;
    }();
    Q_UNUSED(once)
}

bool isHeif(const QByteArray &bytes)
{
    if (bytes.size() < 12)
        return false;
    startLibheif();
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    const heif_filetype_result type = heif_check_filetype(data, int(qMin<qsizetype>(bytes.size(), 1 << 16)));
    return type == heif_filetype_yes_supported || type == heif_filetype_yes_unsupported;
}

// A pipe's bytes until its writer closes it, at most `limit` + 1 of them
// (one more tells that there are too many).
QByteArray readPipe(QFile &file, qint64 limit)
{
    QByteArray bytes;
    while (bytes.size() <= limit) {
        const QByteArray chunk = file.read(1 << 20);
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    return bytes;
}

}  // namespace

bool isWholeJpeg(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    qsizetype at = 2;
    bool scanned = false;  // the data of a scan has been passed
    for (;;) {
        // The next marker. Stray bytes before it are passed over, as the
        // decoder does, and any number of fill bytes (0xFF) may precede it.
        while (at < size && data[at] != 0xFF)
            ++at;
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            return false;
        const uchar marker = data[at++];
        if (marker == 0xD9)  // end of image
            return scanned;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // no segment follows these
        if (at + 2 > size)
            return false;
        const int length = (data[at] << 8) | data[at + 1];
        if (length < 2 || at + length > size)
            return false;
        at += length;
        if (marker != 0xDA)
            continue;
        // The scan's coded data. An 0xFF in it is followed by 0x00 (the
        // byte 0xFF itself) or a restart marker; anything else is the
        // marker that ends the scan (another table, another scan, the end).
        scanned = true;
        for (;;) {
            const void *ff = std::memchr(data + at, 0xFF, size_t(size - at));
            if (!ff)
                return false;
            at = static_cast<const uchar *>(ff) - data;
            if (at + 1 >= size)
                return false;
            const uchar next = data[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                at += 2;
            else if (next == 0xFF)
                at += 1;  // a fill byte before a marker
            else
                break;
        }
    }
}

// A HEIF file's context and its primary image; the context reads the
// reader's bytes without copying them.
struct PhotoReader::Heif {
    heif_context *context = heif_context_alloc();
    heif_image_handle *primary = nullptr;
    ~Heif()
    {
        if (primary)
            heif_image_handle_release(primary);
        heif_context_free(context);
    }
};

PhotoReader::PhotoReader(const QString &path) : m_fileName(QFileInfo(path).fileName())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_fault = PhotoFault::Unreadable;
        return;
    }
    if (!file.isSequential() && file.size() > MaxPhotoFileBytes) {
        m_fault = PhotoFault::TooLargeFile;
        return;
    }
    m_bytes = file.isSequential() ? readPipe(file, MaxPhotoFileBytes) : file.readAll();
    if (m_bytes.size() > MaxPhotoFileBytes) {
        m_bytes.clear();
        m_fault = PhotoFault::TooLargeFile;
        return;
    }

    if (isHeif(m_bytes)) {
        // An iPhone's photo. Its orientation is in the file's own
        // transforms (irot, imir), which libheif applies as it decodes, so
        // the primary image's size is already the upright one; an Exif
        // orientation in a HEIF file is not to be applied on top.
        m_heif = std::make_unique<Heif>();
        const heif_error read =
            heif_context_read_from_memory_without_copy(m_heif->context, m_bytes.constData(), size_t(m_bytes.size()), nullptr);
        if (read.code != heif_error_Ok
            || heif_context_get_primary_image_handle(m_heif->context, &m_heif->primary).code != heif_error_Ok) {
            // Past libheif's own limit (32768 on a side) it gives no size.
            m_fault = read.subcode == heif_suberror_Security_limit_exceeded ? PhotoFault::TooManyPixels
                                                                            : PhotoFault::Unreadable;
            return;
        }
        m_upright = QSize(heif_image_handle_get_width(m_heif->primary), heif_image_handle_get_height(m_heif->primary));
    } else {
        QBuffer header(&m_bytes);
        header.open(QIODevice::ReadOnly);
        m_upright = uprightPictureSize(&header);
    }
    if (m_upright.isEmpty()) {
        m_fault = PhotoFault::Unreadable;
        return;
    }
    if (qint64(m_upright.width()) * m_upright.height() > MaxPhotoPixels) {
        m_fault = PhotoFault::TooManyPixels;
        return;
    }
    if (!m_heif) {
        QBuffer header(&m_bytes);
        header.open(QIODevice::ReadOnly);
        if (QImageReader::imageFormat(&header) == "jpeg" && !isWholeJpeg(m_bytes))
            m_fault = PhotoFault::Truncated;
    }
}

PhotoReader::~PhotoReader() = default;

QImage PhotoReader::decode(QSize shown)
{
    if (m_fault != PhotoFault::None || shown.isEmpty())
        return {};
    QImage image;
    if (m_heif) {
        // 8 bits a channel, whatever the file holds; transforms applied.
        const bool alpha = heif_image_handle_has_alpha_channel(m_heif->primary);
        heif_image *decoded = nullptr;
        const heif_error error = heif_decode_image(m_heif->primary, &decoded, heif_colorspace_RGB,
                                                   alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
        if (error.code == heif_error_Ok) {
            int stride = 0;
            const uint8_t *plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
            const QImage whole(plane, heif_image_get_width(decoded, heif_channel_interleaved),
                               heif_image_get_height(decoded, heif_channel_interleaved), stride,
                               alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
            const QSize size = fittedPictureSize(whole.size(), shown);
            if (plane && !size.isEmpty())
                image = size == whole.size() ? whole.copy()
                                             : whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            heif_image_release(decoded);
        }
    } else {
        allowPhotoSizedImages();
        QBuffer buffer(&m_bytes);
        buffer.open(QIODevice::ReadOnly);
        image = loadPicture(&buffer, shown);
    }
    if (image.isNull())
        m_fault = PhotoFault::Unreadable;
    return image;
}

QString PhotoReader::faultText() const
{
    switch (m_fault) {
    case PhotoFault::None:
        return {};
    case PhotoFault::Unreadable:
        break;
    case PhotoFault::TooManyPixels: {
        if (m_upright.isEmpty())
            return QStringLiteral("Zdjęcie „%1” jest za duże: najwięcej można dodać %2 Mpx. Zmniejsz je w "
                                  "programie do zdjęć i dodaj jeszcze raz.")
                .arg(m_fileName)
                .arg(MaxPhotoPixels / 1'000'000);
        const qint64 pixels = qint64(m_upright.width()) * m_upright.height();
        return QStringLiteral("Zdjęcie „%1” jest za duże: %2 × %3 pikseli, czyli %4 Mpx, a najwięcej można "
                              "dodać %5 Mpx. Zmniejsz je w programie do zdjęć i dodaj jeszcze raz.")
            .arg(m_fileName)
            .arg(m_upright.width())
            .arg(m_upright.height())
            .arg(qint64(std::ceil(double(pixels) / 1e6)))
            .arg(MaxPhotoPixels / 1'000'000);
    }
    case PhotoFault::TooLargeFile:
        return QStringLiteral("Plik „%1” jest za duży jak na zdjęcie (ponad %2 MB).")
            .arg(m_fileName)
            .arg(MaxPhotoFileBytes / (1024 * 1024));
    case PhotoFault::Truncated:
        return QStringLiteral("Zdjęcie „%1” jest niekompletne: plik urywa się przed końcem obrazu, pewnie nie "
                              "skopiował się do końca. Skopiuj je jeszcze raz i wtedy dodaj.")
            .arg(m_fileName);
    }
    return QStringLiteral("Nie udało się odczytać zdjęcia „%1”. To nie jest obraz albo plik jest uszkodzony.")
        .arg(m_fileName);
}

QImage loadPhoto(const QString &path, QSize box)
{
    PhotoReader reader(path);
    return reader.decode(fittedPictureSize(reader.uprightSize(), box));
}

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
    PreparedPhoto prepared{path, {}, {}, {}};
    PhotoReader reader(path);
    QImage image = reader.decode(storedPictureSize(reader.uprightSize()));
    if (image.isNull()) {
        prepared.problem = reader.faultText();
        return prepared;
    }
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }

    QBuffer buffer(&prepared.jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(PictureQuality);
    writer.setOptimizedWrite(true);
    if (!writer.write(image)) {
        prepared.jpeg.clear();
        prepared.problem = QStringLiteral("Nie udało się zapisać zdjęcia „%1” jako JPEG.").arg(QFileInfo(path).fileName());
        return prepared;
    }
    prepared.size = image.size();
    return prepared;
}

}  // namespace zd
