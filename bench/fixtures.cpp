/*
 * Draws, encodes and stores the photos, picture folders and sound that the benchmarks measure,
 * leaving alone what an earlier run has finished. prepareFixtures drives the work: the makers of
 * photos, filled folders and sound look for their result first and do the slow part only when it
 * is missing. A photo goes from detailedPicture through writeJpeg to the disk. The two big folders
 * are filled from one tiny photo, which must therefore exist before them. Fixed seeds feed the
 * random generator, so the content does not depend on the time of the run. A failure ends the
 * process.
 */
#include "fixtures.h"

#include "picture_name_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include <jpeglib.h>
#include <sndfile.h>
#include <unistd.h>

namespace zd::bench {

namespace {

// Bump when the fixtures change, so that old ones are not measured.
const QString kVersion = QStringLiteral("v1");

// It does not return, so callers use a file or an image after their check without a second one.
[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "zd bench fixtures: %s\n", qPrintable(what));
    std::exit(2);
}

// Progress goes to stderr, which leaves stdout to a caller that prints the fixtures' path there.
void say(const QString &what)
{
    std::fprintf(stderr, "zd bench fixtures: %s\n", qPrintable(what));
}

// A small, fast, reproducible generator.
struct Rng {
    // Must never be zero: shifting and xoring zero gives zero again, and every later number would
    // be 0. The constant added to the seed keeps seed 0 from starting there.
    quint64 s;
    explicit Rng(quint64 seed) : s(seed * 0x9E3779B97F4A7C15ULL + 0x1234567ULL) {}
    // Three xorshift steps renew the whole 64-bit state; the result drops its lowest 11 bits and
    // keeps the next 32.
    quint32 next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return quint32(s >> 11);
    }
    // Gives 0 to n - 1. n must be positive, as 0 would be a division by zero.
    int below(int n) { return int(next() % quint32(n)); }
    // Uses 24 bits, so the result runs from 0 up to, but not including, 1.
    double unit() { return double(next() & 0xFFFFFF) / double(0x1000000); }
};

