#pragma once
// Choosing the picture a child is known by: every colour and every drawing
// as a big button, and the one chosen shown bigger still.

#include <QDialog>
#include <QString>

class QAbstractButton;
class QButtonGroup;
class QLabel;

namespace zd {

class ChildPictureDialog : public QDialog
{
    Q_OBJECT
public:
    // `current` is chosen at the start (when it is one of the pictures).
    explicit ChildPictureDialog(const QString &current, QWidget *parent = nullptr);

    QString chosenPicture() const { return m_chosen; }
    // The button of a picture ("#e53935", "slonce"), or nullptr.
    QAbstractButton *buttonFor(const QString &picture) const;

    static constexpr int ButtonPictureSide = 72;
    static constexpr int PreviewSide = 160;

private:
    void choose(const QString &picture);

    QButtonGroup *m_group;
    QLabel *m_preview;
    QLabel *m_name;
    QAbstractButton *m_ok = nullptr;
    QString m_chosen;
};

} // namespace zd
