// Playing without dragging: a word tapped (clicked, or touched with a
// finger) goes into the strip after the words already there, and the
// keyboard points at words and places them. From there all is as for a
// dragged word: the snap beep, the answer check, the reward.

#include "running_exercise.h"
#include "fake_platform.h"

#include <QStyleHints>
#include <QtTest>

using namespace zd;
using namespace zd::test;

namespace {

// A word's reference point is in the strip, on the line, inside its ends.
bool onTheLine(const Exercise &e, const TEtykieta *word)
{
    return e.w->InStrip(word) && word->y() == e.shape("ltrim")->y()
           && word->x() + word->width() <= e.shape("lp")->x();
}

// The pixels of letters (dark, or the red of the hover colour) in the
// columns from `left` to before `right`.
int inkIn(const QImage &image, int left, int right)
{
    int ink = 0;
    for (int x = std::max(0, left); x < std::min(right, image.width()); ++x) {
        for (int y = 0; y < image.height(); ++y)
            ink += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    }
    return ink;
}

}  // namespace

class TestDotyk : public QObject {
    Q_OBJECT
    FakePlatformScope fake;

    static void tap(Exercise &e, TEtykieta *word)
    {
        QTest::mouseClick(e.window(), Qt::LeftButton, {}, e.grabPoint(word));
    }

    static void key(Exercise &, Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    // Points the keyboard at `word`, going right through the words.
    static bool pointAt(Exercise &e, TEtykieta *word, const QColor &pointed)
    {
        for (int i = 0; i < 25; ++i) {
            key(e, Qt::Key_Right);
            if (word->fontColor() == pointed)
                return true;
        }
        return false;
    }

    // The focus resting on the window, as after the start of an exercise.
    static bool focusOnTheWindow(Exercise &e) { return e.focusOnTheWindow(); }

private slots:
    void init() { fake->clear(); }

    void tapsInOrder_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<bool>("right");
        QTest::newRow("right order") << QList<int>{1, 2, 3} << true;
        QTest::newRow("wrong order") << QList<int>{3, 1, 2} << false;
    }
    void tapsInOrder()
    {
        QFETCH(QList<int>, order);
        QFETCH(bool, right);
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        int lastLeft = -1;
        for (int i = 0; i < order.size(); ++i) {
            TEtykieta *word = e.word(order[i]);
            tap(e, word);
            QVERIFY2(onTheLine(e, word), qPrintable(word->text()));
            QVERIFY(word->x() > lastLeft);  // after the words already there
            if (i > 0) {
                const TEtykieta *before = e.word(order[i - 1]);
                const int space = QFontMetrics(word->font()).horizontalAdvance(QLatin1Char(' '));
                QCOMPARE(word->x(), before->x() + before->width() + space);
            } else {
                QCOMPARE(word->x(), e.shape("ll")->x() + 10);
            }
            lastLeft = word->x();
        }
        // Snap beeps for the words before the last; the last is judged.
        if (right) {
            QCOMPARE(fake->beeps(), 3);  // two snaps and the right answer
            QTRY_COMPARE(e.w->wordLabel(1)->text(), QStringLiteral("To    jest    piłka.    "));
            QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
            QVERIFY(e.button("BDalej")->isEnabled());
        } else {
            QCOMPARE(fake->beeps(), 2);
            QCOMPARE(fake->soundVoice.names(), QStringList{e.wrongSound});
            QVERIFY(!e.w->round().solved());
        }
    }

