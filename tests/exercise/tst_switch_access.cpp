// Switch access: the highlight goes over what the switch can do (the words
// outside the strip, a wrong arrangement's words, the next-picture button),
// and one switch, or two, plays the whole exercise. The option is set
// through the settings window's controls; the switch is pressed through the
// window's real input (keys and mouse clicks).

#include "running_exercise.h"
#include "fake_platform.h"

#include <QtTest>

using namespace zd;
using namespace zd::test;

namespace {

const QColor kRed(255, 0, 0);

// How the switch is pressed in a row of a test.
enum class Press { Space, Return, MouseOnPicture, MouseOnEmptyArea, MouseOnAnotherWord, RightMouse };

// A sentence of twenty words.
QString twentyWords()
{
    QStringList words;
    for (int i = 1; i <= 20; ++i)
        words << QStringLiteral("słowo%1").arg(i);
    return words.join(QLatin1Char(' ')) + QStringLiteral(".jpg");
}


// The highlight's frame as the window shows it on the screen: its left
// edge and the start of its top edge in red.
bool frameOnScreen(QWidget *window)
{
    const QWidget *frame = window->findChild<QWidget *>(QStringLiteral("switchFrame"));
    if (!frame || !frame->isVisible())
        return false;
    const QPoint at = frame->mapTo(window, QPoint(0, 0));
    const QImage shown =
        window->screen()->grabWindow(window->winId(), at.x(), at.y(), frame->width(), frame->height()).toImage();
    auto red = [&shown](int x, int y) {
        const QColor c = shown.pixelColor(x, y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    const int thick = 4;  // at least
    int left = 0;
    for (int y = thick; y < shown.height() - thick; ++y)
        left += red(1, y) ? 1 : 0;
    int top = 0;
    for (int x = thick; x < thick + 20; ++x)
        top += red(x, 1) ? 1 : 0;
    return left == shown.height() - 2 * thick && top == 20;
}

}  // namespace

Q_DECLARE_METATYPE(Press)

class TestSwitchAccess : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    int m_presses = 0;  // switch presses of the current test

    static void chooseSwitch(Exercise &e, SwitchAccess access, int tenths = 20)
    {
        control<QSpinBox>(e.par, "SETempo")->setValue(tenths);
        control<QComboBox>(e.par, "CoPrzelacznik")->setCurrentIndex(int(access));
    }

    static QTimer *switchTimer(Exercise &e) { return control<QTimer>(e.w, "switchTimer"); }

    // A point of the window with no control on it, between the picture and
    // the strip.
    static QPoint emptyArea(Exercise &e)
    {
        const QWidget *picture = control(e.w, "Image1");
        for (int y = picture->geometry().bottom() + 2; y < e.shape("lg")->y(); ++y) {
            const QPoint p(picture->x() + 5, y);
            if (e.w->childAt(e.w->centralWidget()->mapTo(e.w, p)) == e.w->centralWidget())
                return e.w->centralWidget()->mapTo(e.w, p);
        }
        return {};
    }

    void press(Exercise &e, Press how)
    {
        ++m_presses;
        switch (how) {
        case Press::Space:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            return;
        case Press::Return:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return;
        case Press::MouseOnPicture: {
            const QWidget *picture = control(e.w, "Image1");
            QTest::mouseClick(e.window(), Qt::LeftButton, {}, picture->mapTo(e.w, picture->rect().center()));
            return;
        }
        case Press::MouseOnEmptyArea:
            QTest::mouseClick(e.window(), Qt::LeftButton, {}, emptyArea(e));
            return;
        case Press::MouseOnAnotherWord: {
            // A word outside the strip other than the highlighted one, when
            // there is one; else the highlight itself or the picture.
            TEtykieta *other = nullptr;
            for (int k = 1; k <= 20 && !other; ++k) {
                TEtykieta *label = e.w->wordLabel(k);
                if (label->isVisible() && !e.w->InStrip(label) && label != e.w->switchHighlight()
                    && label->isDraggable())
                    other = label;
            }
            if (other) {
                QTest::mouseClick(e.window(), Qt::LeftButton, {}, e.grabPoint(other));
                QVERIFY(!e.w->InStrip(other));  // not the word clicked
            } else {
                QTest::mouseClick(e.window(), Qt::LeftButton, {}, control(e.w, "Image1")->mapTo(e.w, QPoint(5, 5)));
            }
            return;
        }
        case Press::RightMouse:
            QTest::mouseClick(e.window(), Qt::RightButton, {}, control(e.w, "Image1")->mapTo(e.w, QPoint(5, 5)));
            return;
        }
    }

    // Lets the highlight go on (as the pace's timer does, no switch
    // pressed) until it is on `target`.
    static bool waitForHighlightOn(Exercise &e, const QWidget *target)
    {
        for (int i = 0; i < 45 && e.w->switchHighlight() != target; ++i)
            e.w->stepSwitchHighlight();
        return e.w->switchHighlight() == target;
    }

    // The words in the highlight's colour.
    static QList<TEtykieta *> highlighted(Exercise &e)
    {
        QList<TEtykieta *> labels;
        for (int k = 1; k <= 20; ++k) {
            TEtykieta *label = e.w->wordLabel(k);
            if (label->isVisible() && label->fontColor() == kRed)
                labels.append(label);
        }
        return labels;
    }

    // The frame lies around the words, apart from their letters (but where
    // it meets the window's edge), and not much larger.
    static bool framedTogether(Exercise &e, const QList<TEtykieta *> &words)
    {
        const QWidget *frame = control(e.w, "switchFrame");
        const QRect window = frame->parentWidget()->rect();
        QRect area;
        for (const TEtykieta *word : words)
            area |= word->geometry();
        const QRect f = frame->geometry();
        const bool apart = (f.left() == window.left() || f.left() + 4 <= area.left())
                           && (f.top() == window.top() || f.top() + 4 <= area.top())
                           && (f.right() == window.right() || f.right() - 4 >= area.right())
                           && (f.bottom() == window.bottom() || f.bottom() - 4 >= area.bottom());
        return frame->isVisible() && f.contains(area & window) && apart && f.width() - area.width() <= 30
               && f.height() - area.height() <= 30;
    }

    // The words in the given order placed with one switch: the highlight
    // waited for, then the switch.
    void placeWithTheSwitch(Exercise &e, const QList<int> &order, Press how)
    {
        for (int k : order) {
            TEtykieta *word = e.word(k);
            QVERIFY2(waitForHighlightOn(e, word), qPrintable(word->text()));
            QCOMPARE(highlighted(e), QList<TEtykieta *>{word});
            QVERIFY(framedTogether(e, {word}));
            press(e, how);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(e.w->InStrip(word), qPrintable(word->text()));
            QCOMPARE(word->y(), e.shape("ltrim")->y());
            // The highlight goes on with a word still outside the strip.
            bool wordsLeft = false;
            for (int j = 1; j <= e.w->round().wordCount(); ++j)
                wordsLeft = wordsLeft || !e.w->InStrip(e.word(j));
            if (wordsLeft) {
                QVERIFY(word->fontColor() != kRed);
                auto *next = qobject_cast<TEtykieta *>(e.w->switchHighlight());
                QVERIFY(next && !e.w->InStrip(next) && framedTogether(e, {next}));
            }
        }
    }

private slots:
    void init()
    {
        fake->clear();
        m_presses = 0;
    }

    // Twenty words at the large letter size, and the next picture, with one
    // switch and nothing else.
    void oneSwitchPlaysOn_data()
    {
        QTest::addColumn<Press>("how");
        QTest::newRow("Space") << Press::Space;
        QTest::newRow("Return") << Press::Return;
        QTest::newRow("a click on the picture") << Press::MouseOnPicture;
        QTest::newRow("a click on the empty area") << Press::MouseOnEmptyArea;
        QTest::newRow("a click on another word") << Press::MouseOnAnotherWord;
    }
    void oneSwitchPlaysOn()
    {
        QFETCH(Press, how);
        Exercise e(twentyWords());
        QVERIFY(e.exposed);
        runHandler(e.par, "RBSmallClick", Q_ARG(QAbstractButton *, control<QRadioButton>(e.par, "RBBig")));
        control<QCheckBox>(e.par, "CBNoRepeat")->setChecked(false);  // the one picture comes again
        QVERIFY(e.focusOnTheWindow());
        chooseSwitch(e, SwitchAccess::OneSwitch);
        QVERIFY(switchTimer(e)->isActive());
        QCOMPARE(switchTimer(e)->interval(), 2000);

        QList<int> order;
        for (int k = 1; k <= 20; ++k)
            order << k;
        placeWithTheSwitch(e, order, how);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_presses, 20);
        QVERIFY(e.w->round().solved());
        // Every word inside the strip as drawn, in order.
        for (int k = 1; k <= 20; ++k) {
            QVERIFY(e.word(k)->x() > e.shape("ll")->x() && e.word(k)->x() + e.word(k)->width() <= e.shape("lp")->x());
            if (k > 1)
                QVERIFY(e.word(k - 1)->x() < e.word(k)->x());
        }

        // The solved sentence shown: the highlight is on the next-picture
        // button, framed, and the switch presses it.
        QPushButton *next = e.button("BDalej");
        QTRY_COMPARE(e.w->switchHighlight(), next);
        QWidget *frame = control(e.w, "switchFrame");
        QVERIFY(frame->isVisible());
        QVERIFY(frame->geometry().contains(next->geometry()));
        QVERIFY(highlighted(e).isEmpty());
        QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
        press(e, how);
        QCOMPARE(m_presses, 21);
        QVERIFY(!e.w->round().solved());
        QCOMPARE(e.w->round().wordCount(), 20);
        QTRY_VERIFY(e.w->switchHighlight() != nullptr && e.w->switchHighlight() != next);
        TEtykieta *first = qobject_cast<TEtykieta *>(e.w->switchHighlight());
        QVERIFY(first && !e.w->InStrip(first) && framedTogether(e, {first}));
        QVERIFY(switchTimer(e)->isActive());
    }

