/*
 * Runs the main window of an editor for a library of photos, each named by a sentence and
 * optionally recorded. The window shows what the library object lists and passes user actions to
 * it; the library's changed signal brings control back to showLibrary, which rebuilds the list and
 * the warnings. Questions, messages, file choosers, recording and program starts mostly go through
 * the desk object, which the caller may supply. Reading photos and making thumbnails happen on
 * pool threads, and the results are taken up on the window's thread. A thumbnail cache and a
 * generation counter, both renewed before another library is opened, keep late results out of the
 * wrong list.
 */
#include "editor_window.h"
#include "progress_window.h"

#include "child_picture_dialog.h"
#include "child_store.h"
#include "children_window.h"
#include "computer_recordings.h"
#include "exercise_folder.h"
#include "location.h"
#include "pack.h"
#include "library.h"
#include "picture_loader.h"
#include "photo.h"
#include "places.h"
#include "qt_audio_voice.h"
#include "polish_count.h"
#include "record_dialog.h"
#include "sentence_dialog.h"
#include "sentence.h"
#include "ui_editor_window.h"
#include "wav.h"
#include "word_boundaries.h"
#include "word_timings_dialog.h"
#include "worksheet.h"
#include "worksheet_dialog.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent>
#include <QImageReader>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QSettings>
#include <QTimer>

#include <optional>

namespace zd {

namespace {

// The file name filter for every format a photo is read in: those of Qt's
// image readers and HEIC/HEIF. Cameras and phones name their files in
// capitals ("IMG_2034.HEIC"), and a desktop's own file dialog may match
// the patterns exactly.
QString photoFilter()
{
    // HEIC and HEIF are put in by hand, whatever Qt's readers report. Each format then gives two
    // patterns, so "heic" becomes "*.heic *.HEIC"; a format listed twice only repeats its
    // patterns.
    QStringList formats{QStringLiteral("heic"), QStringLiteral("heif")};
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        formats.append(QString::fromLatin1(format));
    QStringList patterns;
    for (const QString &format : std::as_const(formats))
        patterns << QStringLiteral("*.") + format << QStringLiteral("*.") + format.toUpper();
    return QStringLiteral("Zdjęcia (%1);;Wszystkie pliki (*)").arg(patterns.join(QLatin1Char(' ')));
}

// Every thumbnail canvas has this one size, whatever the shape of the photo, so the badges drawn
// by iconFor land in the same place on each icon.
const QSize ThumbnailSize(200, 150);
const QSize PreviewSize(480, 320);
// How long reading a photo may take before the window says that it is
// being read.
constexpr int WaitingDialogDelayMs = 400;

// Runs `work` on a thread of the pool before the thumbnails waiting there:
// the window waits for it.
template <typename Work, typename... Args>
auto waitedFor(Work work, Args... args)
{
    // Thumbnails are queued by QtConcurrent::run at the default priority 0, so 1 puts this task
    // ahead of those still waiting. Thumbnails already being made are not interrupted.
    return QtConcurrent::task(std::move(work)).withArguments(std::move(args)...).withPriority(1).spawn();
}

// Waits for a photo being read on another thread with the event loop
// turning: the window keeps painting and its timers keep running, but
// takes no clicks or keys meanwhile (they wait). When the reading takes a
// while, a dialog says what is being read and offers to give it up. Empty
// when given up, or when the program is ending.
template <typename T>
std::optional<T> whileReading(QWidget *parent, QFuture<T> future, const QString &fileName)
{
    // The loop can be left because the reading ended, the delay passed or the user cancelled. Only
    // the finished flag tells these apart, so it is checked after each exec.
    QEventLoop loop;
    bool finished = false;
    QFutureWatcher<T> watcher;
    // Connected before the future is set, or the end of a quick reading could be missed. The
    // watcher reports through this thread's event loop, so a reading that ends between the two
    // exec calls is still noticed by the second one.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    watcher.setFuture(future);

    // A range from 0 to 0 makes the bar a busy indicator, since the reading reports no progress.
    QProgressDialog waiting(QStringLiteral("Wczytywanie zdjęcia „%1”…").arg(fileName), QStringLiteral("Anuluj"), 0, 0,
                            parent);
    waiting.setObjectName(QStringLiteral("DWczytywanie"));
    waiting.setWindowTitle(QStringLiteral("Zdaniomat"));
    waiting.setWindowModality(Qt::WindowModal);
    waiting.setAutoReset(false);
    waiting.setAutoClose(false);
    // A QProgressDialog starts its own timer at construction and would show itself later. The
    // reset stops that timer, leaving the delay below as the one thing that decides.
    waiting.reset();  // it shows when told to, below
    QObject::connect(&waiting, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, &QEventLoop::quit);
    later.start(WaitingDialogDelayMs);

    // The first wait holds back clicks and keys, as nothing on screen explains it yet. A photo
    // read within the 400 ms never shows the dialog. The second wait must let input through, or
    // „Anuluj” could not be pressed.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        waiting.show();  // modal: the window takes no input while it shows
        loop.exec();
    }
    if (!finished)
        return std::nullopt;  // the photo is read to its end and dropped
    // The future has finished by now, so taking the result does not block the window.
    return future.result();
}

// A photo made ready for the library, with the preview the sentence dialog
// shows: the stored picture itself, made small.
struct PhotoToAdd {
    // An empty jpeg in it means that the photo could not be made ready, and its problem text says
    // why. addPhotos checks this before it uses the preview.
    PreparedPhoto photo;
    QImage preview;
};

// Runs on a pool thread through waitedFor, so it works on a QImage and touches no widget. The
// preview is decoded from the JPEG bytes just made and not from the file, so the user judges the
// picture that will be stored.
PhotoToAdd readPhotoToAdd(const QString &path)
{
    PhotoToAdd read{preparePhoto(path), {}};
    // The buffer reads the bytes in place without copying them, so read.photo.jpeg must stay
    // unchanged while the preview is loaded.
    QBuffer stored(&read.photo.jpeg);
    read.preview = loadPicture(&stored, PreviewSize);
    return read;
}

// A round badge in a corner of a thumbnail.
void drawBadge(QPainter &painter, const QRect &where, const QColor &colour, const QString &sign)
{
    // The pen, brush and font set here stay on the painter afterwards. A caller that draws more
    // must set its own, as iconFor does for the red frame.
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(colour);
    painter.drawEllipse(where);
    QFont font = painter.font();
    font.setBold(true);
    // The size is in pixels, so the sign keeps its proportion to the badge on any screen: a badge
    // 34 high gets a font of 34 * 3 / 5 = 20 pixels.
    font.setPixelSize(where.height() * 3 / 5);
    painter.setFont(font);
    painter.drawText(where, Qt::AlignCenter, sign);
}

}  // namespace

