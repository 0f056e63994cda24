#pragma once
// A long job of the editor's window (writing or reading a pack) run on a
// thread of its own, never on the window's: the window waits with its
// event loop turning behind a progress dialog with "Anuluj". The job is
// told to stop when "Anuluj" is pressed, and is then the one to leave
// everything as it was.

#include "pack.h"

#include <QString>

#include <functional>

class QWidget;

namespace zd {

// Runs `work` on a new thread and waits for it to end. The progress
// dialog ("DPakiet", window-modal, labelled `label`) shows when the work
// takes longer than a moment; until then the window takes no input. The
// work reports through the PackProgress it is given, which says when it
// should stop.
void runInBackground(QWidget *parent, const QString &label, const std::function<void(const PackProgress &)> &work);

// The same, for work that gives a result.
template <typename Result>
Result runInBackground(QWidget *parent, const QString &label, const std::function<Result(const PackProgress &)> &work)
{
    Result result{};
    runInBackground(parent, label, [&](const PackProgress &progress) { result = work(progress); });
    return result;
}

}  // namespace zd
