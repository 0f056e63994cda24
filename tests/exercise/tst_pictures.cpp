// The start of each exercise through the real windows: the first showing,
// the next picture, the reshuffle, the spoken sentence's request, the end of
// the pictures, and a new folder accepted in the settings window.

#include "picture_folders.h"
#include "fake_platform.h"
#include "test_windows.h"
#include "sentence.h"

#include <QtTest>

using namespace zd;
using namespace zd::test;

#include <memory>

using namespace zd::test;

namespace {

// The message is compared with this text character by character, so the line ends, the doubled
// spaces and the words spelled without Polish letters all count; a change of wording in the
// program has to be repeated here exactly.
const QString kAllShownText = QString::fromUtf8(
    "Wszystkie obrazki zostaly wyswietlone. Nast\u0105pi zamkni\u0119cie programu.\r\n"
    "Je\u017celi chcesz, \u017ceby program dzia\u0142a\u0142 w p\u0119tli niesko\u0144czonej, wy\u0142\u0105cz\r\n"
    "opcj\u0119  'Nie powtarzaj obrazk\u00f3w'  w Ustawieniach.");

}  // namespace

// QtTest runs the private slots in turn, and a slot with a _data partner once per row, with init()
// before and cleanup() after each run. A test fills a Library first, then calls makeWindows() and
// useFolder(), sets its options in the settings window and only then shows the main window,
// because the first showing is what starts the exercise. The platform fake lives as long as the
// test object, so what it has recorded has to be cleared between runs.
class TestObrazki : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    // Owns both windows. The plain pointers w and par below only borrow from it: they dangle once
    // win is reset and are valid again after the next makeWindows().
    std::unique_ptr<Windows> win;
    TFOperacje *w = nullptr;
    TFParametry *par = nullptr;
    // The working directory of the tests, with the "Zasoby" that the
    // settings window accepts when it is created.
    std::unique_ptr<WorkingFolder> workDir;

    // The two windows as the program makes them.
    void makeWindows()
    {
        // The new set is built before the assignment destroys an old one, so a test that makes
        // windows twice has to reset win in between or two sets exist at once.
        win = std::make_unique<Windows>();
        win->createAll();
        w = win->op.get();
        par = win->par;
    }

    // The folder is chosen in the settings window, which checks it.
    void useFolder(const QString &folder) { control<QLineEdit>(par, "DEKatalog")->setText(folder); }

    // The file name selected in the list, extension included. Tests compare it with whole names
    // such as "Pies.jpg" and hand it to splitSentence() in the same form.
    QString current() const { return win->pictures.fileName(); }

    // Reads the captions in sentence order, whichever labels the words were dealt to. Words are
    // counted from 0 in labelForWord() while labels are numbered 1 to 20, hence the k - 1.
    QStringList captionsInOrder() const
    {
        QStringList out;
        for (int k = 1; k <= w->round().wordCount(); ++k)
            out << w->wordLabel(w->round().labelForWord(k - 1))->text();
        return out;
    }

    // The words of the current picture are on visible labels, every other
    // label is hidden (and empty after a reset: at the first showing they
    // keep their design captions), and all stand at (or, where the layout
    // pulls them in, left of) their home places.
    void checkWordsDealt(const QString &name, bool afterReset = true)
    {
        // A failed check in a helper like this one returns from the helper only. The failure is
        // recorded, but the calling test goes on with its next line.
        QCOMPARE(captionsInOrder(), splitSentence(name));
        // Collects the numbers of the labels that hold a word, so that the loop below can tell the
        // dealt labels from the spare ones among all 20.
        LabelSet carrying;
        for (int k = 1; k <= w->round().wordCount(); ++k)
            carrying.set(w->round().labelForWord(k - 1));
        for (int n = 1; n <= 20; ++n) {
            TEtykieta *label = w->wordLabel(n);
            // isHidden() reports the label's own hidden state, so the answer does not depend on
            // whether the window around it is on the screen.
            QCOMPARE(label->isHidden(), !carrying.test(n));
            if (afterReset && !carrying.test(n))
                QVERIFY(label->text().isEmpty());
            QVERIFY(label->x() <= w->homePlace(n).x());
            // Left of home is accepted for x, but y must match exactly; only label 1 may also
            // stand 5 pixels lower.
            QVERIFY(label->y() == w->homePlace(n).y() || (n == 1 && label->y() == w->homePlace(n).y() + 5));
            QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    void checkPictureShown(const Library &lib)
    {
        const QImage &shown = control<TImage>(*w, "Image1")->picture();
        // At 4:3, a width of 385 gives a height of 288.75, of which the whole part is 288. This
        // check also comes first for a reason: a null image fails here and returns before a pixel
        // is read from it.
        QCOMPARE(shown.size(), QSize(385, 288));  // 160 x 120 at the largest size that fits
        // One pixel in the middle is enough to identify the picture, since the tests give the
        // pictures of a library different colours.
        QVERIFY2(sameColour(shown.pixelColor(shown.width() / 2, shown.height() / 2), lib.colourOf(current())),
                 "the picture shown is the one selected in the list");
    }

private slots:
    // Runs once, before the tests. If the check in it fails, QtTest skips the test functions
    // altogether. The folder has to exist before the first makeWindows(), as the settings window
    // looks for "Zasoby" while it is being created.
    void initTestCase()
    {
        workDir = std::make_unique<WorkingFolder>();
        QVERIFY(workDir->isValid());
    }
    void cleanupTestCase() { workDir.reset(); }
    void init()
    {
        // Messages and exit codes left by the previous run would otherwise be counted in this one.
        // The screen size is set after the clearing, and a test that needs another size sets its
        // own before it makes the windows.
        fake->clear();
        fake->screen = QSize(1024, 768);
    }
    // QtTest calls this after a failed test too, so no windows are carried over. The test's local
    // Library is already destroyed by then, so the windows outlive the folder they were showing.
    void cleanup() { win.reset(); }

    void firstShowingStartsTheFirstExercise()
    {
        // A screen with room beside the window (on a screen just as wide as
        // the window, it stands at the left edge instead).
        fake->screen = QSize(1280, 1024);
        Library lib;
        lib.addPicture(QStringLiteral("Ala ma kota.jpg"), Qt::darkGreen);
        lib.addPicture(QStringLiteral("Żółw je sałatę.jpg"), Qt::blue);
        lib.addPicture(QStringLiteral("Pies śpi.jpg"), Qt::yellow);
        makeWindows();
        useFolder(lib.path());
        // Moved away from the expected place first, so that finding the window at (10, 10) proves
        // that showing it set the position.
        w->move(300, 200);
        w->show();

        QCOMPARE(w->windowTitle(), QStringLiteral("Liczba obrazkow : 3"));
        QCOMPARE(w->pos(), QPoint(10, 10));
        QVERIFY(win->pictures.currentIndex() >= 0);
        checkPictureShown(lib);
        // The spare labels have not been emptied yet at the first showing, so only their being
        // hidden is checked.
        checkWordsDealt(current(), false);
        QCOMPARE(int(w->round().wordCount()), int(splitSentence(current()).size()));
        QCOMPARE(w->round().solved(), false);
        QVERIFY(!control<QPushButton>(*w, "BDalej")->isEnabled());
        // The path is built from the current directory, which is why the working folder has to
        // stay in place while the tests run.
        QCOMPARE(win->options.wrongSound(), QDir::currentPath() + QStringLiteral("/Zasoby/zle.wav"));
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(fake->exitCodes.isEmpty());
    }

    void firstShowingFollowsTheSettings_data()
    {
        // The first three columns are check box states. noPicture is the negative one: true means
        // that the picture must be hidden, whereas true for a hint means that its button must be
        // shown.
        QTest::addColumn<bool>("noPicture");
        QTest::addColumn<bool>("writtenHint");
        QTest::addColumn<bool>("spokenHint");
        QTest::addColumn<QString>("colourButton");
        QTest::addColumn<HoverColour>("dragColor");
        QTest::newRow("defaults") << false << true << true << "RBRed" << HoverColour::Red;
        QTest::newRow("all the other way") << true << false << false << "RBGreen" << HoverColour::Green;
        QTest::newRow("black") << false << true << false << "RBBlack" << HoverColour::Black;
        QTest::newRow("blue") << false << false << true << "RBBlue" << HoverColour::Blue;
        QTest::newRow("maroon") << true << true << true << "RBMaroon" << HoverColour::Maroon;
    }

    void firstShowingFollowsTheSettings()
    {
        // The options are set on the controls of the settings window without pressing OK. The
        // stored hover colour is then made to differ from the chosen radio button, so the last
        // comparison passes only if the showing takes the colour from the button.
        QFETCH(bool, noPicture);
        QFETCH(bool, writtenHint);
        QFETCH(bool, spokenHint);
        QFETCH(QString, colourButton);
        QFETCH(HoverColour, dragColor);
        Library lib;
        lib.addPicture(QStringLiteral("Kot.jpg"), Qt::gray);
        makeWindows();
        useFolder(lib.path());
        control<QCheckBox>(par, "CBNoObraz")->setChecked(noPicture);
        control<QCheckBox>(par, "CBPodpPismo")->setChecked(writtenHint);
        control<QCheckBox>(par, "CBPodpGlos")->setChecked(spokenHint);
        par->findChild<QRadioButton *>(colourButton)->setChecked(true);
        // A colour other than the one selected, as if committed earlier.
        win->options.setHoverColour(colourButton == QLatin1String("RBBlack") ? HoverColour::Green : HoverColour::Black);
        w->show();

        QCOMPARE(control<TImage>(*w, "Image1")->isHidden(), noPicture);
        QCOMPARE(control<QPushButton>(*w, "BPodpowiedz")->isHidden(), !writtenHint);
        QCOMPARE(control<QPushButton>(*w, "BGraj")->isHidden(), !spokenHint);
        QCOMPARE(win->options.hoverColour(), dragColor);
    }

    void firstShowingAppliesMediumLettersAndDefaultTypeface()
    {
        Library lib;
        lib.addPicture(QStringLiteral("Duży napis.jpg"), Qt::gray);
        makeWindows();
        useFolder(lib.path());
        control<QRadioButton>(par, "RBBig")->setChecked(true);
        control<QRadioButton>(par, "RBVerdana")->setChecked(true);
        // Checked before the showing to prove that the typeface really had changed; otherwise the
        // default family found afterwards would show nothing. family() returns the family asked
        // for, so Verdana need not be installed.
        QCOMPARE(w->wordLabel(3)->font().family(), QStringLiteral("Verdana"));  // applied at once
        w->show();
        for (int n = 1; n <= 20; ++n) {
            // Big letters were chosen above, yet 26 points are expected: the first showing
            // overrides both the size and the typeface.
            QCOMPARE(w->wordLabel(n)->font().pointSize(), 26);
            QCOMPARE(w->wordLabel(n)->font().family(), QApplication::font().family());
        }
    }

    void generatorSeededFromTheClock()
    {
        Library lib;
        // The hues run from 0 to 280 in steps of 40, so they stay below the limit of 360 and no
        // two pictures share a colour.
        for (int i = 0; i < 8; ++i)
            lib.addPicture(QStringLiteral("Obrazek numer %1.jpg").arg(i), QColor::fromHsv(i * 40, 255, 255));
        // The order of the pictures in one run, with the clock at `ticks`.
        auto runOrder = [&](quint64 ticks) {
            // The clock is set before the windows exist, so that whatever seeds the generator
            // during creation or showing reads this value.
            fake->ticks = ticks;
            makeWindows();
            useFolder(lib.path());
            w->show();
            QStringList order{current()};
            for (int i = 1; i < 8; ++i) {
                // The handler is called directly because the exercise is unsolved and its button
                // disabled; a mouse click on it would do nothing.
                runHandler(*w, "BDalejClick");
                order << current();
            }
            // Destroys this run's windows before the next run makes its own, so that each order
            // starts from a fresh generator and a fresh list.
            win.reset();
            return order;
        };
        const QStringList first = runOrder(1000);
        // The showing gives one picture and the loop seven more. Eight different names mean that
        // none came twice before all had been shown.
        QCOMPARE(QSet<QString>(first.begin(), first.end()).size(), 8);
        QCOMPARE(runOrder(1000), first);
        // Eight pictures have 40320 possible orders (8!), so two unrelated orders would hardly
        // ever be equal.
        QVERIFY2(runOrder(777777) != first, "another start time gives another order");
    }

    void sentenceRecordingRequested_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("recording");  // empty: none
        QTest::addColumn<bool>("noSpeaking");
        QTest::addColumn<bool>("requested");
        const QString name = QStringLiteral("Mała piłka");
        const QString decomposed = name.normalized(QString::NormalizationForm_D);
        QTest::newRow("recording, speaking on") << name << name << false << true;
        QTest::newRow("recording, speaking off") << name << name << true << false;
        QTest::newRow("no recording") << name << QString() << false << false;
        // A folder made on another system: the same name in another
        // Unicode form is the picture's recording.
        QTest::newRow("recording named in decomposed letters") << name << decomposed << false << true;
        QTest::newRow("picture named in decomposed letters") << decomposed << name << false << true;
    }

    void sentenceRecordingRequested()
    {
        QFETCH(QString, picture);
        QFETCH(QString, recording);
        QFETCH(bool, noSpeaking);
        QFETCH(bool, requested);
        Library lib;
        lib.addPicture(picture + QStringLiteral(".jpg"), Qt::red);
        if (!recording.isEmpty())
            lib.addRecording(recording + QStringLiteral(".wav"));
        // A recording that belongs to no picture is always in the folder, so a program that simply
        // took any sound it found would fail.
        lib.addRecording(QStringLiteral("Inny dźwięk.wav"));
        makeWindows();
        useFolder(lib.path());
        control<QCheckBox>(par, "CBNoRepeat")->setChecked(false);  // the one picture comes again
        control<QCheckBox>(par, "CBNoGlos")->setChecked(noSpeaking);
        // The path is built from the recording's own name as given to the library, not from the
        // picture's, because that is the file to be played.
        const QString expected = requested ? lib.filePath(recording + QStringLiteral(".wav")) : QString();

        // The recording is asked for with a delay: it is heard at the delay
        // timer's next tick, not at once; without a request nothing is heard.
        auto checkSpoken = [&] {
            // Nothing may have been played yet at this point, whether or not a recording is
            // requested. That is why the list of played sounds is cleared before the second call.
            QVERIFY(fake->soundVoice.names().isEmpty());
            if (requested) {
                QCOMPARE(win->player.FileName, expected);
                QCOMPARE(win->player.Delayed, true);
                // Runs the event loop until the list holds exactly this one file, for at most five
                // seconds. Waiting this way lets the delay timer tick without tying the test to
                // its length.
                QTRY_COMPARE_WITH_TIMEOUT(fake->soundVoice.names(), QStringList{expected}, 5000);
            } else {
                QTest::qWait(1000);  // longer than the delay
                QVERIFY(fake->soundVoice.names().isEmpty());
            }
        };
        w->show();
        checkSpoken();

        // The next exercise asks again, and shows the speak button again
        // unless speaking is off, in which case it is left as it was.
        fake->soundVoice.played.clear();
        // Hidden by hand so that the check after the handler shows who acted: with speaking on,
        // the button must have been shown again; with speaking off, it must still be hidden.
        control<QPushButton>(*w, "BGraj")->setVisible(false);
        runHandler(*w, "BDalejClick");
        checkSpoken();
        QCOMPARE(control<QPushButton>(*w, "BGraj")->isHidden(), noSpeaking);
        QVERIFY(fake->messages.isEmpty());
    }

    void nextExerciseResetsTheWindow()
    {
        Library lib;
        lib.addPicture(QStringLiteral("Ala ma kota.jpg"), Qt::darkGreen);
        lib.addPicture(QStringLiteral("Tata czyta długą gazetę.jpg"), Qt::blue);
        makeWindows();
        useFolder(lib.path());
        control<QCheckBox>(par, "CBNoRepeat")->setChecked(false);  // two pictures alternate
        w->show();
        const QString before = current();

        // The end of a solved exercise: words moved, the sentence on Label1
        // without its dragging handlers, a cursor changed, the title in use.
        QVERIFY(solveByPlacing(*w));
        // A place far from home for a label that carries a word, so a reset that only changed
        // captions would fail the position check.
        w->wordLabel(w->round().labelForWord(0))->move(20, 500);
        w->wordLabel(1)->setDraggable(false);
        w->wordLabel(1)->setText(QStringLiteral("Całe zdanie"));
        w->wordLabel(1)->setVisible(true);
        w->wordLabel(7)->setCursor(Qt::ArrowCursor);
        w->setWindowTitle(QStringLiteral("podpowiedź"));
        // A real click is sent this time, and a disabled button would ignore it. Being enabled
        // here also gives meaning to the later check that it is disabled.
        control<QPushButton>(*w, "BDalej")->setEnabled(true);

        QTest::mouseClick(control<QPushButton>(*w, "BDalej"), Qt::LeftButton);

        // With repeats allowed and only two pictures, the next one has to be the other one.
        QVERIFY(current() != before);
        // The title is empty from the second exercise on; the number of pictures stands there only
        // after the first showing.
        QCOMPARE(w->windowTitle(), QString());
        QCOMPARE(w->round().solved(), false);
        QVERIFY(!control<QPushButton>(*w, "BDalej")->isEnabled());
        QVERIFY2(w->wordLabel(1)->isDraggable(), "Label1 can be dragged again");
        checkPictureShown(lib);
        checkWordsDealt(current());
        QCOMPARE(int(w->round().wordCount()), int(splitSentence(current()).size()));
    }

    void skipOfferedForLongSentences_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("skipAllowed");
        QTest::addColumn<bool>("visibleBefore");
        QTest::addColumn<bool>("atFirst");
        QTest::addColumn<bool>("afterNext");
        // The level is set to 6 in the test, so a sentence of six words reaches it and one of five
        // does not. The third row shows that a short sentence does not hide the button: it is
        // hidden at first, made visible by hand, and still visible after the next exercise.
        QTest::newRow("six words") << "Tata i mama idą do sklepu.jpg" << true << false << true << true;
        QTest::newRow("five words") << "Mały kot pije ciepłe mleko.jpg" << true << false << false << false;
        QTest::newRow("five words, shown before") << "Mały kot pije ciepłe mleko.jpg" << true << true << false << true;
        QTest::newRow("six words, skipping off") << "Tata i mama idą do sklepu.jpg" << false << false << false << false;
    }

    void skipOfferedForLongSentences()
    {
        QFETCH(QString, name);
        QFETCH(bool, skipAllowed);
        QFETCH(bool, visibleBefore);
        QFETCH(bool, atFirst);
        QFETCH(bool, afterNext);
        Library lib;
        lib.addPicture(name, Qt::cyan);
        makeWindows();
        useFolder(lib.path());
        control<QCheckBox>(par, "CBNoRepeat")->setChecked(false);
        control<QCheckBox>(par, "CBPomin")->setChecked(skipAllowed);
        control<QLineEdit>(par, "EPoziom")->setText(QStringLiteral("6"));
        w->show();
        QCOMPARE(!control<QPushButton>(*w, "BPomin")->isHidden(), atFirst);

        // Sets the starting state for the next exercise. In the six-word row this hides a button
        // that the first showing had made visible, so finding it visible again proves that the
        // handler showed it.
        control<QPushButton>(*w, "BPomin")->setVisible(visibleBefore);
        runHandler(*w, "BDalejClick");
        QCOMPARE(!control<QPushButton>(*w, "BPomin")->isHidden(), afterNext);
    }

    void reshuffleDealsTheSameSentenceAgain()
    {
        Library lib;
        // Either picture may come first, so the test must hold for a sentence of several words and
        // for a single word, which can easily fall on the same label twice.
        lib.addPicture(QStringLiteral("Dzieci bawią się w ogrodzie.jpg"), Qt::magenta);
        lib.addPicture(QStringLiteral("Pies.jpg"), Qt::yellow);
        lib.addRecording(QStringLiteral("Dzieci bawią się w ogrodzie.wav"));
        lib.addRecording(QStringLiteral("Pies.wav"));
        makeWindows();
        useFolder(lib.path());
        w->show();
        // Mouse clicks are sent to the window below, so it has to be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QString name = current();
        // The key changes when an image is loaded or altered, so an equal key later means that the
        // very same image was kept and not read from the file again.
        const qint64 picture = control<TImage>(*w, "Image1")->picture().cacheKey();
        QVERIFY(solveByPlacing(*w));
        control<QPushButton>(*w, "BDalej")->setEnabled(true);
        // Emptied so that a request made by the reshuffle would leave a name behind. Both pictures
        // have a recording, so there would be something to ask for.
        win->player.FileName.clear();

        // Five deals in a row all on the same labels would be a fault.
        const QList<int> firstSlots = w->round().labels();
        bool dealtAgain = false;
        // Stops at the first deal that uses other labels. One that repeats the old labels is
        // allowed, but it must still pass the checks inside the loop.
        for (int round = 0; round < 5 && !dealtAgain; ++round) {
            QTest::mouseClick(control<QPushButton>(*w, "BMieszjaj"), Qt::LeftButton);
            QCOMPARE(current(), name);
            QCOMPARE(control<TImage>(*w, "Image1")->picture().cacheKey(), picture);
            QCOMPARE(w->windowTitle(), QString());
            checkWordsDealt(name);
            dealtAgain = w->round().labels() != firstSlots;
        }
        QVERIFY2(dealtAgain, "the words go to other labels");
        // A reshuffle is not a new exercise: the solved state and the enabled button stay, whereas
        // the next exercise clears both.
        QCOMPARE(w->round().solved(), true);
        QVERIFY(control<QPushButton>(*w, "BDalej")->isEnabled());
        QVERIFY2(win->player.FileName.isEmpty(), "nothing is spoken");
    }

    void unreadablePictureStillDealsItsWords()
    {
        Library lib;
        lib.addPicture(QStringLiteral("Pies biega.jpg"), Qt::darkYellow);
        // The name ends in .jpg but the content is no JPEG, so the file gets into the list and
        // fails only when the picture is loaded.
        lib.addFile(QStringLiteral("Kot śpi na oknie.jpg"), QByteArray("GIF89a to nie jest JPEG"));
        makeWindows();
        useFolder(lib.path());
        control<QCheckBox>(par, "CBNoRepeat")->setChecked(false);  // the two alternate
        w->show();
        bool sawUnreadable = false, sawGood = false;
        // Three rounds over two alternating pictures show the unreadable one either in round 1 or
        // in rounds 0 and 2. In both cases it comes at least once straight after the good picture,
        // when a leftover image would be noticed.
        for (int round = 0; round < 3; ++round) {
            if (current() == QStringLiteral("Kot śpi na oknie.jpg")) {
                sawUnreadable = true;
                // Nothing rather than the previous picture beside these words.
                QVERIFY(control<TImage>(*w, "Image1")->picture().isNull());
                // In round 0 the words come from the first showing, which leaves the spare
                // captions alone; from round 1 on they must be empty.
                checkWordsDealt(current(), round > 0);
                QCOMPARE(int(w->round().wordCount()), 4);
            } else {
                sawGood = true;
                checkPictureShown(lib);
            }
            runHandler(*w, "BDalejClick");
        }
        QVERIFY(sawUnreadable && sawGood);
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(fake->exitCodes.isEmpty());
    }

    void allPicturesShownEndsTheProgram()
    {
        Library lib;
        lib.addPicture(QStringLiteral("Jedyny obrazek.jpg"), Qt::green);
        makeWindows();
        useFolder(lib.path());
        w->show();
        QVERIFY(fake->messages.isEmpty());
        // The solved state and the enabled button are set up beforehand because a new exercise
        // would undo both. Finding them unchanged at the end proves that the handler stopped after
        // the message.
        QVERIFY(solveByPlacing(*w));
        control<QPushButton>(*w, "BDalej")->setEnabled(true);

        runHandler(*w, "BDalejClick");
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text, kAllShownText);
        QCOMPARE(fake->messages[0].caption, QStringLiteral("Zdaniomat"));
        QCOMPARE(fake->messages[0].icon, zd::MessageIcon::Information);
        QVERIFY(!fake->messages[0].errorDialog);
        // The fake records the exit code instead of ending the process, so the test can go on to
        // look at the window.
        QCOMPARE(fake->exitCodes, QList<int>{0});
        // Nothing more of the exercise start ran.
        QCOMPARE(w->round().solved(), true);
        QVERIFY(control<QPushButton>(*w, "BDalej")->isEnabled());
    }

    void emptyList_data()
    {
        QTest::addColumn<bool>("noRepeat");
        // In this row the showing alone must give the final message, since no picture is left to
        // show. In the other row, neither the showing nor the next exercise may report anything.
        QTest::newRow("no repeats: the end at once") << true;
        QTest::newRow("repeats allowed: nothing to show") << false;
    }

    void emptyList()
    {
        QFETCH(bool, noRepeat);
        Library lib;
        makeWindows();
        useFolder(lib.path());
        // The settings window refuses the empty folder, but its list is the
        // empty folder's all the same.
        QCOMPARE(win->pictures.count(), 0);
        // Drops what the refusal of the empty folder recorded, so that the message counted below
        // can only come from the showing.
        fake->clear();
        control<QCheckBox>(par, "CBNoRepeat")->setChecked(noRepeat);
        w->show();
        if (noRepeat) {
            QCOMPARE(fake->messages.size(), 1);
            QCOMPARE(fake->messages[0].text, kAllShownText);
            QCOMPARE(fake->exitCodes, QList<int>{0});
            return;
        }
        // Asks for another exercise with nothing in the list: no message, no exit, no words, no
        // picture and no visible label may result.
        runHandler(*w, "BDalejClick");
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(fake->exitCodes.isEmpty());
        QCOMPARE(int(w->round().wordCount()), 0);
        QVERIFY(control<TImage>(*w, "Image1")->picture().isNull());
        for (int n = 1; n <= 20; ++n)
            QVERIFY(w->wordLabel(n)->isHidden());
    }

    void newFolderStartsAFreshRotation()
    {
        Library first;
        first.addPicture(QStringLiteral("Ala ma kota.jpg"), Qt::red);
        first.addPicture(QStringLiteral("Ola ma psa.jpg"), Qt::blue);
        Library second;
        second.addPicture(QStringLiteral("Dom stoi.jpg"), Qt::darkGreen);
        second.addPicture(QStringLiteral("Słońce świeci.jpg"), Qt::yellow);
        second.addPicture(QStringLiteral("Żaba skacze.jpg"), Qt::magenta);
        makeWindows();
        useFolder(first.path());
        w->show();
        // This uses up the first folder, so one more step in it would bring the final message. A
        // rotation carried over to the new folder would therefore be noticed at once.
        runHandler(*w, "BDalejClick");  // both pictures of the first folder shown
        QVERIFY(fake->messages.isEmpty());

        // In the settings window another folder is chosen and OK pressed,
        // which starts a new exercise from it.
        QTimer::singleShot(0, par, [this, &second] {
            // This runs from a timer because trigger() returns only after the settings window has
            // closed. The timer has to be started before trigger(), and it fires when the window's
            // own event loop runs.
            useFolder(second.path());
            QTest::mouseClick(control<QPushButton>(par, "BOK"), Qt::LeftButton);
        });
        // Closes the window if OK did not, so the test then fails at a check instead of blocking.
        // Because par is the context object, the timer is dropped if par is destroyed earlier.
        QTimer::singleShot(10000, par, [this] { par->done(QDialog::Rejected); });  // never hang
        control<QAction>(*w, "Parametry")->trigger();
        QVERIFY(par->isHidden());
        QCOMPARE(win->pictures.directory(), second.path());
        QVERIFY2(fake->messages.isEmpty(), "the new folder's pictures have not been shown yet");
        // OK has already started an exercise, so the first picture of the new folder is on show.
        // Two more steps make up the three.
        QStringList shown{current()};
        checkPictureShown(second);
        for (int i = 0; i < 2; ++i) {
            runHandler(*w, "BDalejClick");
            QVERIFY(fake->messages.isEmpty());
            shown << current();
        }
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()),
                 (QSet<QString>{QStringLiteral("Dom stoi.jpg"), QStringLiteral("Słońce świeci.jpg"),
                                QStringLiteral("Żaba skacze.jpg")}));
        // Every picture of the new folder once, then the end.
        runHandler(*w, "BDalejClick");
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->exitCodes, QList<int>{0});
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestObrazki)
#include "tst_pictures.moc"
