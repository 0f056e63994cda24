// Choosing the pictures and starting each exercise.

#include "u_operacje.h"

#include "obrazek.h"
#include "platform.h"
#include "u_parametry.h"
#include "wybor.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kAllShownText = QStringLiteral(
    "Wszystkie obrazki zostaly wyswietlone. Nastąpi zamknięcie programu.\r\n"
    "Jeżeli chcesz, żeby program działał w pętli nieskończonej, wyłącz\r\n"
    "opcję  'Nie powtarzaj obrazków'  w Ustawieniach.");

// The least number of words for which skipping is offered.
int skipThreshold()
{
    return FParametry->EPoziom->text().trimmed().toInt();
}
}  // namespace

bool TFOperacje::AllPicturesShown(const std::vector<bool> &shown, int count)
{
    return allPicturesShown(shown, count);
}

void TFOperacje::StartRotation()
{
    ShownPictures.clear();
    LastPicture = -1;
    RotationFolder = FParametry->FileListBox1->Directory();
    RotationPictures = FParametry->FileListBox1->Items();
}

bool TFOperacje::ShowNextPicture()
{
    TFileListBox *const list = FParametry->FileListBox1;
    // Positions stand for pictures of one list only: after a change of
    // folder the shown positions and the last picture would name other
    // pictures, so the rotation starts afresh for the new list.
    if (list->Directory() != RotationFolder || list->Items() != RotationPictures)
        StartRotation();

    const int count = list->count();
    const int p = choosePicture(count, FParametry->CBNoRepeat->isChecked(), ShownPictures, LastPicture,
                                Generator);
    if (p == AllPicturesShownEnd) {
        zd::platform().messageBox(kAllShownText, QStringLiteral("Zdaniomat"), zd::MessageIcon::Information);
        zd::platform().exitProcess(0);
        return false;
    }
    if (p == NoPictureToShow) {
        // Nothing to show: an empty picture area and no words.
        list->setItemIndex(-1);
        Image1->setPicture(QImage());
        WordCount = 0;
        return true;
    }

    list->setItemIndex(p);
    const QString name = list->item(p);
    // A picture that cannot be read leaves the picture area empty rather
    // than showing the previous picture beside the new sentence.
    Image1->setPicture(loadPicture(LibraryPath + name, Image1->size() * Image1->devicePixelRatioF()));
    SentenceToLabels(list->FileName());
    return true;
}

void TFOperacje::ResetWordLabels()
{
    for (int n = 1; n <= 20; ++n) {
        TEtykieta *label = wordLabel(n);
        label->setText(QString());
        label->setVisible(false);
        label->setCursor(Qt::PointingHandCursor);
    }
    for (int n = 1; n <= 20; ++n)
        wordLabel(n)->move(HomeLeft[n], HomeTop[n]);
    setWindowTitle(QString());
    // The solved sentence takes the dragging handlers from Label1.
    AttachLabelHandlers(Label1);
}

void TFOperacje::PlaySentenceRecording()
{
    const QString name = FParametry->FileListBox1->FileName();
    if (name.isEmpty())
        return;
    const QString path = LibraryPath + StripExtension(name) + QStringLiteral(".wav");
    if (!QFileInfo(path).isFile())
        return;
    Player->FileName = path;
    Player->Delayed = true;
    Player->Play();
}

void TFOperacje::FormShow(QObject *)
{
    Solved = false;
    move(10, 10);
    StartRotation();
    // The only seeding of the generator.
    Generator.seed(std::mt19937::result_type(zd::platform().tickCount()));
    setWindowTitle(QStringLiteral("Liczba obrazkow : ") + QString::number(FParametry->FileListBox1->count()));
    if (!ShowNextPicture())
        return;

    BDalej->setEnabled(true);
    BDalej->setFocus();
    BDalej->setEnabled(false);

    if (!FParametry->CBNoGlos->isChecked())
        PlaySentenceRecording();

    const std::pair<QRadioButton *, TColor> colours[] = {
        {FParametry->RBBlack, clBlack}, {FParametry->RBGreen, clGreen}, {FParametry->RBBlue, clBlue},
        {FParametry->RBMaroon, clMaroon}, {FParametry->RBRed, clRed}};
    for (const auto &[button, colour] : colours) {
        if (button->isChecked())
            DragColor = colour;
    }

    // The first showing always applies the medium letter size and the
    // default typeface, whichever buttons are checked.
    FParametry->RBSmallClick(FParametry->RBMedium);
    FParametry->RBDefaultChange(FParametry->RBDefault);

    Image1->setVisible(!FParametry->CBNoObraz->isChecked());
    BPodpowiedz->setVisible(FParametry->CBPodpPismo->isChecked());
    BGraj->setVisible(FParametry->CBPodpGlos->isChecked());
    BPomin->setVisible(FParametry->CBPomin->isChecked() && WordCount >= skipThreshold());
    WrongSound = QDir::currentPath() + QStringLiteral("/Zasoby/zle.wav");
}

void TFOperacje::BDalejClick(QObject *)
{
    ResetWordLabels();
    if (!ShowNextPicture())
        return;
    Solved = false;
    BDalej->setEnabled(false);
    if (!FParametry->CBNoGlos->isChecked()) {
        PlaySentenceRecording();
        BGraj->setVisible(FParametry->CBPodpGlos->isChecked());
    }
    if (FParametry->CBPomin->isChecked() && WordCount >= skipThreshold())
        BPomin->setVisible(true);
}

void TFOperacje::BMieszjajClick(QObject *)
{
    ResetWordLabels();
    const QString name = FParametry->FileListBox1->FileName();
    if (!name.isEmpty())
        SentenceToLabels(name);
}
