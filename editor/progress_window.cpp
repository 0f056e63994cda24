/*
 * Shows what one child has practised and writes it out to files. The constructor ends in reload(),
 * which reads the child and the summary from the store and then calls either showSummary() or
 * showFailure(); both set the figures, the export buttons and the page on view. The buttons are
 * enabled only when at least one exercise was read, and the PDF export relies on that when it
 * dereferences m_summary. The click slots differ only in the function they hand to exportFile(),
 * which asks for a path, calls that function for the bytes and writes them.
 */
#include "progress_window.h"

#include "child_store.h"
#include "editor_window.h"
#include "file_writer.h"
#include "progress_report.h"
#include "records_csv.h"
#include "ui_progress_window.h"

#include <QDir>
#include <QHeaderView>
#include <QStandardPaths>

#include <algorithm>

namespace zd {

namespace {

// Replaces the list's contents and headings. firstStretches chooses which column takes the spare
// width: the first when true, the last when false.
void fillList(QTreeWidget *list, const QStringList &columns, const QList<QStringList> &rows, bool firstStretches)
{
    list->clear();
    list->setHeaderLabels(columns);
    for (const QStringList &cells : rows) {
        auto *item = new QTreeWidgetItem(list, cells);
        for (int c = 1; c < cells.size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // The tooltip gives the full text where the column cuts it short. A row needs at least one
        // cell, since first() on an empty list is invalid.
        item->setToolTip(0, cells.first());
    }
    // The first column takes the room left, unless its texts are short.
    QHeaderView *header = list->header();
    // Turned off before the modes are set, because a stretched last section overrides its own
    // resize mode. As the list is filled again on a reload, both cases start from the same state.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, firstStretches ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    for (int c = 1; c < columns.size(); ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    if (!firstStretches)
        header->setStretchLastSection(true);
}

// A name a file may take in any folder: the child's name without what a
// file system would refuse.
QString fileNamePart(QString text)
{
    // One character is exchanged for one, so the length stays: "Ala/Ola" becomes "Ala-Ola". The
    // text is a copy, and the name shown in the window is not touched.
    for (QChar &c : text) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'-';
    }
    return text;
}

}  // namespace

// Without a desk the window makes and owns one; a desk passed in stays the caller's and must
// outlive the window. m_desk points at the one in use, and m_ownDesk is declared before it because
// m_desk is initialised from it.
ProgressWindow::ProgressWindow(ChildStore &store, qint64 childId, EditorDesk *desk, QWidget *parent)
    : QWidget(parent, Qt::Window),
      ui(std::make_unique<Ui::ProgressWindow>()),
      m_store(store),
      m_childId(childId),
      m_ownDesk(desk ? nullptr : std::make_unique<EditorDesk>()),
      m_desk(desk ? desk : m_ownDesk.get())
{
    ui->setupUi(this);
    connect(ui->BEksportujCsv, &QPushButton::clicked, this, &ProgressWindow::BEksportujCsvClick);
    connect(ui->BEksportujArkusz, &QPushButton::clicked, this, &ProgressWindow::BEksportujArkuszClick);
    connect(ui->BEksportujPdf, &QPushButton::clicked, this, &ProgressWindow::BEksportujPdfClick);
    connect(ui->BZamknij, &QPushButton::clicked, this, &QWidget::close);
    // Comes last, as it writes into the widgets that setupUi() makes.
    reload();
}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them.
ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::reload()
{
    // One date for the chart, the session rows, the suggested file name and the report. A window
    // left open past midnight keeps the old day until the next reload().
    m_today = QDateTime::currentDateTime().toTimeZone(m_zone).date();
    // Emptied first, so that an early return below leaves no summary of an earlier read behind.
    m_summary.reset();
    const std::optional<QList<Child>> children = m_store.children();
    if (!children) {
        showFailure(m_store.errorString());
        return;
    }
    const auto child = std::find_if(children->cbegin(), children->cend(),
                                    [this](const Child &c) { return c.id == m_childId; });
    // The id is looked up anew on a reload, since the child may have been removed while the window
    // was open. This is told apart from a failed read, for which the store gives the reason.
    if (child == children->cend()) {
        showFailure(QStringLiteral("Tego dziecka nie ma już w bazie."));
        return;
    }
    m_childName = child->name;
    setWindowTitle(QStringLiteral("Postępy – %1").arg(m_childName));
    m_summary = progressOf(m_store, m_childId, m_zone);
    if (!m_summary) {
        showFailure(m_store.errorString());
        return;
    }
    showSummary();
}

// Needs m_summary to be set. Without any exercise it still fills in the figures, but shows the
// page with the explanation and leaves the chart and lists as they were.
void ProgressWindow::showSummary()
{
    const ProgressSummary &summary = *m_summary;
    const bool any = summary.exercises > 0;
    ui->LOkres->setText(any ? periodText(summary, m_zone) : QStringLiteral("—"));
    ui->LDni->setText(daysText(summary.daysPractised()));
    ui->LCwiczenia->setText(any ? QStringLiteral("%1: %2").arg(exercisesText(summary.exercises), outcomesText(summary))
                                : exercisesText(0));
    ui->LPierwszyRaz->setText(firstTryText(summary));
    ui->BEksportujCsv->setEnabled(any);
    ui->BEksportujArkusz->setEnabled(any);
    ui->BEksportujPdf->setEnabled(any);
    if (!any) {
        ui->LBrak->setText(QStringLiteral("Nie zapisano jeszcze żadnego ćwiczenia. Postępy pokażą się tutaj po "
                                          "pierwszych ćwiczeniach."));
        ui->Strony->setCurrentWidget(ui->StronaBrak);
        return;
    }
    // Today counts as one of the days, hence the 1: with ChartDays at 28 and today 28 May, the
    // chart starts 27 days earlier, on 1 May.
    const QDate from = m_today.addDays(1 - ChartDays);
    ui->GBWykres->setTitle(QStringLiteral("Ćwiczenia dzień po dniu: ostatnie %1 dni").arg(ChartDays));
    ui->Wykres->setDays(summary.daysBetween(from, m_today));

    QList<QStringList> hard;
    for (const HardSentence &sentence : summary.hardSentences)
        hard.append(hardSentenceRow(sentence));
    fillList(ui->ListaTrudnych, hardSentenceColumns(), hard, true);
    QList<QStringList> sessions;
    for (const Session &session : summary.sessions)
        sessions.append(sessionRow(session, m_zone, m_today));
    fillList(ui->ListaSesji, sessionColumns(), sessions, false);
    ui->Strony->setCurrentWidget(ui->StronaPostepy);
}

// Clears the figures as well, so that those of an earlier read do not stand beside the message.
void ProgressWindow::showFailure(const QString &reason)
{
    for (QLabel *figure : {ui->LOkres, ui->LDni, ui->LCwiczenia, ui->LPierwszyRaz})
        figure->setText(QStringLiteral("—"));
    ui->BEksportujCsv->setEnabled(false);
    ui->BEksportujArkusz->setEnabled(false);
    ui->BEksportujPdf->setEnabled(false);
    ui->LBrak->setText(QStringLiteral("Nie można odczytać postępów. %1").arg(reason));
    ui->Strony->setCurrentWidget(ui->StronaBrak);
}

// The path is asked for first, so `bytes` does no work when the user cancels.
void ProgressWindow::exportFile(const QString &title, const QString &suffix, const QString &filter,
                                const std::function<QByteArray(QString *error)> &bytes)
{
    // The documents folder may be undefined or not exist; the home folder is suggested then.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // The three texts go in with a single arg() call, so a "%2" inside a child's name is not taken
    // for a placeholder. For Ola on 10 May 2026 the CSV is suggested as "Postępy Ola
    // 2026-05-10.csv".
    const QString suggested = QDir(folder).filePath(
        QStringLiteral("Postępy %1 %2.%3").arg(fileNamePart(m_childName), m_today.toString(Qt::ISODate), suffix));
    const QString path = m_desk->chooseFileToSave(this, title, suggested, filter);
    if (path.isEmpty())
        return;
    QString error;
    const QByteArray data = bytes(&error);
    // Failure is told by the error text, not by empty data, so a maker that fails must set it.
    // Nothing has been written at this point.
    if (!error.isEmpty()) {
        m_desk->tell(this, error, MessageKind::Failure);
        return;
    }
    FileWriter writer;
    if (!writer.write(path, data, &error))
        m_desk->tell(this, error, MessageKind::Failure);
}

void ProgressWindow::BEksportujCsvClick()
{
    exportFile(QStringLiteral("Eksportuj ćwiczenia do pliku CSV"), QStringLiteral("csv"),
               QStringLiteral("Pliki CSV (*.csv);;Wszystkie pliki (*)"), [this](QString *error) {
                   const std::optional<QByteArray> csv = m_store.recordsCsv(m_childId);
                   if (!csv) {
                       *error = QStringLiteral("Nie można odczytać ćwiczeń. %1").arg(m_store.errorString());
                       return QByteArray();
                   }
                   return *csv;
               });
}

// The same records for a spreadsheet: a byte order mark, ";" between the
// fields (what a Polish spreadsheet expects of a CSV file it opens).
void ProgressWindow::BEksportujArkuszClick()
{
    exportFile(QStringLiteral("Eksportuj ćwiczenia do pliku CSV dla arkusza"), QStringLiteral("csv"),
               QStringLiteral("Pliki CSV (*.csv);;Wszystkie pliki (*)"), [this](QString *error) {
                   // Read from the store at the time of export, so the file can hold exercises
                   // that are newer than the summary on view.
                   std::optional<QList<ExerciseRecord>> records = m_store.records(m_childId, 0);
                   if (!records) {
                       *error = QStringLiteral("Nie można odczytać ćwiczeń. %1").arg(m_store.errorString());
                       return QByteArray();
                   }
                   std::reverse(records->begin(), records->end());  // oldest first
                   return recordsToCsv(*records, m_zone, CsvFlavour::Spreadsheet);
               });
}

// Uses the summary, name and day of the last reload() and reads nothing again, so the report
// matches the figures in the window.
void ProgressWindow::BEksportujPdfClick()
{
    exportFile(QStringLiteral("Eksportuj raport do pliku PDF"), QStringLiteral("pdf"),
               QStringLiteral("Dokumenty PDF (*.pdf);;Wszystkie pliki (*)"), [this](QString *) {
                   return progressReportPdf({m_childName, *m_summary, m_today, m_zone});
               });
}

}  // namespace zd
