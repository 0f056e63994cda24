#pragma once
// The benchmarks' fixtures, made by the benchmarks themselves and kept in
// the build folder: large photos of detailed content, picture libraries of
// large and of small pictures, a folder of 10,000 pictures and a spoken
// sentence of 5 seconds. What is already there is used as it is.

#include <QSize>
#include <QString>
#include <QStringList>

namespace zd::bench {

// The photo sizes measured, in megapixels, and their pixel sizes.
inline constexpr int kPhotoMegapixels[] = {1, 12, 24, 48};
QSize photoSize(int megapixels);

// The shown size of a picture: the exercise window's picture area.
inline constexpr int kBoxWidth = 385;
inline constexpr int kBoxHeight = 377;

struct Fixtures {
    QString root;

    // One photo of the given size (quality 90, 4:2:0, baseline).
    QString photo(int megapixels) const;
    // A working folder whose "Zasoby" is a picture library: six 24 MP
    // photos named as sentences, or the same names as small pictures.
    QString largeLibraryHome() const;
    QString smallLibraryHome() const;
    QString largeLibrary() const { return largeLibraryHome() + QStringLiteral("/Zasoby"); }
    QString smallLibrary() const { return smallLibraryHome() + QStringLiteral("/Zasoby"); }
    // Two folders of the same 10,000 well-named pictures (0 and 1), so that
    // a folder check can change folders every time.
    QString manyPictures(int which) const;
    // A 5 s spoken-sentence-like WAV (44.1 kHz, 16-bit stereo).
    QString sentenceWav() const;
};

// The fixtures' folder: $ZD_BENCH_FIXTURES, else the one in the build folder.
QString fixturesRoot();

// Makes whatever is missing under `root` (saying so on stderr) and gives
// the paths. Fails with a message and exit code 2 when it cannot write.
Fixtures prepareFixtures(const QString &root = fixturesRoot());

// The pictures of the libraries, as file names.
QStringList libraryNames();

}  // namespace zd::bench
