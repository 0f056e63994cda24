// The words of a sentence on the word labels, and the small operations on
// word labels that the rest of the window uses.

#include "u_operacje.h"

#include "ui_u_operacje.h"

#include "picture_extras.h"
#include "reading_along.h"
#include "scalable_layout.h"
#include "tetykieta.h"
#include "word_board.h"

namespace zd {

void TFOperacje::SentenceToLabels(const QString &fileName)
{
    // The picture's own data file, when it has a good one: extra words and
    // other right orders.
    const PictureExtras extras =
        loadPictureExtras(m_options.libraryPath() + fileName, fileName).value_or(PictureExtras{});
    // Checked against the recording when it plays.
    m_reading->setWordTimings(extras.wordTimings);
    const QStringList captions = m_round.deal(
        fileName, extras, m_options.noGiveaways() ? Round::Captions::NoGiveaways : Round::Captions::AsWritten,
        m_generator);
    const QList<int> labels = m_round.dealtLabels();
    for (int i = 0; i < captions.size(); ++i) {
        TEtykieta *label = wordLabel(labels[i]);
        label->setVisible(true);
        label->setText(captions[i]);
    }
    AdjustWordLabels();
}

bool TFOperacje::InStrip(const QWidget *label) const
{
    return m_board->inStrip(label);
}

void TFOperacje::KeepInsideRight(TEtykieta *label, int margin)
{
    const int over = (label->x() + label->width()) - (x() + width());
    if (over > 0)
        label->move(label->x() - over - margin, label->y());
}

void TFOperacje::AdjustWordLabels()
{
    // Only the labels whose home lies near the right edge can stick out.
    for (TEtykieta *label : {ui->Label20, ui->Label10, ui->Label2, ui->Label5, ui->Label18, ui->Label13, ui->Label19}) {
        if (label->isVisibleTo(this))
            KeepInsideRight(label, 10);
    }
    if (ui->Label1->isVisibleTo(this) && !InStrip(ui->Label1))
        ui->Label1->move(ui->Label1->x(), ui->Label1->y() + 5);
}

void TFOperacje::FitSentenceLabel()
{
    TEtykieta *const label = ui->Label1;
    const int right = label->x() + label->width();
    if (right <= ui->lp->x())
        return;
    label->move(label->x() - (right - ui->lp->x()), label->y());
    if (label->x() >= ui->ll->x())
        return;
    label->move(ui->ll->x() + 2, label->y());
    if (label->x() + label->width() <= ui->lp->x())
        return;
    // Still too long: the wide gaps between the words become single spaces.
    QString caption = label->text();
    caption.replace(QStringLiteral("  "), QStringLiteral(" "));
    label->setText(caption);
}

void TFOperacje::applyLetterSize(LetterSize size)
{
    m_letterSize = size;
    const LetterSizeLayout layout = letterSizeLayout(size, m_stripBaseHeight, m_fitScale);
    // The side edges, and the bottom edge below them; the top edge stays.
    ui->ll->resize(ui->ll->width(), layout.edgeHeight);
    ui->lp->resize(ui->lp->width(), ui->ll->height());
    ui->ld->move(ui->ld->x(), ui->ll->y() + ui->ll->height());
    for (int i = 1; i <= 20; ++i) {
        TEtykieta *label = wordLabel(i);
        QFont f = label->font();
        f.setPointSize(layout.points);
        label->setFont(f);
    }
    // The snap line: a word of this size stands centred in the strip, and
    // the words in the strip move to it.
    ui->ltrim->move(ui->ltrim->x(), snapLineTop(ui->lg->y(), ui->lp->height(), layout.wordHeight));
    for (int i = 1; i <= 20; ++i) {
        TEtykieta *label = wordLabel(i);
        if (InStrip(label))
            label->move(label->x(), ui->ltrim->y());
    }
    if (m_round.solved())
        FitSentenceLabel();
    AdjustWordLabels();
}

void TFOperacje::applyTypeface(const QString &family)
{
    for (int i = 1; i <= 20; ++i) {
        TEtykieta *label = wordLabel(i);
        QFont f = label->font();
        f.setFamily(family);
        label->setFont(f);
    }
    if (m_round.solved())
        FitSentenceLabel();
    AdjustWordLabels();
}

void TFOperacje::applyCaptionLook()
{
    // Only what the words show changes; their captions, which the round
    // judges, stay as dealt.
    const CaptionLook look{m_options.capitals(), m_options.syllables()};
    if (wordLabel(1)->captionLook() == look)
        return;
    for (int i = 1; i <= 20; ++i)
        wordLabel(i)->setCaptionLook(look);
    if (m_round.solved())
        FitSentenceLabel();
    AdjustWordLabels();
}

void TFOperacje::UpdateSkipButton()
{
    ui->BPomin->setVisible(m_round.wordCount() >= m_options.skipThreshold());
}

}  // namespace zd
