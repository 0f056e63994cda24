#pragma once
// A recording drawn as its loudness over time, with the sentence's words
// written under the stretches where they are heard and a line at each
// word's start and end. The lines can be dragged with the mouse; a line
// pushed against its neighbour moves it along, and no word becomes
// shorter than MinWordMs nor leaves the recording.

#include "picture_extras.h"

#include <QStringList>
#include <QWidget>

#include <vector>

namespace zd {

struct Take;

class WordTimingsView : public QWidget {
    Q_OBJECT
public:
    // The shortest a word may be made.
    static constexpr int MinWordMs = 40;

    explicit WordTimingsView(QWidget *parent = nullptr);

    void setRecording(const Take &take);
    void setWords(const QStringList &words);
    void setTimings(const WordTimings &timings);
    const WordTimings &timings() const { return m_timings; }
    // Where the playback is, shown as a line; negative: none.
    void setPlayPosition(int ms);
    int playPosition() const { return m_playMs; }

    // The place of a moment on the widget and back.
    int xOf(int ms) const;
    int msAt(int x) const;
    // Line 2 * i is the start of word i, 2 * i + 1 its end.
    int lineCount() const { return int(m_timings.words.size()) * 2; }
    int lineMs(int line) const;

    // The timings with a line moved to `ms`, its neighbours pushed along
    // as needed, all within the recording.
    static WordTimings movedLine(WordTimings timings, int line, int ms);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user moved a line.
    void timingsEdited();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The line near enough to x to be taken, or -1.
    int lineNear(int x) const;
    QRect waveArea() const;

    std::vector<float> m_peaks;  // the loudest sample of each millisecond, 0 … 1
    int m_lengthMs = 0;
    QStringList m_words;
    WordTimings m_timings;
    int m_playMs = -1;
    int m_dragged = -1;
};

}  // namespace zd
