#pragma once
// A number field whose value is kept in tenths (15) and shown and typed as
// a number with one decimal in the Polish way ("1,5"); a point is taken
// for the comma too.

#include <QSpinBox>

namespace zd {

class TenthsSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit TenthsSpinBox(QWidget *parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;
};

} // namespace zd
