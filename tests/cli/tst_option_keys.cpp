// The key table of a child's settings: every key is one option of
// OptionValues, its values are checked, and a child's settings applied
// over the defaults give the options the child will play with.

#include "option_keys.h"

#include <QSet>
#include <QTest>

using namespace zd;

namespace {

// Every value a key takes, as text.
QStringList valuesOf(const OptionKey &key)
{
    // A kind outside these three falls through to the empty list below, and a key with no values
    // then fails everyKeyMapsToItsOwnOption, because nothing was changed by it.
    switch (key.kind) {
    case OptionKind::YesNo:
        return {QStringLiteral("tak"), QStringLiteral("nie")};
    case OptionKind::Number: {
        QStringList numbers;
        // Both bounds are values the key takes, so prog-pominiecia, from 1 to 18, gives 18 texts.
        // The text comes from optionValueText because the whole number a key holds need not be
        // what is written: tempo-przelacznika takes 1.5.
        for (int n = key.minimum; n <= key.maximum; ++n)
            numbers << optionValueText(key, n);
        return numbers;
    }
    case OptionKind::Choice:
        // These are the stored words, not choiceLabels, since the stored word is what gets parsed.
        return key.choices;
    }
    return {};
}

} // namespace

// Checks the key table from both sides: its form and its effect on OptionValues, then the texts it
// takes and refuses. Qt Test runs each private slot as a test of its own, except that a slot
// ending in _data fills the rows for its namesake, which then runs once per row. There are no
// fields, so no test depends on another having run.
class OptionKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void keysAreNamedForTheCommandLine();
    void everyKeyMapsToItsOwnOption();
    void everyOptionHasAKey();
    void childSettingsOverDefaults();
    void checkSetting_data();
    void checkSetting();
    void wrongPairsAreLeftOutAndReported();
    void eachKeyHasItsWindowAndGroup();
    void readingTypefaceApart_data();
    void readingTypefaceApart();
};

void OptionKeysTest::keysAreNamedForTheCommandLine()
{
    // Holds the names met so far, so a duplicate fails at its second appearance and the message
    // names it.
    QSet<QString> names;
    for (const OptionKey &key : optionKeys()) {
        QVERIFY2(!names.contains(key.name), qPrintable(key.name));
        names.insert(key.name);
        // Only a to z and the hyphen pass. Digits, capitals and Polish letters fail, which is why
        // the key is spelled wielkosc-liter.
        for (QChar c : key.name)
            QVERIFY2((c >= u'a' && c <= u'z') || c == u'-', qPrintable(key.name));
        QVERIFY(!key.label.isEmpty());
        // Addresses are compared, not contents: findOptionKey has to point into the same table
        // that optionKeys() returns. Other tests here tell keys apart by address and rely on this.
        QCOMPARE(findOptionKey(key.name), &key);
        if (key.kind == OptionKind::Choice) {
            // everyOptionHasAKey steps to the next choice modulo this size. One choice would bring
            // it back to the same value, and none would divide by zero.
            QVERIFY(key.choices.size() >= 2);
            // A word for a person for every stored word.
            QCOMPARE(key.choiceLabels.size(), key.choices.size());
            for (const QString &label : key.choiceLabels)
                QVERIFY(!label.isEmpty());
        }
        // Equal bounds would leave a single value, and everyOptionHasAKey could not move the
        // option away from its default.
        if (key.kind == OptionKind::Number)
            QVERIFY(key.minimum < key.maximum);
    }
    // An unknown name gives a null pointer. Diacritics are not folded, so this spelling does not
    // find wielkosc-liter, and a null name finds nothing either.
    QCOMPARE(findOptionKey(QStringLiteral("wielkość-liter")), nullptr);
    QCOMPARE(findOptionKey(QString()), nullptr);
}

