#pragma once
// "Postępy": one child's progress for parents and teachers: the days
// practised with a chart of the recent weeks, the share solved at the
// first try, the sentences hard for the child and the latest sessions,
// and exporting the records as CSV (for programs, or for a spreadsheet)
// or a one-page PDF report.

#include "progress_summary.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTimeZone>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class ProgressWindow;
}

namespace zd {

class ChildStore;
class EditorDesk;

class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the child's progress from the store, which must outlive the
    // window; the desk answers the file dialogs and shows the messages.
    ProgressWindow(ChildStore &store, qint64 childId, EditorDesk *desk = nullptr, QWidget *parent = nullptr);
    ~ProgressWindow() override;

    // Reads the child's records again and shows them.
    void reload();
    // The summary shown; empty when the records could not be read.
    const std::optional<ProgressSummary> &summary() const { return m_summary; }

private slots:
    void BEksportujCsvClick();
    void BEksportujArkuszClick();
    void BEksportujPdfClick();

private:
    void showSummary();
    void showFailure(const QString &reason);
    // Asks where to write, then writes what `bytes` makes, telling the
    // user of a failure. `bytes` gives empty with `error` set when it
    // cannot make the file.
    void exportFile(const QString &title, const QString &suffix, const QString &filter,
                    const std::function<QByteArray(QString *error)> &bytes);

    std::unique_ptr<Ui::ProgressWindow> ui;
    ChildStore &m_store;
    qint64 m_childId;
    QString m_childName;
    std::unique_ptr<EditorDesk> m_ownDesk;
    EditorDesk *m_desk;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    QDate m_today;
    std::optional<ProgressSummary> m_summary;
};

}  // namespace zd
