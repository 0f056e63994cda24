// Worksheets ("Karty pracy") and the little book ("Książeczka"): the cards'
// shuffle, the PDFs made from a copy of the bundled library and read back
// with poppler's pdfinfo, pdftotext and pdffonts, and "Drukuj karty pracy…"
// through the editor's real window, the desk answering the save dialog.
//
// With ZD_WORKSHEET_PICTURES naming a folder, the PDFs and the dialog
// (drukuj-karty.png) are also saved there to be looked at.

#include "editor_fixture.h"
#include "poppler.h"
#include "sentence.h"
#include "shown_caption.h"
#include "worksheet.h"
#include "worksheet_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>

#include <set>

using namespace zd;
using namespace zd::test;

namespace {

// Each constant is both a file name and the source of a sentence: the tests pass it to
// splitSentence and expectedAnswer.
const QString Pilka = QStringLiteral("To jest piłka.jpg");
const QString Slonce = QStringLiteral("Słońce świeci.jpg");
const QString Kwiatek = QStringLiteral("Żółty kwiatek ma zielone listki.jpg");
const QString Lodka = QStringLiteral("Łódka z białym żaglem płynie po morzu.jpg");
const QString Rachunek = QStringLiteral("2 + 2 = 4.jpg");
// The position in this list is the PDF page that worksheetsHoldTheWords reads (Lodka on page 2,
// Slonce on page 3, Kwiatek on page 5), and it decides which pictures bookHoldsEachSentence takes,
// so a new picture shifts those numbers.
const QStringList Pictures{Rachunek, Lodka, Slonce, Pilka, Kwiatek};  // as the library sorts them

// The extra words of the fixture's data files, none of them in any
// sentence nor in the printed notes.
const QStringList PilkaExtras{QStringLiteral("rower"), QStringLiteral("hipopotam")};
const QStringList SlonceExtras{QStringLiteral("deszcz")};

// The expected text comes from the program's own showCaption, so the tests follow its rule for
// capitals. The sentence written out in printsFromTheWindow is the check that does not depend on
// it.
QString shown(const QString &text, bool capitals)
{
    return capitals ? showCaption(text, CaptionLook{true, false}).text : text;
}

// The words of a PDF's text, as pdftotext lays them out.
QStringList tokens(const QString &text)
{
    // White space here includes line ends and the form feeds pdftotext puts between pages.
    // Punctuation stays on its word, so the tests look for "świeci." with the full stop.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The PDF's text with every run of white space one space.
QString flatText(const QString &path)
{
    // A sentence that the page breaks over two lines can then be found with one contains().
    return tokens(pdfText(path)).join(u' ');
}

// An embedded subset is listed with a prefix before the font's name, so callers look for the name
// inside this text.
QString fontsOf(const QString &path)
{
    return poppler(QStringLiteral("pdffonts"), {path});
}

// The sentence's words as the cards come in `cards` (the extra words left
// out), each word as often as the sentence has it.
QStringList sentenceOrder(const QStringList &cards, const QStringList &words)
{
    // For the words "Ala ma kota." the cards "psa kota. Ala i ma" give "kota. Ala ma", which can
    // be compared directly with the sentence.
    QStringList order;
    for (const QString &card : cards) {
        // The count lets "2" through twice for "2 + 2 = 4" and would stop a third one, so the
        // result is never longer than the sentence.
        if (words.contains(card) && order.count(card) < words.count(card))
            order.append(card);
    }
    return order;
}

}  // namespace

// QtTest runs init() and cleanup() around each data row, so each row starts with a fresh library
// and no window. Tests of the PDFs alone work through allPictures() and pdfOf(); tests of the
// window call openWindow() first and set the desk's answers before triggering the action.
class TestWorksheet : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    QString library;
    // Both pointers are null until openWindow() sets them, and cleanup() makes them null again.
    RecordingDesk *desk = nullptr;
    EditorWindow *window = nullptr;

    QString path(const QString &fileName) const { return library + QLatin1Char('/') + fileName; }