int clamp8(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// A photo-like picture: a sky-and-ground light gradient, many overlapping
// shapes of every size with soft and hard edges, fine texture at two scales
// and a little sensor noise, so that the JPEG is about as hard to compress
// (and to decode) as a phone photo.
QImage detailedPicture(QSize size, quint64 seed)
{
    const int w = size.width();
    const int h = size.height();
    // Four bytes a pixel, so 48 MP take 192 MB. The passes below write rows as QRgb, and writeJpeg
    // hands the same rows to the encoder, so both depend on this format.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        fail(QStringLiteral("no memory for a %1 x %2 picture").arg(w).arg(h));
    Rng rng(seed);

    const double hueShift = rng.unit();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const double fy = double(y) / h;
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w;
            const double wave = std::sin(6.0 * fx + 3.0 * hueShift) * std::cos(4.0 * fy);
            // Red grows to the right and fades downwards, green grows downwards, blue shrinks
            // downwards. At the left edge, blue goes from 160 at the top to about 70 at the
            // bottom. The sums can leave 0 to 255, hence the clamping.
            const int r = int(70 + 120 * fx * (1 - fy) + 30 * wave);
            const int g = int(90 + 100 * fy + 25 * wave);
            const int b = int(160 - 90 * fy + 60 * hueShift * fx);
            line[x] = qRgb(clamp8(r), clamp8(g), clamp8(b));
        }
    }

    QPainter p(&image);
    // The side of a square of the same area, so that shapes grow with the picture: 4000 x 3000
    // gives about 3464. The first 20 shapes then have an extent of about 346 to 1386 pixels, the
    // others of about 17 to 225.
    const double scale = std::sqrt(double(w) * h);
    for (int i = 0; i < 260; ++i) {
        const QColor colour = QColor::fromHsv(rng.below(360), 40 + rng.below(200), 40 + rng.below(215),
                                              70 + rng.below(186));
        // Two shapes in three get smooth edges, the rest hard ones.
        p.setRenderHint(QPainter::Antialiasing, rng.below(3) != 0);
        p.setPen(rng.below(2) ? QPen(colour.darker(150), 1 + scale * rng.unit() * 0.004) : QPen(Qt::NoPen));
        p.setBrush(colour);
        // Many small shapes, some large ones.
        const double extent = scale * (i < 20 ? 0.1 + 0.3 * rng.unit() : 0.005 + 0.06 * rng.unit());
        // Centred roughly on a random point of the picture, so a shape may reach over the border,
        // where the painter clips it.
        const QRectF r(rng.unit() * w - extent / 2, rng.unit() * h - extent / 2, extent * (0.5 + rng.unit()),
                       extent * (0.5 + rng.unit()));
        switch (rng.below(4)) {
        case 0: p.drawEllipse(r); break;
        case 1: p.drawRect(r); break;
        case 2: {
            QPainterPath path;
            path.moveTo(r.topLeft());
            for (int k = 0; k < 5; ++k)
                path.lineTo(r.left() + rng.unit() * r.width(), r.top() + rng.unit() * r.height());
            path.closeSubpath();
            p.drawPath(path);
            break;
        }
        default:
            // Sets a pen of its own, because the one chosen above may be NoPen, with which lines
            // would not appear.
            p.setPen(QPen(colour, 1 + scale * 0.002 * rng.unit()));
            for (int k = 0; k < 12; ++k)
                p.drawLine(QPointF(r.left() + rng.unit() * r.width(), r.top() + rng.unit() * r.height()),
                           QPointF(r.left() + rng.unit() * r.width(), r.top() + rng.unit() * r.height()));
            break;
        }
    }
    // The painter has to be finished before the pixels are written directly through scanLine
    // below.
    p.end();

    // Texture at two scales (like grass, fabric or leaves) and noise.
    constexpr int kTile = 97;
    // Random tiles made once and repeated over the picture, which costs far less than new texture
    // for each pixel. Coarse values run from -12 to 12, fine ones from -6 to 6.
    int coarse[kTile * kTile], fine[kTile * kTile];
    for (int i = 0; i < kTile * kTile; ++i) {
        coarse[i] = rng.below(25) - 12;
        fine[i] = rng.below(13) - 6;
    }
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Dividing by 3 stretches each coarse value over 3 x 3 pixels, so this tile repeats every
        // 291 pixels and the fine one every 97.
        const int *coarseRow = coarse + ((y / 3) % kTile) * kTile;
        const int *fineRow = fine + (y % kTile) * kTile;
        for (int x = 0; x < w; ++x) {
            const quint32 n = rng.next();
            const int t = coarseRow[(x / 3) % kTile] + fineRow[x % kTile];
            // One random number serves all three channels, three bits each, giving -3 to 4. With
            // the lowest nine bits at 327 (101 000 111), red gets 4, green -3 and blue 2. The
            // texture t is the same for all channels and changes the lightness; this noise also
            // changes the colour.
            const int nr = int(n & 7) - 3, ng = int((n >> 3) & 7) - 3, nb = int((n >> 6) & 7) - 3;
            const QRgb c = line[x];
            line[x] = qRgb(clamp8(qRed(c) + t + nr), clamp8(qGreen(c) + t + ng), clamp8(qBlue(c) + t + nb));
        }
    }
    return image;
}

// Writes the picture as a baseline JPEG at quality 90 with 4:2:0 chroma
// subsampling and the standard Huffman tables, as cameras write them.
void writeJpeg(const QImage &image, const QString &path)
{
    // makePhoto takes any file at the final path as finished, so an incomplete one must never
    // carry that name.
    const QString part = path + QStringLiteral(".part");
    FILE *out = std::fopen(QFile::encodeName(part).constData(), "wb");
    if (!out)
        fail(QStringLiteral("cannot write %1").arg(part));
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it. The standard one prints a message and exits the process on a fatal error.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    // The fourth byte of each pixel is padding, which the encoder skips.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;  // QImage::Format_RGB32 in memory
    // Chooses its settings from in_color_space, so that must be set before. It also resets quality
    // and sampling, so those must come after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    // Brightness keeps full resolution, while each colour component has one sample for every 2 x 2
    // pixels.
    cinfo.comp_info[0].h_samp_factor = 2;  // 4:2:0
    cinfo.comp_info[0].v_samp_factor = 2;
    cinfo.comp_info[1].h_samp_factor = cinfo.comp_info[1].v_samp_factor = 1;
    cinfo.comp_info[2].h_samp_factor = cinfo.comp_info[2].v_samp_factor = 1;
    cinfo.optimize_coding = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The library's row type is not const, though it only reads here. constScanLine avoids a
        // deep copy of the shared image. jpeg_write_scanlines advances next_scanline, which ends
        // the loop.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The last buffered bytes are written only on closing, so a full disk may show up just here.
    if (std::fclose(out) != 0)
        fail(QStringLiteral("cannot write %1").arg(part));
    // QFile::rename does not replace an existing file, so the place is cleared first.
    QFile::remove(path);
    if (!QFile::rename(part, path))
        fail(QStringLiteral("cannot rename %1").arg(part));
}

