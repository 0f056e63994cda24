#pragma once
// "Drukuj karty pracy": which pictures of the library to print, and how:
// worksheets or the little book, the typeface, capitals, and the pictures'
// extra words as cards. What is then done with the choice is the caller's.

#include "worksheet.h"

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class WorksheetDialog;
}

namespace zd {

struct LibraryPicture;

class WorksheetDialog : public QDialog {
    Q_OBJECT
public:
    // What exec() returns besides Rejected: "Zapisz PDF…" accepts, and
    // "Drukuj…" (BDrukuj) ends it with Print.
    enum Result { SavePdf = QDialog::Accepted, Print };

    // The pictures offered, all chosen to start with.
    explicit WorksheetDialog(const QList<LibraryPicture> &pictures, QWidget *parent = nullptr);
    ~WorksheetDialog() override;

    // The file names of the chosen pictures, in the list's order.
    QStringList chosenPictures() const;
    // The choices made (the seed left as it is).
    PrintOptions options() const;

private slots:
    void BWszystkieClick();
    void BZadneClick();
    void BDrukujClick();
    void RBKartyToggle();
    void ListaZdjecChange();

private:
    void setAllChecked(bool checked);

    std::unique_ptr<Ui::WorksheetDialog> ui;
};

}  // namespace zd
