/*
 * Lets the user type the sentence for a picture, with extra words and other accepted word orders.
 * A change of the sentence runs EZdanieChange(), which checks it, sets m_sentenceGood, refills the
 * chips and calls showExtras(); that in turn ends in updateAccept(), so the OK button follows what
 * is typed. m_orders keeps the orders even while they do not fit the sentence, and extras()
 * filters them when asked. A non-empty m_extrasProblem locks the extras and makes extras() return
 * nothing, while the sentence can still be edited.
 */
#include "sentence_dialog.h"

#include "library.h"
#include "sentence_check.h"
#include "ui_sentence_dialog.h"
#include "sentence.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

namespace zd {

namespace {

// A chip's padding and border, as the style sheet below draws them; the
// border is as wide chosen or not, so that choosing a chip never leaves
// its word less room.
constexpr int ChipPaddingX = 8;
constexpr int ChipPaddingY = 2;
constexpr int ChipBorder = 2;

}  // namespace

SentenceDialog::SentenceDialog(const QImage &picture, const QString &caption, const QString &sentence,
                               const QString &acceptText, QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::SentenceDialog>()),
      m_longestFileName(UsualLongestFileName)
{
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(acceptText);
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->EZdanie, &QLineEdit::textChanged, this, &SentenceDialog::EZdanieChange);
    connect(ui->EDodatkowe, &QLineEdit::textChanged, this, &SentenceDialog::EDodatkoweChange);
    connect(ui->BWlewo, &QToolButton::clicked, this, &SentenceDialog::BWlewoClick);
    connect(ui->BWprawo, &QToolButton::clicked, this, &SentenceDialog::BWprawoClick);
    connect(ui->BDodajSzyk, &QPushButton::clicked, this, &SentenceDialog::BDodajSzykClick);
    connect(ui->BUsunSzyk, &QPushButton::clicked, this, &SentenceDialog::BUsunSzykClick);
    connect(ui->ListaSzykow, &QListWidget::itemSelectionChanged, this,
            [this] { ui->BUsunSzyk->setEnabled(!ui->ListaSzykow->selectedItems().isEmpty()); });
    // The words as chips, like the labels the child moves.
    ui->ListaSzyk->setStyleSheet(
        QStringLiteral("QListWidget { background: palette(base); }"
                       "QListWidget::item { background-color: #fff4c2; color: black; border: %1px solid #c9b458;"
                       " border-radius: 5px; padding: %2px %3px; }"
                       "QListWidget::item:selected { background-color: #ffd54f; border: %1px solid #8d6e00; }")
            .arg(ChipBorder)
            .arg(ChipPaddingY)
            .arg(ChipPaddingX));
    // A word cut to an ellipsis could not be recognised; fillChips() makes the chips wide enough
    // for their words instead.
    ui->ListaSzyk->setTextElideMode(Qt::ElideNone);
    ui->BUsunSzyk->setEnabled(false);

    // The photo shown whole (FittedPicture): at its own size where there is
    // room, smaller where the screen leaves less.
    if (!picture.isNull())
        ui->LObrazek->setPixmap(QPixmap::fromImage(picture));
    ui->LPlik->setText(caption);
    QFont large = ui->EZdanie->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    ui->EZdanie->setFont(large);
    ui->EZdanie->setText(sentence);
    // Called directly because setText() emits textChanged only when the text differs. With an
    // empty sentence nothing would be emitted, and the hint, the chips and the OK button would not
    // be set up.
    EZdanieChange(sentence);
    ui->EZdanie->setFocus();
}

// The unknown entries and the word timings are not shown in the dialog; they are kept so that
// extras() can pass them on.
void SentenceDialog::setExtras(const PictureExtras &extras)
{
    ui->EDodatkowe->setText(extras.extraWords.join(u' '));
    m_orders = extras.otherOrders;
    m_unknown = extras.unknown;
    m_wordTimings = extras.wordTimings;
    // Setting the text above may already have run showExtras() with the previous orders, so it
    // must run again once the members are in place.
    showExtras();
}

// Locks the controls of the extras. showExtras() enables some of them again for a good sentence,
// but not while m_extrasProblem is set, so the member has to be assigned before that call.
void SentenceDialog::setExtrasProblem(const QString &problem)
{
    m_extrasProblem = problem;
    for (QWidget *control : {static_cast<QWidget *>(ui->EDodatkowe), static_cast<QWidget *>(ui->ListaSzyk),
                             static_cast<QWidget *>(ui->BWlewo), static_cast<QWidget *>(ui->BWprawo),
                             static_cast<QWidget *>(ui->BDodajSzyk), static_cast<QWidget *>(ui->ListaSzykow),
                             static_cast<QWidget *>(ui->BUsunSzyk)})
        control->setEnabled(false);
    showExtras();
}