// Only the file's existence is checked. A changed size, seed or drawing has no effect on a photo
// already made, unless kVersion changes too.
void makePhoto(const QString &path, QSize size, quint64 seed)
{
    if (QFileInfo(path).isFile())
        return;
    say(QStringLiteral("making %1 (%2 x %3)").arg(path).arg(size.width()).arg(size.height()));
    writeJpeg(detailedPicture(size, seed), path);
}

void makeFolder(const QString &path)
{
    // mkpath also succeeds when the folder is already there, so repeated runs pass.
    if (!QDir().mkpath(path))
        fail(QStringLiteral("cannot make the folder %1").arg(path));
}

// Ten thousand names as parents give them: a sentence of one to eight
// words with Polish letters; the number keeps them apart.
QStringList manyNames()
{
    const QStringList subjects{QStringLiteral("Kot"),       QStringLiteral("Pies"),   QStringLiteral("Żółw"),
                               QStringLiteral("Dziewczynka"), QStringLiteral("Chłopiec"), QStringLiteral("Babcia"),
                               QStringLiteral("Słoń"),      QStringLiteral("Ptaszek"), QStringLiteral("Tata"),
                               QStringLiteral("Łódka")};
    const QStringList rest{QStringLiteral("śpi"),     QStringLiteral("na"),    QStringLiteral("zielonej"),
                           QStringLiteral("łące"),    QStringLiteral("je"),    QStringLiteral("pyszne"),
                           QStringLiteral("jabłko"),  QStringLiteral("w"),     QStringLiteral("ogrodzie"),
                           QStringLiteral("pływa"),   QStringLiteral("po"),    QStringLiteral("jeziorze"),
                           QStringLiteral("czyta"),   QStringLiteral("książkę"), QStringLiteral("wieczorem")};
    QStringList names;
    // The fixed seed gives the same names on each run, which lets makeManyPictures go on with a
    // half-filled folder.
    Rng rng(77);
    for (int i = 0; i < 10000; ++i) {
        QStringList words{subjects[rng.below(int(subjects.size()))], QString::number(i)};
        // None to six further words, which may repeat; the name stays unique through i alone.
        const int more = rng.below(7);
        for (int k = 0; k < more; ++k)
            words << rest[rng.below(int(rest.size()))];
        names << words.join(QLatin1Char(' ')) + QStringLiteral(".jpg");
    }
    return names;
}

void makeManyPictures(const QString &folder, const QString &tinyPicture)
{
    // Written last, so its presence means that all names were made. Without it the loop runs again
    // and skips the names already there.
    const QString done = folder + QStringLiteral("/.complete");
    if (QFileInfo(done).isFile())
        return;
    say(QStringLiteral("making %1 (10,000 pictures)").arg(folder));
    makeFolder(folder);
    // The names share one file's data where links work, so changing one picture in place would
    // change them all.
    const QByteArray source = QFile::encodeName(tinyPicture);
    for (const QString &name : manyNames()) {
        if (checkPictureName(name).fault != PictureNameCheck::None)
            fail(QStringLiteral("a badly named picture: %1").arg(name));
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            continue;
        // The same small picture under every name, as a hard link where the
        // file system allows it.
        if (::link(source.constData(), QFile::encodeName(path).constData()) != 0 && !QFile::copy(tinyPicture, path))
            fail(QStringLiteral("cannot make %1").arg(path));
    }
    // Opening for writing creates the marker; it stays empty, as only its existence counts.
    QFile f(done);
    if (!f.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1").arg(done));
}

// Five seconds of a voice-like sound: a gliding pitch with harmonics, cut
// into syllables, over a little breath noise.
void makeSentenceWav(const QString &path)
{
    if (QFileInfo(path).isFile())
        return;
    say(QStringLiteral("making %1").arg(path));
    constexpr int rate = 44100, channels = 2, seconds = 5;
    // 220,500 frames, which make 441,000 samples in two channels.
    constexpr int frames = rate * seconds;
    std::vector<qint16> pcm;
    pcm.reserve(std::size_t(frames) * channels);
    Rng rng(5);
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double pitch = 140 + 40 * std::sin(2 * std::numbers::pi * 0.7 * t);
        // The phase is added up step by step, because the pitch glides between 100 and 180 Hz.
        // Computing it afresh as pitch times t would bend the pitch wrongly.
        phase += 2 * std::numbers::pi * pitch / rate;
        // The negative half of the wave becomes silence, so syllables of 1/7 second alternate with
        // pauses of the same length.
        const double syllable = std::max(0.0, std::sin(2 * std::numbers::pi * 3.5 * t));
        double v = 0;
        for (int k = 1; k <= 6; ++k)
            v += std::sin(k * phase) / k;
        // The six harmonics add up to at most 2.45, so the value stays below 0.35 * 2.45 + 0.01,
        // about 0.87, and the clamp is only a guard.
        v = 0.35 * syllable * v + 0.02 * (rng.unit() - 0.5);
        const auto sample = qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
        // Both channels get the same sample, interleaved left and right.
        pcm.push_back(sample);
        pcm.push_back(sample);
    }
    // Written beside its place and renamed, so that an interrupted run
    // never leaves half a file to be taken for the fixture.
    const QString part = path + QStringLiteral(".part");
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *f = sf_open(QFile::encodeName(part).constData(), SFM_WRITE, &info);
    if (!f)
        fail(QStringLiteral("cannot write %1").arg(part));
    // The count is in frames, not samples, so it is compared with frames and not with pcm.size().
    const bool written = sf_writef_short(f, pcm.data(), frames) == frames;
    // sf_close stands first, so the file is closed even after a short write.
    if (sf_close(f) != 0 || !written)
        fail(QStringLiteral("cannot write %1").arg(part));
    if (!QFile::rename(part, path))
        fail(QStringLiteral("cannot rename %1").arg(part));
}

}  // namespace

