/*
 * Holds one table that ties each stored option name to a field of OptionValues, and reads, writes
 * and checks option texts through it. Small builders fill an OptionKey with its words or limits
 * and a pair of functions, get and set, that reach the field as an int; makeKeys() lines the keys
 * up once, on first use. A text goes through findOptionKey() and parseOptionValue() to a checked
 * int, which set() then stores; optionValueText() goes the opposite way. set() itself checks
 * nothing, so a value has to pass parseOptionValue() first.
 */
#include "option_keys.h"

#include <algorithm>

namespace zd {

namespace {

OptionKey named(const QString &name, OptionKind kind, const QString &label)
{
    OptionKey key;
    key.name = name;
    key.kind = kind;
    key.label = label;
    return key;
}

// The pointer to member is copied into both functions, so they work on whichever OptionValues they
// are handed and hold no object of their own. Any value but 0 sets the field to true.
OptionKey yesNo(const char *name, const char *label, bool OptionValues::*field)
{
    OptionKey key = named(QString::fromUtf8(name), OptionKind::YesNo, QString::fromUtf8(label));
    key.get = [field](const OptionValues &values) { return values.*field ? 1 : 0; };
    key.set = [field](OptionValues &values, int value) { values.*field = value != 0; };
    return key;
}

// The words as stored and, in the same order, as a person reads them.
template <typename Enum>
OptionKey choice(const char *name, const char *label, Enum OptionValues::*field, QStringList words,
                 QStringList wordLabels)
{
    OptionKey key = named(QString::fromUtf8(name), OptionKind::Choice, QString::fromUtf8(label));
    key.choices = std::move(words);
    key.choiceLabels = std::move(wordLabels);
    // The enum's number serves as the index into choices, so the words must stand in the order of
    // the enumerators, which count from 0 without gaps: "srednie" is at index 1 and
    // LetterSize::Medium is 1. A word moved or inserted on one side only would give stored
    // settings another meaning without any error.
    key.get = [field](const OptionValues &values) { return static_cast<int>(values.*field); };
    key.set = [field](OptionValues &values, int value) { values.*field = static_cast<Enum>(value); };
    return key;
}

// The key placed in its window's group.
OptionKey in(OptionKey key, const char *group, OptionWindow window = OptionWindow::Settings)
{
    // The key comes in by value and goes out again, so that the builders can be nested. A key that
    // does not pass through here keeps an empty group and the settings window.
    key.group = QString::fromUtf8(group);
    key.window = window;
    return key;
}

OptionKey more(OptionKey key, const char *group) { return in(std::move(key), group, OptionWindow::MoreSettings); }

QList<OptionKey> makeKeys()
{
    QList<OptionKey> keys;
    keys << in(yesNo("nie-wypowiadaj-zdan", "Nie wypowiadaj zdań przy wejściu do zapytania",
                     &OptionValues::muteSentences),
               "Sposób prezentacji")
         << in(yesNo("bez-obrazkow", "Nie pokazuj obrazków", &OptionValues::hidePicture), "Sposób prezentacji")
         << in(yesNo("podpowiedz-glosowa", "Zezwalaj na uzyskiwanie podpowiedzi głosowej", &OptionValues::voiceHint),
               "Podpowiedzi")
         << in(yesNo("podpowiedz-pisemna", "Zezwalaj na uzyskiwanie podpowiedzi pisemnej", &OptionValues::textHint),
               "Podpowiedzi")
         << yesNo("pomijanie", "Zezwalaj na pominięcie obrazka bez układania zdania", &OptionValues::allowSkip);
    OptionKey threshold = named(QStringLiteral("prog-pominiecia"), OptionKind::Number,
                                QStringLiteral("Liczba wyrazów, od której wolno pominąć obrazek"));
    // Both limits must be set: with the 0 and 0 of a new OptionKey only zero would be accepted.
    threshold.minimum = 1;
    threshold.maximum = 18;
    threshold.get = [](const OptionValues &values) { return values.skipThreshold; };
    threshold.set = [](OptionValues &values, int value) { values.skipThreshold = value; };
    OptionKey typeface = choice("kroj", "Czcionka", &OptionValues::typeface,
                                {QStringLiteral("domyslna"), QStringLiteral("arial"), QStringLiteral("arial-black"),
                                 QStringLiteral("century-gothic"), QStringLiteral("verdana"),
                                 QStringLiteral("andika"), QStringLiteral("opendyslexic")},
                                {QStringLiteral("domyślna"), QStringLiteral("Arial"), QStringLiteral("Arial Black"),
                                 QStringLiteral("Century Gothic"), QStringLiteral("Verdana"),
                                 QStringLiteral("Andika"), QStringLiteral("OpenDyslexic")});
    // Settings saved before the key had its present name.
    typeface.formerNames = {QStringLiteral("czcionka")};
    // "Czcionka" offers five; Andika and OpenDyslexic are the reading
    // typefaces ("kroj-do-czytania"), which the windows show them as.
    typeface.offered = 5;
    keys << threshold
         << yesNo("bez-powtorzen", "Nie powtarzaj obrazków", &OptionValues::noRepeat)
         << in(yesNo("dociaganie", "Dociągaj wyrazy do linii poziomej", &OptionValues::snapToLine), "Dociąganie")
         << in(yesNo("sygnal-dociagniecia", "Sygnał dźwiękowy po dociągnięciu", &OptionValues::snapBeep),
               "Dociąganie")
         << in(choice("kolor-wyrazu", "Kolor przeciąganego wyrazu", &OptionValues::hoverColour,
                      {QStringLiteral("czarny"), QStringLiteral("zielony"), QStringLiteral("niebieski"),
                       QStringLiteral("kasztanowy"), QStringLiteral("czerwony")},
                      {QStringLiteral("czarny"), QStringLiteral("zielony"), QStringLiteral("niebieski"),
                       QStringLiteral("kasztanowy"), QStringLiteral("czerwony")}),
               "Kolor przeciąganego wyrazu")
         << in(choice("nagroda", "Nagroda", &OptionValues::reward,
                      {QStringLiteral("okrzyk"), QStringLiteral("oklaski"), QStringLiteral("brak")},
                      {QStringLiteral("okrzyk tryumfu"), QStringLiteral("oklaski"), QStringLiteral("bez nagrody")}),
               "Nagroda")
         << in(typeface, "Czcionka")
         << in(choice("wielkosc-liter", "Wielkość liter", &OptionValues::letterSize,
                      {QStringLiteral("male"), QStringLiteral("srednie"), QStringLiteral("duze")},
                      {QStringLiteral("małe"), QStringLiteral("średnie"), QStringLiteral("duże")}),
               "Wielkość liter");

    // "Więcej ustawień": every option beyond the settings window.
    keys << more(yesNo("duzy-ekran", "Duży ekran", &OptionValues::bigScreen), "Ekran")
         << more(yesNo("bez-bledow", "Bez błędów", &OptionValues::errorless), "Pomoc w ćwiczeniu")
         << more(yesNo("popraw-bledne", "Popraw tylko błędne słowa", &OptionValues::fixWrongOnly),
                 "Pomoc w ćwiczeniu")
         << more(yesNo("bez-wielkiej-litery", "Bez wielkiej litery i kropki", &OptionValues::noGiveaways),
                 "Pomoc w ćwiczeniu")
         << more(yesNo("powtarzaj-trudne", "Powtarzaj trudne", &OptionValues::repeatHard), "Pomoc w ćwiczeniu")
         << more(yesNo("podswietlanie", "Podświetlaj czytane słowa", &OptionValues::readAlong), "Czytanie")
         << more(yesNo("wielkie-litery", "Pisz WIELKIMI LITERAMI", &OptionValues::capitals), "Czytanie")
         << more(yesNo("sylaby", "Sylaby", &OptionValues::syllables), "Czytanie")
         << more(choice("kroj-do-czytania", "Krój do czytania", &OptionValues::readingTypeface,
                        {QStringLiteral("zaden"), QStringLiteral("andika"), QStringLiteral("opendyslexic")},
                        {QStringLiteral("żaden"), QStringLiteral("Andika"), QStringLiteral("OpenDyslexic")}),
                 "Czytanie")
         << more(choice("przelacznik", "Sterowanie przełącznikiem", &OptionValues::switchAccess,
                        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")},
                        {QStringLiteral("wyłączone"), QStringLiteral("jeden przełącznik"),
                         QStringLiteral("dwa przełączniki")}),
                 "Sterowanie przełącznikiem");
    OptionKey pace = named(QStringLiteral("tempo-przelacznika"), OptionKind::Number,
                           QStringLiteral("Tempo podświetlania (s)"));
    // The limits are in tenths, as the field is: 5 to 50 is written as 0.5 to 5 seconds.
    pace.minimum = 5;
    pace.maximum = 50;
    pace.scale = 10;
    pace.get = [](const OptionValues &values) { return values.switchTenths; };
    pace.set = [](OptionValues &values, int value) { values.switchTenths = value; };
    keys << more(pace, "Sterowanie przełącznikiem");
    return keys;
}

} // namespace

const QList<OptionKey> &optionKeys()
{
    // Built once and never changed, so the pointers that findOptionKey() gives out into this list
    // stay valid while the program runs.
    static const QList<OptionKey> keys = makeKeys();
    return keys;
}

const OptionKey *findOptionKey(const QString &name)
{
    for (const OptionKey &key : optionKeys()) {
        if (key.name == name || key.formerNames.contains(name))
            return &key;
    }
    return nullptr;
}

std::optional<int> parseOptionValue(const OptionKey &key, const QString &text)
{
    switch (key.kind) {
    case OptionKind::YesNo:
        if (text == QLatin1String("tak"))
            return 1;
        if (text == QLatin1String("nie"))
            return 0;
        return std::nullopt;
    case OptionKind::Number: {
        // Digits only: no sign, no spaces, no "0x"; in tenths, one decimal
        // after a point or a comma ("1.5", "1,5").
        QString digits = text;
        int value = 0;
        if (key.scale == 10) {
            // indexOf() gives -1 when a sign is absent, so the larger index is the last separator,
            // or -1 for none. With both signs, as in "1.5,2", the earlier one stays among the
            // digits and fails the digit test below.
            const qsizetype point = std::max(text.indexOf(u'.'), text.indexOf(u','));
            if (point >= 0) {
                // Exactly one character must follow the separator: "1.5" has it at index 1 of
                // length 3 and passes, while "1." and "1.50" are refused.
                if (point != text.size() - 2)
                    return std::nullopt;
                digits = text.left(point) + text.mid(point + 1);
            } else {
                // A whole number of units still has to become tenths: "2" turns into "20". An
                // empty text turns into "0", which the switch pace's minimum of 5 refuses.
                digits = text + u'0';
            }
        }
        // A number of up to nine digits fits an int, so toInt() cannot overflow. The separator is
        // already gone from digits, so a leading one is looked for in text; otherwise ".5" would
        // pass as 5. Zeros in front are allowed: "0.5" becomes "05", thus 5.
        if (digits.isEmpty() || digits.size() > 9 || text.startsWith(u'.') || text.startsWith(u',')
            || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        value = digits.toInt();
        if (value < key.minimum || value > key.maximum)
            return std::nullopt;
        return value;
    }
    case OptionKind::Choice: {
        const qsizetype index = key.choices.indexOf(text);
        if (index < 0)
            return std::nullopt;
        return int(index);
    }
    }
    return std::nullopt;
}

QString optionValueText(const OptionKey &key, int value)
{
    switch (key.kind) {
    case OptionKind::YesNo:
        return value ? QStringLiteral("tak") : QStringLiteral("nie");
    case OptionKind::Number:
        // A zero tenth is left out: 15 gives "1.5", 20 gives "2", and parseOptionValue() reads
        // both back to the same number. A point is written even if the text came with a comma.
        if (key.scale == 10)
            return value % 10 ? QStringLiteral("%1.%2").arg(value / 10).arg(value % 10) : QString::number(value / 10);
        return QString::number(value);
    case OptionKind::Choice:
        return key.choices.value(value);
    }
    return {};
}

QString allowedOptionValues(const OptionKey &key)
{
    switch (key.kind) {
    case OptionKind::YesNo:
        return QStringLiteral("tak lub nie");
    case OptionKind::Number:
        if (key.scale == 10)
            return QStringLiteral("liczba od %1 do %2, z jedną cyfrą po kropce")
                .arg(optionValueText(key, key.minimum), optionValueText(key, key.maximum));
        return QStringLiteral("liczba od %1 do %2").arg(key.minimum).arg(key.maximum);
    case OptionKind::Choice:
        // The last word is joined with "lub" and the others with commas, as in "male, srednie lub
        // duze". constLast() needs a list that is not empty.
        return key.choices.mid(0, key.choices.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" lub ")
            + key.choices.constLast();
    }
    return {};
}

bool checkOptionSetting(const QString &name, const QString &text, QString *error)
{
    const OptionKey *key = findOptionKey(name);
    if (!key) {
        *error = QStringLiteral("Nie ma ustawienia „%1”.").arg(name);
        return false;
    }
    // All three texts go into one arg() call, so a "%3" inside the given text is not taken for a
    // placeholder. *error is written on failure only, and must not be null then.
    if (!parseOptionValue(*key, text)) {
        *error = QStringLiteral("Ustawienie „%1” nie przyjmuje wartości „%2” (dozwolone: %3).")
                     .arg(name, text, allowedOptionValues(*key));
        return false;
    }
    return true;
}

OptionValues applyOptionSettings(const OptionValues &base, const QHash<QString, QString> &settings,
                                 QStringList *errors)
{
    OptionValues values = base;
    // A key's former name first, so that its present name, written later,
    // has the last word when both are stored.
    QList<QString> names = settings.keys();
    // QHash gives its keys in no fixed order, so the former names are moved to the front: with
    // czcionka=arial and kroj=verdana the result is Verdana. An unknown name has no key, stays in
    // the second part and is reported below.
    std::stable_partition(names.begin(), names.end(), [](const QString &name) {
        const OptionKey *key = findOptionKey(name);
        return key && key->name != name;
    });
    for (const QString &name : names) {
        const QString &text = settings.value(name);
        QString error;
        // A refused value leaves the field as it was: if the text for "kroj" is wrong but the one
        // for "czcionka" is right, the latter stands.
        if (!checkOptionSetting(name, text, &error)) {
            if (errors)
                errors->append(error);
            continue;
        }
        const OptionKey *key = findOptionKey(name);
        // The check has passed, so the key exists and the parse gives a value; neither needs
        // testing again.
        key->set(values, *parseOptionValue(*key, text));
    }
    return values;
}

} // namespace zd
