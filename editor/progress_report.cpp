/*
 * Puts a progress summary into Polish texts and lays the same texts out as a one-page PDF. The
 * page is filled from the top by a shrinking rectangle: each drawing helper writes at its top edge
 * and moves that edge down, so the order of the calls is the order on the page. The terms are
 * anchored to the foot instead, and the room for the sessions is worked out before the hard
 * sentences are drawn, so that these cannot use it up. Dates and times are converted to the
 * report's time zone before a day or a year is read from them.
 */
#include "progress_report.h"

#include "a4_pdf.h"
#include "polish_count.h"
#include "progress_chart.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace zd {

namespace {

QLocale polish()
{
    return QLocale(QLocale::Polish, QLocale::Poland);
}

QString longDate(const QDate &day)
{
    return polish().toString(day, QStringLiteral("d MMMM yyyy"));
}

// The printed page: A4 at 300 dots per inch, the fonts in points.
constexpr int Resolution = 300;
const QMarginsF PageMargins(18, 16, 18, 14);  // millimetres

QFont reportFont(qreal points, bool bold = false)
{
    QFont font;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Draws a line of text at the top of `area` and moves the area's top
// below it.
void drawLine(QPainter &painter, QRectF &area, const QFont &font, const QString &text, const QColor &colour = Qt::black)
{
    painter.setFont(font);
    painter.setPen(colour);
    // Measured on the painter's device: the same font in points takes many more units at 300 dots
    // per inch than on a screen.
    const QFontMetricsF metrics(font, painter.device());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideRight, area.width()));
    area.setTop(area.top() + metrics.lineSpacing());
}

// The most rows of a list the report shows.
constexpr int ListRows = 8;

// Used both to draw the rows and to reserve room for the sessions. The two must agree, or the
// reserved room would not match what drawTable uses. Only the painter's device matters here, not
// its current font.
qreal tableRowHeight(const QPainter &painter)
{
    return QFontMetricsF(reportFont(10), painter.device()).lineSpacing() * 1.35;
}

// A table: the header in bold, then the rows that fit above `bottom`; the
// first column takes what the others leave and its text is shortened to
// fit, the others are as wide as their header and right aligned. Moves the
// area's top below it.
void drawTable(QPainter &painter, QRectF &area, const QStringList &columns, const QList<QStringList> &rows,
               qreal bottom)
{
    const QFont plain = reportFont(10);
    const QFont bold = reportFont(10, true);
    const QFontMetricsF boldMetrics(bold, painter.device());
    const QFontMetricsF metrics(plain, painter.device());
    const qreal gap = metrics.averageCharWidth() * 2;
    QList<qreal> widths(columns.size());
    qreal others = 0;
    for (qsizetype c = 1; c < columns.size(); ++c) {
        widths[c] = boldMetrics.horizontalAdvance(columns.at(c)) + gap;
        others += widths[c];
    }
    // The first column gets the remainder, so the widths add up to the area's width. There must be
    // at least one column.
    widths[0] = area.width() - others;
    const qreal row = tableRowHeight(painter);

    const auto drawRow = [&](const QStringList &cells, const QFont &font) {
        painter.setFont(font);
        const QFontMetricsF cellMetrics(font, painter.device());
        qreal x = area.left();
        for (qsizetype c = 0; c < cells.size() && c < widths.size(); ++c) {
            // The first cell gives up a gap on its right to keep its text off the next column. The
            // others are right aligned and have the gap in their width already, where it falls to
            // the left of a text as wide as the header.
            const QRectF cell(x, area.top(), widths[c] - (c == 0 ? gap : 0), row);
            const Qt::Alignment align = (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            painter.drawText(cell, align | Qt::TextSingleLine,
                             cellMetrics.elidedText(cells.at(c), Qt::ElideRight, cell.width()));
            x += widths[c];
        }
        area.setTop(area.top() + row);
    };

    painter.setPen(Qt::black);
    drawRow(columns, bold);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
    painter.drawLine(QPointF(area.left(), area.top()), QPointF(area.right(), area.top()));
    painter.setPen(Qt::black);
    for (const QStringList &cells : rows) {
        // Checked before drawing, so no row crosses `bottom`. The header above is drawn without
        // this check, and the rows that remain are dropped.
        if (area.top() + row > bottom)
            break;
        drawRow(cells, plain);
    }
}

}  // namespace

QString periodText(const ProgressSummary &summary, const QTimeZone &zone)
{
    // Leaves before the first and last times are read, as there is no exercise to take them from.
    if (summary.exercises == 0)
        return {};
    // The zone decides the day: 23:30 UTC on 4 May is already 5 May in Warsaw. Comparing dates
    // rather than times makes several exercises of one day a single date.
    const QDate first = summary.first.toTimeZone(zone).date();
    const QDate last = summary.last.toTimeZone(zone).date();
    if (first == last)
        return longDate(first);
    return QStringLiteral("od %1 do %2").arg(longDate(first), longDate(last));
}