// Setting one key to each of its values changes that key's option to it,
// and no other key's option.
void OptionKeysTest::everyKeyMapsToItsOwnOption()
{
    // Each value below is applied to this same start, so one key's change never carries over into
    // the next check.
    const OptionValues defaults = Options::defaults();
    for (const OptionKey &key : optionKeys()) {
        // One of a key's values is usually the default itself and changes nothing, so a change
        // cannot be asked of each value, only of at least one. For a yes/no key that is off by
        // default, "nie" leaves the values equal and "tak" sets this flag.
        bool changedSomething = false;
        for (const QString &text : valuesOf(key)) {
            const std::optional<int> value = parseOptionValue(key, text);
            // QVERIFY2 returns from the test when it fails, so the lines below do not read an
            // empty optional.
            QVERIFY2(value, qPrintable(key.name + u'=' + text));
            // The way back has to give the very text that was parsed, or a setting would change
            // its spelling on being read and saved again.
            QCOMPARE(optionValueText(key, *value), text);
            QStringList errors;
            const OptionValues values = applyOptionSettings(defaults, {{key.name, text}}, &errors);
            QVERIFY(errors.isEmpty());
            QCOMPARE(key.get(values), *value);
            changedSomething = changedSomething || !(values == defaults);
            for (const OptionKey &other : optionKeys()) {
                // Two keys writing to one field, or a setter that touches a second option, are
                // caught here. The key itself is skipped by address.
                if (&other != &key)
                    QVERIFY2(other.get(values) == other.get(defaults), qPrintable(key.name + u' ' + other.name));
            }
        }
        QVERIFY2(changedSomething, qPrintable(key.name));
    }
}

// All the keys set away from their defaults leave no field of OptionValues
// at its default: no option is without a key.
void OptionKeysTest::everyOptionHasAKey()
{
    const OptionValues defaults = Options::defaults();
    // One copy gathers the changes of all the keys, unlike the test above, which starts afresh for
    // each value. This works because no key alters another key's option, so a later set does not
    // undo an earlier one.
    OptionValues changed = defaults;
    for (const OptionKey &key : optionKeys()) {
        const int now = key.get(defaults);
        int other = 0;
        switch (key.kind) {
        case OptionKind::YesNo:
            // Yes and no are held as 1 and 0, so this flips either one.
            other = 1 - now;
            break;
        case OptionKind::Number:
            // Goes to the top of the range, or to the bottom if the default is already at the top.
            // For a range of 1 to 18, a default of 18 becomes 1 and any other becomes 18.
            other = now == key.maximum ? key.minimum : key.maximum;
            break;
        case OptionKind::Choice:
            // Takes the next choice and wraps at the end: with three choices, a default of 2 gives
            // (2 + 1) % 3 = 0.
            other = (now + 1) % int(key.choices.size());
            break;
        }
        // Sets the number directly, with no text to parse or check, so the switch above has to
        // keep it within the key's range.
        key.set(changed, other);
    }
    // C++ cannot walk the fields of a struct, so each one is named. A new option needs a line here
    // as well as a key, and the count at the end raised.
    QVERIFY(changed.muteSentences != defaults.muteSentences);
    QVERIFY(changed.hidePicture != defaults.hidePicture);
    QVERIFY(changed.voiceHint != defaults.voiceHint);
    QVERIFY(changed.textHint != defaults.textHint);
    QVERIFY(changed.allowSkip != defaults.allowSkip);
    QVERIFY(changed.skipThreshold != defaults.skipThreshold);
    QVERIFY(changed.noRepeat != defaults.noRepeat);
    QVERIFY(changed.snapToLine != defaults.snapToLine);
    QVERIFY(changed.snapBeep != defaults.snapBeep);
    QVERIFY(changed.hoverColour != defaults.hoverColour);
    QVERIFY(changed.reward != defaults.reward);
    QVERIFY(changed.letterSize != defaults.letterSize);
    QVERIFY(changed.typeface != defaults.typeface);
    QVERIFY(changed.repeatHard != defaults.repeatHard);
    QVERIFY(changed.errorless != defaults.errorless);
    QVERIFY(changed.fixWrongOnly != defaults.fixWrongOnly);
    QVERIFY(changed.noGiveaways != defaults.noGiveaways);
    QVERIFY(changed.switchAccess != defaults.switchAccess);
    QVERIFY(changed.switchTenths != defaults.switchTenths);
    QVERIFY(changed.readAlong != defaults.readAlong);
    QVERIFY(changed.capitals != defaults.capitals);
    QVERIFY(changed.syllables != defaults.syllables);
    QVERIFY(changed.bigScreen != defaults.bigScreen);
    QVERIFY(changed.readingTypeface != defaults.readingTypeface);
    // The comparisons above cover 24 fields. With as many keys, each changing its own option,
    // fields and keys pair off one to one.
    QCOMPARE(optionKeys().size(), 24);
}

