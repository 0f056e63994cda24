/*
 * Turns a whole number of tenths into text with a decimal comma and back, and judges typed text by
 * the same conversion, so that the range is compared in tenths.
 */
#include "tenths_spin_box.h"

#include <QRegularExpression>

namespace zd {

TenthsSpinBox::TenthsSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    setSingleStep(5);
}

QString TenthsSpinBox::textFromValue(int value) const
{
    return QStringLiteral("%1,%2").arg(value / 10).arg(value % 10);
}

int TenthsSpinBox::valueFromText(const QString &text) const
{
    QString digits = cleanText();
    if (digits.isEmpty())
        digits = text;
    digits.replace(u'.', u',');
    const qsizetype comma = digits.indexOf(u',');
    if (comma < 0)
        return digits.toInt() * 10;
    // Only one digit after the comma counts: "1,5" gives 10 + 5 = 15, and "1," gives 10.
    return digits.left(comma).toInt() * 10 + digits.mid(comma + 1, 1).toInt();
}

QValidator::State TenthsSpinBox::validate(QString &text, int &) const
{
    static const QRegularExpression whole(QStringLiteral("^\\d+([.,]\\d)?$"));
    static const QRegularExpression partial(QStringLiteral("^\\d*[.,]?$"));
    if (whole.match(text).hasMatch()) {
        const int value = valueFromText(text);
        // Out of range is Intermediate, not Invalid, so that typing can go on.
        return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }
    return partial.match(text).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

} // namespace zd
