#include "reading_along.h"

#include "options.h"
#include "picture_list.h"
#include "platform.h"
#include "read_along.h"
#include "round.h"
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

ReadingAlong::ReadingAlong(const Options &options, const PictureList &pictures, const WordBoard &board,
                           const Round &round, TMediaPlayerSki &player, QObject *parent)
    : QObject(parent), m_options(options), m_pictures(pictures), m_board(board), m_round(round), m_player(player)
{
}

bool ReadingAlong::readsAlong() const
{
    return m_options.readAlong() && m_wordTimings;
}

QString ReadingAlong::recordingPath() const
{
    return sentenceRecordingPath(m_options.libraryPath(), m_pictures.fileName());
}

void ReadingAlong::follow(int playsBefore, int onlyWord)
{
    if (!readsAlong())
        return;
    stop();
    m_playsBefore = playsBefore;
    m_file = recordingPath();
    m_spans = m_wordTimings->words;
    // A word's part has been checked against the recording's length by
    // the player; the whole recording is checked when it plays.
    m_checked = onlyWord >= 0;
    m_onlyWord = onlyWord;
    m_offsetMs = onlyWord >= 0 ? m_spans.value(onlyWord).startMs : 0;
    m_since.start();
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setObjectName(QStringLiteral("TimerCzytanie"));
        m_timer->setInterval(ReadingTickMs);
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, &ReadingAlong::tick);
        m_boundary = new QTimer(this);
        m_boundary->setSingleShot(true);
        m_boundary->setTimerType(Qt::PreciseTimer);
        connect(m_boundary, &QTimer::timeout, this, &ReadingAlong::tick);
    }
    m_timer->start();
    tick();
}

void ReadingAlong::readingBoundarySoon(qint64 at)
{
    // The next word's start or end before the next tick: a tick of its own
    // then, so that the light changes with the sound, not up to a tick late.
    qint64 next = -1;
    for (const WordSpan &span : m_spans) {
        for (const qint64 edge : {qint64(span.startMs), qint64(span.endMs)}) {
            if (edge > at && (next < 0 || edge < next))
                next = edge;
        }
    }
    if (next < 0 || next - at >= ReadingTickMs) {
        m_boundary->stop();
        return;
    }
    m_boundary->start(int(next - at) + 1);
}

bool ReadingAlong::sayWord(TEtykieta *word)
{
    if (!readsAlong() || m_options.muteSentences() || !m_board.inStrip(word))
        return false;
    const auto targets = readingTargets();
    int said = -1;
    for (int i = 0; i < targets.size(); ++i) {
        if (targets[i].first == word)
            said = i;
    }
    if (said < 0 || said >= m_wordTimings->words.size())
        return false;  // an extra word: it is not in the recording
    const QString path = recordingPath();
    if (!QFileInfo(path).isFile())
        return false;
    const WordSpan span = m_wordTimings->words[said];
    const int before = m_player.PlayNumber;
    m_player.FileName = path;
    m_player.Delayed = false;
    if (!m_player.PlayPart(span.startMs, span.endMs, m_wordTimings->recordingMs, WordTimingsLengthSlackMs))
        return false;
    follow(before, said);
    return true;
}

void ReadingAlong::stop()
{
    if (m_timer) {
        m_timer->stop();
        m_boundary->stop();
    }
    m_playsBefore = -1;
    lightReadingTarget(-1);
}

void ReadingAlong::tick()
{
    if (m_playsBefore < 0)
        return;
    if (!m_options.readAlong()) {
        stop();
        return;
    }
    if (m_player.PlayNumber == m_playsBefore) {
        // A delayed play not started yet.
        if (m_since.elapsed() > StartGiveUpMs)
            stop();
        return;
    }
    // Another sound after it (or instead of it) ends the reading.
    if (m_player.PlayNumber != m_playsBefore + 1 || m_player.PlayedFile != m_file) {
        stop();
        return;
    }
    if (!m_checked) {
        // Timings of another take (the recording replaced) are not used.
        PictureExtras timed;
        timed.wordTimings = m_wordTimings;
        const std::optional<WordTimings> fits = timingsForRecording(timed, m_player.PlayedMs);
        if (!fits) {
            stop();
            return;
        }
        m_spans = fits->words;
        m_checked = true;
    }
    const qint64 heard = platform().voice(0).heardMs();
    if (heard < 0 || heard >= m_player.PlayedMs) {
        stop();  // heard to its end, stopped, or not playable
        return;
    }
    int word = wordHeardAt(m_spans, heard + m_offsetMs);
    if (m_onlyWord >= 0 && word != m_onlyWord)
        word = -1;
    lightReadingTarget(word);
    // While it waits for the device the position stands still: nothing to foresee.
    if (heard > 0)
        readingBoundarySoon(heard + m_offsetMs);
}

QList<std::pair<TEtykieta *, std::pair<qsizetype, qsizetype>>> ReadingAlong::readingTargets() const
{
    QList<std::pair<TEtykieta *, std::pair<qsizetype, qsizetype>>> targets;
    const QStringList words = sentenceWords(m_pictures.fileName());
    TEtykieta *const sentence = m_board.label(1);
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
    const QList<TEtykieta *> strip = m_board.wordsInStrip();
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

void ReadingAlong::lightReadingTarget(int word)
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
    if (m_lit && m_lit != label)
        m_lit->setReadingMark(0, 0);
    m_lit = label;
    if (label)
        label->setReadingMark(part.first, part.second);
}

}  // namespace zd
