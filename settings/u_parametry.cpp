#include "u_parametry.h"

#include "nazwy.h"

#include "czcionki.h"
#include "platform.h"
#include "u_operacje.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QShowEvent>

#include <algorithm>

TFParametry *FParametry = nullptr;

#ifdef Q_OS_WIN
QString TFParametry::TriumphSound = QStringLiteral("c:\\windows\\media\\tada.wav");
#else
// The free desktop sound theme's "complete" sound.
QString TFParametry::TriumphSound = QStringLiteral("/usr/share/sounds/freedesktop/stereo/complete.oga");
#endif

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

QString TFParametry::defaultFolder() { return QDir::currentPath() + QStringLiteral("/Zasoby"); }
QString TFParametry::applauseSound() { return defaultFolder() + QStringLiteral("/oklaski.wav"); }
QString TFParametry::wrongSound() { return defaultFolder() + QStringLiteral("/zle.wav"); }

TFParametry::TFParametry(QWidget *parent) : QDialog(parent)
{
    installTypefaceSubstitutes();
    setupUi(this);
    // The list of a folder of thousands of pictures is laid out a batch at
    // a time between events, so the window shows its first items at once.
    ListBox1->setLayoutMode(QListView::Batched);
    // A title and nothing else on the frame: no close button, no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    applyDesignFonts();
    FileListBox1 = new TFileListBox(this);
    // The picture list of the design lists its folder once when loaded.
    FileListBox1->setDirectory(QStringLiteral("Zasoby"));
    wireHandlers();
    // The exercise window closes this one as it closes itself.
    if (parent)
        parent->installEventFilter(this);
    FParametry = this;
    FormCreate(this);
}

TFParametry::~TFParametry()
{
    if (FParametry == this)
        FParametry = nullptr;
}

void TFParametry::applyDesignFonts()
{
    // Font heights in pixels, which a .ui file cannot say.
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    QFont poziom = EPoziom->font();
    poziom.setPixelSize(16);
    poziom.setBold(true);
    EPoziom->setFont(poziom);
    QFont minus = BMinus->font();
    minus.setPixelSize(15);
    minus.setBold(true);
    BMinus->setFont(minus);
    QFont litera(QStringLiteral("Arial"));
    litera.setPixelSize(43);
    litera.setBold(true);
    LLitera->setFont(litera);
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
    LCount->setText(QString::number(FileListBox1->count()));
    LCount->resize(std::max(13, LCount->sizeHint().width()), LCount->height());
}

void TFParametry::fitSample()
{
    // The sample word takes the size of its letters.
    LLitera->resize(LLitera->sizeHint());
}

void TFParametry::wireHandlers()
{
    connect(DEKatalog, &QLineEdit::textChanged, this, [this] { DEKatalogChange(DEKatalog); });
    connect(DEKatalogButton, &QToolButton::clicked, this, [this] { DEKatalogButtonClick(DEKatalogButton); });
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(BOK); });
    connect(BDomyslne, &QPushButton::clicked, this, [this] { BDomyslneClick(BDomyslne); });
    connect(BPlus, &QPushButton::clicked, this, [this] { BPlusClick(BPlus); });
    connect(BMinus, &QPushButton::clicked, this, [this] { BMinusClick(BMinus); });

    // toggled comes for a user's change and for one made in code alike, only
    // when the state really changes; of two radio buttons, the one losing
    // the selection reports first.
    connect(CBNoObraz, &QCheckBox::toggled, this, [this] { CBNoObrazChange(CBNoObraz); });
    connect(CBPodpGlos, &QCheckBox::toggled, this, [this] { CBPodpGlosChange(CBPodpGlos); });
    connect(CBPodpPismo, &QCheckBox::toggled, this, [this] { CBPodpPismoChange(CBPodpPismo); });
    connect(CBPomin, &QCheckBox::toggled, this, [this] { CBPominChange(CBPomin); });
    for (QRadioButton *rb : {RBDefault, RBArial, RBArialBlack, RBCenturyGothic, RBVerdana})
        connect(rb, &QRadioButton::toggled, this, [this, rb] { RBDefaultChange(rb); });
    // The size buttons' click handler also runs when code selects one.
    for (QRadioButton *rb : {RBSmall, RBMedium, RBBig})
        connect(rb, &QRadioButton::toggled, this, [this, rb](bool on) {
            if (on)
                RBSmallClick(rb);
        });
    // released comes after the selection has followed the press: at the end
    // of a mouse click, and of a key press that selects the button (space,
    // or an arrow key moving the selection onto it).
    connect(RBOklaski, &QRadioButton::released, this,
            [this] { RBOklaskiMouseUp(RBOklaski, Qt::LeftButton, Qt::NoButton, 0, 0); });
    connect(RBOkrzyk, &QRadioButton::released, this,
            [this] { RBOkrzykMouseUp(RBOkrzyk, Qt::LeftButton, Qt::NoButton, 0, 0); });
}

