// How the words look: the typefaces for young readers on the word labels
// and the solved sentence, "Wielkie litery" and "Sylaby" from the settings
// window's check boxes, and with both off the labels exactly as before.

#include "fake_platform.h"
#include "running_exercise.h"
#include "shown_caption.h"
#include "tetykieta.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QRadioButton>
#include <QtTest>

using namespace zd;
using namespace zd::test;

namespace {

const QString kPicture = QStringLiteral("Żółw je sałatę.jpg");

QString polishCapitals(const QString &text) { return QLocale(QLocale::Polish, QLocale::Poland).toUpper(text); }

// How much of a colour a pixel is: how far its strongest channel of the
// colour stands above the others (anti-aliased edges blend it with the
// background, which is grey).
int redness(QRgb p) { return qRed(p) - std::max(qGreen(p), qBlue(p)); }
int blueness(QRgb p) { return qBlue(p) - std::max(qRed(p), qGreen(p)); }
bool darkGrey(QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 90 && std::abs(redness(p)) < 30; }

// What a stretch of columns of a label's picture holds.
struct Inks {
    int red = 0;
    int blue = 0;
    int black = 0;
};
Inks inksIn(const QImage &image, int from, int to)
{
    Inks inks;
    for (int x = std::max(0, from); x < std::min(to, image.width()); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb p = image.pixel(x, y);
            inks.red += redness(p) > 80;
            inks.blue += blueness(p) > 80;
            inks.black += darkGrey(p);
        }
    }
    return inks;
}

}  // namespace

class TestCaptionLook : public QObject {
    Q_OBJECT
    FakePlatformScope fake;

    static QCheckBox *box(const Exercise &e, const char *name) { return control<QCheckBox>(e.par, name); }

