#pragma once
// A word label: a QLabel whose size follows its caption and font, and whose
// mouse events go to handlers of the window that can be detached and
// attached again while the program runs.

#include <QLabel>
#include <QPoint>

#include <functional>

class TEtykieta : public QLabel {
    Q_OBJECT
public:
    explicit TEtykieta(QWidget *parent = nullptr);

    // Sets the caption and fits the label to it (hides QLabel::setText, so
    // every caption change through a word label resizes it).
    void setText(const QString &caption);

    // The shared handlers; an empty one means "detached".
    std::function<void(QObject *Sender, Qt::MouseButton Button, Qt::MouseButtons Shift, int X, int Y)> OnMouseDown;
    std::function<void(QObject *Sender, Qt::MouseButtons Shift, int X, int Y)> OnMouseMove;
    std::function<void(QObject *Sender, Qt::MouseButton Button, Qt::MouseButtons Shift, int X, int Y)> OnMouseUp;
    std::function<void(QObject *Sender)> OnMouseEnter;
    std::function<void(QObject *Sender)> OnMouseLeave;

    // Text colour, kept separately so that the default colour can follow the palette.
    void setFontColor(const QColor &color);
    QColor fontColor() const;

    // The screen position of the pointer as the last mouse event on any
    // word label saw it.
    static QPoint lastGlobalCursorPos();

    // Fits the size to the caption in the current font.
    void fitToCaption();

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void remember(const QMouseEvent *event);
};
