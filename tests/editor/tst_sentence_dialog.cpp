// The sentence dialog as it shows itself at every letter size of the
// desktop: the photo whole, scaled to fit its place (a wide one and a tall
// one, the dialog at its size and squeezed onto a netbook's screen), and
// every word chip, chosen or not, wide and tall enough for its word.
//
// Run offscreen and on an X server under Openbox (run_under_wm.sh), where
// the window manager sizes the dialog. With ZD_SENTENCE_PICTURES naming a
// folder, the dialog is saved there at each letter size to be looked at.

#include "sentence_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

using namespace zd;

namespace {

// A photo with a frame of its own colour at its edges, so that a cut edge
// shows: red at the top and bottom rows, blue at the left and right ones.
QImage framedPhoto(QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(QColor(0x80, 0xc0, 0x80));
    QPainter painter(&photo);
    painter.fillRect(0, 0, size.width(), 4, Qt::red);
    painter.fillRect(0, size.height() - 4, size.width(), 4, Qt::red);
    painter.fillRect(0, 4, 4, size.height() - 8, Qt::blue);
    painter.fillRect(size.width() - 4, 4, 4, size.height() - 8, Qt::blue);
    return photo;
}

// Whether the colour shows in the row (or column) of the image.
bool rowHas(const QImage &image, int y, QColor colour)
{
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
            && std::abs(c.blue() - colour.blue()) < 40)
            return true;
    }
    return false;
}

bool columnHas(const QImage &image, int x, QColor colour)
{
    return rowHas(image.transformed(QTransform().rotate(90)), x, colour);
}

}  // namespace

class TestSentenceDialog : public QObject {
    Q_OBJECT

    QFont m_font;

private slots:
    void initTestCase() { m_font = QApplication::font(); }
    void cleanup() { QApplication::setFont(m_font); }

