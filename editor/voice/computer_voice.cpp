#include "computer_voice.h"

#include "sentence.h"
#include "sentence_check.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <mutex>

namespace zd {

namespace {

// The build reads these from tools/voice_settings.sh (see editor/voice/CMakeLists.txt).
constexpr const char *kVoice = ZD_GLOS;
constexpr int kSpeed = ZD_TEMPO;
constexpr int kPitch = ZD_WYSOKOSC;
constexpr int kWordGap = ZD_PRZERWA;

// The spoken text of a sentence, and for each of its characters (code
// points) the sentence's word it reads, or -1 (a space, the full stop).
struct SpokenSentence {
    QString text;
    QList<int> wordOfCharacter;
};

SpokenSentence spokenSentence(const QString &sentence)
{
    // The sentence's words as the exercise deals them, found in turn in
    // its text: every character but the spaces between them belongs to one.
    const QString fileName = pictureFileName(sentence);
    const QStringList words = sentenceWords(fileName);
    QString text = stripExtension(fileName);
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    QList<int> owner(text.size(), -1);
    qsizetype at = 0;
    for (int w = 0; w < words.size(); ++w) {
        const qsizetype found = text.indexOf(words[w], at);
        if (found < 0)
            break;
        std::fill(owner.begin() + found, owner.begin() + found + words[w].size(), w);
        at = found + words[w].size();
    }

    SpokenSentence spoken;
    auto append = [&spoken](char32_t c, int word) {
        // Spaces squeezed; none at the start.
        if (c == U' ' && (spoken.text.isEmpty() || spoken.text.endsWith(QLatin1Char(' '))))
            return;
        spoken.text += QString::fromUcs4(&c, 1);
        spoken.wordOfCharacter.append(word);
    };
    // Letters in composed form, a run of one word at a time (spaces never
    // compose with anything): the voice reads a decomposed "ż" (a name
    // made on another system) as a plain "z".
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = from;
        while (to < text.size() && owner[to] == owner[from])
            ++to;
        const QString run = text.mid(from, to - from).normalized(QString::NormalizationForm_C);
        for (const char32_t c : run.toUcs4()) {
            if (c == U'+' || c == U'=') {
                const QString words = c == U'+' ? QStringLiteral(" plus ") : QStringLiteral(" równa się ");
                for (const char32_t w : words.toUcs4())
                    append(w, owner[from]);
            } else {
                append(c, owner[from]);
            }
        }
        from = to;
    }
    if (spoken.text.endsWith(QLatin1Char(' '))) {
        spoken.text.chop(1);
        spoken.wordOfCharacter.removeLast();
    }
    if (!(spoken.text.endsWith(QLatin1Char('.')) || spoken.text.endsWith(QLatin1Char('!'))
          || spoken.text.endsWith(QLatin1Char('?')))) {
        spoken.text += QLatin1Char('.');
        spoken.wordOfCharacter.append(-1);
    }
    return spoken;
}

// The speech library, started once for the process and used under one lock.
std::mutex engineLock;
bool engineStarted = false;      // initialised, with synchronous output
bool voiceChosen = false;        // the Polish voice and its settings set
int engineRate = 0;
std::atomic_bool engineReady = false;

// What one reading collects from the library's callback, which runs on the
// reading thread while it holds the lock.
struct Reading {
    std::vector<qint16> samples;
    QList<SpokenWord> words;
    const std::atomic_bool *cancelled = nullptr;
};
Reading *currentReading = nullptr;

int collect(short *wav, int count, espeak_EVENT *events)
{
    Reading *reading = currentReading;
    if (!reading)
        return 1;
    if (wav && count > 0)
        reading->samples.insert(reading->samples.end(), wav, wav + count);
    for (const espeak_EVENT *event = events; event && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type == espeakEVENT_WORD)
            reading->words.append({event->text_position, event->audio_position});
    }
    return reading->cancelled && reading->cancelled->load() ? 1 : 0;  // 1 stops the reading
}

const QString MissingData = QStringLiteral(
    "Głos komputera nie działa: syntezator mowy espeak-ng nie znalazł swoich danych. "
    "Zainstaluj je poleceniem: sudo apt install espeak-ng-data");

// Starts the library with the Polish voice unless it runs already; the
// lock is held.
bool startEngine(QString *why)
{
    if (!engineStarted) {
        espeak_ng_InitializePath(nullptr);  // the system's data, or ESPEAK_DATA_PATH
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        espeak_ng_ClearErrorContext(&context);
        if (status == ENS_OK)
            status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
        if (status != ENS_OK) {
            *why = MissingData;
            return false;
        }
        espeak_SetSynthCallback(collect);
        engineRate = espeak_ng_GetSampleRate();
        engineStarted = true;
    }
    if (!voiceChosen) {
        if (espeak_SetVoiceByName(kVoice) != EE_OK) {
            *why = QStringLiteral("Głos komputera nie działa: syntezator mowy espeak-ng nie ma polskiego głosu. "
                                  "Zainstaluj go poleceniem: sudo apt install espeak-ng-data");
            return false;
        }
        espeak_SetParameter(espeakRATE, kSpeed, 0);
        espeak_SetParameter(espeakPITCH, kPitch, 0);
        espeak_SetParameter(espeakWORDGAP, kWordGap, 0);
        voiceChosen = true;
        engineReady = true;
    }
    return true;
}

struct RawReading {
    Take take;
    QList<SpokenWord> words;
    QString error;
};

