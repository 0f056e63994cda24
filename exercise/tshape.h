#pragma once
// A plain shape: a rectangle drawn with a black pen. One pixel thick, it is
// one edge of the answer strip.

#include <QWidget>

namespace zd {

class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace zd
