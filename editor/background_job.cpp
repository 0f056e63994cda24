#include "background_job.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <limits>
#include <memory>

namespace zd {

namespace {
// How long a job may run before its progress dialog shows.
constexpr int DialogDelayMs = 300;
// How often the dialog shows how far the job is.
constexpr int TickMs = 50;
constexpr int Steps = 1000;
}  // namespace

void runInBackground(QWidget *parent, const QString &label, const std::function<void(const PackProgress &)> &work)
{
    std::atomic<bool> stop{false};
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    const PackProgress progress(
        [&](qint64 d, qint64 t) {
            done = d;
            total = t;
        },
        &stop);

    QProgressDialog dialog(label, QStringLiteral("Anuluj"), 0, Steps, parent);
    dialog.setObjectName(QStringLiteral("DPakiet"));
    dialog.setWindowTitle(QStringLiteral("Zdaniomat"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    // It shows when told to, below, never by itself.
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    dialog.reset();

    QEventLoop loop;
    bool finished = false;
    const std::unique_ptr<QThread> thread(QThread::create([&] { work(progress); }));
    QObject::connect(thread.get(), &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        stop = true;
        dialog.setLabelText(QStringLiteral("Przerywanie… Wszystko wraca do stanu sprzed rozpoczęcia."));
        dialog.show();  // cancelling hides it; it stays until the job has put everything back
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
        const qint64 whole = total;
        if (whole > 0 && !stop)
            dialog.setValue(int(std::min<qint64>(Steps, done * Steps / whole)));
    });
    tick.start(TickMs);
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, &QEventLoop::quit);
    later.start(DialogDelayMs);

    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        dialog.setValue(0);
        dialog.show();  // window-modal: the window takes no input while it shows
        loop.exec();
    }
    thread->wait();
}

}  // namespace zd