RawReading synthesise(const QString &text, const std::atomic_bool &cancelled)
{
    const std::lock_guard lock(engineLock);
    RawReading raw;
    if (!startEngine(&raw.error))
        return raw;
    Reading reading;
    reading.cancelled = &cancelled;
    currentReading = &reading;
    const QByteArray utf8 = text.toUtf8();
    const espeak_ERROR result = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    currentReading = nullptr;
    if (result != EE_OK && !cancelled) {
        raw.error = QStringLiteral("Syntezator mowy espeak-ng nie przeczytał zdania.");
        return raw;
    }
    raw.take.sampleRate = engineRate;
    raw.take.samples = std::move(reading.samples);
    raw.words = std::move(reading.words);
    return raw;
}

ComputerTake readAloudUnless(const QString &sentence, const std::atomic_bool &cancelled)
{
    const RawReading raw = synthesise(spokenSentence(sentence).text, cancelled);
    ComputerTake read;
    if (cancelled)
        return read;
    if (!raw.error.isEmpty()) {
        read.error = raw.error;
        return read;
    }
    qsizetype start = 0;
    read.take = treatTake(raw.take, &start);
    if (read.take.isEmpty()) {
        read.error = QStringLiteral("Syntezator mowy espeak-ng nie przeczytał zdania: w nagraniu nic nie słychać.");
        return read;
    }
    read.timings = sentenceWordTimings(sentence, raw.words, raw.take.sampleRate, start, read.take);
    return read;
}

}  // namespace

ComputerVoice::Settings ComputerVoice::settings()
{
    return {QString::fromLatin1(kVoice), kSpeed, kPitch, kWordGap};
}

ComputerVoice::ComputerVoice(QObject *parent) : QObject(parent) {}

ComputerVoice::~ComputerVoice()
{
    cancel();
}

bool ComputerVoice::available(QString *why)
{
    if (engineReady)
        return true;
    const std::lock_guard lock(engineLock);
    QString reason;
    const bool started = startEngine(&reason);
    if (why)
        *why = reason;
    return started;
}

QString ComputerVoice::spokenText(const QString &sentence)
{
    return spokenSentence(sentence).text;
}

ComputerTake ComputerVoice::readAloud(const QString &sentence)
{
    const std::atomic_bool never = false;
    return readAloudUnless(sentence, never);
}

void ComputerVoice::speak(const QString &sentence)
{
    cancel();
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    m_watcher = new QFutureWatcher<ComputerTake>(this);
    connect(m_watcher, &QFutureWatcherBase::finished, this, [this] {
        const ComputerTake read = m_watcher->result();
        m_watcher->deleteLater();
        m_watcher = nullptr;
        if (read.take.isEmpty())
            emit failed(read.error.isEmpty() ? QStringLiteral("Syntezator mowy espeak-ng nie przeczytał zdania.")
                                             : read.error);
        else
            emit finished(read.take, read.timings);
    });
    // Before the thumbnails waiting in the pool: someone waits for this.
    m_watcher->setFuture(QtConcurrent::task([](const QString &text, std::shared_ptr<std::atomic_bool> cancelled) {
                             return readAloudUnless(text, *cancelled);
                         })
                             .withArguments(sentence, m_cancelled)
                             .withPriority(1)
                             .spawn());
}

void ComputerVoice::cancel()
{
    if (!m_watcher)
        return;
    // The reading stops at the library's next piece of sound and is
    // dropped; the next one waits for it to let go of the library.
    m_cancelled->store(true);
    m_watcher->disconnect(this);
    m_watcher->deleteLater();
    m_watcher = nullptr;
}

std::optional<WordTimings> sentenceWordTimings(const QString &sentence, const QList<SpokenWord> &spokenWords,
                                               int sampleRate, qsizetype takeStart, const Take &treated)
{
    const SpokenSentence spoken = spokenSentence(sentence);
    const qsizetype wordCount = sentenceWords(pictureFileName(sentence)).size();
    if (sampleRate <= 0 || treated.isEmpty() || wordCount == 0)
        return std::nullopt;
    // The first spoken word of each of the sentence's words: "równa się"
    // is one word of the sentence, "=".
    QList<int> startsMs(wordCount, -1);
    int next = 0;
    for (const SpokenWord &word : spokenWords) {
        qsizetype at = word.character - 1;
        while (at >= 0 && at < spoken.wordOfCharacter.size() && spoken.wordOfCharacter[at] < 0)
            ++at;  // a word that the library starts at a space or a sign
        if (at < 0 || at >= spoken.wordOfCharacter.size())
            continue;
        const int of = spoken.wordOfCharacter[at];
        if (of < next)
            continue;  // a further word of one already started
        if (of > next)
            return std::nullopt;  // a word of the sentence was not heard
        startsMs[of] = word.startMs;
        ++next;
    }
    if (next != wordCount)
        return std::nullopt;

    // Into the treated take: the trimmed start moves every time back.
    WordTimings timings;
    timings.recordingMs = int(treated.durationMs());
    const qint64 shiftMs = takeStart * 1000 / sampleRate;
    for (qsizetype i = 0; i < wordCount; ++i)
        timings.words.append({int(std::clamp<qint64>(startsMs[i] - shiftMs, 0, timings.recordingMs)), 0});
    for (qsizetype i = 0; i < wordCount; ++i)
        timings.words[i].endMs = i + 1 < wordCount ? timings.words[i + 1].startMs : timings.recordingMs;
    QString fault;
    if (!checkWordTimings(timings, wordCount, &fault))
        return std::nullopt;  // two words heard at once
    return timings;
}

}  // namespace zd
