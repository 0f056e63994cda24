#pragma once
// A child's progress in words for parents and teachers: the texts the
// progress window shows, and the one-page A4 PDF report with the same
// figures, chart and lists.

#include "progress_summary.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace zd {

// How many days the chart shows, ending on the day the report is made.
inline constexpr int ChartDays = 28;

// "od 4 maja 2026 do 10 maja 2026", or "4 maja 2026" for a single day;
// empty without any exercise.
QString periodText(const ProgressSummary &summary, const QTimeZone &zone);
// "56% (5 z 9 ćwiczeń)"; "—" without any exercise.
QString firstTryText(const ProgressSummary &summary);
// "7 rozwiązanych, 1 pominięte, 1 przerwane".
QString outcomesText(const ProgressSummary &summary);
// "1 dzień", "6 dni".
QString daysText(int days);
// "1 ćwiczenie", "3 ćwiczenia", "9 ćwiczeń".
QString exercisesText(int exercises);

// The columns of the hard sentences and of the sessions, and a row of each.
QStringList hardSentenceColumns();
QStringList hardSentenceRow(const HardSentence &sentence);
QStringList sessionColumns();
// A session's start without its year when that is the year of `today`.
QStringList sessionRow(const Session &session, const QTimeZone &zone, const QDate &today);

// The explanation of the share and of a session, printed under the report.
QString progressTermsText();

struct ProgressReport {
    QString childName;
    ProgressSummary summary;
    QDate madeOn;  // the chart's last day
    QTimeZone zone = QTimeZone::systemTimeZone();
};

// The report as a PDF of exactly one A4 page: the first eight hard
// sentences and sessions at most, and of those what does not fit is left
// out, never carried onto a second page.
QByteArray progressReportPdf(const ProgressReport &report);

}  // namespace zd
