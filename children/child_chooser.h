#pragma once
// "Kto ćwiczy?": the children's pictures and names as big buttons a
// five-year-old can tap, and "Gość" for someone who plays without
// anything being kept.

#include "child_store.h"

#include <QDialog>
#include <QList>

#include <optional>

class QAbstractButton;

namespace zd {

class ChildChooser : public QDialog
{
    Q_OBJECT
public:
    // `available` is the part of the screen the window may take; the
    // buttons are laid out in as many columns as fit in it.
    ChildChooser(const QList<Child> &children, const QRect &available, QWidget *parent = nullptr);

    // After exec(): Accepted with a child chosen or the guest, Rejected
    // when the window was closed without a choice.
    bool guestChosen() const { return m_guest; }
    std::optional<Child> chosenChild() const { return m_chosen; }

    // The button of a child (by the child's id), or of the guest (0).
    QAbstractButton *buttonFor(qint64 childId) const;

    static constexpr int ButtonSide = 200;  // logical pixels, a picture and a name
    static constexpr int PictureSide = 132;

private:
    QAbstractButton *makeButton(const QString &name, const QPixmap &picture, const QString &objectName);

    QList<Child> m_children;
    std::optional<Child> m_chosen;
    bool m_guest = false;
};

// The guest's picture: a grey disc with a question mark.
QPixmap guestPicturePixmap(int side, qreal devicePixelRatio = 1.0);

} // namespace zd
