#include "u_operacje.h"

#include "ui_u_operacje.h"

#include "big_screen.h"
#include "design_palette.h"
#include "picture_list.h"
#include "platform.h"
#include "reading_along.h"
#include "scalable_layout.h"
#include "screen_fit.h"
#include "switch_scanning.h"
#include "tetykieta.h"
#include "ttimer.h"
#include "u_pudlo.h"
#include "word_board.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace zd {

TFOperacje::TFOperacje(Options &options, PictureList &pictures, TMediaPlayerSki &player, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TFOperacje>()), m_options(options), m_pictures(pictures),
      m_player(player)
{
    ui->setupUi(this);
    // Light, as designed, also on a desktop with a dark theme.
    setPalette(designPalette());
    // The window itself can hold the focus, so that it can rest where no
    // key presses a button.
    ui->centralwidget->setFocusPolicy(Qt::ClickFocus);
    m_board = new WordBoard({ui->Label1,  ui->Label2,  ui->Label3,  ui->Label4,  ui->Label5,
                             ui->Label6,  ui->Label7,  ui->Label8,  ui->Label9,  ui->Label10,
                             ui->Label11, ui->Label12, ui->Label13, ui->Label14, ui->Label15,
                             ui->Label16, ui->Label17, ui->Label18, ui->Label19, ui->Label20},
                            ui->centralwidget, {ui->lg, ui->ld, ui->ll, ui->lp, ui->ltrim}, this);
    applyDesignFonts();
    // The two timers of the design: the player's delay runs from the moment
    // its tick handler is attached; the answer delay waits to be switched on.
    TimerOpozniacz = new TTimer(750, true, this);
    TimerOpozniacz->setObjectName(QStringLiteral("TimerOpozniacz"));
    TimerOrderOk = new TTimer(700, false, this);
    TimerOrderOk->setObjectName(QStringLiteral("TimerOrderOk"));
    TimerOrderOk->attachTick([this] { TimerOrderOkTimer(); });
    wireHandlers();
    followOptions();
    makeCapabilities();
    FormCreate();
    // Switch access takes the input of every control there is now; the big
    // screen's small print, made after it, keeps its own.
    attachSwitchAccess();
    m_bigScreen->start(ui->Parametry, ui->OProgramie);
}

TFOperacje::~TFOperacje()
{
    // The switch's event filter goes first: the controls taken down after
    // this body would report to a window that is no longer one.
    delete m_switch;
    m_switch = nullptr;
    // So do the big screen's filters of Escape and of the menu bar.
    delete m_bigScreen;
    m_bigScreen = nullptr;
    // The words may report the pointer leaving them while the window is
    // taken down; nothing of the window is there to answer.
    for (TEtykieta *label : m_board->labels())
        label->disconnect(this);
    // The player outlives the window: it must not keep its delay timer.
    m_player.setDelayTimer(nullptr);
}

void TFOperacje::applyDesignFonts()
{
    // What a .ui file cannot say: font heights in pixels, and a menu spacer
    // that is nothing but spaces.
    ui->MenuItem6->setText(QString(23, QLatin1Char(' ')));
    QFont client = ui->centralwidget->font();
    client.setPixelSize(11);
    ui->centralwidget->setFont(client);

    for (int i = 1; i <= 20; ++i) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(50);
        f.setBold(true);
        wordLabel(i)->setFont(f);
        wordLabel(i)->setFontColor(Qt::black);
    }
    QFont dalej = ui->BDalej->font();
    dalej.setPixelSize(21);
    ui->BDalej->setFont(dalej);
    QFont pomin = ui->BPomin->font();
    pomin.setPixelSize(11);
    ui->BPomin->setFont(pomin);
}

