#pragma once
// The picture area: shows a picture at the largest size that fits, keeping
// its aspect ratio, drawn from the top-left corner.

#include <QImage>
#include <QWidget>

namespace zd {

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    // The picture shown; an empty image shows nothing.
    void setPicture(const QImage &image);
    const QImage &picture() const { return m_image; }
    // Where the picture is drawn inside the control.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};

}  // namespace zd
