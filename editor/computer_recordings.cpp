/*
 * Has the computer's voice read pictures' names aloud, one at a time, and saves each take as that
 * picture's recording. The run is a chain of signals: next() starts a reading, taken() or
 * failedOne() receives its outcome and moves m_index on, and a timer holds the chain while a take
 * is heard. Giving up sets m_givenUp, which is looked at between pictures, so a reading under way
 * is finished and saved. Each way out leads to finish(), which sends the summary once.
 */
#include "computer_recordings.h"

#include "polish_count.h"
#include "sentence.h"

#include <QProgressDialog>
#include <QTimer>

namespace zd {

QStringList picturesWithoutRecording(const ExerciseLibrary &library)
{
    QStringList pictures;
    for (const LibraryPicture &picture : library.pictures()) {
        if (!picture.hasRecording && picture.verdict != NameVerdict::FeedbackSound)
            pictures.append(picture.fileName);
    }
    return pictures;
}

LibraryChange saveComputerTake(ExerciseLibrary &library, const QString &fileName, const Take &take,
                               const std::optional<WordTimings> &timings, const FileIdentity &identity)
{
    const QByteArray wav = encodeWav(take);
    // Stops before the library is touched, so a take that cannot be encoded leaves the picture as
    // it was.
    if (wav.isEmpty())
        return {LibraryChange::Failed, QStringLiteral("Nie udało się zapisać nagrania w formacie WAV."), {}};
    return library.saveRecording(fileName, wav, identity, timings);
}

QString ComputerRecordingsSummary::text() const
{
    // With 3 made and 2 left the text is "Głos komputera nagrał 3 zdania. Przerwano: 2 zdania
    // nadal bez nagrania.", followed by notes and failures in paragraphs of their own.
    QString text = made > 0 ? QStringLiteral("Głos komputera nagrał %1.").arg(countOf(made, "zdanie", "zdania", "zdań"))
                            : QStringLiteral("Głos komputera nie nagrał żadnego zdania.");
    if (left > 0)
        text += QStringLiteral(" Przerwano: %1 nadal bez nagrania.").arg(countOf(left, "zdanie", "zdania", "zdań"));
    if (!notes.isEmpty())
        text += QStringLiteral("\n\n") + notes.join(QLatin1Char('\n'));
    if (!failures.isEmpty())
        text += QStringLiteral("\n\nNie udało się nagrać:\n") + failures.join(QLatin1Char('\n'));
    return text;
}

MessageKind ComputerRecordingsSummary::kind() const
{
    // Failure needs at least one real failure. Given up before the first take, with 5 left and
    // none failed, is partial; 4 made and 1 failed is partial too.
    if (made == 0 && !failures.isEmpty())
        return MessageKind::Failure;
    return failures.isEmpty() && left == 0 && !partly ? MessageKind::Success : MessageKind::Partial;
}

ComputerRecordingsRun::ComputerRecordingsRun(ExerciseLibrary &library, QStringList pictures,
                                             std::function<void(const Take &)> listen, QWidget *dialogParent)
    : m_library(library),
      m_pictures(std::move(pictures)),
      m_listen(std::move(listen)),
      m_voice(new ComputerVoice(this)),
      m_progress(new QProgressDialog(dialogParent)),
      m_listening(new QTimer(this))
{
    m_progress->setObjectName(QStringLiteral("DGlosKomputera"));
    m_progress->setWindowTitle(QStringLiteral("Głos komputera"));
    m_progress->setCancelButtonText(QStringLiteral("Anuluj"));
    m_progress->setRange(0, int(m_pictures.size()));
    m_progress->setWindowModality(Qt::WindowModal);
    // Reaching the last value would otherwise reset and hide the dialog while the last take is
    // still being heard; finish() hides it.
    m_progress->setAutoReset(false);
    m_progress->setAutoClose(false);
    m_progress->setMinimumDuration(0);
    // "Anuluj" lets the picture being read finish: the dialog stays until then.
    disconnect(m_progress, &QProgressDialog::canceled, m_progress, &QProgressDialog::cancel);
    auto giveUp = [this] {
        // Cancelling and closing the dialog may both be reported; the first one counts.
        if (m_givenUp)
            return;
        m_givenUp = true;
        // Between readings there is nothing to wait for, so the run ends now, cutting short the
        // wait for the take being heard. During a reading, taken() or failedOne() ends it.
        if (!m_reading) {
            finish();
            return;
        }
        m_progress->setLabelText(
            QStringLiteral("Przerwano. Kończę nagranie zdania „%1”…").arg(stripExtension(m_pictures.value(m_index))));
        m_progress->setCancelButtonText(QString());
    };
    connect(m_progress, &QProgressDialog::canceled, this, giveUp);
    connect(m_progress, &QDialog::rejected, this, giveUp);

    m_listening->setSingleShot(true);
    connect(m_listening, &QTimer::timeout, this, &ComputerRecordingsRun::afterOne);
    connect(m_voice, &ComputerVoice::finished, this, &ComputerRecordingsRun::taken);
    connect(m_voice, &ComputerVoice::failed, this, &ComputerRecordingsRun::failedOne);
}

ComputerRecordingsRun::~ComputerRecordingsRun()
{
    // The dialog belongs to dialogParent, not to this object, so it is deleted by hand. If the
    // parent went first, the QPointer is null and nothing happens.
    delete m_progress;
}

void ComputerRecordingsRun::start()
{
    m_progress->show();
    next();
}

void ComputerRecordingsRun::next()
{
    if (m_givenUp || m_index >= m_pictures.size()) {
        finish();
        return;
    }
    const QString fileName = m_pictures[m_index];
    m_progress->setLabelText(QStringLiteral("Głos komputera czyta zdanie „%1” (%2 z %3)…")
                                 .arg(stripExtension(fileName))
                                 .arg(m_index + 1)
                                 .arg(m_pictures.size()));
    // The picture as it is now: the recording follows it if it is renamed meanwhile.
    m_identity = m_library.identify(fileName);
    // Set before speak(), so that an outcome reported from within that call is not overwritten
    // afterwards.
    m_reading = true;
    m_voice->speak(stripExtension(fileName));
}

void ComputerRecordingsRun::taken(const Take &take, const std::optional<WordTimings> &timings)
{
    // Cleared first: from here on giving up may end the run at once.
    m_reading = false;
    const QString fileName = m_pictures[m_index];
    const LibraryChange change = saveComputerTake(m_library, fileName, take, timings, m_identity);
    // m_index has not moved yet, so failedOne() names the right picture and does the counting for
    // this one.
    if (!change.ok()) {
        failedOne(change.message);
        return;
    }
    ++m_summary.made;
    m_summary.partly = m_summary.partly || change.partly;
    if (!change.message.isEmpty())
        m_summary.notes.append(change.message);
    ++m_index;
    m_progress->setValue(m_index);
    // The name comes from the change, as the picture may have been renamed during the reading.
    emit saved(change.fileName);
    // Heard once, to its end, before the next one is read.
    m_listen(take);
    if (m_givenUp) {
        finish();
        return;
    }
    // The timer stands in for the end of playback: a take of 2400 ms holds back the next reading
    // for 2400 ms.
    m_listening->start(int(take.durationMs()));
}

// Serves both a failed reading and a take that could not be saved. One failure does not stop the
// run: the next picture follows without a pause, as there is nothing to hear.
void ComputerRecordingsRun::failedOne(const QString &message)
{
    m_reading = false;
    m_summary.failures.append(QStringLiteral("„%1”: %2").arg(stripExtension(m_pictures[m_index]), message));
    ++m_index;
    m_progress->setValue(m_index);
    next();
}

void ComputerRecordingsRun::afterOne()
{
    next();
}

void ComputerRecordingsRun::finish()
{
    // May be reached twice: setValue() on a modal dialog handles waiting events, so "Anuluj" can
    // end the run in the middle of taken(), which then comes to its own check of m_givenUp.
    if (m_ended)
        return;
    m_ended = true;
    m_listening->stop();
    m_voice->cancel();
    // m_index has passed each picture made or failed, so made, failures and left add up to the
    // whole list: of 5 pictures with 2 made and 1 failed, 2 are left.
    m_summary.left = int(m_pictures.size()) - m_index;
    m_progress->hide();
    // Comes last, when the summary is complete and the timer, voice and dialog are stopped, since
    // the receiver may let go of this object.
    emit ended(m_summary);
}

}  // namespace zd
