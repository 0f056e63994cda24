// Every child at their own level, through the real window: a picture's
// extra words and other right orders from its data file, and the help in
// the exercise ("Bez błędów", "Popraw tylko błędne słowa", "Bez wielkiej
// litery i kropki"). Sounds go to the fake platform's voices.

#include "running_exercise.h"
#include "fake_platform.h"
#include "picture_extras.h"

#include <QSaveFile>
#include <QtTest>

using namespace zd;
using namespace zd::test;

namespace {

// How the child puts a word into the strip.
enum class Way { Drag, Tap, Keys };

// Writes the picture's data file beside it before the exercise deals.
std::function<void(Windows &)> withData(const QString &picture, const QByteArray &contents,
                                        const QList<const char *> &checked = {})
{
    // The lambda captures by value, because it may run after the caller's temporaries, such as the
    // result of dataFile(), are gone.
    return [=](Windows &windows) {
        // Empty contents mean that no data file is written at all, which is how a test asks for a
        // picture on its own. A test that wants a file with nothing useful in it has to pass at
        // least one character.
        if (!contents.isEmpty()) {
            QSaveFile file(extrasPathFor(QDir(windows.pictures.directory()).filePath(picture)));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(contents);
                // QSaveFile puts the file in place only on commit; without it the written bytes
                // are dropped and the picture would have no data file.
                file.commit();
            }
        }
        // The boxes are ticked whether or not a file was written, and before the deal, so the
        // captions and the checking follow them from the first word.
        for (const char *box : checked)
            control<QCheckBox>(windows.par, box)->setChecked(true);
    };
}

QByteArray dataFile(const QStringList &extraWords, const QList<QStringList> &otherOrders = {})
{
    // The file goes through the program's own serializer, so these tests follow its format. Only
    // the damaged files further down are spelled out by hand.
    PictureExtras extras;
    extras.extraWords = extraWords;
    extras.otherOrders = otherOrders;
    return serializePictureExtras(extras);
}

// The shown word label carrying `caption`.
TEtykieta *labelWith(const Exercise &e, const QString &caption)
{
    // The sentence's labels come first in the dealt order, so when an extra word has the same
    // caption as a word of the sentence, this finds the sentence's label. The comparison is exact,
    // with capital and full stop; null means that no dealt label reads so.
    for (int k : e.w->round().dealtLabels()) {
        if (e.w->wordLabel(k)->text() == caption)
            return e.w->wordLabel(k);
    }
    return nullptr;
}

// The number (1 ... 20) of a word label.
int numberOf(const TFOperacje &w, const TEtykieta *word)
{
    // Label numbers start at 1, so 0 can stand for a label that is not one of the window's. The
    // number is what homePlace() takes.
    for (int n = 1; n <= 20; ++n) {
        if (w.wordLabel(n) == word)
            return n;
    }
    return 0;
}

// The captions of the dealt labels, the sentence's first.
QStringList dealtCaptions(const Exercise &e)
{
    QStringList captions;
    for (int k : e.w->round().dealtLabels())
        captions << e.w->wordLabel(k)->text();
    return captions;
}

// The first place in the strip right of every word there.
QPoint afterTheStrip(const Exercise &e)
{
    // Words are read from left to right, so dropping each one here makes the order of the drops
    // the order of the answer. An empty strip gives 20 pixels right of its left edge; a word at x
    // 100 that is 60 wide moves the place to 100 + 60 + 30 = 190.
    int left = e.shape("ll")->x() + 20;
    for (int k : e.w->round().dealtLabels()) {
        TEtykieta *label = e.w->wordLabel(k);
        if (e.w->InStrip(label))
            left = std::max(left, label->x() + label->width() + 30);
    }
    return e.inStrip(left);
}

// Gives the central area the keyboard focus. The window has to be active first, since a widget in
// an inactive window does not get the focus; false means that one of the two waits ran out.
bool focusOnTheWindow(Exercise &e)
{
    e.w->activateWindow();
    if (!QTest::qWaitForWindowActive(e.w))
        return false;
    QWidget *face = control(e.w, "centralwidget");
    face->setFocus();
    return QTest::qWaitFor([face] { return face->hasFocus(); });
}

