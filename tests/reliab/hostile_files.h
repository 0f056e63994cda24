#pragma once
// Makers of the files a careless or hostile picture library holds: broken
// and unusual pictures, broken and unusual recordings, odd names. Used by
// the hostile-library tests, the soak and the fuzzers' seed corpora.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace zd::hostile {

// ---- pictures ----

// A colourful picture of the size, different for different seeds.
QImage picture(QSize size, int seed = 0);

// Options of a JPEG written by libjpeg.
struct JpegOptions {
    bool progressive = false;
    bool cmyk = false;   // four-component Adobe CMYK instead of YCbCr
    int quality = 80;
    int orientation = 0; // an Exif orientation tag 1 ... 8; 0 = no Exif block
    int restartRows = 0; // a restart marker every so many rows of blocks; 0 = none
};
QByteArray jpeg(const QImage &image, const JpegOptions &options = {});
QByteArray jpeg(QSize size, const JpegOptions &options = {});

// A small JPEG whose frame header claims `claimed` (up to 65535 × 65535):
// a "decompression bomb" that is tiny on disk.
QByteArray bombJpeg(QSize claimed, bool progressive);

// The picture in one of Qt's own formats ("png", "bmp", "ppm", "xpm", "ico").
QByteArray encoded(const QImage &image, const char *format);

// Bytes that are no picture and no sound: the same for the same seed.
QByteArray garbage(int size, quint32 seed);

// ---- sounds ----

// A sine tone as a libsndfile file of the given format (SF_FORMAT_WAV |
// SF_FORMAT_PCM_16 and the like), in memory.
QByteArray wav(int sfFormat, int rate, int channels, double seconds, double freq = 440.0);
// The same written straight into a file, in pieces, for long recordings.
bool writeWav(const QString &path, int sfFormat, int rate, int channels, double seconds,
              double freq = 440.0);

// WAV files whose header does not tell the truth.
enum class LyingWav {
    HugeDataChunk,    // the data chunk claims 2 GB, the file holds a tenth of a second
    HugeRiffSize,     // the RIFF size claims 4 GB
    ZeroChannels,     // the format chunk claims no channels
    ManyChannels,     // ... 200 channels
    ZeroRate,         // ... a sample rate of 0
    ShortFormatChunk, // the format chunk ends after four bytes
};
QByteArray lyingWav(LyingWav kind);

// ---- files ----

// Writes the bytes to the path (made or replaced); false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);
// Writes a file whose name is raw bytes (not necessarily valid UTF-8).
bool writeRawNamed(const QByteArray &folder, const QByteArray &name, const QByteArray &bytes);

}  // namespace zd::hostile
