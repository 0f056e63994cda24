#include "sentence_dialog.h"

#include "library.h"
#include "sentence_check.h"
#include "ui_sentence_dialog.h"
#include "sentence.h"

#include <QPushButton>

namespace zd {

SentenceDialog::SentenceDialog(const QImage &picture, const QString &caption, const QString &sentence,
                               const QString &acceptText, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::SentenceDialog>()), m_longestFileName(UsualLongestFileName)
{
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(acceptText);
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->EZdanie, &QLineEdit::textChanged, this, &SentenceDialog::EZdanieChange);

    if (!picture.isNull())
        ui->LObrazek->setPixmap(QPixmap::fromImage(picture));
    ui->LPlik->setText(caption);
    QFont large = ui->EZdanie->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    ui->EZdanie->setFont(large);
    ui->EZdanie->setText(sentence);
    EZdanieChange(sentence);
    ui->EZdanie->setFocus();
}

SentenceDialog::~SentenceDialog() = default;

void SentenceDialog::setLongestFileName(int bytes)
{
    m_longestFileName = bytes;
    EZdanieChange(ui->EZdanie->text());
}

void SentenceDialog::offerSkip()
{
    QPushButton *skip = ui->buttonBox->addButton(QStringLiteral("&Pomiń to zdjęcie"), QDialogButtonBox::RejectRole);
    skip->setObjectName(QStringLiteral("BPomin"));
    connect(skip, &QPushButton::clicked, this, [this] {
        m_skipped = true;
        reject();
    });
}

QString SentenceDialog::sentence() const
{
    return tidySentence(ui->EZdanie->text());
}

QString SentenceDialog::previewHtml(const QString &sentence)
{
    QString html;
    for (const QString &word : splitSentence(pictureFileName(sentence)))
        html += QStringLiteral("<span style=\"background-color:#fff4c2;\">&nbsp;%1&nbsp;</span>&nbsp;&nbsp; ")
                    .arg(word.toHtmlEscaped());
    return html;
}

void SentenceDialog::EZdanieChange(const QString &text)
{
    const QString sentence = tidySentence(text);
    const SentenceCheck check = checkNewSentence(sentence, m_longestFileName);
    const bool good = check.fault == SentenceFault::None;
    ui->LProblem->setText(sentenceFaultText(check));
    // Nothing typed yet is no fault: the hint is not shown in red.
    ui->LProblem->setStyleSheet(check.fault == SentenceFault::Empty ? QString() : QStringLiteral("color: #b00020;"));
    ui->LPodglad->setText(good ? QStringLiteral("<b>Wyrazy do ułożenia:</b> ") + previewHtml(sentence) : QString());
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(good);
}

}  // namespace zd