// Puts the word into the strip the given way; false when the keyboard
// could not point at it.
bool put(Exercise &e, TEtykieta *word, Way way)
{
    // A drag names the place in the strip itself, while a tap and the space key leave the place to
    // the window. Callers that use the last two therefore rely on the window adding each word
    // after those already there.
    switch (way) {
    case Way::Drag:
        e.dropAt(word, afterTheStrip(e));
        return true;
    case Way::Tap:
        QTest::mouseClick(e.window(), Qt::LeftButton, {}, e.grabPoint(word));
        return true;
    case Way::Keys:
        if (!focusOnTheWindow(e))
            return false;
        // The Right key moves from word to word, and the word pointed at is known by its pure red
        // text, so the loop depends on red being the highlight colour. With at most 20 labels, 25
        // steps are enough to go past each of them once.
        for (int i = 0; i < 25; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            if (word->fontColor() == QColor(255, 0, 0)) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                return true;
            }
        }
        return false;
    }
    // Reached only by a value outside the enum, which is possible because the tests cast an int
    // from their data table to Way.
    return false;
}

}  // namespace

// Tests the exercise through mouse, keys and check boxes, and judges it by captions, positions and
// the names of the sounds played. Each test builds its own Exercise, with the data file and
// options set before the deal; the fake platform is shared, so its record is cleared between
// tests.
class TestExerciseLevels : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    QTemporaryDir temp;