void TFOperacje::wireHandlers()
{
    connect(ui->BDalej, &QPushButton::clicked, this, &TFOperacje::BDalejClick);
    connect(ui->BGraj, &QPushButton::clicked, this, &TFOperacje::BGrajClick);
    connect(ui->BPodpowiedz, &QPushButton::clicked, this, &TFOperacje::BPodpowiedzClick);
    connect(ui->BPomin, &QPushButton::clicked, this, &TFOperacje::BPominClick);
    connect(ui->BMieszjaj, &QPushButton::clicked, this, &TFOperacje::BMieszjajClick);
    connect(ui->Button1, &QPushButton::clicked, this, &TFOperacje::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TFOperacje::Button2Click);
    connect(ui->Parametry, &QAction::triggered, this, &TFOperacje::ParametryClick);
    connect(ui->OProgramie, &QAction::triggered, this, &TFOperacje::OProgramieClick);
    // The twenty word labels share one set of handlers, which act on the
    // label that reports.
    for (int i = 1; i <= 20; ++i) {
        TEtykieta *label = wordLabel(i);
        connect(label, &TEtykieta::mousePressed, this,
                [this, label](Qt::MouseButton, QPoint globalPos) { Label1MouseDown(label, globalPos); });
        connect(label, &TEtykieta::mouseMoved, this,
                [this, label](Qt::MouseButtons buttons, QPoint globalPos) { Label1MouseMove(label, buttons, globalPos); });
        connect(label, &TEtykieta::tapped, this, [this, label] {
            m_tapped = true;
            // Reading along, a word of the strip tapped is heard alone.
            if (InStrip(label)) {
                m_tapTaken = m_reading->sayWord(label);
                return;
            }
            m_board->placeLast(label);
            emit wordPlaced(WordPlacing::Tap);
        });
        connect(label, &TEtykieta::mouseReleased, this, [this, label] {
            // A word that was only heard stayed where it was: nothing to
            // snap or judge (the wrong-order sound would cut the word).
            if (m_tapTaken) {
                m_tapTaken = false;
                m_tapped = false;
                return;
            }
            // Wherever the pointer let it go, a dragged word stays where it
            // can be picked up again.
            if (!m_tapped && label->isDraggable())
                m_board->keepWithinReach(label, m_heldAt);
            // A drag that ends in the strip placed a word there.
            if (!m_tapped && label->isDraggable() && label->pos() != m_pressedAt && InStrip(label))
                emit wordPlaced(WordPlacing::Drag);
            m_tapped = false;
            Label1MouseUp(label);
        });
        connect(label, &TEtykieta::mouseEntered, this, [this, label] { Label1MouseEnter(label); });
        connect(label, &TEtykieta::mouseLeft, this, [this, label] { Label1MouseLeave(label); });
    }
}

void TFOperacje::followOptions()
{
    // The options that act at once, as their controls change.
    connect(&m_options, &Options::hidePictureChanged, this, [this](bool hide) { ui->Image1->setVisible(!hide); });
    connect(&m_options, &Options::voiceHintChanged, ui->BGraj, &QWidget::setVisible);
    connect(&m_options, &Options::textHintChanged, ui->BPodpowiedz, &QWidget::setVisible);
    connect(&m_options, &Options::allowSkipChanged, ui->BPomin, &QWidget::setVisible);
    connect(&m_options, &Options::capitalsChanged, this, &TFOperacje::applyCaptionLook);
    connect(&m_options, &Options::syllablesChanged, this, &TFOperacje::applyCaptionLook);
    applyCaptionLook();
}

