#include "wiring.h"

#include "u_operacje.h"
#include "u_oprogramie.h"
#include "u_parametry.h"

namespace zd {

void connectWindows(TFOperacje &exercise, TFParametry &settings, TFOprogramie &about)
{
    // The menu opens the settings and about windows, modally.
    QObject::connect(&exercise, &TFOperacje::settingsWanted, &settings, &TFParametry::openAt);
    QObject::connect(&exercise, &TFOperacje::aboutWanted, &about, [&about] { about.exec(); });
    // Closing the exercise window closes the other two with it.
    QObject::connect(&exercise, &TFOperacje::closing, &settings, &TFParametry::closeWithProgram);
    QObject::connect(&exercise, &TFOperacje::closing, &about, &QWidget::close);
    // At the first exercise the settings window commits the hover colour
    // and gives the words the medium letter size and the default typeface.
    QObject::connect(&exercise, &TFOperacje::firstShowing, &settings, &TFParametry::applyFirstShowing);

    // What the settings window's handlers ask of the exercise window.
    QObject::connect(&settings, &TFParametry::letterSizeChosen, &exercise, &TFOperacje::applyLetterSize);
    QObject::connect(&settings, &TFParametry::typefaceChosen, &exercise, &TFOperacje::applyTypeface);
    QObject::connect(&settings, &TFParametry::skipThresholdStepped, &exercise, &TFOperacje::UpdateSkipButton);
    QObject::connect(&settings, &TFParametry::newExerciseWanted, &exercise, &TFOperacje::startNextExercise);
}

}  // namespace zd
