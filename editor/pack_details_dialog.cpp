/*
 * Asks for a pack's title and author before an export. The constructor builds the form and ties
 * the OK button to the title field, so the dialog cannot be confirmed by it while the title is
 * blank. title() and author() read the fields at the time of the call, without spaces at the ends.
 */
#include "pack_details_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zd {

PackDetailsDialog::PackDetailsDialog(const QString &title, const QString &author, QWidget *parent)
    : QDialog(parent), m_title(new QLineEdit(title, this)), m_author(new QLineEdit(author, this))
{
    setObjectName(QStringLiteral("DSzczegolyPakietu"));
    setWindowTitle(QStringLiteral("Eksportuj pakiet"));
    m_title->setObjectName(QStringLiteral("ETytul"));
    m_author->setObjectName(QStringLiteral("EAutor"));
    m_author->setPlaceholderText(QStringLiteral("np. Pani Ania, klasa 1b"));
    auto *about = new QLabel(QStringLiteral("Tytuł i autora zobaczy ten, kto otworzy pakiet. Od tytułu pochodzi nazwa "
                                            "pliku i biblioteki, którą pakiet stanie się u niego."),
                             this);
    about->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Tytuł:"), m_title);
    form->addRow(QStringLiteral("&Autor:"), m_author);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    // Only the labels change; the buttons keep their roles, so accepted and rejected still come
    // from them.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Dalej…"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Spaces alone count as no title: "   " trims to nothing and turns the button off.
    const auto needTitle = [this, buttons] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_title->text().trimmed().isEmpty());
    };
    connect(m_title, &QLineEdit::textChanged, this, needTitle);
    // Called once by hand, because textChanged is not sent for the text the field was constructed
    // with.
    needTitle();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Typing at once replaces the whole proposed title.
    m_title->selectAll();
    setMinimumWidth(420);
}

QString PackDetailsDialog::title() const
{
    return m_title->text().trimmed();
}

// May be empty, as the author, unlike the title, is not required.
QString PackDetailsDialog::author() const
{
    return m_author->text().trimmed();
}

}  // namespace zd
