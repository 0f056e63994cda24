#include "u_parametry.h"

#include "ui_u_parametry.h"

#include "more_settings_dialog.h"
#include "typeface_substitutes.h"
#include "picture_list.h"
#include "platform.h"
#include "design_palette.h"
#include "scalable_layout.h"
#include "screen_fit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QShowEvent>

#include <algorithm>

namespace zd {

#ifdef Q_OS_WIN
QString TFParametry::TriumphSound = QStringLiteral("c:\\windows\\media\\tada.wav");
#else
// The free desktop sound theme's "complete" sound.
QString TFParametry::TriumphSound = QStringLiteral("/usr/share/sounds/freedesktop/stereo/complete.oga");
#endif

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

TFParametry::TFParametry(Options &options, PictureList &pictures, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFParametry>()), m_options(options), FileListBox1(pictures)
{
    installTypefaceSubstitutes();
    ui->setupUi(this);
    // Light, as designed, also on a desktop with a dark theme.
    setPalette(designPalette());
    // No button of this window is pressed by Return: "+" would raise the
    // skip threshold unseen while the folder edit or a radio button has
    // the focus.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The list of a folder of thousands of pictures is laid out a batch at
    // a time between events, so the window shows its first items at once.
    ui->ListBox1->setLayoutMode(QListView::Batched);
    // A title and nothing else on the frame: no close button, no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    applyDesignFonts();
    // A screen too small for the design (a netbook, a large scale factor)
    // gets the whole of it shrunk evenly, as the exercise window is.
    shrinkDesignToFit(this, platform().availableScreenArea());
    m_more = new MoreSettingsDialog(m_options, this);
    readOptionsFromControls();
    // The picture list of the design lists its folder once when loaded.
    FileListBox1.setDirectory(QStringLiteral("Zasoby"));
    wireHandlers();
    FormCreate();
}

TFParametry::~TFParametry()
{
    // Hiding the window on its way out takes the focus from the folder
    // edit, whose end of editing must not reach a window that is no more.
    ui->DEKatalog->disconnect(this);
}

void TFParametry::applyDesignFonts()
{
    // Font heights in pixels, which a .ui file cannot say.
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    QFont poziom = ui->EPoziom->font();
    poziom.setPixelSize(16);
    poziom.setBold(true);
    ui->EPoziom->setFont(poziom);
    QFont minus = ui->BMinus->font();
    minus.setPixelSize(15);
    minus.setBold(true);
    ui->BMinus->setFont(minus);
    QFont litera(QStringLiteral("Arial"));
    litera.setPixelSize(43);
    litera.setBold(true);
    ui->LLitera->setFont(litera);
    fitCaptions();
}

void TFParametry::fitCaptions()
{
    // The design's captions fit its boxes in the fonts it was drawn with; a
    // wider font here widens the box to its caption instead of cutting it.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) || qobject_cast<QLabel *>(w)) {
            const int need = w->sizeHint().width();
            if (need > w->width())
                w->resize(need, w->height());
        }
    }
    fitSample();
}

void TFParametry::showCount()
{
    ui->LCount->setText(QString::number(FileListBox1.count()));
    ui->LCount->resize(std::max(13, ui->LCount->sizeHint().width()), ui->LCount->height());
}

void TFParametry::fitSample()
{
    // The sample word takes the size of its letters.
    ui->LLitera->resize(ui->LLitera->sizeHint());
}

std::array<std::pair<QRadioButton *, HoverColour>, 5> TFParametry::hoverColourButtons() const
{
    return {{{ui->RBBlack, HoverColour::Black},
             {ui->RBGreen, HoverColour::Green},
             {ui->RBBlue, HoverColour::Blue},
             {ui->RBMaroon, HoverColour::Maroon},
             {ui->RBRed, HoverColour::Red}}};
}

std::array<std::pair<QRadioButton *, Typeface>, 5> TFParametry::typefaceButtons() const
{
    return {{{ui->RBDefault, Typeface::Default},
             {ui->RBArial, Typeface::Arial},
             {ui->RBArialBlack, Typeface::ArialBlack},
             {ui->RBCenturyGothic, Typeface::CenturyGothic},
             {ui->RBVerdana, Typeface::Verdana}}};
}

std::array<std::pair<QRadioButton *, LetterSize>, 3> TFParametry::letterSizeButtons() const
{
    return {{{ui->RBSmall, LetterSize::Small}, {ui->RBMedium, LetterSize::Medium}, {ui->RBBig, LetterSize::Big}}};
}

