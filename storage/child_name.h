#pragma once
// A child's name: what may be one, when two names are the same child, and
// how a name of any kind is printed where a line or a terminal reads it.

#include <QString>

#include <optional>

namespace zd {

// The longest name, in characters (Unicode code points, composed).
inline constexpr int ChildNameMaxLength = 40;

// The name as it is kept: without spaces at its ends, each run of spaces
// inside it one space, in composed Unicode form (NFC). Refused, empty with
// a Polish reason in *reason, when it is empty, longer than
// ChildNameMaxLength, or holds a character that is not shown as a letter
// of its own: a control character (a line break, a tab, the escape that
// starts a terminal's sequences), a format or zero-width character, a mark
// that turns the direction of the text, a line or paragraph separator, a
// private-use or unassigned code point, or any other character Unicode
// says to show as nothing (Default_Ignorable_Code_Point).
std::optional<QString> checkChildName(const QString &name, QString *reason);

// Two names are one child's when they differ only in letter case, Unicode
// form or the compatibility forms of their letters ("Ola", "OLA", "ola" and
// "Ｏｌａ"): their keys, compatibility-composed and case-folded, are equal.
QString childNameKey(const QString &name);
bool sameChildName(const QString &a, const QString &b);

// Any text (a name kept before names were checked, a folder) made safe for
// one field of a line: a backslash written as "\\", a tab, a line feed and
// a carriage return as "\t", "\n", "\r", and every other character that
// checkChildName() refuses as "\u{XXXX}", its code point in hexadecimal.
// A checked name without a backslash is printed as it is.
QString printableText(const QString &text);

}  // namespace zd
