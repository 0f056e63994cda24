// The start of each exercise through the real windows: the first showing,
// the next picture, the reshuffle, the spoken sentence's request, the end of
// the pictures, and a new folder accepted in the settings window.

#include "biblioteka.h"
#include "fake_platform.h"
#include "u_operacje.h"
#include "u_parametry.h"
#include "zdanie.h"

#include <QtTest>

#include <memory>

using namespace zd::test;

namespace {

const QString kAllShownText = QString::fromUtf8(
    "Wszystkie obrazki zostaly wyswietlone. Nast\u0105pi zamkni\u0119cie programu.\r\n"
    "Je\u017celi chcesz, \u017ceby program dzia\u0142a\u0142 w p\u0119tli niesko\u0144czonej, wy\u0142\u0105cz\r\n"
    "opcj\u0119  'Nie powtarzaj obrazk\u00f3w'  w Ustawieniach.");

}  // namespace

// Each test fills a Library folder with pictures, makes both windows, points the settings window
// at the folder and then calls show(), which starts the first exercise before it returns. Later
// exercises come from BDalej or its handler. Messages, exits, sounds and the clock go through the
// shared fake, which init() clears, while cleanup() deletes the windows so that no exercise state
// passes to the next test or data row.
class TestObrazki : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    // The main window of the running test. It outlives the test's local Library, because cleanup()
    // resets it only after the test function has returned.
    std::unique_ptr<TFOperacje> w;
    // The working directory of the tests, with the "Zasoby" that the
    // settings window accepts when it is created.
    std::unique_ptr<WorkingFolder> workDir;

    // The two windows as the program makes them.
    void makeWindows()
    {
        // The new window is built before the assignment deletes an earlier one, so a test that
        // makes windows repeatedly resets w first, as runOrder does. The settings window needs w
        // to exist already, and the tests reach it through FParametry.
        w = std::make_unique<TFOperacje>();
        new TFParametry(w.get());
    }

    // The folder is chosen in the settings window, which checks it.
    static void useFolder(const QString &folder) { FParametry->DEKatalog->setText(folder); }

    // Gives the bare file name with its extension, such as "Pies.jpg". That is the form
    // splitSentence() and Library::colourOf() are given here.
    static QString current() { return FParametry->FileListBox1->FileName(); }

    QStringList captionsInOrder() const
    {
        // WordSlots counts from 1, and entry k holds the number of the label that carries word k.
        // Following it gives the captions in sentence order wherever the words were dealt; a
        // WordCount of 0 gives an empty list.
        QStringList out;
        for (int k = 1; k <= w->WordCount; ++k)
            out << w->wordLabel(w->WordSlots[k])->text();
        return out;
    }

    // The words of the current picture are on visible labels, every other
    // label is hidden (and empty after a reset: at the first showing they
    // keep their design captions), and all stand at (or, where the layout
    // pulls them in, left of) their home places.
    void checkWordsDealt(const QString &name, bool afterReset = true)
    {
        // A failed QCOMPARE or QVERIFY returns from this helper only. The test is marked as
        // failed, but its remaining lines still run.
        QCOMPARE(captionsInOrder(), splitSentence(name));
        LabelSet carrying;
        for (int k = 1; k <= w->WordCount; ++k)
            carrying.set(w->WordSlots[k]);
        // For three words on slots 7, 2 and 15, exactly those labels must be shown and the other
        // seventeen hidden. isHidden() is asked instead of isVisible() because it tells the
        // label's own state, whatever the state of the window around it.
        for (int n = 1; n <= 20; ++n) {
            TEtykieta *label = w->wordLabel(n);
            QCOMPARE(label->isHidden(), !carrying.test(n));
            if (afterReset && !carrying.test(n))
                QVERIFY(label->text().isEmpty());
            QVERIFY(label->x() <= w->HomeLeft[n]);
            // The top must match exactly, except that label 1 may also stand 5 pixels lower: with
            // a home top of 400, both 400 and 405 pass.
            QVERIFY(label->y() == w->HomeTop[n] || (n == 1 && label->y() == w->HomeTop[n] + 5));
            QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    void checkPictureShown(const Library &lib)
    {
        const QImage &shown = w->Image1->picture();
        // The width is what limits the size: at 385 wide the height is 385 * 120 / 160 = 288.75,
        // of which 288 remains. Filling the height of 288 first would give a width of 384.
        QCOMPARE(shown.size(), QSize(385, 288));  // 160 x 120 at the largest size that fits
        // The pictures of a test differ in colour, so the centre pixel is enough to tell which
        // file is on show.
        QVERIFY2(sameColour(shown.pixelColor(shown.width() / 2, shown.height() / 2), lib.colourOf(current())),
                 "the picture shown is the one selected in the list");
    }

private slots:
    void initTestCase()
    {
        // Made once and kept until cleanupTestCase(), since every test creates a settings window
        // that needs it. If the check fails here, Qt Test runs none of the tests.
        workDir = std::make_unique<WorkingFolder>();
        QVERIFY(workDir->isValid());
    }
    void cleanupTestCase() { workDir.reset(); }
    void init() { fake->clear(); }
    // Qt Test calls this after a failed test too, so the windows go even when a check returned
    // early.
    void cleanup() { w.reset(); }

    void firstShowingStartsTheFirstExercise()
    {
        Library lib;
        lib.addPicture(QStringLiteral("Ala ma kota.jpg"), Qt::darkGreen);
        lib.addPicture(QStringLiteral("Żółw je sałatę.jpg"), Qt::blue);
        lib.addPicture(QStringLiteral("Pies śpi.jpg"), Qt::yellow);
        makeWindows();
        useFolder(lib.path());
        // The position and Solved are first set to values the test does not expect, so the checks
        // below pass only if the first showing really sets them.
        w->move(300, 200);
        w->Solved = true;
        w->show();

        QCOMPARE(w->windowTitle(), QStringLiteral("Liczba obrazkow : 3"));
        QCOMPARE(w->pos(), QPoint(10, 10));
        QVERIFY(FParametry->FileListBox1->ItemIndex() >= 0);
        checkPictureShown(lib);
        checkWordsDealt(current(), false);
        QCOMPARE(int(w->WordCount), int(splitSentence(current()).size()));
        QCOMPARE(w->Solved, false);
        QVERIFY(!w->BDalej->isEnabled());
        // The path is built from the current directory, so the working folder must still be the
        // current one when the windows are made.
        QCOMPARE(w->WrongSound, QDir::currentPath() + QStringLiteral("/Zasoby/zle.wav"));
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(fake->exitCodes.isEmpty());
    }

    void firstShowingFollowsTheSettings_data()
    {
        QTest::addColumn<bool>("noPicture");
        QTest::addColumn<bool>("writtenHint");
        QTest::addColumn<bool>("spokenHint");
        QTest::addColumn<QString>("colourButton");
        QTest::addColumn<quint32>("dragColor");
        // The first three columns are settings and also give the expected visibility: noPicture
        // hides the picture, while the two hint columns show their buttons. Each of the five
        // colours occurs once.
        QTest::newRow("defaults") << false << true << true << "RBRed" << quint32(clRed);
        QTest::newRow("all the other way") << true << false << false << "RBGreen" << quint32(clGreen);
        QTest::newRow("black") << false << true << false << "RBBlack" << quint32(clBlack);
        QTest::newRow("blue") << false << false << true << "RBBlue" << quint32(clBlue);
        QTest::newRow("maroon") << true << true << true << "RBMaroon" << quint32(clMaroon);
    }

    void firstShowingFollowsTheSettings()
    {
        QFETCH(bool, noPicture);
        QFETCH(bool, writtenHint);
        QFETCH(bool, spokenHint);
        QFETCH(QString, colourButton);
        QFETCH(quint32, dragColor);
        Library lib;
        lib.addPicture(QStringLiteral("Kot.jpg"), Qt::gray);
        makeWindows();
        useFolder(lib.path());
        FParametry->CBNoObraz->setChecked(noPicture);
        FParametry->CBPodpPismo->setChecked(writtenHint);
        FParametry->CBPodpGlos->setChecked(spokenHint);
        // The button is looked up by object name and type, so the strings in the data rows must
        // equal the object names exactly.
        FParametry->findChild<QRadioButton *>(colourButton)->setChecked(true);
        // A colour put in beforehand, so that the last check shows that the first showing takes
        // the colour from the selected radio button.
        w->DragColor = 0x123456;
        w->show();

        QCOMPARE(w->Image1->isHidden(), noPicture);
        QCOMPARE(w->BPodpowiedz->isHidden(), !writtenHint);
        QCOMPARE(w->BGraj->isHidden(), !spokenHint);
        QCOMPARE(quint32(w->DragColor), dragColor);
    }

    void firstShowingAppliesMediumLettersAndDefaultTypeface()
    {
        Library lib;
        lib.addPicture(QStringLiteral("Duży napis.jpg"), Qt::gray);
        makeWindows();
        useFolder(lib.path());
        // Both choices are made before the first showing and do not survive it. Verdana reaches
        // Label3 at once, yet after show() all twenty labels have 26 points and the application's
        // own typeface.
        FParametry->RBBig->setChecked(true);
        FParametry->RBVerdana->setChecked(true);
        QCOMPARE(w->Label3->font().family(), QStringLiteral("Verdana"));  // applied at once
        w->show();
        for (int n = 1; n <= 20; ++n) {
            QCOMPARE(w->wordLabel(n)->font().pointSize(), 26);
            QCOMPARE(w->wordLabel(n)->font().family(), QApplication::font().family());
        }
    }

    void generatorSeededFromTheClock()
    {
        Library lib;
        for (int i = 0; i < 8; ++i)
            lib.addPicture(QStringLiteral("Obrazek numer %1.jpg").arg(i), QColor::fromHsv(i * 40, 255, 255));
        // The order of the pictures in one run, with the clock at `ticks`.
        auto runOrder = [&](quint64 ticks) {
            // The clock is set before the windows exist, so the seed comes from this value no
            // matter when during the start it is read.
            fake->ticks = ticks;
            makeWindows();
            useFolder(lib.path());
            w->show();
            QStringList order{current()};
            for (int i = 1; i < 8; ++i) {
                // The handler is called directly because BDalej is disabled until the exercise is
                // solved, and a mouse click on a disabled button does nothing. One picture from
                // show() and seven from these calls use up all eight; one more call would bring
                // the end message.
                w->BDalejClick(w->BDalej);
                order << current();
            }
            w.reset();
            return order;
        };
        const QStringList first = runOrder(1000);
        QCOMPARE(QSet<QString>(first.begin(), first.end()).size(), 8);
        QCOMPARE(runOrder(1000), first);
        // Eight pictures have 8! = 40320 orders, so two seeds could in principle agree. The two
        // clock values are fixed, so the outcome is the same in every run.
        QVERIFY2(runOrder(777777) != first, "another start time gives another order");
    }

    void sentenceRecordingRequested_data()
    {
        QTest::addColumn<bool>("hasRecording");
        QTest::addColumn<bool>("noSpeaking");
        QTest::addColumn<bool>("requested");
        // A request needs both a recording and speaking switched on, so only this row expects one.
        QTest::newRow("recording, speaking on") << true << false << true;
        QTest::newRow("recording, speaking off") << true << true << false;
        QTest::newRow("no recording") << false << false << false;
    }

    void sentenceRecordingRequested()
    {
        QFETCH(bool, hasRecording);
        QFETCH(bool, noSpeaking);
        QFETCH(bool, requested);
        Library lib;
        lib.addPicture(QStringLiteral("Mała piłka.jpg"), Qt::red);
        if (hasRecording)
            lib.addRecording(QStringLiteral("Mała piłka.wav"));
        // This recording belongs to no picture. In the row without a recording it is the only
        // sound file in the folder, and it must not be taken in place of the missing one.
        lib.addRecording(QStringLiteral("Inny dźwięk.wav"));
        makeWindows();
        useFolder(lib.path());
        FParametry->CBNoRepeat->setChecked(false);  // the one picture comes again
        FParametry->CBNoGlos->setChecked(noSpeaking);
        const QString expected = requested ? lib.filePath(QStringLiteral("Mała piłka.wav")) : QString();

        // The recording is asked for with a delay: it is heard at the delay
        // timer's next tick, not at once; without a request nothing is heard.
        auto checkSpoken = [&] {
            QVERIFY(fake->soundVoice.names().isEmpty());
            if (requested) {
                QCOMPARE(w->Player->FileName, expected);
                QCOMPARE(w->Player->Delayed, true);
                // The wait ends as soon as the name arrives, and 5000 ms is only the limit. The
                // list must hold exactly this one name, so a second playing seen by then would not
                // match.
                QTRY_COMPARE_WITH_TIMEOUT(fake->soundVoice.names(), QStringList{expected}, 5000);
            } else {
                // qWait() keeps the event loop running, so a delay timer started by mistake would
                // get its chance to fire.
                QTest::qWait(1000);  // longer than the delay
                QVERIFY(fake->soundVoice.names().isEmpty());
            }
        };
        w->show();
        checkSpoken();

        // The next exercise asks again, and shows the speak button again
        // unless speaking is off, in which case it is left as it was.
        fake->soundVoice.played.clear();
        w->BGraj->setVisible(false);
        w->BDalejClick(w->BDalej);
        checkSpoken();
        // The button follows the speaking setting and not the recording: in the row without a
        // recording it is shown again although nothing is spoken.
        QCOMPARE(w->BGraj->isHidden(), noSpeaking);
        QVERIFY(fake->messages.isEmpty());
    }

    void nextExerciseResetsTheWindow()
    {
        Library lib;
        lib.addPicture(QStringLiteral("Ala ma kota.jpg"), Qt::darkGreen);
        lib.addPicture(QStringLiteral("Tata czyta długą gazetę.jpg"), Qt::blue);
        makeWindows();
        useFolder(lib.path());
        FParametry->CBNoRepeat->setChecked(false);  // two pictures alternate
        w->show();
        // With two pictures and repeats allowed the next one must be the other, so a changed name
        // proves that the exercise moved on.
        const QString before = current();

        // The end of a solved exercise: words moved, the sentence on Label1
        // without its dragging handlers, a cursor changed, the title in use.
        w->wordLabel(w->WordSlots[1])->move(20, 500);
        w->DetachDragHandlers(w->Label1);
        w->Label1->setText(QStringLiteral("Całe zdanie"));
        w->Label1->setVisible(true);
        w->Label7->setCursor(Qt::ArrowCursor);
        w->setWindowTitle(QStringLiteral("podpowiedź"));
        w->Solved = true;
        w->BDalej->setEnabled(true);

        // A real click, which works only because BDalej was enabled just above.
        QTest::mouseClick(w->BDalej, Qt::LeftButton);

        QVERIFY(current() != before);
        // The picture count stands in the title only after the first showing; a later exercise
        // leaves the title empty.
        QCOMPARE(w->windowTitle(), QString());
        QCOMPARE(w->Solved, false);
        QVERIFY(!w->BDalej->isEnabled());
        QVERIFY2(w->Label1->OnMouseDown && w->Label1->OnMouseMove && w->Label1->OnMouseUp && w->Label1->OnMouseEnter,
                 "Label1 can be dragged again");
        checkPictureShown(lib);
        // The word moved to (20, 500) is caught by the check of its top, since a place left of
        // home is accepted. Unused labels must now be empty as well, so no caption of the previous
        // sentence may remain.
        checkWordsDealt(current());
        QCOMPARE(int(w->WordCount), int(splitSentence(current()).size()));
    }

    void skipOfferedForLongSentences_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("skipAllowed");
        QTest::addColumn<bool>("visibleBefore");
        QTest::addColumn<bool>("atFirst");
        QTest::addColumn<bool>("afterNext");
        QTest::newRow("six words") << "Tata i mama idą do sklepu.jpg" << true << false << true << true;
        QTest::newRow("five words") << "Mały kot pije ciepłe mleko.jpg" << true << false << false << false;
        // The level is set to 6 in the test. Six words reach it and show the button; five do not,
        // but they do not hide it either, so a button shown before stays shown after the next
        // exercise.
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
        FParametry->CBNoRepeat->setChecked(false);
        FParametry->CBPomin->setChecked(skipAllowed);
        FParametry->EPoziom->setText(QStringLiteral("6"));
        w->show();
        QCOMPARE(!w->BPomin->isHidden(), atFirst);

        // Set between the two exercises, so visibleBefore can affect only the afterNext result.
        // The first result depends on the window as it was created.
        w->BPomin->setVisible(visibleBefore);
        w->BDalejClick(w->BDalej);
        QCOMPARE(!w->BPomin->isHidden(), afterNext);
    }

    void reshuffleDealsTheSameSentenceAgain()
    {
        Library lib;
        lib.addPicture(QStringLiteral("Dzieci bawią się w ogrodzie.jpg"), Qt::magenta);
        lib.addPicture(QStringLiteral("Pies.jpg"), Qt::yellow);
        lib.addRecording(QStringLiteral("Dzieci bawią się w ogrodzie.wav"));
        lib.addRecording(QStringLiteral("Pies.wav"));
        makeWindows();
        useFolder(lib.path());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QString name = current();
        // The cache key identifies one particular image, so an equal key later means the picture
        // was left alone; loading the same file again would give another key.
        const qint64 picture = w->Image1->picture().cacheKey();
        w->Solved = true;
        w->BDalej->setEnabled(true);
        // Emptied so that a request made by the reshuffle would show. Both pictures have
        // recordings, so an empty name at the end cannot come from a missing file.
        w->Player->FileName.clear();

        // Five deals in a row all on the same labels would be a fault.
        const QList<int> firstSlots(w->WordSlots + 1, w->WordSlots + 1 + w->WordCount);
        bool dealtAgain = false;
        // A random deal may repeat the previous one, so a single reshuffle proves nothing. The
        // loop stops at the first deal that differs from the starting one, and checks the picture,
        // title and words after each click.
        for (int round = 0; round < 5 && !dealtAgain; ++round) {
            QTest::mouseClick(w->BMieszjaj, Qt::LeftButton);
            QCOMPARE(current(), name);
            QCOMPARE(w->Image1->picture().cacheKey(), picture);
            QCOMPARE(w->windowTitle(), QString());
            checkWordsDealt(name);
            dealtAgain = QList<int>(w->WordSlots + 1, w->WordSlots + 1 + w->WordCount) != firstSlots;
        }
        QVERIFY2(dealtAgain, "the words go to other labels");
        // Unlike the next exercise, a reshuffle keeps the solved state, so the child can still go
        // on to the next picture.
        QCOMPARE(w->Solved, true);
        QVERIFY(w->BDalej->isEnabled());
        QVERIFY2(w->Player->FileName.isEmpty(), "nothing is spoken");
    }

    void unreadablePictureStillDealsItsWords()
    {
        Library lib;
        lib.addPicture(QStringLiteral("Pies biega.jpg"), Qt::darkYellow);
        // The name ends in .jpg, so the file is listed and can be chosen, but its content cannot
        // be decoded.
        lib.addFile(QStringLiteral("Kot śpi na oknie.jpg"), QByteArray("GIF89a to nie jest JPEG"));
        makeWindows();
        useFolder(lib.path());
        FParametry->CBNoRepeat->setChecked(false);  // the two alternate
        w->show();
        bool sawUnreadable = false, sawGood = false;
        // Either picture may come first. If the unreadable one does, it is seen in rounds 0 and 2,
        // otherwise in round 1, so three rounds show both. Only round 0 is a first showing, where
        // unused labels may keep their captions.
        for (int round = 0; round < 3; ++round) {
            if (current() == QStringLiteral("Kot śpi na oknie.jpg")) {
                sawUnreadable = true;
                // Nothing rather than the previous picture beside these words.
                QVERIFY(w->Image1->picture().isNull());
                checkWordsDealt(current(), round > 0);
                QCOMPARE(int(w->WordCount), 4);
            } else {
                sawGood = true;
                checkPictureShown(lib);
            }
            w->BDalejClick(w->BDalej);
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
        w->Solved = true;
        w->BDalej->setEnabled(true);

        // The only picture was used by show(), so with no repeats this call finds none left. The
        // fake records the exit instead of ending the process, which lets the test look at the
        // state afterwards.
        w->BDalejClick(w->BDalej);
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text, kAllShownText);
        QCOMPARE(fake->messages[0].caption, QStringLiteral("Zdaniomat"));
        QCOMPARE(fake->messages[0].icon, zd::MessageIcon::Information);
        QVERIFY(!fake->messages[0].errorDialog);
        QCOMPARE(fake->exitCodes, QList<int>{0});
        // Nothing more of the exercise start ran.
        QCOMPARE(w->Solved, true);
        QVERIFY(w->BDalej->isEnabled());
    }

    void emptyList_data()
    {
        QTest::addColumn<bool>("noRepeat");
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
        QCOMPARE(FParametry->FileListBox1->count(), 0);
        // Drops whatever the refusal of the folder left in the fake, so that the counts below
        // cover only what show() and the next exercise do.
        fake->clear();
        FParametry->CBNoRepeat->setChecked(noRepeat);
        w->show();
        if (noRepeat) {
            QCOMPARE(fake->messages.size(), 1);
            QCOMPARE(fake->messages[0].text, kAllShownText);
            QCOMPARE(fake->exitCodes, QList<int>{0});
            return;
        }
        // With repeats allowed, an empty list is no end of the pictures: both the showing and this
        // call must pass without a message, an exit or a word.
        w->BDalejClick(w->BDalej);
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(fake->exitCodes.isEmpty());
        QCOMPARE(int(w->WordCount), 0);
        QVERIFY(w->Image1->picture().isNull());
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
        w->BDalejClick(w->BDalej);  // both pictures of the first folder shown
        QVERIFY(fake->messages.isEmpty());

        // In the settings window another folder is chosen and OK pressed,
        // which starts a new exercise from it.
        QTimer::singleShot(0, FParametry, [&second] {
            // Queued before the settings window opens, because trigger() returns only after that
            // window is closed. The zero timer fires in the event loop that runs meanwhile, and
            // the click on BOK then closes the window.
            useFolder(second.path());
            QTest::mouseClick(FParametry->BOK, Qt::LeftButton);
        });
        // FParametry is the context of the timer, so the call is dropped if the window is deleted
        // before the ten seconds are over.
        QTimer::singleShot(10000, FParametry, [] { FParametry->done(QDialog::Rejected); });  // never hang
        w->Parametry->trigger();
        QVERIFY(FParametry->isHidden());
        QCOMPARE(FParametry->FileListBox1->Directory(), second.path());
        // Both pictures of the first folder were already used, so a rotation carried over could
        // have ended the program here.
        QVERIFY2(fake->messages.isEmpty(), "the new folder's pictures have not been shown yet");
        QStringList shown{current()};
        checkPictureShown(second);
        for (int i = 0; i < 2; ++i) {
            w->BDalejClick(w->BDalej);
            QVERIFY(fake->messages.isEmpty());
            shown << current();
        }
        // Compared as sets because the order is random. Three showings that fill a set of three
        // names also prove that no picture came twice.
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()),
                 (QSet<QString>{QStringLiteral("Dom stoi.jpg"), QStringLiteral("Słońce świeci.jpg"),
                                QStringLiteral("Żaba skacze.jpg")}));
        // Every picture of the new folder once, then the end.
        w->BDalejClick(w->BDalej);
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->exitCodes, QList<int>{0});
    }
};

// Supplies main() with the application object that widgets need, and runs the private slots as
// tests. The moc file is included after it because the Q_OBJECT class is defined in this source
// and not in a header.
QTEST_MAIN(TestObrazki)
#include "tst_obrazki.moc"
