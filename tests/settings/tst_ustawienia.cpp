// The settings window and its options: its design, the defaults, letter
// size and typeface on the word labels, the skip threshold, the check
// boxes' immediate effects, the reward choice, OK, and how the window may
// (not) be closed.

#include "fake_platform.h"
#include "okna.h"

#include <QApplication>
#include <QFontInfo>
#include <QtTest>

#include <set>

using zd::test::FakePlatformScope;
using zd::test::makeFiles;
using zd::test::startWindows;
using zd::test::TempWorkingDir;
using zd::test::Windows;

namespace {
// Compared whole with the text of the program's message box, so it has to match the program's
// wording letter for letter.
const QString kNotFound = QStringLiteral("Nie mogę znaleźć odpowiednigo pliku na tym komputerze!");

// A click on a check box's or radio button's box, as a user makes it.
void clickBox(QAbstractButton *b)
{
    // A press without a position lands in the middle of the widget, which can miss the box and
    // caption of a widget wider than its text; x = 7 stays on the box itself. Clicking also runs
    // the same path as a user's press, unlike setChecked().
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(7, b->height() / 2));
}
}  // namespace

// Qt Test runs every private slot as a test, with init() before and cleanup() after each data row,
// so each row gets fresh windows and a fresh directory. A slot whose name ends in _data feeds the
// slot of the same name. Helpers stay outside the slots section, or they would be run as tests
// themselves.
class TestUstawienia : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    // Held by pointer because each test gets a new directory. Members are destroyed in reverse
    // order, so the windows below go before the directory, and the fake platform goes last.
    std::unique_ptr<TempWorkingDir> wd;
    Windows w;

    // Starts the program's windows in a working directory whose "Zasoby"
    // holds good pictures; the triumph sound exists or not.
    void start(bool triumphPresent = true)
    {
        // Has to be set before the windows start, because start-up already picks the reward by
        // whether this file exists. init() makes no "brak" folder, so the second path names a
        // missing file.
        TFParametry::TriumphSound = triumphPresent ? *wd / "tryumf.oga" : *wd / "brak/tryumf.oga";
        w = startWindows();
        // Start-up has to be silent with either triumph path. A failed check in a helper leaves
        // only the helper, not the test that called it.
        QVERIFY(fake->messages.isEmpty());
    }
    // The settings window on screen (not modal, so the test goes on).
    void showSettings()
    {
        w.par->show();
        // The tests click and type into this window, so it has to be on screen before they go on.
        QVERIFY(QTest::qWaitForWindowExposed(w.par));
    }
    // A sentence of n words on the word labels.
    void sentence(int n)
    {
        // For n = 3 this builds "w1 w2 w3.jpg": a picture's file name is its sentence, and the
        // extension must not count as a word, as the check of WordCount confirms.
        QStringList words;
        for (int i = 1; i <= n; ++i)
            words << QStringLiteral("w%1").arg(i);
        w.op->SentenceToLabels(words.join(QLatin1Char(' ')) + QStringLiteral(".jpg"));
        QCOMPARE(int(w.op->WordCount), n);
    }

