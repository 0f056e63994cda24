#pragma once
// "Więcej ustawień": every option beyond the settings window, in groups as a
// teacher looks for them: the screen, help in the exercise, reading, and
// switch access. Opened from the settings window's "Więcej ustawień…", over
// it; its controls act as the settings window's do, each writing its option
// the moment it changes, and the settings window's OK keeps them with the
// rest (for a child, saved with the child's other settings). "Wartości
// domyśne" of the settings window sets them back too.
//
// With every option here off, the exercise is the one of the settings
// window alone.

#include "options.h"

#include <QDialog>

#include <array>
#include <memory>
#include <utility>

class QRadioButton;

namespace Ui {
class MoreSettingsDialog;
}

namespace zd {

class MoreSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // A window of the settings window's, sharing its options.
    MoreSettingsDialog(Options &options, QWidget *settingsWindow);
    ~MoreSettingsDialog() override;

    // The options start as the controls show them.
    void readOptionsFromControls();
    // Sets every control to the values, in the order of the window, each
    // running its handler as a user's change would.
    void setValues(const OptionValues &values);
    // "Powtarzaj trudne" is offered to a child who plays under their own name.
    void offerRepeatHard();

    // The family of the reading typeface chosen; empty for "żaden".
    static QString readingFamily(ReadingTypeface typeface);

signals:
    // A reading typeface was chosen, or "żaden": the words' typeface is to
    // be applied again.
    void readingTypefaceChosen();

private slots:
    void BZamknijClick();

private:
    void wireHandlers();
    std::array<std::pair<QRadioButton *, ReadingTypeface>, 3> readingTypefaceButtons() const;

    std::unique_ptr<Ui::MoreSettingsDialog> ui;
    Options &m_options;
};

}  // namespace zd
