// Writes the seed corpora of the fuzzers: small pictures of every kind the
// picture loader may meet, small sounds of every kind the sound loader may
// meet, and sentences. Usage: zd_fuzz_seeds FOLDER (makes FOLDER/sentence,
// FOLDER/picture and FOLDER/sound).

#include "hostile_files.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <sndfile.h>

using namespace zd::hostile;

namespace {

// Raised by put() and read at the end of main for the exit status.
int failures = 0;

void put(const QString &folder, const QString &name, const QByteArray &bytes)
{
    // The makers return an empty array on failure, so empty bytes count as a failed seed and no
    // file is written for them.
    if (bytes.isEmpty() || !writeFile(folder + QLatin1Char('/') + name, bytes)) {
        QTextStream(stderr) << "cannot make " << folder << '/' << name << '\n';
        ++failures;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // Has to precede the QGuiApplication, which picks its platform plugin while being constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, since Qt removes the options it recognises from
    // argc and argv.
    if (argc != 2) {
        QTextStream(stderr) << "usage: zd_fuzz_seeds FOLDER\n";
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString sentence = root + QStringLiteral("/sentence");
    // Hides the function picture() within main, so the call below must spell out
    // zd::hostile::picture.
    const QString picture = root + QStringLiteral("/picture");
    const QString sound = root + QStringLiteral("/sound");
    // The result is not tested here; if a folder cannot be made, each put() into it fails and is
    // counted.
    for (const QString &d : {sentence, picture, sound})
        QDir().mkpath(d);

    // Sentences: file names less their extension, as bytes.
    put(sentence, "polish", "To jest piłka");
    put(sentence, "equals", "2 + 2 = 4");
    put(sentence, "one_word", "Kot");
    put(sentence, "spaces", " To  jest   pies ");
    // \x64 is the letter d: a plain d after \xF3 would be read as one more digit of that escape.
    put(sentence, "latin1", "\xB3\xF3\xBF\xEA\xB1 \xA3\xF3\x64\xBA");
    // A lead byte followed by a space, two bytes that never occur in UTF-8, and a three-byte
    // sequence lacking its last byte.
    put(sentence, "bad_utf8", "\xC5 \xFF\xFE \xE2\x82 ok");
    put(sentence, "twenty_one", "a b c d e f g h i j k l m n o p q r s t u");
    put(sentence, "only_spaces_and_equals", " = = ");
    put(sentence, "extension", ".jpg");

    // Pictures: JPEG variants, the other formats Qt reads, and broken ones.
    const QImage small = zd::hostile::picture(QSize(24, 16), 1);
    put(picture, "baseline.jpg", jpeg(small));
    // Fields left out keep their defaults; those named must follow the order of their declaration
    // in JpegOptions.
    put(picture, "progressive.jpg", jpeg(small, {.progressive = true}));
    put(picture, "cmyk.jpg", jpeg(small, {.cmyk = true}));
    put(picture, "one_pixel.jpg", jpeg(QSize(1, 1)));
    put(picture, "wide.jpg", jpeg(QSize(200, 3)));
    put(picture, "orientation6.jpg", jpeg(small, {.orientation = 6}));
    put(picture, "orientation8_progressive.jpg", jpeg(small, {.progressive = true, .orientation = 8}));
    // 65000 is 0xFDE8, so both sides are patched to FD E8. At three bytes a pixel the claimed
    // picture would take about 12.7 GB.
    put(picture, "bomb.jpg", bombJpeg(QSize(65000, 65000), false));
    put(picture, "bomb_progressive.jpg", bombJpeg(QSize(65000, 65000), true));
    // The cut falls after the frame header but before any coded picture data, as the Huffman
    // tables alone take over 400 bytes.
    put(picture, "truncated.jpg", jpeg(small).left(200));
    put(picture, "image.png", encoded(small, "png"));
    put(picture, "image.bmp", encoded(QImage(small).scaled(8, 8), "bmp"));
    put(picture, "image.ppm", encoded(QImage(small).scaled(8, 8), "ppm"));
    put(picture, "image.xpm", encoded(QImage(small).scaled(4, 4), "xpm"));
    put(picture, "image.ico", encoded(QImage(small).scaled(8, 8), "ico"));

    // Sounds: every encoding the player decodes, short, and lying headers.
    const struct {
        const char *name;
        int format, rate, channels;
    } sounds[] = {
        {"pcm16_mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1},
        {"pcm16_stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 11025, 2},
        {"pcm8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1},
        {"pcm24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 8000, 1},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1},
        {"ulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1},
        {"ima_adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 8000, 1},
        {"ms_adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 8000, 2},
        {"gsm.wav", SF_FORMAT_WAV | SF_FORMAT_GSM610, 8000, 1},
        {"extensible.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 8000, 2},
    };
    // 0.05 s is 400 frames at 8000 Hz. A format libsndfile refuses is counted as a failure and the
    // loop goes on.
    for (const auto &s : sounds)
        put(sound, s.name, wav(s.format, s.rate, s.channels, 0.05));
    put(sound, "lying_data.wav", lyingWav(LyingWav::HugeDataChunk));
    put(sound, "lying_riff.wav", lyingWav(LyingWav::HugeRiffSize));
    put(sound, "lying_channels.wav", lyingWav(LyingWav::ManyChannels));
    put(sound, "lying_rate.wav", lyingWav(LyingWav::ZeroRate));
    put(sound, "lying_fmt.wav", lyingWav(LyingWav::ShortFormatChunk));
    // 0 means every seed was written, 1 that some failed while the rest were still made; 2 is kept
    // for wrong usage.
    return failures ? 1 : 0;
}