std::array<std::pair<QRadioButton *, Reward>, 3> TFParametry::rewardButtons() const
{
    return {{{ui->RBOkrzyk, Reward::Triumph}, {ui->RBOklaski, Reward::Applause}, {ui->RBNoAward, Reward::None}}};
}

void TFParametry::readOptionsFromControls()
{
    // The options start as the design's controls show them; from here on
    // every change of a control reaches its option.
    m_options.setMuteSentences(ui->CBNoGlos->isChecked());
    m_options.setHidePicture(ui->CBNoObraz->isChecked());
    m_options.setVoiceHint(ui->CBPodpGlos->isChecked());
    m_options.setTextHint(ui->CBPodpPismo->isChecked());
    m_options.setAllowSkip(ui->CBPomin->isChecked());
    m_options.setSkipThreshold(ui->EPoziom->text().trimmed().toInt());
    m_options.setNoRepeat(ui->CBNoRepeat->isChecked());
    m_more->readOptionsFromControls();
    m_options.setSnapToLine(ui->CBGrid->isChecked());
    m_options.setSnapBeep(ui->CBBeep->isChecked());
    commitHoverColour();
    for (const auto &[button, reward] : rewardButtons()) {
        if (button->isChecked())
            m_options.setReward(reward);
    }
    for (const auto &[button, size] : letterSizeButtons()) {
        if (button->isChecked())
            m_options.setLetterSize(size);
    }
    for (const auto &[button, typeface] : typefaceButtons()) {
        if (button->isChecked())
            m_options.setTypeface(typeface);
    }
}

void TFParametry::wireHandlers()
{
    // A folder the program puts in the edit (the defaults, the folder
    // chooser) is checked at once. A folder being typed is checked when the
    // typing is finished, with Return or when the edit loses the focus:
    // every keystroke would otherwise check a half-typed path, and its
    // message would take the keystrokes that follow.
    connect(ui->DEKatalog, &QLineEdit::textChanged, this, [this] {
        if (ui->DEKatalog->isModified())
            m_folderTyped = true;
        else
            DEKatalogChange();
    });
    connect(ui->DEKatalog, &QLineEdit::editingFinished, this, [this] {
        if (!m_folderTyped)
            return;
        m_folderTyped = false;
        ui->DEKatalog->setModified(false);
        DEKatalogChange();
    });
    connect(ui->DEKatalogButton, &QToolButton::clicked, this, &TFParametry::DEKatalogButtonClick);
    connect(ui->BOK, &QPushButton::clicked, this, &TFParametry::BOKClick);
    connect(ui->BDomyslne, &QPushButton::clicked, this, &TFParametry::BDomyslneClick);
    connect(ui->BWiecej, &QPushButton::clicked, this, &TFParametry::BWiecejClick);
    connect(m_more, &MoreSettingsDialog::readingTypefaceChosen, this, &TFParametry::showReadingTypeface);
    connect(ui->BPlus, &QPushButton::clicked, this, &TFParametry::BPlusClick);
    connect(ui->BMinus, &QPushButton::clicked, this, &TFParametry::BMinusClick);
    connect(ui->EPoziom, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_options.setSkipThreshold(text.trimmed().toInt()); });

    // toggled comes for a user's change and for one made in code alike, only
    // when the state really changes; of two radio buttons, the one losing
    // the selection reports first.
    connect(ui->CBNoObraz, &QCheckBox::toggled, this, &TFParametry::CBNoObrazChange);
    connect(ui->CBPodpGlos, &QCheckBox::toggled, this, &TFParametry::CBPodpGlosChange);
    connect(ui->CBPodpPismo, &QCheckBox::toggled, this, &TFParametry::CBPodpPismoChange);
    connect(ui->CBPomin, &QCheckBox::toggled, this, &TFParametry::CBPominChange);
    // The check boxes without a handler of their own only set their option.
    connect(ui->CBNoGlos, &QCheckBox::toggled, &m_options, &Options::setMuteSentences);
    connect(ui->CBNoRepeat, &QCheckBox::toggled, &m_options, &Options::setNoRepeat);
    connect(ui->CBGrid, &QCheckBox::toggled, &m_options, &Options::setSnapToLine);
    connect(ui->CBBeep, &QCheckBox::toggled, &m_options, &Options::setSnapBeep);

    for (const auto &[rb, typeface] : typefaceButtons()) {
        connect(rb, &QRadioButton::toggled, this, [this, rb, typeface](bool on) {
            if (on)
                m_options.setTypeface(typeface);
            RBDefaultChange(rb);
        });
    }
    // The size buttons' click handler also runs when code selects one.
    for (const auto &[rb, size] : letterSizeButtons()) {
        connect(rb, &QRadioButton::toggled, this, [this, rb, size](bool on) {
            if (!on)
                return;
            m_options.setLetterSize(size);
            RBSmallClick(rb);
        });
    }
    for (const auto &[rb, reward] : rewardButtons()) {
        connect(rb, &QRadioButton::toggled, this, [this, reward](bool on) {
            if (on)
                m_options.setReward(reward);
        });
    }
    // released comes after the selection has followed the press: at the end
    // of a mouse click, and of a key press that selects the button (space,
    // or an arrow key moving the selection onto it).
    connect(ui->RBOklaski, &QRadioButton::released, this, &TFParametry::RBOklaskiMouseUp);
    connect(ui->RBOkrzyk, &QRadioButton::released, this, &TFParametry::RBOkrzykMouseUp);
}

