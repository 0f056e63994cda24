#pragma once
// The computer's voice: a sentence read by the espeak-ng speech library with
// the Polish voice and the settings of tools/voice_settings.sh (the sample
// library's sentences are read with them too), so that a recording made
// here sounds like the others. The library says where each word begins in
// the sound; the take comes with the sentence's word timings for reading
// along.
//
// The library keeps one state for the whole process and is not safe to use
// from two threads: every use of it holds one lock, and a sentence is read
// on a thread of the pool, never on the window's.

#include "picture_extras.h"
#include "voice_take.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

template <typename T>
class QFutureWatcher;

namespace zd {

// A sentence read by the computer: the treated take and where each of the
// sentence's words is heard in it (none when the words could not be told
// apart), or why there is no take (Polish).
struct ComputerTake {
    Take take;
    std::optional<WordTimings> timings;
    QString error;
};

class ComputerVoice : public QObject {
    Q_OBJECT
public:
    // The voice's settings: those of tools/voice_settings.sh, read by the build.
    struct Settings {
        QString voice;
        int wordsPerMinute = 0;
        int pitch = 0;
        int wordGapTensOfMs = 0;
    };
    static Settings settings();

    explicit ComputerVoice(QObject *parent = nullptr);
    ~ComputerVoice() override;

    // Whether the speech library starts with its Polish voice; when it does
    // not, *why says so in Polish (its data missing, say).
    static bool available(QString *why = nullptr);
    // The text read for a sentence: "+" and "=" in words, spaces squeezed
    // and trimmed, and a full stop unless the sentence already ends in
    // ".", "!" or "?".
    static QString spokenText(const QString &sentence);
    // Reads the sentence and waits for the take; on any thread.
    static ComputerTake readAloud(const QString &sentence);

    bool isBusy() const { return m_watcher != nullptr; }

    // Starts reading the sentence; `finished` or `failed` follows. A
    // sentence asked for while another is read replaces it.
    void speak(const QString &sentence);
    // Stops reading; nothing follows.
    void cancel();

signals:
    // The treated take (trimmed and normalised, never empty) and the
    // sentence's word timings in it, when they could be told.
    void finished(const zd::Take &take, const std::optional<zd::WordTimings> &timings);
    void failed(const QString &message);

private:
    QFutureWatcher<ComputerTake> *m_watcher = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancelled;
};

// Where each word of the sentence is heard in a take read from
// `spokenText(sentence)`: `wordStartsMs` are the times the speech library
// gave for the spoken words, with the character (counted from 1) each
// starts at; `takeStart` is the sample of the raw take that the treated
// one starts at (see treatTake). One span per word of the sentence (a sign
// read as words is one word), each ending where the next begins, the last
// at the take's end. None when a word of the sentence was not heard.
struct SpokenWord {
    int character = 0;  // in the spoken text, from 1, in characters (code points)
    int startMs = 0;    // in the raw take
};
std::optional<WordTimings> sentenceWordTimings(const QString &sentence, const QList<SpokenWord> &spokenWords,
                                               int sampleRate, qsizetype takeStart, const Take &treated);

}  // namespace zd
