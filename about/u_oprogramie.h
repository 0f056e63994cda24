#pragma once
// The about window: the program's name and version, a few words about it,
// its logo and a link to its user guide.

#include "ui_u_oprogramie.h"

#include <QDialog>
#include <QString>

class QShowEvent;

class TFOprogramie : public QDialog, public Ui::TFOprogramie {
    Q_OBJECT
public:
    // `parent` is the exercise window: the about window opens at a fixed
    // offset from wherever it stands.
    explicit TFOprogramie(QWidget *parent = nullptr);
    ~TFOprogramie() override;

    // ---- window events ----
    void FormCreate(QObject *Sender);
    void FormShow(QObject *Sender);

    // ---- controls ----
    void Button1Click(QObject *Sender);
    // The logo and the link both open the user guide.
    void Image1Click(QObject *Sender);
    void Image1MouseEnter(QObject *Sender);
    void Image1MouseLeave(QObject *Sender);
    void LWebLinkMouseEnter(QObject *Sender);
    void LWebLinkMouseLeave(QObject *Sender);

    // The user guide page the logo and the link open (zd::guidePath()).
    QString GuidePath;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyDesignFonts();
    void wireHandlers();
};

// The first line of the text: the program's name and version.
inline constexpr char AboutTitleLine[] = "Zdaniomat - wersja 1.3";

// The one about window.
extern TFOprogramie *FOprogramie;