    void addExtras(const QString &picture, const QStringList &extras)
    {
        // Dropping the four characters of ".jpg" leads from "To jest piłka.jpg" to "To jest
        // piłka.json".
        const QString data = path(picture.chopped(4) + QStringLiteral(".json"));
        QString error;
        // What the data file already holds is kept and only the extra words are replaced; a file
        // that cannot be read counts as empty.
        PictureExtras contents = readPictureExtras(data, &error).value_or(PictureExtras{});
        contents.extraWords = extras;
        writeFile(data, serializePictureExtras(contents));
    }

    QList<PrintedPicture> allPictures()
    {
        // The library is opened anew on each call, so it sees what the test has just written into
        // the folder.
        ExerciseLibrary opened;
        opened.open(library);
        return printedPictures(opened, Pictures);
    }

    QString pdfOf(const QList<PrintedPicture> &pictures, const PrintOptions &options, const QString &name)
    {
        // The root folder outlives a single row, so callers give each row a name of its own. A
        // failed save is only a warning here, and the path is returned all the same for the caller
        // to check.
        const QString file = root.filePath(name);
        QString error;
        if (!savePrintPdf(file, pictures, options, &error))
            qWarning("%s", qPrintable(error));
        if (const QString keep = qEnvironmentVariable("ZD_WORKSHEET_PICTURES"); !keep.isEmpty())
            QFile::copy(file, keep + QLatin1Char('/') + name);
        return file;
    }

    // Checks that the worksheets' text holds every word of every sentence
    // as shown, and the extra words exactly when asked.
    void checkWorksheetWords(const QString &pdf, const QList<PrintedPicture> &pictures, bool capitals, bool extras)
    {
        // A QVERIFY that fails in this helper returns from the helper only: the test is marked as
        // failed, but its caller goes on.
        const QStringList printed = tokens(pdfText(pdf));
        for (const PrintedPicture &picture : pictures) {
            // With capitals, "piłka." must be there as "PIŁKA." and must not be there as written.
            // Words of one or two characters skip the second check, since "2" or "+" look the same
            // either way.
            for (const QString &word : splitSentence(picture.fileName)) {
                QVERIFY2(printed.contains(shown(word, capitals)), qPrintable(shown(word, capitals)));
                // Written otherwise only when it has no letter to change.
                if (capitals && word.size() > 2)
                    QVERIFY2(!printed.contains(word), qPrintable(word));
            }
        }
        // Comparing with the flag checks both directions: each extra word must be printed when
        // asked for and absent when not. The PDF must therefore include both Pilka and Slonce.
        for (const QString &extra : PilkaExtras + SlonceExtras)
            QCOMPARE(printed.contains(shown(extra, capitals)), extras);
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes QtTest skip all the tests, which could do nothing
        // without this folder.
        QVERIFY(root.isValid());
        useDataFolderIn(root);
    }

    void init()
    {
        library = root.filePath(QStringLiteral("Zasoby"));
        // Some tests spoil the library (refusals overwrites a picture, anEmptyLibraryIsTold
        // removes them all), so it is built again from nothing. QFile::copy below also refuses a
        // target that exists.
        QDir(library).removeRecursively();
        QDir().mkpath(library);
        for (const QString &picture : Pictures) {
            for (const QString &extension : {QStringLiteral(".jpg"), QStringLiteral(".json")}) {
                const QString name = picture.chopped(4) + extension;
                // A picture without a data file in the bundled library is simply copied alone.
                if (QFile::exists(QStringLiteral(ZD_SAMPLE_LIBRARY "/") + name))
                    QVERIFY(QFile::copy(QStringLiteral(ZD_SAMPLE_LIBRARY "/") + name, path(name)));
            }
        }
        // This comes after the copying: a data file written earlier would make QFile::copy fail,
        // and its bundled contents would be lost.
        addExtras(Pilka, PilkaExtras);
        addExtras(Slonce, SlonceExtras);
    }

    void cleanup()
    {
        // The window was given the desk, so it goes first. Tests that opened no window arrive here
        // with null pointers, which delete accepts.
        delete window;
        window = nullptr;
        delete desk;
        desk = nullptr;
    }

