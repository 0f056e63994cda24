#pragma once
// The options as a child's settings keep them: one text key per option, in
// lower case with hyphens ("wielkosc-liter"), and a text value ("tak",
// "nie", a whole number, or one of the option's words). The editor's
// command line writes them and the exercise reads them with this one table.

#include "options.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zd {

enum class OptionKind { YesNo, Number, Choice };

// The window that shows an option: the settings window, or "Więcej
// ustawień" for every option beyond it.
enum class OptionWindow { Settings, MoreSettings };

struct OptionKey
{
    QString name;          // "bez-powtorzen"
    // Names the key had before; read as this key, never written.
    QStringList formerNames;
    OptionKind kind = OptionKind::YesNo;
    QString label;         // the option as the settings window names it (Polish)
    int minimum = 0;       // Number: the smallest value allowed
    int maximum = 0;       // Number: the largest value allowed
    // Number: 10 when the value is written in units with one decimal
    // ("1.5" seconds) and kept in tenths (15); 1 for whole numbers.
    int scale = 1;
    QStringList choices;   // Choice: the words, in the order of the enum's values
    QStringList choiceLabels;  // Choice: each word as a person reads it ("średnie"), in the same order
    // Choice: the windows offer the first `offered` words (0: all of them);
    // the others are still read, and taken on the command line.
    int offered = 0;
    // Where the windows show the option, and the title of its group there
    // ("Podpowiedzi"; empty: outside any group). The editor's dialog of a
    // child's settings lays its controls out by these.
    OptionWindow window = OptionWindow::Settings;
    QString group;
    // The value of this option in OptionValues as an integer: 0/1 for
    // YesNo, the number, or the index of the word in choices.
    std::function<int(const OptionValues &)> get;
    std::function<void(OptionValues &, int)> set;
};

// Every key, in the order of the settings window and then of "Więcej
// ustawień", each window's keys group by group.
const QList<OptionKey> &optionKeys();
// The key of that name, or of that former name; nullptr when there is none.
const OptionKey *findOptionKey(const QString &name);

// The value's integer (see OptionKey::get); empty when the text is not one
// of the key's values.
std::optional<int> parseOptionValue(const OptionKey &key, const QString &text);
// The value as stored: "tak"/"nie", the number, or the word.
QString optionValueText(const OptionKey &key, int value);
// The values the key takes, for a person: "tak lub nie",
// "liczba od 1 do 18", "mala, srednia lub duza".
QString allowedOptionValues(const OptionKey &key);

// Checks one key and value; false with a Polish reason in *error when the
// key is unknown or the value not one of its values.
bool checkOptionSetting(const QString &name, const QString &text, QString *error);

// The options with a child's settings applied over base. A pair that does
// not pass checkOptionSetting() is left out, its reason added to *errors
// (when given); the others still apply.
OptionValues applyOptionSettings(const OptionValues &base, const QHash<QString, QString> &settings,
                                 QStringList *errors = nullptr);

} // namespace zd
