#include "u_oprogramie.h"

#include "platform.h"
#include "przewodnik.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QPixmap>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>

// The about window's log: one line each time the guide is opened. Debug
// lines are off unless switched on (QT_LOGGING_RULES="zdaniomat.about.debug=true").
Q_LOGGING_CATEGORY(lcAbout, "zdaniomat.about", QtInfoMsg)

TFOprogramie *FOprogramie = nullptr;

namespace {

// What opens the guide: the desktop's handler of the address, through Qt.
const char kOpener[] = "QDesktopServices::openUrl";

}  // namespace

// The logo lives in this static library's resources; naming them here keeps
// the linker from dropping them. (Outside any namespace, as Qt asks.)
static void initLogoResource()
{
    Q_INIT_RESOURCE(u_oprogramie);
}

TFOprogramie::TFOprogramie(QWidget *parent) : QDialog(parent)
{
    initLogoResource();
    setupUi(this);
    applyDesignFonts();
    // The logo, 150 x 150, shown scaled down to fit its place, keeping its shape.
    const QImage logo(QStringLiteral(":/about/logo.png"));
    Image1->setPixmap(QPixmap::fromImage(logo.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    GuidePath = zd::guidePath();
    // OK is first in the tab order and has the focus when the window opens,
    // so Enter closes it.
    Button1->setFocus();
    wireHandlers();
    FOprogramie = this;
    FormCreate(this);
}

TFOprogramie::~TFOprogramie()
{
    if (FOprogramie == this)
        FOprogramie = nullptr;
}

void TFOprogramie::applyDesignFonts()
{
    // Font heights in pixels, which a .ui file cannot say.
    QFont form = font();
    form.setPixelSize(11);
    setFont(form);

    QFont memo = Memo1->font();
    memo.setPixelSize(13);
    Memo1->setFont(memo);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(memoPalette);

    QFont link = LWebLink->font();
    link.setPixelSize(19);
    link.setUnderline(true);
    LWebLink->setFont(link);
    QPalette linkPalette = LWebLink->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    LWebLink->setPalette(linkPalette);

    QFont ok = Button1->font();
    ok.setPixelSize(11);
    ok.setBold(true);
    Button1->setFont(ok);
}

void TFOprogramie::wireHandlers()
{
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Image1, &TLacze::clicked, this, [this] { Image1Click(Image1); });
    connect(LWebLink, &TLacze::clicked, this, [this] { Image1Click(LWebLink); });
    connect(Image1, &TLacze::mouseEntered, this, [this] { Image1MouseEnter(Image1); });
    connect(Image1, &TLacze::mouseLeft, this, [this] { Image1MouseLeave(Image1); });
    connect(LWebLink, &TLacze::mouseEntered, this, [this] { LWebLinkMouseEnter(LWebLink); });
    connect(LWebLink, &TLacze::mouseLeft, this, [this] { LWebLinkMouseLeave(LWebLink); });
}

void TFOprogramie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow(this);
}

void TFOprogramie::FormCreate(QObject *)
{
    // The design holds a placeholder in the first line.
    QTextCursor first(Memo1->document()->firstBlock());
    first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    first.insertText(QString::fromUtf8(AboutTitleLine));
}

void TFOprogramie::FormShow(QObject *)
{
    // At every showing: just below the top-left corner of the exercise window.
    if (const QWidget *exercise = parentWidget())
        move(exercise->x() + 8, exercise->y() + 37);
}

void TFOprogramie::Button1Click(QObject *)
{
    close();
}

void TFOprogramie::Image1Click(QObject *)
{
    const QUrl url = zd::guideUrl(GuidePath);
    qCDebug(lcAbout).noquote() << QStringLiteral("Path=") + QString::fromLatin1(kOpener) + QStringLiteral(" Params=")
                                      + url.toString();
    // A missing guide is reported here: the desktop would only fail later,
    // in a program of its own, or not at all.
    if (!QFileInfo(GuidePath).isFile()) {
        zd::platform().messageBox(QStringLiteral("Nie znaleziono przewodnika po programie:\n")
                                      + QDir::toNativeSeparators(GuidePath),
                                  QStringLiteral("Zdaniomat"), zd::MessageIcon::Stop);
        return;
    }
    if (!zd::platform().openUrl(url))
        zd::platform().messageBox(QStringLiteral("Nie udało się otworzyć przewodnika po programie w przeglądarce:\n")
                                      + url.toString(),
                                  QStringLiteral("Zdaniomat"), zd::MessageIcon::Stop);
}

void TFOprogramie::Image1MouseEnter(QObject *)
{
    Image1->setCursor(Qt::PointingHandCursor);
}

void TFOprogramie::Image1MouseLeave(QObject *)
{
    Image1->unsetCursor();
}

void TFOprogramie::LWebLinkMouseEnter(QObject *)
{
    LWebLink->setCursor(Qt::PointingHandCursor);
}

void TFOprogramie::LWebLinkMouseLeave(QObject *)
{
    LWebLink->unsetCursor();
}
