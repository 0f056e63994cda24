#pragma once
// A label that can be clicked, like a link: the about window's logo and its
// link to the user guide. A plain QLabel only shows; this one tells its
// window when it is clicked and when the pointer comes and goes.

#include <QLabel>

namespace zd {

class TLacze : public QLabel {
    Q_OBJECT
public:
    explicit TLacze(QWidget *parent = nullptr);

signals:
    // A left-button press and release both on the label.
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_pressed = false;
};

}  // namespace zd
