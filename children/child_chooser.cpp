/*
 * Shows the dialog that asks who exercises: one picture button per child in the order given, then
 * a guest button, in a scrolling grid sized to the screen area passed in. The constructor does the
 * whole layout. A click stores the choice, either a child or the guest flag, and then accepts the
 * dialog, so the choice is already set when the dialog closes. Buttons are found again by object
 * name, built from the child's id, so makeButton's callers and buttonFor must keep the same
 * naming.
 */
#include "child_chooser.h"

#include "child_name.h"
#include "child_picture.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zd {

QPixmap guestPicturePixmap(int side, qreal devicePixelRatio)
{
    // The pixmap has side times ratio real pixels, but once the ratio is set the painter works in
    // logical units: side 100 at ratio 2 gives 200 pixels, drawn in coordinates 0 to 100.
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline straddles the disc's edge, so the inset keeps it whole: at side 100 the disc
    // runs from 2 to 98 and its 2-wide pen reaches 1 and 99.
    const QRectF disc(side * 0.02, side * 0.02, side * 0.96, side * 0.96);
    painter.setPen(QPen(QColor(QStringLiteral("#9e9e9e")), side * 0.02));
    painter.setBrush(QColor(QStringLiteral("#eeeeee")));
    painter.drawEllipse(disc);
    QFont font = painter.font();
    font.setPixelSize(int(side * 0.6));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#757575")));
    painter.drawText(disc, Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

ChildChooser::ChildChooser(const QList<Child> &children, const QRect &available, QWidget *parent)
    : QDialog(parent)
    , m_children(children)
{
    setObjectName(QStringLiteral("KtoCwiczy"));
    setWindowTitle(QStringLiteral("Kto ćwiczy?"));

    auto *layout = new QVBoxLayout(this);
    auto *question = new QLabel(QStringLiteral("Kto ćwiczy?"), this);
    question->setObjectName(QStringLiteral("LPytanie"));
    QFont questionFont = question->font();
    questionFont.setPointSize(30);
    questionFont.setBold(true);
    question->setFont(questionFont);
    question->setAlignment(Qt::AlignCenter);
    layout->addWidget(question);

    const int spacing = 16;
    // One more than the children, for the guest.
    const int count = int(children.size()) + 1;
    // At least one column, even on a very narrow screen, since the count is divided by below.
    const int fitting = std::max(1, (available.width() - 80) / (ButtonSide + spacing));
    const int columns = std::min(count, fitting);

    auto *grid = new QWidget;
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setSpacing(spacing);
    const qreal ratio = devicePixelRatioF();
    int index = 0;
    for (const Child &child : children) {
        // A name kept before names were checked shows what it holds.
        QAbstractButton *button = makeButton(printableText(child.name),
                                             childPicturePixmap(child.picture, PictureSide, ratio),
                                             QStringLiteral("BDziecko_%1").arg(child.id));
        // The child is captured by value, because the click comes after the constructor's list
        // reference may be gone.
        connect(button, &QAbstractButton::clicked, this, [this, child] {
            m_chosen = child;
            m_guest = false;
            accept();
        });
        gridLayout->addWidget(button, index / columns, index % columns);
        ++index;
    }
    QAbstractButton *guest = makeButton(QStringLiteral("Gość"), guestPicturePixmap(PictureSide, ratio),
                                        QStringLiteral("BGosc"));
    connect(guest, &QAbstractButton::clicked, this, [this] {
        m_chosen.reset();
        m_guest = true;
        accept();
    });
    // After the loop the index equals the number of children, so the guest takes the next free
    // cell: with 4 children in 3 columns, row 1, column 1.
    gridLayout->addWidget(guest, index / columns, index % columns);

    // A class of thirty scrolls; a family of three sits in the middle.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Dzieci"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the grid, which brings the buttons into the dialog's
    // object tree.
    scroll->setWidget(grid);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroll, 1);

    // Rounds up: 5 buttons in 3 columns make (5 + 2) / 3 = 2 rows.
    const int rows = (count + columns - 1) / columns;
    const QSize gridSize = grid->sizeHint();
    const int height = std::min(available.height() - 60, question->sizeHint().height() + gridSize.height() + 60);
    resize(std::min(available.width() - 40, gridSize.width() + 60 + (rows > 3 ? 20 : 0)), height);
    // buttonFor searches the dialog's tree, so this must follow setWidget above; earlier it would
    // return null.
    if (!children.isEmpty())
        buttonFor(children.first().id)->setFocus(Qt::OtherFocusReason);
}

// The button is returned without a parent; adding it to the grid's layout gives it an owner.
QAbstractButton *ChildChooser::makeButton(const QString &name, const QPixmap &picture, const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(PictureSide, PictureSide));
    button->setText(name);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setFixedSize(ButtonSide, ButtonSide + 20);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::StrongFocus);
    QFont font = button->font();
    font.setPointSize(20);
    font.setBold(true);
    button->setFont(font);
    // A long name is shortened with an ellipsis rather than widening one
    // button; the whole name is in its tooltip.
    const QFontMetrics metrics(font);
    button->setText(metrics.elidedText(name, Qt::ElideRight, ButtonSide - 16));
    return button;
}

// Id 0 stands for the guest; an id with no button gives null.
QAbstractButton *ChildChooser::buttonFor(qint64 childId) const
{
    const QString name = childId == 0 ? QStringLiteral("BGosc") : QStringLiteral("BDziecko_%1").arg(childId);
    return findChild<QAbstractButton *>(name);
}

} // namespace zd
