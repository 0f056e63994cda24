/*
 * Ties the controls of a dialog to an Options object shared with its caller, so the dialog keeps
 * no copy of the settings. After construction, readOptionsFromControls fills the options from the
 * controls once; from then on the connections made in wireHandlers carry each change. setValues
 * writes only to the controls and relies on those same connections to reach the options.
 */
#include "more_settings_dialog.h"

#include "ui_more_settings_dialog.h"

#include "design_palette.h"

namespace zd {

MoreSettingsDialog::MoreSettingsDialog(Options &options, QWidget *settingsWindow)
    : QDialog(settingsWindow), ui(std::make_unique<Ui::MoreSettingsDialog>()), m_options(options)
{
    ui->setupUi(this);
    // The settings window's look and letters, also on a dark desktop.
    setPalette(designPalette());
    // settingsWindow is dereferenced here, so it must not be null, though QDialog itself would
    // take a null parent. The font is set before the loop below, which copies each button's font
    // and changes only its family.
    setFont(settingsWindow->font());
    // Each reading typeface is named in its own letters.
    for (const auto &[button, typeface] : readingTypefaceButtons()) {
        if (typeface == ReadingTypeface::None)
            continue;
        QFont face = button->font();
        face.setFamily(readingFamily(typeface));
        button->setFont(face);
    }
    // The group for options that belong to none of the others shows once
    // it holds one.
    ui->GroupBoxInne->setVisible(!ui->GroupBoxInne->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty());
    // Wired last, so nothing done to the controls above writes to the options.
    wireHandlers();
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
MoreSettingsDialog::~MoreSettingsDialog() = default;

// The one table pairing buttons with typefaces, used by every loop over them. A new typeface needs
// a row here, a larger array size and a case in readingFamily.
std::array<std::pair<QRadioButton *, ReadingTypeface>, 3> MoreSettingsDialog::readingTypefaceButtons() const
{
    return {{{ui->RBBezKroju, ReadingTypeface::None},
             {ui->RBAndika, ReadingTypeface::Andika},
             {ui->RBOpenDyslexic, ReadingTypeface::OpenDyslexic}}};
}

QString MoreSettingsDialog::readingFamily(ReadingTypeface typeface)
{
    switch (typeface) {
    case ReadingTypeface::Andika:
        return QStringLiteral("Andika");
    case ReadingTypeface::OpenDyslexic:
        return QStringLiteral("OpenDyslexic");
    case ReadingTypeface::None:
        break;
    }
    return QString();
}

// Needed because the signals report changes only: a control still in its initial state has never
// written its option.
void MoreSettingsDialog::readOptionsFromControls()
{
    m_options.setBigScreen(ui->CBDuzyEkran->isChecked());
    m_options.setErrorless(ui->CBBezBledow->isChecked());
    m_options.setFixWrongOnly(ui->CBPoprawBledne->isChecked());
    m_options.setNoGiveaways(ui->CBBezWielkiejLitery->isChecked());
    m_options.setRepeatHard(ui->CBPowtarzaj->isChecked());
    m_options.setReadAlong(ui->CBPodswietlaj->isChecked());
    m_options.setCapitals(ui->CBWielkieLitery->isChecked());
    m_options.setSyllables(ui->CBSylaby->isChecked());
    for (const auto &[button, typeface] : readingTypefaceButtons()) {
        if (button->isChecked())
            m_options.setReadingTypeface(typeface);
    }
    // The list's entries must follow the numeric values of SwitchAccess: index 1 becomes the
    // enumerator whose value is 1. setValues relies on the same match.
    m_options.setSwitchAccess(static_cast<SwitchAccess>(ui->CoPrzelacznik->currentIndex()));
    m_options.setSwitchTenths(ui->SETempo->value());
}

void MoreSettingsDialog::wireHandlers()
{
    // Each control sets its option at once, whether a user or code changes it.
    connect(ui->CBDuzyEkran, &QCheckBox::toggled, &m_options, &Options::setBigScreen);
    connect(ui->CBBezBledow, &QCheckBox::toggled, &m_options, &Options::setErrorless);
    connect(ui->CBPoprawBledne, &QCheckBox::toggled, &m_options, &Options::setFixWrongOnly);
    connect(ui->CBBezWielkiejLitery, &QCheckBox::toggled, &m_options, &Options::setNoGiveaways);
    connect(ui->CBPowtarzaj, &QCheckBox::toggled, &m_options, &Options::setRepeatHard);
    connect(ui->CBPodswietlaj, &QCheckBox::toggled, &m_options, &Options::setReadAlong);
    connect(ui->CBWielkieLitery, &QCheckBox::toggled, &m_options, &Options::setCapitals);
    connect(ui->CBSylaby, &QCheckBox::toggled, &m_options, &Options::setSyllables);
    for (const auto &[button, typeface] : readingTypefaceButtons()) {
        // Choosing another button toggles two of them, the old one off and the new one on; only
        // the latter counts. The option is written before the signal, so a slot reading it gets
        // the new typeface.
        connect(button, &QRadioButton::toggled, this, [this, typeface](bool on) {
            if (!on)
                return;
            m_options.setReadingTypeface(typeface);
            emit readingTypefaceChosen();
        });
    }
    connect(ui->CoPrzelacznik, &QComboBox::currentIndexChanged, &m_options,
            [this](int index) { m_options.setSwitchAccess(static_cast<SwitchAccess>(index)); });
    connect(ui->SETempo, &QSpinBox::valueChanged, &m_options, &Options::setSwitchTenths);
    connect(ui->BZamknij, &QPushButton::clicked, this, &MoreSettingsDialog::BZamknijClick);
}

void MoreSettingsDialog::setValues(const OptionValues &values)
{
    ui->CBDuzyEkran->setChecked(values.bigScreen);
    ui->CBBezBledow->setChecked(values.errorless);
    ui->CBPoprawBledne->setChecked(values.fixWrongOnly);
    ui->CBBezWielkiejLitery->setChecked(values.noGiveaways);
    ui->CBPowtarzaj->setChecked(values.repeatHard);
    ui->CBPodswietlaj->setChecked(values.readAlong);
    ui->CBWielkieLitery->setChecked(values.capitals);
    ui->CBSylaby->setChecked(values.syllables);
    for (const auto &[button, typeface] : readingTypefaceButtons()) {
        if (typeface == values.readingTypeface)
            button->setChecked(true);
    }
    ui->CoPrzelacznik->setCurrentIndex(static_cast<int>(values.switchAccess));
    // QSpinBox clamps the value to its range, and the option then receives the clamped number.
    ui->SETempo->setValue(values.switchTenths);
}

void MoreSettingsDialog::offerRepeatHard()
{
    ui->CBPowtarzaj->setVisible(true);
}

void MoreSettingsDialog::BZamknijClick()
{
    // Nothing is left to store here, since each change has already reached the options.
    accept();
}

}  // namespace zd
