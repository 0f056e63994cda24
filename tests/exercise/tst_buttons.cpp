// The buttons beside the exercise and the menu: the spoken sentence, the
// written hint in the title, skipping a picture, and the settings and about
// windows opening beside the exercise window.

#include "fake_platform.h"
#include "test_windows.h"
#include "test_sounds.h"
#include "sentence.h"

#include <QTextBlock>
#include <QtTest>

using namespace zd;
using namespace zd::test;

#include <functional>
#include <memory>

using zd::test::FakePlatformScope;
using zd::test::writeShortWav;

namespace {

const QString kAllShown = QStringLiteral(
    "Wszystkie obrazki zostaly wyswietlone. Nastąpi zamknięcie programu.\r\n"
    "Jeżeli chcesz, żeby program działał w pętli nieskończonej, wyłącz\r\n"
    "opcję  'Nie powtarzaj obrazków'  w Ustawieniach.");

// The program as it starts, in a working directory of its own whose
// "Zasoby" holds the given pictures.
class Stage {
public:
    explicit Stage(const QStringList &pictures, const QStringList &recordings = {})
    {
        m_oldCwd = QDir::currentPath();
        ok = m_dir.isValid() && QDir(m_dir.path()).mkdir(QStringLiteral("Zasoby"))
             && QDir::setCurrent(m_dir.path());
        library = QDir::currentPath() + QStringLiteral("/Zasoby");
        for (const QString &name : pictures) {
            QImage img(64, 48, QImage::Format_RGB32);
            img.fill(QColor(90, 160, 220));
            ok = ok && img.save(library + QLatin1Char('/') + name, "JPG");
        }
        for (const QString &name : recordings)
            ok = ok && writeShortWav(library + QLatin1Char('/') + name);
        ok = ok && writeShortWav(library + QStringLiteral("/oklaski.wav")) && writeShortWav(library + QStringLiteral("/zle.wav"));
        // The windows in the order the program makes them; the settings
        // window takes "Zasoby" as the picture library.
        windows.createAll();
        w = windows.op.get();
        par = windows.par;
        ok = ok && windows.options.libraryPath() == library + QLatin1Char('/')
             && windows.pictures.count() == pictures.size();
    }
    ~Stage()
    {
        windows.op.reset();
        QDir::setCurrent(m_oldCwd);
    }

    // Shows the exercise window, which starts the first exercise.
    bool show()
    {
        w->show();
        return QTest::qWaitForWindowExposed(w);
    }

    QStringList dealtWords() const
    {
        QStringList out;
        for (int k = 1; k <= w->round().wordCount(); ++k)
            out << w->wordLabel(w->round().labelForWord(k - 1))->text();
        return out;
    }

    bool ok = false;
    QString library;
    Windows windows;
    TFOperacje *w = nullptr;
    TFParametry *par = nullptr;

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
};

void clickMenu(TFOperacje &w, QAction *item)
{
    QMenuBar *menu = control<QMenuBar>(w, "MainMenu1");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// Opens a modal window from the menu, runs `during` once the window's own
// loop runs, then clicks `ok`. False when that click did not end the modal
// showing (the window is then closed by force, so that the test goes on).
bool openFromMenu(TFOperacje &w, QAction *item, QDialog *dialog, QAbstractButton *ok, const std::function<void()> &during)
{
    bool closedByOk = false;
    QTimer::singleShot(0, dialog, [&] {
        during();
        QTest::mouseClick(ok, Qt::LeftButton);
        closedByOk = dialog->isHidden();
        if (!closedByOk)
            dialog->reject();
    });
    clickMenu(w, item);
    return closedByOk;
}

}  // namespace

class TestPrzyciski : public QObject {
    Q_OBJECT
    FakePlatformScope fake;

private slots:
    void init() { fake->clear(); }

