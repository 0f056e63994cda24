#pragma once
// The settings window: every option of the program, and the picture
// library folder with its check.
//
// Each control writes its option into the shared options object as soon as
// it changes. Setting a check box or a radio button from code runs the same
// handlers as a user's change: a check box its change handler; a radio
// button that becomes selected its change handler and then its click
// handler, the one that loses the selection its change handler only (first
// the one that loses it, then the new one). What the exercise window must
// do in answer (restyle the words, a new exercise) it is asked through this
// window's signals.

#include <QDialog>
#include <QPoint>
#include <QString>

#include <array>
#include <memory>
#include <utility>

#include "picture_name_check.h"
#include "options.h"

class QAbstractButton;
class QRadioButton;
class QCloseEvent;
class QShowEvent;

namespace Ui {
class TFParametry;
}

namespace zd {

class MoreSettingsDialog;
class PictureList;

class TFParametry : public QDialog {
    Q_OBJECT
public:
    // Creating the window checks the working directory's "Zasoby" and
    // applies the defaults; a missing or badly named library ends the
    // program here. The options and the picture list are shared and
    // outlive the window.
    TFParametry(Options &options, PictureList &pictures, QWidget *parent = nullptr);
    ~TFParametry() override;

    static constexpr int MaxWords = MaxSentenceWords;  // words of a sentence, one word label each

    // Checks the names of the picture list, each made current in turn.
    // False at the first name that breaks the rules, with that name, its
    // word count and whether it has too many words (else two spaces).
    bool PoprawneZasoby(QString &Name, int &Words, bool &TooManyWords);

    // ---- for looking on (tests) ----
    // A folder was checked since the window was last shown.
    bool folderChanged() const { return m_folderChanged; }
    // Until the window is first shown, a bad name ends the program.
    bool haltOnBadNames() const { return m_haltOnBadNames; }
    // Until a folder is accepted, a folder without pictures ends it.
    bool firstFolderCheck() const { return m_firstFolderCheck; }
    // The program was ended by a fault of the library.
    bool halted() const { return m_halted; }

    // The system's sound of triumph, the reward of "okrzyk 'tryumfu'" where
    // it exists. Tests point it elsewhere before creating the window.
    static QString TriumphSound;

    // ---- a child who plays under their own name ----
    // Sets every control (of "Więcej ustawień" too) to the child's values
    // and the folder edit to the child's library (empty: the working
    // directory's "Zasoby"), running the handlers as the defaults do;
    // offers "Powtarzaj trudne" in "Więcej ustawień"; and from now on the
    // first exercise keeps the letter size and typeface chosen.
    // The library must have passed the folder check already.
    void applyChildOptions(const OptionValues &values, const QString &libraryFolder);

public slots:
    // Opens the window modally with its top-left corner at `at`.
    void openAt(QPoint at);
    // The first exercise is shown: the hover colour selected takes effect,
    // and the words take the medium letter size and the default typeface,
    // whatever the buttons show.
    void applyFirstShowing();
    // The program is ending: the window closes with it.
    void closeWithProgram();
    // Escape and the like: OK is the only way out.
    void reject() override {}

signals:
    // A letter size was applied (the button's click handler ran).
    void letterSizeChosen(zd::LetterSize size);
    // A typeface button changed: the family of that button is applied,
    // also for the button losing the selection; while a reading typeface
    // of "Więcej ustawień" is chosen, that one is applied instead.
    void typefaceChosen(const QString &family);
    // "+" or "-" changed the skip threshold while skipping is allowed.
    void skipThresholdStepped();
    // OK after a folder was checked: a new exercise from the new list.
    void newExerciseWanted();
    // OK was pressed: the options as the window left them are the ones
    // to keep (for a child who plays under their own name).
    void optionsConfirmed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    // ---- window events ----
    void FormCreate();
    void FormShow();

    // ---- the picture library folder ----
    void DEKatalogChange();
    // The folder edit's button: the folder dialog. A folder chosen there is
    // checked even when the edit already shows it (its files may have been
    // put right meanwhile).
    void DEKatalogButtonClick();
    void FileListBox1Change();

    // ---- options ----
    void BDomyslneClick();
    void BOKClick();
    // "Więcej ustawień…": the window of the options beyond this one, over it.
    void BWiecejClick();
    void BPlusClick();
    void BMinusClick();
    void CBNoObrazChange();
    void CBPodpGlosChange();
    void CBPodpPismoChange();
    void CBPominChange();
    void RBSmallClick(QAbstractButton *Sender);     // letter size: RBSmall, RBMedium or RBBig
    void RBDefaultChange(QAbstractButton *Sender);  // typeface: one of the five typeface buttons
    // The reward choice, run when a press on the button ends (mouse button
    // released, or a key that selects it), with the selection as it is then.
    void RBOklaskiMouseUp();
    void RBOkrzykMouseUp();

private:
    void ApplyDefaults();
    // The controls set to these values, in the defaults' order, with the
    // folder edit showing `folder`.
    void applyValues(const OptionValues &values, const QString &folder);
    // The hover colour selected becomes the one the words take.
    void commitHoverColour();
    // Ends the program after a fault that leaves it nothing to show. The
    // checks return at once after it.
    void HaltProgram();
    // Reports a picture name that breaks the library rules; ends the program
    // while bad names are fatal.
    void ReportBadName(bool TooManyWords, const QString &Name, int Words);

    void applyDesignFonts();
    void fitCaptions();
    void fitSample();
    void showCount();  // LCount := the picture count
    void wireHandlers();
    void readOptionsFromControls();
    // The radio buttons of each choice, with the value each stands for.
    std::array<std::pair<QRadioButton *, HoverColour>, 5> hoverColourButtons() const;
    std::array<std::pair<QRadioButton *, Typeface>, 5> typefaceButtons() const;
    // The family of a typeface button's typeface.
    QString typefaceFamily(QAbstractButton *button) const;
    // The words' typeface shown again: a reading typeface chosen, or else
    // the one of "Czcionka".
    void showReadingTypeface();
    std::array<std::pair<QRadioButton *, LetterSize>, 3> letterSizeButtons() const;
    std::array<std::pair<QRadioButton *, Reward>, 3> rewardButtons() const;
    void checkFolderAgain();

    std::unique_ptr<Ui::TFParametry> ui;
    Options &m_options;
    MoreSettingsDialog *m_more = nullptr;  // "Więcej ustawień", a window of this one
    PictureList &FileListBox1;  // the picture list (never shown)

    bool m_folderChanged = false;
    bool m_haltOnBadNames = true;
    bool m_firstFolderCheck = true;
    bool m_folderTyped = false;     // a typed folder waits for the end of the typing
    bool m_folderRejected = false;  // the picture list holds a folder the check refused
    bool m_closeAllowed = false;    // the program itself is closing the window
    bool m_halted = false;
    bool m_forChild = false;        // the options are a child's, kept on OK
};

}  // namespace zd
