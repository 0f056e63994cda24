#include "u_parametry.h"

#include "platform.h"
#include "u_operacje.h"

#include <QShowEvent>

TFParametry *FParametry = nullptr;

TFParametry::TFParametry(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    applyDesignFonts();
    FileListBox1 = new TFileListBox(this);
    wireHandlers();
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
}

void TFParametry::wireHandlers()
{
    connect(FileListBox1, &TFileListBox::changed, this, [this] { FileListBox1Change(FileListBox1); });
}

void TFParametry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow(this);
}

void TFParametry::FormCreate(QObject *) {}
void TFParametry::FormShow(QObject *) {}
void TFParametry::DEKatalogChange(QObject *) {}
void TFParametry::FileListBox1Change(QObject *) {}
bool TFParametry::PoprawneZasoby(QString &, std::int16_t &, bool &) { return true; }
void ReportBadName(bool, const QString &, std::int16_t) {}
