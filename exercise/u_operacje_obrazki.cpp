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
    const bool noRepeat = FParametry->CBNoRepeat->isChecked();
    // The position drawn ahead is this exercise's when it was drawn from
    // the very state that a draw now would start from; otherwise (another
    // folder or list, the rule switched) it is dropped and the position is
    // drawn now, from the same generator.
    const NextPictureChoice ahead = NextPicture.takeChoice();
    const bool aheadStands = ahead.position >= 0 && ahead.position < count && ahead.folder == list->Directory()
                             && ahead.pictures == list->Items() && ahead.noRepeat == noRepeat
                             && ahead.shown == ShownPictures && ahead.lastPicture == LastPicture;
    int p;
    if (aheadStands) {
        p = ahead.position;
        markPictureShown(p, count, noRepeat, ShownPictures, LastPicture);
    } else {
        NextPicture.clear();
        p = choosePicture(count, noRepeat, ShownPictures, LastPicture, Generator);
    }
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
    const QString path = LibraryPath + list->item(p);
    const QSize box = Image1->size() * Image1->devicePixelRatioF();
    // The picture decoded ahead when it is ready and its file unchanged;
    // otherwise it is decoded now. A picture that cannot be read leaves the
    // picture area empty rather than showing the previous picture beside
    // the new sentence.
    QImage picture;
    if (!NextPicture.takePicture(path, box, &picture))
        picture = loadPicture(path, box);
    Image1->setPicture(picture);
    SentenceToLabels(list->FileName());
    ChooseNextPictureAhead();
    return true;
}

void TFOperacje::ChooseNextPictureAhead()
{
    TFileListBox *const list = FParametry->FileListBox1;
    NextPictureChoice next;
    next.folder = list->Directory();
    next.pictures = list->Items();
    next.noRepeat = FParametry->CBNoRepeat->isChecked();
    next.shown = ShownPictures;
    next.lastPicture = LastPicture;
    // The draw that the next exercise would make, made now. The end of the
    // pictures (or an empty list) is left to the next exercise to find, as
    // it draws nothing.
    next.position = drawPicture(list->count(), next.noRepeat, ShownPictures, LastPicture, Generator);
    if (next.position < 0) {
        NextPicture.clear();
        return;
    }
    const QString path = LibraryPath + list->item(next.position);
    NextPicture.setChoice(std::move(next));
    NextPicture.decodeSoon(path, Image1->size() * Image1->devicePixelRatioF());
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
    PlayIfPresent(SentenceRecordingPath(), true);
}

QString TFOperacje::SentenceRecordingPath()
{
    return LibraryPath + StripExtension(FParametry->FileListBox1->FileName()) + QStringLiteral(".wav");
}

void TFOperacje::PlayIfPresent(const QString &path, bool delayed)
{
    if (!QFileInfo(path).isFile())
        return;
    Player->FileName = path;
    Player->Delayed = delayed;
    Player->Play();
}

void TFOperacje::FormShow(QObject *)
{
    Solved = false;
    move(10, 10);
    StartRotation();
    // The only seeding of the generator. Nothing drawn before it counts.
    Generator.seed(std::mt19937::result_type(zd::platform().tickCount()));
    NextPicture.clear();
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