// ---------------------------------------------------------------------------
// Window events

void TFParametry::FormCreate(QObject *)
{
    DEKatalog->setText(FileListBox1->Directory());
    if (m_halted)
        return;
    ApplyDefaults();
}

void TFParametry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow(this);
}

void TFParametry::FormShow(QObject *)
{
    showCount();
    FileListBox1Change(FileListBox1);
    FolderChanged = false;
    HaltOnBadNames = false;
}

bool TFParametry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Close)
        m_closeAllowed = true;
    return QDialog::eventFilter(watched, event);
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
    zd::platform().exitProcess(1);
}

void TFParametry::DEKatalogChange(QObject *)
{
    FolderChanged = true;
    FileListBox1->setDirectory(DEKatalog->text());
    showCount();
    if (FileListBox1->count() == 0) {
        ListBox1->clear();
        m_folderRejected = true;
        if (FirstFolderCheck) {
            zd::platform().errorDialog(QStringLiteral(
                "Problem z dostępem do katalogu Zasoby. Prawdopodobnie program nie został prawidłowo "
                "rozpakowany. Rozpakuj program do osobnego katalogu! Program kończy pracę."));
            HaltProgram();
            return;
        }
        zd::platform().errorDialog(QStringLiteral("Brak obrazków typu JPG w wybranym katalogu. Wybierz inny katalog !"));
        BOK->setEnabled(false);
        return;
    }
    QString name;
    std::int16_t words = 0;
    bool tooManyWords = false;
    if (PoprawneZasoby(name, words, tooManyWords)) {
        m_folderRejected = false;
        BOK->setEnabled(true);
        FOperacje->LibraryPath = FileListBox1->Directory() + QLatin1Char('/');
        FileListBox1Change(FileListBox1);
        FirstFolderCheck = false;
    } else {
        m_folderRejected = true;
        ReportBadName(tooManyWords, name, words);
    }
}

void TFParametry::DEKatalogButtonClick(QObject *)
{
    const QString folder = zd::platform().chooseDirectory(this, DEKatalog->text());
    if (folder.isEmpty())
        return;
    if (folder == DEKatalog->text())
        checkFolderAgain();
    else
        DEKatalog->setText(folder);
}

void TFParametry::checkFolderAgain()
{
    FileListBox1->UpdateFileList();
    DEKatalogChange(DEKatalog);
}

void TFParametry::FileListBox1Change(QObject *)
{
    ListBox1->clear();
    ListBox1->addItems(FileListBox1->Items());
}

bool TFParametry::PoprawneZasoby(QString &Name, std::int16_t &Words, bool &TooManyWords)
{
    Name.clear();
    Words = 0;
    TooManyWords = false;
    for (int i = 0; i < FileListBox1->count(); ++i) {
        FileListBox1->setItemIndex(i);
        const QString name = FileListBox1->item(FileListBox1->ItemIndex());
        const PictureNameCheck check = checkPictureName(name);
        if (check.fault != PictureNameCheck::None) {
            Name = name;
            TooManyWords = check.fault == PictureNameCheck::TooManyWords;
            Words = std::int16_t(check.words);
            return false;
        }
    }
    return true;
}

