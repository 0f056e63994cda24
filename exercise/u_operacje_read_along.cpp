// Reading along ("Podświetlaj czytane słowa"): while the sentence's
// recording is heard, the word heard is lit, in the strip or in the solved
// sentence; a tap on a word in the strip says that word alone.
//
// The light follows the sound itself: a timer of 20 ms asks the sound
// voice how far its sound has been heard (AudioVoice::heardMs) and lights
// the word whose span in the picture's word timings holds that moment; a
// word's start or end that falls before the next tick gets a single tick of
// its own at that moment (`readingBoundarySoon`). So
// a sound that starts late (the player's delay, a busy sound server) is
// still followed word by word, and the light goes out with the sound, or
// when another sound or another exercise starts. Which label carries which
// word is read afresh at every tick (rules/read_along.h): the words may
// move, and the solved sentence replaces them.

#include "u_operacje.h"

#include "ui_u_operacje.h"

#include "picture_list.h"
#include "platform.h"
#include "read_along.h"
#include "tetykieta.h"
#include "u_pudlo.h"
#include "word_board.h"

#include <QFileInfo>
#include <QTimer>

namespace zd {

namespace {
// How often the light looks at the sound: well within a picture frame of 40 ms.
constexpr int ReadingTickMs = 20;
// How long a play asked for may take to start (the player's delay is 750 ms).
constexpr int StartGiveUpMs = 3000;
}  // namespace

void TFOperacje::readAlong(int playsBefore, int onlyWord)
{
    if (!m_options.readAlong() || !m_wordTimings)
        return;
    stopReadingAlong();
    m_reading.playsBefore = playsBefore;
    m_reading.file = SentenceRecordingPath();
    m_reading.spans = m_wordTimings->words;
    // A word's part has been checked against the recording's length by
    // the player; the whole recording is checked when it plays.
    m_reading.checked = onlyWord >= 0;
    m_reading.onlyWord = onlyWord;
    m_reading.offsetMs = onlyWord >= 0 ? m_reading.spans.value(onlyWord).startMs : 0;
    m_reading.since.start();
    if (!m_readingTimer) {
        m_readingTimer = new QTimer(this);
        m_readingTimer->setObjectName(QStringLiteral("TimerCzytanie"));
        m_readingTimer->setInterval(ReadingTickMs);
        m_readingTimer->setTimerType(Qt::PreciseTimer);
        connect(m_readingTimer, &QTimer::timeout, this, &TFOperacje::TimerCzytanieTimer);
        m_readingBoundary = new QTimer(this);
        m_readingBoundary->setSingleShot(true);
        m_readingBoundary->setTimerType(Qt::PreciseTimer);
        connect(m_readingBoundary, &QTimer::timeout, this, &TFOperacje::TimerCzytanieTimer);
    }
    m_readingTimer->start();
    TimerCzytanieTimer();
}

void TFOperacje::readingBoundarySoon(qint64 at)
{
    // The next word's start or end before the next tick: a tick of its own
    // then, so that the light changes with the sound, not up to a tick late.
    qint64 next = -1;
    for (const WordSpan &span : m_reading.spans) {
        for (const qint64 edge : {qint64(span.startMs), qint64(span.endMs)}) {
            if (edge > at && (next < 0 || edge < next))
                next = edge;
        }
    }
    if (next < 0 || next - at >= ReadingTickMs) {
        m_readingBoundary->stop();
        return;
    }
    m_readingBoundary->start(int(next - at) + 1);
}

bool TFOperacje::sayWord(TEtykieta *word)
{
    if (!m_options.readAlong() || !m_wordTimings || m_options.muteSentences() || !InStrip(word))
        return false;
    const auto targets = readingTargets();
    int said = -1;
    for (int i = 0; i < targets.size(); ++i) {
        if (targets[i].first == word)
            said = i;
    }
    if (said < 0 || said >= m_wordTimings->words.size())
        return false;  // an extra word: it is not in the recording
    const QString path = SentenceRecordingPath();
    if (!QFileInfo(path).isFile())
        return false;
    const WordSpan span = m_wordTimings->words[said];
    const int before = m_player.PlayNumber;
    m_player.FileName = path;
    m_player.Delayed = false;
    if (!m_player.PlayPart(span.startMs, span.endMs, m_wordTimings->recordingMs, WordTimingsLengthSlackMs))
        return false;
    readAlong(before, said);
    return true;
}

void TFOperacje::stopReadingAlong()
{
    if (m_readingTimer) {
        m_readingTimer->stop();
        m_readingBoundary->stop();
    }
    m_reading.playsBefore = -1;
    lightReadingTarget(-1);
}

void TFOperacje::TimerCzytanieTimer()
{
    ReadingAlong &r = m_reading;
    if (r.playsBefore < 0)
        return;
    if (!m_options.readAlong()) {
        stopReadingAlong();
        return;
    }
    if (m_player.PlayNumber == r.playsBefore) {
        // A delayed play not started yet.
        if (r.since.elapsed() > StartGiveUpMs)
            stopReadingAlong();
        return;
    }
    // Another sound after it (or instead of it) ends the reading.
    if (m_player.PlayNumber != r.playsBefore + 1 || m_player.PlayedFile != r.file) {
        stopReadingAlong();
        return;
    }
    if (!r.checked) {
        // Timings of another take (the recording replaced) are not used.
        PictureExtras timed;
        timed.wordTimings = m_wordTimings;
        const std::optional<WordTimings> fits = timingsForRecording(timed, m_player.PlayedMs);
        if (!fits) {
            stopReadingAlong();
            return;
        }
        r.spans = fits->words;
        r.checked = true;
    }
    const qint64 heard = platform().voice(0).heardMs();
    if (heard < 0 || heard >= m_player.PlayedMs) {
        stopReadingAlong();  // heard to its end, stopped, or not playable
        return;
    }
    int word = wordHeardAt(r.spans, heard + r.offsetMs);
    if (r.onlyWord >= 0 && word != r.onlyWord)
        word = -1;
    lightReadingTarget(word);
    // While it waits for the device the position stands still: nothing to foresee.
    if (heard > 0)
        readingBoundarySoon(heard + r.offsetMs);
}

QList<std::pair<TEtykieta *, std::pair<qsizetype, qsizetype>>> TFOperacje::readingTargets() const
{
    QList<std::pair<TEtykieta *, std::pair<qsizetype, qsizetype>>> targets;
    const QStringList words = sentenceWords(m_pictures.fileName());
    TEtykieta *const sentence = ui->Label1;
    if (m_round.solved() && !sentence->isDraggable() && sentence->isVisible()) {
        // The solved sentence: one label, a word of it lit.
        const QList<CaptionWord> parts = captionWords(sentence->text());
        QStringList shown;
        for (const CaptionWord &p : parts)
            shown.append(sentence->text().mid(p.from, p.length));
        for (int at : wordsAsShown(words, shown)) {
            if (at < 0)
                targets.append({nullptr, {0, 0}});
            else
                targets.append({sentence, {parts[at].from, parts[at].length}});
        }
        return targets;
    }
    const QList<TEtykieta *> strip = m_board->wordsInStrip();
    QStringList shown;
    for (const TEtykieta *label : strip)
        shown.append(label->text());
    for (int at : wordsAsShown(words, shown)) {
        if (at < 0)
            targets.append({nullptr, {0, 0}});
        else
            targets.append({strip[at], {0, strip[at]->text().size()}});
    }
    return targets;
}

void TFOperacje::lightReadingTarget(int word)
{
    TEtykieta *label = nullptr;
    std::pair<qsizetype, qsizetype> part{0, 0};
    if (word >= 0) {
        const auto targets = readingTargets();
        if (word < targets.size()) {
            label = targets[word].first;
            part = targets[word].second;
        }
    }
    if (m_reading.lit && m_reading.lit != label)
        m_reading.lit->setReadingMark(0, 0);
    m_reading.lit = label;
    if (label)
        label->setReadingMark(part.first, part.second);
}

}  // namespace zd
