/*
 * Builds test pictures and sounds in memory, intact or with false header fields, and writes bytes
 * to disk. Pictures are painted from a seed and go through libjpeg or Qt's image writer; sounds
 * are a sine tone that libsndfile writes to memory or to a file. The false variants start as a
 * normal encoding whose header bytes are then overwritten in place, so the length does not change.
 * Makers that can fail return an empty array, file writers return false, and no state is kept
 * between calls.
 */
#include "hostile_files.h"

#include "sndfile_memory.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace zd::hostile {

namespace {

// mgr must stay the first member: libjpeg holds a pointer to it alone, and jpegErrorExit casts
// that pointer back to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so this jumps to the setjmp in jpeg(), which
// cleans up and returns an empty array.
void jpegErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegError *>(cinfo->err)->jump, 1);
}

// An Exif block holding only the orientation tag, little-endian.
QByteArray exifOrientation(int orientation)
{
    // The length is given because the text holds zero bytes; without it the array would end after
    // "Exif".
    QByteArray b("Exif\0\0", 6);
    // Offsets count from the first 'I', not from "Exif". The SHORT fills the first two bytes of
    // its four-byte field, so orientation 6 is stored as 06 00 00 00.
    const unsigned char tiff[] = {
        'I', 'I', 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00,  // header, first directory at 8
        0x01, 0x00,                                    // one entry
        0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,  // 0x0112 orientation, SHORT, 1 value
        static_cast<unsigned char>(orientation), 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00,  // no next directory
    };
    b.append(reinterpret_cast<const char *>(tiff), sizeof tiff);
    return b;
}

// Replaces four bytes at `at` by a little-endian number.
void putLE32(QByteArray &b, qsizetype at, quint32 v)
{
    // Lowest byte first: 0x7FFFFFF0 becomes F0 FF FF 7F. Nothing is appended, so at + 3 must
    // already lie inside b.
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void putLE16(QByteArray &b, qsizetype at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// Writes `seconds` of a tone into an opened sound file, a second at a time.
bool writeTone(SNDFILE *f, int rate, int channels, double seconds, double freq)
{
    // Counted in frames, one sample per channel each: 0.05 s at 11025 Hz is 551.25, rounded to
    // 551.
    const sf_count_t total = sf_count_t(std::llround(seconds * rate));
    std::vector<double> chunk(std::size_t(rate) * std::size_t(channels));
    for (sf_count_t done = 0; done < total;) {
        const sf_count_t n = std::min<sf_count_t>(rate, total - done);
        for (sf_count_t i = 0; i < n; ++i) {
            // The phase counts from the start of the sound, not of the chunk, so the tone runs on
            // unbroken where chunks meet.
            const double v = 0.4 * std::sin(2.0 * std::numbers::pi * freq * double(done + i) / rate);
            for (int c = 0; c < channels; ++c)
                chunk[std::size_t(i) * std::size_t(channels) + std::size_t(c)] = v / (c + 1);
        }
        if (sf_writef_double(f, chunk.data(), n) != n)
            return false;
        done += n;
    }
    return true;
}

}  // namespace

QImage picture(QSize size, int seed)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor::fromHsv((seed * 47) % 360, 90, 250));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width(), h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((seed * 47 + 180) % 360, 200, 220));
    // The lower bound of 1 keeps the shapes from vanishing in tiny pictures: at width 1, w * 3 / 4
    // is 0.
    p.drawEllipse(QRect(w / 8, h / 8, std::max(1, w * 3 / 4), std::max(1, h * 3 / 4)));
    p.setBrush(QColor::fromHsv((seed * 47 + 90) % 360, 220, 160));
    p.drawRect(QRect(0, h * 3 / 4, w, std::max(1, h / 4)));
    p.end();
    return img;
}