    void aPressThatMovesFarIsADrag()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        TEtykieta *word = e.word(2);
        const QPoint before = word->pos();
        const int far = QGuiApplication::styleHints()->startDragDistance() + 2;
        e.drag(word, QPoint(far, 0), Qt::LeftButton, 1);
        QCOMPARE(word->pos(), before + QPoint(far, 0));  // dragged, not placed
        QVERIFY(!e.w->InStrip(word));
        // A tap on a word already in the strip only snaps it again.
        e.dropAt(word, e.inStrip(400));
        const QPoint placed = word->pos();
        tap(e, word);
        QCOMPARE(word->pos(), placed);
    }

    void tapsAndDragsTogether()
    {
        Exercise e(QStringLiteral("Ala ma kota i psa.jpg"));
        QVERIFY(e.exposed);
        e.dropAt(e.word(1), e.inStrip(60));
        tap(e, e.word(2));
        QVERIFY(e.word(2)->x() > e.word(1)->x());
        e.dropAt(e.word(3), e.inStrip(e.word(2)->x() + e.word(2)->width() + 30));
        tap(e, e.word(4));
        tap(e, e.word(5));
        QVERIFY(e.w->round().solved());
        QTRY_COMPARE(e.w->wordLabel(1)->text(), QStringLiteral("Ala   ma   kota   i   psa.   "));
    }

    void aTapNearTheRightEndStaysInside()
    {
        Exercise e(QStringLiteral("Słoneczko świeci nad zielonym lasem.jpg"));
        QVERIFY(e.exposed);
        // The first word dragged almost to the strip's right end.
        TEtykieta *first = e.word(1);
        e.dropAt(first, e.inStrip(e.shape("lp")->x() - first->width() - 5));
        TEtykieta *second = e.word(2);
        tap(e, second);
        QVERIFY(onTheLine(e, second));
        QVERIFY(second->x() > first->x());  // still read after it
    }

    void twentyLongWordsByTapsAreJudged()
    {
        QStringList words;
        for (int i = 1; i <= 20; ++i)
            words << QStringLiteral("wielkolud%1").arg(i, 2, 10, QLatin1Char('0'));  // a name of 243 bytes
        Exercise e(words.join(QLatin1Char(' ')) + QStringLiteral(".jpg"));
        QVERIFY(e.exposed);
        QCOMPARE(e.w->round().wordCount(), 20);
        runHandler(e.par, "RBSmallClick", Q_ARG(QAbstractButton *, control<QRadioButton>(e.par, "RBBig")));
        for (int k = 1; k <= 20; ++k) {
            tap(e, e.word(k));
            QVERIFY2(e.w->InStrip(e.word(k)), qPrintable(QString::number(k)));
        }
        QVERIFY(e.w->round().solved());
    }

    // A full strip: the words already there move left, in their order, so
    // that a tapped (or keyed) word is read after all of them and every word
    // stays in the strip, at each letter size, also after a first word
    // dragged to the strip's right end.
    void aFullStripMakesRoom_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("letterSize");
        QTest::addColumn<QString>("firstDrop");  // "" (tapped), "inside" or "over" the right end
        QTest::addColumn<bool>("byKeys");
        const QString mama = QStringLiteral(
            "Mama kupiła dziś w sklepie chleb mleko masło ser jajka i jabłka oraz gruszki dla dzieci.jpg");
        const QString jas = QStringLiteral("Mały Jaś zbudował wysoką wieżę z klocków.jpg");
        for (const char *size : {"RBSmall", "RBMedium", "RBBig"}) {
            const QString s = QString::fromLatin1(size);
            QTest::addRow("16 words, %s, taps", size) << mama << s << QString() << false;
            QTest::addRow("16 words, %s, keys", size) << mama << s << QString() << true;
            QTest::addRow("16 words, %s, first dropped at the right end", size)
                << mama << s << QStringLiteral("inside") << false;
            QTest::addRow("16 words, %s, first dropped over the right end", size)
                << mama << s << QStringLiteral("over") << false;
            QTest::addRow("7 words, %s, first dropped at the right end", size)
                << jas << s << QStringLiteral("inside") << false;
            QTest::addRow("7 words, %s, first dropped over the right end, keys", size)
                << jas << s << QStringLiteral("over") << true;
        }
    }
    void aFullStripMakesRoom()
    {
        QFETCH(QString, picture);
        QFETCH(QString, letterSize);
        QFETCH(QString, firstDrop);
        QFETCH(bool, byKeys);
        Exercise e(picture);
        QVERIFY(e.exposed);
        runHandler(e.par, "RBSmallClick",
                   Q_ARG(QAbstractButton *, control<QRadioButton>(e.par, qPrintable(letterSize))));
        const int count = e.w->round().wordCount();
        QVERIFY(count >= 7);
        const QColor pointed(255, 0, 0);
        if (byKeys)
            QVERIFY(focusOnTheWindow(e));
        for (int k = 1; k <= count; ++k) {
            TEtykieta *word = e.word(k);
            if (k == 1 && !firstDrop.isEmpty()) {
                const int right = e.shape("lp")->x();
                // Wholly inside and touching the end, or sticking out with
                // its reference point just inside.
                const int left = firstDrop == QLatin1String("inside") ? right - word->width() - 1 : right - 11;
                e.dropAt(word, e.inStrip(left));
                QVERIFY(e.w->InStrip(word));
                continue;
            }
            if (byKeys) {
                QVERIFY2(pointAt(e, word, pointed), qPrintable(word->text()));
                key(e, Qt::Key_Space);
            } else {
                tap(e, word);
            }
            // Read after every word already there, and those all still in.
            for (int j = 1; j < k; ++j) {
                QVERIFY2(e.w->InStrip(e.word(j)), qPrintable(QStringLiteral("%1 after %2").arg(j).arg(k)));
                QVERIFY2(e.word(j)->x() < word->x(), qPrintable(QStringLiteral("%1 after %2").arg(j).arg(k)));
            }
            QVERIFY2(onTheLine(e, word), qPrintable(word->text()));
        }
        QVERIFY(e.w->round().solved());
        for (int k = 1; k <= count; ++k) {
            const TEtykieta *word = e.word(k);
            QVERIFY2(e.w->InStrip(word), qPrintable(word->text()));
            // Inside the strip as it is drawn, not only by its reference point.
            QVERIFY2(word->x() > e.shape("ll")->x() && word->x() + word->width() <= e.shape("lp")->x(),
                     qPrintable(word->text()));
            if (k == 1)
                continue;
            TEtykieta *before = e.word(k - 1);
            QVERIFY2(before->x() < word->x(), qPrintable(word->text()));
            // Where two words overlap, the later one lies on top, and each
            // word shows at least its first letter.
            const QPoint shared(word->x() + 1, word->y() + word->height() / 2);
            if (before->geometry().contains(shared))
                QCOMPARE(word->parentWidget()->childAt(shared), word);
            const int firstLetter = QFontMetrics(before->font()).horizontalAdvance(before->text().left(1));
            QVERIFY2(word->x() - before->x() >= std::min(firstLetter, before->width()), qPrintable(before->text()));
            // A word covered by the next one shows nothing of itself from
            // where that one begins.
            const int cut = word->x() - before->x();
            if (cut < before->width()) {
                const QImage drawn = before->grab().toImage();
                QVERIFY2(inkIn(drawn, 0, cut) > 0, qPrintable(before->text()));
                QVERIFY2(inkIn(drawn, cut, drawn.width()) == 0, qPrintable(before->text()));
            }
        }
        QTRY_COMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
    }

    // Taken back, a short last word uncovers the rest of the longer one it
    // lay over, on the screen (what the window has painted, not a fresh
    // drawing of it).
    void takingBackUncoversTheWordBeneath()
    {
        Exercise e(QStringLiteral(
            "Mama kupiła dziś w sklepie chleb mleko masło ser jajka i jabłka oraz gruszki dla dzieci.jpg"));
        QVERIFY(e.exposed);
        runHandler(e.par, "RBSmallClick", Q_ARG(QAbstractButton *, control<QRadioButton>(e.par, "RBBig")));
        // Words tapped until one lies over the word before it, which reaches
        // past it (a short word after a long one, once the strip is full).
        TEtykieta *beneath = nullptr;
        const TEtykieta *last = nullptr;
        tap(e, e.word(1));
        for (int k = 2; k < e.w->round().wordCount() && !beneath; ++k) {
            tap(e, e.word(k));
            if (e.word(k)->x() + e.word(k)->width() < e.word(k - 1)->x() + e.word(k - 1)->width()) {
                beneath = e.word(k - 1);
                last = e.word(k);
            }
        }
        QVERIFY(beneath);
        const int tail = last->x() + last->width() - beneath->x();
        auto onScreen = [&e, beneath] {
            const QPoint at = beneath->mapTo(e.w, QPoint(0, 0));
            return e.w->screen()
                ->grabWindow(e.w->winId(), at.x(), at.y(), beneath->width(), beneath->height())
                .toImage();
        };
        QTRY_VERIFY(inkIn(onScreen(), tail, beneath->width()) == 0);
        QVERIFY(focusOnTheWindow(e));
        key(e, Qt::Key_Backspace);
        QVERIFY(!e.w->InStrip(last));
        QTRY_VERIFY(inkIn(onScreen(), tail, beneath->width()) > 0);
    }

    void aFingerTapPlacesAWord()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        TEtykieta *word = e.word(1);
        const QPoint at = e.grabPoint(word);
        QTest::touchEvent(e.window(), device.get()).press(0, at, e.window());
        QTest::touchEvent(e.window(), device.get()).release(0, at, e.window());
        QVERIFY(onTheLine(e, word));
        QCOMPARE(fake->beeps(), 1);
    }

    // Left and Right point at the words outside the strip (in the hover
    // colour), Space or Return places the one pointed at, Backspace takes
    // the last word of the strip back home. Twenty words at the large
    // letter size are solved this way.
    void theKeyboardSolvesTwentyWords()
    {
        QStringList words;
        for (int i = 1; i <= 20; ++i)
            words << QStringLiteral("słowo%1").arg(i);
        Exercise e(words.join(QLatin1Char(' ')) + QStringLiteral(".jpg"));
        QVERIFY(e.exposed);
        runHandler(e.par, "RBSmallClick", Q_ARG(QAbstractButton *, control<QRadioButton>(e.par, "RBBig")));
        QVERIFY(focusOnTheWindow(e));
        const QColor pointed(255, 0, 0);
        for (int k = 1; k <= 20; ++k) {
            QVERIFY2(pointAt(e, e.word(k), pointed), qPrintable(QString::number(k)));
            key(e, k % 2 ? Qt::Key_Space : Qt::Key_Return);
            QVERIFY2(e.w->InStrip(e.word(k)), qPrintable(QString::number(k)));
            QCOMPARE(e.word(k)->y(), e.shape("ltrim")->y());
        }
        QVERIFY(e.w->round().solved());
        QTRY_VERIFY(e.button("BDalej")->isEnabled());
        QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
    }

    void backspaceTakesWordsBack()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        QVERIFY(focusOnTheWindow(e));
        tap(e, e.word(2));
        tap(e, e.word(1));
        QVERIFY(focusOnTheWindow(e));
        key(e, Qt::Key_Backspace);  // the last one read: word 1
        QCOMPARE(e.word(1)->pos(), e.w->homePlace(e.w->round().labelForWord(0)));
        QVERIFY(e.w->InStrip(e.word(2)));
        key(e, Qt::Key_Backspace);
        QCOMPARE(e.word(2)->pos(), e.w->homePlace(e.w->round().labelForWord(1)));
        key(e, Qt::Key_Backspace);  // nothing left in the strip: nothing happens
        QVERIFY(!e.w->InStrip(e.word(1)) && !e.w->InStrip(e.word(2)));
        QVERIFY(fake->soundVoice.played.isEmpty());
    }

    void keysOnAButtonStayTheButtons()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        QVERIFY(focusOnTheWindow(e));
        QPushButton *speak = e.button("BGraj");
        speak->show();
        speak->setFocus();
        QTRY_VERIFY(speak->hasFocus());
        key(e, Qt::Key_Right);
        for (int k = 1; k <= 3; ++k)
            QVERIFY(e.word(k)->fontColor() != QColor(255, 0, 0));
    }
};

QTEST_MAIN(TestDotyk)
#include "tst_tap_and_keys.moc"
