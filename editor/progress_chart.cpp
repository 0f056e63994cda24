/*
 * Turns a list of daily counts into a bar chart on whatever device the painter draws to. Sizes
 * come from the painter's font as measured on that device, so one layout serves both a window and
 * a printed page. The drawing goes from back to front: background, weekends, scale, bars, then
 * dates. The widget keeps the days it is given, asks for a repaint, and on painting passes them on
 * with colours from its palette.
 */
#include "progress_chart.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zd {

namespace {

// The step of the scale: 1, 2, 5, 10, 20, 50 … so that the highest count
// needs at most four steps.
int scaleStep(int highest)
{
    // Tries the steps in rising order and takes the first that fits: for 23, the steps 1, 2 and 5
    // reach only 4, 8 and 20, so 10 is returned.
    for (int decade = 1;; decade *= 10) {
        for (const int step : {decade, 2 * decade, 5 * decade}) {
            if (highest <= 4 * step)
                return step;
        }
    }
}

}  // namespace

void paintDayChart(QPainter &painter, const QRectF &area, const QList<DayCount> &days, const ChartColours &colours)
{
    if (days.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal line = metrics.height();
    const qreal gap = line / 4;

    // Starts at 1, not 0, so that days without exercises still give a top of 1; yOf divides by it.
    int highest = 1;
    for (const DayCount &day : days)
        highest = std::max(highest, day.exercises);
    const int step = scaleStep(highest);
    // Rounds up to a whole step: with 23 and a step of 10, 32 / 10 * 10 gives 30, so the highest
    // bar stays within the scale.
    const int top = (highest + step - 1) / step * step;

    const qreal scaleWidth = metrics.horizontalAdvance(QString::number(top)) + 2 * gap;
    // A line and a gap stay free above for the count over the tallest bar, and two lines with two
    // gaps below for the rows of days and months.
    const QRectF plot(area.left() + scaleWidth, area.top() + line + gap, area.width() - scaleWidth,
                      area.height() - 3 * line - 3 * gap);
    if (plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    const qreal slot = plot.width() / qreal(days.size());
    const auto yOf = [&](int count) { return plot.bottom() - plot.height() * count / top; };

    // The weekends behind everything.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.background);
    painter.drawRect(plot);
    painter.setBrush(colours.weekend);
    for (qsizetype i = 0; i < days.size(); ++i) {
        if (days.at(i).day.dayOfWeek() >= 6)
            painter.drawRect(QRectF(plot.left() + i * slot, plot.top(), slot, plot.height()));
    }

    // The scale.
    painter.setBrush(Qt::NoBrush);
    for (int value = 0; value <= top; value += step) {
        const qreal y = yOf(value);
        painter.setPen(QPen(colours.grid, 0));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(colours.text);
        painter.drawText(QRectF(area.left(), y - line / 2, scaleWidth - gap, line), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(value));
    }

    // The bars with their counts.
    const qreal barWidth = slot * 0.7;
    for (qsizetype i = 0; i < days.size(); ++i) {
        const int count = days.at(i).exercises;
        if (count == 0)
            continue;
        const qreal x = plot.left() + i * slot + (slot - barWidth) / 2;
        const QRectF bar(x, yOf(count), barWidth, plot.bottom() - yOf(count));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.bar);
        painter.drawRect(bar);
        const QString text = QString::number(count);
        // A count wider than its day's slot is left out, else it would run into its neighbours.
        if (metrics.horizontalAdvance(text) <= slot) {
            painter.setPen(colours.text);
            painter.drawText(QRectF(plot.left() + i * slot, bar.top() - line - gap / 2, slot, line),
                             Qt::AlignHCenter | Qt::AlignBottom, text);
        }
    }
    // Drawn after the bars, whose lower edges lie on the scale's line at 0.
    painter.setPen(QPen(colours.text, 0));
    painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));

    // The days of the month, each when there is room, else the Mondays;
    // the month's name under its first day shown.
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    const bool everyDay = metrics.horizontalAdvance(QStringLiteral("30")) + gap <= slot;
    const qreal dayRow = plot.bottom() + gap;
    const qreal monthRow = dayRow + line;
    qreal monthFreeFrom = area.left();
    painter.setPen(colours.text);
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QDate day = days.at(i).day;
        const qreal left = plot.left() + i * slot;
        if (everyDay || day.dayOfWeek() == 1 || i == 0) {
            // The box reaches one slot to each side, so a number wider than its slot still has
            // room, centred under its bar.
            painter.drawText(QRectF(left - slot, dayRow, 3 * slot, line), Qt::AlignHCenter | Qt::AlignTop,
                             QString::number(day.day()));
        }
        if (i == 0 || day.day() == 1) {
            const QString month = polish.standaloneMonthName(day.month());
            const qreal width = metrics.horizontalAdvance(month);
            // Centred under its day, but pushed right where the previous name would overlap it, as
            // when the chart starts on the 30th and the next month follows soon after.
            const qreal x = std::max(left + slot / 2 - width / 2, monthFreeFrom);
            // A month whose first day is too near the end gets no name.
            if (x + width <= area.right()) {
                painter.drawText(QRectF(x, monthRow, width + gap, line), Qt::AlignLeft | Qt::AlignTop, month);
                monthFreeFrom = x + width + 2 * gap;
            }
        }
    }
    painter.restore();
}

DayChart::DayChart(QWidget *parent) : QWidget(parent) {}

void DayChart::setDays(const QList<DayCount> &days)
{
    m_days = days;
    int total = 0;
    for (const DayCount &day : days)
        total += day.exercises;
    // The bars are only a picture, so a screen reader gets the period and the total in words.
    setAccessibleDescription(
        days.isEmpty() ? QString()
                       : QStringLiteral("Ćwiczenia każdego dnia od %1 do %2, razem %3.")
                             .arg(QLocale(QLocale::Polish).toString(days.first().day, QStringLiteral("d MMMM")),
                                  QLocale(QLocale::Polish).toString(days.last().day, QStringLiteral("d MMMM")))
                             .arg(total));
    update();
}

QSize DayChart::sizeHint() const
{
    return {640, 14 * fontMetrics().height()};
}

QSize DayChart::minimumSizeHint() const
{
    return {320, 8 * fontMetrics().height()};
}

void DayChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    ChartColours colours;
    colours.text = palette().color(QPalette::WindowText);
    colours.grid = palette().color(QPalette::Mid);
    colours.background = palette().color(QPalette::Base);
    colours.weekend = colours.background.darker(108);
    const int margin = fontMetrics().height() / 2;
    paintDayChart(painter, QRectF(rect()).adjusted(margin, margin, -margin, -margin), m_days, colours);
}

}  // namespace zd