QString firstTryText(const ProgressSummary &summary)
{
    const std::optional<double> share = summary.firstTryShare();
    // No share exists without exercises, which is not the same as 0%. Otherwise 5 of 9 is 0.5556,
    // times 100 is 55.56, rounded to 56.
    if (!share)
        return QStringLiteral("—");
    return QStringLiteral("%1% (%2 z %3)")
        .arg(std::lround(*share * 100))
        .arg(summary.solvedAtFirstTry)
        .arg(exercisesText(summary.exercises));
}

QString outcomesText(const ProgressSummary &summary)
{
    return QStringLiteral("%1, %2, %3")
        .arg(countOf(summary.solved, "rozwiązane", "rozwiązane", "rozwiązanych"),
             countOf(summary.skipped, "pominięte", "pominięte", "pominiętych"),
             countOf(summary.unfinished, "przerwane", "przerwane", "przerwanych"));
}

QString daysText(int days)
{
    return countOf(days, "dzień", "dni", "dni");
}

QString exercisesText(int exercises)
{
    return countOf(exercises, "ćwiczenie", "ćwiczenia", "ćwiczeń");
}

QStringList hardSentenceColumns()
{
    // The order must match the cells of hardSentenceRow, since drawTable and the window's lists
    // pair them by position. The same holds for sessionColumns and sessionRow.
    return {QStringLiteral("Zdanie"), QStringLiteral("Złe ułożenia"), QStringLiteral("Pominięte"),
            QStringLiteral("Ćwiczenia")};
}

QStringList hardSentenceRow(const HardSentence &sentence)
{
    return {sentence.sentence, QString::number(sentence.wrongArrangements), QString::number(sentence.skipped),
            QString::number(sentence.exercises)};
}

QStringList sessionColumns()
{
    return {QStringLiteral("Początek"), QStringLiteral("Ćwiczenia"), QStringLiteral("Rozwiązane"),
            QStringLiteral("Pominięte"), QStringLiteral("Przerwane")};
}

QStringList sessionRow(const Session &session, const QTimeZone &zone, const QDate &today)
{
    // Converted first, because the year can differ too: a session at 23:30 UTC on 31 December
    // starts in the next year in Warsaw.
    const QDateTime start = session.start.toTimeZone(zone);
    const QString format = start.date().year() == today.year() ? QStringLiteral("ddd d MMMM, HH:mm")
                                                               : QStringLiteral("ddd d MMMM yyyy, HH:mm");
    return {polish().toString(start, format),
            QString::number(session.exercises), QString::number(session.solved), QString::number(session.skipped),
            QString::number(session.unfinished)};
}

QString progressTermsText()
{
    // The 30 minutes are written out in the text, not taken from a constant, so they do not follow
    // a change in how sessions are divided.
    return QStringLiteral("Za pierwszym razem: zdania ułożone bez żadnego złego ułożenia, spośród wszystkich ćwiczeń "
                          "(pominięte i przerwane się nie liczą). Sesja: ćwiczenia z przerwami krótszymi niż "
                          "30 minut.");
}

