#pragma once
// The computer's voice for many pictures at once: which pictures have no
// recording, a take of the computer saved with its word timings, and the
// editor window's "Głos komputera dla wszystkich bez nagrania", which reads
// them one after another. The command line (voice_cli.*) does the same
// without a window.

#include "computer_voice.h"
#include "message_kind.h"
#include "folder_entries.h"
#include "library.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>

#include <functional>

class QTimer;
class QWidget;

namespace zd {

// The pictures of the library without a recording that may have one (a
// name of a feedback sound may not), in the library's order.
QStringList picturesWithoutRecording(const ExerciseLibrary &library);

// Saves the computer's take as the picture's recording, with its word
// timings (none when it has none), as ExerciseLibrary::saveRecording does.
LibraryChange saveComputerTake(ExerciseLibrary &library, const QString &fileName, const Take &take,
                               const std::optional<WordTimings> &timings, const FileIdentity &identity = {});

// What a run of the computer's voice over pictures did, in Polish: how many
// recordings were made, which pictures were left, which failed and why.
struct ComputerRecordingsSummary {
    int made = 0;
    int left = 0;             // not reached: given up
    QStringList failures;     // "„sentence”: reason"
    QStringList notes;        // what else happened (a picture renamed meanwhile, say)
    bool partly = false;      // a recording saved without all it was to have (its word timings)
    QString text() const;
    // Every picture recorded whole: a success; none, each failing: a
    // failure; else (some failed or were given up, or one was recorded
    // without its timings) a partial one.
    MessageKind kind() const;
};

// Reads the pictures without a recording one at a time with a progress
// dialog ("Anuluj" stops after the picture being read), saves each take
// with its timings and has it heard once (`listen`) before the next. Ends
// with `ended`; the object may then be deleted.
class ComputerRecordingsRun : public QObject {
    Q_OBJECT
public:
    ComputerRecordingsRun(ExerciseLibrary &library, QStringList pictures, std::function<void(const Take &)> listen,
                          QWidget *dialogParent);
    ~ComputerRecordingsRun() override;

    void start();
    QProgressDialog *progressDialog() const { return m_progress; }

signals:
    void ended(const zd::ComputerRecordingsSummary &summary);
    // A recording was saved for the picture (its name now).
    void saved(const QString &fileName);

private:
    void next();
    void taken(const Take &take, const std::optional<WordTimings> &timings);
    void failedOne(const QString &message);
    void afterOne();
    void finish();

    ExerciseLibrary &m_library;
    QStringList m_pictures;
    std::function<void(const Take &)> m_listen;
    ComputerVoice *m_voice;
    QPointer<QProgressDialog> m_progress;
    QTimer *m_listening;  // the take being heard
    int m_index = 0;  // the picture being read, or the next one
    bool m_reading = false;
    bool m_givenUp = false;
    bool m_ended = false;
    FileIdentity m_identity;
    ComputerRecordingsSummary m_summary;
};

}  // namespace zd
