// Reading a photo for the editor: a JPEG cut short told from a whole one
// however it was written, the size read from the header and too many
// pixels refused before anything is decoded, and HEIC shown upright by its
// own transforms.

#include "editor_fixture.h"
#include "heic.h"
#include "hostile_files.h"
#include "picture_loader.h"
#include "photo.h"
#include "photos.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

using namespace zd;
using namespace zd::test;
namespace h = zd::hostile;

namespace {

// The thresholds leave room for what lossy JPEG or HEVC coding does to a pure colour, so an exact
// match is never asked for. Green is not compared.
bool isBlue(QColor c) { return c.blue() > 200 && c.red() < 60; }
bool isRed(QColor c) { return c.red() > 200 && c.blue() < 60; }

// Checks that the marked picture's blue corner is where `corner` says (0 or
// 1 per axis) and the opposite corner is red.
void checkMarkedCorner(const QImage &image, QPoint corner)
{
    const int w = image.width(), h = image.height();
    // The point lies a sixteenth of each side in from the corner, clear of edge blur. For a 400 ×
    // 300 picture, corner (0, 0) gives (25, 18) and corner (1, 1) gives (374, 281).
    const QPoint marker(corner.x() ? w - 1 - w / 16 : w / 16, corner.y() ? h - 1 - h / 16 : h / 16);
    // The marker mirrored through the centre: (25, 18) becomes (374, 281).
    const QPoint opposite(w - 1 - marker.x(), h - 1 - marker.y());
    // A failing check returns from this helper only. The calling test is marked as failed but runs
    // on.
    QVERIFY2(isBlue(image.pixelColor(marker)), "the blue corner is where the photo is turned to");
    QVERIFY(isRed(image.pixelColor(opposite)));
}

// A phone's motion photo: a short video after the picture's end marker,
// holding bytes that look like markers themselves.
QByteArray videoAfterTheEnd()
{
    // The length is passed because the literal holds zero bytes. It is also the box's own size,
    // 0x18 = 24. The literal is split after \x18 because the "f" that follows would be read as
    // another hex digit.
    QByteArray video("\0\0\0\x18" "ftypmp42\0\0\0\0mp42isom", 24);
    // 37 is odd, so the low byte runs through all 256 values before repeating, and 0xFF turns up
    // again and again, each time followed by 0x24.
    for (int i = 0; i < 4000; ++i)
        video.append(char((i * 37) & 0xFF));
    // A start, a scan header and an end marker in the video's last ten bytes: a search for the
    // last end marker would stop here and not at the picture's. Two more bytes follow, so the file
    // does not finish on a marker either.
    video.append("\xFF\xD8\xFF\xDA\x00\x02\xFF\xD9\x12\x34", 10);
    return video;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first, to fill the rows of
// the test it is named after. The temporary folder lives as long as the test object, so files of
// earlier rows and tests stay in it.
class TestPhoto : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Returns the full path, ready for PhotoReader or preparePhoto. The name matters to the
    // callers, since the fault texts they compare quote it.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }

private slots:
    void aJpegCutShortIsToldFromAWholeOne_data()
    {
        QTest::addColumn<QByteArray>("whole");
        QTest::addColumn<qsizetype>("pictureEnd");  // where the JPEG's end marker ends
        const QSize size(640, 480);
        // For these rows the picture ends where the bytes end. Only the video row, added by hand
        // below, has a pictureEnd smaller than its size.
        auto row = [](const char *name, const QByteArray &jpeg) { QTest::newRow(name) << jpeg << jpeg.size(); };
        row("Qt's writer", jpegBytes(markedPicture(size)));
        row("baseline", h::jpeg(size));
        row("progressive", h::jpeg(size, {.progressive = true}));
        row("CMYK", h::jpeg(size, {.cmyk = true}));
        row("Exif orientation", h::jpeg(size, {.orientation = 6}));
        row("restart markers", h::jpeg(size, {.restartRows = 1}));
        row("progressive, restart markers", h::jpeg(size, {.progressive = true, .restartRows = 2}));
        QByteArray filled = h::jpeg(size);
        // Takes off the two-byte end marker and puts it back behind two extra 0xFF bytes, which
        // JPEG allows before any marker.
        filled.chop(2);
        filled.append("\xFF\xFF\xFF\xD9", 4);
        row("fill bytes before the end", filled);
        const QByteArray motion = h::jpeg(size);
        QTest::newRow("a video after the end") << motion + videoAfterTheEnd() << motion.size();
    }

    void aJpegCutShortIsToldFromAWholeOne()
    {
        QFETCH(QByteArray, whole);
        QFETCH(qsizetype, pictureEnd);
        QVERIFY(isWholeJpeg(whole));
        // The whole file must pass both ways: as bytes through isWholeJpeg() and from the disk
        // through PhotoReader, so that a check which refuses too much fails here.
        PhotoReader reader(write(QStringLiteral("cały.jpg"), whole));
        QCOMPARE(reader.fault(), PhotoFault::None);
        QVERIFY(!reader.decode(QSize(64, 48)).isNull());
        // What comes after the picture's end does not matter.
        QVERIFY(isWholeJpeg(whole.left(pictureEnd + 10)));

        // Cut anywhere in its picture, its end marker included.
        for (const qsizetype cut : {pictureEnd / 3, pictureEnd / 2, pictureEnd * 9 / 10, pictureEnd - 2, pictureEnd - 1}) {
            // The last two cuts are the narrow ones. pictureEnd - 2 keeps all the picture data and
            // loses only the end marker, and pictureEnd - 1 leaves the marker's 0xFF without its
            // 0xD9. Both must count as cut.
            const QByteArray part = whole.left(cut);
            QVERIFY2(!isWholeJpeg(part), qPrintable(QStringLiteral("cut at %1 of %2").arg(cut).arg(pictureEnd)));
            PhotoReader cutReader(write(QStringLiteral("ucięty.jpg"), part));
            // The fault is asked for before decode() is called, so a cut file has to be known as
            // such without a decoding by the caller.
            QCOMPARE(cutReader.fault(), PhotoFault::Truncated);
            QVERIFY(cutReader.decode(QSize(64, 48)).isNull());
            QVERIFY2(cutReader.faultText().contains(QStringLiteral("Zdjęcie „ucięty.jpg” jest niekompletne")),
                     qPrintable(cutReader.faultText()));
        }
    }

    void aCutJpegIsAGreyPictureToQtsReader()
    {
        // Why the editor looks for the end itself: Qt's reader gives a cut
        // JPEG as a picture whose missing part is grey, with a warning only.
        const QByteArray whole = jpegBytes(markedPicture(QSize(600, 600)));
        // A JPEG written in one pass stores its rows from the top down, so losing the last third
        // of the bytes loses the bottom of the picture.
        const QString path = write(QStringLiteral("dwie trzecie.jpg"), whole.left(whole.size() * 2 / 3));
        const QImage shown = loadPicture(path, QSize(600, 600));
        QVERIFY(!shown.isNull());
        // Ten rows above the bottom edge, well inside the lost part.
        const QColor bottom = shown.pixelColor(300, 590);
        // Grey has its channels about equal, while the red drawn there would put red far above
        // green.
        QVERIFY2(!isRed(bottom) && qAbs(bottom.red() - bottom.green()) < 10, "the missing part is grey");
    }

    void tooManyPixelsAreRefusedFromTheHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("upright");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("told");
        // The figure told is width times height in millions: 40000 × 40000 is 1,600,000,000
        // pixels, so 1600 Mpx.
        QTest::newRow("PNG 40000 × 40000") << pngClaiming(QSize(40000, 40000)) << QSize(40000, 40000) << true
                                           << "40000 × 40000 pikseli, czyli 1600 Mpx, a najwięcej można dodać 200 Mpx";
        QTest::newRow("JPEG 30000 × 30000") << h::bombJpeg(QSize(30000, 30000), false) << QSize(30000, 30000) << true
                                            << "30000 × 30000 pikseli, czyli 900 Mpx";
        // 20000 × 10001 is 200,020,000 pixels. The text says 201 and not 200, so the count is
        // rounded up and never reads as equal to the limit it breaks.
        QTest::newRow("progressive JPEG, one row too many")
            << h::bombJpeg(QSize(20000, 10001), true) << QSize(20000, 10001) << true << "czyli 201 Mpx";
        // The limit itself is still allowed, so the comparison has to be "more than", not "at
        // least".
        QTest::newRow("JPEG of 200 Mpx exactly") << h::bombJpeg(QSize(20000, 10000), false) << QSize(20000, 10000) << false
                                                 << "";
        // Without an HEVC encoder these rows are left out, and the PNG and JPEG rows still run.
        if (canMakeHeic()) {
            const QByteArray heic = heicBytes(markedPicture(QSize(64, 48)));
            QTest::newRow("HEIC 20000 × 15000") << heicClaiming(heic, QSize(20000, 15000)) << QSize(20000, 15000) << true
                                                << "20000 × 15000 pikseli, czyli 300 Mpx";
            // libheif itself gives no size past 32768 on a side.
            QTest::newRow("HEIC 40000 × 40000") << heicClaiming(heic, QSize(40000, 40000)) << QSize() << true
                                                << "najwięcej można dodać 200 Mpx";
        }
    }

    void tooManyPixelsAreRefusedFromTheHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, upright);
        QFETCH(bool, refused);
        QFETCH(QString, told);
        // Guards against a row whose bytes could not be made, which would otherwise fail further
        // down as a reader's fault.
        QVERIFY(!bytes.isEmpty());
        // Only the header is read here: a refused photo is never decoded,
        // and the one of exactly the limit is not decoded by this test.
        PhotoReader reader(write(QStringLiteral("duże"), bytes));
        // For the HEIC row with no size the expected value is an invalid QSize, yet the fault must
        // still be TooManyPixels.
        QCOMPARE(reader.uprightSize(), upright);
        QCOMPARE(reader.fault(), refused ? PhotoFault::TooManyPixels : PhotoFault::None);
        if (!refused)
            return;
        // Asking for a small result must not get round the limit.
        QVERIFY(reader.decode(QSize(100, 100)).isNull());
        QVERIFY2(reader.faultText().startsWith(QStringLiteral("Zdjęcie „duże” jest za duże: ")), qPrintable(reader.faultText()));
        QVERIFY2(reader.faultText().contains(told), qPrintable(reader.faultText()));
    }

    void aFileLargerThanAnyPhotoIsNotRead()
    {
        // A sparse file: a gibibyte and a byte, taking no room on the disk.
        const QString path = dir.filePath(QStringLiteral("ogromny.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file starts with a good JPEG, so its size alone can be the reason for refusing it.
        QVERIFY(file.write(jpegBytes(markedPicture(QSize(64, 48)))) > 0);
        // One byte over the limit is the smallest file that must be refused.
        QVERIFY(file.resize(MaxPhotoFileBytes + 1));
        file.close();
        PhotoReader reader(path);
        QCOMPARE(reader.fault(), PhotoFault::TooLargeFile);
        QVERIFY(reader.decode(QSize(64, 48)).isNull());
        QCOMPARE(reader.faultText(), QStringLiteral("Plik „ogromny.jpg” jest za duży jak na zdjęcie (ponad 1024 MB)."));
        // Removed at once, because the folder is kept until the whole test program ends.
        QVERIFY(file.remove());
    }

    void heicIsShownUprightByItsTransforms_data()
    {
        QTest::addColumn<int>("orientation");  // as Exif numbers it
        QTest::addColumn<QSize>("upright");
        QTest::addColumn<QPoint>("markerCorner");  // where the blue corner ends up
        QTest::newRow("as stored") << 1 << QSize(400, 300) << QPoint(0, 0);
        QTest::newRow("upside down") << 3 << QSize(400, 300) << QPoint(1, 1);
        // Turning by a quarter swaps the sides. The blue corner lands top right here and in the
        // mirrored row alike, and the size tells the two apart.
        QTest::newRow("turned right") << 6 << QSize(300, 400) << QPoint(1, 0);
        QTest::newRow("turned left") << 8 << QSize(300, 400) << QPoint(0, 1);
        QTest::newRow("mirrored") << 2 << QSize(400, 300) << QPoint(1, 0);
    }

    void heicIsShownUprightByItsTransforms()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, upright);
        QFETCH(QPoint, markerCorner);
        if (!canMakeHeic())
            QSKIP("libheif has no HEVC encoder here (libheif-plugin-x265) to make the HEIC");
        const QByteArray heic = heicBytes(markedPicture(QSize(400, 300)), orientation);
        QVERIFY(!heic.isEmpty());
        const QString path = write(QStringLiteral("IMG_0001.HEIC"), heic);

        PhotoReader reader(path);
        QCOMPARE(reader.fault(), PhotoFault::None);
        QCOMPARE(reader.uprightSize(), upright);
        // The size asked for is in upright terms: for "turned right", 300 × 400 is asked for as
        // 150 × 200. A reader that scaled before turning and mixed up the sides would fail the
        // next check.
        const QImage shown = reader.decode(upright / 2);
        QCOMPARE(shown.size(), upright / 2);
        checkMarkedCorner(shown, markerCorner);

        // Stored as any photo is: a JPEG, upright, with no tag to turn it.
        const PreparedPhoto prepared = preparePhoto(path);
        QCOMPARE(prepared.size, upright);
        QBuffer stored;
        stored.setData(prepared.jpeg);
        // QImageReader opens the buffer itself, so the data has to be set before.
        QImageReader storedReader(&stored);
        QCOMPARE(storedReader.format(), QByteArray("jpeg"));
        QCOMPARE(storedReader.transformation(), QImageIOHandler::TransformationNone);
        // QImageReader does not turn a picture unless told to, so the corner shows that the stored
        // pixels themselves are upright.
        checkMarkedCorner(storedReader.read(), markerCorner);
    }

    void aTransparentHeicIsLaidOnWhite()
    {
        if (!canMakeHeic())
            QSKIP("libheif has no HEVC encoder here (libheif-plugin-x265) to make the HEIC");
        QImage drawing(200, 100, QImage::Format_ARGB32);
        drawing.fill(Qt::transparent);
        // The painter is a temporary and ends with this statement, so the drawing is finished
        // before it is encoded.
        QPainter(&drawing).fillRect(QRect(0, 0, 50, 100), Qt::blue);
        const PreparedPhoto prepared = preparePhoto(write(QStringLiteral("rysunek.heic"), heicBytes(drawing, 1, true)));
        QCOMPARE(prepared.size, QSize(200, 100));
        const QImage stored = QImage::fromData(prepared.jpeg, "JPEG");
        // This point is right of the 50-pixel blue band, where the drawing is transparent. JPEG
        // has no transparency, and the colour under fully transparent pixels is black, so dropping
        // the alpha would give black here.
        QVERIFY(stored.pixelColor(150, 50).lightness() > 240);
        QVERIFY(isBlue(stored.pixelColor(20, 50)));
    }

    void whatIsNoPhotoIsUnreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("to nie jest zdjęcie");
        QTest::newRow("noise") << h::garbage(5000, 7);
        // 300 bytes keep the PNG signature and header, so the file is still recognised and its
        // size known, but the picture data breaks off.
        QTest::newRow("PNG cut short") << h::encoded(markedPicture(QSize(600, 400)), "png").left(300);
        QTest::newRow("a HEIF box with no picture") << QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24);
    }

    void whatIsNoPhotoIsUnreadable()
    {
        QFETCH(QByteArray, bytes);
        const QString path = write(QStringLiteral("zepsute.jpg"), bytes);
        PhotoReader reader(path);
        // Decoded before the fault is asked for, unlike in the tests above: damage in the picture
        // data may show only when it is decoded.
        QVERIFY(reader.decode(QSize(100, 100)).isNull());
        QCOMPARE(reader.fault(), PhotoFault::Unreadable);
        QCOMPARE(reader.faultText(), QStringLiteral("Nie udało się odczytać zdjęcia „zepsute.jpg”. To nie jest obraz "
                                                    "albo plik jest uszkodzony."));
        // The failure comes back in the result: no JPEG, the reader's own text in problem, and the
        // path in source to tell which photo it was.
        const PreparedPhoto prepared = preparePhoto(path);
        QVERIFY(prepared.jpeg.isEmpty());
        QCOMPARE(prepared.problem, reader.faultText());
        QCOMPARE(prepared.source, path);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestPhoto)
#include "tst_photo.moc"