void OptionKeysTest::childSettingsOverDefaults()
{
    // Makes sure that "tak" for powtarzaj-trudne below is a real change and not the default
    // repeated.
    QVERIFY(!Options::defaults().repeatHard);
    // Sets 18 of the 24 keys. A QHash has no fixed order, so the result must not depend on which
    // pair is applied first.
    const QHash<QString, QString> child{
        {QStringLiteral("nie-wypowiadaj-zdan"), QStringLiteral("tak")},
        {QStringLiteral("bez-obrazkow"), QStringLiteral("tak")},
        {QStringLiteral("podpowiedz-glosowa"), QStringLiteral("nie")},
        {QStringLiteral("podpowiedz-pisemna"), QStringLiteral("nie")},
        {QStringLiteral("pomijanie"), QStringLiteral("nie")},
        {QStringLiteral("prog-pominiecia"), QStringLiteral("12")},
        {QStringLiteral("bez-powtorzen"), QStringLiteral("nie")},
        {QStringLiteral("dociaganie"), QStringLiteral("nie")},
        {QStringLiteral("sygnal-dociagniecia"), QStringLiteral("nie")},
        {QStringLiteral("kolor-wyrazu"), QStringLiteral("kasztanowy")},
        {QStringLiteral("nagroda"), QStringLiteral("oklaski")},
        {QStringLiteral("kroj"), QStringLiteral("century-gothic")},
        {QStringLiteral("wielkosc-liter"), QStringLiteral("duze")},
        {QStringLiteral("powtarzaj-trudne"), QStringLiteral("tak")},
        {QStringLiteral("podswietlanie"), QStringLiteral("tak")},
        {QStringLiteral("wielkie-litery"), QStringLiteral("tak")},
        {QStringLiteral("sylaby"), QStringLiteral("tak")},
        {QStringLiteral("duzy-ekran"), QStringLiteral("tak")},
    };
    // Starts from a freshly constructed OptionValues, not from Options::defaults(). The six
    // options left out below, such as switchAccess and errorless, therefore have to be equal in
    // both for the comparison to hold.
    OptionValues expected;
    expected.muteSentences = true;
    expected.hidePicture = true;
    expected.voiceHint = false;
    expected.textHint = false;
    expected.allowSkip = false;
    expected.skipThreshold = 12;
    expected.noRepeat = false;
    expected.snapToLine = false;
    expected.snapBeep = false;
    // The enumerators are written out because everyKeyMapsToItsOwnOption goes from text to number
    // and back through the same table. Two words swapped in a list of choices would pass there and
    // fail here.
    expected.hoverColour = HoverColour::Maroon;
    expected.reward = Reward::Applause;
    expected.typeface = Typeface::CenturyGothic;
    expected.letterSize = LetterSize::Big;
    expected.repeatHard = true;
    expected.readAlong = true;
    expected.capitals = true;
    expected.syllables = true;
    expected.bigScreen = true;
    QStringList errors;
    QVERIFY(applyOptionSettings(Options::defaults(), child, &errors) == expected);
    QVERIFY(errors.isEmpty());

    // A few keys: the rest stays at the defaults.
    OptionValues some = Options::defaults();
    some.letterSize = LetterSize::Small;
    some.typeface = Typeface::ArialBlack;
    some.hoverColour = HoverColour::Black;
    some.reward = Reward::None;
    // The list of errors may be left out by a caller that does not want it.
    QVERIFY(applyOptionSettings(Options::defaults(),
                                {{QStringLiteral("wielkosc-liter"), QStringLiteral("male")},
                                 {QStringLiteral("czcionka"), QStringLiteral("arial-black")},
                                 {QStringLiteral("kolor-wyrazu"), QStringLiteral("czarny")},
                                 {QStringLiteral("nagroda"), QStringLiteral("brak")}})
            == some);
    QVERIFY(applyOptionSettings(Options::defaults(), {}) == Options::defaults());

    // The typeface saved under the key's former name is still read; where
    // both names are stored, the present one has the last word.
    QCOMPARE(applyOptionSettings(Options::defaults(), {{QStringLiteral("czcionka"), QStringLiteral("verdana")}})
                 .typeface,
             Typeface::Verdana);
    // The order of pairs in the hash cannot decide this, so the precedence has to come from the
    // names: andika under kroj wins over verdana under czcionka.
    QCOMPARE(applyOptionSettings(Options::defaults(), {{QStringLiteral("czcionka"), QStringLiteral("verdana")},
                                                       {QStringLiteral("kroj"), QStringLiteral("andika")}})
                 .typeface,
             Typeface::Andika);
}

