// The picture library folder: which files are pictures, the name rules, the
// check of every folder chosen with its messages, and the start-up that
// ends the program when "Zasoby" cannot be used.

#include "fake_platform.h"
#include "settings_fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace zd;
using zd::test::control;
using zd::test::FakePlatformScope;
using zd::test::makeFiles;
using zd::test::runHandler;
using zd::test::TempWorkingDir;
using zd::test::Windows;

namespace {

// "w1 w2 ... wN.jpg": a name of n words.
QString nameOfWords(int n)
{
    QStringList words;
    for (int i = 1; i <= n; ++i)
        words << QStringLiteral("w%1").arg(i);
    return words.join(QLatin1Char(' ')) + QStringLiteral(".jpg");
}

const QString kNoZasoby = QStringLiteral(
    "Problem z dostępem do katalogu Zasoby. Prawdopodobnie program nie został prawidłowo rozpakowany. "
    "Rozpakuj program do osobnego katalogu! Program kończy pracę.");
const QString kNoPictures = QStringLiteral("Brak obrazków typu JPG w wybranym katalogu. Wybierz inny katalog !");

// Files whose names are raw bytes, as a Linux file system allows. Qt
// cannot name them, so they are removed here, not by QTemporaryDir.
struct RawFiles {
    QList<QByteArray> paths;
    ~RawFiles()
    {
        for (const QByteArray &p : std::as_const(paths))
            ::unlink(p.constData());
    }
    bool make(const QByteArray &folder, const QByteArray &name)
    {
        const QByteArray path = folder + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
        paths << path;
        return true;
    }
};

}  // namespace

class TestKatalog : public QObject {
    Q_OBJECT
    FakePlatformScope fake;

private slots:
    void init()
    {
        fake->clear();
        fake->directoryAnswers.clear();
    }

    void listing()
    {
        TempWorkingDir wd;
        const QString lib = wd / QStringLiteral("lib");
        makeFiles(lib, {"b.jpg", "A.JPG", "B0.jpg", "a1.Jpg", "c.jpeg", "d.jpg.txt", "f.txt", ".ukryty.jpg",
                        "żółw.jpg"});
        makeFiles(lib + "/sub", {"e.jpg"});
        QDir(lib).mkdir(QStringLiteral("x.jpg"));
        // Case is ignored in matching and in sorting ("A.JPG" < "a1.Jpg" < "b.jpg" < "B0.jpg").
        const QStringList expected = {"A.JPG", "a1.Jpg", "b.jpg", "B0.jpg", "żółw.jpg"};
        QCOMPARE(listPictures(lib), expected);
        // A relative folder is read against the working directory.
        QCOMPARE(listPictures(QStringLiteral("lib")), expected);
        QCOMPARE(listPictures(wd / QStringLiteral("brak")), QStringList());
        QCOMPARE(listPictures(QString()), QStringList());
    }

    // A name that is not UTF-8 cannot be written as text: it is left out
    // rather than listed under a different name that would not open.
    void namesThatAreNotTextAreLeftOut()
    {
        TempWorkingDir wd;
        const QString lib = wd / QStringLiteral("lib");
        makeFiles(lib, {QStringLiteral("dobry.jpg")});
        const QByteArray folder = QFile::encodeName(lib);
        RawFiles raw;
        QVERIFY(raw.make(folder, "\xbf\xf3\xb3w.jpg"));  // "żółw" in an 8-bit code page
        QVERIFY(raw.make(folder, "a\xff.jpg"));
        // Its look-alike under a real replacement character is a file of its own.
        QVERIFY(raw.make(folder, "a\xef\xbf\xbd.jpg"));
        const QStringList names = listPictures(lib);
        QCOMPARE(names, QStringList({QStringLiteral("a\uFFFD.jpg"), QStringLiteral("dobry.jpg")}));
        for (const QString &name : names)
            QVERIFY2(QFileInfo(lib + QLatin1Char('/') + name).isFile(), qPrintable(name));
    }

