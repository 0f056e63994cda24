/*
 * Lets one picture be picked from a grid of checkable buttons, colours first and drawings after
 * them. The constructor builds the preview, the grid and the button box, then hands the starting
 * picture to choose(). From then on a click goes to choose(), which records the picture, redraws
 * the preview with its caption and enables the OK button. The caller reads the result from
 * chosenPicture() once the dialog is accepted.
 */
#include "child_picture_dialog.h"

#include "child_picture.h"
#include "child_store.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zd {

namespace {

constexpr int Columns = 6;

// What a picture is called under the big one: a drawing's name, or
// "kolor" for a colour.
QString pictureName(const QString &picture)
{
    for (const ChildDrawing &drawing : childDrawings()) {
        if (drawing.name == picture)
            return drawing.label;
    }
    // Whatever matches no drawing counts as a colour, so an unknown name gets this caption too.
    return QStringLiteral("kolor");
}

} // namespace

ChildPictureDialog::ChildPictureDialog(const QString &current, QWidget *parent)
    : QDialog(parent)
    , m_group(new QButtonGroup(this))
    , m_preview(new QLabel(this))
    , m_name(new QLabel(this))
{
    setObjectName(QStringLiteral("ObrazekDziecka"));
    setWindowTitle(QStringLiteral("Obrazek dziecka"));
    m_group->setExclusive(true);

    auto *layout = new QVBoxLayout(this);
    m_preview->setObjectName(QStringLiteral("LPodglad"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(PreviewSide, PreviewSide);
    layout->addWidget(m_preview);
    m_name->setObjectName(QStringLiteral("LNazwa"));
    m_name->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_name);

    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    const qreal ratio = devicePixelRatioF();
    QStringList pictures = childColours();
    for (const ChildDrawing &drawing : childDrawings())
        pictures.append(drawing.name);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QString picture = pictures.at(i);
        auto *button = new QToolButton(this);
        // The # of a colour is dropped from the object name: "#e53935" gives BObrazek_e53935.
        button->setObjectName(QStringLiteral("BObrazek_") + QString(picture).remove(u'#'));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(QIcon(childPicturePixmap(picture, ButtonPictureSide, ratio)));
        button->setIconSize(QSize(ButtonPictureSide, ButtonPictureSide));
        button->setToolTip(pictureName(picture));
        // Keeps the full name, # included, for buttonFor() to compare with.
        button->setProperty("picture", picture);
        m_group->addButton(button);
        // Fills the grid row by row: with six columns, index 7 lands in row 1, column 1.
        grid->addWidget(button, int(i) / Columns, int(i) % Columns);
        connect(button, &QToolButton::clicked, this, [this, picture] { choose(picture); });
    }
    layout->addLayout(grid);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("Wybierz"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Has to come after the button box, because choose() uses m_ok. setChecked() does not emit
    // clicked, so choose() is called directly.
    if (QAbstractButton *button = buttonFor(current)) {
        button->setChecked(true);
        choose(current);
    } else {
        // With no valid starting picture nothing is chosen yet; the first click enables the button
        // through choose().
        m_ok->setEnabled(false);
    }
}

QAbstractButton *ChildPictureDialog::buttonFor(const QString &picture) const
{
    for (QAbstractButton *button : m_group->buttons()) {
        if (button->property("picture").toString() == picture)
            return button;
    }
    return nullptr;
}

void ChildPictureDialog::choose(const QString &picture)
{
    // Changes with the click, not with OK, so after Cancel chosenPicture() still gives the last
    // picture clicked.
    m_chosen = picture;
    m_preview->setPixmap(childPicturePixmap(picture, PreviewSide, devicePixelRatioF()));
    m_name->setText(pictureName(picture));
    m_ok->setEnabled(true);
}

} // namespace zd