QByteArray jpeg(const QImage &image, const JpegOptions &options)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    JpegError err{};
    jpeg_compress_struct cinfo{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    std::vector<unsigned char> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(out);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = options.cmyk ? 4 : 3;
    cinfo.in_color_space = options.cmyk ? JCS_CMYK : JCS_RGB;
    // Needs in_color_space set already, since it derives the file's colour space from it. It also
    // resets the other parameters, so quality, restarts and progression have to follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    cinfo.restart_in_rows = options.restartRows;
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg accepts extra markers only between jpeg_start_compress and the first scanline.
    if (options.orientation > 0) {
        const QByteArray exif = exifOrientation(options.orientation);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(exif.constData()),
                          unsigned(exif.size()));
    }
    row.resize(std::size_t(rgb.width()) * std::size_t(cinfo.input_components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const uchar *src = rgb.constScanLine(int(cinfo.next_scanline));
        if (options.cmyk) {
            // Adobe's inverted CMYK, as Photoshop writes it.
            for (int x = 0; x < rgb.width(); ++x) {
                const int r = src[3 * x], g = src[3 * x + 1], b = src[3 * x + 2];
                // For RGB 200, 100, 50, k is 55 and the stored bytes are 255, 155, 105 and 200:
                // full ink is 0 and no ink is 255.
                const int k = 255 - std::max({r, g, b});
                row[4 * x + 0] = uchar(255 - (255 - r - k));
                row[4 * x + 1] = uchar(255 - (255 - g - k));
                row[4 * x + 2] = uchar(255 - (255 - b - k));
                row[4 * x + 3] = uchar(255 - k);
            }
        } else {
            // Copies three bytes a pixel and leaves out the padding QImage adds to reach a
            // multiple of four: at width 1, 3 bytes of 4.
            std::memcpy(row.data(), src, row.size());
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied because out is a malloc buffer from jpeg_mem_dest, which
    // jpeg_destroy_compress leaves for the caller to free.
    QByteArray result(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return result;
}

QByteArray jpeg(QSize size, const JpegOptions &options)
{
    return jpeg(picture(size), options);
}

QByteArray bombJpeg(QSize claimed, bool progressive)
{
    JpegOptions o;
    o.progressive = progressive;
    // Only 16 × 16 pixels are ever encoded; the claimed size goes into the frame header
    // afterwards, so the coded data stays small.
    QByteArray b = jpeg(QSize(16, 16), o);
    const char sof = progressive ? char(0xC2) : char(0xC0);
    for (qsizetype i = 0; i + 8 < b.size(); ++i) {
        if (b[i] == char(0xFF) && b[i + 1] == sof) {
            // FF Cx, length (2), precision (1), height (2), width (2), big-endian.
            b[i + 5] = char((claimed.height() >> 8) & 0xFF);
            b[i + 6] = char(claimed.height() & 0xFF);
            b[i + 7] = char((claimed.width() >> 8) & 0xFF);
            b[i + 8] = char(claimed.width() & 0xFF);
            return b;
        }
    }
    return {};
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return {};
    return bytes;
}

QByteArray garbage(int size, quint32 seed)
{
    // The standard fixes the output of mt19937, so a seed gives the same bytes with any standard
    // library.
    std::mt19937 gen(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char &c : b)
        c = char(gen() & 0xFF);
    return b;
}

QByteArray wav(int sfFormat, int rate, int channels, double seconds, double freq)
{
    zd::SndfileMemory mem;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = sfFormat;
    SNDFILE *f = mem.open(SFM_WRITE, &info);
    if (!f)
        return {};
    const bool ok = writeTone(f, rate, channels, seconds, freq);
    // Closing comes first in the test so that it also happens after a failed tone. It completes
    // the header too, so mem.bytes is read only afterwards.
    if (sf_close(f) != 0 || !ok)
        return {};
    return mem.bytes;
}

bool writeWav(const QString &path, int sfFormat, int rate, int channels, double seconds, double freq)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = sfFormat;
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f)
        return false;
    const bool ok = writeTone(f, rate, channels, seconds, freq);
    return sf_close(f) == 0 && ok;
}

QByteArray lyingWav(LyingWav kind)
{
    QByteArray b = wav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.1);
    // A chunk is a four-byte name, a four-byte size and then its body. Hence + 4 reaches a size
    // and + 8 the body, where the channel count is at 2 and the rate at 4.
    const qsizetype fmt = b.indexOf("fmt ");
    const qsizetype data = b.indexOf("data");
    if (fmt < 0 || data < 0)
        return {};
    switch (kind) {
    case LyingWav::HugeDataChunk: putLE32(b, data + 4, 0x7FFFFFF0u); break;
    case LyingWav::HugeRiffSize: putLE32(b, 4, 0xFFFFFFF0u); break;
    case LyingWav::ZeroChannels: putLE16(b, fmt + 8 + 2, 0); break;
    case LyingWav::ManyChannels: putLE16(b, fmt + 8 + 2, 200); break;
    case LyingWav::ZeroRate: putLE32(b, fmt + 8 + 4, 0); break;
    // Only the size changes and the body stays, so a reader that trusts it looks for the next
    // chunk in the middle of the format fields.
    case LyingWav::ShortFormatChunk: putLE32(b, fmt + 4, 4); break;
    }
    return b;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool writeRawNamed(const QByteArray &folder, const QByteArray &name, const QByteArray &bytes)
{
    const QByteArray path = folder + '/' + name;
    // The POSIX call takes the name as bytes, with no conversion through QString that could alter
    // it. The folder must exist, as O_CREAT makes just the file.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as failure and is not resumed.
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    return ::close(fd) == 0 && ok;
}

}  // namespace zd::hostile
