#pragma once
// A word label: a QLabel whose size follows its caption and font, and which
// reports the mouse to its window through signals. A label that is not
// draggable (the solved sentence) reports only the pointer leaving it, so
// that its hover colour can still go back to normal.
//
// The caption (text()) is always the word as the round judges it; how it is
// shown (in capitals, its syllables in two colours) is the label's look.

#include <QLabel>
#include <QPoint>

#include "shown_caption.h"

namespace zd {

class TEtykieta : public QLabel {
    Q_OBJECT
public:
    explicit TEtykieta(QWidget *parent = nullptr);

    // Sets the caption and fits the label to it (hides QLabel::setText, so
    // every caption change through a word label resizes it).
    void setText(const QString &caption);

    // Whether the label reports presses, moves, releases and the pointer
    // coming onto it. Word labels are draggable; the solved sentence is not.
    bool isDraggable() const { return m_draggable; }
    void setDraggable(bool draggable) { m_draggable = draggable; }

    // Whether the label covers the word labels beneath it on its line that
    // begin left of it: they show only their letters that end before it
    // begins, a line marking the cut, as the words placed in the strip by a
    // tap or a key do. Off (as made), the words under it show through.
    bool coversWords() const { return m_coversWords; }
    void setCoversWords(bool covers);

    // Text colour, kept separately so that the default colour can follow
    // the palette.
    void setFontColor(const QColor &color);
    QColor fontColor() const;

    // How the caption is shown: in capital letters, and with every second
    // syllable of each word in the second colour. Plain (as made), it is
    // shown as written. The label fits itself to what it shows.
    CaptionLook captionLook() const { return m_look; }
    void setCaptionLook(const CaptionLook &look);
    // The caption as the label shows it.
    QString shownText() const;
    // The colour of every second syllable next to a text colour: a deep
    // blue, or a deep red beside a blue text colour (the hover colour
    // blue).
    static QColor secondSyllableColour(const QColor &textColour);

    // Fits the size to the caption as shown, in the current font.
    void fitToCaption();

    // Where the shown caption's letters end, but the last, from the left edge.
    QList<int> letterEnds() const;

    // Reading along: the part of the caption being heard, `length`
    // characters from `from`, drawn on a light marker behind its letters;
    // a length of 0 takes the mark away.
    void setReadingMark(qsizetype from, qsizetype length);
    bool hasReadingMark() const { return m_markLength > 0; }
    // The marked part of the caption; empty without a mark.
    QString markedText() const { return hasReadingMark() ? text().mid(m_markFrom, m_markLength) : QString(); }

signals:
    // The pointer's position on the screen comes with each mouse event.
    void mousePressed(Qt::MouseButton button, QPoint globalPos);
    void mouseMoved(Qt::MouseButtons buttons, QPoint globalPos);
    void mouseReleased(Qt::MouseButton button, QPoint globalPos);
    // A press and release of the left button (or a finger's tap) with the
    // pointer moving less than the desktop's drag distance in between: a
    // tap, not a drag. Reported just before the release.
    void tapped();
    void mouseEntered();
    void mouseLeft();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Where the first covering label above this one begins, from this
    // one's left edge, or its width when none lies over it.
    int coveredFrom() const;
    // Where the shown caption's letters end, but the last, as string positions.
    QList<qsizetype> letterBoundaries() const;
    // Draws the beginning of the shown caption, `count` characters of it,
    // in the label's colours.
    void drawCaption(QPainter &painter, qsizetype count) const;
    // Has the word labels lying in `area` painted again.
    void updateWordsAt(const QRect &area);

    qsizetype m_markFrom = 0;
    qsizetype m_markLength = 0;
    CaptionLook m_look;
    ShownCaption m_shown;      // the caption as shown in m_look
    bool m_draggable = true;
    bool m_coversWords = false;
    QPoint m_pressedAt;        // where the left button went down, on the screen
    bool m_mayTap = false;     // ... and the pointer has not gone far since
};

}  // namespace zd
