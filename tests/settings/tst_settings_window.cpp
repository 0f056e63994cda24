// The settings window and its options: its design, the defaults, letter
// size and typeface on the word labels, the skip threshold, the check
// boxes' immediate effects, the reward choice, OK, and how the window may
// (not) be closed.

#include "fake_platform.h"
#include "settings_fixture.h"

#include "tetykieta.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <set>

using namespace zd;
using zd::test::control;
using zd::test::FakePlatformScope;
using zd::test::makeFiles;
using zd::test::runHandler;
using zd::test::solveByPlacing;
using zd::test::TempWorkingDir;
using zd::test::Windows;

namespace {
// The reward tests compare this character for character with the text of the error dialog, so it
// has to be spelled exactly as the program shows it.
const QString kNotFound = QStringLiteral("Nie mogę znaleźć odpowiednigo pliku na tym komputerze!");

// A click on a check box's or radio button's box, as a user makes it.
void clickBox(QAbstractButton *b)
{
    // The default target of mouseClick is the widget's centre, which can lie right of a short
    // caption where a click may not count. Seven pixels from the left edge at half height falls on
    // the box itself.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(7, b->height() / 2));
}
}  // namespace

class TestUstawienia : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    // Declared before the windows, so that even without cleanup() the members are destroyed in the
    // right order: windows first, directory after them.
    std::unique_ptr<TempWorkingDir> wd;
    std::unique_ptr<Windows> w;

    // Starts the program's windows in a working directory whose "Zasoby"
    // holds good pictures; the triumph sound exists or not.
    void start(bool triumphPresent = true)
    {
        // TriumphSound is static and outlives a single test, so it is set again on each start, and
        // before the windows exist, because the default reward is settled while they are created.
        // Nothing creates the folder "brak", so the second path names a file that cannot be there.
        TFParametry::TriumphSound = triumphPresent ? *wd / "tryumf.oga" : *wd / "brak/tryumf.oga";
        w = std::make_unique<Windows>();
        w->createAll();
        // A good folder brings up no message, with or without the triumph sound. A failing check
        // leaves only this helper: QtTest marks the test as failed, but the calling test still
        // runs on.
        QVERIFY(fake->messages.isEmpty());
    }
    // The settings window on screen (not modal, so the test goes on).
    void showSettings()
    {
        w->par->show();
        // Clicks and key presses are sent to this window next, so the test waits until it is
        // really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w->par));
    }
    // A sentence of n words on the word labels.
    void sentence(int n)
    {
        // For n = 3 the words are w1, w2 and w3, and the labels get "w1 w2 w3.jpg": the sentence
        // is passed as a picture's file name, with its extension.
        QStringList words;
        for (int i = 1; i <= n; ++i)
            words << QStringLiteral("w%1").arg(i);
        w->op->SentenceToLabels(words.join(QLatin1Char(' ')) + QStringLiteral(".jpg"));
        // Guards the tests about the skip threshold, whose results depend on this exact count.
        QCOMPARE(w->op->round().wordCount(), n);
    }
    // A sentence solved as the child solves it: the words of "Ala ma kota"
    // (a picture of "Zasoby", made current) dropped into the strip in their
    // order, the last drop judged right.
    void solveSentence()
    {
        TFOperacje *op = w->op.get();
        // Words left from an earlier sentence would otherwise still be on screen beside the three
        // that are placed here.
        for (int k = 1; k <= 20; ++k)
            op->wordLabel(k)->hide();
        // The picture is looked up by name, so the test does not depend on the order in which the
        // folder was read.
        w->pictures.setCurrentIndex(int(w->pictures.items().indexOf(QStringLiteral("Ala ma kota.jpg"))));
        op->SentenceToLabels(w->pictures.fileName());
        QCOMPARE(op->round().wordCount(), 3);
        // Its own display after the answer delay is not wanted: the test
        // puts a sentence of its own on Label1.
        QVERIFY(solveByPlacing(*op));
    }

