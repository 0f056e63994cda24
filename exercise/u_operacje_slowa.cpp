// The words of a sentence on the word labels, and the small operations on
// word labels that the rest of the window uses.

#include "u_operacje.h"

#include "zdanie.h"

QString TFOperacje::StripExtension(const QString &name) { return stripExtension(name); }

// Draws at random until a free number from 1 to limit comes up; returns 0 when none is left.
int TFOperacje::PickFreeLabel(int limit, const LabelSet &used)
{
    LabelSet taken = used;
    // Number 0 is marked taken so that a draw of 0 is repeated, which keeps 0 free to mean "no
    // label".
    taken.set(0);
    bool anyFree = false;
    for (int k = 1; k <= limit && k < int(taken.size()); ++k)
        anyFree = anyFree || !taken.test(k);
    // Without this check the loop below would never end once all the numbers are taken.
    if (!anyFree)
        return 0;
    int r;
    do {
        r = Random(limit + 1);
    } while (taken.test(r));
    return r;
}

void TFOperacje::SentenceToLabels(const QString &fileName)
{
    const QStringList words = splitSentence(fileName, 20);
    LabelSet used;
    int n = 0;
    for (const QString &word : words) {
        ++n;
        const int k = PickFreeLabel(20, used);
        used.set(k);
        // Word n, counted from 1, remembers its label here, since the labels are dealt in random
        // order.
        WordSlots[n] = std::uint8_t(k);
        TEtykieta *label = wordLabel(k);
        label->setVisible(true);
        label->setText(word);
    }
    AdjustWordLabels();
    WordCount = std::int16_t(n);
}

bool TFOperacje::InStrip(const QWidget *label) const
{
    // The point tested lies 10 pixels in from the label's top-left corner, so a label starting 10
    // pixels left of ll still counts as inside.
    const int x = label->x() + 10;
    const int y = label->y() + 10;
    return ll->x() <= x && x <= lp->x() && lg->y() <= y && y <= ld->y();
}

void KeepInsideRight(TEtykieta *&label, std::int16_t margin)
{
    const int over = (label->x() + label->width()) - (FOperacje->x() + FOperacje->width());
    // An overshoot of 5 with a margin of 10 moves the label 15 to the left.
    if (over > 0)
        label->move(label->x() - over - margin, label->y());
}

void TFOperacje::AdjustWordLabels()
{
    // Only the labels whose home lies near the right edge can stick out.
    for (TEtykieta *label : {Label20, Label10, Label2, Label5, Label18, Label13, Label19}) {
        // Unlike isVisible, isVisibleTo also holds while the window itself is not yet shown.
        if (label->isVisibleTo(this))
            KeepInsideRight(label, 10);
    }
    if (Label1->isVisibleTo(this) && !InStrip(Label1))
        Label1->move(Label1->x(), Label1->y() + 5);
}

void TFOperacje::FitSentenceLabel()
{
    const int right = Label1->x() + Label1->width();
    if (right <= lp->x())
        return;
    // The right end is brought to lp first; only if that pushes the start past ll is the label set
    // just inside ll.
    Label1->move(Label1->x() - (right - lp->x()), Label1->y());
    if (Label1->x() >= ll->x())
        return;
    Label1->move(ll->x() + 2, Label1->y());
    if (Label1->x() + Label1->width() <= lp->x())
        return;
    // Wider than the strip: double spaces become single ones to shorten the text.
    QString caption = Label1->text();
    caption.replace(QStringLiteral("  "), QStringLiteral(" "));
    Label1->setText(caption);
}
