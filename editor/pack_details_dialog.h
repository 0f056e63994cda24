#pragma once
// "Eksportuj pakiet": the title and the author a pack is written with. The
// title is what the one who opens the pack sees first, and names the file
// and the library the pack becomes.

#include <QDialog>

class QLineEdit;

namespace zd {

class PackDetailsDialog : public QDialog {
    Q_OBJECT
public:
    PackDetailsDialog(const QString &title, const QString &author, QWidget *parent = nullptr);

    QString title() const;
    QString author() const;

private:
    QLineEdit *m_title;
    QLineEdit *m_author;
};

}  // namespace zd
