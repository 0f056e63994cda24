#include "child_name.h"

#include <QChar>
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

namespace zd {

namespace {

// Unicode's Default_Ignorable_Code_Point (DerivedCoreProperties.txt): code
// points that a font shows as nothing when it cannot show them otherwise;
// and the braille pattern without dots, which is blank too.
constexpr std::array<std::pair<char32_t, char32_t>, 18> Blank{{
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}, {0x2800, 0x2800},
}};

// A code point as Unicode writes it, "200B".
QString hex(char32_t c)
{
    return QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

// A character that is no letter a reader sees: controls, format and
// zero-width characters, direction marks, separators of lines and
// paragraphs, private and unassigned code points, and the ignorable ones.
bool isHidden(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    return std::any_of(Blank.begin(), Blank.end(),
                       [c](const auto &range) { return c >= range.first && c <= range.second; });
}

// The name in composed form, spaces of every width made one plain space
// between words and none at the ends.
QString tidy(const QString &name)
{
    QString spaced = name.normalized(QString::NormalizationForm_C);
    for (QChar &c : spaced) {
        if (c.category() == QChar::Separator_Space)
            c = u' ';
    }
    return spaced.split(u' ', Qt::SkipEmptyParts).join(u' ');
}

}  // namespace

std::optional<QString> checkChildName(const QString &name, QString *reason)
{
    const QString tidied = tidy(name);
    if (tidied.isEmpty()) {
        *reason = QStringLiteral("Imię dziecka nie może być puste.");
        return std::nullopt;
    }
    const QList<uint> codePoints = tidied.toUcs4();
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        if (isHidden(codePoints.at(i))) {
            *reason = QStringLiteral("Imię dziecka nie może zawierać znaków sterujących ani niewidocznych (końca "
                                     "wiersza, tabulatora, znaków zerowej szerokości, zmiany kierunku tekstu), a na "
                                     "%1. miejscu jest znak U+%2.")
                          .arg(i + 1)
                          .arg(hex(codePoints.at(i)));
            return std::nullopt;
        }
    }
    if (codePoints.size() > ChildNameMaxLength) {
        *reason = QStringLiteral("Imię dziecka jest za długie: może mieć najwyżej %1 znaków.").arg(ChildNameMaxLength);
        return std::nullopt;
    }
    return tidied;
}

QString childNameKey(const QString &name)
{
    return tidy(name).normalized(QString::NormalizationForm_KC).toCaseFolded().normalized(QString::NormalizationForm_KC);
}

bool sameChildName(const QString &a, const QString &b)
{
    return childNameKey(a) == childNameKey(b);
}

QString printableText(const QString &text)
{
    QString printable;
    printable.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\\')
            printable += QStringLiteral("\\\\");
        else if (c == U'\t')
            printable += QStringLiteral("\\t");
        else if (c == U'\n')
            printable += QStringLiteral("\\n");
        else if (c == U'\r')
            printable += QStringLiteral("\\r");
        else if (isHidden(c))
            printable += QStringLiteral("\\u{%1}").arg(hex(c));
        else
            printable += QString::fromUcs4(&c, 1);
    }
    return printable;
}

}  // namespace zd
