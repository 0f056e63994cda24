#pragma once
// HEIC photos for tests, made with libheif's HEVC encoder as a phone makes
// them: the picture stored as the sensor saw it, and the turn to show it
// upright written as the file's transforms (irot, imir).

#include <QByteArray>
#include <QImage>

#include <libheif/heif.h>

#include <cstring>

// x265, the HEVC encoder, keeps a few blocks for the process's life,
// which the leak checker of the sanitizer builds (tools/sanitize.sh) would
// count against a test that makes HEIC files. Only the encoder's are let
// go; the editor only decodes.
extern "C" __attribute__((used)) inline const char *__lsan_default_suppressions()
{
    return "leak:libx265.so\n";
}

namespace zd::test {

// Whether this machine can make HEIC files (libheif with an HEVC encoder).
inline bool canMakeHeic()
{
    heif_init(nullptr);
    return heif_have_encoder_for_format(heif_compression_HEVC) != 0;
}

// The picture as HEIC bytes, stored as given and to be shown turned as the
// Exif orientation `orientation` (1 ... 8) says; with its alpha channel
// when `alpha`. Empty when it cannot be made.
inline QByteArray heicBytes(const QImage &picture, int orientation = 1, bool alpha = false)
{
    heif_init(nullptr);
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_image *image = nullptr;
    QByteArray bytes;
    const QImage source = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int pixelBytes = alpha ? 4 : 3;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok
        && heif_image_create(source.width(), source.height(), heif_colorspace_RGB,
                             alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image)
               .code == heif_error_Ok
        && heif_image_add_plane(image, heif_channel_interleaved, source.width(), source.height(), 8).code
               == heif_error_Ok) {
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < source.height(); ++y)
            std::memcpy(plane + qsizetype(y) * stride, source.constScanLine(y), size_t(source.width()) * pixelBytes);
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_encoding_options *options = heif_encoding_options_alloc();
        options->image_orientation = heif_orientation(orientation);
        const bool encoded = heif_context_encode_image(context, image, encoder, options, nullptr).code == heif_error_Ok;
        heif_encoding_options_free(options);
        heif_writer writer{};
        writer.writer_api_version = 1;
        writer.write = [](heif_context *, const void *data, size_t size, void *into) {
            static_cast<QByteArray *>(into)->append(static_cast<const char *>(data), qsizetype(size));
            return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
        };
        if (encoded && heif_context_write(context, &writer, &bytes).code != heif_error_Ok)
            bytes.clear();
    }
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

// The HEIC bytes with the size their header gives (each 'ispe' property)
// changed to `claimed`, the coded picture left as it is.
inline QByteArray heicClaiming(QByteArray heic, QSize claimed)
{
    auto put32 = [&heic](qsizetype where, quint32 v) {
        for (int i = 0; i < 4; ++i)
            heic[where + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    // "ispe", version and flags (4), width (4), height (4).
    for (qsizetype at = heic.indexOf("ispe"); at >= 0 && at + 16 <= heic.size(); at = heic.indexOf("ispe", at + 4)) {
        put32(at + 8, quint32(claimed.width()));
        put32(at + 12, quint32(claimed.height()));
    }
    return heic;
}

}  // namespace zd::test