void OptionKeysTest::checkSetting_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    // A piece of the message expected for a refused value. Accepted rows leave it empty, and
    // checkSetting does not look at it for them.
    QTest::addColumn<QString>("reasonNames");

    QTest::newRow("tak") << "bez-powtorzen" << "tak" << true << "";
    QTest::newRow("nie") << "powtarzaj-trudne" << "nie" << true << "";
    // Yes/no keys take exactly these two words in lower case. Neither another language nor the
    // number held inside will do, as the next rows show.
    QTest::newRow("yes") << "bez-powtorzen" << "yes" << false << "tak lub nie";
    QTest::newRow("Tak") << "bez-powtorzen" << "Tak" << false << "tak lub nie";
    QTest::newRow("1 for tak") << "dociaganie" << "1" << false << "tak lub nie";
    QTest::newRow("empty") << "dociaganie" << "" << false << "tak lub nie";
    // Both ends of the range are accepted, and 0 and 19, one step outside, are refused with the
    // range in the message.
    QTest::newRow("lowest") << "prog-pominiecia" << "1" << true << "";
    QTest::newRow("highest") << "prog-pominiecia" << "18" << true << "";
    QTest::newRow("zero") << "prog-pominiecia" << "0" << false << "od 1 do 18";
    QTest::newRow("too many") << "prog-pominiecia" << "19" << false << "od 1 do 18";
    QTest::newRow("negative") << "prog-pominiecia" << "-3" << false << "od 1 do 18";
    // A lenient parser would read "+3" as 3 and " 6" as 6, both within range. They are refused for
    // their form, so a number has one spelling.
    QTest::newRow("plus") << "prog-pominiecia" << "+3" << false << "od 1 do 18";
    QTest::newRow("fraction") << "prog-pominiecia" << "6.5" << false << "od 1 do 18";
    QTest::newRow("spaces") << "prog-pominiecia" << " 6" << false << "od 1 do 18";
    // Too large for a 32-bit int: it has to be refused and not wrapped round to some number that
    // might fall in range.
    QTest::newRow("huge") << "prog-pominiecia" << "99999999999999" << false << "od 1 do 18";
    QTest::newRow("seconds") << "tempo-przelacznika" << "2" << true << "";
    QTest::newRow("seconds with a point") << "tempo-przelacznika" << "1.5" << true << "";
    // A decimal comma is read like a point. This value is also the lowest allowed, so it tests the
    // bound as well.
    QTest::newRow("seconds with a comma") << "tempo-przelacznika" << "0,5" << true << "";
    // Together with 5.1 in the next row, one tenth outside the range on either side.
    QTest::newRow("too fast") << "tempo-przelacznika" << "0.4" << false << "od 0.5 do 5";
    QTest::newRow("too slow") << "tempo-przelacznika" << "5.1" << false << "od 0.5 do 5";
    // Within the range, but refused for its second decimal: the option is held in tenths, and 1.25
    // would have to be rounded.
    QTest::newRow("two decimals") << "tempo-przelacznika" << "1.25" << false << "od 0.5 do 5";
    QTest::newRow("point alone") << "tempo-przelacznika" << "." << false << "od 0.5 do 5";
    QTest::newRow("switches") << "przelacznik" << "2" << true << "";
    // For a key with choices the message lists the words it takes, with "lub" before the last,
    // instead of a range.
    QTest::newRow("three switches") << "przelacznik" << "3" << false << "0, 1 lub 2";
    QTest::newRow("word") << "wielkosc-liter" << "srednie" << true << "";
    QTest::newRow("word with diacritics") << "wielkosc-liter" << "średnie" << false << "male, srednie lub duze";
    QTest::newRow("unknown word") << "nagroda" << "fanfary" << false << "okrzyk, oklaski lub brak";
    QTest::newRow("typeface") << "kroj" << "arial-black" << true << "";
    QTest::newRow("typeface for dyslexia") << "kroj" << "opendyslexic" << true << "";
    // The former name is accepted here too, although it is not one of the keys in the table.
    QTest::newRow("typeface under its former name") << "czcionka" << "andika" << true << "";
    QTest::newRow("reading along") << "podswietlanie" << "tak" << true << "";
    QTest::newRow("syllables") << "sylaby" << "nie" << true << "";
    QTest::newRow("capitals in English") << "wielkie-litery" << "yes" << false << "tak lub nie";
    // The label shown to a person is not the stored word, which is arial-black. The reason is
    // checked by just one word from the list of choices.
    QTest::newRow("typeface as the window names it") << "kroj" << "Arial Black" << false << "verdana";
    QTest::newRow("colour") << "kolor-wyrazu" << "niebieski" << true << "";
    // The key is looked up before its value is considered: "niebieski" is a good value for
    // kolor-wyrazu, but the message is about the missing key and quotes it.
    QTest::newRow("unknown key") << "kolor" << "niebieski" << false << "Nie ma ustawienia „kolor”";
    QTest::newRow("key with diacritics") << "wielkość-liter" << "duze" << false << "Nie ma ustawienia";
    QTest::newRow("key in capitals") << "BEZ-POWTORZEN" << "tak" << false << "Nie ma ustawienia";
}