QStringList SentenceDialog::extraWords() const
{
    // Repeated spaces give no empty words: "kot  pies" with two spaces is still two words.
    return ui->EDodatkowe->text().split(u' ', Qt::SkipEmptyParts);
}

// Null means that the extras are not to be changed, which differs from extras that are present but
// empty.
std::optional<PictureExtras> SentenceDialog::extras() const
{
    if (!m_extrasProblem.isEmpty())
        return std::nullopt;
    PictureExtras extras;
    extras.otherOrders = m_orders;
    extras.unknown = m_unknown;
    extras.wordTimings = m_wordTimings;
    QList<QStringList> dropped;
    QStringList ignored;
    // Fits the stored data to the sentence as typed now. What is dropped is not reported from
    // here; showExtras() finds the orders that go by comparing with m_orders.
    extras = fitExtras(pictureFileName(sentence()), extras, &dropped, &ignored);
    // Put in after the fitting, so the words are returned just as typed; extrasAcceptable() is
    // where they are checked.
    extras.extraWords = extraWords();
    return extras;
}

// Lays the chips out in the sentence's own order, which undoes any moves made with the arrow
// buttons. A faulty sentence gets no chips, but the row keeps its height.
void SentenceDialog::fillChips()
{
    ui->ListaSzyk->clear();
    const QFontMetrics metrics(ui->ListaSzyk->font());
    // Must agree with the style sheet, which uses the same constants. A font 16 pixels high gives
    // 16 + 2 * (2 + 2) + 2 = 26; in the same way a word 40 pixels wide gets a chip of 40 + 2 * (8
    // + 2) + 2 = 62.
    const int chipHeight = metrics.height() + 2 * (ChipPaddingY + ChipBorder) + 2;
    if (m_sentenceGood) {
        for (const QString &word : sentenceWords(pictureFileName(sentence()))) {
            auto *chip = new QListWidgetItem(word, ui->ListaSzyk);
            chip->setSizeHint(QSize(metrics.horizontalAdvance(word) + 2 * (ChipPaddingX + ChipBorder) + 2, chipHeight));
        }
    }
    // One row of chips, with room below it for the scroll bar a long
    // sentence needs.
    const int frame = 2 * ui->ListaSzyk->frameWidth();
    const int row = chipHeight + 2 * ui->ListaSzyk->spacing() + frame
                    + ui->ListaSzyk->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ui->ListaSzyk);
    // Equal minimum and maximum fix the height, so the layout cannot stretch the list beyond one
    // row.
    ui->ListaSzyk->setMinimumHeight(row);
    ui->ListaSzyk->setMaximumHeight(row);
}

void SentenceDialog::moveChip(int step)
{
    const int row = ui->ListaSzyk->currentRow();
    const int to = row + step;
    // currentRow() is -1 when no chip is chosen. A chip at either end stays where it is rather
    // than wrapping round.
    if (row < 0 || to < 0 || to >= ui->ListaSzyk->count())
        return;
    // takeItem() hands over ownership and insertItem() gives it back, so nothing may return
    // between them. `to` is right in both directions: moving A in A B C by 1 leaves B C, and
    // inserting at 1 gives B A C.
    QListWidgetItem *item = ui->ListaSzyk->takeItem(row);
    ui->ListaSzyk->insertItem(to, item);
    // Keeps the moved chip chosen, so that repeated clicks carry it further.
    ui->ListaSzyk->setCurrentRow(to);
}

void SentenceDialog::BWlewoClick()
{
    moveChip(-1);
}

void SentenceDialog::BWprawoClick()
{
    moveChip(1);
}

void SentenceDialog::BDodajSzykClick()
{
    QStringList order;
    for (int i = 0; i < ui->ListaSzyk->count(); ++i)
        order.append(ui->ListaSzyk->item(i)->text());
    // extras() has a value here, because showExtras() disables this button while m_extrasProblem
    // is set.
    PictureExtras candidate = *extras();
    // The extra words are left out so that a fault in them is not reported as a fault of the new
    // order.
    candidate.extraWords.clear();
    candidate.otherOrders.append(order);
    QString error;
    // On a refusal m_orders is unchanged and the chips stay as arranged, ready to be corrected.
    // The message stands until showExtras() next runs.
    if (!checkPictureExtras(pictureFileName(sentence()), candidate, &error)) {
        ui->LDaneProblem->setText(error);
        ui->LDaneProblem->setStyleSheet(QStringLiteral("color: #b00020;"));
        return;
    }
    m_orders.append(order);
    showExtras();
    // Returns the chips to the sentence's order, as the start for another arrangement.
    fillChips();
}

