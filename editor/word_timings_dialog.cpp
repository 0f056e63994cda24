/*
 * Lets the user set when each word of a recording is heard, by the finder, by dragging or by
 * tapping during playback. The timings shown live in the WykresNagrania view alone: every way of
 * setting them writes there, and timings() reads them back. Playback is followed by the tick count
 * since it started, and a timer moves the play line until the recording's length is reached.
 * m_playing says whether taps count, and m_nextWord which word the next tap marks.
 */
#include "word_timings_dialog.h"

#include "platform.h"
#include "ui_word_timings_dialog.h"
#include "word_boundaries.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace zd {

namespace {

// How often the play line moves.
constexpr int kPlayLineMs = 30;

}  // namespace

// Each end is computed by the same formula as the next start, so rounding leaves no gaps: 1000 ms
// and three words give 0–333, 333–666 and 666–1000. The product is 64-bit because milliseconds
// times words may not fit an int. With no words the loop, and so the division, is not reached.
WordTimings WordTimingsDialog::evenTimings(int recordingMs, int wordCount)
{
    WordTimings timings;
    timings.recordingMs = recordingMs;
    for (int i = 0; i < wordCount; ++i)
        timings.words.append({int(qint64(recordingMs) * i / wordCount), int(qint64(recordingMs) * (i + 1) / wordCount)});
    return timings;
}