    // Two switches: one moves the highlight, the other places; nothing
    // moves by itself.
    void twoSwitchesPlay_data()
    {
        QTest::addColumn<Press>("move");
        QTest::addColumn<Press>("act");
        QTest::newRow("Space and Return") << Press::Space << Press::Return;
        QTest::newRow("right and left mouse button") << Press::RightMouse << Press::MouseOnPicture;
    }
    void twoSwitchesPlay()
    {
        QFETCH(Press, move);
        QFETCH(Press, act);
        Exercise e(twentyWords());
        QVERIFY(e.exposed);
        runHandler(e.par, "RBSmallClick", Q_ARG(QAbstractButton *, control<QRadioButton>(e.par, "RBBig")));
        QVERIFY(e.focusOnTheWindow());
        chooseSwitch(e, SwitchAccess::TwoSwitches);
        QVERIFY(!switchTimer(e)->isActive());
        int moves = 0;
        int acts = 0;
        for (int k = 1; k <= 20; ++k) {
            TEtykieta *word = e.word(k);
            for (int i = 0; i < 25 && e.w->switchHighlight() != word; ++i) {
                press(e, move);
                ++moves;
            }
            QCOMPARE(e.w->switchHighlight(), word);
            QCOMPARE(highlighted(e), QList<TEtykieta *>{word});
            QVERIFY(framedTogether(e, {word}));
            press(e, act);
            ++acts;
            QVERIFY2(e.w->InStrip(word), qPrintable(word->text()));
        }
        QVERIFY(e.w->round().solved());
        QCOMPARE(acts, 20);
        QCOMPARE(m_presses, moves + acts);
        QTRY_COMPARE(e.w->switchHighlight(), e.button("BDalej"));
        QVERIFY(!switchTimer(e)->isActive());
    }

