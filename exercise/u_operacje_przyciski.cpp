// The speak, hint and skip buttons, and the menu.

#include "u_operacje.h"

#include "u_oprogramie.h"
#include "u_parametry.h"
#include "zdanie.h"


namespace {
QString currentPictureName()
{
    return FParametry->FileListBox1->FileName();
}
}  // namespace

void TFOperacje::BGrajClick(QObject *)
{
    if (!FParametry->CBNoGlos->isChecked())
        PlayIfPresent(SentenceRecordingPath(), false);
    BGraj->setVisible(false);
}

void TFOperacje::BPodpowiedzClick(QObject *)
{
    const QString title = windowTitle();
    if (title.isEmpty() || title.contains(QStringLiteral("Liczba obrazk")))
        setWindowTitle(QString(17, QLatin1Char(' ')) + StripExtension(currentPictureName()) + QStringLiteral("."));
    else
        setWindowTitle(QString());
}

void TFOperacje::BPominClick(QObject *)
{
    BPomin->setVisible(false);
    // A skip starts the next exercise also while the next-picture button is
    // disabled, as a click made on behalf of the user.
    BDalejClick(BDalej);
}

void TFOperacje::ParametryClick(QObject *)
{
    FParametry->move(x() + 8, y() + 20);
    FParametry->exec();
}

void TFOperacje::OProgramieClick(QObject *)
{
    FOprogramie->exec();
}

void TFOperacje::Button1Click(QObject *)
{
    for (int i = 1; i <= 20; ++i)
        wordLabel(i)->setVisible(true);
}

void TFOperacje::Button2Click(QObject *)
{
    FitSentenceLabel();
}
