#pragma once
// The settings window: every option of the program, and the picture
// library folder with its check.

#include "ui_u_parametry.h"

#include <QDialog>
#include <QString>

#include <cstdint>

#include "tfilelistbox.h"

class TFParametry : public QDialog, public Ui::TFParametry {
    Q_OBJECT
public:
    explicit TFParametry(QWidget *parent = nullptr);
    ~TFParametry() override;

    // ---- window events ----
    void FormCreate(QObject *Sender);
    void FormShow(QObject *Sender);

    // ---- the picture library folder ----
    TFileListBox *FileListBox1 = nullptr;  // the picture list (never shown)
    void DEKatalogChange(QObject *Sender);
    void FileListBox1Change(QObject *Sender);
    bool PoprawneZasoby(QString &Name, std::int16_t &Words, bool &TooManyWords);
    bool FolderChanged = false;
    bool HaltOnBadNames = true;
    bool FirstFolderCheck = true;

    // ---- options ----

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyDesignFonts();
    void wireHandlers();
};

// Reports a picture name that breaks the library rules; ends the program
// while bad names are fatal.
void ReportBadName(bool TooManyWords, const QString &Name, std::int16_t Words);

// The one settings window.
extern TFParametry *FParametry;