void ReportBadName(bool TooManyWords, const QString &Name, std::int16_t Words)
{
    const bool halt = FParametry->HaltOnBadNames;
    if (!halt)
        FParametry->BOK->setEnabled(false);
    QString text;
    if (TooManyWords)
        text = QStringLiteral("Znaleziono plik ze zbyt dużą liczbą słów w nazwie (") + QString::number(Words) +
               QStringLiteral(", dozwolone jest ") + QString::number(TFParametry::MaxWords) + QStringLiteral(") :") +
               kCrLf + kCrLf;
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
    zd::platform().messageBox(text, QStringLiteral("Zdaniomat"), zd::MessageIcon::Stop);
    if (halt)
        FParametry->HaltProgram();
}

// ---------------------------------------------------------------------------
// Options

void TFParametry::ApplyDefaults()
{
    // 1. The working directory's "Zasoby". When the edit shows it already
    //    and it was refused, it is checked again: OK must stay disabled
    //    unless it has been put right meanwhile.
    const QString folder = defaultFolder();
    if (DEKatalog->text() != folder)
        DEKatalog->setText(folder);
    else if (m_folderRejected)
        checkFolderAgain();
    if (m_halted)
        return;
    // 2.
    CBNoGlos->setChecked(false);
    CBNoObraz->setChecked(false);
    CBPodpGlos->setChecked(true);
    CBPodpPismo->setChecked(true);
    CBPomin->setChecked(true);
    // 3.
    EPoziom->setText(QStringLiteral("6"));
    // 4.
    CBGrid->setChecked(true);
    CBBeep->setChecked(true);
    RBRed->setChecked(true);
    CBNoRepeat->setChecked(true);
    // 5.
    if (QFileInfo(TriumphSound).isFile()) {
        RBOkrzyk->setChecked(true);
        FOperacje->RewardSound = TriumphSound;
    } else {
        RBOklaski->setChecked(true);
        FOperacje->RewardSound = applauseSound();
    }
    // 6. Never over a refused folder.
    BOK->setEnabled(!m_folderRejected);
    // 7.
    RBMedium->setChecked(true);
    RBDefault->setChecked(true);
    // 8.
    FOperacje->WrongSound = wrongSound();
}

void TFParametry::BDomyslneClick(QObject *) { ApplyDefaults(); }

void TFParametry::BOKClick(QObject *Sender)
{
    if (RBBlack->isChecked())
        FOperacje->DragColor = clBlack;
    if (RBGreen->isChecked())
        FOperacje->DragColor = clGreen;
    if (RBBlue->isChecked())
        FOperacje->DragColor = clBlue;
    if (RBMaroon->isChecked())
        FOperacje->DragColor = clMaroon;
    if (RBRed->isChecked())
        FOperacje->DragColor = clRed;
    if (FolderChanged)
        FOperacje->BDalejClick(Sender);
    m_closeAllowed = true;
    close();
}

void TFParametry::BPlusClick(QObject *)
{
    const int n = EPoziom->text().toInt();
    if (n < 18) {
        EPoziom->setText(QString::number(n + 1));
        if (CBPomin->isChecked())
            UpdateSkipButton();
    }
}

void TFParametry::BMinusClick(QObject *)
{
    const int n = EPoziom->text().toInt();
    if (n > 1) {
        EPoziom->setText(QString::number(n - 1));
        if (CBPomin->isChecked())
            UpdateSkipButton();
    }
}

void TFParametry::UpdateSkipButton()
{
    FOperacje->BPomin->setVisible(FOperacje->WordCount >= EPoziom->text().toInt());
}

