/*
 * Lets the user tick pictures and print settings, and turns them into file names and PrintOptions
 * for the caller. The constructor fills the widgets, connects them, then sets their first state.
 * From then on a changed tick, by hand or through the all and none buttons, runs ListaZdjecChange,
 * which allows saving and printing while at least one picture is ticked.
 */
#include "worksheet_dialog.h"

#include "library.h"
#include "option_keys.h"
#include "ui_worksheet_dialog.h"

#include <QPushButton>

namespace zd {

WorksheetDialog::WorksheetDialog(const QList<LibraryPicture> &pictures, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::WorksheetDialog>())
{
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Zapisz PDF…"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    QPushButton *print = ui->buttonBox->addButton(QStringLiteral("D&rukuj…"), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("BDrukuj"));
    connect(print, &QPushButton::clicked, this, &WorksheetDialog::BDrukujClick);
    for (const LibraryPicture &picture : pictures) {
        auto *item = new QListWidgetItem(picture.sentence, ui->ListaZdjec);
        item->setData(Qt::UserRole, picture.fileName);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // The typefaces the exercise offers, under the names its settings give.
    const OptionKey *typefaces = findOptionKey(QStringLiteral("kroj"));
    // The item's data is the label's index, which options() casts to Typeface, so the labels must
    // follow the enum's values. The first label must not be empty.
    for (qsizetype i = 0; i < typefaces->choiceLabels.size(); ++i) {
        QString label = typefaces->choiceLabels.at(i);
        if (i == 0)
            label[0] = label.at(0).toUpper();
        ui->CBKroj->addItem(label, int(i));
    }
    ui->CBKroj->setCurrentIndex(ui->CBKroj->findData(int(Typeface::Andika)));

    connect(ui->BWszystkie, &QPushButton::clicked, this, &WorksheetDialog::BWszystkieClick);
    connect(ui->BZadne, &QPushButton::clicked, this, &WorksheetDialog::BZadneClick);
    connect(ui->RBKarty, &QRadioButton::toggled, this, &WorksheetDialog::RBKartyToggle);
    // Connected after the list is filled, so that adding the items does not run the slot.
    connect(ui->ListaZdjec, &QListWidget::itemChanged, this, &WorksheetDialog::ListaZdjecChange);
    RBKartyToggle();
    ListaZdjecChange();
}

// Defined here, where Ui::WorksheetDialog is a complete type, as unique_ptr needs to delete it.
WorksheetDialog::~WorksheetDialog() = default;

QStringList WorksheetDialog::chosenPictures() const
{
    QStringList chosen;
    for (int i = 0; i < ui->ListaZdjec->count(); ++i) {
        const QListWidgetItem *item = ui->ListaZdjec->item(i);
        if (item->checkState() == Qt::Checked)
            chosen.append(item->data(Qt::UserRole).toString());
    }
    return chosen;
}

PrintOptions WorksheetDialog::options() const
{
    PrintOptions options;
    options.kind = ui->RBKsiazeczka->isChecked() ? PrintKind::Book : PrintKind::Worksheets;
    options.typeface = static_cast<Typeface>(ui->CBKroj->currentData().toInt());
    options.capitals = ui->CBWielkie->isChecked();
    // A disabled box keeps its tick, so the kind is tested too.
    options.extraWords = options.kind == PrintKind::Worksheets && ui->CBDodatkowe->isChecked();
    return options;
}

void WorksheetDialog::BWszystkieClick()
{
    setAllChecked(true);
}

void WorksheetDialog::BZadneClick()
{
    setAllChecked(false);
}

void WorksheetDialog::BDrukujClick()
{
    done(Print);
}

void WorksheetDialog::setAllChecked(bool checked)
{
    // A tick that really changes emits itemChanged: clearing three ticked pictures runs
    // ListaZdjecChange three times, and the last run disables the buttons.
    for (int i = 0; i < ui->ListaZdjec->count(); ++i)
        ui->ListaZdjec->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void WorksheetDialog::RBKartyToggle()
{
    // The book has no cards.
    ui->CBDodatkowe->setEnabled(ui->RBKarty->isChecked());
}

void WorksheetDialog::ListaZdjecChange()
{
    const bool any = !chosenPictures().isEmpty();
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(any);
    // Found by the name given in the constructor, which must be set before the first call.
    findChild<QPushButton *>(QStringLiteral("BDrukuj"))->setEnabled(any);
}

}  // namespace zd