    // A wrong arrangement: the highlight goes over the strip's words from
    // the last; the switch takes the highlighted word back with every word
    // after it, and the child places them again, all with one switch.
    void aWrongArrangementIsPutRight()
    {
        Exercise e(QStringLiteral("Ala ma kota i psa.jpg"));
        QVERIFY(e.exposed);
        QVERIFY(e.focusOnTheWindow());
        chooseSwitch(e, SwitchAccess::OneSwitch);
        QSignalSpy judged(e.w, &TFOperacje::arrangementJudged);
        placeWithTheSwitch(e, {1, 2, 4, 3, 5}, Press::Space);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(judged.size(), 1);
        QCOMPARE(judged.first().first().toBool(), false);
        QCOMPARE(fake->soundVoice.names(), QStringList{e.wrongSound});

        // From the last word back: "psa.", then "kota psa.", then "i kota psa.".
        QCOMPARE(e.w->switchHighlight(), e.word(5));
        QCOMPARE(highlighted(e), QList<TEtykieta *>{e.word(5)});
        QVERIFY(framedTogether(e, {e.word(5)}));
        e.w->stepSwitchHighlight();
        QCOMPARE(e.w->switchHighlight(), e.word(3));
        const QList<TEtykieta *> tail = highlighted(e);
        QCOMPARE(QSet<TEtykieta *>(tail.begin(), tail.end()), (QSet<TEtykieta *>{e.word(3), e.word(5)}));
        QVERIFY(framedTogether(e, tail));
        e.w->stepSwitchHighlight();
        QCOMPARE(e.w->switchHighlight(), e.word(4));
        QCOMPARE(highlighted(e).size(), 3);
        QVERIFY(framedTogether(e, {e.word(3), e.word(4), e.word(5)}));
        QVERIFY(!framedTogether(e, {e.word(2), e.word(4)}));
        press(e, Press::Space);
        for (int k : {3, 4, 5}) {
            QCOMPARE(e.word(k)->pos(), e.w->homePlace(e.w->round().labelForWord(k - 1)));
            QVERIFY(!e.word(k)->coversWords());
        }
        QVERIFY(e.w->InStrip(e.word(1)) && e.w->InStrip(e.word(2)));
        QVERIFY(highlighted(e).size() == 1 && !e.w->InStrip(highlighted(e).first()));

        placeWithTheSwitch(e, {3, 4, 5}, Press::Space);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(e.w->round().solved());
        QCOMPARE(m_presses, 5 + 1 + 3);
        QTRY_COMPARE(e.w->wordLabel(1)->text(), QStringLiteral("Ala   ma   kota   i   psa.   "));
    }