void TFParametry::CBNoObrazChange(QObject *) { FOperacje->Image1->setVisible(!CBNoObraz->isChecked()); }
void TFParametry::CBPodpGlosChange(QObject *) { FOperacje->BGraj->setVisible(CBPodpGlos->isChecked()); }
void TFParametry::CBPodpPismoChange(QObject *) { FOperacje->BPodpowiedz->setVisible(CBPodpPismo->isChecked()); }
void TFParametry::CBPominChange(QObject *) { FOperacje->BPomin->setVisible(CBPomin->isChecked()); }

void TFParametry::RBSmallClick(QObject *Sender)
{
    TFOperacje *const op = FOperacje;
    int points = 26;
    int edge = op->StripBaseHeight + 20;
    int h = 42;
    if (Sender == RBSmall) {
        points = 22;
        edge = op->StripBaseHeight;
        h = 35;
    } else if (Sender == RBBig) {
        points = 30;
        edge = op->StripBaseHeight + 40;
        h = 48;
    }
    // 1, 2. The side edges, and the bottom edge below them; the top edge stays.
    op->ll->resize(op->ll->width(), edge);
    op->lp->resize(op->lp->width(), op->ll->height());
    op->ld->move(op->ld->x(), op->ll->y() + op->ll->height());
    // 3.
    QFont sample = LLitera->font();
    sample.setPointSize(points);
    LLitera->setFont(sample);
    fitSample();
    for (int i = 1; i <= 20; ++i) {
        TEtykieta *label = op->wordLabel(i);
        QFont f = label->font();
        f.setPointSize(points);
        label->setFont(f);
    }
    // 4. The snap line: a label h pixels high stands centred in the strip.
    op->ltrim->move(op->ltrim->x(), op->lg->y() + (op->lp->height() - h) / 2);
    // 5. The words in the strip move to it.
    for (int i = 1; i <= 20; ++i) {
        TEtykieta *label = op->wordLabel(i);
        if (op->InStrip(label))
            label->move(label->x(), op->ltrim->y());
    }
    // 6, 7.
    if (op->Solved)
        op->FitSentenceLabel();
    op->AdjustWordLabels();
}

void TFParametry::RBDefaultChange(QObject *Sender)
{
    TFOperacje *const op = FOperacje;
    // "Domyślna" is the desktop's default font, as Qt has it.
    QString family = QApplication::font().family();
    if (Sender == RBArial)
        family = QStringLiteral("Arial");
    else if (Sender == RBArialBlack)
        family = QStringLiteral("Arial Black");
    else if (Sender == RBCenturyGothic)
        family = QStringLiteral("Century Gothic");
    else if (Sender == RBVerdana)
        family = QStringLiteral("Verdana");
    QFont sample = LLitera->font();
    sample.setFamily(family);
    LLitera->setFont(sample);
    fitSample();
    for (int i = 1; i <= 20; ++i) {
        TEtykieta *label = op->wordLabel(i);
        QFont f = label->font();
        f.setFamily(family);
        label->setFont(f);
    }
    if (op->Solved)
        op->FitSentenceLabel();
    op->AdjustWordLabels();
}

void TFParametry::RBOklaskiMouseUp(QObject *, Qt::MouseButton, Qt::MouseButtons, int, int)
{
    if (RBOklaski->isChecked())
        FOperacje->RewardSound = applauseSound();
}

void TFParametry::RBOkrzykMouseUp(QObject *, Qt::MouseButton, Qt::MouseButtons, int, int)
{
    const bool present = QFileInfo(TriumphSound).isFile();
    if (RBOkrzyk->isChecked() && !present) {
        zd::platform().errorDialog(QStringLiteral("Nie mogę znaleźć odpowiednigo pliku na tym komputerze!"));
        RBOklaski->setChecked(true);
        // The reward played is the one shown.
        RBOklaskiMouseUp(RBOklaski, Qt::LeftButton, Qt::NoButton, 0, 0);
    }
    if (RBOkrzyk->isChecked() && present)
        FOperacje->RewardSound = TriumphSound;
}