    void nameCheck_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("tooManyWords");
        QTest::addColumn<int>("itemIndex");  // the last file examined
        const QString w20 = nameOfWords(20);
        const QString w21 = nameOfWords(21);
        QString w21double = w21;
        w21double.replace(QStringLiteral("w3 "), QStringLiteral("w3  "));
        QTest::newRow("20 words") << QStringList{w20} << true << QString() << 0 << false << 0;
        QTest::newRow("21 words") << QStringList{w21} << false << w21 << 21 << true << 0;
        QTest::newRow("double spaces") << QStringList{"Ala  ma kota.jpg"} << false << "Ala  ma kota.jpg" << 0
                                       << false << 0;
        QTest::newRow("double spaces before .jpg")
            << QStringList{"Ala ma kota  .jpg"} << false << "Ala ma kota  .jpg" << 0 << false << 0;
        QTest::newRow("both faults") << QStringList{w21double} << false << w21double << 0 << false << 0;
        QTest::newRow("first bad in list order")
            << QStringList{"c  zle.jpg", "a dobre.jpg", w21, "B  zle.jpg"} << false << "B  zle.jpg" << 0 << false << 1;
        QTest::newRow("leading space") << QStringList{" Ala ma kota.jpg"} << true << QString() << 0 << false << 0;
        QTest::newRow("space before .jpg") << QStringList{"Ala ma kota .jpg"} << true << QString() << 0 << false << 0;
        QTest::newRow("leading space is a word")
            << QStringList{" " + w20} << false << " " + w20 << 21 << true << 0;
        QTest::newRow("all pass") << QStringList{"a.jpg", "b c.jpg", "d.jpg"} << true << QString() << 0 << false << 2;
    }

    void nameCheck()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, passes);
        QFETCH(QString, name);
        QFETCH(int, words);
        QFETCH(bool, tooManyWords);
        QFETCH(int, itemIndex);
        TempWorkingDir wd;
        makeFiles(wd / "Zasoby", {"Ala ma kota.jpg"});
        makeFiles(wd / "lib", files);
        Windows w;
        w.createAll();
        w.pictures.setDirectory(wd / "lib");
        QString outName = QStringLiteral("?");
        int outWords = -1;
        bool outTooMany = !tooManyWords;
        QCOMPARE(w.par->PoprawneZasoby(outName, outWords, outTooMany), passes);
        QCOMPARE(outName, name);
        if (tooManyWords)
            QCOMPARE(int(outWords), words);
        QCOMPARE(outTooMany, tooManyWords);
        QCOMPARE(w.pictures.currentIndex(), itemIndex);
    }

    // Without pictures in "Zasoby" at start-up the program cannot run.
    void startUpWithoutPictures_data()
    {
        QTest::addColumn<QStringList>("files");  // in "Zasoby"; empty: no "Zasoby" at all
        QTest::newRow("no Zasoby") << QStringList();
        QTest::newRow("no jpg in Zasoby") << QStringList{"oklaski.wav", "zle.wav", "A.jpeg"};
    }
    void startUpWithoutPictures()
    {
        QFETCH(QStringList, files);
        TempWorkingDir wd;
        if (!files.isEmpty())
            makeFiles(wd / "Zasoby", files);
        Windows w;
        w.createAll();
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text, kNoZasoby);
        QVERIFY(fake->messages[0].errorDialog);
        QCOMPARE(fake->exitCodes, QList<int>{1});
        QVERIFY(w.par->halted());
    }

    // A bad name ends the program before the settings window was first
    // shown; afterwards it only keeps OK disabled.
    void badNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("atStartUp");
        QTest::addColumn<QString>("message");
        const QString w21 = nameOfWords(21);
        const QString tooMany = QStringLiteral("Znaleziono plik ze zbyt dużą liczbą słów w nazwie (21, dozwolone jest 20) :\r\n\r\n") +
                                w21 + QStringLiteral("\r\n\r\n");
        const QString twoSpaces = QStringLiteral("Wykryto podwójne spacje w jednej z nazw plików :\r\n\r\nAla  ma kota.jpg\r\n\r\n");
        QTest::newRow("too many words at start-up")
            << w21 << true << tooMany + QStringLiteral("Popraw nazwę!\r\nProgram zostanie zamknięty.");
        QTest::newRow("double spaces at start-up")
            << "Ala  ma kota.jpg" << true << twoSpaces + QStringLiteral("Popraw nazwę!\r\nProgram zostanie zamknięty.");
        QTest::newRow("too many words later")
            << w21 << false
            << tooMany + QStringLiteral("Zmień katalog na inny lub popraw nazwę i PONOWNIE wybierz katalog.\r\n"
                                        "Pamiętaj o poprawieniu nazwy pliku WAV stowarzyszonego z błędnym plikiem!");
        QTest::newRow("double spaces later")
            << "Ala  ma kota.jpg" << false
            << twoSpaces + QStringLiteral("Zmień katalog na inny lub popraw nazwę i PONOWNIE wybierz katalog.\r\n"
                                          "Pamiętaj o ewentualnym poprawieniu nazwy pliku WAV stowarzyszonego z "
                                          "błędnym plikiem!");
    }
    void badNames()
    {
        QFETCH(QString, file);
        QFETCH(bool, atStartUp);
        QFETCH(QString, message);
        TempWorkingDir wd;
        const QStringList files = {"A dobry.jpg", file};
        if (atStartUp) {
            makeFiles(wd / "Zasoby", files);
            Windows w;
            w.createAll();
            QCOMPARE(fake->messages.size(), 1);
            QCOMPARE(fake->exitCodes, QList<int>{1});
            QVERIFY(w.par->halted());
        } else {
            makeFiles(wd / "Zasoby", {"To jest piłka.jpg"});
            makeFiles(wd / "lib", files);
            Windows w;
            w.createAll();
            w.par->show();
            fake->directoryAnswers << wd / "lib";
            control<QToolButton>(w.par, "DEKatalogButton")->click();
            QCOMPARE(fake->messages.size(), 1);
            QVERIFY(fake->exitCodes.isEmpty());
            QVERIFY(!control<QPushButton>(w.par, "BOK")->isEnabled());
            QCOMPARE(w.options.libraryPath(), wd / "Zasoby/");
        }
        QCOMPARE(fake->messages[0].text, message);
        QCOMPARE(fake->messages[0].caption, QStringLiteral("Zdaniomat"));
        QCOMPARE(fake->messages[0].icon, zd::MessageIcon::Stop);
        QVERIFY(!fake->messages[0].errorDialog);
    }

    void startUpWithGoodPictures()
    {
        TempWorkingDir wd;
        makeFiles(wd / "Zasoby", {"To jest piłka.jpg", "Ala ma kota.jpg", "oklaski.wav"});
        Windows w;
        w.createAll();
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(fake->exitCodes.isEmpty());
        // The defaults leave the absolute "Zasoby" of the working directory.
        QCOMPARE(control<QLineEdit>(w.par, "DEKatalog")->text(), wd / "Zasoby");
        QCOMPARE(w.pictures.directory(), wd / "Zasoby");
        QCOMPARE(w.options.libraryPath(), wd / "Zasoby/");
        QCOMPARE(w.pictures.items(), QStringList({"Ala ma kota.jpg", "To jest piłka.jpg"}));
        QCOMPARE(control<QLabel>(w.par, "LCount")->text(), QStringLiteral("2"));
        QCOMPARE(control<QListWidget>(w.par, "ListBox1")->count(), 2);
        QVERIFY(control<QPushButton>(w.par, "BOK")->isEnabled());
        QVERIFY(!w.par->firstFolderCheck());
        QVERIFY(w.par->haltOnBadNames());
        QVERIFY(w.par->folderChanged());
        w.par->show();
        QVERIFY(!w.par->haltOnBadNames());
        QVERIFY(!w.par->folderChanged());
    }

    // Once the window has been shown, a refused folder keeps OK disabled and
    // the last accepted list in view until a good folder is chosen.
    void foldersChosenLater()
    {
        TempWorkingDir wd;
        makeFiles(wd / "Zasoby", {"To jest piłka.jpg"});
        makeFiles(wd / "pusty", {"opis.txt"});
        makeFiles(wd / "dobry", {"Kot pije mleko.jpg", "Ala ma kota.jpg"});
        makeFiles(wd / "zly", {"Pies  szczeka.jpg", "Dom.jpg", "Las.jpg"});
        Windows w;
        w.createAll();
        TFParametry *par = w.par;
        par->show();
        auto *listBox = control<QListWidget>(par, "ListBox1");
        auto *count = control<QLabel>(par, "LCount");
        auto *ok = control<QPushButton>(par, "BOK");
        auto *folderButton = control<QToolButton>(par, "DEKatalogButton");
        const auto listed = [listBox] {
            QStringList items;
            for (int i = 0; i < listBox->count(); ++i)
                items << listBox->item(i)->text();
            return items;
        };

        fake->directoryAnswers << wd / "pusty";
        folderButton->click();
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text, kNoPictures);
        QVERIFY(fake->messages[0].errorDialog);
        QVERIFY(fake->exitCodes.isEmpty());
        QVERIFY(!ok->isEnabled());
        QCOMPARE(listBox->count(), 0);
        QCOMPARE(count->text(), QStringLiteral("0"));
        QCOMPARE(w.options.libraryPath(), wd / "Zasoby/");
        QVERIFY(par->folderChanged());

        fake->clear();
        fake->directoryAnswers << wd / "dobry";
        folderButton->click();
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(ok->isEnabled());
        QCOMPARE(w.options.libraryPath(), wd / "dobry/");
        QCOMPARE(listed(), QStringList({"Ala ma kota.jpg", "Kot pije mleko.jpg"}));

        fake->directoryAnswers << wd / "zly";
        folderButton->click();
        QCOMPARE(fake->messages.size(), 1);
        QVERIFY(!ok->isEnabled());
        QCOMPARE(count->text(), QStringLiteral("3"));
        QCOMPARE(listed(), QStringList({"Ala ma kota.jpg", "Kot pije mleko.jpg"}));
        QCOMPARE(w.options.libraryPath(), wd / "dobry/");

        // The name is put right and the same folder chosen again: it is
        // checked again, and accepted. (Showing the window clears its mark
        // of a checked folder.)
        fake->clear();
        QVERIFY(QFile::rename(wd / "zly/Pies  szczeka.jpg", wd / "zly/Pies szczeka.jpg"));
        runHandler(par, "FormShow");
        QVERIFY(!par->folderChanged());
        fake->directoryAnswers << wd / "zly";
        folderButton->click();
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(par->folderChanged());
        QVERIFY(ok->isEnabled());
        QCOMPARE(w.options.libraryPath(), wd / "zly/");
        QCOMPARE(listed(), QStringList({"Dom.jpg", "Las.jpg", "Pies szczeka.jpg"}));

        // Cancelling the dialog changes nothing.
        runHandler(par, "FormShow");
        QVERIFY(!par->folderChanged());
        folderButton->click();
        QVERIFY(!par->folderChanged());
        QCOMPARE(control<QLineEdit>(par, "DEKatalog")->text(), wd / "zly");
    }

    // Typing runs the check after every keystroke.
    // A typed folder is checked when the typing is finished: no message
    // while the path is typed letter by letter (its beginnings are no
    // picture folders, or are, whatever the machine holds), then exactly
    // one check, at Return or when the edit loses the focus.
    void typingAFolder_data()
    {
        QTest::addColumn<QString>("folder");  // under the working directory
        QTest::addColumn<bool>("byReturn");   // else by leaving the edit
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a picture folder, Return") << "dobry" << true << true;
        QTest::newRow("a picture folder, focus leaves") << "dobry" << false << true;
        QTest::newRow("no pictures, Return") << "pusty" << true << false;
    }
    void typingAFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, byReturn);
        QFETCH(bool, accepted);
        TempWorkingDir wd;
        makeFiles(wd / "Zasoby", {"To jest piłka.jpg"});
        makeFiles(wd / "dobry", {"Ala ma kota.jpg"});
        QDir().mkpath(wd / "pusty");
        Windows w;
        w.createAll();
        w.par->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.par));
        w.par->activateWindow();
        auto *edit = control<QLineEdit>(w.par, "DEKatalog");
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        const QString path = wd / folder;
        QTest::keyClicks(edit, path);
        QCOMPARE(edit->text(), path);
        QVERIFY(fake->messages.isEmpty());
        QCOMPARE(w.options.libraryPath(), wd / "Zasoby/");  // nothing checked yet
        if (byReturn)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            control<QCheckBox>(w.par, "CBNoGlos")->setFocus();
        if (accepted) {
            QVERIFY(fake->messages.isEmpty());
            QCOMPARE(w.options.libraryPath(), path + "/");
            QVERIFY(control<QPushButton>(w.par, "BOK")->isEnabled());
        } else {
            QCOMPARE(fake->messages.size(), 1);
            QCOMPARE(fake->messages[0].text, kNoPictures);
            QVERIFY(!control<QPushButton>(w.par, "BOK")->isEnabled());
        }
        QCOMPARE(w.pictures.directory(), path);
        // Finishing again without typing checks nothing more.
        fake->clear();
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(fake->messages.isEmpty());
        // Typing the text that the edit already shows is no change.
        runHandler(w.par, "FormShow");
        QVERIFY(!w.par->folderChanged());
        edit->setText(path);
        QVERIFY(!w.par->folderChanged());
    }

    // Return anywhere in the window presses no button: "+" in particular
    // must not raise the skip threshold unseen.
    void returnPressesNoButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("folder edit") << "DEKatalog";
        QTest::newRow("radio button") << "RBMedium";
        QTest::newRow("check box") << "CBNoRepeat";
        QTest::newRow("plus") << "BPlus";
        QTest::newRow("OK") << "BOK";
    }
    void returnPressesNoButton()
    {
        QFETCH(QString, focus);
        TempWorkingDir wd;
        makeFiles(wd / "Zasoby", {"To jest piłka.jpg"});
        Windows w;
        w.createAll();
        w.par->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.par));
        w.par->activateWindow();
        QWidget *target = control(w.par, qPrintable(focus));
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        for (QPushButton *button : w.par->findChildren<QPushButton *>())
            QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
        QCOMPARE(control<QLineEdit>(w.par, "EPoziom")->text(), QStringLiteral("6"));
        QCOMPARE(w.options.skipThreshold(), 6);
        QVERIFY(w.par->isVisible());  // OK was not pressed either
        QVERIFY(fake->messages.isEmpty());
    }
};

QTEST_MAIN(TestKatalog)
#include "tst_library_folder_check.moc"