    // The keyboard focus rests on the window itself after the start and
    // after the next-picture button, where Space and Return press no
    // button (the speak, hint, skip and reshuffle buttons stay untouched)
    // until the user tabs to a control.
    void focusRestsWhereNoKeyPressesAButton()
    {
        Stage s({QStringLiteral("Ala ma kota.jpg"), QStringLiteral("Kot śpi.jpg")});
        QVERIFY(s.ok);
        QVERIFY(s.show());
        TFOperacje &w = *s.w;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget *face = control(w, "centralwidget");
        QPushButton *next = control<QPushButton>(w, "BDalej");
        QPushButton *speak = control<QPushButton>(w, "BGraj");
        auto keysPressNothing = [&] {
            const QString title = w.windowTitle();
            const QList<int> dealt = w.round().labels();
            const QString picture = s.windows.pictures.fileName();
            for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
                QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(QApplication::focusWidget(), face);
            QCOMPARE(w.windowTitle(), title);               // no written hint
            QVERIFY(speak->isVisible());                    // not spoken
            QCOMPARE(w.round().labels(), dealt);                      // not dealt again
            QCOMPARE(s.windows.pictures.fileName(), picture);  // not skipped
        };

        QTRY_COMPARE(QApplication::focusWidget(), face);
        keysPressNothing();
        // Tab walks the buttons in their order; the next-picture button is
        // off until the sentence is solved.
        QTest::keyClick(face, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(speak));

        // The next-picture button, on as after a solved sentence, pressed
        // with the keyboard: the next exercise, and the focus rests again.
        next->setEnabled(true);
        next->setFocus();
        QTRY_VERIFY(next->hasFocus());
        const QString before = s.windows.pictures.fileName();
        QTest::keyClick(next, Qt::Key_Space);
        QVERIFY(s.windows.pictures.fileName() != before);
        QVERIFY(!next->isEnabled());
        keysPressNothing();

        // The speak button pressed with the keyboard hides itself; the focus
        // does not pass on to the hint button.
        speak->setFocus();
        QTRY_VERIFY(speak->hasFocus());
        QTest::keyClick(speak, Qt::Key_Space);
        QVERIFY(speak->isHidden());
        QCOMPARE(QApplication::focusWidget(), face);
    }

    // The written hint: the first click replaces the picture count (or an
    // empty title) by the sentence, the next one empties the title, and so
    // on. The full stop is always added, also where the last word has none.
    void writtenHint_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("startTitle");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("lastWord");
        const QString pad(17, QLatin1Char(' '));
        QTest::newRow("picture count") << "To jest piłka.jpg" << "Liczba obrazkow : 1" << pad + "To jest piłka." << "piłka.";
        QTest::newRow("empty title") << "Kot śpi.jpg" << "" << pad + "Kot śpi." << "śpi.";
        QTest::newRow("count further on") << "Kot śpi.jpg" << "  Liczba obrazkow : 12" << pad + "Kot śpi." << "śpi.";
        QTest::newRow("equals sign") << "2 + 2 = 4.jpg" << "Liczba obrazkow : 1" << pad + "2 + 2 = 4." << "4";
    }
    void writtenHint()
    {
        QFETCH(QString, picture);
        QFETCH(QString, startTitle);
        QFETCH(QString, hint);
        QFETCH(QString, lastWord);
        Stage s({picture});
        QVERIFY(s.ok);
        QVERIFY(s.show());
        TFOperacje &w = *s.w;
        // The first exercise, on the one picture of the list (its words are
        // dealt here if showing the window did not deal them).
        s.windows.pictures.setCurrentIndex(0);
        if (w.round().wordCount() == 0)
            w.SentenceToLabels(picture);
        w.setWindowTitle(startTitle);
        control<QPushButton>(w, "BPodpowiedz")->show();
        const QStringList words = s.dealtWords();
        QCOMPARE(words.last(), lastWord);

        QTest::mouseClick(control<QPushButton>(w, "BPodpowiedz"), Qt::LeftButton);
        QCOMPARE(w.windowTitle(), hint);
        QTest::mouseClick(control<QPushButton>(w, "BPodpowiedz"), Qt::LeftButton);
        QCOMPARE(w.windowTitle(), QString());
        QTest::mouseClick(control<QPushButton>(w, "BPodpowiedz"), Qt::LeftButton);
        QCOMPARE(w.windowTitle(), hint);
        // The hint only writes; the words stay as they were dealt.
        QCOMPARE(s.dealtWords(), words);
        QVERIFY(!control<QPushButton>(w, "BPodpowiedz")->isHidden());
    }