QString shownFolder(const QString &folder)
{
    const QString home = QDir::homePath();
    const QString path = QDir::cleanPath(folder);
#ifdef Q_OS_UNIX
    // The slash is part of the test so that a sibling folder is not taken for the home folder.
    // With the home /home/u, "/home/u/Obrazy" becomes "~/Obrazy" and "/home/u" becomes "~", while
    // "/home/u2" is left whole. Cleaning the path first removes a trailing slash that would spoil
    // the exact match.
    if (path == home || path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
#endif
    return QDir::toNativeSeparators(path);
}

// The list is empty when the user cancels, and BDodajClick then does nothing.
QStringList EditorDesk::choosePhotos(QWidget *parent)
{
    return QFileDialog::getOpenFileNames(parent, QStringLiteral("Dodaj zdjęcia"), QDir::homePath(), photoFilter());
}

QString EditorDesk::chooseFolder(QWidget *parent, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Otwórz bibliotekę ćwiczeń"), start);
}

// True for a click on Yes alone; closing the box or pressing Escape counts as a refusal, so a
// destructive step needs an explicit answer.
bool EditorDesk::ask(QWidget *parent, const QString &question)
{
    return QMessageBox::question(parent, QStringLiteral("Zdaniomat"), question) == QMessageBox::Yes;
}

void EditorDesk::tell(QWidget *parent, const QString &message, MessageKind kind)
{
    const QMessageBox::Icon icon = kind == MessageKind::Success   ? QMessageBox::Information
                                   : kind == MessageKind::Partial ? QMessageBox::Warning
                                                                  : QMessageBox::Critical;
    QMessageBox box(icon, QStringLiteral("Zdaniomat"), message, QMessageBox::Ok, parent);
    box.exec();
}

// Without details the message is shown as a plain failure, so no button appears that would unfold
// nothing.
void EditorDesk::tellWithDetails(QWidget *parent, const QString &message, const QString &details)
{
    if (details.isEmpty()) {
        tell(parent, message, MessageKind::Failure);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zdaniomat"), message, QMessageBox::Ok, parent);
    // Qt's own button for it reads "Pokaż szczegóły…" in Polish.
    box.setDetailedText(details);
    box.exec();
}

// The program is started detached and lives on when the editor closes. It gets no arguments: the
// working folder is all it is told, which is why workingFolderFor must choose that folder with
// care. True means only that the start succeeded, not that the exercise ran well.
bool EditorDesk::start(const QString &program, const QString &workingFolder)
{
    return QProcess::startDetached(program, {}, workingFolder);
}

EditorDesk::EditorDesk() = default;
EditorDesk::~EditorDesk() = default;

// Shows the recording dialog and hands back the sound with its timings. A result with an empty wav
// means that nothing was kept, and BNagrajClick relies on that to leave the library alone.
KeptRecording EditorDesk::record(QWidget *parent, const QString &sentence)
{
    // The input the parent chose last time, kept with the editor's settings.
    QSettings settings;
    RecordDialog dialog(sentence, parent);
    dialog.preferInput(settings.value(QLatin1String(MicrophoneSetting)).toString().toUtf8());
    const bool kept = dialog.exec() == QDialog::Accepted;
    // The choice of microphone is remembered even when the recording itself was dropped, so this
    // comes before the check of kept. An empty choice removes the setting instead of storing an
    // empty value.
    if (dialog.inputChosen()) {
        if (dialog.chosenInput().isEmpty())
            settings.remove(QLatin1String(MicrophoneSetting));
        else
            settings.setValue(QLatin1String(MicrophoneSetting), QString::fromUtf8(dialog.chosenInput()));
    }
    if (!kept)
        return {};
    return {dialog.keptWav(), dialog.keptTimings()};
}

// The voice is made at the first listening and kept in m_listening, so later takes use the same
// one and a desk that plays nothing never creates it.
void EditorDesk::listen(const Take &take)
{
    if (!m_listening)
        m_listening = std::make_unique<QtAudioVoice>();
    m_listening->play(soundOfTake(take));
}

QString EditorDesk::chooseFileToSave(QWidget *parent, const QString &title, const QString &suggested,
                                     const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

QString EditorDesk::chooseFileToOpen(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, QDir::homePath(), filter);
}

// The choices made in the dialog are written into the caller's printer, so settings made before
// the call may have changed after it.
bool EditorDesk::choosePrinter(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Cancelling gives no value, while accepting an emptied field gives an empty string. Callers must
// keep the two apart; choosePicture makes the same distinction for its picture.
std::optional<QString> EditorDesk::askText(QWidget *parent, const QString &question, const QString &initial)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Zdaniomat"));
    dialog.setLabelText(question);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Anuluj"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> EditorDesk::choosePicture(QWidget *parent, const QString &current)
{
    ChildPictureDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenPicture();
}

// The window makes and owns a desk only when it is given none; a desk passed in stays the caller's
// and must outlive the window. m_desk is set from m_ownDesk, so m_ownDesk has to be declared
// before it in the class, as members are initialised in declaration order.
EditorWindow::EditorWindow(const EditorPlaces &places, EditorDesk *desk, QWidget *parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::EditorWindow>()),
      m_places(places),
      m_ownDesk(desk ? nullptr : std::make_unique<EditorDesk>()),
      m_desk(desk ? desk : m_ownDesk.get()),
      m_library(new ExerciseLibrary(this))
{
    ui->setupUi(this);
    setAcceptDrops(true);
    connect(ui->BDodaj, &QPushButton::clicked, this, &EditorWindow::BDodajClick);
    connect(ui->BZmien, &QPushButton::clicked, this, &EditorWindow::BZmienClick);
    connect(ui->BNagraj, &QPushButton::clicked, this, &EditorWindow::BNagrajClick);
    connect(ui->BCzasy, &QPushButton::clicked, this, &EditorWindow::BCzasyClick);
    connect(ui->AZnajdzCzasy, &QAction::triggered, this, &EditorWindow::AZnajdzCzasyClick);
    connect(ui->BUsun, &QPushButton::clicked, this, &EditorWindow::BUsunClick);
    connect(ui->BCwicz, &QPushButton::clicked, this, &EditorWindow::BCwiczClick);
    connect(ui->BDzwieki, &QPushButton::clicked, this, &EditorWindow::BDzwiekiClick);
    connect(ui->BPopraw, &QPushButton::clicked, this, &EditorWindow::BPoprawClick);
    connect(ui->AOtworz, &QAction::triggered, this, &EditorWindow::AOtworzClick);
    connect(ui->AMoja, &QAction::triggered, this, &EditorWindow::AMojaClick);
    connect(ui->ADzieci, &QAction::triggered, this, &EditorWindow::ADzieciClick);
    connect(ui->AGlosWszystkim, &QAction::triggered, this, &EditorWindow::AGlosWszystkimClick);
    connect(ui->AEksportuj, &QAction::triggered, this, &EditorWindow::AEksportujClick);
    connect(ui->AImportuj, &QAction::triggered, this, &EditorWindow::AImportujClick);
    connect(ui->ADrukujKarty, &QAction::triggered, this, &EditorWindow::ADrukujKartyClick);
    connect(ui->AZakoncz, &QAction::triggered, this, &QWidget::close);
    connect(ui->ListaObrazkow, &QListWidget::itemSelectionChanged, this, &EditorWindow::ListaObrazkowSelectionChange);
    // Activating an item, by a double click or Enter depending on the platform, does the same as
    // the button for changing the sentence.
    connect(ui->ListaObrazkow, &QListWidget::itemActivated, this, &EditorWindow::BZmienClick);
    // This connection is how the list follows the library: the methods that change a picture do
    // not redraw the list themselves, they only choose the picture again or report the result.
    connect(m_library, &ExerciseLibrary::changed, this, &EditorWindow::showLibrary);
    ui->ListaObrazkow->setFocus();
    ui->BCwicz->setEnabled(!m_places.exerciseProgram.isEmpty());
    if (m_places.exerciseProgram.isEmpty())
        ui->BCwicz->setToolTip(QStringLiteral("Nie znaleziono programu z ćwiczeniem."));
    showLibrary();
    // Queued, so it runs once the event loop turns and the constructor has returned, not on a
    // window still being built.
    QMetaObject::invokeMethod(this, &EditorWindow::recoverInterruptedImports, Qt::QueuedConnection);
}

EditorWindow::~EditorWindow() = default;

// The order matters. Interrupted imports are dealt with before the folder is listed. The cache is
// keyed by file name alone, so it must be emptied before the new library is shown, or a photo with
// the same name would get the old library's thumbnail. The raised generation makes thumbnails
// still being made for the old library fail the check in thumbnail when they arrive.
void EditorWindow::openLibrary(const QString &folder)
{
    recoverImportsIn(folder);
    m_thumbnails.clear();
    ++m_generation;
    m_library->open(folder);
    emit libraryOpened(folder);
}

// When the folder cannot be prepared, the reason is told and the library open until now stays
// open.
void EditorWindow::openOwnLibrary()
{
    QString error;
    if (!ExerciseLibrary::prepareFolder(m_places.ownLibrary, m_places.installedLibrary, &error)) {
        m_desk->tell(this, error, MessageKind::Failure);
        return;
    }
    openLibrary(m_places.ownLibrary);
}

// The file name stored under Qt::UserRole identifies a picture; the item's text holds the sentence
// and status line and is for reading only. Empty when nothing is chosen, which the callers treat
// as no picture.
QString EditorWindow::selectedPicture() const
{
    const QList<QListWidgetItem *> items = ui->ListaObrazkow->selectedItems();
    return items.isEmpty() ? QString() : items.first()->data(Qt::UserRole).toString();
}

// A name that is not in the list leaves the current choice as it is.
void EditorWindow::selectPicture(const QString &fileName)
{
    if (QListWidgetItem *item = itemOf(fileName)) {
        ui->ListaObrazkow->setCurrentItem(item);
        ui->ListaObrazkow->scrollToItem(item);
    }
}

namespace {
// The picture made small and centred on a thumbnail's canvas; a grey
// canvas that says so for a picture that cannot be read. Safe to run on
// any thread.
QImage framedThumbnail(const QString &path)
{
    // The reader is told the fitted size up front, so the decoded picture is already small enough
    // for the canvas. The reader must stay alive after decoding, because it is asked for the fault
    // when the picture is null.
    PhotoReader reader(path);
    const QImage picture = reader.decode(fittedPictureSize(reader.uprightSize(), ThumbnailSize));
    // A QImage may be painted on any thread, unlike a QPixmap; the change to a pixmap is left to
    // iconFor, on the window's thread.
    QImage image(ThumbnailSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (picture.isNull()) {
        painter.fillRect(image.rect(), QColor(0xdd, 0xdd, 0xdd));
        const PhotoFault fault = reader.fault();
        painter.drawText(image.rect(), Qt::AlignCenter,
                         fault == PhotoFault::TooManyPixels || fault == PhotoFault::TooLargeFile
                             ? QStringLiteral("(za duże)")
                             : fault == PhotoFault::Truncated ? QStringLiteral("(niekompletne)")
                                                              : QStringLiteral("(nie da się\nodczytać)"));
    } else {
        // Half of the space left over goes on each side: a picture of 150 × 150 on the canvas of
        // 200 × 150 is drawn at x = 25, y = 0, and the rest stays transparent.
        painter.drawImage((image.width() - picture.width()) / 2, (image.height() - picture.height()) / 2, picture);
    }
    return image;
}

// What the thumbnail shows while the picture is being made small.
QImage waitingThumbnail()
{
    QImage image(ThumbnailSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xee, 0xee, 0xee));
    return image;
}

// What a picture's line under its thumbnail says: the verdict on its name
// when the exercise cannot use it, else whether it has a recording.
QString statusLine(const LibraryPicture &picture)
{
    // A bad name hides the state of the recording, since the name has to be put right first; only
    // a good one goes on to the line below the switch.
    switch (picture.verdict) {
    case NameVerdict::DoubleSpaces:
        return QStringLiteral("⚠ podwójne spacje");
    case NameVerdict::TooManyWords:
        return QStringLiteral("⚠ za dużo wyrazów (%1)").arg(picture.words);
    case NameVerdict::Unsolvable:
        return QStringLiteral("⚠ nie da się ułożyć");
    case NameVerdict::FeedbackSound:
        return QStringLiteral("⚠ nazwa dźwięku biblioteki");
    case NameVerdict::SpaceAtEnd:
        return QStringLiteral("⚠ spacja na końcu nazwy");
    case NameVerdict::Good:
        break;
    }
    // Timings are mentioned only together with a recording. A problem with the data file takes the
    // place of the note on extra data, so a recorded picture with timings and a faulty data file
    // would read „♪ z nagraniem i czasami wyrazów, ⚠ dane obrazka nieużywane”.
    QString line = !picture.hasRecording    ? QStringLiteral("bez nagrania")
                   : picture.hasWordTimings ? QStringLiteral("♪ z nagraniem i czasami wyrazów")
                                            : QStringLiteral("♪ z nagraniem");
    if (!picture.extrasProblem.isEmpty())
        line += QStringLiteral(", ⚠ dane obrazka nieużywane");
    else if (picture.extrasBeyondTimings)
        line += QStringLiteral(", + dane obrazka");
    return line;
}
}  // namespace

QImage EditorWindow::thumbnail(const QString &fileName)
{
    const QString path = m_library->picturePath(fileName);
    const QDateTime modified = QFileInfo(path).lastModified();
    auto cached = m_thumbnails.constFind(fileName);
    // The time of modification is part of the match: a photo replaced under the same name misses
    // the cache and is read again.
    if (cached != m_thumbnails.constEnd() && cached->modified == modified)
        return cached->image.isNull() ? waitingThumbnail() : cached->image;

    // Large photos take a moment each: they are made small in the
    // background, and each thumbnail shows as soon as it is ready.
    m_thumbnails.insert(fileName, {modified, QImage()});
    auto *watcher = new QFutureWatcher<QImage>(this);
    // Captured by value so that the result can be compared with the state at its arrival. If the
    // work began in generation 3 and another library was opened, m_generation is 4 and the result
    // is dropped.
    const int generation = m_generation;
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, fileName, modified, generation] {
        watcher->deleteLater();
        auto entry = m_thumbnails.find(fileName);
        if (generation != m_generation || entry == m_thumbnails.end() || entry->modified != modified)
            return;  // another library, or the picture changed meanwhile
        // Stored before iconFor is called below: iconFor asks thumbnail again and must now find
        // the finished image. The picture and the list item are looked up afresh, because the list
        // may have been rebuilt while the thumbnail was being made.
        entry->image = watcher->result();
        if (const LibraryPicture *picture = m_library->picture(fileName))
            if (QListWidgetItem *item = itemOf(fileName))
                item->setIcon(iconFor(*picture));
    });
    watcher->setFuture(QtConcurrent::run(framedThumbnail, path));
    return waitingThumbnail();
}

// Searches the list from the top and gives nullptr for an unknown name. The pointer is good only
// until showLibrary clears the list, so it must not be kept.
QListWidgetItem *EditorWindow::itemOf(const QString &fileName) const
{
    for (int i = 0; i < ui->ListaObrazkow->count(); ++i) {
        if (ui->ListaObrazkow->item(i)->data(Qt::UserRole).toString() == fileName)
            return ui->ListaObrazkow->item(i);
    }
    return nullptr;
}

// Paints on its own copy of the thumbnail: QImage shares its data until written to, so the cached
// image stays free of badges and can be marked anew when the verdict or the recording changes.
QIcon EditorWindow::iconFor(const LibraryPicture &picture)
{
    QImage image = thumbnail(picture.fileName);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // On a thumbnail of 200 × 150 the badge starts at (160, 110) and is 34 wide, which leaves 6
    // pixels to the right edge and to the bottom.
    const QRect corner(image.width() - 40, image.height() - 40, 34, 34);
    if (picture.verdict != NameVerdict::Good) {
        const QColor red(0xc6, 0x28, 0x28);
        painter.setPen(QPen(red, 6));
        painter.setBrush(Qt::NoBrush);
        // The rectangle is moved in by 3, half of the pen's width of 6, so that the whole line
        // falls inside the image and is not cut at its edges.
        painter.drawRect(image.rect().adjusted(3, 3, -3, -3));
        // Moves the badge from x = 160 to x = 6 at the same height, so the warning sits at the
        // bottom left and never covers the recording badge at the right.
        drawBadge(painter, corner.translated(-corner.left() + 6, 0), red, QStringLiteral("!"));
    }
    if (picture.hasRecording)
        drawBadge(painter, corner, QColor(0x2e, 0x7d, 0x32), QStringLiteral("♪"));
    else
        drawBadge(painter, corner, QColor(0x9e, 0x9e, 0x9e), QStringLiteral("–"));
    painter.end();
    // The same picture when chosen: the list's frame shows the choice.
    QIcon icon;
    const QPixmap pixmap = QPixmap::fromImage(image);
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

// Rebuilds the whole list and every label and button that depends on the library. The chosen file
// name is noted before the list is cleared, since clearing deletes the items that carry it, and it
// is chosen again once the new items are in.
void EditorWindow::showLibrary()
{
    const QString selected = selectedPicture();
    ui->ListaObrazkow->clear();
    const QList<LibraryPicture> &pictures = m_library->pictures();
    // The two counts are independent: a picture with a bad name and no recording is counted in
    // both.
    int withoutRecording = 0;
    int refused = 0;
    for (const LibraryPicture &picture : pictures) {
        const bool good = picture.verdict == NameVerdict::Good;
        refused += good ? 0 : 1;
        withoutRecording += picture.hasRecording ? 0 : 1;
        auto *item = new QListWidgetItem(iconFor(picture), picture.sentence + QLatin1Char('\n') + statusLine(picture));
        item->setData(Qt::UserRole, picture.fileName);
        QString tip = good ? picture.sentence : picture.sentence + QStringLiteral("\n\n") + verdictText(picture);
        // A damaged data file never stops the picture: it is only told of.
        if (!picture.extrasProblem.isEmpty())
            tip += QStringLiteral("\n\nPlik danych obrazka „%1” nie jest używany: %2 Obrazek działa jak zwykle, "
                                  "bez dodatkowych wyrazów i innych szyków.")
                       .arg(picture.extrasFile, picture.extrasProblem);
        if (picture.hasWordTimings)
            tip += QStringLiteral("\n\nNagranie ma czasy wyrazów: przy czytaniu razem z nagraniem ćwiczenie "
                                  "podświetla każdy wyraz wtedy, gdy go słychać.");
        else if (picture.hasRecording && picture.verdict == NameVerdict::Good)
            tip += QStringLiteral("\n\nNagranie nie ma czasów wyrazów, więc ćwiczenie nie podświetli wyrazów "
                                  "podczas czytania. Głos komputera zapisuje je zawsze.");
        item->setToolTip(tip);
        if (!good)
            item->setForeground(QColor(0xa0, 0x10, 0x10));
        ui->ListaObrazkow->addItem(item);
    }
    // Something is always chosen, so that the keys act at once.
    selectPicture(selected.isEmpty() && !pictures.isEmpty() ? pictures.first().fileName : selected);

    const QString folder = m_library->folder().isEmpty() ? QString() : shownFolder(m_library->folder());
    if (folder.isEmpty()) {
        ui->LBiblioteka->setText(QStringLiteral("Nie otwarto żadnej biblioteki."));
    } else {
        // Polish needs three forms after a number: 1 zdjęcie, 2 zdjęcia, 5 zdjęć.
        QString summary = countOf(int(pictures.size()), "zdjęcie", "zdjęcia", "zdjęć");
        if (withoutRecording > 0)
            summary += QStringLiteral(", bez nagrania: %1").arg(withoutRecording);
        // The label shows rich text, so the folder name is escaped, or a "<" in it would be read
        // as markup. Both values go into one arg call, which fills the places together; in two
        // calls, a "%2" inside a folder name would be replaced as well.
        ui->LBiblioteka->setText(QStringLiteral("<b>Biblioteka:</b> %1<br>%2").arg(folder.toHtmlEscaped(), summary));
    }
    // Any refused name shows the warning, but its wording depends on refusedByExercise: either the
    // exercise will not open the library at all, or the names merely need putting right.
    ui->LOstrzezenie->setVisible(refused > 0);
    if (refused > 0)
        ui->LOstrzezenie->setText(m_library->refusedByExercise()
                                      ? QStringLiteral("Ćwiczenie nie otworzy tej biblioteki: popraw nazwy zdjęć zaznaczonych "
                                                       "na czerwono (zaznacz zdjęcie i wybierz „Zmień zdanie…”).")
                                      : QStringLiteral("Nazwy zaznaczone na czerwono trzeba poprawić (przyczynę pokazuje "
                                                       "podpowiedź): zaznacz zdjęcie i wybierz „Zmień zdanie…”."));
    // A library made by hand may lack the feedback sounds: a wrong order
    // would then be met with silence.
    const QStringList missing = m_library->folder().isEmpty() ? QStringList() : m_library->missingFeedbackSounds();
    // The offer to copy sounds appears only when the folder really exists on disk, as there would
    // be nowhere to copy them to otherwise.
    ui->FDzwieki->setVisible(!missing.isEmpty() && QFileInfo(m_library->folder()).isDir());
    if (!missing.isEmpty())
        ui->LDzwieki->setText(
            missing.size() == 2
                ? QStringLiteral("W tej bibliotece nie ma dźwięków oklasków (oklaski.wav) i złego ułożenia (zle.wav): "
                                 "dziecko nie usłyszy ani pochwały, ani że zdanie jest ułożone źle.")
                : QStringLiteral("W tej bibliotece nie ma dźwięku „%1”: %2")
                      .arg(missing.first(), missing.first() == QLatin1String("zle.wav")
                                                ? QStringLiteral("złe ułożenie zostanie przyjęte ciszą.")
                                                : QStringLiteral("dobre ułożenie nie zostanie nagrodzone oklaskami.")));
    ui->BDzwieki->setEnabled(!m_places.installedLibrary.isEmpty());
    // Names written otherwise than the editor writes them (decomposed
    // letters from another system, a space before ".jpg") are put right
    // in one go.
    ui->FNazwy->setVisible(m_library->hasUntidyNames());
    ui->LNazwy->setText(QStringLiteral("Niektóre nazwy są zapisane inaczej niż zwykle (np. na innym systemie albo ze "
                                       "spacją na końcu). Program może je poprawić, razem z nagraniami."));
    ui->LPusto->setVisible(pictures.isEmpty() && !m_library->folder().isEmpty());
    ui->BDodaj->setEnabled(!m_library->folder().isEmpty());
    ui->AZnajdzCzasy->setEnabled(!m_library->folder().isEmpty());
    // Called directly as well, so that the buttons match the rebuilt list even when no item could
    // be chosen.
    ListaObrazkowSelectionChange();
}

// Timings belong to a recording, so that button needs one, while the other three need only a
// chosen picture.
void EditorWindow::ListaObrazkowSelectionChange()
{
    const bool one = !selectedPicture().isEmpty();
    ui->BZmien->setEnabled(one);
    ui->BNagraj->setEnabled(one);
    ui->BUsun->setEnabled(one);
    const LibraryPicture *picture = one ? m_library->picture(selectedPicture()) : nullptr;
    ui->BCzasy->setEnabled(picture && picture->hasRecording);
}

// Tries the change without leave to replace, and repeats it with leave only after the user agrees.
// The question must contain %1 for the name of the picture in the way. After a refusal the first
// result is returned, so the caller still sees NeedsReplaceConsent and can let the user write
// another sentence.
LibraryChange EditorWindow::withConsent(const std::function<LibraryChange(bool)> &change, const QString &question)
{
    const LibraryChange first = change(false);
    if (first.outcome != LibraryChange::NeedsReplaceConsent || !m_desk->ask(this, question.arg(first.fileName)))
        return first;
    return change(true);
}

// Goes through the photos one by one, each with its own dialog. Skipping, or a photo that cannot
// be read, moves on to the next; cancelling the dialog or the reading ends the whole run. Photos
// added before that stay in the library.
void EditorWindow::addPhotos(const QStringList &paths)
{
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths[i];
        // Read and made ready on a thread of the pool: a large photo takes
        // seconds, and the window must not stand still meanwhile.
        const std::optional<PhotoToAdd> read =
            whileReading(this, waitedFor(readPhotoToAdd, path), QFileInfo(path).fileName());
        if (!read)
            return;  // given up while it was being read
        if (read->photo.jpeg.isEmpty()) {
            m_desk->tell(this, read->photo.problem, MessageKind::Failure);
            continue;
        }
        // A photo already named after its sentence keeps that sentence;
        // a camera's name ("IMG_2034") is no sentence.
        const QString base = QFileInfo(path).completeBaseName();
        // A space is taken as the sign of a sentence: "Kot pije mleko.jpg" starts the dialog with
        // „Kot pije mleko”, while "IMG_2034.HEIC" starts it empty.
        QString sentence = base.contains(QLatin1Char(' ')) ? base : QString();
        for (;;) {
            SentenceDialog dialog(read->preview, QFileInfo(path).fileName(), sentence, QStringLiteral("&Dodaj"), this);
            dialog.setLongestFileName(m_library->longestFileName());
            // Skipping is offered only while another photo follows: of three photos, the dialogs
            // for i = 0 and i = 1 have it, and the last does not.
            if (i + 1 < paths.size())
                dialog.offerSkip();
            if (dialog.exec() != QDialog::Accepted) {
                if (dialog.skipped())
                    break;
                return;
            }
            // Kept outside the loop, so that when replacing is refused the dialog opens again with
            // the sentence as it was just typed.
            sentence = dialog.sentence();
            const PictureExtras extras = dialog.extras().value_or(PictureExtras{});
            const LibraryChange change = withConsent(
                [&](bool replace) { return m_library->addPhoto(read->photo, sentence, replace, extras); },
                QStringLiteral("W bibliotece jest już zdjęcie „%1”. Zastąpić je nowym?\n\n"
                               "Nagranie tego zdania zostanie."));
            if (change.outcome == LibraryChange::NeedsReplaceConsent)
                continue;  // another sentence, then
            if (change.ok()) {
                selectPicture(change.fileName);
                statusBar()->showMessage(QStringLiteral("Dodano „%1”.").arg(change.fileName), 5000);
            } else {
                m_desk->tell(this, change.message, MessageKind::Failure);
            }
            // Reached after success and after a failure that has been told: in both cases the run
            // goes on with the next photo.
            break;
        }
    }
}

void EditorWindow::BDodajClick()
{
    const QStringList paths = m_desk->choosePhotos(this);
    if (!paths.isEmpty())
        addPhotos(paths);
}

void EditorWindow::BZmienClick()
{
    const QString fileName = selectedPicture();
    if (fileName.isEmpty())
        return;
    const std::optional<QImage> read =
        whileReading(this, waitedFor(loadPhoto, m_library->picturePath(fileName), PreviewSize), fileName);
    if (!read)
        return;
    const QImage &preview = *read;
    // Looked up only now, because the event loop was turning while the preview was read and the
    // library may have been listed again. A picture that is gone gives an empty sentence.
    QString sentence = m_library->picture(fileName) ? m_library->picture(fileName)->sentence : QString();
    // Its data file as it is; one that cannot be read is left alone.
    QString problem;
    // No value means that the data file exists in a form that cannot be read, and problem then
    // holds the reason. The dialog is given either the data or the reason, never both.
    std::optional<PictureExtras> extras = m_library->extras(fileName, &problem);
    for (;;) {
        SentenceDialog dialog(preview, fileName, sentence, QStringLiteral("Z&mień"), this);
        dialog.setLongestFileName(m_library->longestFileName());
        if (extras)
            dialog.setExtras(*extras);
        else
            dialog.setExtrasProblem(problem);
        if (dialog.exec() != QDialog::Accepted)
            return;
        sentence = dialog.sentence();
        // Taken from the dialog into the loop's own variable, so edits to the data survive another
        // round, just as the sentence does.
        extras = dialog.extras();
        const LibraryChange change = withConsent(
            [&](bool replace) { return m_library->rename(fileName, sentence, replace, extras); },
            QStringLiteral("W bibliotece jest już zdjęcie „%1”. Zastąpić je tym?\n\n"
                           "Tamto zdjęcie, jego nagranie i dane trafią do kosza."));
        if (change.outcome == LibraryChange::NeedsReplaceConsent)
            continue;  // another sentence, then
        if (change.ok()) {
            selectPicture(change.fileName);
            // Even a successful change may carry a message, and partly tells whether some of the
            // work was left undone; the message is then shown as a warning.
            if (!change.message.isEmpty())
                m_desk->tell(this, change.message, change.partly ? MessageKind::Partial : MessageKind::Success);
        } else {
            m_desk->tell(this, change.message, MessageKind::Failure);
        }
        return;
    }
}

void EditorWindow::BNagrajClick()
{
    const QString fileName = selectedPicture();
    const LibraryPicture *picture = m_library->picture(fileName);
    if (!picture)
        return;
    const QString sentence = picture->sentence;
    if (picture->hasRecording
        && !m_desk->ask(this, QStringLiteral("Zdanie „%1” ma już nagranie. Nagrać je od nowa?\n\n"
                                             "Dawne nagranie zostanie zastąpione dopiero wtedy, gdy zachowasz nowe.")
                                  .arg(sentence)))
        return;
    if (picture->verdict == NameVerdict::FeedbackSound) {
        m_desk->tell(this, QStringLiteral("Zdjęcie „%1” nazywa się tak jak dźwięk biblioteki, więc nie może mieć "
                                          "nagrania. Najpierw zmień zdanie.")
                               .arg(sentence), MessageKind::Failure);
        return;
    }
    // The picture as it is now: while its sentence is being recorded, a
    // file manager or another window may rename or remove it.
    const FileIdentity identity = m_library->identify(fileName);
    // The identity was taken before this dialog opens and is handed to saveRecording with the
    // sound, so the library can tell whether the file is still the picture that was recorded for.
    const KeptRecording kept = m_desk->record(this, sentence);
    if (kept.wav.isEmpty())
        return;
    const LibraryChange change = m_library->saveRecording(fileName, kept.wav, identity, kept.timings);
    if (change.ok()) {
        // The name comes from the result and not from fileName, since the picture may carry
        // another name by the time the recording is saved.
        selectPicture(change.fileName);
        statusBar()->showMessage(QStringLiteral("Zapisano nagranie zdania „%1”.").arg(stripExtension(change.fileName)), 5000);
        if (!change.message.isEmpty())
            m_desk->tell(this, change.message, change.partly ? MessageKind::Partial : MessageKind::Success);
    } else {
        m_desk->tell(this, change.message, MessageKind::Failure);
    }
}

namespace {

// A picture's recording with its data, to set the words' timings.
struct TimedRecording {
    // Never empty once readTimedRecording has returned true.
    Take take;
    PictureExtras extras;                // what its data file has, or nothing
    std::optional<WordTimings> fitting;  // its timings, when they are this recording's
};

// Reads the picture's recording and data file; false with a Polish reason
// when either cannot be read (a data file that cannot be read is never
// written over).
bool readTimedRecording(const ExerciseLibrary &library, const QString &fileName, TimedRecording *out, QString *why)
{
    const LibraryPicture *picture = library.picture(fileName);
    if (!picture || !picture->hasRecording) {
        *why = QStringLiteral("Zdjęcie nie ma nagrania.");
        return false;
    }
    // All the data is needed, not just the timings: setExtras is later given the complete set, so
    // going on without it would lose the other entries.
    QString problem;
    const std::optional<PictureExtras> extras = library.extras(fileName, &problem);
    if (!extras) {
        *why = QStringLiteral("nie da się odczytać danych zdjęcia, więc program ich nie zmieni (%1)").arg(problem);
        return false;
    }
    const std::optional<Sound> sound = loadSound(library.recordingPath(fileName));
    // The take is made inside the condition, only after the sound has loaded; a sound that gives
    // an empty take counts as unreadable too. After false, the contents of out must not be used.
    if (!sound || (out->take = takeFromSound(*sound)).isEmpty()) {
        *why = QStringLiteral("nie da się odczytać nagrania");
        return false;
    }
    out->extras = *extras;
    // Needs the take filled in above, as its length decides whether the stored timings belong to
    // this recording.
    out->fitting = timingsForRecording(out->extras, int(out->take.durationMs()));
    QString unused;
    // Timings that do not suit the words of the sentence are dropped without an error: the dialog
    // then starts without them, and AZnajdzCzasyClick looks for new ones.
    if (out->fitting && !checkWordTimings(*out->fitting, sentenceWords(fileName).size(), &unused))
        out->fitting.reset();
    return true;
}

}  // namespace

void EditorWindow::BCzasyClick()
{
    const QString fileName = selectedPicture();
    const LibraryPicture *picture = m_library->picture(fileName);
    if (!picture || !picture->hasRecording)
        return;
    const QString sentence = picture->sentence;
    TimedRecording recording;
    QString why;
    if (!readTimedRecording(*m_library, fileName, &recording, &why)) {
        m_desk->tell(this, QStringLiteral("Czasów wyrazów zdania „%1” nie można ustawić: %2.").arg(sentence, why),
                     MessageKind::Failure);
        return;
    }
    WordTimingsDialog dialog(fileName, recording.take, recording.fitting, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only the timings are replaced; the rest of the data read from the file is written back with
    // them.
    recording.extras.wordTimings = dialog.timings();
    const LibraryChange change = m_library->setExtras(fileName, recording.extras);
    if (change.ok())
        statusBar()->showMessage(QStringLiteral("Zapisano czasy wyrazów zdania „%1”.").arg(sentence), 5000);
    else
        m_desk->tell(this, change.message, MessageKind::Failure);
}

// Looks for word timings in every recording that has no fitting ones. One failure does not stop
// the run: the reasons are gathered and told together at the end.
void EditorWindow::AZnajdzCzasyClick()
{
    // A copy: every change lists the folder again.
    const QList<LibraryPicture> pictures = m_library->pictures();
    int found = 0, recordings = 0;
    QStringList failures;
    for (const LibraryPicture &picture : pictures) {
        if (!picture.hasRecording)
            continue;
        ++recordings;
        TimedRecording recording;
        QString why;
        if (!readTimedRecording(*m_library, picture.fileName, &recording, &why)) {
            failures.append(QStringLiteral("„%1”: %2").arg(picture.sentence, why));
            continue;
        }
        // Fitting timings are never overwritten, so those set by hand survive and a second run
        // works only on what is left.
        if (recording.fitting)
            continue;
        const auto timings = findWordBoundaries(recording.take.samples, recording.take.sampleRate,
                                                sentenceWords(picture.fileName));
        if (!timings) {
            failures.append(QStringLiteral("„%1”: w nagraniu nie słychać wyrazów").arg(picture.sentence));
            continue;
        }
        recording.extras.wordTimings = *timings;
        const LibraryChange change = m_library->setExtras(picture.fileName, recording.extras);
        if (change.ok())
            ++found;
        else
            failures.append(QStringLiteral("„%1”: %2").arg(picture.sentence, change.message));
    }
    // Three numbers decide the report. With 5 recordings, of which 2 already had timings, 2 were
    // found and 1 failed, found is 2 and there is one failure: the text gives the number found,
    // lists the failed sentence and is shown as partial. With nothing found and no failures,
    // either there were no recordings or all had timings.
    QString report;
    if (recordings == 0)
        report = QStringLiteral("W tej bibliotece nie ma nagrań.");
    else if (found == 0 && failures.isEmpty())
        report = QStringLiteral("Wszystkie nagrania mają już czasy wyrazów.");
    else
        report = found == 0 ? QStringLiteral("Nie znaleziono czasów wyrazów w żadnym nowym nagraniu.")
                            : QStringLiteral("Znaleziono czasy wyrazów w %1.")
                                  .arg(countOf(found, "nagraniu", "nagraniach", "nagraniach"));
    if (!failures.isEmpty())
        report += QStringLiteral("\n\nNie udało się ich znaleźć w nagraniach zdań:\n") + failures.join(u'\n')
                  + QStringLiteral("\n\nTe czasy można ustawić ręcznie: zaznacz zdjęcie i wybierz „Czasy wyrazów…”.");
    // Nothing to find is no failure; a recording where they could not be
    // found is, and all the more when none was found anywhere.
    m_desk->tell(this, report,
                 failures.isEmpty() ? MessageKind::Success : found > 0 ? MessageKind::Partial : MessageKind::Failure);
}

void EditorWindow::BUsunClick()
{
    const QString fileName = selectedPicture();
    const LibraryPicture *picture = m_library->picture(fileName);
    if (!picture)
        return;
    // The question names exactly what goes to the bin with the photo, so there is one text for
    // each combination of recording and data file.
    const QString question =
        picture->hasRecording
            ? (picture->extrasFile.isEmpty() ? QStringLiteral("Przenieść zdjęcie „%1” i jego nagranie do kosza?")
                                             : QStringLiteral("Przenieść zdjęcie „%1”, jego nagranie i dane do kosza?"))
            : (picture->extrasFile.isEmpty() ? QStringLiteral("Przenieść zdjęcie „%1” do kosza?")
                                             : QStringLiteral("Przenieść zdjęcie „%1” i jego dane do kosza?"));
    if (!m_desk->ask(this, question.arg(picture->sentence)))
        return;
    const LibraryChange change = m_library->remove(fileName);
    if (!change.ok())
        m_desk->tell(this, change.message, MessageKind::Failure);
}

// The exercise is told only its working folder. A library whose folder is named LibraryFolderName
// is therefore served by its parent, and one with another name gets a folder made for it under the
// scratch folder. An empty result means failure, with the reason in error.
QString EditorWindow::workingFolderFor(const QString &library, QString *error) const
{
    const QFileInfo info(library);
    if (info.fileName() == QLatin1String(LibraryFolderName))
        return info.absolutePath();
    return exerciseFolderFor(m_places.scratchFolder, info.absoluteFilePath(), error);
}

void EditorWindow::BCwiczClick()
{
    if (m_library->pictures().isEmpty()) {
        m_desk->tell(this, QStringLiteral("W bibliotece nie ma jeszcze zdjęć. Dodaj najpierw choć jedno."),
                     MessageKind::Failure);
        return;
    }
    // Checked before the start, so that the user reads the reason here instead of meeting an
    // exercise that refuses to open. Not every red name leads to this, only what refusedByExercise
    // reports.
    if (m_library->refusedByExercise()) {
        m_desk->tell(this, QStringLiteral("Ćwiczenie nie otworzy tej biblioteki, dopóki nazwy zaznaczone na "
                                          "czerwono nie zostaną poprawione."), MessageKind::Failure);
        return;
    }
    QString error;
    const QString folder = workingFolderFor(m_library->folder(), &error);
    if (folder.isEmpty()) {
        m_desk->tell(this, error, MessageKind::Failure);
        return;
    }
    if (!m_desk->start(m_places.exerciseProgram, folder))
        m_desk->tell(this, QStringLiteral("Nie udało się uruchomić ćwiczenia."), MessageKind::Failure);
}

// showLibrary disables this button when no installed library is known, so the source folder is not
// empty here.
void EditorWindow::BDzwiekiClick()
{
    const LibraryChange change = m_library->copyFeedbackSounds(m_places.installedLibrary);
    if (change.ok())
        statusBar()->showMessage(QStringLiteral("Skopiowano dźwięki oklasków i złego ułożenia."), 5000);
    else
        m_desk->tell(this, change.message, MessageKind::Failure);
}

void EditorWindow::BPoprawClick()
{
    const LibraryChange change = m_library->tidyNames();
    if (change.ok())
        statusBar()->showMessage(change.message, 5000);
    else
        m_desk->tell(this, change.message, MessageKind::Failure);
}

// The chooser starts from the library open now, and cancelling it keeps that library.
void EditorWindow::AOtworzClick()
{
    const QString folder = m_desk->chooseFolder(this, m_library->folder());
    if (!folder.isEmpty())
        openLibrary(folder);
}

void EditorWindow::AMojaClick()
{
    openOwnLibrary();
}

// Opens the children's data at the first call and keeps both the store and the window for later
// ones. Returns nullptr when the data cannot be opened, after the reason has been told.
ChildrenWindow *EditorWindow::openChildrenWindow()
{
    if (!m_childStore) {
        QString error;
        const std::optional<StorageLocation> location =
            chooseStorageLocation(QString::fromUtf8(SystemDatabaseConfig), &error);
        if (!location) {
            m_desk->tell(this, QStringLiteral("Nie udało się otworzyć danych dzieci.\n\n%1").arg(error),
                         MessageKind::Failure);
            return nullptr;
        }
        // A school's server is waited for a moment at most: the window
        // shows the class from this computer's copy and says so.
        auto store = std::make_unique<ChildStore>(*location);
        // The school's server gets at most 1500 ms, because this call holds up the window. Data
        // kept locally is opened without a limit.
        bool opened = store->isSchool()
            ? store->openWithLink(std::chrono::milliseconds(1500), ChildStore::LinkUse::Watched)
            : store->open();
        if (!opened && store->damaged()) {
            // Told what was kept; the children start again in a new file.
            m_desk->tellWithDetails(this, QStringLiteral("%1\n\nDzieci trzeba dodać ponownie (albo przywrócić plik z kopii zapasowej).")
                                              .arg(store->errorString()),
                                    store->errorDetails());
            // A second attempt is made only for damaged data, after the message; if it fails too,
            // the general error below is shown as well.
            opened = store->open();
        }
        if (!opened) {
            m_desk->tellWithDetails(this, QStringLiteral("Nie udało się otworzyć danych dzieci.\n\n%1").arg(store->errorString()),
                                    store->errorDetails());
            return nullptr;
        }
        if (!store->notice().isEmpty())
            m_desk->tellWithDetails(this, store->notice(), store->noticeDetails());
        // Stored only after a successful opening, so a failed attempt leaves m_childStore empty
        // and the next click starts afresh.
        m_childStore = std::move(store);
    }
    if (!m_childrenWindow) {
        // The window and the progress windows opened from it work on the same store and desk, so
        // both must outlive them; the store must not be replaced while the window exists.
        m_childrenWindow = std::make_unique<ChildrenWindow>(*m_childStore, *m_desk, this);
        // "Postępy…": a window of the child's progress, over the children's.
        connect(m_childrenWindow.get(), &ChildrenWindow::progressWanted, this, [this](qint64 childId) {
            // A new window for each request, so the progress of several children can be open side
            // by side. It belongs to the children's window and deletes itself on closing; nothing
            // else keeps a pointer to it.
            auto *progress = new ProgressWindow(*m_childStore, childId, m_desk, m_childrenWindow.get());
            progress->setWindowFlag(Qt::Window);
            progress->setAttribute(Qt::WA_DeleteOnClose);
            progress->show();
        });
    } else {
        // An existing window lists the children again before it is brought forward, as the data
        // may have changed since it was last shown.
        m_childrenWindow->showChildren();
    }
    m_childrenWindow->show();
    m_childrenWindow->raise();
    m_childrenWindow->activateWindow();
    return m_childrenWindow.get();
}

void EditorWindow::ADzieciClick()
{
    openChildrenWindow();
}

void EditorWindow::ADrukujKartyClick()
{
    if (m_library->pictures().isEmpty()) {
        m_desk->tell(this, QStringLiteral("W tej bibliotece nie ma zdjęć do wydruku."), MessageKind::Failure);
        return;
    }
    WorksheetDialog dialog(m_library->pictures(), this);
    // There are three outcomes: Rejected stops here, Print goes to the printer, and any other
    // accepted result saves a PDF.
    const int result = dialog.exec();
    if (result == QDialog::Rejected)
        return;
    PrintOptions options = dialog.options();
    // A fresh seed for each run, set once and carried in the options to the painting.
    options.seed = QRandomGenerator::global()->generate();
    const bool book = options.kind == PrintKind::Book;
    const QString what = book ? QStringLiteral("książeczkę") : QStringLiteral("karty pracy");
    if (result == WorksheetDialog::Print) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(PrintResolution);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, PrintMargins,
                                          QPageLayout::Millimeter));
        printer.setDocName(printTitle(options.kind));
        if (!m_desk->choosePrinter(this, printer))
            return;
        // The pages are drawn at this resolution, whatever the dialog did.
        printer.setResolution(PrintResolution);
        QString error;
        // The waiting cursor is set only after the dialogs are done, and is restored before any
        // message, so that the message box does not show it. Each set needs its restore, because
        // Qt stacks these cursors.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool printed = paintPrint(printer, printedPictures(*m_library, dialog.chosenPictures()), options, &error);
        QApplication::restoreOverrideCursor();
        if (printed) {
            statusBar()->showMessage(QStringLiteral("Wysłano %1 do drukarki.").arg(what), 5000);
        } else {
            // Drops the pages already drawn, so that the message below, which says nothing was
            // printed, holds.
            printer.abort();
            m_desk->tell(this, error + QStringLiteral(" Nic nie wydrukowano."), MessageKind::Failure);
        }
        return;
    }
    const QString path = m_desk->chooseFileToSave(
        this, book ? QStringLiteral("Zapisz książeczkę") : QStringLiteral("Zapisz karty pracy"),
        QDir(QDir::homePath()).filePath(suggestedPrintName(options.kind)),
        QStringLiteral("Pliki PDF (*.pdf);;Wszystkie pliki (*)"));
    if (path.isEmpty())
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = savePrintPdf(path, printedPictures(*m_library, dialog.chosenPictures()), options, &error);
    QApplication::restoreOverrideCursor();
    if (saved)
        statusBar()->showMessage(QStringLiteral("Zapisano %1 w pliku %2.").arg(what, shownFolder(path)), 5000);
    else
        m_desk->tell(this, error, MessageKind::Failure);
}