void OptionKeysTest::checkSetting()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(QString, reasonNames);
    QString error;
    QCOMPARE(checkOptionSetting(key, value, &error), accepted);
    if (accepted) {
        // A good setting must leave the message empty, so that text in it means a refusal.
        QVERIFY(error.isEmpty());
    } else {
        // Looks for a part of the message, so the wording around it can change without breaking
        // the rows.
        QVERIFY2(error.contains(reasonNames), qPrintable(error));
    }
}

void OptionKeysTest::wrongPairsAreLeftOutAndReported()
{
    // One good pair stands among two bad ones, a wrong value and an unknown key. The bad ones must
    // not stop the good one from being applied, wherever the hash happens to place it.
    QStringList errors;
    const OptionValues values = applyOptionSettings(Options::defaults(),
                                                    {{QStringLiteral("wielkosc-liter"), QStringLiteral("ogromne")},
                                                     {QStringLiteral("nie-ma-takiego"), QStringLiteral("tak")},
                                                     {QStringLiteral("prog-pominiecia"), QStringLiteral("3")}},
                                                    &errors);
    OptionValues expected = Options::defaults();
    expected.skipThreshold = 3;
    QVERIFY(values == expected);
    // One message for each bad pair. Only their number is checked, because the order follows the
    // hash.
    QCOMPARE(errors.size(), 2);
}

// The settings window shows its own options in its groups; every other
// option is one of "Więcej ustawień", in the group a teacher looks in.
void OptionKeysTest::eachKeyHasItsWindowAndGroup()
{
    QStringList settings;
    QStringList more;
    // Any window other than Settings counts as the second list. Both lists keep the order of the
    // table, so moving a key within it fails the comparisons below just as a wrong group does.
    for (const OptionKey &key : optionKeys())
        (key.window == OptionWindow::Settings ? settings : more) << key.name + u'|' + key.group;
    // Nothing after the bar means that the key has an empty group, as for pomijanie,
    // prog-pominiecia and bez-powtorzen.
    QCOMPARE(settings, QStringList({"nie-wypowiadaj-zdan|Sposób prezentacji", "bez-obrazkow|Sposób prezentacji",
                                    "podpowiedz-glosowa|Podpowiedzi", "podpowiedz-pisemna|Podpowiedzi",
                                    "pomijanie|", "prog-pominiecia|", "bez-powtorzen|", "dociaganie|Dociąganie",
                                    "sygnal-dociagniecia|Dociąganie", "kolor-wyrazu|Kolor przeciąganego wyrazu",
                                    "nagroda|Nagroda", "kroj|Czcionka", "wielkosc-liter|Wielkość liter"}));
    QCOMPARE(more, QStringList({"duzy-ekran|Ekran", "bez-bledow|Pomoc w ćwiczeniu", "popraw-bledne|Pomoc w ćwiczeniu",
                                "bez-wielkiej-litery|Pomoc w ćwiczeniu", "powtarzaj-trudne|Pomoc w ćwiczeniu",
                                "podswietlanie|Czytanie", "wielkie-litery|Czytanie", "sylaby|Czytanie",
                                "kroj-do-czytania|Czytanie", "przelacznik|Sterowanie przełącznikiem",
                                "tempo-przelacznika|Sterowanie przełącznikiem"}));
    // Capitals are not to be taken for the letter size.
    QCOMPARE(findOptionKey(QStringLiteral("wielkie-litery"))->label, QStringLiteral("Pisz WIELKIMI LITERAMI"));
    // "Czcionka" offers its five; the reading typefaces are still read.
    const OptionKey *typeface = findOptionKey(QStringLiteral("kroj"));
    // The count runs from the start of the list, so the offered typefaces have to stay first and
    // the reading ones after them. Inserting one among the first five would push Verdana out.
    QCOMPARE(typeface->offered, 5);
    QCOMPARE(typeface->choiceLabels.mid(0, 5),
             QStringList({"domyślna", "Arial", "Arial Black", "Century Gothic", "Verdana"}));
    for (const OptionKey &key : optionKeys()) {
        // Zero is not the length of a list: keys with several choices, such as nagroda, hold it
        // too.
        if (&key != typeface)
            QVERIFY2(key.offered == 0, qPrintable(key.name));
    }
    // andika is not among the five offered, yet a child's saved settings may hold it, and it has
    // to go on being shown.
    const QHash<QString, QString> saved{{QStringLiteral("kroj"), QStringLiteral("andika")}};
    QCOMPARE(shownTypeface(applyOptionSettings(Options::defaults(), saved)), Typeface::Andika);
}

