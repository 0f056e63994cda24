#pragma once
// The settings window: every option of the program, and the picture
// library folder with its check.
//
// The options are the states of the window's own controls; the exercise
// window reads them when it needs them. Setting a check box or a radio
// button from code runs the same handlers as a user's change: a check box
// its change handler; a radio button that becomes selected its change
// handler and then its click handler, the one that loses the selection its
// change handler only (first the one that loses it, then the new one).

#include "ui_u_parametry.h"

#include <QDialog>
#include <QString>

#include <cstdint>

#include "nazwy.h"
#include "tfilelistbox.h"

class QCloseEvent;
class QShowEvent;

class TFParametry : public QDialog, public Ui::TFParametry {
    Q_OBJECT
public:
    // Create the exercise window first: this window writes into it.
    explicit TFParametry(QWidget *parent = nullptr);
    ~TFParametry() override;

    // ---- window events ----
    void FormCreate(QObject *Sender);
    void FormShow(QObject *Sender);

    // ---- the picture library folder ----
    TFileListBox *FileListBox1 = nullptr;  // the picture list (never shown)
    void DEKatalogChange(QObject *Sender);
    // The folder edit's button: the folder dialog. A folder chosen there is
    // checked even when the edit already shows it (its files may have been
    // put right meanwhile).
    void DEKatalogButtonClick(QObject *Sender);
    void FileListBox1Change(QObject *Sender);
    bool PoprawneZasoby(QString &Name, std::int16_t &Words, bool &TooManyWords);
    bool FolderChanged = false;    // a folder was checked since the window was last shown
    bool HaltOnBadNames = true;    // until the window is first shown, a bad name ends the program
    bool FirstFolderCheck = true;  // until a folder is accepted, a folder without pictures ends it
    static constexpr int MaxWords = MaxSentenceWords;  // words of a sentence, one word label each

    // Ends the program after a fault that leaves it nothing to show. The
    // checks return at once after it.
    void HaltProgram();
    bool Halted() const { return m_halted; }

    // ---- options ----
    void ApplyDefaults();
    void BDomyslneClick(QObject *Sender);
    void BOKClick(QObject *Sender);
    void BPlusClick(QObject *Sender);
    void BMinusClick(QObject *Sender);
    void UpdateSkipButton();
    void CBNoObrazChange(QObject *Sender);
    void CBPodpGlosChange(QObject *Sender);
    void CBPodpPismoChange(QObject *Sender);
    void CBPominChange(QObject *Sender);
    void RBSmallClick(QObject *Sender);     // letter size: RBSmall, RBMedium or RBBig
    void RBDefaultChange(QObject *Sender);  // typeface: one of the five typeface buttons
    // The reward choice, run when a press on the button ends (mouse button
    // released, or a key that selects it), with the selection as it is then.
    void RBOklaskiMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::MouseButtons Shift, int X, int Y);
    void RBOkrzykMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::MouseButtons Shift, int X, int Y);

    // The system's sound of triumph, the reward of "okrzyk 'tryumfu'" where
    // it exists. Tests point it elsewhere.
    static QString TriumphSound;

    // The working directory's "Zasoby", its applause and its wrong-answer sound.
    static QString defaultFolder();
    static QString applauseSound();
    static QString wrongSound();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // Escape and the like: OK is the only way out.
    void reject() override {}

private:
    void applyDesignFonts();
    void fitCaptions();
    void fitSample();
    void showCount();  // LCount := the picture count
    void wireHandlers();
    void checkFolderAgain();

    bool m_folderRejected = false;  // the picture list holds a folder the check refused
    bool m_closeAllowed = false;    // the program itself is closing the window
    bool m_halted = false;
};

// Reports a picture name that breaks the library rules; ends the program
// while bad names are fatal.
void ReportBadName(bool TooManyWords, const QString &Name, std::int16_t Words);

// The one settings window.
extern TFParametry *FParametry;