WordTimingsDialog::WordTimingsDialog(const QString &pictureFileName, const Take &recording,
                                     const std::optional<WordTimings> &saved, QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::WordTimingsDialog>()),
      m_recording(recording),
      m_words(sentenceWords(pictureFileName)),
      m_clock(new QTimer(this))
{
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    setWindowTitle(QStringLiteral("Czasy wyrazów – %1").arg(m_words.join(u' ')));
    ui->LZdanie->setText(QStringLiteral("Kiedy w nagraniu słychać każdy wyraz zdania „%1”:").arg(m_words.join(u' ')));
    ui->WykresNagrania->setRecording(m_recording);
    ui->WykresNagrania->setWords(m_words);
    // Saved timings are shown as they are, without running the finder; otherwise the constructor
    // does what the find button does, which needs m_recording and m_words already set.
    if (saved) {
        ui->WykresNagrania->setTimings(*saved);
        ui->LStan->setText(QStringLiteral("Czasy zapisane w danych zdjęcia."));
    } else {
        BZnajdzClick();
    }
    m_clock->setInterval(kPlayLineMs);
    connect(m_clock, &QTimer::timeout, this, &WordTimingsDialog::showPlayback);
    connect(ui->BOdtworz, &QPushButton::clicked, this, &WordTimingsDialog::BOdtworzClick);
    connect(ui->BTeraz, &QPushButton::clicked, this, &WordTimingsDialog::BTerazClick);
    connect(ui->BZnajdz, &QPushButton::clicked, this, &WordTimingsDialog::BZnajdzClick);
    connect(ui->WykresNagrania, &WordTimingsView::timingsEdited, this,
            [this] { ui->LStan->setText(QStringLiteral("Czasy poprawione ręcznie.")); });
    // Space marks a word wherever the focus is while the recording plays.
    installEventFilter(this);
    // A key press goes to the focused widget first, so a filter on the dialog alone would come too
    // late. Only children that exist now are covered; a widget added later needs its own filter.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
WordTimingsDialog::~WordTimingsDialog() = default;

WordTimings WordTimingsDialog::timings() const
{
    return ui->WykresNagrania->timings();
}

// Replaces whatever is shown, manual corrections included. When the finder gives nothing, the
// words are spread evenly so that there are still lines to drag. Playback and m_nextWord are left
// alone.
void WordTimingsDialog::BZnajdzClick()
{
    const auto found = findWordBoundaries(m_recording.samples, m_recording.sampleRate, m_words);
    if (found) {
        ui->WykresNagrania->setTimings(*found);
        ui->LStan->setText(QStringLiteral("Czasy znalezione samodzielnie. Odsłuchaj nagranie i popraw je, jeśli "
                                          "któryś wyraz zaczyna się gdzie indziej."));
    } else {
        ui->WykresNagrania->setTimings(evenTimings(int(m_recording.durationMs()), int(m_words.size())));
        ui->LStan->setText(QStringLiteral("Nie udało się znaleźć wyrazów w nagraniu (czy nie jest ciche?). Ustaw je "
                                          "ręcznie: przeciągnij linie albo stukaj podczas odtwarzania."));
    }
}

// Pressed again during playback, this starts over from the first word. The timings on show are
// kept, and taps then move their lines one by one.
void WordTimingsDialog::BOdtworzClick()
{
    platform().voice(0).play(soundOfTake(m_recording));
    m_playing = true;
    m_playStarted = platform().tickCount();
    m_nextWord = 0;
    ui->BTeraz->setEnabled(true);
    ui->LStan->setText(QStringLiteral("Naciśnij spację albo „Teraz!”, gdy zaczyna się wyraz „%1”.").arg(m_words.value(0)));
    m_clock->start();
    showPlayback();
}

int WordTimingsDialog::playedMs() const
{
    // Capped at the recording's length, so a late timer tick cannot put the line or a tap past the
    // end: 2015 ms into a 2000 ms recording counts as 2000, which also meets the stop condition in
    // showPlayback().
    return int(std::min<quint64>(platform().tickCount() - m_playStarted, quint64(m_recording.durationMs())));
}

void WordTimingsDialog::showPlayback()
{
    if (!m_playing)
        return;
    const int ms = playedMs();
    ui->WykresNagrania->setPlayPosition(ms);
    if (ms >= m_recording.durationMs())
        stopPlaying();
}

// Ends the following of playback only; the voice itself is silenced in done(). Position -1 removes
// the play line.
void WordTimingsDialog::stopPlaying()
{
    m_clock->stop();
    m_playing = false;
    ui->BTeraz->setEnabled(false);
    ui->WykresNagrania->setPlayPosition(-1);
}

void WordTimingsDialog::BTerazClick()
{
    if (!m_playing)
        return;
    const int ms = playedMs();
    const int n = int(m_words.size());
    WordTimings timings = ui->WykresNagrania->timings();
    if (m_nextWord < n) {
        // The word starts now, and the one before it ends now.
        timings = WordTimingsView::movedLine(timings, 2 * m_nextWord, ms);
        if (m_nextWord > 0)
            timings = WordTimingsView::movedLine(timings, 2 * m_nextWord - 1, ms);
    } else if (m_nextWord == n) {
        timings = WordTimingsView::movedLine(timings, 2 * n - 1, ms);
    } else {
        return;
    }
    ++m_nextWord;
    ui->WykresNagrania->setTimings(timings);
    ui->LStan->setText(m_nextWord < n ? QStringLiteral("Naciśnij spację albo „Teraz!”, gdy zaczyna się wyraz „%1”.")
                                            .arg(m_words.at(m_nextWord))
                       : m_nextWord == n ? QStringLiteral("Naciśnij spację albo „Teraz!”, gdy skończy się wyraz „%1”.")
                                               .arg(m_words.last())
                                         : QStringLiteral("Wszystkie wyrazy zaznaczone."));
}

bool WordTimingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (m_playing && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space) {
            // Holding the key down marks one word only. Repeats are still swallowed, as otherwise
            // they would reach the focused button and press it.
            if (!key->isAutoRepeat())
                BTerazClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Accepting and rejecting both pass through here, so the sound does not play on after the dialog
// is closed.
void WordTimingsDialog::done(int result)
{
    if (m_playing) {
        platform().voice(0).stop();
        stopPlaying();
    }
    QDialog::done(result);
}

}  // namespace zd
