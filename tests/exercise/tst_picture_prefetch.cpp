// The next picture made ready ahead of the click, through the real windows:
// the picture decoded ahead is shown only for the choice it was made for and
// only while its file is unchanged; a new folder, a switched rule or a
// replaced file are noticed at the click, and a reshuffle leaves it alone.
// The first picture, drawn and decoded as the program starts, is the one
// the first showing would draw and show, and only then is it used.

#include "first_picture.h"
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

const QStringList kNames{QStringLiteral("Ala ma kota.jpg"), QStringLiteral("Żółw je sałatę.jpg"),
                         QStringLiteral("Pies śpi.jpg")};

}  // namespace

class TestWyprzedzenie : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    std::unique_ptr<Windows> win;
    TFOperacje *w = nullptr;
    TFParametry *par = nullptr;
    std::unique_ptr<WorkingFolder> workDir;

    void makeWindows(const QString &folder)
    {
        win = std::make_unique<Windows>();
        win->createAll();
        w = win->op.get();
        par = win->par;
        control<QLineEdit>(par, "DEKatalog")->setText(folder);
    }

    QString current() const { return win->pictures.fileName(); }
    QString drawnAhead() const { return win->pictures.item(w->nextPicture().choice().position); }

    // The current picture's words are dealt, and the picture shown is the
    // content of its file as it is now (or nothing, for a file that is not
    // a picture).
    void checkExercise(const Library &lib)
    {
        QStringList captions;
        for (int k = 1; k <= w->round().wordCount(); ++k)
            captions << w->wordLabel(w->round().labelForWord(k - 1))->text();
        QCOMPARE(captions, splitSentence(current()));
        const QImage &shown = control<TImage>(*w, "Image1")->picture();
        const QColor colour = lib.colourOf(current());
        if (!colour.isValid()) {
            QVERIFY2(shown.isNull(), "nothing is shown for a file that is not a picture");
            return;
        }
        QCOMPARE(shown.size(), QSize(385, 288));
        QVERIFY2(sameColour(shown.pixelColor(shown.width() / 2, shown.height() / 2), colour),
                 qPrintable(QStringLiteral("the picture shown is the content of %1").arg(current())));
    }

    // The next exercise as the child asks for it: the button, once enabled.
    void clickNext()
    {
        control<QPushButton>(*w, "BDalej")->setEnabled(true);
        QTest::mouseClick(control<QPushButton>(*w, "BDalej"), Qt::LeftButton);
    }

    // The folder is changed in the settings window; its OK starts the next
    // exercise.
    void changeFolderInSettings(const QString &folder)
    {
        QTimer::singleShot(0, par, [this, folder] {
            control<QLineEdit>(par, "DEKatalog")->setText(folder);
            QTest::mouseClick(control<QPushButton>(par, "BOK"), Qt::LeftButton);
        });
        QTimer::singleShot(10000, par, [this] { par->done(QDialog::Rejected); });  // never hang
        control<QAction>(*w, "Parametry")->trigger();
    }

