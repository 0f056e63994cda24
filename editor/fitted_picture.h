#pragma once
// A picture shown whole in the room its window gives it: as large as it
// is where there is room, made smaller (its shape kept, centred) where
// there is not, as on a netbook's screen.

#include <QLabel>

namespace zd {

class FittedPicture : public QLabel {
    Q_OBJECT
public:
    explicit FittedPicture(QWidget *parent = nullptr);

    // At most the picture's own size, and small enough for any screen.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace zd
