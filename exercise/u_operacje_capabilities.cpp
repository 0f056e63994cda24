// The capabilities beside the window: each made here, given only what it
// needs (the options, the board, the round, the player), and its reports
// connected. The window tells them what happened; they never reach into
// the window.

#include "u_operacje.h"

#include "ui_u_operacje.h"

#include "big_screen.h"
#include "exercise_help.h"
#include "picture_loader.h"
#include "picture_list.h"
#include "reading_along.h"
#include "switch_scanning.h"
#include "word_board.h"

namespace zd {

void TFOperacje::makeCapabilities()
{
    m_help = new ExerciseHelp(m_options, *m_board, m_round, m_player, this);
    // Played as every play of the recording, so that it is read along.
    connect(m_help, &ExerciseHelp::modelRecordingDue, this, [this] { PlayIfPresent(SentenceRecordingPath(), false); });

    m_reading = new ReadingAlong(m_options, m_pictures, *m_board, m_round, m_player, this);

    // Made before the layout is fitted, which it keeps as designed; started
    // once it is fitted.
    m_bigScreen = new BigScreen(m_options, *this, *ui->centralwidget, *m_board, this);
    connect(m_bigScreen, &BigScreen::laidOut, this, &TFOperacje::followBigScreen);
    connect(m_bigScreen, &BigScreen::leaveWanted, this, &QWidget::close);
    connect(m_bigScreen, &BigScreen::settingsWanted, this, &TFOperacje::openSettingsWindow);
    connect(m_bigScreen, &BigScreen::aboutWanted, this, &TFOperacje::aboutWanted);
    connect(m_bigScreen, &BigScreen::allPicturesShownToTell, this, &TFOperacje::tellAllPicturesShown);
}

void TFOperacje::attachSwitchAccess()
{
    // The keyboard's pointer gives way to the switch's highlight when the
    // switch is turned on or off: connected before the switch follows the
    // option, so that the highlight is drawn after the pointer is gone.
    connect(&m_options, &Options::switchAccessChanged, this, [this] { setPointedWord(nullptr); });
    m_switch = new SwitchScanning(m_options, *m_board, m_round, *this, *ui->centralwidget, *ui->BDalej, this);
    connect(m_switch, &SwitchScanning::placeWanted, this, &TFOperacje::placeWord);
    connect(m_switch, &SwitchScanning::takeBackWanted, this, &TFOperacje::takeBackFrom);
    // Each exercise starts with its first word, once the exercise is set up.
    connect(this, &TFOperacje::exerciseStarted, m_switch, &SwitchScanning::startExercise, Qt::QueuedConnection);
}

void TFOperacje::followBigScreen(double scale)
{
    m_fitScale = scale;
    // Back from the big screen, the window is placed as at its start.
    if (!m_bigScreen->on() && isVisible())
        placeWindow();
    // The strip's height, the words' letters and the snap line, in the new
    // scale; the words in the strip stand on the line.
    m_stripBaseHeight = ui->lp->height();
    applyLetterSize(m_letterSize);

    // The picture at the size it is shown now, and the next one decoded
    // for that size.
    const int current = m_pictures.currentIndex();
    if (current >= 0 && !ui->Image1->picture().isNull())
        ui->Image1->setPicture(loadPicture(m_options.libraryPath() + m_pictures.item(current), pictureBox()));
    const QString next = m_nextPicture.path();
    if (!next.isEmpty())
        m_nextPicture.decodeSoon(next, pictureBox());

    m_switch->refresh();
}

QWidget *TFOperacje::switchHighlight() const
{
    return m_switch->highlight();
}

void TFOperacje::stepSwitchHighlight()
{
    m_switch->step();
}

TEtykieta *TFOperacje::litWord() const
{
    return m_reading->litWord();
}

void TFOperacje::TimerCzytanieTimer()
{
    m_reading->tick();
}

bool TFOperacje::bigScreenOn() const
{
    return m_bigScreen->on();
}

QLabel *TFOperacje::exitHint() const
{
    return m_bigScreen->exitHint();
}

bool TFOperacje::picturesStartedAgain() const
{
    return m_bigScreen->picturesStartedAgain();
}

QPoint TFOperacje::fromDesign(QPoint p) const
{
    return m_bigScreen->fromDesign(p);
}

}  // namespace zd