// ---------------------------------------------------------------------------
// Window events

void TFParametry::FormCreate()
{
    ui->DEKatalog->setText(FileListBox1.directory());
    if (m_halted)
        return;
    ApplyDefaults();
}

void TFParametry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFParametry::FormShow()
{
    showCount();
    FileListBox1Change();
    m_folderChanged = false;
    m_haltOnBadNames = false;
}

void TFParametry::openAt(QPoint at)
{
    // There, as far as the screen leaves room for the whole frame.
    placeFrameInside(this, at, platform().availableScreenArea());
    exec();
}

void TFParametry::closeWithProgram()
{
    m_closeAllowed = true;
    close();
}

void TFParametry::closeEvent(QCloseEvent *event)
{
    // Only OK, or the exercise window closing, closes this window; the
    // window manager's close is refused.
    if (!m_closeAllowed) {
        event->ignore();
        return;
    }
    m_closeAllowed = false;
    done(QDialog::Accepted);  // hides it and ends a modal showing
    event->accept();
}

// ---------------------------------------------------------------------------
// The picture library folder

void TFParametry::HaltProgram()
{
    m_halted = true;
    platform().exitProcess(1);
}

void TFParametry::DEKatalogChange()
{
    m_folderChanged = true;
    FileListBox1.setDirectory(ui->DEKatalog->text());
    showCount();
    if (FileListBox1.count() == 0) {
        ui->ListBox1->clear();
        m_folderRejected = true;
        if (m_firstFolderCheck) {
            platform().errorDialog(QStringLiteral(
                "Problem z dostępem do katalogu Zasoby. Prawdopodobnie program nie został prawidłowo "
                "rozpakowany. Rozpakuj program do osobnego katalogu! Program kończy pracę."));
            HaltProgram();
            return;
        }
        platform().errorDialog(QStringLiteral("Brak obrazków typu JPG w wybranym katalogu. Wybierz inny katalog !"));
        ui->BOK->setEnabled(false);
        return;
    }
    QString name;
    int words = 0;
    bool tooManyWords = false;
    if (PoprawneZasoby(name, words, tooManyWords)) {
        m_folderRejected = false;
        ui->BOK->setEnabled(true);
        m_options.setLibraryPath(FileListBox1.directory() + QLatin1Char('/'));
        FileListBox1Change();
        m_firstFolderCheck = false;
    } else {
        m_folderRejected = true;
        ReportBadName(tooManyWords, name, words);
    }
}

void TFParametry::DEKatalogButtonClick()
{
    const QString folder = platform().chooseDirectory(this, ui->DEKatalog->text());
    if (folder.isEmpty())
        return;
    if (folder == ui->DEKatalog->text())
        checkFolderAgain();
    else
        ui->DEKatalog->setText(folder);
}

void TFParametry::checkFolderAgain()
{
    FileListBox1.refresh();
    DEKatalogChange();
}

void TFParametry::FileListBox1Change()
{
    ui->ListBox1->clear();
    ui->ListBox1->addItems(FileListBox1.items());
}

bool TFParametry::PoprawneZasoby(QString &Name, int &Words, bool &TooManyWords)
{
    Name.clear();
    Words = 0;
    TooManyWords = false;
    for (int i = 0; i < FileListBox1.count(); ++i) {
        FileListBox1.setCurrentIndex(i);
        const QString name = FileListBox1.fileName();
        const PictureNameCheck check = checkPictureName(name);
        if (check.fault != PictureNameCheck::None) {
            Name = name;
            TooManyWords = check.fault == PictureNameCheck::TooManyWords;
            Words = check.words;
            return false;
        }
    }
    return true;
}