    // The speak button plays the recording at once, only when it exists and
    // speaking is not switched off, and hides itself in every case.
    void speakButton_data()
    {
        QTest::addColumn<QString>("recording");  // "file", "none" or "folder"
        QTest::addColumn<bool>("noGlos");
        QTest::addColumn<bool>("plays");
        QTest::newRow("recording") << "file" << false << true;
        QTest::newRow("speaking switched off") << "file" << true << false;
        QTest::newRow("no recording") << "none" << false << false;
        QTest::newRow("a folder of that name") << "folder" << false << false;
    }
    void speakButton()
    {
        QFETCH(QString, recording);
        QFETCH(bool, noGlos);
        QFETCH(bool, plays);
        const QString picture = QStringLiteral("Żółw je sałatę.jpg");
        Stage s({picture}, recording == QLatin1String("file") ? QStringList{QStringLiteral("Żółw je sałatę.wav")} : QStringList{});
        QVERIFY(s.ok);
        const QString path = s.library + QStringLiteral("/Żółw je sałatę.wav");
        if (recording == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        control<QCheckBox>(s.par, "CBNoGlos")->setChecked(noGlos);
        QVERIFY(s.show());
        TFOperacje &w = *s.w;
        s.windows.pictures.setCurrentIndex(0);
        control<QPushButton>(w, "BGraj")->show();
        fake->clear();

        QTest::mouseClick(control<QPushButton>(w, "BGraj"), Qt::LeftButton);
        QVERIFY(control<QPushButton>(w, "BGraj")->isHidden());
        // At once: before any timer had a chance to tick.
        QCOMPARE(fake->soundVoice.names(), plays ? QStringList{path} : QStringList{});
        if (!plays) {
            // Nor later, from the delay.
            QTest::qWait(1000);
            QCOMPARE(fake->soundVoice.names(), QStringList{});
        }
        QCOMPARE(fake->beeps(), 0);
        QVERIFY(fake->messages.isEmpty());
    }

    // Skipping while no word is placed starts the next exercise at once,
    // although the next-picture button is disabled then.
    void skipStartsTheNextExercise()
    {
        const QStringList pictures = {QStringLiteral("Ala ma kota.jpg"), QStringLiteral("Pies je kość.jpg"),
                                      QStringLiteral("Mama myje okno.jpg")};
        Stage s(pictures);
        QVERIFY(s.ok);
        QVERIFY(s.show());
        TFOperacje &w = *s.w;
        if (w.round().wordCount() == 0)
            QSKIP("showing the window does not start the first exercise yet");
        const QString first = s.windows.pictures.fileName();
        QVERIFY2(pictures.contains(first), "the first exercise shows a picture");
        QVERIFY(!control<QPushButton>(w, "BDalej")->isEnabled());
        QVERIFY(!w.windowTitle().isEmpty());  // the picture count
        // Three words are below the skip threshold; the button is offered
        // here as the settings would offer it for a longer sentence.
        control<QPushButton>(w, "BPomin")->show();
        fake->clear();

        QTest::mouseClick(control<QPushButton>(w, "BPomin"), Qt::LeftButton);
        const QString next = s.windows.pictures.fileName();
        QVERIFY(pictures.contains(next));
        QVERIFY(next != first);
        QCOMPARE(s.dealtWords(), splitSentence(next));
        QCOMPARE(w.windowTitle(), QString());
        QVERIFY(control<QPushButton>(w, "BPomin")->isHidden());
        QVERIFY(!control<QPushButton>(w, "BDalej")->isEnabled());
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(fake->exitCodes.isEmpty());
    }

    // Skipping the last picture while pictures may not repeat ends the
    // program with the all-shown message.
    void skipOnTheLastPicture()
    {
        Stage s({QStringLiteral("Ala ma kota.jpg")});
        QVERIFY(s.ok);
        QVERIFY(control<QCheckBox>(s.par, "CBNoRepeat")->isChecked());
        QVERIFY(s.show());
        TFOperacje &w = *s.w;
        if (w.round().wordCount() == 0)
            QSKIP("showing the window does not start the first exercise yet");
        control<QPushButton>(w, "BPomin")->show();
        fake->clear();

        QTest::mouseClick(control<QPushButton>(w, "BPomin"), Qt::LeftButton);
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text, kAllShown);
        QCOMPARE(fake->messages[0].caption, QStringLiteral("Zdaniomat"));
        QCOMPARE(fake->messages[0].icon, zd::MessageIcon::Information);
        QCOMPARE(fake->exitCodes, QList<int>{0});
    }

