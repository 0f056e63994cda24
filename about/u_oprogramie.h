#pragma once
// The about window: the program's name and version, a few words about it,
// its logo and a link to its user guide.

#include <QDialog>

class TFOprogramie : public QDialog {
    Q_OBJECT
public:
    explicit TFOprogramie(QWidget *parent = nullptr);
    ~TFOprogramie() override;
};

// The one about window.
extern TFOprogramie *FOprogramie;
