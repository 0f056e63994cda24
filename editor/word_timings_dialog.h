#pragma once
// "Czasy wyrazów": where each word of a picture's sentence is heard in its
// recording, for the exercise to light the word while it is heard. The
// recording is drawn with the words under their stretches; the parent
// drags a word's start or end, lets the program find them again
// ("Znajdź samodzielnie"), or plays the recording ("Odtwórz") and presses
// Space or "Teraz!" each time the next word starts. OK keeps the timings
// shown; what the caller does with them is its own affair.

#include "picture_extras.h"
#include "voice_take.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

class QTimer;

namespace Ui {
class WordTimingsDialog;
}

namespace zd {

class WordTimingsDialog : public QDialog {
    Q_OBJECT
public:
    // The recording of the picture `pictureFileName`, and the timings its
    // data file has for it (none: the finder's are shown).
    WordTimingsDialog(const QString &pictureFileName, const Take &recording, const std::optional<WordTimings> &saved,
                      QWidget *parent = nullptr);
    ~WordTimingsDialog() override;

    WordTimings timings() const;
    bool isPlaying() const { return m_playing; }
    // The word whose start the next tap marks (the sentence's word count:
    // the last word's end).
    int nextTappedWord() const { return m_nextWord; }

    // Timings for a sentence of `wordCount` words spread evenly over a
    // recording of `recordingMs`, for a recording where none were found.
    static WordTimings evenTimings(int recordingMs, int wordCount);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void BOdtworzClick();
    void BTerazClick();
    void BZnajdzClick();
    void showPlayback();

private:
    void stopPlaying();
    int playedMs() const;

    std::unique_ptr<Ui::WordTimingsDialog> ui;
    Take m_recording;
    QStringList m_words;
    QTimer *m_clock;
    bool m_playing = false;
    quint64 m_playStarted = 0;
    int m_nextWord = 0;
};

}  // namespace zd
