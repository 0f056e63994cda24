#include "u_oprogramie.h"

#include "ui_u_oprogramie.h"

#include "platform.h"
#include "design_palette.h"
#include "screen_fit.h"
#include "user_guide.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QPixmap>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>

// The logo lives in this static library's resources; naming them here keeps
// the linker from dropping them. (Outside any namespace, as Qt asks.)
static void initLogoResource()
{
    Q_INIT_RESOURCE(u_oprogramie);
}

namespace zd {

// The about window's log: one line each time the guide is opened. Debug
// lines are off unless switched on (QT_LOGGING_RULES="zdaniomat.about.debug=true").
Q_LOGGING_CATEGORY(lcAbout, "zdaniomat.about", QtInfoMsg)

namespace {

// What opens the guide: the desktop's handler of the address, through Qt.
const char kOpener[] = "QDesktopServices::openUrl";

}  // namespace

TFOprogramie::TFOprogramie(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFOprogramie>())
{
    initLogoResource();
    ui->setupUi(this);
    // Light, as designed, also on a desktop with a dark theme.
    setPalette(designPalette());
    applyDesignFonts();
    // A screen too small for the design gets it shrunk evenly.
    shrinkDesignToFit(this, platform().availableScreenArea());
    // The logo, 150 x 150, shown scaled down to fit its place, keeping its shape.
    const QImage logo(QStringLiteral(":/about/logo.png"));
    ui->Image1->setPixmap(QPixmap::fromImage(logo.scaled(ui->Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_guidePath = zd::guidePath();
    // OK is first in the tab order and has the focus when the window opens,
    // so Enter closes it.
    ui->Button1->setFocus();
    wireHandlers();
    FormCreate();
}

TFOprogramie::~TFOprogramie() = default;

void TFOprogramie::applyDesignFonts()
{
    // Font heights in pixels, which a .ui file cannot say.
    QFont form = font();
    form.setPixelSize(11);
    setFont(form);

    QFont memo = ui->Memo1->font();
    memo.setPixelSize(13);
    ui->Memo1->setFont(memo);
    QPalette memoPalette = ui->Memo1->palette();
    memoPalette.setColor(QPalette::Text, Qt::black);
    ui->Memo1->setPalette(memoPalette);

    QFont link = ui->LWebLink->font();
    link.setPixelSize(19);
    link.setUnderline(true);
    ui->LWebLink->setFont(link);
    QPalette linkPalette = ui->LWebLink->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    ui->LWebLink->setPalette(linkPalette);

    QFont ok = ui->Button1->font();
    ok.setPixelSize(11);
    ok.setBold(true);
    ui->Button1->setFont(ok);
}

void TFOprogramie::wireHandlers()
{
    connect(ui->Button1, &QPushButton::clicked, this, &TFOprogramie::Button1Click);
    connect(ui->Image1, &TLacze::clicked, this, &TFOprogramie::Image1Click);
    connect(ui->LWebLink, &TLacze::clicked, this, &TFOprogramie::Image1Click);
    connect(ui->Image1, &TLacze::mouseEntered, this, &TFOprogramie::Image1MouseEnter);
    connect(ui->Image1, &TLacze::mouseLeft, this, &TFOprogramie::Image1MouseLeave);
    connect(ui->LWebLink, &TLacze::mouseEntered, this, &TFOprogramie::LWebLinkMouseEnter);
    connect(ui->LWebLink, &TLacze::mouseLeft, this, &TFOprogramie::LWebLinkMouseLeave);
}

void TFOprogramie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFOprogramie::FormCreate()
{
    // The design holds a placeholder in the first line.
    QTextCursor first(ui->Memo1->document()->firstBlock());
    first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    first.insertText(QString::fromUtf8(AboutTitleLine));
}

void TFOprogramie::FormShow()
{
    // At every showing: just below the top-left corner of the exercise
    // window, as far as the screen leaves room for the whole frame.
    if (const QWidget *exercise = parentWidget())
        placeFrameInside(this, exercise->pos() + QPoint(8, 37), platform().availableScreenArea());
}

void TFOprogramie::Button1Click()
{
    close();
}

void TFOprogramie::Image1Click()
{
    const QUrl url = guideUrl(m_guidePath);
    qCDebug(lcAbout).noquote() << QStringLiteral("Path=") + QString::fromLatin1(kOpener) + QStringLiteral(" Params=")
                                      + url.toString();
    // A missing guide is reported here: the desktop would only fail later,
    // in a program of its own, or not at all.
    if (!QFileInfo(m_guidePath).isFile()) {
        platform().messageBox(QStringLiteral("Nie znaleziono przewodnika po programie:\n")
                                      + QDir::toNativeSeparators(m_guidePath),
                                  QStringLiteral("Zdaniomat"), MessageIcon::Stop);
        return;
    }
    if (!platform().openUrl(url))
        platform().messageBox(QStringLiteral("Nie udało się otworzyć przewodnika po programie w przeglądarce:\n")
                                      + url.toString(),
                                  QStringLiteral("Zdaniomat"), MessageIcon::Stop);
}

void TFOprogramie::Image1MouseEnter()
{
    ui->Image1->setCursor(Qt::PointingHandCursor);
}

void TFOprogramie::Image1MouseLeave()
{
    ui->Image1->unsetCursor();
}

void TFOprogramie::LWebLinkMouseEnter()
{
    ui->LWebLink->setCursor(Qt::PointingHandCursor);
}

void TFOprogramie::LWebLinkMouseLeave()
{
    ui->LWebLink->unsetCursor();
}

}  // namespace zd