    // The word of the sentence whose caption is `caption`.
    static TEtykieta *wordCaptioned(const Exercise &e, const QString &caption)
    {
        for (int k = 1; k <= e.w->round().wordCount(); ++k) {
            if (e.word(k)->text() == caption)
                return e.word(k);
        }
        return nullptr;
    }

private slots:
    void typefaceReachesTheWords_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("family");
        for (const char *size : {"RBSmall", "RBMedium", "RBBig"}) {
            QTest::addRow("Andika, %s", size) << "RBAndika" << size << "Andika";
            QTest::addRow("OpenDyslexic, %s", size) << "RBOpenDyslexic" << size << "OpenDyslexic";
        }
    }
    // The typeface chosen is the one drawn (the family is installed, not a
    // stand-in), the labels fit their letters, and a word on the snap line
    // stays inside the strip, also with OpenDyslexic's tall letters.
    void typefaceReachesTheWords()
    {
        QFETCH(QString, button);
        QFETCH(QString, size);
        QFETCH(QString, family);
        Exercise e(kPicture);
        QVERIFY(e.exposed);
        control<QRadioButton>(e.par, size.toLatin1().constData())->click();
        control<QRadioButton>(e.par, button.toLatin1().constData())->click();
        for (int n = 1; n <= 20; ++n)
            QCOMPARE(QFontInfo(e.w->wordLabel(n)->font()).family(), family);
        QCOMPARE(QFontInfo(control<QLabel>(e.par, "LLitera")->font()).family(), family);
        e.arrange({1, 2, 3});
        QVERIFY(e.w->round().solved());
        QTRY_VERIFY(!e.w->wordLabel(1)->isHidden() && e.w->wordLabel(1)->text().contains(QStringLiteral("sałatę")));
        for (TEtykieta *label : {e.word(1), e.word(2), e.word(3), e.w->wordLabel(1)}) {
            const QFontMetrics metrics(label->font());
            QCOMPARE(label->size(), QSize(metrics.horizontalAdvance(label->text()), metrics.height()));
        }
        TEtykieta *sentence = e.w->wordLabel(1);
        QCOMPARE(sentence->y(), e.shape("ltrim")->y());
        QVERIFY2(sentence->y() + sentence->height() <= e.shape("ld")->y(),
                 qPrintable(QStringLiteral("%1 + %2 > %3").arg(sentence->y()).arg(sentence->height()).arg(e.shape("ld")->y())));
        QVERIFY(sentence->y() >= e.shape("lg")->y());
        QVERIFY(sentence->x() + sentence->width() <= e.shape("lp")->x());
    }

    // "Wielkie litery": the words show their Polish capitals, and so do the
    // solved sentence and the written hint; the captions stay the words,
    // and the right order of them is judged right.
    void capitalsShowWhileTheWordsAreJudged()
    {
        Exercise e(kPicture);
        QVERIFY(e.exposed);
        const QStringList words{QStringLiteral("Żółw"), QStringLiteral("je"), QStringLiteral("sałatę.")};
        box(e, "CBWielkieLitery")->click();
        QVERIFY(e.windows.options.capitals());
        for (int k = 1; k <= 3; ++k) {
            TEtykieta *label = e.word(k);
            QCOMPARE(label->text(), words[k - 1]);
            QCOMPARE(label->shownText(), polishCapitals(words[k - 1]));
            QCOMPARE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->shownText()));
        }
        QCOMPARE(e.word(1)->shownText(), QStringLiteral("ŻÓŁW"));
        QCOMPARE(e.word(3)->shownText(), QStringLiteral("SAŁATĘ."));

        QTest::mouseClick(e.button("BPodpowiedz"), Qt::LeftButton);
        QCOMPARE(e.w->windowTitle().trimmed(), QStringLiteral("ŻÓŁW JE SAŁATĘ."));

        e.arrange({1, 2, 3});
        QVERIFY(e.w->round().solved());
        TEtykieta *sentence = e.w->wordLabel(1);
        QTRY_VERIFY(!sentence->isHidden() && sentence->text().contains(QStringLiteral("Żółw")));
        QCOMPARE(sentence->shownText(), polishCapitals(sentence->text()));
        QVERIFY(sentence->shownText().startsWith(QStringLiteral("ŻÓŁW")));

        // Off again: the words as written, at once.
        box(e, "CBWielkieLitery")->click();
        QCOMPARE(sentence->shownText(), sentence->text());
        QCOMPARE(sentence->width(), QFontMetrics(sentence->font()).horizontalAdvance(sentence->text()));
    }

    // A wrong order of the capital words is still wrong.
    void capitalsJudgeAWrongOrderWrong()
    {
        Exercise e(kPicture);
        QVERIFY(e.exposed);
        box(e, "CBWielkieLitery")->click();
        e.arrange({2, 1, 3});
        QVERIFY(!e.w->round().solved());
    }

    void syllablesInTwoColours_data()
    {
        QTest::addColumn<HoverColour>("hover");
        QTest::addColumn<bool>("pointed");  // the pointer on the word: the hover colour
        QTest::addColumn<bool>("capitals");
        QTest::addColumn<QString>("first");   // ink of the first and third syllable
        QTest::addColumn<QString>("second");  // ink of the second
        QTest::newRow("black and blue") << HoverColour::Red << false << false << "black" << "blue";
        QTest::newRow("with capitals") << HoverColour::Red << false << true << "black" << "blue";
        QTest::newRow("pointed, red hover") << HoverColour::Red << true << false << "red" << "blue";
        QTest::newRow("pointed, blue hover") << HoverColour::Blue << true << false << "blue" << "red";
        QTest::newRow("pointed, maroon hover, capitals") << HoverColour::Maroon << true << true << "red" << "blue";
    }
    // "Sylaby": "sa-ła-tę." is drawn with its first and last syllable in
    // the text colour and its middle one in the second colour; the label
    // fits what it shows, and the full stop is no syllable.
    void syllablesInTwoColours()
    {
        QFETCH(HoverColour, hover);
        QFETCH(bool, pointed);
        QFETCH(bool, capitals);
        QFETCH(QString, first);
        QFETCH(QString, second);
        Exercise e(kPicture);
        QVERIFY(e.exposed);
        e.windows.options.setHoverColour(hover);
        if (capitals)
            box(e, "CBWielkieLitery")->click();
        box(e, "CBSylaby")->click();
        QVERIFY(e.windows.options.syllables());
        TEtykieta *word = wordCaptioned(e, QStringLiteral("sałatę."));
        QVERIFY(word);
        if (pointed)
            runHandler(e.w, "Label1MouseEnter", Q_ARG(zd::TEtykieta *, word));
        const QString sa = capitals ? QStringLiteral("SA") : QStringLiteral("sa");
        const QString la = capitals ? QStringLiteral("ŁA") : QStringLiteral("ła");
        const QString te = capitals ? QStringLiteral("TĘ") : QStringLiteral("tę");
        QCOMPARE(word->shownText(), sa + la + te + QStringLiteral("."));
        const QFontMetrics metrics(word->font());
        QCOMPARE(word->width(), metrics.horizontalAdvance(word->shownText()));

        const QImage image = word->grab().toImage();
        const int a = metrics.horizontalAdvance(sa);
        const int b = metrics.horizontalAdvance(sa + la);
        const int c = metrics.horizontalAdvance(sa + la + te);
        // A few columns apart from where the syllables meet, where the
        // letters' anti-aliased edges touch.
        const Inks one = inksIn(image, 0, a - 2);
        const Inks two = inksIn(image, a + 3, b - 2);
        const Inks three = inksIn(image, b + 3, c - 2);
        const Inks stop = inksIn(image, c + 1, image.width());
        const auto count = [](const Inks &inks, const QString &ink) {
            return ink == QStringLiteral("red") ? inks.red : ink == QStringLiteral("blue") ? inks.blue : inks.black;
        };
        for (const Inks &ofFirst : {one, three, stop}) {
            QVERIFY(count(ofFirst, first) > 10);
            QCOMPARE(count(ofFirst, second), 0);
        }
        QVERIFY(count(two, second) > 10);
        QCOMPARE(count(two, first), 0);
        // The second colour is the label's, next to its text colour.
        QCOMPARE(TEtykieta::secondSyllableColour(word->fontColor()),
                 second == QStringLiteral("red") ? QColor(0xC8, 0, 0) : QColor(0, 0x3C, 0xC8));
    }

    // The solved sentence is shown by syllables too, each word from its
    // first syllable in the text colour.
    void solvedSentenceBySyllables()
    {
        Exercise e(QStringLiteral("Ala ma kotka.jpg"));
        QVERIFY(e.exposed);
        box(e, "CBSylaby")->click();
        e.arrange({1, 2, 3});
        QVERIFY(e.w->round().solved());
        TEtykieta *sentence = e.w->wordLabel(1);
        QTRY_VERIFY(!sentence->isHidden() && sentence->text().contains(QStringLiteral("kotka")));
        const QString text = sentence->text();
        QCOMPARE(sentence->shownText(), text);
        const QFontMetrics metrics(sentence->font());
        QCOMPARE(sentence->width(), metrics.horizontalAdvance(text));
        const QImage image = sentence->grab().toImage();
        const auto inks = [&](const QString &part, int skip = 0) {
            const qsizetype at = text.indexOf(part) + skip;
            return inksIn(image, metrics.horizontalAdvance(text.left(at)) + 2,
                          metrics.horizontalAdvance(text.left(at + part.size() - skip)) - 2);
        };
        // "A-la ma kot-ka.": "la" and "ka" in the second colour.
        for (const Inks &second : {inks(QStringLiteral("la")), inks(QStringLiteral("tka"), 1)}) {
            QVERIFY(second.blue > 10);
            QCOMPARE(second.black, 0);
        }
        for (const Inks &first : {inks(QStringLiteral("ma")), inks(QStringLiteral("kot"))}) {
            QVERIFY(first.black > 10);
            QCOMPARE(first.blue, 0);
        }
    }

    // A word covered by a later one on its line (a tap's placing) shows
    // its letters up to that one, in their syllables' colours.
    void coveredWordKeepsItsSyllableColours()
    {
        Exercise e(kPicture);
        QVERIFY(e.exposed);
        box(e, "CBSylaby")->click();
        TEtykieta *word = wordCaptioned(e, QStringLiteral("sałatę."));
        TEtykieta *later = wordCaptioned(e, QStringLiteral("je"));
        QVERIFY(word && later);
        const QFontMetrics metrics(word->font());
        const int sa = metrics.horizontalAdvance(QStringLiteral("sa"));
        const int sala = metrics.horizontalAdvance(QStringLiteral("sała"));
        const int line = e.shape("ltrim")->y();
        word->move(100, line);
        later->move(100 + sala + 2, line);
        later->raise();
        later->setCoversWords(true);
        const QImage image = word->grab().toImage();
        QVERIFY(inksIn(image, 0, sa - 2).black > 10);
        QCOMPARE(inksIn(image, 0, sa - 2).blue, 0);
        QVERIFY(inksIn(image, sa + 3, sala - 2).blue > 10);
        QCOMPARE(inksIn(image, sa + 3, sala - 2).black, 0);
        // Nothing of "tę." beyond the cut.
        const Inks beyond = inksIn(image, sala + 3, image.width());
        QCOMPARE(beyond.black + beyond.red + beyond.blue, 0);
    }

    void everythingOffLooksAsBefore_data()
    {
        QTest::addColumn<bool>("onAndOffAgain");
        QTest::newRow("never on") << false;
        QTest::newRow("on and off again") << true;
    }
    // With both options off, each word shows its caption, in its one text
    // colour, drawn exactly as a plain label draws it.
    void everythingOffLooksAsBefore()
    {
        QFETCH(bool, onAndOffAgain);
        Exercise e(kPicture);
        QVERIFY(e.exposed);
        if (onAndOffAgain) {
            for (const char *name : {"CBWielkieLitery", "CBSylaby", "CBWielkieLitery", "CBSylaby"})
                box(e, name)->click();
        }
        QVERIFY(!e.windows.options.capitals());
        QVERIFY(!e.windows.options.syllables());
        for (int k = 1; k <= 3; ++k) {
            TEtykieta *word = e.word(k);
            QVERIFY(word->captionLook().plain());
            QCOMPARE(word->shownText(), word->text());
            QCOMPARE(word->fontColor(), QColor(Qt::black));
            QCOMPARE(word->width(), QFontMetrics(word->font()).horizontalAdvance(word->text()));
            QLabel plain;
            plain.setAttribute(Qt::WA_DontShowOnScreen);
            plain.setFont(word->font());
            plain.setPalette(word->palette());
            plain.setMargin(0);
            plain.setIndent(0);
            plain.setAlignment(Qt::AlignLeft | Qt::AlignTop);
            plain.setText(word->text());
            plain.resize(word->size());
            QCOMPARE(word->grab().toImage().convertToFormat(QImage::Format_RGB32),
                     plain.grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
    }
};

QTEST_MAIN(TestCaptionLook)
#include "tst_caption_look.moc"