void TFParametry::ReportBadName(bool TooManyWords, const QString &Name, int Words)
{
    const bool halt = m_haltOnBadNames;
    if (!halt)
        ui->BOK->setEnabled(false);
    QString text;
    if (TooManyWords)
        text = QStringLiteral("Znaleziono plik ze zbyt dużą liczbą słów w nazwie (") + QString::number(Words) +
               QStringLiteral(", dozwolone jest ") + QString::number(MaxWords) + QStringLiteral(") :") + kCrLf +
               kCrLf;
    else
        text = QStringLiteral("Wykryto podwójne spacje w jednej z nazw plików :\r\n\r\n");
    text += Name + kCrLf + kCrLf;
    if (halt)
        text += QStringLiteral("Popraw nazwę!") + kCrLf + QStringLiteral("Program zostanie zamknięty.");
    else if (TooManyWords)
        text += QStringLiteral("Zmień katalog na inny lub popraw nazwę i PONOWNIE wybierz katalog.") + kCrLf +
                QStringLiteral("Pamiętaj o poprawieniu nazwy pliku WAV stowarzyszonego z błędnym plikiem!");
    else
        text += QStringLiteral("Zmień katalog na inny lub popraw nazwę i PONOWNIE wybierz katalog.") + kCrLf +
                QStringLiteral("Pamiętaj o ewentualnym poprawieniu nazwy pliku WAV stowarzyszonego z błędnym plikiem!");
    platform().messageBox(text, QStringLiteral("Zdaniomat"), MessageIcon::Stop);
    if (halt)
        HaltProgram();
}

// ---------------------------------------------------------------------------
// Options

void TFParametry::ApplyDefaults()
{
    // The working directory's "Zasoby".
    applyValues(Options::defaults(), defaultLibraryFolder());
}

void TFParametry::applyChildOptions(const OptionValues &values, const QString &libraryFolder)
{
    m_forChild = true;
    m_more->offerRepeatHard();
    applyValues(values, libraryFolder.isEmpty() ? defaultLibraryFolder() : libraryFolder);
}

void TFParametry::applyValues(const OptionValues &values, const QString &folder)
{
    // A reading typeface kept as the typeface is shown as the reading one.
    const OptionValues d = withReadingTypefaceApart(values);
    // When the edit shows the folder already and it was refused, it is
    // checked again: OK must stay disabled unless it has been put right
    // meanwhile.
    if (ui->DEKatalog->text() != folder)
        ui->DEKatalog->setText(folder);
    else if (m_folderRejected)
        checkFolderAgain();
    if (m_halted)
        return;

    // Each control is set in this order, running its handlers.
    ui->CBNoGlos->setChecked(d.muteSentences);
    ui->CBNoObraz->setChecked(d.hidePicture);
    ui->CBPodpGlos->setChecked(d.voiceHint);
    ui->CBPodpPismo->setChecked(d.textHint);
    ui->CBPomin->setChecked(d.allowSkip);
    ui->EPoziom->setText(QString::number(d.skipThreshold));
    ui->CBGrid->setChecked(d.snapToLine);
    ui->CBBeep->setChecked(d.snapBeep);
    for (const auto &[button, colour] : hoverColourButtons()) {
        if (colour == d.hoverColour)
            button->setChecked(true);
    }
    ui->CBNoRepeat->setChecked(d.noRepeat);
    // The options of "Więcej ustawień".
    m_more->setValues(d);

    // The reward: the system's triumph sound where there is one, else the
    // applause.
    if (d.reward == Reward::Triumph && QFileInfo(TriumphSound).isFile()) {
        ui->RBOkrzyk->setChecked(true);
        m_options.setRewardSound(TriumphSound);
    } else if (d.reward == Reward::None) {
        ui->RBNoAward->setChecked(true);
    } else {
        ui->RBOklaski->setChecked(true);
        m_options.setRewardSound(applauseSoundPath());
    }
    // Never OK over a refused folder.
    ui->BOK->setEnabled(!m_folderRejected);

    for (const auto &[button, size] : letterSizeButtons()) {
        if (size == d.letterSize)
            button->setChecked(true);
    }
    for (const auto &[button, typeface] : typefaceButtons()) {
        if (typeface == d.typeface)
            button->setChecked(true);
    }
    m_options.setWrongSound(wrongSoundPath());
}

void TFParametry::BDomyslneClick() { ApplyDefaults(); }