    void cardsAreShuffled_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("extras");
        // Orders of the same words that count as right besides the sentence's own, so the cards
        // must not come in them either.
        QTest::addColumn<QList<QStringList>>("otherOrders");
        // False where each possible order of the words is right; the row then checks only that the
        // cards are complete and repeatable.
        QTest::addColumn<bool>("canBeWrong");
        const QStringList kot{QStringLiteral("Ala"), QStringLiteral("ma"), QStringLiteral("kota.")};
        QTest::newRow("three words") << kot << QStringList() << QList<QStringList>() << true;
        QTest::newRow("with extra words") << kot << QStringList{QStringLiteral("psa"), QStringLiteral("i")}
                                          << QList<QStringList>() << true;
        QTest::newRow("another right order")
            << kot << QStringList()
            << QList<QStringList>{{QStringLiteral("kota."), QStringLiteral("ma"), QStringLiteral("Ala")}} << true;
        // The two cards "2" are alike, so exchanging them still gives the sentence, and such a
        // shuffle must not pass as a wrong order.
        QTest::newRow("a word twice") << splitSentence(Rachunek) << QStringList() << QList<QStringList>() << true;
        QTest::newRow("two words") << QStringList{QStringLiteral("Słońce"), QStringLiteral("świeci.")}
                                   << QStringList() << QList<QStringList>() << true;
        // Both orders of the two words are right, and the extra card "pies" cannot change that,
        // because extra words are left out of the comparison.
        QTest::newRow("every order right")
            << QStringList{QStringLiteral("Kot"), QStringLiteral("śpi.")} << QStringList{QStringLiteral("pies")}
            << QList<QStringList>{{QStringLiteral("śpi."), QStringLiteral("Kot")}} << false;
        QTest::newRow("one word") << QStringList{QStringLiteral("Kot.")} << QStringList() << QList<QStringList>()
                                  << false;
    }

    // Every card once, never the sentence's order (nor another right one)
    // when another is possible, the same order for the same seed, and
    // several orders over several seeds.
    void cardsAreShuffled()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, extras);
        QFETCH(QList<QStringList>, otherOrders);
        QFETCH(bool, canBeWrong);
        // Sorted lists are compared, so a lost card, a doubled one or a foreign one shows up, even
        // when the same word occurs twice.
        QStringList all = words + extras;
        all.sort();
        std::set<QStringList> orders;
        // The seeds are fixed, so a failure comes back on the next run.
        for (quint32 seed = 0; seed < 40; ++seed) {
            const QStringList cards = shuffledCards(words, extras, otherOrders, seed);
            QStringList sorted = cards;
            sorted.sort();
            QCOMPARE(sorted, all);
            QCOMPARE(shuffledCards(words, extras, otherOrders, seed), cards);
            if (canBeWrong) {
                // Cards such as "Ala psa ma kota." still read as the sentence once "psa" is set
                // aside, so the order is judged without the extra words.
                const QStringList order = sentenceOrder(cards, words);
                QVERIFY2(order != words, qPrintable(cards.join(u' ')));
                QVERIFY2(!otherOrders.contains(order), qPrintable(cards.join(u' ')));
            }
            orders.insert(cards);
        }
        // Two cards that must not stand in the right order have only one order left, and a single
        // card has no other, so variety is expected from three cards up.
        if (all.size() > 2)
            QVERIFY(orders.size() > 1);
    }

    void worksheetsHoldTheWords_data()
    {
        QTest::addColumn<bool>("capitals");
        QTest::addColumn<bool>("extras");
        QTest::addColumn<Typeface>("typeface");
        QTest::addColumn<QString>("font");
        // The four rows cover each pairing of capitals and extra words, while the typeface changes
        // along with the capitals.
        QTest::newRow("as written") << false << false << Typeface::Andika << "Andika";
        QTest::newRow("with extra words") << false << true << Typeface::Andika << "Andika";
        QTest::newRow("capitals") << true << false << Typeface::OpenDyslexic << "OpenDyslexic";
        QTest::newRow("capitals, extra words") << true << true << Typeface::OpenDyslexic << "OpenDyslexic";
    }

    // A page per picture, every word of its sentence on a card, the extra
    // words only when asked, in the typeface and letters chosen.
    void worksheetsHoldTheWords()
    {
        QFETCH(bool, capitals);
        QFETCH(bool, extras);
        QFETCH(Typeface, typeface);
        QFETCH(QString, font);
        const QList<PrintedPicture> pictures = allPictures();
        // The page numbers below mean something only if all the pictures were found.
        QCOMPARE(pictures.size(), Pictures.size());
        PrintOptions options;
        options.capitals = capitals;
        options.extraWords = extras;
        options.typeface = typeface;
        // The name carries both flags, for instance "karty-wielkie-dodatkowe.pdf", so no row
        // overwrites another's file.
        const QString pdf = pdfOf(pictures, options,
                                  QStringLiteral("karty-%1%2.pdf").arg(capitals ? "wielkie" : "male",
                                                                      extras ? "-dodatkowe" : ""));
        QCOMPARE(pdfPages(pdf), Pictures.size());
        // pdfinfo adds "(A4)" to the page size when it matches that format.
        QVERIFY(poppler(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("(A4)")));
        checkWorksheetWords(pdf, pictures, capitals, extras);
        QVERIFY2(fontsOf(pdf).contains(font), qPrintable(fontsOf(pdf)));
        // Each page is its own picture's: the first sentence's words on the
        // first page, the last's on the last.
        QVERIFY(tokens(pdfText(pdf, 1, 1)).contains(QStringLiteral("=")));
        // Page 2 belongs to the boat; "świeci." there would mean that the words of two pictures
        // were mixed.
        QVERIFY(!tokens(pdfText(pdf, 2, 2)).contains(shown(QStringLiteral("świeci."), capitals)));
        QVERIFY(tokens(pdfText(pdf, 2, 2)).contains(shown(QStringLiteral("żaglem"), capitals)));
        QVERIFY(tokens(pdfText(pdf, 3, 3)).contains(shown(QStringLiteral("świeci."), capitals)));
        QVERIFY(tokens(pdfText(pdf, 5, 5)).contains(shown(QStringLiteral("listki."), capitals)));
    }

    void bookHoldsEachSentence_data()
    {
        QTest::addColumn<bool>("capitals");
        QTest::addColumn<int>("pictures");
        // With the title, five pictures fill 6 halves and so 3 pages, one picture fills 2 halves
        // on 1 page, and two pictures need 3 halves, so 2 pages.
        QTest::addColumn<int>("pages");
        // A title page half, then two pictures to a page.
        QTest::newRow("five pictures") << false << 5 << 3;
        QTest::newRow("five, capitals") << true << 5 << 3;
        QTest::newRow("one picture") << false << 1 << 1;
        QTest::newRow("two pictures") << false << 2 << 2;
    }

    void bookHoldsEachSentence()
    {
        QFETCH(bool, capitals);
        QFETCH(int, pictures);
        QFETCH(int, pages);
        // The first pictures in library order, so "2 + 2 = 4" is in each row, even the one with a
        // single picture.
        const QList<PrintedPicture> chosen = allPictures().mid(0, pictures);
        PrintOptions options;
        options.kind = PrintKind::Book;
        options.capitals = capitals;
        const QString pdf =
            pdfOf(chosen, options, QStringLiteral("ksiazeczka-%1-%2.pdf").arg(capitals ? "wielkie" : "male").arg(pictures));
        QCOMPARE(pdfPages(pdf), pages);
        const QString text = flatText(pdf);
        QVERIFY2(text.contains(shown(QStringLiteral("Moja książeczka"), capitals)), qPrintable(text));
        for (const PrintedPicture &picture : chosen) {
            const QString sentence = shown(expectedAnswer(picture.fileName).trimmed(), capitals);
            // pdftotext joins "2 + 2 = 4" as "2+2=4": its narrow spaces do
            // not count.
            QVERIFY2(QString(text).remove(u' ').contains(QString(sentence).remove(u' ')),
                     qPrintable(sentence + QStringLiteral(" in ") + text));
        }
        // No cards in a book, even when asked.
        QVERIFY(!tokens(text).contains(shown(PilkaExtras.first(), capitals)));
    }

    void refusals_data()
    {
        // Empty stands for printing with no pictures at all; otherwise it names the picture to be
        // spoilt.
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("message");
        QTest::newRow("no picture") << QString() << "Nie wybrano żadnego zdjęcia";
        QTest::newRow("not a picture") << Slonce << "Nie da się odczytać zdjęcia „Słońce świeci”";
    }

    // Nothing is written, and the message says why.
    void refusals()
    {
        QFETCH(QString, broken);
        QFETCH(QString, message);
        QList<PrintedPicture> pictures;
        if (!broken.isEmpty()) {
            // The other four pictures stay good: one that cannot be read is enough to refuse the
            // whole print. The file is spoilt before allPictures() opens the library.
            writeFile(path(broken), "to nie jest zdjęcie");
            pictures = allPictures();
        }
        const QString file = root.filePath(QStringLiteral("odmowa.pdf"));
        QString error;
        QVERIFY(!savePrintPdf(file, pictures, PrintOptions{}, &error));
        // Only the beginning is compared, so the message may go on after it.
        QVERIFY2(error.startsWith(message), qPrintable(error));
        QVERIFY(!QFileInfo::exists(file));
    }

    // The window: "Drukuj karty pracy…" offers every picture checked; the
    // choice made in the dialog is what the saved PDF holds.
    void printsFromTheWindow_data()
    {
        QTest::addColumn<bool>("book");
        QTest::newRow("Karty pracy") << false;
        QTest::newRow("Książeczka") << true;
    }

    void printsFromTheWindow()
    {
        QFETCH(bool, book);
        openWindow();
        desk->saveAs = root.filePath(QStringLiteral("z-okna.pdf"));
        // Both rows save under this name in a folder that outlives them, so a PDF left by the
        // first could otherwise pass for the second's.
        QFile::remove(desk->saveAs);
        int offered = 0;
        int typefaces = 0;
        QString firstTypeface;
        bool extrasEnabled = false;
        // Registered before the action is triggered, because trigger() comes back only after the
        // dialog has closed. The lambda runs in between, so it may fill these locals by reference.
        whenDialogShows<WorksheetDialog>([&](WorksheetDialog *dialog) {
            if (const QString keep = qEnvironmentVariable("ZD_WORKSHEET_PICTURES"); !keep.isEmpty())
                dialog->grab().save(keep + QStringLiteral("/drukuj-karty.png"));
            auto *list = dialog->findChild<QListWidget *>(QStringLiteral("ListaZdjec"));
            offered = list->count();
            for (int i = 0; i < list->count(); ++i)
                QCOMPARE(list->item(i)->checkState(), Qt::Checked);
            // "2 + 2 = 4" left out.
            list->item(0)->setCheckState(Qt::Unchecked);
            // The kind is chosen before the extra words' box is looked at, since that box is
            // expected to be disabled for a book.
            QTest::mouseClick(dialog->findChild<QRadioButton *>(book ? QStringLiteral("RBKsiazeczka")
                                                                     : QStringLiteral("RBKarty")),
                              Qt::LeftButton);
            auto *typeface = dialog->findChild<QComboBox *>(QStringLiteral("CBKroj"));
            // The exercise's typefaces, Andika to start with.
            typefaces = typeface->count();
            firstTypeface = typeface->currentText();
            typeface->setCurrentIndex(typeface->findText(QStringLiteral("OpenDyslexic")));
            dialog->findChild<QCheckBox *>(QStringLiteral("CBWielkie"))->setChecked(true);
            auto *extras = dialog->findChild<QCheckBox *>(QStringLiteral("CBDodatkowe"));
            extrasEnabled = extras->isEnabled();
            // setChecked() works on a disabled box too, so the book is also tried with this box
            // ticked; the check for "HIPOPOTAM" below shows that it makes no difference.
            extras->setChecked(true);
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                                  ->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        window->findChild<QAction *>(QStringLiteral("ADrukujKarty"))->trigger();
        QCOMPARE(offered, Pictures.size());
        QCOMPARE(typefaces, 7);
        QCOMPARE(firstTypeface, QStringLiteral("Andika"));
        QCOMPARE(extrasEnabled, !book);
        QCOMPARE(desk->saveDialogs.size(), 1);
        // The name proposed in the save dialog follows the kind chosen.
        QVERIFY2(desk->saveDialogs.first().contains(book ? QStringLiteral("ksiazeczka.pdf")
                                                         : QStringLiteral("karty-pracy.pdf")),
                 qPrintable(desk->saveDialogs.first()));
        QVERIFY2(desk->messages.isEmpty(), qPrintable(desk->messages.join(u'\n')));
        // Four pictures are left: a page each as cards, or 5 halves with the title, so 3 pages, as
        // a book.
        QCOMPARE(pdfPages(desk->saveAs), book ? 3 : 4);
        QVERIFY(fontsOf(desk->saveAs).contains(QStringLiteral("OpenDyslexic")));
        const QStringList printed = tokens(pdfText(desk->saveAs));
        // Only the sentence that was unticked has an "=".
        QVERIFY(!printed.contains(QStringLiteral("=")));
        if (book) {
            QVERIFY(flatText(desk->saveAs).contains(QStringLiteral("ŁÓDKA Z BIAŁYM ŻAGLEM PŁYNIE PO MORZU.")));
            QVERIFY(!printed.contains(QStringLiteral("HIPOPOTAM")));
        } else {
            QList<PrintedPicture> chosen = allPictures();
            // The unticked picture is the first in the library's order, so it is taken out of the
            // expected list as well.
            chosen.removeFirst();
            checkWorksheetWords(desk->saveAs, chosen, true, true);
        }
    }

    // "Drukuj…": the pages go to the printer the print dialog sets up (a
    // PDF file here), with nothing asked of the save dialog; a cancelled
    // print dialog prints nothing.
    void printsOnAPrinter_data()
    {
        QTest::addColumn<bool>("book");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("Karty pracy") << false << false;
        QTest::newRow("Książeczka") << true << false;
        QTest::newRow("cancelled") << false << true;
    }

    void printsOnAPrinter()
    {
        QFETCH(bool, book);
        QFETCH(bool, cancelled);
        openWindow();
        const QString printed = root.filePath(QStringLiteral("drukarka.pdf"));
        QFile::remove(printed);
        // An empty path makes the desk cancel the print dialog.
        desk->printTo = cancelled ? QString() : printed;
        whenDialogShows<WorksheetDialog>([&](WorksheetDialog *dialog) {
            if (book)
                QTest::mouseClick(dialog->findChild<QRadioButton *>(QStringLiteral("RBKsiazeczka")), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BDrukuj")), Qt::LeftButton);
        });
        window->findChild<QAction *>(QStringLiteral("ADrukujKarty"))->trigger();
        // The print dialog is counted in the cancelled row too: it was shown, and only its answer
        // differs.
        QCOMPARE(desk->printDialogs, 1);
        QVERIFY(desk->saveDialogs.isEmpty());
        QVERIFY2(desk->messages.isEmpty(), qPrintable(desk->messages.join(u'\n')));
        if (cancelled) {
            QVERIFY(!QFileInfo::exists(printed));
            return;
        }
        if (const QString keep = qEnvironmentVariable("ZD_WORKSHEET_PICTURES"); !keep.isEmpty())
            QFile::copy(printed, QStringLiteral("%1/drukarka-%2.pdf").arg(keep, book ? "ksiazeczka" : "karty"));
        // All five pictures stay ticked here.
        QCOMPARE(pdfPages(printed), book ? 3 : Pictures.size());
        QVERIFY(poppler(QStringLiteral("pdfinfo"), {printed}).contains(QStringLiteral("(A4)")));
        const QString text = flatText(printed);
        // A book holds the sentence whole, but the cards are shuffled, so for them a single word
        // is looked for. The letters are as written, since the dialog's box for capitals was left
        // alone.
        QVERIFY2(text.contains(book ? QStringLiteral("Słońce świeci.") : QStringLiteral("żaglem")), qPrintable(text));
    }

    void savingFromTheWindow_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("written");
        QTest::newRow("cancelled") << QString() << false;
        QTest::newRow("a missing folder") << QStringLiteral("nie-ma/karty.pdf") << false;
        QTest::newRow("a link") << QStringLiteral("link.pdf") << true;
    }

    // A cancelled save writes nothing; a failed one says so in Polish; a
    // link of the chosen name is replaced, the file it leads to untouched.
    void savingFromTheWindow()
    {
        QFETCH(QString, target);
        QFETCH(bool, written);
        openWindow();
        const QString linked = root.filePath(QStringLiteral("cel-linku.txt"));
        writeFile(linked, "nie ruszać");
        const QString link = root.filePath(QStringLiteral("link.pdf"));
        // The link may be left from an earlier row, and QFile::link fails on a name already taken.
        // Removing it does not touch the file it leads to.
        QFile::remove(link);
        QVERIFY(QFile::link(linked, link));
        desk->saveAs = target.isEmpty() ? QString() : root.filePath(target);
        // Accepted as it opens, so the PDF is made with the dialog's initial choices and all the
        // pictures.
        whenDialogShows<WorksheetDialog>([](WorksheetDialog *dialog) { dialog->accept(); });
        window->findChild<QAction *>(QStringLiteral("ADrukujKarty"))->trigger();
        QCOMPARE(desk->saveDialogs.size(), 1);
        QCOMPARE(readFile(linked), QByteArray("nie ruszać"));
        if (written) {
            // An ordinary file must now stand where the link was; together with the unchanged text
            // of the linked file, this shows that the save did not write through it.
            QVERIFY(!QFileInfo(desk->saveAs).isSymLink());
            QCOMPARE(pdfPages(desk->saveAs), Pictures.size());
            QVERIFY(desk->messages.isEmpty());
        } else if (!target.isEmpty()) {
            // One message only, and it must name the file that could not be saved.
            QCOMPARE(desk->messages.size(), 1);
            QVERIFY2(desk->messages.first().contains(QStringLiteral("karty.pdf")), qPrintable(desk->messages.first()));
            QVERIFY(!QFileInfo::exists(desk->saveAs));
        } else {
            QVERIFY(desk->messages.isEmpty());
        }
        QCOMPARE(filesIn(root.filePath(QStringLiteral("nie-ma"))), QStringList());
    }

    // A library without pictures has nothing to print: the window says
    // so and opens no dialog.
    void anEmptyLibraryIsTold()
    {
        QVERIFY(QDir(library).removeRecursively());
        QVERIFY(QDir().mkpath(library));
        openWindow();
        // A dialog that showed all the same is closed, and told.
        bool shown = false;
        // An unexpected dialog would hold trigger() until somebody closed it. The timer keeps
        // firing inside the dialog's own event loop and rejects it, so the test fails instead of
        // hanging.
        QTimer guard;
        guard.setInterval(10);
        connect(&guard, &QTimer::timeout, this, [&shown] {
            if (auto *dialog = qobject_cast<WorksheetDialog *>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->reject();
            }
        });
        guard.start();
        window->findChild<QAction *>(QStringLiteral("ADrukujKarty"))->trigger();
        QVERIFY(!shown);
        QCOMPARE(desk->messages, QStringList{QStringLiteral("W tej bibliotece nie ma zdjęć do wydruku.")});
        QVERIFY(desk->saveDialogs.isEmpty());
    }

private:
    void openWindow()
    {
        // The desk must exist before the window, which receives it. Both belong to the test until
        // cleanup() deletes them.
        desk = new RecordingDesk;
        window = showEditorOn(root, library, desk, QStringLiteral(ZD_SAMPLE_LIBRARY));
        QVERIFY(window->isVisible());
    }
};

// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
