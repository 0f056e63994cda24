// Loading a library picture for the picture area: decoded at the size it is
// shown (never at full size), upright as the camera's orientation tag asks,
// and nothing at all for a file that is not a readable picture.

#include "picture_loader.h"
#include "photos.h"

using namespace zd;
using namespace zd::test;

#include <QtTest>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

namespace {

const QSize kBox(385, 377);

bool isBlue(QColor c) { return c.blue() > 200 && c.red() < 60; }
bool isRed(QColor c) { return c.red() > 200 && c.blue() < 60; }

}  // namespace

class TestObrazek : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(path));
        return path;
    }

private slots:
    void decodedAtShownSizeUpright_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<int>("orientation");  // 0: no tag
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QPoint>("markerCorner");  // where the blue corner ends up (0 or 1 per axis)
        QTest::newRow("landscape") << QSize(800, 600) << 0 << QSize(385, 288) << QPoint(0, 0);
        QTest::newRow("portrait") << QSize(300, 600) << 0 << QSize(188, 377) << QPoint(0, 0);
        QTest::newRow("small is enlarged") << QSize(100, 50) << 0 << QSize(385, 192) << QPoint(0, 0);
        QTest::newRow("tag: upright") << QSize(800, 400) << 1 << QSize(385, 192) << QPoint(0, 0);
        QTest::newRow("tag: turned right") << QSize(800, 400) << 6 << QSize(188, 377) << QPoint(1, 0);
        QTest::newRow("tag: upside down") << QSize(800, 400) << 3 << QSize(385, 192) << QPoint(1, 1);
        QTest::newRow("tag: turned left") << QSize(800, 400) << 8 << QSize(188, 377) << QPoint(0, 1);
    }

    void decodedAtShownSizeUpright()
    {
        QFETCH(QSize, stored);
        QFETCH(int, orientation);
        QFETCH(QSize, shown);
        QFETCH(QPoint, markerCorner);
        QByteArray bytes = jpegBytes(markedPicture(stored));
        if (orientation != 0)
            bytes = withOrientation(bytes, orientation);
        const QString path = write(QStringLiteral("Zdjęcie %1.jpg").arg(QTest::currentDataTag()), bytes);

        const QImage image = loadPicture(path, kBox);
        QCOMPARE(image.size(), shown);
        // A point well inside the corner where the marker must be, and the
        // opposite corner.
        const int w = image.width(), h = image.height();
        const QPoint marker(markerCorner.x() ? w - 1 - w / 16 : w / 16, markerCorner.y() ? h - 1 - h / 16 : h / 16);
        const QPoint opposite(w - 1 - marker.x(), h - 1 - marker.y());
        QVERIFY2(isBlue(image.pixelColor(marker)), "the picture is turned as its tag says");
        QVERIFY(isRed(image.pixelColor(opposite)));
    }

    void unreadableFileGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text named like a picture") << QByteArray("to nie jest obrazek\n");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("only the start marker") << QByteArray("\xFF\xD8\xFF", 3);
    }

    void unreadableFileGivesNothing()
    {
        QFETCH(QByteArray, bytes);
        const QString path = write(QStringLiteral("Zły plik %1.jpg").arg(QTest::currentDataTag()), bytes);
        QVERIFY(loadPicture(path, kBox).isNull());
    }

    void missingFileGivesNothing()
    {
        QVERIFY(loadPicture(dir.filePath(QStringLiteral("Nie ma mnie.jpg")), kBox).isNull());
        QVERIFY(loadPicture(dir.path(), kBox).isNull());  // a folder
    }

    void largePhotoIsNeverDecodedAtFullSize()
    {
        // A 24-megapixel photo as a phone takes it. Decoded at full size it
        // needs 96 MB; the reader is held to 16 MB here, which a decode at
        // the shown size keeps well within and a full decode cannot.
        QImage photo(6000, 4000, QImage::Format_RGB32);
        photo.fill(QColor(40, 160, 90));
        QPainter(&photo).fillRect(QRect(0, 0, 1500, 1000), Qt::blue);
        const QString path = write(QStringLiteral("Duże zdjęcie.jpg"), jpegBytes(photo));
        photo = QImage();

        const int before = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(16);
        const QImage full = QImageReader(path).read();
        const QImage shown = loadPicture(path, kBox);
        QImageReader::setAllocationLimit(before);

        QVERIFY2(full.isNull(), "the limit stops a full-size decode");
        QCOMPARE(shown.size(), QSize(385, 256));
        QVERIFY(isBlue(shown.pixelColor(20, 20)));
    }

    void fittedSize_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("wide") << QSize(4000, 1000) << QSize(385, 96);
        QTest::newRow("tall") << QSize(1000, 4000) << QSize(94, 377);
        QTest::newRow("same aspect as the box") << QSize(770, 754) << QSize(385, 377);
        QTest::newRow("a thread of a picture") << QSize(100000, 1) << QSize(385, 1);
        QTest::newRow("nothing") << QSize() << QSize();
    }

    void fittedSize()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, fitted);
        QCOMPARE(fittedPictureSize(source, kBox), fitted);
    }
};

QTEST_MAIN(TestObrazek)
#include "tst_picture_loader.moc"