void EditorWindow::AGlosWszystkimClick()
{
    // m_computerRecordings is set exactly while a run is going on, so it also guards against
    // starting a second one.
    if (m_computerRecordings || m_library->folder().isEmpty())
        return;
    const QStringList pictures = picturesWithoutRecording(*m_library);
    if (pictures.isEmpty()) {
        m_desk->tell(this, QStringLiteral("Każde zdjęcie w tej bibliotece ma już nagranie."), MessageKind::Success);
        return;
    }
    // The folder and the voice are checked before the run begins, so a problem that would spoil
    // every recording is told once and not for each picture.
    if (const LibraryChange folder = m_library->writableFolder(); !folder.ok()) {
        m_desk->tell(this, folder.message, MessageKind::Failure);
        return;
    }
    QString unavailable;
    if (!ComputerVoice::available(&unavailable)) {
        m_desk->tell(this, unavailable, MessageKind::Failure);
        return;
    }
    m_computerRecordings = std::make_unique<ComputerRecordingsRun>(
        *m_library, pictures, [this](const Take &take) { m_desk->listen(take); }, this);
    // The signals are connected before start is called, so none is lost; each saved picture is
    // chosen in the list as the run goes on.
    connect(m_computerRecordings.get(), &ComputerRecordingsRun::saved, this, &EditorWindow::selectPicture);
    connect(m_computerRecordings.get(), &ComputerRecordingsRun::ended, this,
            [this](const ComputerRecordingsSummary &summary) {
                // Not inside the run's own signal: it goes now.
                QMetaObject::invokeMethod(
                    this,
                    [this, summary] {
                        // Destroying the run here is the reason for the queued call: inside the
                        // signal, the run would be deleted while its own code was still executing.
                        // The summary is captured by copy for the same reason. The run is cleared
                        // and the action enabled before the message, which blocks until it is
                        // closed.
                        m_computerRecordings.reset();
                        ui->AGlosWszystkim->setEnabled(true);
                        m_desk->tell(this, summary.text(), summary.kind());
                    },
                    Qt::QueuedConnection);
            });
    ui->AGlosWszystkim->setEnabled(false);
    m_computerRecordings->start();
}

void EditorWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Without an open library there is nowhere to put photos, so the drag is refused at the
    // window's edge. Which addresses are local files is sorted out only in dropEvent.
    if (event->mimeData()->hasUrls() && !m_library->folder().isEmpty())
        event->acceptProposedAction();
}

void EditorWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    QStringList packs;
    // Sorts the local files by suffix alone, in any mix of capitals: packs go to one list,
    // everything else is treated as a photo. Addresses that are not local files are passed over,
    // and a drop with nothing else is not accepted.
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            (url.toLocalFile().endsWith(QLatin1String(PackSuffix), Qt::CaseInsensitive) ? packs : paths)
                .append(url.toLocalFile());
    }
    if (paths.isEmpty() && packs.isEmpty())
        return;
    event->acceptProposedAction();
    // Not inside the drop: the file manager waits for the drop to end. A
    // pack is imported, photos are added.
    QMetaObject::invokeMethod(
        this,
        [this, paths, packs] {
            // Packs come first, so giving up halfway through the photos does not keep a pack from
            // being imported. Both lists are captured by copy, since the drop event is gone by the
            // time this runs.
            for (const QString &pack : packs)
                importPack(pack);
            if (!paths.isEmpty())
                addPhotos(paths);
        },
        Qt::QueuedConnection);
}

}  // namespace zd