void TFOperacje::FormCreate()
{
    // The design as it stands, for the big screen to scale up.
    m_bigScreen->keepDesignedLayout();

    // Fit the design to the screen.
    ScalableLayout l;
    l.windowWidth = width();
    l.windowHeight = height();
    l.lgWidth = ui->lg->width();
    l.ldWidth = ui->ld->width();
    l.lgTop = ui->lg->y();
    l.ldTop = ui->ld->y();
    l.llLeft = ui->ll->x();
    l.llTop = ui->ll->y();
    l.lpLeft = ui->lp->x();
    l.lpTop = ui->lp->y();
    QPushButton *const buttons[5] = {ui->BDalej, ui->BPomin, ui->BGraj, ui->BPodpowiedz, ui->BMieszjaj};
    for (int i = 0; i < 5; ++i)
        l.buttons[std::size_t(i)] = buttons[i]->pos();
    for (int i = 1; i <= 20; ++i)
        l.labels[std::size_t(i)] = wordLabel(i)->pos();

    const ScalableLayout s = scaleLayout(l, platform().primaryScreenSize());

    resize(s.windowWidth, s.windowHeight);
    ui->lg->setGeometry(ui->lg->x(), s.lgTop, s.lgWidth, ui->lg->height());
    ui->ld->setGeometry(ui->ld->x(), s.ldTop, s.ldWidth, ui->ld->height());
    ui->ll->move(s.llLeft, s.llTop);
    ui->lp->move(s.lpLeft, s.lpTop);
    for (int i = 0; i < 5; ++i)
        buttons[i]->move(s.buttons[std::size_t(i)]);
    for (int i = 1; i <= 20; ++i)
        wordLabel(i)->move(s.labels[std::size_t(i)]);

    // A screen too small for the window as scaled (a netbook, a large
    // scale factor) gets the whole of it shrunk evenly until it fits, so
    // that every control stays on the screen.
    const double fit = fitFactor(size(), menuBar()->sizeHint().height(), platform().availableScreenArea().size());
    if (fit < 1.0)
        shrinkToFit(fit);

    // The scaled places are the words' home places, and the strip's height
    // as laid out is what the letter sizes add to.
    m_board->keepHomePlaces();
    m_stripBaseHeight = ui->lp->height();
    m_bigScreen->keepFittedLayout(m_fitScale);

    // The player's delayed requests wait for this window's delay timer,
    // which counts from here on.
    m_player.setDelayTimer(TimerOpozniacz);
    TimerOpozniacz->attachTick([this] { TimerOpozniaczTimer(); });
}

void TFOperacje::shrinkToFit(double factor)
{
    m_fitScale = factor;
    auto scaled = [factor](int v) { return int(v * factor); };
    // Every control of the window, its place, size and letters; the menu
    // bar keeps its own size.
    for (QWidget *w : ui->centralwidget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        shrinkControl(w, factor);
    QFont face = ui->centralwidget->font();
    face.setPixelSize(std::max(1, scaled(face.pixelSize())));
    ui->centralwidget->setFont(face);
    const int menu = menuBar()->sizeHint().height();
    resize(scaled(width()), menu + scaled(height() - menu));
}

void TFOperacje::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The first exercise starts when the window is first shown; showing it
    // again after it was minimised starts nothing.
    if (event->spontaneous() || m_shownOnce)
        return;
    m_shownOnce = true;
    FormShow();
}

void TFOperacje::closeEvent(QCloseEvent *event)
{
    FormClose(event);
}

void TFOperacje::FormClose(QCloseEvent *event)
{
    // On the big screen only the adult's gesture ends the program: a
    // child's stray Alt+F4 or the desktop's close request is refused.
    if (m_bigScreen->refusesClose()) {
        event->ignore();
        return;
    }
    // The settings and about windows close with this one.
    emit closing();
    event->accept();
}

TEtykieta *TFOperacje::wordLabel(int k) const
{
    return m_board->label(k);
}

QPoint TFOperacje::homePlace(int k) const
{
    return m_board->homePlace(k);
}

TEtykieta *TFOperacje::UchwytDoEtyk(const QString &name) const
{
    const QString upper = name.toUpper();
    for (int i = 1; i <= 20; ++i) {
        if (upper == QStringLiteral("LABEL") + QString::number(i))
            return wordLabel(i);
    }
    return nullptr;
}

void TFOperacje::TimerOpozniaczTimer()
{
    m_player.DelayTick();
}

void TFOperacje::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_bigScreen->windowResized();
}

}  // namespace zd
