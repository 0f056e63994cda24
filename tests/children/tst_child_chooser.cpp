// The pictures children are known by, and the chooser "Kto ćwiczy?" as a
// child meets it: big buttons, a tap chooses, "Gość" plays as a guest.

#include "child_chooser.h"
#include "child_picture.h"

#include <QAbstractButton>
#include <QImage>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace zd;

class TestChildChooser : public QObject
{
    Q_OBJECT

private:
    // Ids start at 10, which keeps 0 free for the guest. Names beyond the four fixed ones are
    // numbered by position, so the fifth child is "Dziecko 5".
    static QList<Child> children(int count)
    {
        const QStringList names{QStringLiteral("Ala"), QStringLiteral("Bartek"), QStringLiteral("Łucja"),
                                QStringLiteral("Zosia")};
        QList<Child> list;
        for (int i = 0; i < count; ++i) {
            Child child;
            child.id = 10 + i;
            child.name = i < names.size() ? names.at(i) : QStringLiteral("Dziecko %1").arg(i + 1);
            // Odd positions get a colour and even ones a drawing, so a list of two or more mixes
            // both kinds. The modulo keeps the index inside childDrawings() for a class of 30.
            child.picture = i % 2 ? childColourInTurn(i) : childDrawings().at(i % childDrawings().size()).name;
            list << child;
        }
        return list;
    }

private slots:
    void picturesAreDrawnAndTellApart()
    {
        // Every drawing and colour paints its disc, and no two look alike.
        QStringList pictures;
        // childPicturePixmap() takes a drawing's name or a colour's text through the same
        // parameter, so both kinds go into one list and are compared with each other as well.
        for (const ChildDrawing &drawing : childDrawings())
            pictures << drawing.name;
        pictures << childColours();
        QSet<QByteArray> seen;
        for (const QString &picture : pictures) {
            const QImage image = childPicturePixmap(picture, 64).toImage();
            QCOMPARE(image.size(), QSize(64, 64));
            QVERIFY2(image.pixelColor(32, 32).alpha() == 255, qPrintable(picture));
            QCOMPARE(image.pixelColor(1, 1).alpha(), 0);  // a disc, not a square
            // This constructor copies the pixels, so the set may keep the bytes after the image is
            // gone.
            const QByteArray bytes(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
            QVERIFY2(!seen.contains(bytes), qPrintable(picture));
            seen.insert(bytes);
        }
        // A colour is painted in that colour.
        QCOMPARE(childPicturePixmap(QStringLiteral("#1e88e5"), 64).toImage().pixelColor(32, 32),
                 QColor(QStringLiteral("#1e88e5")));
        // Something unknown (a drawing of a newer program) is still a disc.
        const QImage unknown = childPicturePixmap(QStringLiteral("smok"), 64).toImage();
        // Just the opaque centre is required here; which colour an unknown picture gets is left
        // open.
        QCOMPARE(unknown.pixelColor(32, 32).alpha(), 255);
    }

    void aTapChooses_data()
    {
        QTest::addColumn<qint64>("tapped");  // 0: the guest
        QTest::addColumn<bool>("guest");
        // The id is cast because the column is declared as qint64: a plain 11 would be an int, and
        // QtTest stops on a type mismatch. Id 11 is the second child, "Bartek".
        QTest::newRow("child") << qint64(11) << false;
        QTest::newRow("guest") << qint64(0) << true;
    }

    void aTapChooses()
    {
        QFETCH(qint64, tapped);
        QFETCH(bool, guest);
        ChildChooser chooser(children(3), QRect(0, 0, 1366, 768));
        // The timer fires once exec() is running the event loop. Clicking before exec() would act
        // on a dialog that is not yet running.
        QTimer::singleShot(0, &chooser, [&] {
            QAbstractButton *button = chooser.buttonFor(tapped);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        });
        QCOMPARE(chooser.exec(), int(QDialog::Accepted));
        QCOMPARE(chooser.guestChosen(), guest);
        // A guest is reported by guestChosen() alone and must not appear as a child with id 0.
        QCOMPARE(chooser.chosenChild().has_value(), !guest);
        if (!guest) {
            QCOMPARE(chooser.chosenChild()->id, tapped);
            QCOMPARE(chooser.chosenChild()->name, QStringLiteral("Bartek"));
        }
    }

    // A name kept before names were checked shows what it holds: names that
    // look alike on their buttons differ there ("Ola" and "Ola" with a
    // zero-width space), and a direction mark turns nothing round.
    void hiddenCharactersOfANameAreShown()
    {
        QList<Child> list = children(2);
        list[0].name = QStringLiteral("Ola");
        list[1].name = QStringLiteral("Ola\u200B\u202E");
        ChildChooser chooser(list, QRect(0, 0, 1366, 768));
        QCOMPARE(chooser.buttonFor(10)->toolTip(), QStringLiteral("Ola"));
        QCOMPARE(chooser.buttonFor(11)->toolTip(), QStringLiteral("Ola\\u{200B}\\u{202E}"));
    }

    void keysChooseAndClosingChoosesNobody()
    {
        ChildChooser chooser(children(2), QRect(0, 0, 1366, 768));
        QTimer::singleShot(0, &chooser, [&] {
            // The first child has the focus; Tab moves on, Space presses.
            QTRY_VERIFY(chooser.buttonFor(10)->hasFocus());
            // The focus widget is asked for again before Space, so the key goes to the button that
            // Tab has just reached: from child 10 to child 11.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        });
        QCOMPARE(chooser.exec(), int(QDialog::Accepted));
        QCOMPARE(chooser.chosenChild()->id, qint64(11));

        // Closing must differ from playing as a guest: exec() is rejected and neither answer is
        // set.
        ChildChooser closed(children(2), QRect(0, 0, 1366, 768));
        QTimer::singleShot(0, &closed, [&] { closed.close(); });
        QCOMPARE(closed.exec(), int(QDialog::Rejected));
        QVERIFY(!closed.guestChosen());
        QVERIFY(!closed.chosenChild());
    }

    void fitsTheScreenWithBigButtons_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one child") << 1;
        QTest::newRow("a family") << 4;
        QTest::newRow("a class") << 30;
    }

    void fitsTheScreenWithBigButtons()
    {
        QFETCH(int, count);
        const QRect screen(0, 0, 1366, 768);
        ChildChooser chooser(children(count), screen);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        QVERIFY(chooser.width() <= screen.width());
        QVERIFY(chooser.height() <= screen.height());
        auto *scroll = chooser.findChild<QScrollArea *>(QStringLiteral("Dzieci"));
        QVERIFY(scroll);
        // The first child, the last one and the guest. For 30 children these are ids 10, 39 and 0;
        // for one child the first two are the same button.
        for (qint64 id : {qint64(10), qint64(10 + count - 1), qint64(0)}) {
            QAbstractButton *button = chooser.buttonFor(id);
            QVERIFY(button);
            // Big enough for a small finger: more than a centimetre and a half.
            QVERIFY(button->width() >= 150 && button->height() >= 150);
            QVERIFY(!button->text().isEmpty());
        }
        // With a few children every button is in sight without scrolling.
        if (count <= 4) {
            for (qint64 id : {qint64(10), qint64(0)}) {
                QAbstractButton *button = chooser.buttonFor(id);
                // mapTo() needs the viewport to be an ancestor of the button, so the guest's
                // button has to live inside the scroll area too.
                const QRect inView(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
                QVERIFY(scroll->viewport()->rect().contains(inView));
            }
        }
    }
};

// Widgets need a QApplication, which this macro creates when Qt Widgets is in use.
QTEST_MAIN(TestChildChooser)
#include "tst_child_chooser.moc"
