// The speak, hint and skip buttons, and the menu.

#include "u_operacje.h"

#include "ui_u_operacje.h"

#include "big_screen.h"
#include "picture_list.h"
#include "tetykieta.h"
#include "sentence.h"
#include "shown_caption.h"

namespace zd {

void TFOperacje::BGrajClick()
{
    const bool hadFocus = ui->BGraj->hasFocus();
    if (!m_options.muteSentences()) {
        PlayIfPresent(SentenceRecordingPath(), false);
        emit spokenHintPlayed();
    }
    ui->BGraj->setVisible(false);
    if (hadFocus)
        parkFocus();
}

void TFOperacje::BPodpowiedzClick()
{
    // The title shows the sentence (in capitals with "Wielkie litery"), or
    // nothing when it shows it already.
    const QString title = windowTitle();
    if (title.isEmpty() || title.contains(QStringLiteral("Liczba obrazk"))) {
        const QString sentence =
            showCaption(stripExtension(m_pictures.fileName()), {.capitals = m_options.capitals()}).text;
        setWindowTitle(QString(17, QLatin1Char(' ')) + sentence + QStringLiteral("."));
        emit writtenHintShown();
    } else
        setWindowTitle(QString());
}

void TFOperacje::BPominClick()
{
    const bool hadFocus = ui->BPomin->hasFocus();
    ui->BPomin->setVisible(false);
    if (!m_exerciseEnded)
        m_hardPictures.exerciseEnded(stripExtension(m_pictures.fileName()), true);
    m_exerciseEnded = true;
    emit exerciseSkipped();
    // A skip starts the next exercise also while the next-picture button is
    // disabled, as a click made on behalf of the user.
    BDalejClick();
    if (hadFocus)
        parkFocus();
}

void TFOperacje::ParametryClick()
{
    // On the big screen a child does not get to the settings: they open
    // after the adult's hold (big_screen.h).
    if (m_bigScreen->holdsBack(BigScreen::AdultHold::Settings))
        return;
    openSettingsWindow();
}

void TFOperacje::openSettingsWindow()
{
    emit settingsWanted(pos() + QPoint(8, 20));
}

void TFOperacje::OProgramieClick()
{
    // Nor to the about window, whose link opens the web browser.
    if (m_bigScreen->holdsBack(BigScreen::AdultHold::About))
        return;
    emit aboutWanted();
}

void TFOperacje::Button1Click()
{
    for (int i = 1; i <= 20; ++i)
        wordLabel(i)->setVisible(true);
}

void TFOperacje::Button2Click()
{
    FitSentenceLabel();
}

}  // namespace zd