private slots:
    void initTestCase()
    {
        QVERIFY(temp.isValid());
        // Set before any exercise is made, so whatever reads TEMP later gets this folder, which is
        // deleted together with the test object.
        qputenv("TEMP", QFile::encodeName(temp.path()));
    }

    // Qt Test calls this before every data row as well. The tests compare the whole list of sounds
    // played, so one left over from an earlier row would make them fail.
    void init() { fake->clear(); }

    void extraWords_data()
    {
        // Each row places three words, as many as the sentence has. That is when the strip is
        // judged, so a wrong row gets its verdict although two labels still lie outside.
        QTest::addColumn<QStringList>("placed");  // captions, left to right
        QTest::addColumn<bool>("right");
        QTest::newRow("the extra words left outside") << QStringList{"Ala", "ma", "kota."} << true;
        QTest::newRow("an extra word in the strip") << QStringList{"Ala", "ma", "pies"} << false;
        QTest::newRow("an extra word first") << QStringList{"pies", "Ala", "ma"} << false;
    }
    void extraWords()
    {
        QFETCH(QStringList, placed);
        QFETCH(bool, right);
        const QString picture = QStringLiteral("Ala ma kota.jpg");
        Exercise e(picture, withData(picture, dataFile({"pies", "biega"})));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QCOMPARE(dealtCaptions(e), (QStringList{"Ala", "ma", "kota.", "pies", "biega"}));
        int shown = 0;
        // Counts over all 20 labels, not just the dealt ones, so an unused label left showing is
        // caught: 3 words of the sentence and 2 extra ones make 5.
        for (int n = 1; n <= 20; ++n)
            shown += w.wordLabel(n)->isHidden() ? 0 : 1;
        QCOMPARE(shown, 5);
        for (const QString &caption : placed) {
            TEtykieta *word = labelWith(e, caption);
            QVERIFY(word);
            e.dropAt(word, afterTheStrip(e));
            QVERIFY(w.InStrip(word));
        }
        QCOMPARE(w.round().solved(), right);
        if (right) {
            // Once solved, the first label takes over the whole sentence and the others are
            // hidden. This is waited for, as it need not happen within the last drop.
            QTRY_COMPARE(w.wordLabel(1)->text(), QStringLiteral("Ala    ma    kota.    "));
            for (int n = 2; n <= 20; ++n)
                QVERIFY(w.wordLabel(n)->isHidden());
            QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
        } else {
            QCOMPARE(fake->soundVoice.names(), QStringList{e.wrongSound});
            QVERIFY(!control<QPushButton>(w, "BDalej")->isEnabled());
        }
    }

    // An extra word written as a word of the sentence: the child sees two
    // labels "ma", and a strip that reads "Ala ma kota." is right whichever
    // of them lies in it.
    void extraWordEqualToASentenceWord_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("extraMa");  // the extra "ma" placed, not the sentence's
        QTest::newRow("dragged, the extra ma") << int(Way::Drag) << true;
        QTest::newRow("tapped, the extra ma") << int(Way::Tap) << true;
        QTest::newRow("dragged, the sentence's ma") << int(Way::Drag) << false;
    }
    void extraWordEqualToASentenceWord()
    {
        QFETCH(int, way);
        QFETCH(bool, extraMa);
        const QString picture = QStringLiteral("Ala ma kota.jpg");
        Exercise e(picture, withData(picture, dataFile({"ma", "psa"})));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QCOMPARE(dealtCaptions(e), (QStringList{"Ala", "ma", "kota.", "ma", "psa"}));
        const QList<int> dealt = w.round().dealtLabels();
        // The labels are taken by their place in the deal, because labelWith("ma") would find the
        // sentence's own word both times. Places 0 to 2 are the sentence, 3 is the extra "ma" and
        // 4 is "psa".
        for (int k : {dealt[0], extraMa ? dealt[3] : dealt[1], dealt[2]})
            QVERIFY(put(e, w.wordLabel(k), Way(way)));
        QVERIFY(w.round().solved());
        QTRY_COMPARE(w.wordLabel(1)->text(), QStringLiteral("Ala    ma    kota.    "));
        QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
        QVERIFY(control<QPushButton>(w, "BDalej")->isEnabled());
    }

    void reshufflingDealsTheExtraWordsAgain()
    {
        const QString picture = QStringLiteral("Ala ma kota.jpg");
        Exercise e(picture, withData(picture, dataFile({"pies"})));
        QVERIFY(e.exposed);
        // The extra word lies in the strip before the shuffle, so the test also shows that
        // shuffling takes it out again.
        e.dropAt(labelWith(e, "pies"), afterTheStrip(e));
        QTest::mouseClick(e.button("BMieszjaj"), Qt::LeftButton);
        QCOMPARE(dealtCaptions(e), (QStringList{"Ala", "ma", "kota.", "pies"}));
        for (int k : e.w->round().dealtLabels()) {
            QVERIFY(!e.w->wordLabel(k)->isHidden());
            QVERIFY(!e.w->InStrip(e.w->wordLabel(k)));
        }
    }

    void otherOrders_data()
    {
        QTest::addColumn<QStringList>("placed");
        QTest::addColumn<bool>("reward");
        QTest::addColumn<QString>("shown");
        // The model is the recording of the sentence as the picture has it. It is expected after
        // an answer in another order, with or without a reward, and not when the child has already
        // built that very sentence.
        QTest::addColumn<bool>("modelHeard");
        QTest::newRow("the other order") << QStringList{"mleko", "pije", "kot"} << true
                                         << "Mleko    pije    kot.    " << true;
        QTest::newRow("the other order, no reward") << QStringList{"mleko", "pije", "kot"} << false
                                                    << "Mleko    pije    kot.    " << true;
        QTest::newRow("the sentence's own order") << QStringList{"kot", "pije", "mleko"} << true
                                                  << "Kot    pije    mleko.    " << false;
    }
    void otherOrders()
    {
        QFETCH(QStringList, placed);
        QFETCH(bool, reward);
        QFETCH(QString, shown);
        QFETCH(bool, modelHeard);
        const QString picture = QStringLiteral("Kot pije mleko.jpg");
        Exercise e(picture, withData(picture, dataFile({}, {{"Mleko", "pije", "kot"}})));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        const QString model = QDir(e.folder).filePath(QStringLiteral("Kot pije mleko.wav"));
        QVERIFY(writeShortWav(model));
        control<QRadioButton>(e.par, "RBNoAward")->setChecked(!reward);
        // Neither the full stop nor the capital tells which word is last or first.
        QCOMPARE(dealtCaptions(e), (QStringList{"kot", "pije", "mleko"}));
        for (const QString &caption : placed)
            e.dropAt(labelWith(e, caption), afterTheStrip(e));
        QVERIFY(w.round().solved());
        QTRY_COMPARE(w.wordLabel(1)->text(), shown);
        // The order matters: the reward is played first and the model after it.
        QStringList heard;
        if (reward)
            heard << e.rewardSound;
        if (modelHeard)
            heard << model;
        QTRY_COMPARE(fake->soundVoice.names(), heard);
        // The wait above ends as soon as the list matches, which for the sentence's own order is
        // right after the reward. An idle or absent timer shows that no model is still to come,
        // and the list is then compared once more.
        QTimer *modelTimer = w.findChild<QTimer *>(QStringLiteral("TimerWzor"));
        QVERIFY(!modelTimer || !modelTimer->isActive());
        QCOMPARE(fake->soundVoice.names(), heard);
    }

    void errorless_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("drags") << int(Way::Drag);
        QTest::newRow("taps") << int(Way::Tap);
        QTest::newRow("keys") << int(Way::Keys);
    }
    void errorless()
    {
        QFETCH(int, way);
        const QString picture = QStringLiteral("Ala ma kota.jpg");
        Exercise e(picture, withData(picture, dataFile({"pies"}, {{"kota", "ma", "Ala"}}), {"CBBezBledow"}));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        // Each word tried in turn, and whether it may stay.
        const QList<std::pair<QString, bool>> tries{
            {"pies", false}, {"ma", false}, {"Ala", true}, {"kota", false}, {"pies", false},
            {"ma", true},    {"kota", true},
        };
        // A word stays only if the strip still reads as the beginning of a right order. After
        // "Ala" the word "kota" goes back, since neither "Ala ma kota" nor "kota ma Ala" begins
        // that way; "pies" is in no order and goes back each time.
        for (const auto &[caption, stays] : tries) {
            TEtykieta *word = labelWith(e, caption);
            QVERIFY(word);
            // Counted before each try, because the voice keeps the beeps of the earlier ones: a
            // refused word must add exactly one, an accepted word none.
            const int soft = int(fake->beepVoice.names().count(QStringLiteral("soft")));
            QVERIFY2(put(e, word, Way(way)), qPrintable(caption));
            if (stays) {
                QVERIFY2(w.InStrip(word), qPrintable(caption));
                QCOMPARE(fake->beepVoice.names().count(QStringLiteral("soft")), soft);
            } else {
                QCOMPARE(fake->beepVoice.names().count(QStringLiteral("soft")), soft + 1);
                // The way back may take time, so the place is waited for. The next try must not
                // start before the word is home, or it would be grabbed while moving.
                QTRY_COMPARE(word->pos(), w.homePlace(numberOf(w, word)));
                QVERIFY(!w.InStrip(word));
            }
            QVERIFY(!fake->soundVoice.names().contains(e.wrongSound));
        }
        QVERIFY(w.round().solved());
        QTRY_COMPARE(w.wordLabel(1)->text(), QStringLiteral("Ala    ma    kota.    "));
        QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
    }

    void errorlessWithoutADataFile()
    {
        // Every exercise ends solved: here by the sentence alone, a word
        // first put in front of the others.
        const QString picture = QStringLiteral("To jest piłka.jpg");
        Exercise e(picture, withData(picture, {}, {"CBBezBledow"}));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        e.dropAt(e.word(2), e.inStrip(300));
        // labelForWord() counts words from 0 and word() from 1, so word(2) is the label for word
        // 1.
        QTRY_COMPARE(e.word(2)->pos(), w.homePlace(w.round().labelForWord(1)));
        e.dropAt(e.word(1), e.inStrip(300));
        e.dropAt(e.word(3), e.inStrip(100));  // in front of "To": back it goes
        QTRY_COMPARE(e.word(3)->pos(), w.homePlace(w.round().labelForWord(2)));
        QVERIFY(w.InStrip(e.word(1)));
        // "To" already lies at 300, so the other two are laid out from 500, to the right of it.
        e.arrange({2, 3}, 500);
        QVERIFY(w.round().solved());
        QTRY_COMPARE(w.wordLabel(1)->text(), QStringLiteral("To    jest    piłka.    "));
        QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
        QCOMPARE(fake->beepVoice.names().count(QStringLiteral("soft")), 2);
    }

    void fixWrongOnly_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QList<QStringList>>("others");
        QTest::addColumn<QStringList>("placed");
        // The number of words from the left that stay, which is the longest beginning shared with
        // a right order. In "Ala ma i kota psa." it is 2: the third word is wrong, and "psa." goes
        // back too, although it stood in its own fifth place.
        QTest::addColumn<int>("staying");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two right words") << "Ala ma kota i psa.jpg" << QList<QStringList>{}
                                         << QStringList{"Ala", "ma", "i", "kota", "psa."} << 2
                                         << "Ala   ma   kota   i   psa.   ";
        QTest::newRow("wrong from the start") << "To jest piłka.jpg" << QList<QStringList>{}
                                              << QStringList{"jest", "To", "piłka."} << 0
                                              << "To    jest    piłka.    ";
        QTest::newRow("the other order's beginning") << "Ala ma kota.jpg"
                                                     << QList<QStringList>{{"kota", "ma", "Ala"}}
                                                     << QStringList{"kota", "Ala", "ma"} << 1
                                                     << "Kota    ma    Ala.    ";
    }
    void fixWrongOnly()
    {
        QFETCH(QString, picture);
        QFETCH(QList<QStringList>, others);
        QFETCH(QStringList, placed);
        QFETCH(int, staying);
        QFETCH(QString, shown);
        Exercise e(picture, withData(picture, others.isEmpty() ? QByteArray() : dataFile({}, others),
                                     {"CBPoprawBledne"}));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QList<TEtykieta *> words;
        for (const QString &caption : placed) {
            words << labelWith(e, caption);
            QVERIFY(words.last());
            e.dropAt(words.last(), afterTheStrip(e));
        }
        QCOMPARE(fake->soundVoice.names(), QStringList{e.wrongSound});
        // The places are noted before the wrong words have gone home and compared after, so a
        // right word that moved along with them would be noticed.
        QList<QPoint> kept;
        for (int i = 0; i < staying; ++i)
            kept << words[i]->pos();
        for (qsizetype i = staying; i < words.size(); ++i) {
            QTRY_COMPARE(words[i]->pos(), w.homePlace(numberOf(w, words[i])));
            QVERIFY(!w.InStrip(words[i]));
        }
        for (int i = 0; i < staying; ++i)
            QCOMPARE(words[i]->pos(), kept[i]);
        // The rest put in the right order after the right beginning.
        const QStringList rest = shown.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(staying);
        // What is left is read from the finished sentence. In the last row "Kota ma Ala." without
        // its first word leaves "ma" and "Ala."; no label reads "Ala." or "ala.", so the full stop
        // is cut off and "Ala" is found.
        for (const QString &caption : rest) {
            TEtykieta *word = labelWith(e, caption);
            if (!word)  // the shown sentence writes the first word with its capital
                word = labelWith(e, caption.left(1).toLower() + caption.mid(1));
            if (!word)  // ... and the last with its full stop
                word = labelWith(e, caption.chopped(1));
            QVERIFY2(word, qPrintable(caption));
            e.dropAt(word, afterTheStrip(e));
        }
        QVERIFY(w.round().solved());
        QTRY_COMPARE(w.wordLabel(1)->text(), shown);
    }

    void noGiveaways_data()
    {
        // The captions lose the capital and the full stop even where the first word is a name, and
        // the finished sentence gets them back. The sum has neither, so it is shown without a full
        // stop at the end too.
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a sentence") << "Ala ma kota.jpg" << QStringList{"ala", "ma", "kota"}
                                    << "Ala    ma    kota.    ";
        QTest::newRow("one word") << "Kot.jpg" << QStringList{"kot"} << "Kot.    ";
        QTest::newRow("an equals sign") << "2 + 2 = 4.jpg" << QStringList{"2", "+", "2", "=", "4"}
                                        << "2   +   2   =   4   ";
    }
    void noGiveaways()
    {
        QFETCH(QString, picture);
        QFETCH(QStringList, captions);
        QFETCH(QString, shown);
        Exercise e(picture, withData(picture, {}, {"CBBezWielkiejLitery"}));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QCOMPARE(dealtCaptions(e), captions);
        QList<int> order;
        for (int k = 1; k <= w.round().wordCount(); ++k)
            order << k;
        e.arrange(order);
        QVERIFY(w.round().solved());
        QTRY_COMPARE(w.wordLabel(1)->text(), shown);
        QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
    }

    void aDamagedDataFileIsLeftAside_data()
    {
        // Each file must be refused as a whole. The one with "Ola" in its order also lists a
        // usable extra word, yet "pies" must not be dealt. The last row holds a space because
        // withData() writes no file for empty contents.
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not JSON") << QByteArray("{\"format\": \"zdaniomat-obrazek\", \"extraWords\": [");
        QTest::newRow("another format") << QByteArray("{\"format\": \"inny\", \"version\": 1, \"extraWords\": [\"pies\"]}");
        QTest::newRow("a newer version")
            << QByteArray("{\"format\": \"zdaniomat-obrazek\", \"version\": 9, \"extraWords\": [\"pies\"]}");
        QTest::newRow("an order of other words") << dataFile({"pies"}, {{"kota", "ma", "Ola"}});
        QTest::newRow("an extra word of two") << dataFile({"pies biega"});
        QTest::newRow("empty") << QByteArray(" ");
    }
    void aDamagedDataFileIsLeftAside()
    {
        QFETCH(QByteArray, contents);
        const QString picture = QStringLiteral("Ala ma kota.jpg");
        Exercise e(picture, withData(picture, contents));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        // The full stop on "kota." also shows that no other order was taken over, since a picture
        // with one is dealt without it.
        QCOMPARE(dealtCaptions(e), (QStringList{"Ala", "ma", "kota."}));
        QCOMPARE(w.round().dealtLabels().size(), 3);
        e.arrange({2, 1, 3});
        QCOMPARE(fake->soundVoice.names(), QStringList{e.wrongSound});
        // The words stay where they are after a wrong answer, so "ma Ala kota." is put right by
        // moving "Ala" alone to the left of "ma".
        e.dropAt(e.word(1), e.inStrip(5));
        QVERIFY(w.round().solved());
        QTRY_COMPARE(w.wordLabel(1)->text(), QStringLiteral("Ala    ma    kota.    "));
        QCOMPARE(fake->soundVoice.names(), (QStringList{e.wrongSound, e.rewardSound}));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class, or the program would not link.
QTEST_MAIN(TestExerciseLevels)
#include "tst_exercise_levels.moc"