// The first two columns go in, the next two are what withReadingTypefaceApart makes of them, and
// the last is the typeface shown both before and after.
void OptionKeysTest::readingTypefaceApart_data()
{
    QTest::addColumn<Typeface>("typeface");
    QTest::addColumn<ReadingTypeface>("reading");
    QTest::addColumn<Typeface>("apartTypeface");
    QTest::addColumn<ReadingTypeface>("apartReading");
    QTest::addColumn<Typeface>("shown");
    QTest::newRow("none") << Typeface::Verdana << ReadingTypeface::None << Typeface::Verdana << ReadingTypeface::None
                          << Typeface::Verdana;
    QTest::newRow("reading over Verdana") << Typeface::Verdana << ReadingTypeface::Andika << Typeface::Verdana
                                          << ReadingTypeface::Andika << Typeface::Andika;
    // A reading typeface stored as the ordinary one moves to the reading option and leaves Default
    // behind, while Verdana in the rows above stays where it is.
    QTest::newRow("Andika as the typeface") << Typeface::Andika << ReadingTypeface::None << Typeface::Default
                                            << ReadingTypeface::Andika << Typeface::Andika;
    QTest::newRow("OpenDyslexic as the typeface") << Typeface::OpenDyslexic << ReadingTypeface::None
                                                  << Typeface::Default << ReadingTypeface::OpenDyslexic
                                                  << Typeface::OpenDyslexic;
    // The reading typeface chosen is what the words show, also over one
    // saved as the typeface.
    QTest::newRow("both") << Typeface::Andika << ReadingTypeface::OpenDyslexic << Typeface::Default
                          << ReadingTypeface::OpenDyslexic << Typeface::OpenDyslexic;
}

void OptionKeysTest::readingTypefaceApart()
{
    QFETCH(Typeface, typeface);
    QFETCH(ReadingTypeface, reading);
    QFETCH(Typeface, apartTypeface);
    QFETCH(ReadingTypeface, apartReading);
    QFETCH(Typeface, shown);
    OptionValues values;
    values.typeface = typeface;
    values.readingTypeface = reading;
    // Works on the values as given and returns the separated ones, so both can be compared below.
    const OptionValues apart = withReadingTypefaceApart(values);
    QCOMPARE(apart.typeface, apartTypeface);
    QCOMPARE(apart.readingTypeface, apartReading);
    QCOMPARE(shownTypeface(values), shown);
    // Separating the two must not alter what the child sees. In the "both" row Andika is dropped,
    // but OpenDyslexic was already shown over it, so the result is the same.
    QCOMPARE(shownTypeface(apart), shown);
}

// Runs the tests with a QCoreApplication and no display, so nothing tested here may need a window
// or a font. The moc file is included after it because the class with Q_OBJECT is defined in this
// source and not in a header.
QTEST_GUILESS_MAIN(OptionKeysTest)
#include "tst_option_keys.moc"