void SentenceDialog::BUsunSzykClick()
{
    // A row of the list is also the index in m_orders, since showExtras() adds one item per order
    // in the same sequence.
    const int row = ui->ListaSzykow->currentRow();
    if (row < 0 || row >= m_orders.size())
        return;
    m_orders.removeAt(row);
    showExtras();
}

void SentenceDialog::EDodatkoweChange()
{
    // The chips are not refilled, so an order being arranged survives typing in this field.
    showExtras();
}

// Checks the extra words alone: orders that do not fit are dropped by extras() and need not stop
// the user. With the extras locked there is nothing to check, and a faulty sentence is already
// refused by updateAccept().
bool SentenceDialog::extrasAcceptable() const
{
    if (!m_extrasProblem.isEmpty() || !m_sentenceGood)
        return true;
    PictureExtras words;
    words.extraWords = extraWords();
    QString error;
    return checkPictureExtras(pictureFileName(sentence()), words, &error);
}

void SentenceDialog::showExtras()
{
    ui->ListaSzykow->clear();
    const QString name = pictureFileName(sentence());
    // An order that does not fit the sentence as typed now is shown as
    // going: the picture keeps only the orders of its own words.
    const QList<QStringList> kept = extras() ? extras()->otherOrders : QList<QStringList>();
    int going = 0;
    for (const QStringList &order : std::as_const(m_orders)) {
        auto *item = new QListWidgetItem(order.join(u' '), ui->ListaSzykow);
        if (!m_sentenceGood || !kept.contains(order)) {
            item->setText(item->text() + QStringLiteral("   (nie pasuje do zdania: zostanie usunięty)"));
            item->setForeground(Qt::gray);
            ++going;
        }
    }
    QString problem;
    // Red is kept for what blocks OK. Orders about to be dropped are only a notice, shown when the
    // extra words are in order. For a faulty sentence this label stays empty, as LProblem tells
    // the reason.
    bool fault = false;
    if (!m_extrasProblem.isEmpty()) {
        problem = m_extrasProblem + QStringLiteral(" Plik zostaje bez zmian, a obrazek działa jak zwykle.");
    } else if (m_sentenceGood) {
        PictureExtras words;
        words.extraWords = extraWords();
        if (!checkPictureExtras(name, words, &problem))
            fault = true;
        else if (going > 0)
            problem = QStringLiteral("Szyki zaznaczone na szaro nie składają się z wyrazów zdania: zostaną usunięte.");
    }
    ui->LDaneProblem->setText(problem);
    ui->LDaneProblem->setStyleSheet(fault ? QStringLiteral("color: #b00020;") : QString());
    // Arranging needs chips, which exist only for a good sentence. The field for extra words is
    // not switched here, so it can be filled in before the sentence is right.
    const bool editable = m_extrasProblem.isEmpty() && m_sentenceGood;
    ui->ListaSzyk->setEnabled(editable);
    ui->BWlewo->setEnabled(editable);
    ui->BWprawo->setEnabled(editable);
    ui->BDodajSzyk->setEnabled(editable);
    updateAccept();
}

void SentenceDialog::updateAccept()
{
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(m_sentenceGood && extrasAcceptable());
}

// Defined here, where Ui::SentenceDialog is complete, as the unique_ptr needs to delete it.
SentenceDialog::~SentenceDialog() = default;

void SentenceDialog::setLongestFileName(int bytes)
{
    m_longestFileName = bytes;
    // The limit is part of the sentence check, so a text already typed may change between accepted
    // and refused.
    EZdanieChange(ui->EZdanie->text());
}

void SentenceDialog::offerSkip()
{
    QPushButton *skip = ui->buttonBox->addButton(QStringLiteral("&Pomiń to zdjęcie"), QDialogButtonBox::RejectRole);
    skip->setObjectName(QStringLiteral("BPomin"));
    connect(skip, &QPushButton::clicked, this, [this] {
        // Skipping and cancelling both end the dialog as rejected; this flag is what tells them
        // apart.
        m_skipped = true;
        reject();
    });
}

QString SentenceDialog::sentence() const
{
    return tidySentence(ui->EZdanie->text());
}

// Takes the words from the file name made of the sentence, not from the raw text. They are escaped
// because the label shows rich text, where a "<" or "&" would be read as markup.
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
    // Set before the two calls below, which both read it; the other way round they would show the
    // state of the previous text.
    m_sentenceGood = good;
    fillChips();
    showExtras();
}

}  // namespace zd