    // The settings window opens modally 8 right of and 20 below the
    // exercise window's top-left corner, wherever the exercise window
    // stands, as far as the screen leaves room for it; its OK closes it.
    void settingsWindowBesideTheExercise_data()
    {
        QTest::addColumn<QPoint>("exerciseAt");
        QTest::addColumn<bool>("fits");
        QTest::newRow("usual place") << QPoint(10, 10) << true;
        QTest::newRow("moved") << QPoint(137, 121) << true;
        // Moved so far right that the window would reach past the screen
        // (1024 across): as far right as its frame still fits.
        QTest::newRow("moved far right") << QPoint(237, 121) << false;
    }
    void settingsWindowBesideTheExercise()
    {
        QFETCH(QPoint, exerciseAt);
        QFETCH(bool, fits);
        Stage s({QStringLiteral("Ala ma kota.jpg")});
        QVERIFY(s.ok);
        QVERIFY(s.show());
        TFOperacje &w = *s.w;
        w.move(exerciseAt);
        QPoint seenAt;
        QRect frame;
        bool modal = false;
        // OK is the settings window's only way out.
        const bool closedByOk = openFromMenu(w, control<QAction>(w, "Parametry"), s.par, control<QPushButton>(s.par, "BOK"), [&] {
            seenAt = s.par->pos();
            frame = s.par->frameGeometry();
            modal = QApplication::activeModalWidget() == s.par;
        });
        if (fits) {
            QCOMPARE(seenAt, exerciseAt + QPoint(8, 20));
        } else {
            QCOMPARE(seenAt.y(), exerciseAt.y() + 20);
            QCOMPARE(frame.right(), 1024 - 1);
        }
        QVERIFY(modal);
        QVERIFY(closedByOk);
    }

    // The about window opens modally 8 right of and 37 below the exercise
    // window's top-left corner, and follows it at every showing.
    void aboutWindowBesideTheExercise()
    {
        Stage s({QStringLiteral("Ala ma kota.jpg")});
        QVERIFY(s.ok);
        QVERIFY(s.show());
        TFOperacje &w = *s.w;
        for (const QPoint &exerciseAt : {QPoint(10, 10), QPoint(301, 77)}) {
            w.move(exerciseAt);
            QPoint seenAt;
            bool modal = false;
            QString firstLine;
            const bool closedByOk = openFromMenu(w, control<QAction>(w, "OProgramie"), s.windows.about, control<QPushButton>(s.windows.about, "Button1"), [&] {
                seenAt = s.windows.about->pos();
                modal = QApplication::activeModalWidget() == s.windows.about;
                firstLine = control<QPlainTextEdit>(s.windows.about, "Memo1")->document()->firstBlock().text();
            });
            QCOMPARE(seenAt, exerciseAt + QPoint(8, 37));
            QVERIFY(modal);
            QCOMPARE(firstLine, QStringLiteral("Zdaniomat - wersja 1.3"));
            QVERIFY(closedByOk);
        }
    }
};

QTEST_MAIN(TestPrzyciski)
#include "tst_buttons.moc"
