// Choosing the pictures and starting each exercise.

#include "u_operacje.h"

#include "ui_u_operacje.h"

#include "big_screen.h"
#include "exercise_help.h"
#include "picture_loader.h"
#include "picture_list.h"
#include "platform.h"
#include "reading_along.h"
#include "scalable_layout.h"
#include "tetykieta.h"
#include "u_pudlo.h"
#include "sentence.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

namespace zd {

namespace {
const QString kAllShownText = QStringLiteral(
    "Wszystkie obrazki zostaly wyswietlone. Nastąpi zamknięcie programu.\r\n"
    "Jeżeli chcesz, żeby program działał w pętli nieskończonej, wyłącz\r\n"
    "opcję  'Nie powtarzaj obrazków'  w Ustawieniach.");
}  // namespace

QSize TFOperacje::pictureBox() const
{
    return ui->Image1->size() * ui->Image1->devicePixelRatioF();
}

bool TFOperacje::ShowNextPicture()
{
    // Positions stand for pictures of one list only: after a change of
    // folder the shown positions and the last picture would name other
    // pictures, so the rotation starts afresh for the new list.
    if (!m_rotation.belongsTo(m_pictures.directory(), m_pictures.items()))
        m_rotation.start(m_pictures.directory(), m_pictures.items());

    const bool noRepeat = m_options.noRepeat();
    // The position drawn ahead is this exercise's when it was drawn from
    // the very state that a draw now would start from; otherwise (another
    // folder or list, the rule switched) it is dropped and the position is
    // drawn now, from the same generator.
    const NextPictureChoice ahead = m_nextPicture.takeChoice();
    // With "Powtarzaj trudne" a picture found hard may come instead of the
    // draw; its picture is decoded now unless it was the one drawn ahead.
    int p = m_options.repeatHard()
                ? m_hardPictures.pick(m_pictures.items(), m_rotation.lastPicture(), false, m_generator)
                : -1;
    if (p >= 0) {
        m_rotation.markShown(p, noRepeat);
    } else if (m_rotation.stands(ahead, noRepeat)) {
        p = ahead.position;
        m_rotation.markShown(p, noRepeat);
    } else {
        m_nextPicture.clear();
        p = m_rotation.choose(noRepeat, m_generator);
    }
    if (p == AllPicturesShownEnd && m_options.repeatHard()) {
        // The hard pictures still waiting come before the end.
        const int hard = m_hardPictures.pick(m_pictures.items(), m_rotation.lastPicture(), true, m_generator);
        if (hard >= 0) {
            p = hard;
            m_rotation.markShown(p, noRepeat);
        }
    }
    // On the big screen the end of the pictures is the adult's business:
    // the child goes on with the pictures again.
    if (p == AllPicturesShownEnd && m_bigScreen->on()) {
        m_bigScreen->picturesRanOut();
        p = startPicturesAgain(noRepeat);
    }
    if (p == AllPicturesShownEnd) {
        tellAllPicturesShown();
        platform().exitProcess(0);
        return false;
    }
    if (p == NoPictureToShow) {
        // Nothing to show: an empty picture area and no words.
        m_pictures.setCurrentIndex(-1);
        ui->Image1->setPicture(QImage());
        m_round.clearWords();
        return true;
    }

    m_pictures.setCurrentIndex(p);
    const QString path = m_options.libraryPath() + m_pictures.item(p);
    // The picture decoded ahead when it is ready and its file unchanged;
    // otherwise it is decoded now. A picture that cannot be read leaves the
    // picture area empty rather than showing the previous picture beside
    // the new sentence.
    QImage picture;
    if (!m_nextPicture.takePicture(path, pictureBox(), &picture) && !takeFirstPicture(path, &picture))
        picture = loadPicture(path, pictureBox());
    ui->Image1->setPicture(picture);
    SentenceToLabels(m_pictures.fileName());
    ChooseNextPictureAhead();
    m_wrongArrangements = 0;
    m_exerciseEnded = false;
    emit exerciseStarted(m_pictures.fileName());
    return true;
}

int TFOperacje::startPicturesAgain(bool noRepeat)
{
    // The picture just shown does not come first again.
    const int last = m_pictures.currentIndex();
    m_rotation.start(m_pictures.directory(), m_pictures.items());
    if (last >= 0 && m_rotation.count() > 1)
        m_rotation.markShown(last, noRepeat);
    m_nextPicture.clear();
    return m_rotation.choose(noRepeat, m_generator);
}

void TFOperacje::tellAllPicturesShown()
{
    platform().messageBox(kAllShownText, QStringLiteral("Zdaniomat"), MessageIcon::Information);
}

bool TFOperacje::takeFirstPicture(const QString &path, QImage *picture)
{
    const std::shared_ptr<FirstPictureAhead> ahead = std::move(m_firstAhead);
    m_firstAhead.reset();
    if (!ahead || ahead->path != path)
        return false;
    // Decoded for this picture area, or for a larger one (a window shrunk
    // to fit a small screen draws it smaller).
    const QSize box = pictureBox();
    if (ahead->box.width() < box.width() || ahead->box.height() < box.height())
        return false;
    // The rest of the decoding, which began as the program started.
    QImage image = ahead->image.get();
    if (image.isNull() || !ahead->stamp.exists || FileStamp::of(path) != ahead->stamp)
        return false;
    *picture = std::move(image);
    return true;
}

void TFOperacje::ChooseNextPictureAhead()
{
    // The draw that the next exercise would make, made now. The end of the
    // pictures (or an empty list) is left to the next exercise to find, as
    // it draws nothing.
    NextPictureChoice next = m_rotation.drawAhead(m_options.noRepeat(), m_generator);
    if (next.position < 0) {
        m_nextPicture.clear();
        return;
    }
    const QString path = m_options.libraryPath() + m_pictures.item(next.position);
    m_nextPicture.setChoice(std::move(next));
    m_nextPicture.decodeSoon(path, pictureBox());
}

void TFOperacje::ResetWordLabels()
{
    m_help->stop();
    m_reading->stop();
    for (int n = 1; n <= 20; ++n) {
        TEtykieta *label = wordLabel(n);
        label->setText(QString());
        label->setVisible(false);
        label->setCursor(Qt::PointingHandCursor);
        label->setCoversWords(false);
    }
    for (int n = 1; n <= 20; ++n)
        wordLabel(n)->move(homePlace(n));
    setWindowTitle(QString());
    // The solved sentence gave up dragging on Label1; it is a word again.
    ui->Label1->setDraggable(true);
    setPointedWord(nullptr);
}

void TFOperacje::PlaySentenceRecording()
{
    if (m_pictures.fileName().isEmpty())
        return;
    PlayIfPresent(SentenceRecordingPath(), true);
}

QString TFOperacje::SentenceRecordingPath() const
{
    return sentenceRecordingPath(m_options.libraryPath(), m_pictures.fileName());
}

bool TFOperacje::PlayIfPresent(const QString &path, bool delayed)
{
    if (!QFileInfo(path).isFile())
        return false;
    const int playsBefore = m_player.PlayNumber;
    m_player.FileName = path;
    m_player.Delayed = delayed;
    m_player.Play();
    // The sentence's recording, however it comes, is read along.
    if (path == SentenceRecordingPath())
        m_reading->follow(playsBefore);
    return true;
}

void TFOperacje::placeWindow()
{
    // Near the top-left corner of the screen, inside the part of it that
    // the desktop's panels leave: the whole frame, title bar included. The
    // frame is not there yet (the window manager puts it around the window
    // as it maps it), so the place is asked for as the frame's own, which
    // the window manager then keeps to, rather than the client area's,
    // which would leave the title bar above it (on X11; elsewhere the
    // window system places the frame itself, or there is none).
    const QPoint frameAt = placeInside(QPoint(10, 10), size(), platform().availableScreenArea());
    move(frameAt);
    QWindow *handle = windowHandle();
    if (handle && QGuiApplication::platformName() == QLatin1String("xcb"))
        handle->setFramePosition(frameAt);
}

void TFOperacje::FormShow()
{
    m_round.setSolved(false);
    // Near the top-left corner of the screen, unless the big screen fills it.
    if (!m_bigScreen->on())
        placeWindow();
    m_rotation.start(m_pictures.directory(), m_pictures.items());
    // The only seeding of the generator. Nothing drawn before it counts.
    m_generator.seed(std::mt19937::result_type(platform().tickCount()));
    m_nextPicture.clear();
    // The first picture drawn at the program's start, from its own seed,
    // counts as this draw when it was drawn over this very list: the
    // generator goes on from where that draw left it.
    if (m_firstAhead && m_firstAhead->directory == m_pictures.directory()
        && m_firstAhead->pictures == m_pictures.items()) {
        m_generator = m_firstAhead->generator;
        m_nextPicture.setChoice(m_firstAhead->choice);
    } else {
        m_firstAhead.reset();
    }
    setWindowTitle(QStringLiteral("Liczba obrazkow : ") + QString::number(m_pictures.count()));
    if (!ShowNextPicture())
        return;

    // The next-picture button stays off until the sentence is solved, and
    // the focus rests on the window, where no key presses a button.
    ui->BDalej->setEnabled(false);
    parkFocus();

    if (!m_options.muteSentences())
        PlaySentenceRecording();

    // The hover colour selected takes effect, and the first showing always
    // applies the medium letter size and the default typeface, whichever
    // buttons are checked.
    emit firstShowing();

    ui->Image1->setVisible(!m_options.hidePicture());
    ui->BPodpowiedz->setVisible(m_options.textHint());
    ui->BGraj->setVisible(m_options.voiceHint());
    ui->BPomin->setVisible(m_options.allowSkip() && m_round.wordCount() >= m_options.skipThreshold());
    m_options.setWrongSound(wrongSoundPath());
}

void TFOperacje::parkFocus()
{
    ui->centralwidget->setFocus(Qt::OtherFocusReason);
}

void TFOperacje::BDalejClick()
{
    // Pressed from the keyboard, the button goes off with the focus on it;
    // the focus would pass to the next button, which the next Space would
    // press unseen.
    const bool hadFocus = ui->BDalej->hasFocus();
    ResetWordLabels();
    if (!ShowNextPicture())
        return;
    m_round.setSolved(false);
    ui->BDalej->setEnabled(false);
    if (hadFocus)
        parkFocus();
    if (!m_options.muteSentences()) {
        PlaySentenceRecording();
        ui->BGraj->setVisible(m_options.voiceHint());
    }
    if (m_options.allowSkip() && m_round.wordCount() >= m_options.skipThreshold())
        ui->BPomin->setVisible(true);
}

void TFOperacje::BMieszjajClick()
{
    ResetWordLabels();
    const QString name = m_pictures.fileName();
    if (!name.isEmpty())
        SentenceToLabels(name);
}

}  // namespace zd