    // Together with errorless play: a child pressing the switch on every
    // word highlighted, right or not, still ends the sentence solved, each
    // wrong word going back, never with the wrong-order sound.
    void errorlessWithOneSwitchAlwaysEndsSolved()
    {
        Exercise e(QStringLiteral("Ala ma kota i psa.jpg"));
        QVERIFY(e.exposed);
        QVERIFY(e.focusOnTheWindow());
        control<QCheckBox>(e.par, "CBBezBledow")->setChecked(true);
        chooseSwitch(e, SwitchAccess::OneSwitch);
        for (int i = 0; i < 60 && !e.w->round().solved(); ++i) {
            press(e, Press::Space);
            // The wrong word's way home; the highlight is on the next word.
            QTest::qWait(300);
        }
        QVERIFY(e.w->round().solved());
        QVERIFY(!fake->soundVoice.names().contains(e.wrongSound));
    }

    // The frame shows at each letter size, on a word outside the strip and
    // on the strip's words, also where a later word covers part of one.
    void theFrameShowsAtEveryLetterSize_data()
    {
        QTest::addColumn<QString>("letterSize");
        QTest::newRow("small") << QStringLiteral("RBSmall");
        QTest::newRow("medium") << QStringLiteral("RBMedium");
        QTest::newRow("large") << QStringLiteral("RBBig");
    }
    void theFrameShowsAtEveryLetterSize()
    {
        QFETCH(QString, letterSize);
        Exercise e(QStringLiteral(
            "Mama kupiła dziś w sklepie chleb mleko masło ser jajka i jabłka oraz gruszki dla dzieci.jpg"));
        QVERIFY(e.exposed);
        runHandler(e.par, "RBSmallClick",
                   Q_ARG(QAbstractButton *, control<QRadioButton>(e.par, qPrintable(letterSize))));
        QVERIFY(e.focusOnTheWindow());
        chooseSwitch(e, SwitchAccess::TwoSwitches);
        auto *first = qobject_cast<TEtykieta *>(e.w->switchHighlight());
        QVERIFY(first && !e.w->InStrip(first));
        QVERIFY(framedTogether(e, {first}));
        QTRY_VERIFY(frameOnScreen(e.w));

        // A wrong arrangement: the first two words swapped.
        QList<int> order{2, 1};
        for (int k = 3; k <= 16; ++k)
            order << k;
        placeWithTheSwitch(e, order, Press::Return);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!e.w->round().solved());
        // Each word of the strip in turn, with every word after it.
        for (int k = 16; k >= 1; --k) {
            TEtykieta *word = e.word(order[k - 1]);
            QCOMPARE(e.w->switchHighlight(), word);
            QVERIFY2(framedTogether(e, highlighted(e)), qPrintable(word->text()));
            QCOMPARE(highlighted(e).size(), 17 - k);
                QTRY_VERIFY2(frameOnScreen(e.w), qPrintable(word->text()));
            press(e, Press::Space);  // the second switch: on to the word before
        }
    }

    // Off, the window is as it always was; the option acts the moment it
    // changes, and off again it leaves nothing behind.
    void offLeavesTheWindowAsItWas()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        QVERIFY(e.focusOnTheWindow());
        QCOMPARE(e.windows.options.switchAccess(), SwitchAccess::Off);
        QVERIFY(!switchTimer(e)->isActive());
        QVERIFY(highlighted(e).isEmpty());
        QVERIFY(!control(e.w, "switchFrame")->isVisible());
        QVERIFY(!e.w->switchHighlight());
        // A click on the picture places nothing; the keys point and place.
        press(e, Press::MouseOnPicture);
        for (int k = 1; k <= 3; ++k)
            QVERIFY(!e.w->InStrip(e.word(k)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        TEtykieta *pointed = nullptr;
        for (int k = 1; k <= 3; ++k) {
            if (e.word(k)->fontColor() == kRed)
                pointed = e.word(k);
        }
        QVERIFY(pointed);
        QVERIFY(!control(e.w, "switchFrame")->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(e.w->InStrip(pointed));

        // On: at once a highlighted word and the timer; off: neither.
        chooseSwitch(e, SwitchAccess::OneSwitch);
        QVERIFY(switchTimer(e)->isActive());
        QCOMPARE(highlighted(e).size(), 1);
        TEtykieta *word = highlighted(e).first();
        QVERIFY(framedTogether(e, {word}));
        chooseSwitch(e, SwitchAccess::Off);
        QVERIFY(!switchTimer(e)->isActive());
        QVERIFY(highlighted(e).isEmpty());
        QVERIFY(!control(e.w, "switchFrame")->isVisible());
        QVERIFY(!e.w->switchHighlight());
        press(e, Press::MouseOnPicture);
        QVERIFY(!e.w->InStrip(word));
    }

    // The real timer moves the highlight at the chosen pace.
    void thePaceMovesTheHighlight()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        chooseSwitch(e, SwitchAccess::OneSwitch, 5);
        QCOMPARE(switchTimer(e)->interval(), 500);
        QWidget *first = e.w->switchHighlight();
        QVERIFY(first);
        QTRY_VERIFY(e.w->switchHighlight() != first);
        QWidget *second = e.w->switchHighlight();
        QVERIFY(qobject_cast<TEtykieta *>(second));
        QCOMPARE(highlighted(e), QList<TEtykieta *>{qobject_cast<TEtykieta *>(second)});
        QVERIFY(framedTogether(e, highlighted(e)));
        // A new pace takes effect at once.
        control<QSpinBox>(e.par, "SETempo")->setValue(12);
        QCOMPARE(switchTimer(e)->interval(), 1200);
    }

    // The menu bar still opens the settings, whose modal window holds the
    // highlight still until it closes.
    void theMenuWorksAndTheSettingsPauseTheHighlight()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        chooseSwitch(e, SwitchAccess::OneSwitch);
        QVERIFY(switchTimer(e)->isActive());
        QWidget *highlighted = e.w->switchHighlight();
        QVERIFY(highlighted);
        auto *menu = control<QMenuBar>(e.w, "MainMenu1");
        const QRect settingsItem = menu->actionGeometry(control<QAction>(e.w, "Parametry"));
        bool open = false;
        bool paused = false;
        QTimer::singleShot(0, this, [&] {
            open = e.par->isVisible();
            paused = !switchTimer(e)->isActive();
            runHandler(e.par, "BOKClick");
        });
        QTest::mouseClick(menu, Qt::LeftButton, {}, settingsItem.center());
        QTRY_VERIFY(!e.par->isVisible());
        QVERIFY(open);
        QVERIFY(paused);
        // The click on the menu was not a switch press.
        QCOMPARE(e.w->switchHighlight(), highlighted);
        for (int k = 1; k <= 3; ++k)
            QVERIFY(!e.w->InStrip(e.word(k)));
        QTRY_VERIFY(switchTimer(e)->isActive());
    }
};

QTEST_MAIN(TestSwitchAccess)
#include "tst_switch_access.moc"