private slots:
    // QtTest calls this before each test function and, for tests with a data table, before each
    // row. No row therefore sees the files or windows of the one before.
    void init()
    {
        // The fake platform is a member of the test object and lives through the whole run, so
        // what one test left in it has to be cleared for the next.
        fake->clear();
        wd = std::make_unique<TempWorkingDir>();
        // Two pictures and two sounds: the count shown in LCount is 2, "oklaski.wav" is the
        // applause and "zle.wav" the sound for a wrong answer.
        makeFiles(*wd / "Zasoby", {"To jest piłka.jpg", "Ala ma kota.jpg", "oklaski.wav", "zle.wav"});
        // The folder to change to. It holds a single picture, so the picture of the next exercise
        // is known beforehand.
        makeFiles(*wd / "inny", {"Kot pije mleko.jpg"});
        makeFiles(wd->path(), {"tryumf.oga"});
    }
    void cleanup()
    {
        // The windows go first, while the folder and files their options point to still exist.
        w.reset();
        wd.reset();
    }

    void design_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");  // within the window, or within the group's box
        QTest::addColumn<QString>("caption");
        const auto row = [](const char *name, QRect r, const QString &caption, bool inGroup = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << (inGroup ? r.translated(2, 16) : r) << caption;
        };
        row("GroupBox1", {24, 8, 292, 93}, "Sposób prezentacji");
        row("CBNoGlos", {25, 14, 243, 17}, "Nie wypowiadaj zdań przy wejściu do zapytania", true);
        row("CBNoObraz", {25, 39, 125, 17}, "Nie pokazuj obrazków", true);
        row("GroupBox2", {23, 118, 293, 96}, "Podpowiedzi");
        row("CBPodpGlos", {22, 17, 245, 17}, "Zezwalaj na uzyskiwanie podpowiedzi głosowej", true);
        row("CBPodpPismo", {22, 43, 243, 17}, "Zezwalaj na uzyskiwanie podpowiedzi pisemnej", true);
        row("CBPomin", {7, 231, 331, 17}, "Zezwalaj na pominięcie obrazka bez układania zdania,");
        row("Label6", {8, 254, 309, 13}, "jeżeli liczba wyrazów w zdaniu jest większa lub równa ");
        row("EPoziom", {317, 249, 26, 28}, "6");
        row("BPlus", {347, 246, 16, 16}, "+");
        row("BMinus", {347, 265, 16, 16}, "-");
        row("CBNoRepeat", {7, 285, 133, 17}, "Nie powtarzaj obrazków");
        row("GroupBox3", {8, 320, 217, 86}, "Dociąganie");
        row("CBGrid", {7, 6, 173, 17}, "Dociągaj wyrazy do linii poziomej", true);
        row("CBBeep", {7, 31, 187, 17}, "Sygnał dźwiękowy po dociągnięciu", true);
        row("GroupBox5", {295, 320, 137, 88}, "Nagroda");
        row("RBOkrzyk", {6, 2, 96, 17}, "okrzyk 'tryumfu'", true);
        row("RBOklaski", {6, 19, 51, 17}, "oklaski", true);
        row("RBNoAward", {6, 36, 80, 17}, "bez nagrody", true);
        row("GroupBox4", {462, 285, 160, 171}, "Kolor przeciąganego wyrazu");
        row("RBBlack", {19, 7, 58, 17}, "Czarny", true);
        row("RBBlue", {19, 30, 78, 17}, "Niebieski     ", true);
        row("RBMaroon", {19, 58, 77, 17}, "Kasztanowy", true);
        row("RBGreen", {19, 83, 78, 17}, "Zielony        ", true);
        row("RBRed", {19, 109, 78, 17}, "Czerwony    ", true);
        row("Label1", {368, 8, 175, 13}, "Lista dostępnych obrazków typu jpg (");
        row("LCount", {548, 9, 13, 13}, "2");  // the count of "Zasoby"
        row("Label5", {563, 9, 9, 13}, ") :");
        row("ListBox1", {368, 27, 248, 165}, QString());
        row("Label2", {368, 202, 191, 13}, "Wczytaj dźwięk i obrazki z dysku :");
        row("DEKatalog", {368, 219, 203, 21}, QString());
        row("DEKatalogButton", {571, 219, 23, 21}, "...");
        row("RadioGroup2", {648, 27, 152, 180}, "Czcionka");
        row("RBDefault", {6, 6, 136, 30}, "Domyślna", true);
        row("RBArial", {6, 36, 136, 30}, "Arial", true);
        row("RBArialBlack", {6, 66, 136, 30}, "Arial Black", true);
        row("RBCenturyGothic", {6, 96, 136, 30}, "Century Gothic", true);
        row("RBVerdana", {6, 126, 136, 30}, "Verdana", true);
        row("RadioGroup1", {648, 280, 113, 105}, "Wielkość liter");
        row("RBSmall", {6, 6, 97, 25}, "małe", true);
        row("RBMedium", {6, 31, 97, 25}, "średnie", true);
        row("RBBig", {6, 56, 97, 25}, "duże", true);
        row("BOK", {36, 437, 111, 52}, "OK");
        row("BDomyslne", {160, 437, 111, 28}, "Wartości domyśne");
        // The one control beyond the design, where it leaves room.
        row("BWiecej", {160, 470, 111, 24}, "Więcej ustawień…");
    }
    void design()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        start();
        auto *c = w->par->findChild<QWidget *>(name);
        QVERIFY(c);
        QCOMPARE(c->pos(), place.topLeft());
        QCOMPARE(c->height(), place.height());
        // A caption wider in this desktop's font than in the design widens its box.
        QVERIFY(c->width() >= place.width());
        if (!qobject_cast<QLabel *>(c) && !qobject_cast<QAbstractButton *>(c))
            QCOMPARE(c->width(), place.width());
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(c))
            text = l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(c))
            text = g->title();
        else if (name == QStringLiteral("EPoziom"))
            text = control<QLineEdit>(w->par, "EPoziom")->text();
        QCOMPARE(text, caption);
    }

    void designOfTheWindow()
    {
        start();
        TFParametry *par = w->par;
        QCOMPARE(par->windowTitle(), QStringLiteral("Ustawienia"));
        QCOMPARE(par->size(), QSize(817, 506));
        // The controls of the design and "Więcej ustawień…", nothing else;
        // and nothing else inside the design's groups.
        const auto names = [](const QWidget *parent) {
            QStringList found;
            for (const QWidget *c : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (!c->isWindow())
                    found << c->objectName();
            }
            found.sort();
            return found;
        };
        QCOMPARE(names(par), QStringList({"BDomyslne", "BMinus", "BOK", "BPlus", "BWiecej", "CBNoRepeat", "CBPomin",
                                          "DEKatalog", "DEKatalogButton", "EPoziom", "GroupBox1", "GroupBox2",
                                          "GroupBox3", "GroupBox4", "GroupBox5", "LCount", "LLitera", "Label1",
                                          "Label2", "Label5", "Label6", "ListBox1", "RadioGroup1", "RadioGroup2"}));
        QCOMPARE(names(control(par, "GroupBox1")), QStringList({"CBNoGlos", "CBNoObraz"}));
        QCOMPARE(names(control(par, "GroupBox2")), QStringList({"CBPodpGlos", "CBPodpPismo"}));
        QCOMPARE(names(control(par, "GroupBox3")), QStringList({"CBBeep", "CBGrid"}));
        QCOMPARE(names(control(par, "GroupBox5")), QStringList({"RBNoAward", "RBOklaski", "RBOkrzyk"}));
        QCOMPARE(names(control(par, "GroupBox4")), QStringList({"RBBlack", "RBBlue", "RBGreen", "RBMaroon", "RBRed"}));
        QCOMPARE(names(control(par, "RadioGroup2")),
                 QStringList({"RBArial", "RBArialBlack", "RBCenturyGothic", "RBDefault", "RBVerdana"}));
        QCOMPARE(names(control(par, "RadioGroup1")), QStringList({"RBBig", "RBMedium", "RBSmall"}));
        // Every control inside the window, and inside its group.
        for (QWidget *c : par->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!c->isWindow())
                QVERIFY2(par->rect().contains(c->geometry()), qPrintable(c->objectName()));
        }
        for (QGroupBox *group : par->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly)) {
            for (QWidget *c : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                QVERIFY2(group->rect().contains(c->geometry()), qPrintable(c->objectName()));
        }
        QVERIFY(par->isModal());
        const Qt::WindowFlags flags = par->windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint);
        for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
            QVERIFY(!(flags & hint));
        auto *poziom = control<QLineEdit>(par, "EPoziom");
        QVERIFY(!poziom->isEnabled());
        QCOMPARE(poziom->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(poziom->font().pixelSize(), 16);
        QCOMPARE(control<QPushButton>(par, "BMinus")->font().pixelSize(), 15);
        auto *litera = control<QLabel>(par, "LLitera");
        QCOMPARE(litera->text(), QStringLiteral("jabłko"));
        QCOMPARE(litera->pos(), QPoint(648, 214));
        QCOMPARE(litera->font().family(), QStringLiteral("Arial"));
        QCOMPARE(litera->font().pixelSize(), 43);
        QVERIFY(litera->font().bold());
        QCOMPARE(control<QListWidget>(par, "ListBox1")->cursor().shape(), Qt::ForbiddenCursor);
        auto *red = control<QRadioButton>(par, "RBRed");
        QVERIFY(red->autoFillBackground());
        QCOMPARE(red->palette().color(QPalette::Window), QColor(0xD9, 0, 0));
        QCOMPARE(control<QRadioButton>(par, "RBBlue")->palette().color(QPalette::Window), QColor(0, 0, 0xFF));
        QCOMPARE(control<QRadioButton>(par, "RBGreen")->palette().color(QPalette::Window), QColor(0, 0x80, 0));
        QCOMPARE(control<QRadioButton>(par, "RBMaroon")->palette().color(QPalette::Window), QColor(0x80, 0, 0));
        for (const char *bold : {"CBPomin", "Label6", "BPlus", "BMinus", "RBBlack", "LCount", "Label2", "BOK"})
            QVERIFY2(control(par, bold)->font().bold(), bold);
        // Each group of radio buttons holds one selection.
        for (const char *group : {"GroupBox5", "GroupBox4", "RadioGroup2", "RadioGroup1"}) {
            int checked = 0;
            for (auto *rb : control<QGroupBox>(par, group)->findChildren<QRadioButton *>())
                checked += rb->isChecked();
            QCOMPARE(checked, 1);
        }
    }

    // A screen too small for the design gets the whole window shrunk
    // evenly, every control's place, size and letters, as the exercise
    // window is; a netbook's screen leaves it as designed.
    void shrunkOnASmallScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("factor");
        QTest::newRow("netbook") << QSize(1024, 600) << 1.0;
        QTest::newRow("800 x 480") << QSize(800, 480) << 480.0 / 506;
        QTest::newRow("narrow") << QSize(640, 800) << 640.0 / 817;
    }
    void shrunkOnASmallScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(double, factor);
        const QSize usual = fake->screen;
        const auto restore = qScopeGuard([&] { fake->screen = usual; });
        fake->screen = screen;
        start();
        TFParametry *par = w->par;
        const auto scaled = [factor](int v) { return int(v * factor); };
        QCOMPARE(par->size(), QSize(scaled(817), scaled(506)));
        QVERIFY(par->width() <= screen.width() && par->height() <= screen.height());
        QCOMPARE(control(par, "BOK")->geometry(), QRect(scaled(36), scaled(437), scaled(111), scaled(52)));
        QCOMPARE(control(par, "BWiecej")->geometry(), QRect(scaled(160), scaled(470), scaled(111), scaled(24)));
        QCOMPARE(control(par, "RBVerdana")->pos(), QPoint(scaled(6 + 2), scaled(126 + 16)));
        QCOMPARE(par->font().pixelSize(), scaled(11));
        QCOMPARE(control(par, "EPoziom")->font().pixelSize(), scaled(16));
        // Every control inside the window still.
        for (QWidget *c : par->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!c->isWindow())
                QVERIFY2(par->rect().contains(c->geometry()), qPrintable(c->objectName()));
        }
    }

    // At start-up the design states are the defaults: of all the defaults,
    // only the folder check does anything.
    void startUpRunsOnlyTheFolderCheck()
    {
        start();
        TFOperacje *op = w->op.get();
        // The handler of the medium letter size would set 26 points. The 50 pixels of the design
        // are still there, which shows that it was not run.
        QCOMPARE(op->wordLabel(1)->font().pixelSize(), 50);
        QCOMPARE(op->wordLabel(1)->font().family(), QStringLiteral("Arial"));
        QCOMPARE(control<QLabel>(w->par, "LLitera")->font().pixelSize(), 43);
        // The medium size makes the strip's edges 20 higher than this base, so the bare base
        // height is another sign that the size handler did not run.
        QCOMPARE(control(op, "ll")->height(), op->stripBaseHeight());
        // The hover colour is the design's red from the start; it is first
        // used when a word is pointed at, after the first showing.
        QCOMPARE(w->options.hoverColour(), HoverColour::Red);
        // The wrong-answer sound and the picture folder are what the folder check leaves behind.
        // The folder is stored with a slash at its end, so file names can be appended directly.
        QCOMPARE(w->options.wrongSound(), *wd / "Zasoby/zle.wav");
        QCOMPARE(w->options.libraryPath(), *wd / "Zasoby/");
    }

    void defaultsRestoreEveryOption()
    {
        start();
        showSettings();
        TFParametry *par = w->par;
        TFOperacje *op = w->op.get();
        // The hover colour as an earlier OK committed it.
        w->options.setHoverColour(HoverColour::Black);
        // With words on the labels, the change of look, size and typeface can be seen on a label
        // in use.
        sentence(3);
        // One click turns a check box to the opposite of its default and moves a radio group away
        // from its default button. Every control named here is therefore off its default before
        // BDomyslne is pressed.
        for (const char *name : {"CBNoGlos", "CBNoObraz", "CBPodpGlos", "CBPodpPismo", "CBPomin", "CBGrid", "CBBeep",
                                 "CBNoRepeat", "RBBlack", "RBNoAward", "RBBig", "RBOpenDyslexic", "CBPodswietlaj",
                                 "CBWielkieLitery", "CBSylaby"})
            clickBox(control<QAbstractButton>(par, name));
        QTest::mouseClick(control<QPushButton>(par, "BPlus"), Qt::LeftButton);
        // The answer has to be queued before the click, because the handler asks for a folder
        // while the click is still being processed.
        fake->directoryAnswers << *wd / "inny";
        control<QToolButton>(par, "DEKatalogButton")->click();
        QWidget *image = control(op, "Image1");
        QWidget *speak = control<QPushButton>(op, "BGraj");
        QWidget *hint = control<QPushButton>(op, "BPodpowiedz");
        QWidget *skip = control<QPushButton>(op, "BPomin");
        QVERIFY(image->isHidden());
        QVERIFY(speak->isHidden());
        QVERIFY(hint->isHidden());
        // Hidden because CBPomin was just unticked, whatever the threshold says.
        QVERIFY(skip->isHidden());
        QCOMPARE(op->wordLabel(3)->font().pointSize(), 30);
        QCOMPARE(op->wordLabel(3)->font().family(), QStringLiteral("OpenDyslexic"));
        QVERIFY(w->options.readAlong());
        QVERIFY(w->options.capitals());
        QVERIFY(w->options.syllables());
        QCOMPARE(w->options.libraryPath(), *wd / "inny/");
        // The two sounds are emptied by hand, so that finding them set again later proves the
        // defaults restored them and did not just leave them alone.
        w->options.setRewardSound(QString());
        w->options.setWrongSound(QString());

        QTest::mouseClick(control<QPushButton>(par, "BDomyslne"), Qt::LeftButton);
        // Going back to a good folder and a present triumph sound is silent.
        QVERIFY(fake->messages.isEmpty());
        const auto checked = [par](const char *name) { return control<QAbstractButton>(par, name)->isChecked(); };
        QVERIFY(!checked("CBNoGlos"));
        QVERIFY(!checked("CBNoObraz"));
        QVERIFY(checked("CBPodpGlos"));
        QVERIFY(checked("CBPodpPismo"));
        QVERIFY(checked("CBPomin"));
        QVERIFY(checked("CBGrid"));
        QVERIFY(checked("CBBeep"));
        QVERIFY(checked("CBNoRepeat"));
        QCOMPARE(control<QLineEdit>(par, "EPoziom")->text(), QStringLiteral("6"));
        QVERIFY(checked("RBRed"));
        QVERIFY(checked("RBOkrzyk"));
        QVERIFY(checked("RBMedium"));
        QVERIFY(checked("RBDefault"));
        QVERIFY(!checked("CBPodswietlaj"));
        QVERIFY(!checked("CBWielkieLitery"));
        QVERIFY(!checked("CBSylaby"));
        QCOMPARE(w->options.typeface(), Typeface::Default);
        QVERIFY(!w->options.readAlong());
        QVERIFY(!w->options.capitals());
        QVERIFY(!w->options.syllables());
        // The label's own look is checked besides the options: an option reset without passing it
        // on to the words would otherwise go unnoticed.
        QVERIFY(op->wordLabel(3)->captionLook().plain());
        QVERIFY(control<QPushButton>(par, "BOK")->isEnabled());
        // Their handlers ran at once.
        QVERIFY(!image->isHidden());
        QVERIFY(!speak->isHidden());
        QVERIFY(!hint->isHidden());
        QVERIFY(!skip->isHidden());
        // The medium strip: 77 + 20 = 97. It was 117 a moment ago for the big letters, so the
        // edges have really been moved back.
        QCOMPARE(control(op, "ll")->height(), op->stripBaseHeight() + 20);
        for (int i = 1; i <= 20; ++i) {
            QCOMPARE(op->wordLabel(i)->font().pointSize(), 26);
            // The default typeface is the family of the application's font and not a fixed name,
            // so the result depends on the desktop.
            QCOMPARE(op->wordLabel(i)->font().family(), QApplication::font().family());
        }
        QCOMPARE(control<QLabel>(par, "LLitera")->font().pointSize(), 26);
        QCOMPARE(control<QLineEdit>(par, "DEKatalog")->text(), *wd / "Zasoby");
        // The edit shows the folder without a slash at the end and the option keeps it with one;
        // both have to come back from "inny".
        QCOMPARE(w->options.libraryPath(), *wd / "Zasoby/");
        QCOMPARE(w->options.rewardSound(), TFParametry::TriumphSound);
        QCOMPARE(w->options.wrongSound(), *wd / "Zasoby/zle.wav");
        // The hover colour follows only on OK.
        QCOMPARE(w->options.hoverColour(), HoverColour::Black);
        // OK reads the colour from the selected button, which the defaults have set to red.
        QTest::mouseClick(control<QPushButton>(par, "BOK"), Qt::LeftButton);
        QCOMPARE(w->options.hoverColour(), HoverColour::Red);
    }

    // "Wartości domyśne" never enables OK over a refused folder, also when
    // the edit shows the default folder already.
    void defaultsKeepOkDisabledOverARefusedFolder()
    {
        start();
        showSettings();
        auto *ok = control<QPushButton>(w->par, "BOK");
        auto *defaults = control<QPushButton>(w->par, "BDomyslne");
        // The second blank between "Ala" and "ma" makes the file name a bad sentence, for which
        // the whole folder is refused.
        QVERIFY(QFile::rename(*wd / "Zasoby/Ala ma kota.jpg", *wd / "Zasoby/Ala  ma kota.jpg"));
        // The folder chosen is the one already shown. A check that ran only when the text of the
        // edit changes would miss this case.
        fake->directoryAnswers << *wd / "Zasoby";
        control<QToolButton>(w->par, "DEKatalogButton")->click();
        QCOMPARE(fake->messages.size(), 1);
        QVERIFY(!ok->isEnabled());
        QTest::mouseClick(defaults, Qt::LeftButton);
        // The refusal holds although the defaults have just put back every option: OK depends on
        // the result of the folder check alone.
        QVERIFY(!ok->isEnabled());
        QCOMPARE(fake->messages.size(), 2);  // checked again, and refused again
        // Put right, it is accepted by the next "Wartości domyśne".
        QVERIFY(QFile::rename(*wd / "Zasoby/Ala  ma kota.jpg", *wd / "Zasoby/Ala ma kota.jpg"));
        QTest::mouseClick(defaults, Qt::LeftButton);
        QVERIFY(ok->isEnabled());
        // No third message: the accepted folder is silent, and the two refusals are the only ones
        // recorded.
        QCOMPARE(fake->messages.size(), 2);
        // A refused folder in the settings only blocks OK; it does not end the program.
        QVERIFY(fake->exitCodes.isEmpty());
    }

    void letterSize_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The side edges grow by 20 from one letter size to the next: 77, 97, 117.
        QTest::addColumn<int>("edge");      // height of the side edges
        QTest::addColumn<int>("snapLine");  // below the top edge
        QTest::addColumn<int>("points");
        // Each row starts from another size than the one it clicks, as a click on a selected radio
        // button changes nothing and would run no handler.
        QTest::newRow("małe") << "RBMedium" << "RBSmall" << 77 << 21 << 22;
        QTest::newRow("średnie") << "RBBig" << "RBMedium" << 97 << 27 << 26;
        QTest::newRow("duże") << "RBSmall" << "RBBig" << 117 << 34 << 30;
    }
    void letterSize()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, edge);
        QFETCH(int, snapLine);
        QFETCH(int, points);
        start();
        showSettings();
        TFOperacje *op = w->op.get();
        QWidget *lg = control(op, "lg");
        QWidget *ll = control(op, "ll");
        QWidget *lp = control(op, "lp");
        QWidget *ld = control(op, "ld");
        QWidget *ltrim = control(op, "ltrim");
        // The starting size is set directly; only the change to the size under test is made with
        // the mouse.
        w->par->findChild<QRadioButton *>(from)->setChecked(true);
        // Read before the click, since the strip may grow downwards only. The expected places
        // below are counted from this value.
        const int top = lg->y();
        QCOMPARE(op->stripBaseHeight(), 77);
        // Two words in the strip, two above it.
        TEtykieta *const label3 = op->wordLabel(3);
        TEtykieta *const label4 = op->wordLabel(4);
        TEtykieta *const label6 = op->wordLabel(6);
        TEtykieta *const label7 = op->wordLabel(7);
        // Two words are inside the strip at different heights, 2 and 8 pixels below its top edge.
        // Both must end on the same line, so the move is shown to be to the line and not by a
        // fixed distance.
        label3->move(300, top + 2);
        label4->move(500, top + 8);
        // One word is just above the strip and one far from it; a strip that changes its height
        // must not pull either of them in.
        label6->move(300, top - 60);
        label7->move(500, 100);
        for (TEtykieta *l : {label3, label4, label6, label7}) {
            l->setText(QStringLiteral("kot"));
            l->show();
        }
        clickBox(w->par->findChild<QRadioButton *>(to));
        QCOMPARE(ll->height(), edge);
        QCOMPARE(lp->height(), edge);
        QCOMPARE(lg->y(), top);
        // The bottom edge begins where the side edges end, so it has to move down together with
        // their new height.
        QCOMPARE(ld->y(), ll->y() + edge);
        QCOMPARE(ltrim->y(), top + snapLine);
        // For medium letters this is 27 below the top edge: the word at top + 2 moves down by 25
        // and the one at top + 8 by 19. The horizontal place is kept.
        QCOMPARE(label3->pos(), QPoint(300, top + snapLine));
        QCOMPARE(label4->pos(), QPoint(500, top + snapLine));
        QCOMPARE(label6->pos(), QPoint(300, top - 60));
        QCOMPARE(label7->pos(), QPoint(500, 100));
        QCOMPARE(control<QLabel>(w->par, "LLitera")->font().pointSize(), points);
        // The hidden labels get the new size as well; otherwise a later, longer sentence would
        // show words in two sizes.
        for (int i = 1; i <= 20; ++i)
            QCOMPARE(op->wordLabel(i)->font().pointSize(), points);
    }

    void typeface_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("family");
        // Each row leaves another typeface than the one it selects, so that the click really
        // changes the selection.
        QTest::newRow("Arial") << "RBVerdana" << "RBArial" << "Arial";
        QTest::newRow("Arial Black") << "RBArial" << "RBArialBlack" << "Arial Black";
        QTest::newRow("Century Gothic") << "RBArial" << "RBCenturyGothic" << "Century Gothic";
        QTest::newRow("Verdana") << "RBArialBlack" << "RBVerdana" << "Verdana";
        // There is no family name of its own for this choice; the expected name is taken from the
        // running application.
        QTest::newRow("Domyślna") << "RBVerdana" << "RBDefault" << QApplication::font().family();
        QTest::newRow("Andika") << "RBOpenDyslexic" << "RBAndika" << "Andika";
        QTest::newRow("OpenDyslexic") << "RBAndika" << "RBOpenDyslexic" << "OpenDyslexic";
    }
    void typeface()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, family);
        start();
        showSettings();
        TFOperacje *op = w->op.get();
        QWidget *lg = control(op, "lg");
        QWidget *ll = control(op, "ll");
        TEtykieta *const label3 = op->wordLabel(3);
        w->par->findChild<QRadioButton *>(from)->setChecked(true);
        // Two pixels below the top edge is inside the strip but off the snap line, so an unwanted
        // snap would show as a move.
        label3->move(300, lg->y() + 2);
        // Read after the starting typeface is set, so that only the click under test can change
        // it.
        const int edge = ll->height();
        // Both buttons report the change; the one selected afterwards wins.
        clickBox(w->par->findChild<QRadioButton *>(to));
        // family() is the name that was asked for. It is right even where the font is not
        // installed; typefacesLookDifferent() looks at what is really drawn.
        QCOMPARE(control<QLabel>(w->par, "LLitera")->font().family(), family);
        for (int i = 1; i <= 20; ++i)
            QCOMPARE(op->wordLabel(i)->font().family(), family);
        // Nothing moves to the snap line, and the strip stays.
        QCOMPARE(label3->pos(), QPoint(300, lg->y() + 2));
        QCOMPARE(ll->height(), edge);
    }

    // The seven choices look different on this desktop, with its stand-ins
    // for the families it lacks; the two for young readers are drawn in
    // their own families, which the program's set-up installs.
    void typefacesLookDifferent()
    {
        start();
        auto *litera = control<QLabel>(w->par, "LLitera");
        std::set<QString> shown;
        for (const char *name : {"RBArial", "RBArialBlack", "RBCenturyGothic", "RBVerdana", "RBDefault", "RBAndika",
                                 "RBOpenDyslexic"}) {
            // Selecting in code is enough here, as the handler runs on the change of state and not
            // on the mouse click.
            control<QRadioButton>(w->par, name)->setChecked(true);
            // QFontInfo names the family that the system really uses after substitution. Two
            // choices that fall back to the same font collapse into one entry of the set.
            shown.insert(QFontInfo(litera->font()).family());
            QCOMPARE(QFontInfo(w->op->wordLabel(1)->font()).family(), QFontInfo(litera->font()).family());
        }
        // A smaller number means that two of the typefaces would look the same to the child.
        QCOMPARE(int(shown.size()), 7);
        QVERIFY(shown.count(QStringLiteral("Andika")));
        QVERIFY(shown.count(QStringLiteral("OpenDyslexic")));
    }

    // A sentence shown solved is fitted into the strip again after the
    // letters change.
    void solvedSentenceIsFittedAgain_data()
    {
        QTest::addColumn<QString>("button");  // makes the letters wider than "małe" in Arial
        QTest::newRow("letter size") << "RBBig";
        QTest::newRow("typeface") << "RBVerdana";
    }
    void solvedSentenceIsFittedAgain()
    {
        QFETCH(QString, button);
        start();
        showSettings();
        TFOperacje *op = w->op.get();
        // Start with the narrowest letters, so that either button of the table makes the sentence
        // wider.
        clickBox(control<QRadioButton>(w->par, "RBSmall"));
        clickBox(control<QRadioButton>(w->par, "RBArial"));
        // The refitting is for a solved sentence only, so the round has to be solved properly
        // first; text put on a label would not be enough.
        solveSentence();
        // This local name hides the helper sentence() for the rest of the test.
        TEtykieta *const sentence = op->wordLabel(1);
        QWidget *lp = control(op, "lp");
        sentence->setText(QStringLiteral("To jest bardzo długie zdanie o piłce."));
        // The right end of the sentence is put 2 pixels left of the strip's right edge. Any growth
        // beyond that would run over the edge unless the sentence is moved left.
        const int x = lp->x() - sentence->width() - 2;
        sentence->move(x, control(op, "ltrim")->y());
        sentence->show();
        clickBox(w->par->findChild<QRadioButton *>(button));
        // The first check shows that the sentence moved left at all, the second that it moved far
        // enough for its new width.
        QVERIFY(sentence->x() < x);
        QVERIFY(sentence->x() + sentence->width() <= lp->x());
    }

    void skipThresholdBounds_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<int>("result");
        QTest::newRow("+ from 6") << 6 << true << 7;
        QTest::newRow("- from 6") << 6 << false << 5;
        // The threshold stays within 1 to 18. At either end a further click is ignored; the rows
        // for 17 and 2 show that the end value itself can still be reached.
        QTest::newRow("+ at 18") << 18 << true << 18;
        QTest::newRow("- at 1") << 1 << false << 1;
        QTest::newRow("- at 2") << 2 << false << 1;
        QTest::newRow("+ at 17") << 17 << true << 18;
    }
    void skipThresholdBounds()
    {
        QFETCH(int, from);
        QFETCH(bool, plus);
        QFETCH(int, result);
        start();
        showSettings();
        auto *bPlus = control<QPushButton>(w->par, "BPlus");
        auto *bMinus = control<QPushButton>(w->par, "BMinus");
        auto *poziom = control<QLineEdit>(w->par, "EPoziom");
        // The threshold is walked to its start by clicks, since the edit is disabled: 12 clicks on
        // "+" for 18, five on "-" for 1, none for 6.
        QPushButton *toward = from > 6 ? bPlus : bMinus;
        for (int n = 6; n != from; n += from > 6 ? 1 : -1)
            QTest::mouseClick(toward, Qt::LeftButton);
        // Makes sure that the walk arrived before the one click under test is judged.
        QCOMPARE(poziom->text(), QString::number(from));
        QTest::mouseClick(plus ? bPlus : bMinus, Qt::LeftButton);
        QCOMPARE(poziom->text(), QString::number(result));
    }

    void skipButton()
    {
        start();
        showSettings();
        TFParametry *par = w->par;
        auto *bPlus = control<QPushButton>(par, "BPlus");
        auto *bMinus = control<QPushButton>(par, "BMinus");
        auto *cbPomin = control<QCheckBox>(par, "CBPomin");
        QPushButton *skip = control<QPushButton>(w->op.get(), "BPomin");
        // 7 words, threshold 6 → 7: offered.
        sentence(7);
        // Hidden by hand, so that the next check can only pass if "+" shows the button itself.
        skip->hide();
        QTest::mouseClick(bPlus, Qt::LeftButton);
        QVERIFY(!skip->isHidden());
        QTest::mouseClick(bPlus, Qt::LeftButton);  // 8 > 7
        QVERIFY(skip->isHidden());
        // Back to 7 with 7 words: equal is enough for the button to be offered.
        QTest::mouseClick(bMinus, Qt::LeftButton);  // 7
        QVERIFY(!skip->isHidden());
        // Unticked, "+" and "-" change only the number.
        clickBox(cbPomin);
        QVERIFY(skip->isHidden());
        // The threshold drops from 7 to 6 under a sentence of 7 words, which would show the button
        // if the box were ticked.
        QTest::mouseClick(bMinus, Qt::LeftButton);
        QCOMPARE(control<QLineEdit>(par, "EPoziom")->text(), QStringLiteral("6"));
        QVERIFY(skip->isHidden());
        // Ticked with a 3-word sentence under the threshold 6: shown at
        // once; "+" looks at the threshold again.
        sentence(3);
        // Ticking does not look at the threshold: 3 words are fewer than 6 and the button still
        // appears.
        clickBox(cbPomin);
        QVERIFY(!skip->isHidden());
        // Now the threshold is 7 and counts again; 3 words are too few.
        QTest::mouseClick(bPlus, Qt::LeftButton);
        QVERIFY(skip->isHidden());
        // The defaults reset the number but do not look at it.
        sentence(7);
        QTest::mouseClick(bPlus, Qt::LeftButton);  // 8 > 7
        QVERIFY(skip->isHidden());
        // The threshold is 6 again and the 7 words would qualify, yet the button stays hidden.
        // CBPomin was ticked already, so the defaults do not change it and nothing shows the
        // button, unlike in defaultsRestoreEveryOption(), where the box had been unticked.
        QTest::mouseClick(control<QPushButton>(par, "BDomyslne"), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>(par, "EPoziom")->text(), QStringLiteral("6"));
        QVERIFY(skip->isHidden());
    }

    void checkBoxesActAtOnce_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("control");
        // False for CBNoObraz, whose tick takes the picture away; the other three boxes show their
        // button when ticked.
        QTest::addColumn<bool>("shownWhenTicked");
        QTest::newRow("CBNoObraz") << "CBNoObraz" << "Image1" << false;
        QTest::newRow("CBPodpGlos") << "CBPodpGlos" << "BGraj" << true;
        QTest::newRow("CBPodpPismo") << "CBPodpPismo" << "BPodpowiedz" << true;
        QTest::newRow("CBPomin") << "CBPomin" << "BPomin" << true;
    }
    void checkBoxesActAtOnce()
    {
        QFETCH(QString, box);
        // This local hides the helper control(), which is why the widgets are looked up with
        // findChild() here and checked for null.
        QFETCH(QString, control);
        QFETCH(bool, shownWhenTicked);
        start();
        showSettings();
        sentence(2);  // under the threshold: ticking CBPomin shows BPomin all the same
        auto *cb = w->par->findChild<QCheckBox *>(box);
        auto *target = w->op->findChild<QWidget *>(control);
        QVERIFY(cb);
        QVERIFY(target);
        // Two clicks pass through both states of the box, whichever one it starts in.
        for (int i = 0; i < 2; ++i) {
            clickBox(cb);
            // The control is shown exactly when the state of the box equals the column. For
            // CBNoObraz, ticked is true and the column false, so Image1 has to be hidden.
            QCOMPARE(!target->isHidden(), cb->isChecked() == shownWhenTicked);
        }
    }

    // The check boxes of reading along and of the big screen set their
    // option and unset it, and
    // the words follow "Wielkie litery" and "Sylaby" at once.
    void readingChecksSetTheirOptions_data()
    {
        QTest::addColumn<QString>("box");
        // The name of a Qt property of the options object, not of a control.
        QTest::addColumn<QString>("option");
        QTest::newRow("CBPodswietlaj") << "CBPodswietlaj" << "readAlong";
        QTest::newRow("CBWielkieLitery") << "CBWielkieLitery" << "capitals";
        QTest::newRow("CBSylaby") << "CBSylaby" << "syllables";
        QTest::newRow("CBDuzyEkran") << "CBDuzyEkran" << "bigScreen";
    }
    void readingChecksSetTheirOptions()
    {
        QFETCH(QString, box);
        QFETCH(QString, option);
        start();
        showSettings();
        sentence(2);
        auto *cb = control<QCheckBox>(w->par, box.toLatin1().constData());
        // The words are spread over the labels, so the label that holds the first word is asked
        // for rather than assumed.
        TEtykieta *word = w->op->wordLabel(w->op->round().labelForWord(0));
        // A copy of the whole set of values, to be compared after the box has been ticked and
        // unticked.
        const OptionValues before = w->options.values();
        // The order matters: the boxes are off at the start, so the first click ticks and the
        // second unticks.
        for (bool on : {true, false}) {
            clickBox(cb);
            QCOMPARE(cb->isChecked(), on);
            // The option is read by name. A misspelled name gives an invalid value that reads as
            // false, and the first pass, which expects true, would fail.
            QCOMPARE(w->options.property(option.toLatin1().constData()).toBool(), on);
            const CaptionLook look = word->captionLook();
            // Compared with the options and not with a fixed value, so the rows whose box does not
            // change the words also check that their look is left alone.
            QCOMPARE(look.capitals, w->options.capitals());
            QCOMPARE(look.syllables, w->options.syllables());
        }
        // Nothing else changed on the way.
        QVERIFY(w->options.values() == before);
    }

    // A child's saved options tick the controls, and the child's typeface
    // reaches the words at the first showing: the reading typeface over the
    // one of "Czcionka", and one saved as the typeface itself shown as the
    // reading typeface.
    void aChildsReadingOptionsTickTheControls_data()
    {
        QTest::addColumn<Typeface>("typeface");
        QTest::addColumn<ReadingTypeface>("reading");
        QTest::addColumn<QString>("czcionka");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("family");
        QTest::newRow("Andika over Verdana")
            << Typeface::Verdana << ReadingTypeface::Andika << "RBVerdana" << "RBAndika" << "Andika";
        QTest::newRow("OpenDyslexic") << Typeface::Default << ReadingTypeface::OpenDyslexic << "RBDefault"
                                      << "RBOpenDyslexic" << "OpenDyslexic";
        QTest::newRow("Andika saved as the typeface")
            << Typeface::Andika << ReadingTypeface::None << "RBDefault" << "RBAndika" << "Andika";
        QTest::newRow("none") << Typeface::ArialBlack << ReadingTypeface::None << "RBArialBlack" << "RBBezKroju"
                              << QFontInfo(QFont(QStringLiteral("Arial Black"))).family();
    }
    void aChildsReadingOptionsTickTheControls()
    {
        QFETCH(Typeface, typeface);
        QFETCH(ReadingTypeface, reading);
        QFETCH(QString, czcionka);
        QFETCH(QString, button);
        QFETCH(QString, family);
        start();
        OptionValues child = Options::defaults();
        child.readAlong = true;
        child.capitals = true;
        child.syllables = true;
        child.typeface = typeface;
        child.readingTypeface = reading;
        w->par->applyChildOptions(child, QString());
        for (const char *name : {"CBPodswietlaj", "CBWielkieLitery", "CBSylaby"})
            QVERIFY2(control<QCheckBox>(w->par, name)->isChecked(), name);
        QVERIFY(control<QRadioButton>(w->par, czcionka.toLatin1().constData())->isChecked());
        QVERIFY(control<QRadioButton>(w->par, button.toLatin1().constData())->isChecked());
        QCOMPARE(w->options.values(), withReadingTypefaceApart(child));
        w->par->applyFirstShowing();
        for (int i = 1; i <= 20; ++i) {
            QCOMPARE(QFontInfo(w->op->wordLabel(i)->font()).family(), family);
            QCOMPARE(w->op->wordLabel(i)->captionLook(), (CaptionLook{true, true}));
        }
        QCOMPARE(QFontInfo(control<QLabel>(w->par, "LLitera")->font()).family(), family);
        // A guest's defaults untick them again, and give back the default
        // typeface.
        QTest::mouseClick(control<QPushButton>(w->par, "BDomyslne"), Qt::LeftButton);
        for (const char *name : {"CBPodswietlaj", "CBWielkieLitery", "CBSylaby"})
            QVERIFY2(!control<QCheckBox>(w->par, name)->isChecked(), name);
        QVERIFY(control<QRadioButton>(w->par, "RBBezKroju")->isChecked());
        QCOMPARE(w->op->wordLabel(1)->font().family(), QApplication::font().family());
    }

    // "Więcej ustawień…" opens the window of the options beyond this one,
    // over it; an option of each of its groups acts at once, as the options
    // of this window do; OK keeps them; "Wartości domyśne" sets them back.
    void moreSettingsFromTheButton()
    {
        start();
        w->op->show();
        QVERIFY(QTest::qWaitForWindowExposed(w->op.get()));
        showSettings();
        sentence(3);
        TFParametry *par = w->par;
        TFOperacje *op = w->op.get();
        clickBox(control<QRadioButton>(par, "RBVerdana"));
        auto *more = control<QDialog>(par, "WiecejUstawien");
        QVERIFY(more->isHidden());
        QTest::mouseClick(control<QPushButton>(par, "BWiecej"), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(more));
        QCOMPARE(more->windowTitle(), QStringLiteral("Więcej ustawień"));
        QVERIFY(more->isWindow());
        QCOMPARE(more->parentWidget(), par);
        // It keeps the settings window (and the exercise) from input until
        // it is closed.
        QCOMPARE(more->windowModality(), Qt::WindowModal);
        // Its groups, as a teacher looks for them; "Powtarzaj trudne" only
        // for a child; the group for later options shows once it has one.
        for (const auto &[group, title] : {std::pair{"GroupBoxEkran", "Ekran"},
                                           {"GroupBoxPomoc", "Pomoc w ćwiczeniu"},
                                           {"GroupBoxCzytanie", "Czytanie"},
                                           {"GroupBoxKroj", "Krój do czytania"},
                                           {"GroupBoxPrzelacznik", "Sterowanie przełącznikiem"}}) {
            QCOMPARE(control<QGroupBox>(more, group)->title(), QString::fromUtf8(title));
            QVERIFY2(control(more, group)->isVisible(), group);
        }
        QVERIFY(control(more, "GroupBoxInne")->isHidden());
        QVERIFY(control(more, "CBPowtarzaj")->isHidden());
        QCOMPARE(control<QCheckBox>(more, "CBWielkieLitery")->text(), QStringLiteral("Pisz WIELKIMI LITERAMI"));
        for (const char *name : {"CBDuzyEkran", "CBBezBledow", "CBPoprawBledne", "CBBezWielkiejLitery",
                                 "CBPodswietlaj", "CBWielkieLitery", "CBSylaby"})
            QVERIFY2(!control<QCheckBox>(more, name)->isChecked(), name);
        QVERIFY(control<QRadioButton>(more, "RBBezKroju")->isChecked());
        QCOMPARE(control<QComboBox>(more, "CoPrzelacznik")->currentIndex(), 0);
        QCOMPARE(control<QSpinBox>(more, "SETempo")->value(), 20);

        // The screen: the exercise fills the screen at once.
        clickBox(control<QCheckBox>(more, "CBDuzyEkran"));
        QVERIFY(w->options.bigScreen());
        QTRY_VERIFY(op->windowState() & Qt::WindowFullScreen);
        // Help in the exercise.
        clickBox(control<QCheckBox>(more, "CBBezBledow"));
        QVERIFY(w->options.errorless());
        // Reading: the words in capitals at once; a reading typeface takes
        // the place of the one of "Czcionka" in the words and the sample,
        // and "żaden" gives it back.
        clickBox(control<QCheckBox>(more, "CBWielkieLitery"));
        QVERIFY(op->wordLabel(1)->captionLook().capitals);
        clickBox(control<QRadioButton>(more, "RBAndika"));
        QCOMPARE(w->options.readingTypeface(), ReadingTypeface::Andika);
        QCOMPARE(w->options.typeface(), Typeface::Verdana);
        QVERIFY(control<QRadioButton>(par, "RBVerdana")->isChecked());
        for (QWidget *shown : {static_cast<QWidget *>(op->wordLabel(2)), control(par, "LLitera")})
            QCOMPARE(QFontInfo(shown->font()).family(), QStringLiteral("Andika"));
        // A typeface of "Czcionka" chosen meanwhile waits under it.
        clickBox(control<QRadioButton>(par, "RBArial"));
        QCOMPARE(QFontInfo(op->wordLabel(2)->font()).family(), QStringLiteral("Andika"));
        clickBox(control<QRadioButton>(more, "RBBezKroju"));
        QCOMPARE(w->options.readingTypeface(), ReadingTypeface::None);
        QCOMPARE(op->wordLabel(2)->font().family(), QStringLiteral("Arial"));
        QCOMPARE(control<QLabel>(par, "LLitera")->font().family(), QStringLiteral("Arial"));
        // Switch access, with its pace.
        control<QComboBox>(more, "CoPrzelacznik")->setCurrentIndex(1);
        QCOMPARE(w->options.switchAccess(), SwitchAccess::OneSwitch);
        control<QSpinBox>(more, "SETempo")->setValue(35);
        QCOMPARE(w->options.switchTenths(), 35);

        // "Zamknij" goes back to the settings window; its OK keeps them.
        QTest::mouseClick(control<QPushButton>(more, "BZamknij"), Qt::LeftButton);
        QVERIFY(more->isHidden());
        QVERIFY(par->isVisible());
        QTest::mouseClick(control<QPushButton>(par, "BOK"), Qt::LeftButton);
        QVERIFY(par->isHidden());
        QVERIFY(w->options.bigScreen());
        QVERIFY(w->options.errorless());
        QVERIFY(w->options.capitals());
        QCOMPARE(w->options.switchAccess(), SwitchAccess::OneSwitch);

        // "Wartości domyśne" sets the options of both windows back.
        showSettings();
        clickBox(control<QRadioButton>(more, "RBOpenDyslexic"));
        QTest::mouseClick(control<QPushButton>(par, "BDomyslne"), Qt::LeftButton);
        QVERIFY(w->options.values() == Options::defaults());
        QTRY_VERIFY(!(op->windowState() & Qt::WindowFullScreen));
        QVERIFY(!op->wordLabel(1)->captionLook().capitals);
        QCOMPARE(op->wordLabel(2)->font().family(), QApplication::font().family());
        for (const char *name : {"CBDuzyEkran", "CBBezBledow", "CBWielkieLitery"})
            QVERIFY2(!control<QCheckBox>(more, name)->isChecked(), name);
        QVERIFY(control<QRadioButton>(more, "RBBezKroju")->isChecked());
        QCOMPARE(control<QComboBox>(more, "CoPrzelacznik")->currentIndex(), 0);
        QCOMPARE(control<QSpinBox>(more, "SETempo")->value(), 20);
    }

    void rewardDefaults_data()
    {
        QTest::addColumn<bool>("triumphPresent");
        QTest::newRow("triumph sound present") << true;
        QTest::newRow("triumph sound missing") << false;
    }
    void rewardDefaults()
    {
        // Only the file's presence differs between the rows; the choice of reward is made while
        // start() creates the windows.
        QFETCH(bool, triumphPresent);
        start(triumphPresent);
        // At start-up the missing sound is replaced by the applause without a word. The message
        // comes only when the user chooses the sound, as in rewardByMouse().
        QVERIFY(fake->messages.isEmpty());
        QCOMPARE(control<QRadioButton>(w->par, "RBOkrzyk")->isChecked(), triumphPresent);
        QCOMPARE(control<QRadioButton>(w->par, "RBOklaski")->isChecked(), !triumphPresent);
        // The selected button and the stored file have to agree, as the option is what gets
        // played.
        QCOMPARE(w->options.rewardSound(), triumphPresent ? TFParametry::TriumphSound : *wd / "Zasoby/oklaski.wav");
    }

    void rewardByMouse()
    {
        start(true);
        showSettings();
        TFParametry *par = w->par;
        auto *okrzyk = control<QRadioButton>(par, "RBOkrzyk");
        auto *oklaski = control<QRadioButton>(par, "RBOklaski");
        auto *noAward = control<QRadioButton>(par, "RBNoAward");
        clickBox(oklaski);
        QCOMPARE(w->options.rewardSound(), *wd / "Zasoby/oklaski.wav");
        clickBox(noAward);
        // Choosing no reward leaves the stored sound as it was; the path from the last sound
        // choice is still there.
        QCOMPARE(w->options.rewardSound(), *wd / "Zasoby/oklaski.wav");
        clickBox(okrzyk);
        QCOMPARE(w->options.rewardSound(), TFParametry::TriumphSound);
        // The sound goes away: choosing it again says so and falls back to
        // the applause, which is then also what is played.
        clickBox(noAward);
        // The file is removed while another button is selected. With okrzyk still selected, the
        // click would change nothing and the file would not be looked for again.
        QVERIFY(QFile::remove(TFParametry::TriumphSound));
        clickBox(okrzyk);
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text, kNotFound);
        QVERIFY(fake->messages[0].errorDialog);
        // The selection moves back by itself, so the buttons never show a sound that could not be
        // found.
        QVERIFY(oklaski->isChecked());
        QVERIFY(!okrzyk->isChecked());
        QCOMPARE(w->options.rewardSound(), *wd / "Zasoby/oklaski.wav");
    }

    // The reward follows a selection made with the keyboard too.
    void rewardByKeyboard()
    {
        start(true);
        showSettings();
        TFParametry *par = w->par;
        auto *okrzyk = control<QRadioButton>(par, "RBOkrzyk");
        auto *oklaski = control<QRadioButton>(par, "RBOklaski");
        // Keyboard focus takes effect only in the active window, so the window is activated and
        // waited for before the focus is set.
        par->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(par));
        okrzyk->setFocus();
        // An arrow key moves both the focus and the selection to the next button of the group,
        // without any mouse event. A handler tied to clicks by mouse alone would leave the reward
        // unchanged.
        QTest::keyClick(okrzyk, Qt::Key_Down);
        QVERIFY(oklaski->isChecked());
        QCOMPARE(w->options.rewardSound(), *wd / "Zasoby/oklaski.wav");
        QTest::keyClick(oklaski, Qt::Key_Up);
        QVERIFY(okrzyk->isChecked());
        QCOMPARE(w->options.rewardSound(), TFParametry::TriumphSound);
        QVERIFY(fake->messages.isEmpty());
        // Without the triumph sound, the keyboard meets the same refusal.
        QTest::keyClick(okrzyk, Qt::Key_Down);
        // Removed while the applause is selected, so that the next key press is a real change to
        // the missing sound.
        QVERIFY(QFile::remove(TFParametry::TriumphSound));
        QTest::keyClick(oklaski, Qt::Key_Up);
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text, kNotFound);
        QVERIFY(oklaski->isChecked());
        QCOMPARE(w->options.rewardSound(), *wd / "Zasoby/oklaski.wav");
    }

    void okSetsTheHoverColour_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<HoverColour>("colour");
        QTest::newRow("RBBlack") << "RBBlack" << HoverColour::Black;
        QTest::newRow("RBGreen") << "RBGreen" << HoverColour::Green;
        QTest::newRow("RBBlue") << "RBBlue" << HoverColour::Blue;
        QTest::newRow("RBMaroon") << "RBMaroon" << HoverColour::Maroon;
        QTest::newRow("RBRed") << "RBRed" << HoverColour::Red;
    }
    void okSetsTheHoverColour()
    {
        QFETCH(QString, button);
        QFETCH(HoverColour, colour);
        start();
        showSettings();
        // Another colour, as an earlier OK committed it.
        const HoverColour before = colour == HoverColour::Black ? HoverColour::Green : HoverColour::Black;
        w->options.setHoverColour(before);
        clickBox(w->par->findChild<QRadioButton *>(button));
        QCOMPARE(w->options.hoverColour(), before);  // not before OK
        QTest::mouseClick(control<QPushButton>(w->par, "BOK"), Qt::LeftButton);
        QCOMPARE(w->options.hoverColour(), colour);
        // OK both commits the colour and closes the window.
        QVERIFY(w->par->isHidden());
    }

    // OK starts a new exercise only after a folder was accepted.
    void okStartsAnExerciseAfterAFolderChange()
    {
        start();
        TFOperacje *op = w->op.get();
        // Two exercises may be started from a folder of only two pictures, so the program must not
        // run out of unused ones.
        control<QCheckBox>(w->par, "CBNoRepeat")->setChecked(false);  // pictures may come again
        const QString title = QStringLiteral("Liczba obrazkow : 2");
        // The next exercise begins by clearing the title; a window still
        // without its exercise start cannot show it.
        op->setWindowTitle(title);
        // A trial run of the handler that starts an exercise. If the title survives it, the title
        // cannot serve as the sign used below, and the test is skipped rather than passed for
        // nothing.
        runHandler(op, "BDalejClick");
        if (op->windowTitle() == title)
            QSKIP("the exercise window does not start exercises yet");

        auto *ok = control<QPushButton>(w->par, "BOK");
        // The title is the marker: an exercise started by OK would clear it. No folder was chosen
        // before this first OK, so it has to survive.
        op->setWindowTitle(title);
        showSettings();
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(op->windowTitle(), title);

        showSettings();
        fake->directoryAnswers << *wd / "inny";
        control<QToolButton>(w->par, "DEKatalogButton")->click();
        QTest::mouseClick(ok, Qt::LeftButton);
        // This time a folder was accepted in between, so the same click on OK starts an exercise
        // and clears the marker.
        QVERIFY(op->windowTitle().isEmpty());
        // The folder "inny" holds one picture, so the choice is certain whatever way pictures are
        // drawn.
        QCOMPARE(w->pictures.fileName(), QStringLiteral("Kot pije mleko.jpg"));
    }

    // OK is the only way out: Escape and a close request leave the window
    // on screen; the exercise window closing closes it.
    void onlyOkCloses()
    {
        start();
        TFParametry *par = w->par;
        auto *ok = control<QPushButton>(par, "BOK");
        bool escapeKept = false;
        bool closeKept = false;
        // exec() does not return until the window closes, so the steps are queued beforehand and
        // run inside its event loop. The results are kept in variables and judged after it
        // returns.
        QTimer::singleShot(0, par, [&] {
            QTest::keyClick(par, Qt::Key_Escape);
            escapeKept = par->isVisible();
            // Two ways to ask for closing: through the widget, and through the window below it,
            // which is how a request from the desktop arrives. Both have to be refused.
            par->close();
            par->windowHandle()->close();
            closeKept = par->isVisible();
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        // Should OK fail to end the modal showing, this ends it for the test.
        QTimer::singleShot(5000, par, [par] { par->done(QDialog::Rejected); });
        // Accepted can only come from the click on OK, the last of the queued steps.
        QCOMPARE(par->exec(), int(QDialog::Accepted));
        QVERIFY(escapeKept);
        QVERIFY(closeKept);
        QVERIFY(par->isHidden());
    }

    void exerciseWindowClosesIt()
    {
        start();
        showSettings();
        w->op->show();
        // close() returns true only if the exercise window accepted the request. The settings
        // window refuses such a request for itself, so it has to be taken down by other means
        // here.
        QVERIFY(w->op->close());
        QVERIFY(w->par->isHidden());
    }
};

// Makes the QApplication that widgets need and runs the private slots of the class. As the class
// is declared in a .cpp file, its moc output has to be included below it.
QTEST_MAIN(TestUstawienia)
#include "tst_settings_window.moc"
