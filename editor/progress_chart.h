#pragma once
// A bar chart of the exercises of each day, drawn by QPainter: in the
// progress window and, with the same function, in the PDF report.

#include "progress_summary.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QPainter;

namespace zd {

struct ChartColours {
    QColor background{Qt::white};
    QColor bar{0x3b, 0x7d, 0xd8};
    QColor text{Qt::black};
    QColor grid{0xd0, 0xd0, 0xd0};
    QColor weekend{0xf0, 0xf0, 0xf0};
};

// Draws the days (consecutive, oldest first) into `area` with the
// painter's font: a bar per day with its count above it, the day of the
// month below, the month's name under its first day, the weekends shaded
// and a scale at the left.
void paintDayChart(QPainter &painter, const QRectF &area, const QList<DayCount> &days,
                   const ChartColours &colours = {});

class DayChart : public QWidget {
    Q_OBJECT
public:
    explicit DayChart(QWidget *parent = nullptr);

    void setDays(const QList<DayCount> &days);
    QList<DayCount> days() const { return m_days; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<DayCount> m_days;
};

}  // namespace zd