private slots:
    void initTestCase()
    {
        workDir = std::make_unique<WorkingFolder>();
        QVERIFY(workDir->isValid());
    }
    void cleanupTestCase() { workDir.reset(); }
    void init() { fake->clear(); }
    void cleanup() { win.reset(); }

    void pictureDecodedAheadOnlyForItsOwnChoice_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("sameChoice");  // the next picture is the one drawn ahead
        QTest::addColumn<bool>("decodedAheadShown");
        QTest::newRow("nothing changed") << "" << true << true;
        QTest::newRow("words dealt again") << "reshuffle" << true << true;
        QTest::newRow("another folder, same names") << "folder" << false << false;
        QTest::newRow("file replaced") << "replace" << true << false;
        QTest::newRow("file replaced, old times kept") << "replace keeping times" << true << false;
        QTest::newRow("file removed") << "remove" << true << false;
        QTest::newRow("clicked before the decoding began") << "no wait" << true << false;
    }

    void pictureDecodedAheadOnlyForItsOwnChoice()
    {
        QFETCH(QString, change);
        QFETCH(bool, sameChoice);
        QFETCH(bool, decodedAheadShown);
        // Three pictures without repeats, and the same names in another
        // folder in other colours.
        Library lib;
        lib.addPicture(kNames[0], Qt::red);
        lib.addPicture(kNames[1], Qt::blue);
        lib.addPicture(kNames[2], Qt::darkGreen);
        Library other;
        other.addPicture(kNames[0], Qt::green);
        other.addPicture(kNames[1], Qt::yellow);
        other.addPicture(kNames[2], Qt::cyan);
        makeWindows(lib.path());
        w->show();
        const QString first = current();
        const QString ahead = drawnAhead();
        QVERIFY(kNames.contains(ahead) && ahead != first);

        qint64 decodedKey = -1;
        if (change != QLatin1String("no wait")) {
            QTRY_VERIFY(w->nextPicture().ready());
            decodedKey = w->nextPicture().picture().cacheKey();
            QVERIFY(sameColour(w->nextPicture().picture().pixelColor(10, 10), lib.colourOf(ahead)));
        }

        const Library *shownFrom = &lib;
        if (change == QLatin1String("reshuffle")) {
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(control<QPushButton>(*w, "BMieszjaj"), Qt::LeftButton);
            QCOMPARE(current(), first);
            QCOMPARE(drawnAhead(), ahead);
            QVERIFY(w->nextPicture().ready());
        } else if (change.startsWith(QLatin1String("replace"))) {
            const QString path = lib.filePath(ahead);
            const QDateTime written = QFileInfo(path).lastModified();
            QVERIFY(QFile::remove(path));
            lib.addPicture(ahead, Qt::magenta);
            if (change.endsWith(QLatin1String("keeping times"))) {
                // As a copy that keeps the file's times leaves it: the same
                // size and modification time, only the entry is new.
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.setFileTime(written, QFileDevice::FileModificationTime));
                f.close();
                QCOMPARE(QFileInfo(path).lastModified(), written);
                QCOMPARE(QFileInfo(path).size(), Library::kPictureBytes);
            }
        } else if (change == QLatin1String("remove")) {
            QVERIFY(QFile::remove(lib.filePath(ahead)));
        }

        if (change == QLatin1String("folder")) {
            changeFolderInSettings(other.path());
            QCOMPARE(win->pictures.directory(), other.path());
            shownFrom = &other;
        } else {
            clickNext();
        }

        if (change == QLatin1String("remove")) {
            QCOMPARE(current(), ahead);
            QVERIFY2(control<TImage>(*w, "Image1")->picture().isNull(), "the picture of a removed file is not shown");
        } else {
            checkExercise(*shownFrom);
        }
        if (sameChoice)
            QCOMPARE(current(), ahead);
        QCOMPARE(control<TImage>(*w, "Image1")->picture().cacheKey() == decodedKey, decodedAheadShown);
        QVERIFY(fake->messages.isEmpty());

        // The exercise after it is made ready in the same way.
        const QString next = drawnAhead();
        QVERIFY(!next.isEmpty());
        QTRY_VERIFY(w->nextPicture().ready());
        decodedKey = w->nextPicture().picture().cacheKey();
        clickNext();
        QCOMPARE(current(), next);
        QCOMPARE(control<TImage>(*w, "Image1")->picture().cacheKey(), decodedKey);
    }

    void notAPictureDecodedAhead()
    {
        // A file that is not a picture decodes to nothing ahead as at the
        // click: no message, an empty picture area, its words dealt.
        Library lib;
        lib.addPicture(kNames[0], Qt::red);
        lib.addPicture(kNames[1], Qt::blue);
        makeWindows(lib.path());
        control<QCheckBox>(par, "CBNoRepeat")->setChecked(false);  // two pictures alternate
        w->show();
        const QString ahead = drawnAhead();
        lib.addFile(ahead, QByteArray("GIF89a to nie jest JPEG"));  // before its decoding begins
        QTRY_VERIFY(w->nextPicture().ready());
        QVERIFY(w->nextPicture().picture().isNull());
        control<TImage>(*w, "Image1")->setPicture(QImage(1, 1, QImage::Format_RGB32));  // something to be replaced
        clickNext();
        QCOMPARE(current(), ahead);
        checkExercise(lib);
        QCOMPARE(int(w->round().wordCount()), int(splitSentence(ahead).size()));
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(fake->exitCodes.isEmpty());
    }

    void changedChoiceIsDrawnAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("noRepeatBefore");
        QTest::newRow("repeats allowed, then not") << "rule" << false;
        QTest::newRow("no repeats, then allowed") << "rule" << true;
        QTest::newRow("from one picture to three") << "folder" << false;
    }

    void changedChoiceIsDrawnAgain()
    {
        // The position drawn ahead is certain here: of two pictures the one
        // not shown, of one picture that one. Once the rule is switched, or
        // the folder changed, the next exercise draws again, under the new
        // rule or among the new folder's pictures: over a few runs it does
        // not always land on the position drawn ahead.
        QFETCH(QString, change);
        QFETCH(bool, noRepeatBefore);
        Library lib;
        lib.addPicture(kNames[0], Qt::red);
        if (change == QLatin1String("rule"))
            lib.addPicture(kNames[1], Qt::blue);
        Library other;
        other.addPicture(kNames[0], Qt::green);
        other.addPicture(kNames[1], Qt::yellow);
        other.addPicture(kNames[2], Qt::cyan);
        int elsewhere = 0;
        for (quint64 ticks = 1; ticks <= 12; ++ticks) {
            fake->ticks = ticks;
            makeWindows(lib.path());
            control<QCheckBox>(par, "CBNoRepeat")->setChecked(noRepeatBefore);
            w->show();
            const int ahead = w->nextPicture().choice().position;
            QCOMPARE(ahead, change == QLatin1String("rule") ? 1 - win->pictures.currentIndex() : 0);
            QTRY_VERIFY(w->nextPicture().ready());
            const qint64 decodedKey = w->nextPicture().picture().cacheKey();

            if (change == QLatin1String("rule")) {
                control<QCheckBox>(par, "CBNoRepeat")->setChecked(!noRepeatBefore);
                clickNext();
                checkExercise(lib);
            } else {
                changeFolderInSettings(other.path());
                checkExercise(other);
            }
            QVERIFY2(control<TImage>(*w, "Image1")->picture().cacheKey() != decodedKey, "the picture decoded ahead is dropped");
            elsewhere += win->pictures.currentIndex() != ahead ? 1 : 0;
            win.reset();
        }
        QVERIFY2(elsewhere > 0, "the position is drawn again");
        QVERIFY(fake->messages.isEmpty());
    }

    void sameClockSameOrder()
    {
        // Drawing ahead keeps a run reproducible: the same clock at the
        // first showing gives the same pictures and the same dealing,
        // whether the pictures were ready at the clicks or not.
        Library lib;
        for (int i = 0; i < 6; ++i)
            lib.addPicture(QStringLiteral("Obrazek numer %1.jpg").arg(i), QColor::fromHsv(i * 50, 255, 255));
        auto run = [&](bool waitForPictures, QStringList &seen) {
            fake->ticks = 4242;
            makeWindows(lib.path());
            w->show();
            for (int i = 0; i < 6; ++i) {
                if (waitForPictures && i < 5)
                    QTRY_VERIFY(w->nextPicture().ready());
                if (i % 2)
                    runHandler(*w, "BMieszjajClick");
                QString dealt;
                for (int k = 1; k <= w->round().wordCount(); ++k)
                    dealt += QString::number(w->round().labelForWord(k - 1)) + QLatin1Char(' ');
                seen << current() + QStringLiteral(" @ ") + dealt;
                if (i < 5)
                    clickNext();
            }
            win.reset();
        };
        QStringList ready, atTheClick, readyAgain;
        run(true, ready);
        run(false, atTheClick);
        run(true, readyAgain);
        QCOMPARE(ready.size(), 6);
        QCOMPARE(atTheClick, ready);
        QCOMPARE(readyAgain, ready);
    }

    // The first picture drawn at the program's start with the clock's seed
    // is the one the first showing draws from the same seed, and the run
    // goes on as without it; it is shown as decoded then (the same image),
    // unless its file changed meanwhile. Drawn over another folder (a
    // child's library), it is not used at all.
    void firstPictureFromTheStart_data()
    {
        QTest::addColumn<QString>("ahead");
        QTest::newRow("used") << "used";
        QTest::newRow("file changed meanwhile") << "changed";
        QTest::newRow("another folder") << "elsewhere";
    }

    void firstPictureFromTheStart()
    {
        QFETCH(QString, ahead);
        Library lib;
        for (int i = 0; i < 6; ++i)
            lib.addPicture(QStringLiteral("Obrazek numer %1.jpg").arg(i), QColor::fromHsv(i * 50, 255, 255));
        Library other;
        other.addPicture(QStringLiteral("Inny obrazek.jpg"), Qt::black);
        auto run = [&](const std::shared_ptr<FirstPictureAhead> &first, QStringList &seen) {
            fake->ticks = 4242;
            makeWindows(lib.path());
            w->setFirstPictureAhead(first);
            w->show();
            for (int i = 0; i < 4; ++i) {
                checkExercise(lib);
                seen << current();
                if (i < 3)
                    clickNext();
            }
        };
        QStringList plain, withAhead;
        run(nullptr, plain);
        win.reset();

        const QString folder = ahead == QLatin1String("elsewhere") ? other.path() : lib.path();
        std::shared_ptr<FirstPictureAhead> first =
            startFirstPicture(folder, folder + QLatin1Char('/'), Options::defaults().noRepeat, 4242, designedPictureArea());
        QVERIFY(first);
        const QImage early = first->image.get();
        QVERIFY(!early.isNull());
        if (ahead == QLatin1String("used"))
            QCOMPARE(first->path, lib.filePath(plain.first()));
        if (ahead == QLatin1String("changed")) {
            QTest::qWait(1100);  // a new modification time
            lib.addPicture(plain.first(), Qt::white);
        }
        run(first, withAhead);
        QCOMPARE(withAhead, plain);
        // The image decoded at the start, or one decoded at the showing.
        win.reset();
        fake->ticks = 4242;
        makeWindows(lib.path());
        w->setFirstPictureAhead(first);
        w->show();
        checkExercise(lib);
        const QImage shown = control<TImage>(*w, "Image1")->picture();
        QCOMPARE(shown.cacheKey() == early.cacheKey(), ahead == QLatin1String("used"));
    }
};

QTEST_MAIN(TestWyprzedzenie)
#include "tst_picture_prefetch.moc"