void TFParametry::commitHoverColour()
{
    for (const auto &[button, colour] : hoverColourButtons()) {
        if (button->isChecked())
            m_options.setHoverColour(colour);
    }
}

void TFParametry::BOKClick()
{
    // The hover colour chosen takes effect now.
    commitHoverColour();
    if (m_folderChanged)
        emit newExerciseWanted();
    emit optionsConfirmed();
    m_closeAllowed = true;
    close();
}

void TFParametry::BWiecejClick()
{
    m_more->open();
}

void TFParametry::BPlusClick()
{
    const int n = ui->EPoziom->text().toInt();
    if (n < 18) {
        ui->EPoziom->setText(QString::number(n + 1));
        if (ui->CBPomin->isChecked())
            emit skipThresholdStepped();
    }
}

void TFParametry::BMinusClick()
{
    const int n = ui->EPoziom->text().toInt();
    if (n > 1) {
        ui->EPoziom->setText(QString::number(n - 1));
        if (ui->CBPomin->isChecked())
            emit skipThresholdStepped();
    }
}

void TFParametry::CBNoObrazChange() { m_options.setHidePicture(ui->CBNoObraz->isChecked()); }
void TFParametry::CBPodpGlosChange() { m_options.setVoiceHint(ui->CBPodpGlos->isChecked()); }
void TFParametry::CBPodpPismoChange() { m_options.setTextHint(ui->CBPodpPismo->isChecked()); }
void TFParametry::CBPominChange() { m_options.setAllowSkip(ui->CBPomin->isChecked()); }

void TFParametry::RBSmallClick(QAbstractButton *Sender)
{
    LetterSize size = LetterSize::Medium;
    if (Sender == ui->RBSmall)
        size = LetterSize::Small;
    else if (Sender == ui->RBBig)
        size = LetterSize::Big;
    // The sample word in the window, then the exercise's words and strip.
    QFont sample = ui->LLitera->font();
    sample.setPointSize(letterSizeLayout(size, 0).points);
    ui->LLitera->setFont(sample);
    fitSample();
    emit letterSizeChosen(size);
}

QString TFParametry::typefaceFamily(QAbstractButton *button) const
{
    // "Domyślna" is the desktop's default font, as Qt has it.
    QString family = QApplication::font().family();
    if (button == ui->RBArial)
        family = QStringLiteral("Arial");
    else if (button == ui->RBArialBlack)
        family = QStringLiteral("Arial Black");
    else if (button == ui->RBCenturyGothic)
        family = QStringLiteral("Century Gothic");
    else if (button == ui->RBVerdana)
        family = QStringLiteral("Verdana");
    return family;
}

void TFParametry::showReadingTypeface()
{
    for (const auto &[button, typeface] : typefaceButtons()) {
        if (button->isChecked())
            RBDefaultChange(button);
    }
}

void TFParametry::RBDefaultChange(QAbstractButton *Sender)
{
    // A reading typeface takes the place of the one of "Czcionka".
    QString family = MoreSettingsDialog::readingFamily(m_options.readingTypeface());
    if (family.isEmpty())
        family = typefaceFamily(Sender);
    QFont sample = ui->LLitera->font();
    sample.setFamily(family);
    ui->LLitera->setFont(sample);
    fitSample();
    emit typefaceChosen(family);
}

void TFParametry::applyFirstShowing()
{
    commitHoverColour();
    if (!m_forChild) {
        RBSmallClick(ui->RBMedium);
        RBDefaultChange(ui->RBDefault);
        return;
    }
    // A child's letters are the size and typeface saved for the child.
    for (const auto &[button, size] : letterSizeButtons()) {
        if (button->isChecked())
            RBSmallClick(button);
    }
    for (const auto &[button, typeface] : typefaceButtons()) {
        if (button->isChecked())
            RBDefaultChange(button);
    }
}

void TFParametry::RBOklaskiMouseUp()
{
    if (ui->RBOklaski->isChecked())
        m_options.setRewardSound(applauseSoundPath());
}

void TFParametry::RBOkrzykMouseUp()
{
    const bool present = QFileInfo(TriumphSound).isFile();
    if (ui->RBOkrzyk->isChecked() && !present) {
        platform().errorDialog(QStringLiteral("Nie mogę znaleźć odpowiednigo pliku na tym komputerze!"));
        ui->RBOklaski->setChecked(true);
        // The reward played is the one shown.
        RBOklaskiMouseUp();
    }
    if (ui->RBOkrzyk->isChecked() && present)
        m_options.setRewardSound(TriumphSound);
}

}  // namespace zd