QByteArray progressReportPdf(const ProgressReport &report)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer before the buffer is closed. The
        // end of the PDF is written only when painting ends, so closing the buffer earlier would
        // lose it.
        QPdfWriter writer(&buffer);
        setUpA4(writer, Resolution, PageMargins, QStringLiteral("Postępy – %1").arg(report.childName));

        QPainter painter(&writer);
        const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
        // Dots in a millimetre: 300 / 25.4 is about 11.8, so a space of 5 mm is about 59 dots.
        const qreal mm = Resolution / 25.4;
        QRectF area = page;
        const ProgressSummary &summary = report.summary;

        drawLine(painter, area, reportFont(20, true), QStringLiteral("Postępy – %1").arg(report.childName));
        drawLine(painter, area, reportFont(10),
                 QStringLiteral("Zdaniomat, raport z dnia %1").arg(longDate(report.madeOn)), QColor(0x55, 0x55, 0x55));
        area.setTop(area.top() + 5 * mm);

        // The figures, a label and its value on each line.
        const QFont label = reportFont(11);
        const QFont value = reportFont(11, true);
        const QList<std::pair<QString, QString>> figures{
            {QStringLiteral("Okres"), periodText(summary, report.zone)},
            {QStringLiteral("Dni ćwiczeń"), daysText(summary.daysPractised())},
            {QStringLiteral("Ćwiczenia"), exercisesText(summary.exercises)},
            {QStringLiteral("Wyniki"), outcomesText(summary)},
            {QStringLiteral("Za pierwszym razem"), firstTryText(summary)},
        };
        const QFontMetricsF labelMetrics(label, painter.device());
        // The widest label sets the width for all, so the values start at one common left edge.
        qreal labelWidth = 0;
        for (const auto &figure : figures)
            labelWidth = std::max(labelWidth, labelMetrics.horizontalAdvance(figure.first + QLatin1Char(':')));
        labelWidth += 4 * mm;
        for (const auto &figure : figures) {
            // Label and value each get their own copy of the area. drawLine moves only the top of
            // its copy, so both start on the same line, and the area then goes on from below the
            // value.
            QRectF valueArea(area.left() + labelWidth, area.top(), area.width() - labelWidth, area.height());
            QRectF labelArea(area.left(), area.top(), labelWidth, area.height());
            drawLine(painter, labelArea, label, figure.first + QLatin1Char(':'));
            drawLine(painter, valueArea, value, figure.second);
            area.setTop(valueArea.top() + 1 * mm);
        }
        area.setTop(area.top() + 5 * mm);

        // Both ends count: with 28 days, a report made on 28 May goes back 27 days, to 1 May.
        const QDate chartFrom = report.madeOn.addDays(1 - ChartDays);
        drawLine(painter, area, reportFont(13, true),
                 QStringLiteral("Ćwiczenia dzień po dniu (%1 – %2)")
                     .arg(polish().toString(chartFrom, QStringLiteral("d MMMM")), longDate(report.madeOn)));
        area.setTop(area.top() + 2 * mm);
        // paintDayChart takes its font and all its spacing from the painter, which still has the
        // bold 13 points of the heading.
        painter.setFont(reportFont(9));
        const qreal chartHeight = 62 * mm;
        paintDayChart(painter, QRectF(area.left(), area.top(), area.width(), chartHeight),
                      summary.daysBetween(chartFrom, report.madeOn));
        area.setTop(area.top() + chartHeight + 6 * mm);

        // The terms at the foot of the page; the lists take what is left.
        const QFont small = reportFont(8.5);
        const QFontMetricsF smallMetrics(small, painter.device());
        // Measured wrapped to the page's width, since the number of lines sets how far up from the
        // foot the text starts and where the lists must end.
        const QRectF terms = smallMetrics.boundingRect(QRectF(0, 0, page.width(), page.height()),
                                                       Qt::TextWordWrap, progressTermsText());
        const qreal listsBottom = page.bottom() - terms.height() - 4 * mm;
        painter.setFont(small);
        painter.setPen(QColor(0x55, 0x55, 0x55));
        painter.drawText(QRectF(page.left(), page.bottom() - terms.height(), page.width(), terms.height()),
                         Qt::TextWordWrap, progressTermsText());

        // The sessions keep room for their heading and rows below the
        // hard sentences.
        const QFont heading = reportFont(13, true);
        const qreal headingHeight = QFontMetricsF(heading, painter.device()).lineSpacing() + 1 * mm;
        const qreal rowHeight = tableRowHeight(painter);
        QList<QStringList> sessionRows;
        for (const Session &session : summary.sessions.mid(0, ListRows))
            sessionRows.append(sessionRow(session, report.zone, report.madeOn));
        // The space before the heading, the heading, the header row and the rows: eight sessions
        // need nine row heights. The hard sentences end this much higher, so they lose rows before
        // the sessions do.
        const qreal sessionsRoom = 6 * mm + headingHeight + rowHeight * (1 + sessionRows.size());

        drawLine(painter, area, heading, QStringLiteral("Trudne zdania"));
        area.setTop(area.top() + 1 * mm);
        QList<QStringList> hardRows;
        for (const HardSentence &sentence : summary.hardSentences.mid(0, ListRows))
            hardRows.append(hardSentenceRow(sentence));
        if (hardRows.isEmpty())
            drawLine(painter, area, reportFont(10), QStringLiteral("Żadne zdanie nie sprawiło kłopotu."));
        else
            drawTable(painter, area, hardSentenceColumns(), hardRows, listsBottom - sessionsRoom);
        area.setTop(area.top() + 6 * mm);

        drawLine(painter, area, heading, QStringLiteral("Ostatnie sesje"));
        area.setTop(area.top() + 1 * mm);
        // Starts right after the hard sentences, so a short list there moves the sessions up
        // instead of leaving a hole.
        drawTable(painter, area, sessionColumns(), sessionRows, listsBottom);
    }
    buffer.close();
    return pdf;
}

}  // namespace zd
