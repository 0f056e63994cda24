#include "u_operacje.h"

#include "platform.h"
#include "skalowanie.h"
#include "u_oprogramie.h"
#include "u_parametry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>

TFOperacje *FOperacje = nullptr;

QColor toQColor(TColor color, const QWidget *widget)
{
    if (color == clDefault)
        return widget ? widget->palette().color(QPalette::WindowText)
                      : QApplication::palette().color(QPalette::WindowText);
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TFOperacje::TFOperacje(QWidget *parent) : QMainWindow(parent)
{
    setupUi(this);
    applyDesignFonts();
    // The two timers of the design: the player's delay runs from the moment
    // its tick handler is attached; the answer delay waits to be switched on.
    TimerOpozniacz = new zd::TTimer(750, true, this);
    TimerOrderOk = new zd::TTimer(700, false, this);
    TimerOrderOk->attachTick([this] { TimerOrderOkTimer(TimerOrderOk); });
    wireHandlers();
    FOperacje = this;
    FormCreate(this);
}

TFOperacje::~TFOperacje()
{
    if (FOperacje == this)
        FOperacje = nullptr;
}

void TFOperacje::applyDesignFonts()
{
    // What a .ui file cannot say: font heights in pixels, and a menu spacer
    // that is nothing but spaces.
    MenuItem6->setText(QString(23, QLatin1Char(' ')));
    QFont client = centralwidget->font();
    client.setPixelSize(11);
    centralwidget->setFont(client);

    for (int i = 1; i <= 20; ++i) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(50);
        f.setBold(true);
        wordLabel(i)->setFont(f);
        wordLabel(i)->setFontColor(Qt::black);
    }
    QFont dalej = BDalej->font();
    dalej.setPixelSize(21);
    BDalej->setFont(dalej);
    QFont pomin = BPomin->font();
    pomin.setPixelSize(11);
    BPomin->setFont(pomin);
}

void TFOperacje::wireHandlers()
{
    connect(BDalej, &QPushButton::clicked, this, [this] { BDalejClick(BDalej); });
    connect(BGraj, &QPushButton::clicked, this, [this] { BGrajClick(BGraj); });
    connect(BPodpowiedz, &QPushButton::clicked, this, [this] { BPodpowiedzClick(BPodpowiedz); });
    connect(BPomin, &QPushButton::clicked, this, [this] { BPominClick(BPomin); });
    connect(BMieszjaj, &QPushButton::clicked, this, [this] { BMieszjajClick(BMieszjaj); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
    connect(Parametry, &QAction::triggered, this, [this] { ParametryClick(Parametry); });
    connect(OProgramie, &QAction::triggered, this, [this] { OProgramieClick(OProgramie); });
    for (int i = 1; i <= 20; ++i)
        AttachLabelHandlers(wordLabel(i));
}

void TFOperacje::AttachLabelHandlers(TEtykieta *label)
{
    label->OnMouseDown = [this](QObject *s, Qt::MouseButton b, Qt::MouseButtons sh, int x, int y) {
        Label1MouseDown(s, b, sh, x, y);
    };
    label->OnMouseMove = [this](QObject *s, Qt::MouseButtons sh, int x, int y) { Label1MouseMove(s, sh, x, y); };
    label->OnMouseUp = [this](QObject *s, Qt::MouseButton b, Qt::MouseButtons sh, int x, int y) {
        Label1MouseUp(s, b, sh, x, y);
    };
    label->OnMouseEnter = [this](QObject *s) { Label1MouseEnter(s); };
    label->OnMouseLeave = [this](QObject *s) { Label1MouseLeave(s); };
}

void TFOperacje::DetachDragHandlers(TEtykieta *label)
{
    label->OnMouseDown = nullptr;
    label->OnMouseMove = nullptr;
    label->OnMouseUp = nullptr;
    label->OnMouseEnter = nullptr;
}

void TFOperacje::FormCreate(QObject *)
{
    // 1. Fit the design to the screen.
    ScalableLayout l;
    l.windowWidth = width();
    l.windowHeight = height();
    l.lgWidth = lg->width();
    l.ldWidth = ld->width();
    l.lgTop = lg->y();
    l.ldTop = ld->y();
    l.llLeft = ll->x();
    l.llTop = ll->y();
    l.lpLeft = lp->x();
    l.lpTop = lp->y();
    QPushButton *const buttons[5] = {BDalej, BPomin, BGraj, BPodpowiedz, BMieszjaj};
    for (int i = 0; i < 5; ++i)
        l.buttons[i] = buttons[i]->pos();
    for (int i = 1; i <= 20; ++i)
        l.labels[i] = wordLabel(i)->pos();

    const ScalableLayout s = scaleLayout(l, zd::platform().primaryScreenSize());

    resize(s.windowWidth, s.windowHeight);
    lg->setGeometry(lg->x(), s.lgTop, s.lgWidth, lg->height());
    ld->setGeometry(ld->x(), s.ldTop, s.ldWidth, ld->height());
    ll->move(s.llLeft, s.llTop);
    lp->move(s.lpLeft, s.lpTop);
    for (int i = 0; i < 5; ++i)
        buttons[i]->move(s.buttons[i]);
    for (int i = 1; i <= 20; ++i)
        wordLabel(i)->move(s.labels[i]);

    // 2. The home places are the scaled ones.
    for (int i = 1; i <= 20; ++i) {
        HomeLeft[i] = wordLabel(i)->x();
        HomeTop[i] = wordLabel(i)->y();
    }
    // 3.
    StripBaseHeight = lp->height();
    // 4.
    Player = std::make_unique<TMediaPlayerSki>();
    Player->setDelayTimer(TimerOpozniacz);
    // 5. From here on the delay timer counts.
    TimerOpozniacz->attachTick([this] { TimerOpozniaczTimer(TimerOpozniacz); });
}

void TFOperacje::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The first exercise starts when the window is first shown; showing it
    // again after it was minimised starts nothing.
    if (event->spontaneous() || m_shownOnce)
        return;
    m_shownOnce = true;
    FormShow(this);
}

void TFOperacje::closeEvent(QCloseEvent *event)
{
    FormClose(this, event);
}

void TFOperacje::FormClose(QObject *, QCloseEvent *event)
{
    if (FParametry)
        FParametry->close();
    if (FOprogramie)
        FOprogramie->close();
    event->accept();
}

TEtykieta *TFOperacje::UchwytDoEtyk(const QString &name)
{
    const QString upper = name.toUpper();
    TEtykieta *const labels[21] = {nullptr, Label1,  Label2,  Label3,  Label4,  Label5,  Label6,
                                   Label7,  Label8,  Label9,  Label10, Label11, Label12, Label13,
                                   Label14, Label15, Label16, Label17, Label18, Label19, Label20};
    for (int i = 1; i <= 20; ++i) {
        if (upper == QStringLiteral("LABEL") + QString::number(i))
            return labels[i];
    }
    return nullptr;
}

void TFOperacje::TimerOpozniaczTimer(QObject *)
{
    Player->DelayTick();
}

int TFOperacje::Random(int n)
{
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(Generator);
}