QSize photoSize(int megapixels)
{
    // Each entry of kPhotoMegapixels needs a case here. Another number gives an invalid size, of
    // which no image can be made, so detailedPicture would end the run.
    switch (megapixels) {
    case 1: return {1152, 864};    // 1.0 MP, 4:3
    case 12: return {4000, 3000};  // a 12 MP phone, 4:3
    case 24: return {6000, 4000};  // a 24 MP camera, 3:2
    case 48: return {8000, 6000};  // a 48 MP phone, 4:3
    default: return {};
    }
}

QString fixturesRoot()
{
    // An empty variable counts as unset. The fallback is a macro set by the build, which must be a
    // string literal.
    const QString env = qEnvironmentVariable("ZD_BENCH_FIXTURES");
    return env.isEmpty() ? QStringLiteral(ZD_BENCH_FIXTURES_DIR) : env;
}

QStringList libraryNames()
{
    return {QStringLiteral("Pies biega po zielonej łące.jpg"), QStringLiteral("Kot śpi na ciepłym kocu.jpg"),
            QStringLiteral("Dzieci budują zamek z piasku.jpg"), QStringLiteral("Mama piecze szarlotkę w kuchni.jpg"),
            QStringLiteral("Żółty tramwaj jedzie przez most.jpg"), QStringLiteral("Babcia czyta wnukom bajkę.jpg")};
}

QString Fixtures::photo(int megapixels) const
{
    // Padded to two digits: 1 gives photo_01mp.jpg.
    return root + QStringLiteral("/photo_%1mp.jpg").arg(megapixels, 2, 10, QLatin1Char('0'));
}
QString Fixtures::largeLibraryHome() const { return root + QStringLiteral("/large"); }
QString Fixtures::smallLibraryHome() const { return root + QStringLiteral("/small"); }
QString Fixtures::manyPictures(int which) const { return root + QStringLiteral("/many_%1").arg(which); }
QString Fixtures::sentenceWav() const { return root + QStringLiteral("/zdanie_5s.wav"); }

Fixtures prepareFixtures(const QString &root)
{
    Fixtures f;
    f.root = root + QLatin1Char('/') + kVersion;
    makeFolder(f.root);
    // The size doubles as the seed, so each photo has its own content.
    for (int mp : kPhotoMegapixels)
        makePhoto(f.photo(mp), photoSize(mp), quint64(mp));

    const QStringList names = libraryNames();
    makeFolder(f.largeLibrary());
    makeFolder(f.smallLibrary());
    for (int i = 0; i < names.size(); ++i) {
        // Both libraries use the same seed. The drawing asks for the same random shapes at either
        // size, so a small picture shows much the same scene as its large namesake, and mainly the
        // number of pixels differs.
        makePhoto(f.largeLibrary() + QLatin1Char('/') + names[i], photoSize(24), quint64(100 + i));
        makePhoto(f.smallLibrary() + QLatin1Char('/') + names[i], QSize(800, 600), quint64(100 + i));
    }

    const QString tiny = f.root + QStringLiteral("/tiny.jpg");
    // Must come before the two folders below, which link to this file or copy it.
    makePhoto(tiny, QSize(64, 48), 9);
    makeManyPictures(f.manyPictures(0), tiny);
    makeManyPictures(f.manyPictures(1), tiny);
    makeSentenceWav(f.sentenceWav());
    return f;
}

}  // namespace zd::bench