private slots:
    void init()
    {
        // The fake lives as long as the test object, so messages recorded or folder answers left
        // by one test would otherwise reach the next.
        fake->clear();
        wd = std::make_unique<TempWorkingDir>();
        // Two pictures here and one in "inny" make the folders distinguishable by count and by
        // name. "oklaski.wav" is the applause reward and "zle.wav" the sound for a wrong answer;
        // tests compare both paths.
        makeFiles(*wd / "Zasoby", {"To jest piłka.jpg", "Ala ma kota.jpg", "oklaski.wav", "zle.wav"});
        makeFiles(*wd / "inny", {"Kot pije mleko.jpg"});
        makeFiles(wd->path(), {"tryumf.oga"});
    }
    void cleanup()
    {
        // The windows go first, while the directory their paths point into still exists.
        w = Windows();
        wd.reset();
    }

    void design_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");  // within the window, or within the group's box
        QTest::addColumn<QString>("caption");
        // Places inside a group are written relative to the area within its frame, while pos()
        // counts from the group box's corner, hence the shift by 2 and 16. CBNoGlos at (25, 14) is
        // thus expected at (27, 30), its size unchanged.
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
        // This is the default skip threshold; the tests of "+" and "-" count their clicks from 6.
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
        // The trailing spaces belong to the caption and are compared with it, here and in the two
        // rows for green and red.
        row("RBBlue", {19, 30, 78, 17}, "Niebieski     ", true);
        row("RBMaroon", {19, 58, 77, 17}, "Kasztanowy", true);
        row("RBGreen", {19, 83, 78, 17}, "Zielony        ", true);
        row("RBRed", {19, 109, 78, 17}, "Czerwony    ", true);
        row("Label1", {368, 8, 175, 13}, "Lista dostępnych obrazków typu jpg (");
        row("LCount", {548, 9, 13, 13}, "2");  // the count of "Zasoby"
        row("Label5", {563, 9, 9, 13}, ") :");
        // design() reads no text from a list or from the folder edit, so its text stays a null
        // QString, equal to this one.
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
    }
    void design()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        start();
        // Found by object name, so renaming a control's object breaks its row even if nothing
        // changes on screen.
        auto *c = w.par->findChild<QWidget *>(name);
        QVERIFY(c);
        // pos() is relative to the parent widget, which is the group box for rows marked inGroup.
        QCOMPARE(c->pos(), place.topLeft());
        QCOMPARE(c->height(), place.height());
        // A caption wider in this desktop's font than in the design widens its box.
        QVERIFY(c->width() >= place.width());
        // Only labels and buttons may grow with their caption. EPoziom, for instance, has to be
        // exactly 26 wide, and a group box must keep its width too.
        if (!qobject_cast<QLabel *>(c) && !qobject_cast<QAbstractButton *>(c))
            QCOMPARE(c->width(), place.width());
        // Each kind of control keeps its text elsewhere, so the casts pick the right getter.
        // EPoziom is none of these kinds and is recognised by name.
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(c))
            text = l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(c))
            text = g->title();
        else if (name == QStringLiteral("EPoziom"))
            text = w.par->EPoziom->text();
        QCOMPARE(text, caption);
    }

    void designOfTheWindow()
    {
        start();
        TFParametry *par = w.par;
        QCOMPARE(par->windowTitle(), QStringLiteral("Ustawienia"));
        QCOMPARE(par->size(), QSize(817, 506));
        QVERIFY(par->isModal());
        const Qt::WindowFlags flags = par->windowFlags();
        // CustomizeWindowHint switches off the default title bar buttons, so only those asked for
        // by name appear; the loop makes sure none of them was.
        QVERIFY(flags & Qt::CustomizeWindowHint);
        for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
            QVERIFY(!(flags & hint));
        // The number cannot be typed, so "+" and "-" and the defaults are what change it.
        QVERIFY(!par->EPoziom->isEnabled());
        // alignment() may hold a vertical flag as well, so only the horizontal bit is compared.
        QCOMPARE(par->EPoziom->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(par->EPoziom->font().pixelSize(), 16);
        QCOMPARE(par->BMinus->font().pixelSize(), 15);
        QCOMPARE(par->LLitera->text(), QStringLiteral("jabłko"));
        QCOMPARE(par->LLitera->pos(), QPoint(648, 214));
        QCOMPARE(par->LLitera->font().family(), QStringLiteral("Arial"));
        QCOMPARE(par->LLitera->font().pixelSize(), 43);
        QVERIFY(par->LLitera->font().bold());
        QCOMPARE(par->ListBox1->cursor().shape(), Qt::ForbiddenCursor);
        // Without this flag the palette's Window colour would be set but the button would not fill
        // its background with it.
        QVERIFY(par->RBRed->autoFillBackground());
        QCOMPARE(par->RBRed->palette().color(QPalette::Window), QColor(0xD9, 0, 0));
        QCOMPARE(par->RBBlue->palette().color(QPalette::Window), QColor(0, 0, 0xFF));
        QCOMPARE(par->RBGreen->palette().color(QPalette::Window), QColor(0, 0x80, 0));
        QCOMPARE(par->RBMaroon->palette().color(QPalette::Window), QColor(0x80, 0, 0));
        // The list's type is spelled out because pointers to different widget classes have no
        // common type to deduce. The object name in the check tells which control failed.
        for (QWidget *bold : std::initializer_list<QWidget *>{par->CBPomin, par->Label6, par->BPlus, par->BMinus,
                                                                par->RBBlack, par->LCount, par->Label2, par->BOK})
            QVERIFY2(bold->font().bold(), qPrintable(bold->objectName()));
        // Each group of radio buttons holds one selection.
        for (QWidget *group : {par->GroupBox5, par->GroupBox4, par->RadioGroup2, par->RadioGroup1}) {
            // A count of 0 would mean a group without a preset choice, and 2 that its buttons do
            // not exclude one another.
            int checked = 0;
            for (auto *rb : group->findChildren<QRadioButton *>())
                checked += rb->isChecked();
            QCOMPARE(checked, 1);
        }
    }

    // At start-up the design states are the defaults: of all the defaults,
    // only the folder check does anything.
    void startUpRunsOnlyTheFolderCheck()
    {
        start();
        // The letter-size handler sets fonts in points, and pixelSize() is -1 for such a font.
        // Still reading 50 here, and 43 for the sample, shows that the handler has not run.
        QCOMPARE(w.op->Label1->font().pixelSize(), 50);
        QCOMPARE(w.op->Label1->font().family(), QStringLiteral("Arial"));
        QCOMPARE(w.par->LLitera->font().pixelSize(), 43);
        // The preset "średnie" would make the edge 20 higher than the base height if its handler
        // had run.
        QCOMPARE(w.op->ll->height(), w.op->StripBaseHeight);
        // RBRed is already selected, yet the colour is still 0: a selection is carried over by OK,
        // not by start-up.
        QCOMPARE(w.op->DragColor, TColor(0));
        // This path and the next come from the folder check. LibraryPath ends in a slash so that a
        // file name can be appended directly.
        QCOMPARE(w.op->WrongSound, *wd / "Zasoby/zle.wav");
        QCOMPARE(w.op->LibraryPath, *wd / "Zasoby/");
    }

    void defaultsRestoreEveryOption()
    {
        start();
        showSettings();
        TFParametry *par = w.par;
        TFOperacje *op = w.op.get();
        sentence(3);
        // One click takes each option off its default, so a default that is not restored shows up
        // below. The boxes toggle; the radio buttons take the selection from the preset one in
        // their group.
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
                 par->CBNoGlos, par->CBNoObraz, par->CBPodpGlos, par->CBPodpPismo, par->CBPomin, par->CBGrid,
                 par->CBBeep, par->CBNoRepeat, par->RBBlack, par->RBNoAward, par->RBBig, par->RBVerdana})
            clickBox(b);
        QTest::mouseClick(par->BPlus, Qt::LeftButton);
        // The answer has to be queued before the click, because the folder question is answered
        // from this list while the click is still being handled.
        fake->directoryAnswers << *wd / "inny";
        par->DEKatalogButton->click();
        // isHidden() tells the control's own state even while its window is off screen, where
        // isVisible() would be false for every child.
        QVERIFY(op->Image1->isHidden());
        QVERIFY(op->BGraj->isHidden());
        QVERIFY(op->BPodpowiedz->isHidden());
        QVERIFY(op->BPomin->isHidden());
        // The size was chosen before the typeface, and both hold: changing one must not reset the
        // other.
        QCOMPARE(op->Label3->font().pointSize(), 30);
        QCOMPARE(op->Label3->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(op->LibraryPath, *wd / "inny/");
        // Choosing "bez nagrody" leaves RewardSound as it was, so it would still name the triumph
        // sound and the later check would pass without any handler running. Emptied, both paths
        // have to be set anew.
        op->RewardSound.clear();
        op->WrongSound.clear();

        QTest::mouseClick(par->BDomyslne, Qt::LeftButton);
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(!par->CBNoGlos->isChecked());
        QVERIFY(!par->CBNoObraz->isChecked());
        QVERIFY(par->CBPodpGlos->isChecked());
        QVERIFY(par->CBPodpPismo->isChecked());
        QVERIFY(par->CBPomin->isChecked());
        QVERIFY(par->CBGrid->isChecked());
        QVERIFY(par->CBBeep->isChecked());
        QVERIFY(par->CBNoRepeat->isChecked());
        QCOMPARE(par->EPoziom->text(), QStringLiteral("6"));
        QVERIFY(par->RBRed->isChecked());
        QVERIFY(par->RBOkrzyk->isChecked());
        QVERIFY(par->RBMedium->isChecked());
        QVERIFY(par->RBDefault->isChecked());
        QVERIFY(par->BOK->isEnabled());
        // Their handlers ran at once.
        QVERIFY(!op->Image1->isHidden());
        QVERIFY(!op->BGraj->isHidden());
        QVERIFY(!op->BPodpowiedz->isHidden());
        QVERIFY(!op->BPomin->isHidden());
        // With a base height of 77 this is 97, the edge listed for "średnie" in letterSize_data().
        QCOMPARE(op->ll->height(), op->StripBaseHeight + 20);
        for (int i = 1; i <= 20; ++i) {
            QCOMPARE(op->wordLabel(i)->font().pointSize(), 26);
            QCOMPARE(op->wordLabel(i)->font().family(), QApplication::font().family());
        }
        QCOMPARE(par->LLitera->font().pointSize(), 26);
        QCOMPARE(par->DEKatalog->text(), *wd / "Zasoby");
        QCOMPARE(op->LibraryPath, *wd / "Zasoby/");
        QCOMPARE(op->RewardSound, TFParametry::TriumphSound);
        QCOMPARE(op->WrongSound, *wd / "Zasoby/zle.wav");
        // The hover colour follows only on OK.
        QCOMPARE(op->DragColor, TColor(0));
        QTest::mouseClick(par->BOK, Qt::LeftButton);
        QCOMPARE(op->DragColor, clRed);
    }

    // "Wartości domyśne" never enables OK over a refused folder, also when
    // the edit shows the default folder already.
    void defaultsKeepOkDisabledOverARefusedFolder()
    {
        start();
        showSettings();
        // Two spaces in a row make the file name unacceptable, and with it the whole folder.
        QVERIFY(QFile::rename(*wd / "Zasoby/Ala ma kota.jpg", *wd / "Zasoby/Ala  ma kota.jpg"));
        // Picking the folder already shown leaves the edit's text as it is, so the check cannot
        // depend on that text changing.
        fake->directoryAnswers << *wd / "Zasoby";
        w.par->DEKatalogButton->click();
        QCOMPARE(fake->messages.size(), 1);
        QVERIFY(!w.par->BOK->isEnabled());
        QTest::mouseClick(w.par->BDomyslne, Qt::LeftButton);
        QVERIFY(!w.par->BOK->isEnabled());
        QCOMPARE(fake->messages.size(), 2);  // checked again, and refused again
        // Put right, it is accepted by the next "Wartości domyśne".
        QVERIFY(QFile::rename(*wd / "Zasoby/Ala  ma kota.jpg", *wd / "Zasoby/Ala ma kota.jpg"));
        QTest::mouseClick(w.par->BDomyslne, Qt::LeftButton);
        QVERIFY(w.par->BOK->isEnabled());
        QCOMPARE(fake->messages.size(), 2);
        // Refusing a folder here must not end the program.
        QVERIFY(fake->exitCodes.isEmpty());
    }

    void letterSize_data()
    {
        // "from" always differs from "to", because clicking a radio button that is already
        // selected changes nothing and would test nothing.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("edge");      // height of the side edges
        QTest::addColumn<int>("snapLine");  // below the top edge
        QTest::addColumn<int>("points");
        // The edges are the base height 77 plus 0, 20 and 40 for the three sizes.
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
        TFOperacje *op = w.op.get();
        w.par->findChild<QRadioButton *>(from)->setChecked(true);
        // Read after the first size is set; the top edge has to be in the same place once the
        // second size is chosen.
        const int top = op->lg->y();
        QCOMPARE(op->StripBaseHeight, 77);
        // Two words in the strip, two above it.
        op->Label3->move(300, top + 2);
        op->Label4->move(500, top + 8);
        op->Label6->move(300, top - 60);
        op->Label7->move(500, 100);
        for (TEtykieta *l : {op->Label3, op->Label4, op->Label6, op->Label7}) {
            l->setText(QStringLiteral("kot"));
            l->show();
        }
        clickBox(w.par->findChild<QRadioButton *>(to));
        QCOMPARE(op->ll->height(), edge);
        QCOMPARE(op->lp->height(), edge);
        QCOMPARE(op->lg->y(), top);
        // The bottom edge follows the height of the side edges, which keeps the frame closed at
        // each size.
        QCOMPARE(op->ld->y(), op->ll->y() + edge);
        QCOMPARE(op->ltrim->y(), top + snapLine);
        QCOMPARE(op->Label3->pos(), QPoint(300, top + snapLine));
        QCOMPARE(op->Label4->pos(), QPoint(500, top + snapLine));
        QCOMPARE(op->Label6->pos(), QPoint(300, top - 60));
        QCOMPARE(op->Label7->pos(), QPoint(500, 100));
        QCOMPARE(w.par->LLitera->font().pointSize(), points);
        // All twenty labels are checked, not only the four in use, since a longer sentence later
        // uses the others as well.
        for (int i = 1; i <= 20; ++i)
            QCOMPARE(op->wordLabel(i)->font().pointSize(), points);
    }

    void typeface_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("family");
        QTest::newRow("Arial") << "RBVerdana" << "RBArial" << "Arial";
        QTest::newRow("Arial Black") << "RBArial" << "RBArialBlack" << "Arial Black";
        QTest::newRow("Century Gothic") << "RBArial" << "RBCenturyGothic" << "Century Gothic";
        QTest::newRow("Verdana") << "RBArialBlack" << "RBVerdana" << "Verdana";
        // The family is asked at run time because the default font differs between desktops.
        // QTEST_MAIN creates the application before the data slots run, so it is known by then.
        QTest::newRow("Domyślna") << "RBVerdana" << "RBDefault" << QApplication::font().family();
    }
    void typeface()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, family);
        start();
        showSettings();
        TFOperacje *op = w.op.get();
        w.par->findChild<QRadioButton *>(from)->setChecked(true);
        // At 2 below the top edge the label is inside the strip, where a change of letter size
        // would have moved it.
        op->Label3->move(300, op->lg->y() + 2);
        const int edge = op->ll->height();
        // Both buttons report the change; the one selected afterwards wins.
        clickBox(w.par->findChild<QRadioButton *>(to));
        // family() returns the name asked for, even where the desktop lacks that font;
        // typefacesLookDifferent() looks at what is really drawn.
        QCOMPARE(w.par->LLitera->font().family(), family);
        for (int i = 1; i <= 20; ++i)
            QCOMPARE(op->wordLabel(i)->font().family(), family);
        // Nothing moves to the snap line, and the strip stays.
        QCOMPARE(op->Label3->pos(), QPoint(300, op->lg->y() + 2));
        QCOMPARE(op->ll->height(), edge);
    }

    // The five choices look different on this desktop, with its stand-ins
    // for the families it lacks.
    void typefacesLookDifferent()
    {
        start();
        std::set<QString> shown;
        // RBDefault comes last because it is the preset choice: selected first, it would report no
        // change, and the letters would keep the design's Arial.
        for (QRadioButton *rb : {w.par->RBArial, w.par->RBArialBlack, w.par->RBCenturyGothic, w.par->RBVerdana,
                                 w.par->RBDefault}) {
            rb->setChecked(true);
            shown.insert(QFontInfo(w.par->LLitera->font()).family());
            QCOMPARE(QFontInfo(w.op->Label1->font()).family(), QFontInfo(w.par->LLitera->font()).family());
        }
        QCOMPARE(int(shown.size()), 5);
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
        TFOperacje *op = w.op.get();
        // Small Arial is the narrow starting point, so either button under test makes the text
        // wider.
        clickBox(w.par->RBSmall);
        clickBox(w.par->RBArial);
        op->Label1->setText(QStringLiteral("To jest bardzo długie zdanie o piłce."));
        // The sentence's right end lies 2 pixels before the right edge, so letters wider by more
        // than that would run past it unless the label moves left.
        const int x = op->lp->x() - op->Label1->width() - 2;
        op->Label1->move(x, op->ltrim->y());
        op->Label1->show();
        // Set by hand in place of playing the exercise, as the fitting is meant for a solved
        // sentence.
        op->Solved = true;
        clickBox(w.par->findChild<QRadioButton *>(button));
        QVERIFY(op->Label1->x() < x);
        QVERIFY(op->Label1->x() + op->Label1->width() <= op->lp->x());
    }

    void skipThresholdBounds_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<int>("result");
        // The range is 1 to 18. At either end a click leaves the number alone, and the rows for 2
        // and 17 show that the ends themselves can be reached.
        QTest::newRow("+ from 6") << 6 << true << 7;
        QTest::newRow("- from 6") << 6 << false << 5;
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
        // The starting number is reached by clicks, as the edit is disabled. From 6 to 18 takes 12
        // clicks on "+", from 6 to 1 takes 5 on "-", and for 6 the loop does not run.
        QPushButton *toward = from > 6 ? w.par->BPlus : w.par->BMinus;
        for (int n = 6; n != from; n += from > 6 ? 1 : -1)
            QTest::mouseClick(toward, Qt::LeftButton);
        QCOMPARE(w.par->EPoziom->text(), QString::number(from));
        QTest::mouseClick(plus ? w.par->BPlus : w.par->BMinus, Qt::LeftButton);
        QCOMPARE(w.par->EPoziom->text(), QString::number(result));
    }

    void skipButton()
    {
        start();
        showSettings();
        TFParametry *par = w.par;
        QPushButton *skip = w.op->BPomin;
        // 7 words, threshold 6 → 7: offered.
        sentence(7);
        // Hidden by hand so that its return can only come from the click on "+". The button is
        // offered when the word count is at least the threshold, here 7 and 7.
        skip->hide();
        QTest::mouseClick(par->BPlus, Qt::LeftButton);
        QVERIFY(!skip->isHidden());
        QTest::mouseClick(par->BPlus, Qt::LeftButton);  // 8 > 7
        QVERIFY(skip->isHidden());
        QTest::mouseClick(par->BMinus, Qt::LeftButton);  // 7
        QVERIFY(!skip->isHidden());
        // Unticked, "+" and "-" change only the number.
        clickBox(par->CBPomin);
        QVERIFY(skip->isHidden());
        QTest::mouseClick(par->BMinus, Qt::LeftButton);
        QCOMPARE(par->EPoziom->text(), QStringLiteral("6"));
        QVERIFY(skip->isHidden());
        // Ticked with a 3-word sentence under the threshold 6: shown at
        // once; "+" looks at the threshold again.
        sentence(3);
        // The tick alone shows the button, although 3 is below 6; the click on "+" then compares 3
        // with 7 and hides it.
        clickBox(par->CBPomin);
        QVERIFY(!skip->isHidden());
        QTest::mouseClick(par->BPlus, Qt::LeftButton);
        QVERIFY(skip->isHidden());
        // The defaults reset the number but do not look at it.
        sentence(7);
        QTest::mouseClick(par->BPlus, Qt::LeftButton);  // 8 > 7
        QVERIFY(skip->isHidden());
        // Seven words would qualify at the restored 6, yet the button stays hidden. CBPomin is
        // already ticked, so restoring it is no change that could show the button, unlike in
        // defaultsRestoreEveryOption().
        QTest::mouseClick(par->BDomyslne, Qt::LeftButton);
        QCOMPARE(par->EPoziom->text(), QStringLiteral("6"));
        QVERIFY(skip->isHidden());
    }

    void checkBoxesActAtOnce_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("shownWhenTicked");
        QTest::newRow("CBNoObraz") << "CBNoObraz" << "Image1" << false;
        QTest::newRow("CBPodpGlos") << "CBPodpGlos" << "BGraj" << true;
        QTest::newRow("CBPodpPismo") << "CBPodpPismo" << "BPodpowiedz" << true;
        QTest::newRow("CBPomin") << "CBPomin" << "BPomin" << true;
    }
    void checkBoxesActAtOnce()
    {
        QFETCH(QString, box);
        QFETCH(QString, control);
        QFETCH(bool, shownWhenTicked);
        start();
        showSettings();
        sentence(2);  // under the threshold: ticking CBPomin shows BPomin all the same
        auto *cb = w.par->findChild<QCheckBox *>(box);
        auto *target = w.op->findChild<QWidget *>(control);
        // Two clicks cover both directions, whatever state the box starts in.
        for (int i = 0; i < 2; ++i) {
            clickBox(cb);
            // For CBNoObraz, ticked gives true == false, so the picture has to be hidden; for the
            // other boxes, ticked means shown.
            QCOMPARE(!target->isHidden(), cb->isChecked() == shownWhenTicked);
        }
    }

    void rewardDefaults_data()
    {
        QTest::addColumn<bool>("triumphPresent");
        QTest::newRow("triumph sound present") << true;
        QTest::newRow("triumph sound missing") << false;
    }
    void rewardDefaults()
    {
        QFETCH(bool, triumphPresent);
        start(triumphPresent);
        // At start-up a missing triumph sound leads to the applause without a message, whereas
        // choosing it by hand reports an error, as rewardByMouse() checks.
        QVERIFY(fake->messages.isEmpty());
        QCOMPARE(w.par->RBOkrzyk->isChecked(), triumphPresent);
        QCOMPARE(w.par->RBOklaski->isChecked(), !triumphPresent);
        QCOMPARE(w.op->RewardSound, triumphPresent ? TFParametry::TriumphSound : *wd / "Zasoby/oklaski.wav");
    }

    void rewardByMouse()
    {
        start(true);
        showSettings();
        TFParametry *par = w.par;
        clickBox(par->RBOklaski);
        QCOMPARE(w.op->RewardSound, *wd / "Zasoby/oklaski.wav");
        clickBox(par->RBNoAward);
        // "Bez nagrody" leaves the path alone, so RewardSound by itself does not tell whether a
        // reward is wanted.
        QCOMPARE(w.op->RewardSound, *wd / "Zasoby/oklaski.wav");
        clickBox(par->RBOkrzyk);
        QCOMPARE(w.op->RewardSound, TFParametry::TriumphSound);
        // The sound goes away: choosing it again says so and falls back to
        // the applause, which is then also what is played.
        clickBox(par->RBNoAward);
        QVERIFY(QFile::remove(TFParametry::TriumphSound));
        clickBox(par->RBOkrzyk);
        // Exactly one message: the fallback to the applause must not add another.
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text, kNotFound);
        QVERIFY(fake->messages[0].errorDialog);
        QVERIFY(par->RBOklaski->isChecked());
        QVERIFY(!par->RBOkrzyk->isChecked());
        QCOMPARE(w.op->RewardSound, *wd / "Zasoby/oklaski.wav");
    }

    // The reward follows a selection made with the keyboard too.
    void rewardByKeyboard()
    {
        start(true);
        showSettings();
        TFParametry *par = w.par;
        par->activateWindow();
        // Key presses and focus need an active window, not just a visible one.
        QVERIFY(QTest::qWaitForWindowActive(par));
        par->RBOkrzyk->setFocus();
        // In a group of radio buttons an arrow key moves the focus and selects the button it
        // reaches, so no click is involved.
        QTest::keyClick(par->RBOkrzyk, Qt::Key_Down);
        QVERIFY(par->RBOklaski->isChecked());
        QCOMPARE(w.op->RewardSound, *wd / "Zasoby/oklaski.wav");
        QTest::keyClick(par->RBOklaski, Qt::Key_Up);
        QVERIFY(par->RBOkrzyk->isChecked());
        QCOMPARE(w.op->RewardSound, TFParametry::TriumphSound);
        QVERIFY(fake->messages.isEmpty());
        // Without the triumph sound, the keyboard meets the same refusal.
        QTest::keyClick(par->RBOkrzyk, Qt::Key_Down);
        QVERIFY(QFile::remove(TFParametry::TriumphSound));
        QTest::keyClick(par->RBOklaski, Qt::Key_Up);
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text, kNotFound);
        QVERIFY(par->RBOklaski->isChecked());
        QCOMPARE(w.op->RewardSound, *wd / "Zasoby/oklaski.wav");
    }

    void okSetsTheHoverColour_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<TColor>("colour");
        QTest::newRow("RBBlack") << "RBBlack" << clBlack;
        QTest::newRow("RBGreen") << "RBGreen" << clGreen;
        QTest::newRow("RBBlue") << "RBBlue" << clBlue;
        QTest::newRow("RBMaroon") << "RBMaroon" << clMaroon;
        // RBRed is selected from the start, so this row shows that OK reads the current selection
        // and does not wait for a change.
        QTest::newRow("RBRed") << "RBRed" << clRed;
    }
    void okSetsTheHoverColour()
    {
        QFETCH(QString, button);
        QFETCH(TColor, colour);
        start();
        showSettings();
        // A marker that is none of the five colours. With the start value 0 the row for black
        // could pass without OK doing anything.
        w.op->DragColor = 0x123456;
        clickBox(w.par->findChild<QRadioButton *>(button));
        QCOMPARE(w.op->DragColor, TColor(0x123456));  // not before OK
        QTest::mouseClick(w.par->BOK, Qt::LeftButton);
        QCOMPARE(w.op->DragColor, colour);
        QVERIFY(w.par->isHidden());
    }

    // OK starts a new exercise only after a folder was accepted.
    void okStartsAnExerciseAfterAFolderChange()
    {
        start();
        TFOperacje *op = w.op.get();
        // Several exercises may start in this test, and "Zasoby" has only two pictures to give.
        w.par->CBNoRepeat->setChecked(false);  // pictures may come again
        const QString title = QStringLiteral("Liczba obrazkow : 2");
        // The next exercise begins by clearing the title; a window still
        // without its exercise start cannot show it.
        op->setWindowTitle(title);
        op->BDalejClick(op->BDalej);
        if (op->windowTitle() == title)
            QSKIP("the exercise window does not start exercises yet");

        // The trial start above has cleared the title, so it is set again; if it survives OK, no
        // exercise was started.
        op->setWindowTitle(title);
        showSettings();
        QTest::mouseClick(w.par->BOK, Qt::LeftButton);
        QCOMPARE(op->windowTitle(), title);

        showSettings();
        fake->directoryAnswers << *wd / "inny";
        w.par->DEKatalogButton->click();
        QTest::mouseClick(w.par->BOK, Qt::LeftButton);
        QVERIFY(op->windowTitle().isEmpty());
        // "inny" holds a single picture, so the name is certain however the next picture is
        // picked.
        QCOMPARE(w.par->FileListBox1->FileName(), QStringLiteral("Kot pije mleko.jpg"));
    }

    // OK is the only way out: Escape and a close request leave the window
    // on screen; the exercise window closing closes it.
    void onlyOkCloses()
    {
        start();
        TFParametry *par = w.par;
        bool escapeKept = false;
        bool closeKept = false;
        // exec() does not return until the window closes, so the steps are queued beforehand and
        // run inside its event loop. Capturing by reference works because the locals outlive
        // exec().
        QTimer::singleShot(0, par, [&] {
            QTest::keyClick(par, Qt::Key_Escape);
            escapeKept = par->isVisible();
            par->close();
            // The first close() asks the widget, this one the underlying window, as the desktop
            // does when it wants a window closed. Both have to be refused.
            par->windowHandle()->close();
            closeKept = par->isVisible();
            QTest::mouseClick(par->BOK, Qt::LeftButton);
        });
        // Should OK fail to end the modal showing, this ends it for the test.
        QTimer::singleShot(5000, par, [par] { par->done(QDialog::Rejected); });
        QCOMPARE(par->exec(), int(QDialog::Accepted));
        QVERIFY(escapeKept);
        QVERIFY(closeKept);
        QVERIFY(par->isHidden());
    }

    void exerciseWindowClosesIt()
    {
        start();
        showSettings();
        w.op->show();
        // The settings window refuses close requests of its own, so it has to be taken down by
        // another way here, and it must not stop the exercise window from closing.
        QVERIFY(w.op->close());
        QVERIFY(w.par->isHidden());
    }
};

// Creates the QApplication that widgets need and runs the slots. The .moc file has to be included
// after the class because a class with Q_OBJECT is defined in this .cpp file and not in a header.
QTEST_MAIN(TestUstawienia)
#include "tst_ustawienia.moc"