    void thePhotoIsShownWhole_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("dialog");  // empty: as designed
        for (int points : {8, 11, 16, 24}) {
            QTest::addRow("wide, %d pt", points) << points << QSize(480, 320) << QSize();
            QTest::addRow("tall, %d pt", points) << points << QSize(240, 320) << QSize();
            QTest::addRow("wide on a netbook, %d pt", points) << points << QSize(480, 320) << QSize(660, 560);
            QTest::addRow("tall on a netbook, %d pt", points) << points << QSize(240, 320) << QSize(660, 560);
        }
    }

    // What the preview shows: the photo's four edges and its shape.
    void thePhotoIsShownWhole()
    {
        QFETCH(int, points);
        QFETCH(QSize, photo);
        QFETCH(QSize, dialog);
        QFont font = m_font;
        font.setPointSize(points);
        QApplication::setFont(font);
        SentenceDialog shown(framedPhoto(photo), QStringLiteral("IMG_0001.jpg"), QStringLiteral("Ola je truskawki"),
                             QStringLiteral("Dodaj"));
        if (dialog.isValid())
            shown.resize(dialog);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QTest::qWait(50);
        auto *preview = shown.findChild<QLabel *>(QStringLiteral("LObrazek"));
        // The photo's place is its own: the file's name and everything
        // else below it, none of them over it.
        for (QWidget *below : {static_cast<QWidget *>(shown.findChild<QLabel *>(QStringLiteral("LPlik"))),
                               static_cast<QWidget *>(shown.findChild<QLineEdit *>(QStringLiteral("EZdanie")))})
            QVERIFY2(below->geometry().top() >= preview->geometry().bottom(),
                     qPrintable(QStringLiteral("%1 at %2, the photo to %3")
                                    .arg(below->objectName())
                                    .arg(below->geometry().top())
                                    .arg(preview->geometry().bottom())));
        const QImage seen = preview->grab().toImage();
        // The rows and columns the photo takes in the label.
        int top = -1, bottom = -1, left = -1, right = -1;
        for (int y = 0; y < seen.height(); ++y) {
            if (rowHas(seen, y, QColor(0x80, 0xc0, 0x80))) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        for (int x = 0; x < seen.width(); ++x) {
            if (columnHas(seen, x, QColor(0x80, 0xc0, 0x80))) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        QVERIFY2(top > 0 && left > 0, qPrintable(QStringLiteral("%1 %2").arg(top).arg(left)));
        // Its red top and bottom and blue sides are all there.
        QVERIFY2(rowHas(seen, top - 1, Qt::red) || rowHas(seen, top - 2, Qt::red), "the top is cut off");
        QVERIFY2(rowHas(seen, bottom + 1, Qt::red) || rowHas(seen, bottom + 2, Qt::red), "the bottom is cut off");
        QVERIFY2(columnHas(seen, left - 1, Qt::blue) || columnHas(seen, left - 2, Qt::blue), "the left is cut off");
        QVERIFY2(columnHas(seen, right + 1, Qt::blue) || columnHas(seen, right + 2, Qt::blue), "the right is cut off");
        // Its shape kept, at a size worth looking at: a 600-pixel screen
        // with large letters leaves the photo no more than about 100 rows.
        const double shownRatio = double(right - left + 1) / double(bottom - top + 1);
        const double photoRatio = double(photo.width() - 8) / double(photo.height() - 8);
        QVERIFY2(std::abs(shownRatio - photoRatio) < 0.06 * photoRatio,
                 qPrintable(QStringLiteral("%1 against %2").arg(shownRatio).arg(photoRatio)));
        QVERIFY2(bottom - top >= 100, qPrintable(QString::number(bottom - top)));
        if (const QString pictures = qEnvironmentVariable("ZD_SENTENCE_PICTURES"); !pictures.isEmpty())
            shown.grab().save(QStringLiteral("%1/zdanie-%2.png").arg(pictures, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u',')));
    }

    void everyChipHoldsItsWord_data()
    {
        QTest::addColumn<int>("points");
        for (int points : {7, 9, 11, 14, 18, 24, 32})
            QTest::addRow("%d pt", points) << points;
    }

    // Every chip, chosen or not, is as wide as its word with the padding
    // around it, and as tall, within the row of chips.
    void everyChipHoldsItsWord()
    {
        QFETCH(int, points);
        QFont font = m_font;
        font.setPointSize(points);
        QApplication::setFont(font);
        SentenceDialog dialog(framedPhoto(QSize(480, 320)), QStringLiteral("IMG_0001.jpg"),
                              QStringLiteral("Ola je pyszne truskawki z bitą śmietaną"), QStringLiteral("Dodaj"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *chips = dialog.findChild<QListWidget *>(QStringLiteral("ListaSzyk"));
        QCOMPARE(chips->count(), 7);
        const QFontMetrics metrics(chips->font());
        for (int chosen = -1; chosen < chips->count(); ++chosen) {
            chips->setCurrentRow(chosen);
            QTest::qWait(chosen < 0 ? 50 : 5);
            for (int i = 0; i < chips->count(); ++i) {
                QListWidgetItem *item = chips->item(i);
                chips->scrollToItem(item);
                const QRect chip = chips->visualItemRect(item);
                const QString where = QStringLiteral("„%1” (%2 chosen): %3 × %4 at %5")
                                          .arg(item->text())
                                          .arg(chosen)
                                          .arg(chip.width())
                                          .arg(chip.height())
                                          .arg(chip.top());
                // The word, its padding of 8 pixels at each side and the
                // chosen chip's border of 2.
                QVERIFY2(chip.width() >= metrics.horizontalAdvance(item->text()) + 2 * 8 + 2 * 2, qPrintable(where));
                QVERIFY2(chip.height() >= metrics.height() + 2 * 2 + 2 * 2, qPrintable(where));
                QVERIFY2(chip.top() >= 0 && chip.bottom() < chips->viewport()->height(), qPrintable(where));
            }
        }
        if (const QString pictures = qEnvironmentVariable("ZD_SENTENCE_PICTURES"); !pictures.isEmpty()) {
            chips->setCurrentRow(3);
            chips->scrollToItem(chips->item(3));
            dialog.grab().save(QStringLiteral("%1/szyk-%2.png").arg(pictures).arg(points));
        }
    }
};

QTEST_MAIN(TestSentenceDialog)
#include "tst_sentence_dialog.moc"
