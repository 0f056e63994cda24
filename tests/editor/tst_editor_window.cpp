// The exercise editor through its window: adding photos, the sentence
// field's checks and preview, the library's verdicts, renaming and
// removing with the recording, writes that fail half way, and trying the
// library in the exercise. Photos are read off the interface thread, and
// one with too many pixels or cut short is refused.

#include "editor_fixture.h"
#include "exercise_folder.h"
#include "file_writer.h"
#include "other_users.h"
#include "heic.h"
#include "hostile_files.h"
#include "photos.h"
#include "picture_extras.h"
#include "computer_voice.h"
#include "voice_take.h"

#include <QCryptographicHash>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QProgressDialog>
#include <QToolButton>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zd;
using namespace zd::test;

namespace {

// A disk that fills up after the first block of a file.
class FullDisk : public FileWriter {
protected:
    // The count runs over the object's whole life, not per file: the first call passes on at most
    // 1000 bytes and reports a short count when it was asked for more, and each later call fails.
    // One FullDisk given to a library therefore lets a single block through, however many files
    // are written after it.
    qint64 writeBlock(QIODevice &file, const char *data, qint64 size) override
    {
        if (m_blocks++ == 0)
            return FileWriter::writeBlock(file, data, qMin<qint64>(size, 1000));
        // errno carries the reason out along with the -1, as the system's own write does. The
        // tests look for the message about a full disk, so the value has to be set before
        // returning.
        errno = ENOSPC;
        return -1;
    }

private:
    // Calls of writeBlock() so far. It is not reset between files.
    int m_blocks = 0;
};

// Joins a 44-byte header and eight bytes of samples, 52 bytes in all. The header's length is
// passed by hand because it holds zero bytes: built from the literal alone, the array would end at
// the first of them, five bytes in.
QByteArray someWav()
{
    // 16-bit mono, 8 kHz, a few samples: only saved and compared here.
    QByteArray wav("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x08\0\0\0", 44);
    wav += QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    return wav;
}

// The size at which the tests ask a list item for its icon. Their pixel probes are measured in it:
// (100, 75) is its middle and (5, 5) lies near its top left corner.
const QSize ThumbnailSize(200, 150);

// Writes the bytes into a named pipe and closes it, so that its reader
// reads them to the end. Waits for a reader to open the pipe.
bool feedPipe(const QString &pipe, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
    if (fd < 0)
        return false;
    // Less than a pipe's buffer: written at once, whenever it is read.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    // A short write counts as a failure too, since the written count is compared with the whole
    // size. The pipe is closed in either case, so a reader does not go on waiting for the end of
    // the file.
    return written;
}

// The one who feeds a pipe the editor reads a photo from: the test, from
// inside the window's event loop. When that loop stands still, the test
// cannot; then this guard, after a minute, feeds every reader the pipe
// gets from a thread of its own, so that the test ends and fails instead
// of hanging.
class PipeFeeder {
public:
    // The path and the bytes are copied, because the guard's thread uses them for as long as the
    // object lives. The thread starts in the body, after the mutex, the condition and both flags
    // have been built, whatever the order in which the members are declared.
    PipeFeeder(const QString &pipe, const QByteArray &bytes) : m_pipe(pipe), m_bytes(bytes)
    {
        m_guard = std::thread([this] {
            // The lock is needed for waiting on the condition: wait_for() releases it while the
            // thread sleeps and takes it back before it tests m_finished. That keeps the
            // destructor able to set the flag during the minute of waiting.
            std::unique_lock lock(m_mutex);
            // True means that the destructor ended the wait, which is the normal case: the thread
            // leaves without touching the pipe. False means that the minute passed with the test
            // still running. The predicate also covers a flag set before the thread got here, and
            // wake-ups without a cause.
            if (m_done.wait_for(lock, std::chrono::minutes(1), [this] { return m_finished; }))
                return;
            // Set before the first byte is written, so that a later feed() returns false. The
            // tests check what feed() returned, so a run that the guard had to rescue ends as a
            // failure.
            m_fed = true;
            // Goes round every 50 ms until the destructor says stop, rather than feeding once: the
            // editor may open the pipe again, and each opening needs its own bytes and its own end
            // of file.
            while (!m_done.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_finished; })) {
                // Opened without waiting: only while a reader has it open.
                const int fd = ::open(QFile::encodeName(m_pipe).constData(), O_WRONLY | O_NONBLOCK);
                // With O_NONBLOCK, opening a pipe for writing fails at once when nobody has it
                // open for reading. That is the usual state between two readers and no error, so
                // the guard just tries again on the next round.
                if (fd < 0)
                    continue;
                // The lock is held during the write, so the destructor's flag is seen only between
                // two rounds, with the descriptor closed.
                if (::write(fd, m_bytes.constData(), size_t(m_bytes.size())) < 0)
                    qWarning("the guard could not write the pipe");
                ::close(fd);
            }
        });
    }
    // Stops the guard and waits for it. The join is required: destroying a std::thread that is
    // still joinable ends the program, and the thread uses the members that are destroyed right
    // after this body.
    ~PipeFeeder()
    {
        {
            std::lock_guard lock(m_mutex);
            // Changed under the mutex, so that the change cannot fall between the guard's test of
            // the flag and its going to sleep. Without the lock the notification could be missed,
            // and the guard would sleep out the rest of its minute.
            m_finished = true;
        }
        // Sent after the inner block has released the mutex, so the woken guard can take it at
        // once.
        m_done.notify_all();
        m_guard.join();
    }
    // Feeds the pipe unless it was fed; true when this call fed it.
    bool feed() { return !m_fed.exchange(true) && feedPipe(m_pipe, m_bytes); }
    // Tells that somebody has claimed the feeding. The flag goes up before the pipe is opened, so
    // true does not yet mean that the bytes have been written.
    bool fed() const { return m_fed; }

private:
    QString m_pipe;
    QByteArray m_bytes;
    // Atomic because feed() and fed() use it without the mutex, from the test's thread, while the
    // guard may set it from its own. The exchange in feed() lets only the first caller go on to
    // the pipe; a second call returns false and writes nothing.
    std::atomic<bool> m_fed = false;
    std::mutex m_mutex;
    std::condition_variable m_done;
    // Read and written only with m_mutex held; it is the predicate of both waits on m_done.
    bool m_finished = false;
    std::thread m_guard;
};

// Counts the sentence dialogs that show and turns each down: where no
// photo is to be asked about.
class SentenceDialogCounter {
public:
    // Has to exist before the click that might open a dialog. A modal dialog runs an event loop of
    // its own inside that click, and this timer, firing in that loop, is what closes it again;
    // without it the click would not return.
    SentenceDialogCounter()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            // The cast lets other modal windows pass, such as the progress dialog shown while a
            // photo is being read. Only a sentence dialog is counted and rejected.
            if (auto *dialog = qobject_cast<SentenceDialog *>(QApplication::activeModalWidget())) {
                ++shown;
                dialog->reject();
            }
        });
        m_timer.start();
    }
    // Sentence dialogs turned down so far. Tests expect 0 where a photo must be refused, or given
    // up, before its sentence is asked for.
    int shown = 0;

private:
    QTimer m_timer;
};

// The MIME types the editor's menu entry offers to open (its MimeType=).
// The photo types, image/*, of the menu entry (it opens exercise packs too).
QStringList typesTheMenuEntryOffers()
{
    // The entry is read from the real desktop file named at build time, so a type added to the
    // menu gets a test row and a check of the file dialog with no change here.
    const QString entry = QString::fromUtf8(readFile(QStringLiteral(ZD_EDITOR_DESKTOP_ENTRY)));
    for (const QString &line : entry.split(QLatin1Char('\n'))) {
        // The nine characters of "MimeType=" are cut off and the rest is split at the semicolons;
        // empty parts are skipped because such a list may end with one. From
        // "MimeType=image/png;image/heic;text/plain;" remain image/png and image/heic.
        if (line.startsWith(QLatin1String("MimeType=")))
            return line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^image/")));
    }
    // Without a MimeType line the list is empty. The check for image/heic in the data function
    // below then fails, instead of the loop over the types quietly making no rows.
    return {};
}

// The picture as a file of the MIME type, made with Qt's writers or
// libheif's; empty when this machine cannot make one.
QByteArray photoOfType(const QString &type, const QImage &picture)
{
    // HEIC is made separately with heicBytes(), and only where canMakeHeic() says so. The empty
    // result otherwise makes the test skip this type, while an empty result for any type not
    // beginning with "image/hei" makes it fail.
    if (type == QLatin1String("image/heic") || type == QLatin1String("image/heif"))
        return canMakeHeic() ? heicBytes(picture) : QByteArray();
    // A MIME type can have several suffixes, and Qt names its writers by suffix. The first suffix
    // that has a writer decides the format, so for image/jpeg a suffix such as "jpg" is enough and
    // the others are not tried.
    for (const QString &suffix : QMimeDatabase().mimeTypeForName(type).suffixes()) {
        if (QImageWriter::supportedImageFormats().contains(suffix.toLatin1()))
            return hostile::encoded(picture, suffix.toLatin1().constData());
    }
    return {};
}

// Gives "w1 w2 … w21", one word more than the 20 the editor allows. Tests use it whole for the
// refusal, and its sections 0 to 19, which are the first 20 words, for the longest sentence still
// accepted.
QString twentyOneWords()
{
    QStringList words;
    for (int i = 1; i <= 21; ++i)
        words.append(QStringLiteral("w%1").arg(i));
    return words.join(QLatin1Char(' '));
}

}  // namespace

class TestEdytor : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    // The library folder of the running test, emptied by init(). The window opens it there, though
    // some tests go on to another one.
    QString library;
    // Stands in for the user and for the world outside the window: it gives the scripted answers
    // and keeps the questions, messages and started programs. The test owns it, and it has to
    // outlive the window, which is given a pointer to it.
    RecordingDesk *desk = nullptr;
    // Owned by the test. makeWindow() deletes and replaces it, so a pointer to one of its children
    // does not survive that call.
    EditorWindow *window = nullptr;

    // Writes a JPEG of the given size into "zdjecia" under the temporary root and returns its
    // path. An orientation of 0 means no tag at all. init() empties the library but not this
    // folder, so files written here are still present in later tests.
    QString photo(const QString &name, QSize size, int orientation = 0)
    {
        const QString path = root.filePath(QStringLiteral("zdjecia/") + name);
        // The folder is made from the full path rather than assumed: a test may be run alone, with
        // no earlier one to have made it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QByteArray bytes = jpegBytes(markedPicture(size));
        if (orientation)
            bytes = withOrientation(bytes, orientation);
        writeFile(path, bytes);
        return path;
    }

    // Presses a button of the main window by its object name. The click is handled before this
    // returns, with the dialogs it opens, so the lines after a call can look at the result
    // directly.
    void click(const char *button)
    {
        // A missing or disabled button is reported here, since a click on a disabled one would do
        // nothing and the test would fail later for a less obvious reason. A failed check leaves
        // only this helper; the calling test runs on with the failure recorded.
        auto *b = window->findChild<QPushButton *>(QLatin1String(button));
        QVERIFY(b && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Makes the library `folder` with the picture "Kot.jpg", opens it and
    // practises with it: the folder the exercise was started in (taken from
    // the desk's record), or empty when it was not started.
    QString practiseOnNewLibrary(const QString &folder)
    {
        // Used to learn which working folder the editor picks for a library, before a test spoils
        // that folder or prepares another scratch folder. The window has to exist already, and its
        // scratch folder decides where the result lies.
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("/Kot.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        window->openLibrary(folder);
        auto *button = window->findChild<QPushButton *>(QStringLiteral("BCwicz"));
        QTest::mouseClick(button, Qt::LeftButton);
        // The desk records a start as "program|folder", and the section after the first bar is the
        // folder: "/opt/cwiczenie|/tmp/x" gives "/tmp/x". The record is taken out, so that a later
        // check of the list sees only the starts made after this call.
        return desk->started.size() == 1 ? desk->started.takeFirst().section(QLatin1Char('|'), 1) : QString();
    }

    // Finds the list's item by the file name kept in its user data, because the visible text holds
    // more than the name, such as whether there is a recording. Gives null when the picture is not
    // listed, which tests use to wait for one to appear or go.
    QListWidgetItem *itemOf(const QString &fileName)
    {
        auto *list = window->findChild<QListWidget *>(QStringLiteral("ListaObrazkow"));
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toString() == fileName)
                return list->item(i);
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // Everything the tests write lies under this folder, so nothing can be tested when it
        // could not be made.
        QVERIFY(root.isValid());
        // The trash of the desktop, in the test's own data folder.
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("dane")).toUtf8());
        // Tests that look for removed files read "Trash/files" below this folder through the same
        // variable, so it has to be set before a window moves anything there.
        QDir().mkpath(root.filePath(QStringLiteral("dane")));
    }

    // The folder has to exist before the window opens it, and the desk before the window, which
    // receives it in its constructor.
    void init()
    {
        library = root.filePath(QStringLiteral("Zasoby"));
        QDir(library).removeRecursively();
        QDir().mkpath(library);
        desk = new RecordingDesk;
        makeWindow(root.filePath(QStringLiteral("robocze")));
        window->openLibrary(library);
    }

    // The window, with `scratch` as the editor's scratch folder.
    void makeWindow(const QString &scratch)
    {
        // Takes an argument, so Qt Test does not run it as a test although it stands among the
        // slots. On the call from init() the pointer is null and the delete does nothing; a test
        // that calls it again for another scratch folder loses the old window, keeps the desk with
        // its records, and has to open a library anew.
        delete window;
        EditorPlaces places;
        // Each place is the test's own or read only: the own library is made by the one test that
        // opens it, and the installed one supplies the feedback sounds. The exercise's path is
        // just text that the tests expect to find again in the desk's record.
        places.ownLibrary = root.filePath(QStringLiteral("moje/zdaniomat/Zasoby"));
        places.installedLibrary = QStringLiteral(ZD_SAMPLE_LIBRARY);
        places.exerciseProgram = QStringLiteral("/opt/cwiczenie");
        places.scratchFolder = scratch;
        window = new EditorWindow(places, desk);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup()
    {
        // The window goes first because it was given the desk. Its pointer is cleared, since the
        // next init() calls makeWindow(), which deletes whatever the pointer still holds.
        delete window;
        window = nullptr;
        delete desk;
    }

    // The expected size comes from the upright picture: its longer side is brought to 2000 pixels,
    // and 4000 × 2000 / 6000 gives 1333 for the other. Scaling before turning would have to
    // exchange the two to get the same.
    void addsAPhonePhotoUprightAndNoLargerThanNeeded()
    {
        // 6000 x 4000 as stored, tagged "turn right": upright 4000 x 6000.
        const QString source = photo(QStringLiteral("IMG_2034.jpg"), QSize(6000, 4000), 6);
        const QByteArray original = readFile(source);
        desk->photos = {source};
        answerSentence(QStringLiteral("To jest piłka"));
        click("BDodaj");

        const QString added = library + QStringLiteral("/To jest piłka.jpg");
        QImageReader reader(added);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(1333, 2000));
        // The turn is made in the pixels and the tag is gone. A tag left on pixels already turned
        // would make a viewer turn the picture a second time.
        QCOMPARE(reader.transformation(), QImageIOHandler::TransformationNone);
        const QImage image = reader.read();
        // The blue corner, top left as stored, is top right once upright.
        QVERIFY(image.pixelColor(image.width() - 20, 20).blue() > 200);
        // The opposite top corner shows the red ground. Together with the blue one it tells a
        // turned picture from one that is mirrored or left on its side.
        QVERIFY(image.pixelColor(20, 20).red() > 200);
        QVERIFY(QFileInfo(added).size() < 1024 * 1024);
        // The editor works on a copy: the photo chosen by the user has the same bytes as before.
        QCOMPARE(readFile(source), original);
        QVERIFY(desk->messages.isEmpty());
        QCOMPARE(window->selectedPicture(), QStringLiteral("To jest piłka.jpg"));
        QVERIFY(itemOf(QStringLiteral("To jest piłka.jpg"))->text().contains(QStringLiteral("bez nagrania")));
    }

    // Sends the window the two events of a drop itself, the entering first, as the window has to
    // accept that before a real drop could follow. Both events only point to the MIME data, so the
    // test keeps it alive until the photos are added and deletes it at the end.
    void addsPhotosDroppedFromTheFileManager()
    {
        const QString png = root.filePath(QStringLiteral("zdjecia/rysunek.png"));
        QImage transparent(300, 200, QImage::Format_ARGB32);
        // The fill has zero alpha and zero colour. JPEG stores no alpha, so merely leaving it out
        // would give black; a lightness above 240 in the middle shows that white was put
        // underneath.
        transparent.fill(Qt::transparent);
        QVERIFY(transparent.save(png));
        const QString jpg = photo(QStringLiteral("Kot na płocie.jpg"), QSize(800, 600));

        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(png), QUrl::fromLocalFile(jpg)});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        // The first photo gets its sentence typed; the second keeps the one
        // its name already is.
        QString offered;
        // One handler for each expected dialog, in the order of the photos. They are set up before
        // the drop is sent, because the dialogs appear while the window is dealing with it.
        answerDialogs({[](SentenceDialog *dialog) {
                           QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("BPomin")));
                           typeSentence(dialog, QStringLiteral("Rysunek"));
                           QTest::mouseClick(okButton(dialog), Qt::LeftButton);
                       },
                       [&offered](SentenceDialog *dialog) {
                           offered = dialog->sentence();
                           QTest::mouseClick(okButton(dialog), Qt::LeftButton);
                       }});
        QApplication::sendEvent(window, &drop);
        // Waited for rather than checked once, since the adding need not be over when sendEvent()
        // returns. The second photo is the one awaited: when it is there, the first has been dealt
        // with.
        QTRY_VERIFY(QFileInfo::exists(library + QStringLiteral("/Kot na płocie.jpg")));
        QCOMPARE(offered, QStringLiteral("Kot na płocie"));
        QVERIFY(QFileInfo::exists(library + QStringLiteral("/Rysunek.jpg")));
        // A transparent drawing is laid on white.
        const QImage drawing(library + QStringLiteral("/Rysunek.jpg"));
        QVERIFY(drawing.pixelColor(150, 100).lightness() > 240);
        delete mime;
    }

    // One row for each image type of the menu entry, and two for cases the types alone do not
    // cover. The 800 × 600 picture is expected back at its own size, because its longer side is
    // below the 2000 pixels to which larger ones are reduced.
    void addsAPhotoOfEveryTypeTheMenuEntryOffers_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QPoint>("markerCorner");  // where the blue corner is once upright
        const QImage picture = markedPicture(QSize(800, 600));
        const QStringList types = typesTheMenuEntryOffers();
        // Guards the loop below against a list that was read wrongly or came out empty, which
        // would otherwise leave types untested without a sign.
        QVERIFY(types.contains(QStringLiteral("image/heic")));
        for (const QString &type : types)
            QTest::newRow(qPrintable(type)) << type << photoOfType(type, picture) << QSize(800, 600) << QPoint(0, 0);
        // An iPhone held upright stores its photo on its side, turned back
        // by the file's own transform.
        QTest::newRow("image/heic, turned right")
            << "image/heic" << (canMakeHeic() ? heicBytes(picture, 6) : QByteArray()) << QSize(600, 800) << QPoint(1, 0);
        // Past the 128 MB Qt's readers allow by default.
        QByteArray tiff;
        // The limit concerns the decoded picture, not the file: 6000 × 6000 pixels at four bytes
        // each are 144,000,000 bytes, about 137 MB of 1024 × 1024, while the compressed file is
        // much smaller. It is written to memory and saved by the test itself.
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        writer.setCompression(1);  // LZW
        QVERIFY(writer.write(markedPicture(QSize(6000, 6000))));
        QTest::newRow("image/tiff, 36 Mpx") << "image/tiff" << tiff << QSize(2000, 2000) << QPoint(0, 0);
    }

    void addsAPhotoOfEveryTypeTheMenuEntryOffers()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, stored);
        QFETCH(QPoint, markerCorner);
        // Making a HEIC depends on a plugin that may be absent, so an empty one is skipped. For
        // the other types an empty photo is a failure, as the check after this one says.
        if (bytes.isEmpty() && type.startsWith(QLatin1String("image/hei")))
            QSKIP("libheif has no HEVC encoder here (libheif-plugin-x265) to make the HEIC");
        QVERIFY2(!bytes.isEmpty(), qPrintable(QStringLiteral("the menu entry offers %1, and no such photo can be made").arg(type)));
        // The source gets the type's own suffix in capitals, as cameras write it, for example
        // "IMG_0001.HEIC". Adding must therefore not depend on the case of the suffix.
        const QString suffix = QMimeDatabase().mimeTypeForName(type).preferredSuffix();
        const QString source = root.filePath(QStringLiteral("zdjecia/IMG_0001.") + suffix.toUpper());
        QDir().mkpath(QFileInfo(source).absolutePath());
        writeFile(source, bytes);

        desk->photos = {source};
        answerSentence(QStringLiteral("Kot na płocie"));
        click("BDodaj");
        QVERIFY2(desk->messages.isEmpty(), qPrintable(desk->messages.join(QLatin1Char('\n'))));
        QImageReader reader(library + QStringLiteral("/Kot na płocie.jpg"));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), stored);
        const QImage image = reader.read();
        const int w = image.width(), h = image.height();
        // A point one sixteenth in from the expected corner. For the turned row, 600 × 800 with
        // the corner (1, 0), it is x = 600 - 1 - 37 = 562 and y = 50; the check of red below
        // mirrors it to (37, 749), the opposite corner.
        const QPoint marker(markerCorner.x() ? w - 1 - w / 16 : w / 16, markerCorner.y() ? h - 1 - h / 16 : h / 16);
        QVERIFY2(image.pixelColor(marker).blue() > 200 && image.pixelColor(marker).red() < 60, "upright");
        QVERIFY(image.pixelColor(w - 1 - marker.x(), h - 1 - marker.y()).red() > 200);
    }

    void theFileDialogOffersWhatTheMenuEntryOffers()
    {
        // The real file dialog, read and closed as it shows.
        QStringList filters;
        QTimer closer;
        closer.setInterval(10);
        // The dialog runs its own event loop inside choosePhotos(), so it can only be read and
        // closed from a timer firing in that loop. Rejecting it is also what makes the call return
        // an empty list.
        connect(&closer, &QTimer::timeout, &closer, [&filters] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                filters = dialog->nameFilters();
                dialog->reject();
            }
        });
        closer.start();
        // The real desk instead of the recording one, which would answer without showing a dialog.
        EditorDesk desktop;
        QVERIFY(desktop.choosePhotos(window).isEmpty());
        QVERIFY(!filters.isEmpty());
        // Takes the patterns out of the first filter's brackets: "Zdjęcia (*.jpg *.JPG)" becomes
        // "*.jpg *.JPG)" after the section, loses its last character, and is split into two
        // patterns.
        const QStringList patterns = filters.first().section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(' '));
        // A camera's capitals too ("IMG_2034.HEIC").
        for (const QString &type : typesTheMenuEntryOffers()) {
            const QString suffix = QMimeDatabase().mimeTypeForName(type).preferredSuffix();
            QVERIFY2(!suffix.isEmpty(), qPrintable(type));
            QVERIFY2(patterns.contains(QStringLiteral("*.") + suffix), qPrintable(type + QLatin1Char(' ') + filters.first()));
            QVERIFY2(patterns.contains(QStringLiteral("*.") + suffix.toUpper()), qPrintable(type));
        }
    }

    // "problem" is a part of the expected message, and an empty one means that the sentence is
    // accepted. "words" are looked for in the preview one by one; an empty list checks nothing
    // there, as in the row of 20 words, which is only about the limit.
    void theSentenceFieldSaysWhatTheChildWillSee_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");  // empty: accepted
        QTest::addColumn<QStringList>("words");
        // The last word carries the full stop that the child will see, although it was not typed.
        QTest::newRow("plain") << "To jest piłka" << "" << QStringList{"To", "jest", "piłka."};
        QTest::newRow("spaces at the ends") << "  Kot  " << "" << QStringList{"Kot."};
        QTest::newRow("equals sign: no full stop") << "2 + 2 = 4" << "" << QStringList{"2", "+", "2", "=", "4"};
        QTest::newRow("20 words") << twentyOneWords().section(QLatin1Char(' '), 0, 19) << "" << QStringList{};
        QTest::newRow("21 words") << twentyOneWords() << "Za dużo wyrazów (21, dozwolone jest 20)." << QStringList{};
        QTest::newRow("two spaces") << "To  jest" << "Dwie spacje obok siebie" << QStringList{};
        QTest::newRow("slash") << "Pies i/lub kot" << "Znak „/” nie może wystąpić w nazwie pliku." << QStringList{};
        QTest::newRow("only spaces") << "   " << "Wpisz zdanie" << QStringList{};
        QTest::newRow("leading dot") << ".Kot" << "nie może zaczynać się od kropki" << QStringList{};
        // 200 letters would fit the usual limit of 255 for a file name if each took one byte, but
        // "ą" takes two in UTF-8, which makes 400. The row shows that the length is counted in
        // bytes.
        QTest::newRow("too long") << QString(200, QChar(0x0105)) << "za długie na nazwę pliku" << QStringList{};
        QTest::newRow("the applause") << "oklaski" << "Tak nazywa się dźwięk biblioteki" << QStringList{};
        QTest::newRow("the wrong-order sound, any case") << "ZLE" << "Tak nazywa się dźwięk biblioteki" << QStringList{};
    }

    // Return in a field of the dialog accepts it, as before the section of
    // extra words and orders, whose buttons never take the Return.
    void returnAcceptsTheSentence_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("the sentence") << QStringLiteral("EZdanie");
        QTest::newRow("the extra words") << QStringLiteral("EDodatkowe");
    }

    void returnAcceptsTheSentence()
    {
        QFETCH(QString, field);
        SentenceDialog dialog(QImage(), QStringLiteral("IMG_1.jpg"), QString(), QStringLiteral("Dodaj"), window);
        dialog.show();
        // Focus and keys need a window that is really shown, so the exposure is awaited before the
        // field gets its focus.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        typeSentence(&dialog, QStringLiteral("Ala ma kota"));
        auto *edit = dialog.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        // A dialog's result starts as Rejected, so Accepted here can only come from the Return
        // key; no button is pressed in this test.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.sentence(), QStringLiteral("Ala ma kota"));
    }

    void theSentenceFieldSaysWhatTheChildWillSee()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        QFETCH(QStringList, words);
        SentenceDialog dialog(QImage(), QStringLiteral("IMG_1.jpg"), QString(), QStringLiteral("Dodaj"), window);
        dialog.show();
        typeSentence(&dialog, typed);
        // Read straight after typing: the dialog brings its message, preview and button up to date
        // with each change of the text, with nothing to wait for.
        const QString shownProblem = dialog.findChild<QLabel *>(QStringLiteral("LProblem"))->text();
        const QString preview = dialog.findChild<QLabel *>(QStringLiteral("LPodglad"))->text();
        if (problem.isEmpty()) {
            QVERIFY2(shownProblem.isEmpty(), qPrintable(shownProblem));
            QVERIFY(okButton(&dialog)->isEnabled());
        } else {
            QVERIFY2(shownProblem.contains(problem), qPrintable(shownProblem));
            QVERIFY(!okButton(&dialog)->isEnabled());
            // A refused sentence has no preview, so the user does not see an exercise that could
            // not be made.
            QVERIFY(preview.isEmpty());
        }
        // Each word stands between two hard spaces in the preview's HTML, and looking for them too
        // matches whole words: "4" alone would also be found within "4.". The word is escaped as
        // the preview escapes it.
        for (const QString &word : words)
            QVERIFY2(preview.contains(QStringLiteral("&nbsp;") + word.toHtmlEscaped() + QStringLiteral("&nbsp;")),
                     qPrintable(preview));
        if (typed.contains(QLatin1Char('=')))
            QVERIFY(!preview.contains(QStringLiteral("4.")));
    }

    void theLibraryShowsRecordingsAndNamesTheExerciseRefuses()
    {
        const QByteArray jpeg = jpegBytes(markedPicture(QSize(80, 60)));
        writeFile(library + QStringLiteral("/Kot.jpg"), jpeg);
        writeFile(library + QStringLiteral("/Kot.wav"), someWav());
        writeFile(library + QStringLiteral("/Pies.jpg"), jpeg);
        writeFile(library + QStringLiteral("/To jest  piłka.jpg"), jpeg);
        writeFile(library + QLatin1Char('/') + twentyOneWords() + QStringLiteral(".jpg"), jpeg);
        writeFile(library + QStringLiteral("/2 + 2 = 4 .jpg"), jpeg);
        // Makes the window read the folder at once, so the checks below need not wait for it to
        // notice the new files by itself.
        window->library().refresh();

        QVERIFY(itemOf(QStringLiteral("Kot.jpg"))->text().contains(QStringLiteral("z nagraniem")));
        QVERIFY(itemOf(QStringLiteral("Pies.jpg"))->text().contains(QStringLiteral("bez nagrania")));
        // The thumbnails are made in the background and then shown.
        auto centre = [this] {
            // The item is looked up again on each call, and so is its icon, because the thumbnail
            // replaces the first icon only when it is ready. The middle of the picture is red once
            // it is shown.
            return itemOf(QStringLiteral("Pies.jpg"))->icon().pixmap(ThumbnailSize).toImage().pixelColor(100, 75);
        };
        QTRY_VERIFY(centre().red() > 200 && centre().blue() < 60);
        QVERIFY(itemOf(QStringLiteral("To jest  piłka.jpg"))->toolTip().contains(QStringLiteral("Podwójne spacje w nazwie")));
        QVERIFY(itemOf(twentyOneWords() + QStringLiteral(".jpg"))
                    ->toolTip()
                    .contains(QStringLiteral("Zbyt duża liczba słów w nazwie (21, dozwolone jest 20)")));
        QVERIFY(itemOf(QStringLiteral("2 + 2 = 4 .jpg"))->toolTip().contains(QStringLiteral("nie da się ułożyć")));
        auto *warning = window->findChild<QLabel *>(QStringLiteral("LOstrzezenie"));
        QVERIFY(warning->isVisible());
        QVERIFY(warning->text().contains(QStringLiteral("Ćwiczenie nie otworzy tej biblioteki")));

        // The exercise would refuse it: it is not started.
        click("BCwicz");
        // The button stays enabled for a refused library, or click() would have failed. The press
        // is answered by one message, and no start is recorded.
        QVERIFY(desk->started.isEmpty());
        QCOMPARE(desk->messages.size(), 1);
    }

    // Every Alt letter of the sentence dialog, as the window opens it to
    // add a photo (with "Pomiń to zdjęcie") and to change a sentence, leads
    // to one control only.
    void theSentenceDialogsLettersAreEachTheirOwn()
    {
        // Collects the letters as entries like "d (&Dodaj)": the letter first, for comparing, and
        // the whole text after it, for the failure message.
        const auto letters = [](SentenceDialog *dialog) {
            QStringList taken;
            QStringList texts;
            for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
                texts << button->text();
            // Only a label with a buddy acts on its letter, by passing the focus to that control.
            // An ampersand in any other label leads nowhere and is left out.
            for (const QLabel *label : dialog->findChildren<QLabel *>()) {
                if (label->buddy())
                    texts << label->text();
            }
            for (const QString &text : std::as_const(texts)) {
                // A doubled ampersand shows as a plain "&" and marks no letter, so it is removed
                // before the search for a single one.
                const QString plain = QString(text).replace(QStringLiteral("&&"), QString());
                const qsizetype at = plain.indexOf(u'&');
                if (at >= 0 && at + 1 < plain.size())
                    taken << plain.mid(at + 1, 1).toLower() + QStringLiteral(" (") + text + u')';
            }
            return taken;
        };
        const auto checkOnce = [](const QStringList &taken) {
            // The lower bound keeps the check from passing on a list that is empty or nearly so,
            // as it would be if the texts were collected wrongly.
            QVERIFY(taken.size() >= 6);
            QStringList seen;
            for (const QString &entry : taken) {
                for (const QString &other : std::as_const(seen))
                    QVERIFY2(other.at(0) != entry.at(0), qPrintable(other + QStringLiteral(" and ") + entry));
                seen << entry;
            }
        };
        const QStringList photos{photo(QStringLiteral("IMG_7.jpg"), QSize(80, 60)),
                                 photo(QStringLiteral("IMG_8.jpg"), QSize(80, 60))};
        QStringList adding;
        whenSentenceDialogShows([&](SentenceDialog *dialog) {
            QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("BPomin")));
            adding = letters(dialog);
            dialog->reject();
        });
        window->addPhotos(photos);
        // Photos are read in the background, so the dialog may appear only after addPhotos() has
        // returned. The list is filled by the handler, and its filling is the sign that the dialog
        // was there.
        QTRY_VERIFY(!adding.isEmpty());
        checkOnce(adding);

        writeFile(library + QStringLiteral("/Kot.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        window->library().refresh();
        window->selectPicture(QStringLiteral("Kot.jpg"));
        QStringList changing;
        whenSentenceDialogShows([&](SentenceDialog *dialog) {
            changing = letters(dialog);
            dialog->reject();
        });
        click("BZmien");
        QTRY_VERIFY(!changing.isEmpty());
        checkOnce(changing);
    }

    void renamingTakesTheRecordingAlong()
    {
        const QByteArray jpeg = jpegBytes(markedPicture(QSize(80, 60)));
        writeFile(library + QStringLiteral("/To jest  piłka.jpg"), jpeg);
        writeFile(library + QStringLiteral("/To jest  piłka.wav"), someWav());
        window->library().refresh();
        window->selectPicture(QStringLiteral("To jest  piłka.jpg"));
        whenSentenceDialogShows([](SentenceDialog *dialog) {
            // The dialog starts with the name as it is, both spaces included, so the user can see
            // and correct what is wrong. The button is enabled again only by the corrected text.
            QCOMPARE(dialog->sentence(), QStringLiteral("To jest  piłka"));
            QVERIFY(!okButton(dialog)->isEnabled());  // as it stands, refused
            typeSentence(dialog, QStringLiteral("To jest piłka"));
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        });
        click("BZmien");
        QCOMPARE(filesIn(library), (QStringList{"To jest piłka.jpg", "To jest piłka.wav"}));
        QCOMPARE(readFile(library + QStringLiteral("/To jest piłka.wav")), someWav());
        QVERIFY(!window->findChild<QLabel *>(QStringLiteral("LOstrzezenie"))->isVisible());
    }

    // A new sentence of as many words keeps the recording's word timings
    // (through the sentence dialog, with the data file's other keys); one
    // of another number of words leaves them out.
    void renamingKeepsWordTimingsForAsManyWords()
    {
        writeFile(library + QStringLiteral("/Pies biega.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        // 8000 samples at 8000 a second last one second, which agrees with the 1000 ms of the
        // timings below. Those have one span for each of the two words, 0 to 400 and 400 to 1000.
        writeFile(library + QStringLiteral("/Pies biega.wav"), encodeWav(Take{8000, std::vector<qint16>(8000, 1000)}));
        PictureExtras data;
        data.extraWords = {QStringLiteral("kot")};
        data.wordTimings = WordTimings{1000, {{0, 400}, {400, 1000}}};
        writeFile(library + QStringLiteral("/Pies biega.json"), serializePictureExtras(data));
        window->library().refresh();
        // Checks the starting point: had the timings not been recognised here, their absence after
        // the second renaming would prove nothing.
        QVERIFY(window->library().picture(QStringLiteral("Pies biega.jpg"))->hasWordTimings);

        // The second round starts from the result of the first. "Pies biega" to "Pies skacze"
        // keeps two words and the timings; "Duży pies skacze" has three words for two spans, so
        // the timings go.
        for (const auto &[sentence, kept] : {std::pair{QStringLiteral("Pies skacze"), true},
                                             std::pair{QStringLiteral("Duży pies skacze"), false}}) {
            // The library holds a single picture whose name changes in each round, so it is
            // selected by its place and not by its name.
            window->selectPicture(window->library().pictures().first().fileName);
            answerSentence(sentence);
            click("BZmien");
            const QString picture = library + u'/' + sentence + QStringLiteral(".jpg");
            const std::optional<PictureExtras> written = loadPictureExtras(picture, sentence + QStringLiteral(".jpg"));
            QVERIFY2(written, qPrintable(sentence));
            // The extra words have to survive both rounds: dropping the timings must not drop the
            // data file that also holds other things.
            QCOMPARE(written->extraWords, data.extraWords);
            QCOMPARE(written->wordTimings.has_value(), kept);
            QCOMPARE(itemOf(sentence + QStringLiteral(".jpg"))->text().contains(QStringLiteral("czasami wyrazów")), kept);
        }
    }

    void renamingOntoAnotherPictureAsksFirst()
    {
        const QByteArray first = jpegBytes(markedPicture(QSize(80, 60)));
        // Another width gives other bytes, so comparing the file tells which of the two pictures
        // ended up under the name.
        const QByteArray second = jpegBytes(markedPicture(QSize(90, 60)));
        writeFile(library + QStringLiteral("/Kot.jpg"), first);
        writeFile(library + QStringLiteral("/Kot.wav"), someWav());
        writeFile(library + QStringLiteral("/Kotek.jpg"), second);
        window->library().refresh();
        window->selectPicture(QStringLiteral("Kotek.jpg"));

        // No: the dialog comes back for another sentence, and is cancelled.
        desk->answers = {false};
        // Two answers for two dialogs: "Kot" meets the question and the refusal, and the empty
        // string cancels the dialog that comes back.
        answerSentences({QStringLiteral("Kot"), QString()});
        click("BZmien");
        QCOMPARE(desk->questions.size(), 1);
        QCOMPARE(filesIn(library), (QStringList{"Kot.jpg", "Kot.wav", "Kotek.jpg"}));

        // Yes: the other picture and its recording go to the trash.
        desk->answers = {true};
        answerSentence(QStringLiteral("Kot"));
        click("BZmien");
        // "Kot.wav" has to go along with the replaced picture. Left in place, it would become the
        // recording of the picture that has now taken the name.
        QCOMPARE(filesIn(library), (QStringList{"Kot.jpg"}));
        QCOMPARE(readFile(library + QStringLiteral("/Kot.jpg")), second);
        QVERIFY(filesIn(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files")).contains(QStringLiteral("Kot.wav")));
    }

    // The sentence dialog's extra words and other right orders: arranged
    // as chips, refused with the reason, written beside the picture, and
    // carried to a new sentence less the orders that no longer fit it.
    // With ZD_SENTENCE_PICTURE naming a file, the screen is saved there
    // (import -window root) while the dialog shows its extras.
    void theSentenceDialogSetsExtraWordsAndOtherOrders()
    {
        desk->photos = {photo(QStringLiteral("IMG_0007.jpg"), QSize(640, 480))};
        QString refusal;
        bool okWithTooMany = true;
        // Starts as true, the value that fails below, so the check holds only if the dialog's
        // handler ran and found the button disabled.
        whenSentenceDialogShows([&](SentenceDialog *dialog) {
            typeSentence(dialog, QStringLiteral("Ola je truskawki"));
            auto *chips = dialog->findChild<QListWidget *>(QStringLiteral("ListaSzyk"));
            auto *orders = dialog->findChild<QListWidget *>(QStringLiteral("ListaSzykow"));
            auto *words = dialog->findChild<QLineEdit *>(QStringLiteral("EDodatkowe"));
            auto *add = dialog->findChild<QPushButton *>(QStringLiteral("BDodajSzyk"));
            QCOMPARE(chips->count(), 3);
            // The sentence's own order is no other order.
            QTest::mouseClick(add, Qt::LeftButton);
            refusal = dialog->findChild<QLabel *>(QStringLiteral("LDaneProblem"))->text();
            QCOMPARE(orders->count(), 0);
            // "Ola" two places right, then "truskawki" one left.
            chips->setCurrentRow(0);
            // The moved chip stays the current one, so pressing twice carries it on: "Ola je
            // truskawki" becomes "je Ola truskawki", then "je truskawki Ola". Row 1 is now
            // "truskawki", and one step left gives "truskawki je Ola".
            QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("BWprawo")), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("BWprawo")), Qt::LeftButton);
            chips->setCurrentRow(1);
            QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("BWlewo")), Qt::LeftButton);
            QTest::mouseClick(add, Qt::LeftButton);
            QCOMPARE(orders->count(), 1);
            QCOMPARE(orders->item(0)->text(), QStringLiteral("truskawki je Ola"));
            // Too many words in all: refused until fewer.
            words->setText(QStringLiteral("a b c d e f g h i j k l m n o p q r"));
            // The limit counts the sentence and the extra words together: 18 letters and three
            // words make 21, one more than 20. With "Ala jabłka" there are five, and the button
            // comes back.
            okWithTooMany = okButton(dialog)->isEnabled();
            words->setText(QStringLiteral("Ala jabłka"));
            QVERIFY(okButton(dialog)->isEnabled());
            if (const QString picture = qEnvironmentVariable("ZD_SENTENCE_PICTURE"); !picture.isEmpty()) {
                // Leaves time for the dialog to be drawn before the screen is saved. Without the
                // variable neither the wait nor the outside program takes part in the test.
                QTest::qWait(300);
                QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), picture});
            }
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        });
        click("BDodaj");
        QVERIFY2(refusal.contains(QStringLiteral("już znany")), qPrintable(refusal));
        QVERIFY(!okWithTooMany);
        QCOMPARE(filesIn(library), (QStringList{"Ola je truskawki.jpg", "Ola je truskawki.json"}));
        std::optional<PictureExtras> written = loadPictureExtras(library + QStringLiteral("/Ola je truskawki.jpg"),
                                                                 QStringLiteral("Ola je truskawki.jpg"));
        QVERIFY(written);
        QCOMPARE(written->extraWords, (QStringList{"Ala", "jabłka"}));
        QCOMPARE(written->otherOrders, (QList<QStringList>{{"truskawki", "je", "Ola"}}));
        QVERIFY(itemOf(QStringLiteral("Ola je truskawki.jpg"))->text().contains(QStringLiteral("dane obrazka")));

        // A new sentence: the dialog shows the order as going; the extra
        // words stay, the old file is in the trash.
        QString shown;
        // The stored order has "truskawki", which the new sentence lacks, so the two no longer
        // consist of the same words. The dialog marks such an order while the sentence is being
        // typed, and saving leaves it out.
        whenSentenceDialogShows([&](SentenceDialog *dialog) {
            QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("EDodatkowe"))->text(), QStringLiteral("Ala jabłka"));
            typeSentence(dialog, QStringLiteral("Ola je jabłka"));
            shown = dialog->findChild<QListWidget *>(QStringLiteral("ListaSzykow"))->item(0)->text();
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        });
        click("BZmien");
        QVERIFY2(shown.contains(QStringLiteral("nie pasuje do zdania")), qPrintable(shown));
        QCOMPARE(filesIn(library), (QStringList{"Ola je jabłka.jpg", "Ola je jabłka.json"}));
        written = loadPictureExtras(library + QStringLiteral("/Ola je jabłka.jpg"), QStringLiteral("Ola je jabłka.jpg"));
        QVERIFY(written);
        QCOMPARE(written->extraWords, (QStringList{"Ala", "jabłka"}));
        QVERIFY(written->otherOrders.isEmpty());
        QVERIFY(filesIn(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files"))
                    .contains(QStringLiteral("Ola je truskawki.json")));

        // No extra words and no orders: no file.
        whenSentenceDialogShows([](SentenceDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("EDodatkowe"))->clear();
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        });
        click("BZmien");
        // Once the orders have gone with the last sentence and the extra words are cleared, the
        // data has nothing left to hold, and its file is removed instead of being written empty.
        QCOMPARE(filesIn(library), (QStringList{"Ola je jabłka.jpg"}));
    }

    // A data file the editor cannot read is told of and left as it is; the
    // picture is neither refused nor stopped, and renaming takes the file
    // along unchanged.
    void aDamagedDataFileIsToldOfNeverInTheWay()
    {
        writeFile(library + QStringLiteral("/Kot.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        writeFile(library + QStringLiteral("/Kot.json"), "{zepsute");
        window->library().refresh();
        QListWidgetItem *item = itemOf(QStringLiteral("Kot.jpg"));
        QVERIFY(item->text().contains(QStringLiteral("dane obrazka nieużywane")));
        QVERIFY2(item->toolTip().contains(QStringLiteral("uszkodzony")), qPrintable(item->toolTip()));
        QVERIFY(!window->findChild<QLabel *>(QStringLiteral("LOstrzezenie"))->isVisible());
        window->selectPicture(QStringLiteral("Kot.jpg"));
        // Set to the value that fails, so that the check after the click also catches a dialog
        // that did not show.
        bool editable = true;
        QString told;
        whenSentenceDialogShows([&](SentenceDialog *dialog) {
            editable = dialog->findChild<QLineEdit *>(QStringLiteral("EDodatkowe"))->isEnabled();
            told = dialog->findChild<QLabel *>(QStringLiteral("LDaneProblem"))->text();
            typeSentence(dialog, QStringLiteral("Duży kot"));
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        });
        click("BZmien");
        QVERIFY(!editable);
        QVERIFY2(told.contains(QStringLiteral("Plik zostaje bez zmian")), qPrintable(told));
        QCOMPARE(filesIn(library), (QStringList{"Duży kot.jpg", "Duży kot.json"}));
        // The bytes are compared, not just the name: writing the file anew from what was read
        // would lose what its owner might still repair.
        QCOMPARE(readFile(library + QStringLiteral("/Duży kot.json")), QByteArray("{zepsute"));
    }

    void removingMovesPictureAndRecordingToTheTrash()
    {
        writeFile(library + QStringLiteral("/Słońce świeci.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        writeFile(library + QStringLiteral("/Słońce świeci.wav"), someWav());
        window->library().refresh();
        window->selectPicture(QStringLiteral("Słońce świeci.jpg"));
        // Used up in order, one for each press: the first is turned down and both files stay, the
        // second is confirmed.
        desk->answers = {false, true};
        click("BUsun");
        QCOMPARE(filesIn(library).size(), 2);  // not confirmed
        click("BUsun");
        QVERIFY(filesIn(library).isEmpty());
        const QStringList trashed = filesIn(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files"));
        QVERIFY2(trashed.contains(QStringLiteral("Słońce świeci.jpg")) && trashed.contains(QStringLiteral("Słońce świeci.wav")),
                 qPrintable(trashed.join(QLatin1Char(','))));
        // With its last picture gone, the window shows the text for an empty library.
        QVERIFY(window->findChild<QLabel *>(QStringLiteral("LPusto"))->isVisible());
    }

    void aWriteFailingHalfWayLeavesTheLibraryAsItWas()
    {
        const QByteArray old = jpegBytes(markedPicture(QSize(80, 60)));
        writeFile(library + QStringLiteral("/Kot.jpg"), old);
        window->library().refresh();
        window->library().setWriter(std::make_unique<FullDisk>());
        const QStringList before = filesIn(library);

        // A new picture, and a replacement of an existing one.
        desk->photos = {photo(QStringLiteral("a.jpg"), QSize(3000, 2000)), photo(QStringLiteral("b.jpg"), QSize(3000, 2000))};
        desk->answers = {true};
        answerSentences({QStringLiteral("Pies"), QStringLiteral("Kot")});
        click("BDodaj");
        QCOMPARE(desk->questions.size(), 1);  // may "Kot" be replaced?
        QCOMPARE(desk->messages.size(), 2);
        for (const QString &message : std::as_const(desk->messages))
            QVERIFY2(message.contains(QStringLiteral("Na dysku zabrakło miejsca")), qPrintable(message));
        QCOMPARE(desk->kinds, (QList<MessageKind>{MessageKind::Failure, MessageKind::Failure}));
        QCOMPARE(filesIn(library), before);
        QCOMPARE(readFile(library + QStringLiteral("/Kot.jpg")), old);

        // A recording fails the same way.
        window->selectPicture(QStringLiteral("Kot.jpg"));
        desk->recording = QByteArray(600 * 1024, 'x');
        click("BNagraj");
        QCOMPARE(filesIn(library), before);
        QCOMPARE(readFile(library + QStringLiteral("/Kot.jpg")), old);
    }

    void aPhotoThatCannotBeReadIsReported()
    {
        const QString broken = root.filePath(QStringLiteral("zdjecia/zepsute.jpg"));
        QDir().mkpath(QFileInfo(broken).absolutePath());
        writeFile(broken, "to nie jest zdjęcie");
        desk->photos = {broken};
        click("BDodaj");
        QCOMPARE(desk->messages.size(), 1);
        QVERIFY(desk->messages.first().contains(QStringLiteral("Nie udało się odczytać zdjęcia „zepsute.jpg”")));
        QCOMPARE(desk->kinds, QList<MessageKind>{MessageKind::Failure});
        QVERIFY(filesIn(library).isEmpty());
    }

    // The first two rows are refused for the size they declare, which is known before the pixels
    // are decoded: 40000 × 40000 is 1600 million pixels, 30000 × 20000 is 600 million. The others
    // declare an ordinary size and lack some of their data.
    void aPhotoWithTooManyPixelsOrCutShortIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told");
        QTest::newRow("PNG of 40000 × 40000") << pngClaiming(QSize(40000, 40000))
                                              << "Zdjęcie „zdjęcie” jest za duże: 40000 × 40000 pikseli, czyli 1600 Mpx";
        QTest::newRow("JPEG of 30000 × 20000") << hostile::bombJpeg(QSize(30000, 20000), false)
                                               << "Zdjęcie „zdjęcie” jest za duże: 30000 × 20000 pikseli, czyli 600 Mpx";
        const QByteArray jpeg = jpegBytes(markedPicture(QSize(1200, 900)));
        QTest::newRow("JPEG cut at two thirds") << jpeg.left(jpeg.size() * 2 / 3) << "Zdjęcie „zdjęcie” jest niekompletne";
        // Here only the last two bytes are missing, the marker that ends a JPEG. A decoder may
        // still give a full picture from the rest, so the editor has to notice the missing end
        // itself.
        const QByteArray progressive = hostile::jpeg(QSize(1200, 900), {.progressive = true});
        QTest::newRow("progressive JPEG without its end") << progressive.left(progressive.size() - 2)
                                                          << "Zdjęcie „zdjęcie” jest niekompletne";
        QTest::newRow("PNG cut short") << hostile::encoded(markedPicture(QSize(1200, 900)), "png").left(400)
                                       << "Nie udało się odczytać zdjęcia „zdjęcie”";
    }

    void aPhotoWithTooManyPixelsOrCutShortIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        const QByteArray kot = jpegBytes(markedPicture(QSize(80, 60)));
        writeFile(library + QStringLiteral("/Kot.jpg"), kot);
        window->library().refresh();
        // The name has no suffix, so the same source serves PNG and JPEG rows, and the kind of
        // file has to be recognised by its content.
        const QString source = root.filePath(QStringLiteral("zdjecia/zdjęcie"));
        QDir().mkpath(QFileInfo(source).absolutePath());
        writeFile(source, bytes);

        SentenceDialogCounter dialogs;
        desk->photos = {source};
        click("BDodaj");
        QCOMPARE(desk->messages.size(), 1);
        QVERIFY2(desk->messages.first().startsWith(told), qPrintable(desk->messages.first()));
        QCOMPARE(dialogs.shown, 0);  // refused before its sentence is asked for
        QCOMPARE(filesIn(library), QStringList{QStringLiteral("Kot.jpg")});
        // The picture already in the library is untouched by the refusal of another.
        QCOMPARE(readFile(library + QStringLiteral("/Kot.jpg")), kot);
    }

    void theWindowKeepsTurningWhileAPhotoIsRead()
    {
        // A photo whose bytes come slowly, as from a slow network folder:
        // here a pipe, which the test feeds only once the window has shown
        // that it is reading it. Meanwhile the window's timers run.
        const QString pipe = root.filePath(QStringLiteral("zdjecia/Powoli.jpg"));
        QDir().mkpath(QFileInfo(pipe).absolutePath());
        // A file or pipe left under this name would make mkfifo() fail.
        QFile::remove(pipe);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QByteArray bytes = jpegBytes(markedPicture(QSize(800, 600)));
        // The usual size of a pipe's buffer on Linux. Bytes that fit it are written in one go, so
        // feeding from the window's own thread does not stop its event loop, which is the very
        // thing under test.
        QVERIFY(bytes.size() < 65536);
        PipeFeeder feeder(pipe, bytes);

        int ticks = 0;
        int ticksWhileWaiting = 0;
        bool fedByTheWindowsLoop = false;
        QString waitingText;
        QTimer ticker;
        ticker.setInterval(5);
        // Runs inside the event loop that keeps turning while the click is being handled. It feeds
        // the pipe only once the waiting dialog is visible, so the photo cannot be finished before
        // the window has shown that it waits.
        connect(&ticker, &QTimer::timeout, &ticker, [&] {
            ++ticks;
            auto *waiting = window->findChild<QProgressDialog *>(QStringLiteral("DWczytywanie"));
            if (feeder.fed() || !waiting || !waiting->isVisible())
                return;
            ticksWhileWaiting = ticks;
            waitingText = waiting->labelText();
            // True only when this call did the feeding. Had the loop stood still, the guard would
            // have fed the pipe after its minute, and this would stay false.
            fedByTheWindowsLoop = feeder.feed();
        });
        ticker.start();
        desk->photos = {pipe};
        answerSentence(QStringLiteral("Pies biegnie"));
        click("BDodaj");
        ticker.stop();

        QVERIFY2(fedByTheWindowsLoop, "the window's timer ran while the photo was being read");
        // More than one tick before the feeding shows that the loop went round repeatedly while
        // the reading waited for its bytes.
        QVERIFY(ticksWhileWaiting > 1);
        QVERIFY2(waitingText.contains(QStringLiteral("Wczytywanie zdjęcia „Powoli.jpg”")), qPrintable(waitingText));
        QVERIFY(desk->messages.isEmpty());
        const QImage added(library + QStringLiteral("/Pies biegnie.jpg"));
        QCOMPARE(added.size(), QSize(800, 600));
        QVERIFY(added.pixelColor(20, 20).blue() > 200);
    }

    void givingUpAPhotoBeingReadAddsNothing()
    {
        const QString pipe = root.filePath(QStringLiteral("zdjecia/Nigdy.jpg"));
        QDir().mkpath(QFileInfo(pipe).absolutePath());
        QFile::remove(pipe);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        PipeFeeder feeder(pipe, jpegBytes(markedPicture(QSize(800, 600))));

        bool gaveUp = false;
        QTimer ticker;
        ticker.setInterval(5);
        connect(&ticker, &QTimer::timeout, &ticker, [&] {
            auto *waiting = window->findChild<QProgressDialog *>(QStringLiteral("DWczytywanie"));
            if (gaveUp || !waiting || !waiting->isVisible())
                return;
            // Set before the button is pressed, so that a tick arriving while the press is handled
            // does not press again.
            gaveUp = true;
            QTest::mouseClick(waiting->findChild<QPushButton *>(), Qt::LeftButton);
        });
        ticker.start();
        SentenceDialogCounter dialogs;
        // Given up, the photos after it are not asked about either.
        desk->photos = {pipe, photo(QStringLiteral("Kot.jpg"), QSize(200, 100))};
        click("BDodaj");
        ticker.stop();
        QVERIFY(gaveUp);
        QCOMPARE(dialogs.shown, 0);
        QVERIFY(desk->messages.isEmpty());

        // The photo still being read is read to its end and dropped.
        QVERIFY(feeder.feed());
        // Two steps, in this order: first the background reading ends, then the events it may have
        // posted to the window are delivered. Only after both does the lack of a dialog and of a
        // new file show that the late result was dropped.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.shown, 0);
        QVERIFY(filesIn(library).isEmpty());
    }

    void aCutPictureInTheLibraryShowsAsOneThatCannotBeShown()
    {
        // A square picture fitted into 200 × 150 is 150 wide, which leaves 25 pixels clear at each
        // side. The probe at x = 5 therefore meets the canvas and not the picture.
        const QByteArray jpeg = jpegBytes(markedPicture(QSize(600, 600)));
        writeFile(library + QStringLiteral("/Ucięty.jpg"), jpeg.left(jpeg.size() * 2 / 3));
        writeFile(library + QStringLiteral("/Cały.jpg"), jpeg);
        window->library().refresh();
        // The thumbnail's canvas, left of the centred square picture: the
        // grey of a picture that cannot be shown, and clear for a whole one.
        auto leftEdge = [this](const char *fileName) {
            return itemOf(QString::fromUtf8(fileName))->icon().pixmap(ThumbnailSize).toImage().pixelColor(5, 5);
        };
        QTRY_COMPARE(leftEdge("Ucięty.jpg"), QColor(0xdd, 0xdd, 0xdd));
        QTRY_COMPARE(leftEdge("Cały.jpg").alpha(), 0);
    }

    void aFolderWithoutTheRightToWriteIsReported()
    {
        if (::geteuid() == 0)
            QSKIP("root writes everywhere; the unprivileged run covers it");
        // Reading and entering remain allowed, so the library can still be shown and only the
        // writing fails.
        QFile::setPermissions(library, QFile::ReadOwner | QFile::ExeOwner);
        desk->photos = {photo(QStringLiteral("c.jpg"), QSize(200, 100))};
        answerSentence(QStringLiteral("Kot"));
        click("BDodaj");
        // Given back before the first check, since a failed check leaves the test at once, and
        // init() could not empty a folder without the right to write.
        QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(desk->messages.size(), 1);
        QVERIFY(desk->messages.first().contains(QStringLiteral("Brak uprawnień do zapisu")));
        QVERIFY(filesIn(library).isEmpty());
    }

    void aKeptRecordingIsSavedUnderThePicturesName()
    {
        writeFile(library + QStringLiteral("/Pies.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        window->library().refresh();
        window->selectPicture(QStringLiteral("Pies.jpg"));
        desk->recording = someWav();
        click("BNagraj");
        QCOMPARE(readFile(library + QStringLiteral("/Pies.wav")), someWav());
        QVERIFY(itemOf(QStringLiteral("Pies.jpg"))->text().contains(QStringLiteral("z nagraniem")));
        // A recording made without word timings must not be listed as having them.
        QVERIFY(!itemOf(QStringLiteral("Pies.jpg"))->text().contains(QStringLiteral("czasami wyrazów")));
    }

    // A take kept with its word timings (the computer's voice) saves them
    // in the picture's data file, and the list says that the recording has
    // them; a take without (the microphone's) takes the old ones away.
    void aKeptTakesTimingsAreSavedAndShown()
    {
        writeFile(library + QStringLiteral("/Pies biega.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        window->library().refresh();
        window->selectPicture(QStringLiteral("Pies biega.jpg"));
        // One second of sound, in agreement with the 1000 ms and the two spans of the timings, one
        // for each word of the sentence.
        const Take second{8000, std::vector<qint16>(8000, 1000)};
        desk->recording = encodeWav(second);
        desk->recordingTimings = WordTimings{1000, {{0, 400}, {400, 1000}}};
        click("BNagraj");
        const QString picture = library + QStringLiteral("/Pies biega.jpg");
        std::optional<PictureExtras> written = loadPictureExtras(picture, QStringLiteral("Pies biega.jpg"));
        QVERIFY(written && written->wordTimings);
        QCOMPARE(*written->wordTimings, *desk->recordingTimings);
        QListWidgetItem *item = itemOf(QStringLiteral("Pies biega.jpg"));
        QVERIFY2(item->text().contains(QStringLiteral("z nagraniem i czasami wyrazów")), qPrintable(item->text()));
        // The data file exists now but holds timings alone. The list tells of these along with the
        // recording and does not announce other picture data that is not there.
        QVERIFY2(!item->text().contains(QStringLiteral("dane obrazka")), qPrintable(item->text()));
        QVERIFY(item->toolTip().contains(QStringLiteral("czasy wyrazów")));

        desk->answers = {true};  // record again
        desk->recordingTimings.reset();
        click("BNagraj");
        // The old spans belong to the replaced sound. They were all the data file held, so the
        // file goes too.
        QVERIFY(!QFileInfo::exists(library + QStringLiteral("/Pies biega.json")));
        QVERIFY(!itemOf(QStringLiteral("Pies biega.jpg"))->text().contains(QStringLiteral("czasami wyrazów")));
    }

    // A take kept with its timings for a picture whose data file cannot be
    // read: the recording is saved, the timings are not (the file is never
    // written over), and the message says so with a warning.
    void aTakeWhoseTimingsCannotBeSavedIsAPartialSuccess()
    {
        writeFile(library + QStringLiteral("/Pies biega.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        writeFile(library + QStringLiteral("/Pies biega.json"), "{zepsute");
        window->library().refresh();
        window->selectPicture(QStringLiteral("Pies biega.jpg"));
        desk->recording = encodeWav(Take{8000, std::vector<qint16>(8000, 1000)});
        desk->recordingTimings = WordTimings{1000, {{0, 400}, {400, 1000}}};
        click("BNagraj");
        QVERIFY(QFileInfo::exists(library + QStringLiteral("/Pies biega.wav")));
        QCOMPARE(readFile(library + QStringLiteral("/Pies biega.json")), QByteArray("{zepsute"));
        QCOMPARE(desk->messages.size(), 1);
        QVERIFY2(desk->messages.first().contains(QStringLiteral("Czasów wyrazów nie zapisano")),
                 qPrintable(desk->messages.first()));
        QCOMPARE(desk->kinds, QList<MessageKind>{MessageKind::Partial});
    }

    // What there is no need to do is no failure; what cannot be done is.
    void nothingToDoIsToldAsInformationAndRefusalsAsFailures()
    {
        // Ćwicz on a library without photos.
        click("BCwicz");
        QVERIFY2(desk->messages.value(0).startsWith(QStringLiteral("W bibliotece nie ma jeszcze zdjęć")),
                 qPrintable(desk->messages.value(0)));
        QCOMPARE(desk->kinds, QList<MessageKind>{MessageKind::Failure});

        // The computer's voice where every picture has a recording.
        writeFile(library + QStringLiteral("/Pies.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        writeFile(library + QStringLiteral("/Pies.wav"), someWav());
        window->library().refresh();
        window->findChild<QAction *>(QStringLiteral("AGlosWszystkim"))->trigger();
        QCOMPARE(desk->messages.value(1), QStringLiteral("Każde zdjęcie w tej bibliotece ma już nagranie."));
        QCOMPARE(desk->kinds.value(1), MessageKind::Success);
    }

    // The desktop's message box shows the kind's icon: information,
    // warning, critical.
    void theMessageBoxShowsTheIconOfItsKind_data()
    {
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::newRow("success") << MessageKind::Success << QMessageBox::Information;
        QTest::newRow("partial") << MessageKind::Partial << QMessageBox::Warning;
        QTest::newRow("failure") << MessageKind::Failure << QMessageBox::Critical;
    }

    void theMessageBoxShowsTheIconOfItsKind()
    {
        QFETCH(MessageKind, kind);
        QFETCH(QMessageBox::Icon, icon);
        EditorDesk real;
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        QString text;
        QString caption;
        whenDialogShows<QMessageBox>([&](QMessageBox *box) {
            shown = box->icon();
            text = box->text();
            caption = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        });
        real.tell(window, QStringLiteral("Zapisano."), kind);
        QCOMPARE(shown, icon);
        QCOMPARE(text, QStringLiteral("Zapisano."));
        QCOMPARE(caption, QStringLiteral("Zdaniomat"));
    }

    void computerVoiceForEveryPictureWithoutARecording_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("wszystkie") << false;
        QTest::newRow("Anuluj") << true;
    }

    // "Głos komputera dla wszystkich bez nagrania" reads each picture
    // without a recording in turn, saves it with its word timings and lets
    // it be heard; "Anuluj" lets the picture being read finish and stops.
    // A picture with a recording keeps it. The summary says what was made.
    void computerVoiceForEveryPictureWithoutARecording()
    {
        QFETCH(bool, cancelled);
        if (!ComputerVoice::available())
            QSKIP("espeak-ng is not installed");
        const QByteArray jpeg = jpegBytes(markedPicture(QSize(80, 60)));
        for (const char *name : {"2 + 2 = 4.jpg", "Kot śpi.jpg", "Pies.jpg"})
            writeFile(library + u'/' + QString::fromUtf8(name), jpeg);
        writeFile(library + QStringLiteral("/Pies.wav"), someWav());
        window->library().refresh();

        auto *action = window->findChild<QAction *>(QStringLiteral("AGlosWszystkim"));
        QVERIFY(action);
        action->trigger();
        QPointer<QProgressDialog> progress = window->findChild<QProgressDialog *>(QStringLiteral("DGlosKomputera"));
        QVERIFY(progress && progress->isVisible());
        QCOMPARE(progress->maximum(), 2);
        QVERIFY(!action->isEnabled());
        if (cancelled) {
            auto *button = progress->findChild<QPushButton *>();
            QVERIFY(button && button->text() == QStringLiteral("Anuluj"));
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QTRY_COMPARE_WITH_TIMEOUT(desk->messages.size(), 1, 60000);
        QVERIFY(!progress);
        QVERIFY(action->isEnabled());

        const QString summary = desk->messages.first();
        const int made = cancelled ? 1 : 2;
        QVERIFY2(summary.contains(cancelled ? QStringLiteral("Głos komputera nagrał 1 zdanie.")
                                            : QStringLiteral("Głos komputera nagrał 2 zdania.")),
                 qPrintable(summary));
        QCOMPARE(summary.contains(QStringLiteral("Przerwano: 1 zdanie nadal bez nagrania.")), cancelled);
        // All made: the information icon; given up half way: a warning.
        QCOMPARE(desk->kinds, QList<MessageKind>{cancelled ? MessageKind::Partial : MessageKind::Success});
        QCOMPARE(desk->listenedMs.size(), made);
        // Each picture made whole: its recording with its timings.
        QStringList expected{"2 + 2 = 4.jpg", "2 + 2 = 4.json", "2 + 2 = 4.wav", "Kot śpi.jpg", "Pies.jpg", "Pies.wav"};
        if (!cancelled)
            expected << "Kot śpi.json" << "Kot śpi.wav";
        expected.sort();
        QCOMPARE(filesIn(library), expected);
        QCOMPARE(readFile(library + QStringLiteral("/Pies.wav")), someWav());
        const std::optional<PictureExtras> sum =
            loadPictureExtras(library + QStringLiteral("/2 + 2 = 4.jpg"), QStringLiteral("2 + 2 = 4.jpg"));
        QVERIFY(sum && sum->wordTimings);
        QCOMPARE(sum->wordTimings->words.size(), 5);
        QCOMPARE(qint64(sum->wordTimings->recordingMs), desk->listenedMs.first());
        QVERIFY(itemOf(QStringLiteral("2 + 2 = 4.jpg"))->text().contains(QStringLiteral("czasami wyrazów")));
    }

    void filesAddedBySomeoneElseShowToo()
    {
        QVERIFY(filesIn(library).isEmpty());
        writeFile(library + QStringLiteral("/Pies.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        // There is no refresh() here: the window has to notice by itself what another program did
        // to the folder, so both changes are waited for.
        QTRY_VERIFY(itemOf(QStringLiteral("Pies.jpg")));
        QVERIFY(QFile::remove(library + QStringLiteral("/Pies.jpg")));
        QTRY_VERIFY(!itemOf(QStringLiteral("Pies.jpg")));
    }

    void practiseStartsTheExerciseWhereItFindsTheLibraryAsZasoby()
    {
        writeFile(library + QStringLiteral("/Pies.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        window->library().refresh();
        click("BCwicz");
        // The exercise looks for a folder called "Zasoby" where it is started. This library
        // already has that name, so the start is in its parent folder and nothing has to be
        // prepared.
        QCOMPARE(desk->started, QStringList{QStringLiteral("/opt/cwiczenie|") + root.path()});

        // A library of another name: a folder of the editor's own where
        // "Zasoby" leads to it.
        const QString other = root.filePath(QStringLiteral("Zwierzęta"));
        QDir().mkpath(other);
        writeFile(other + QStringLiteral("/Kot.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        window->openLibrary(other);
        click("BCwicz");
        QCOMPARE(desk->started.size(), 2);
        const QString folder = desk->started.last().section(QLatin1Char('|'), 1);
        QVERIFY(folder.startsWith(root.filePath(QStringLiteral("robocze"))));
        // Listing through "Zasoby" shows the pictures of the other library, which proves where the
        // link leads.
        QCOMPARE(filesIn(folder + QStringLiteral("/Zasoby")), QStringList{QStringLiteral("Kot.jpg")});
    }

    // A picture named like a feedback sound ("oklaski.jpg", made by hand)
    // is marked, and no change to it ever touches the feedback sounds.
    void namesOfFeedbackSoundsNeverTakeTheSounds()
    {
        const QByteArray applause = readFile(QStringLiteral(ZD_SAMPLE_LIBRARY "/oklaski.wav"));
        const QByteArray wrong = readFile(QStringLiteral(ZD_SAMPLE_LIBRARY "/zle.wav"));
        writeFile(library + QStringLiteral("/oklaski.wav"), applause);
        writeFile(library + QStringLiteral("/zle.wav"), wrong);
        const QByteArray jpeg = jpegBytes(markedPicture(QSize(80, 60)));
        writeFile(library + QStringLiteral("/oklaski.jpg"), jpeg);
        // The capital letter is deliberate: "Zle.jpg" has to be matched with "zle.wav" regardless
        // of case.
        writeFile(library + QStringLiteral("/Zle.jpg"), jpeg);
        window->library().refresh();
        QVERIFY(itemOf(QStringLiteral("oklaski.jpg"))->text().contains(QStringLiteral("nazwa dźwięku biblioteki")));
        QVERIFY(itemOf(QStringLiteral("Zle.jpg"))->toolTip().contains(QStringLiteral("Tak nazywa się dźwięk biblioteki")));

        window->selectPicture(QStringLiteral("oklaski.jpg"));
        desk->recording = someWav();
        click("BNagraj");
        // Recording is refused with a message, because the file it would write, "oklaski.wav", is
        // the library's applause.
        QCOMPARE(desk->messages.size(), 1);
        QVERIFY(desk->messages.first().contains(QStringLiteral("nie może mieć nagrania")));

        window->selectPicture(QStringLiteral("Zle.jpg"));
        answerSentence(QStringLiteral("Zły pies"));
        click("BZmien");
        window->selectPicture(QStringLiteral("oklaski.jpg"));
        desk->answers = {true};
        click("BUsun");
        // Renaming and removing normally take a picture's recording along. Here both sounds stay
        // where they were, since they belong to the library and not to the pictures that share
        // their names.
        QCOMPARE(filesIn(library), (QStringList{"Zły pies.jpg", "oklaski.wav", "zle.wav"}));
        QCOMPARE(readFile(library + QStringLiteral("/oklaski.wav")), applause);
        QCOMPARE(readFile(library + QStringLiteral("/zle.wav")), wrong);
        QCOMPARE(desk->questions.last(), QStringLiteral("Przenieść zdjęcie „oklaski” do kosza?"));
    }

    // A library made by hand without the feedback sounds says so, and
    // takes them from the program's own library with one click.
    void aLibraryWithoutFeedbackSoundsOffersThem()
    {
        // Only the applause is missing, and the other sound differs from the program's own, so the
        // test can tell filling a gap from overwriting.
        writeFile(library + QStringLiteral("/zle.wav"), someWav());
        window->library().refresh();
        auto *bar = window->findChild<QWidget *>(QStringLiteral("FDzwieki"));
        QVERIFY(bar->isVisible());
        QVERIFY(window->findChild<QLabel *>(QStringLiteral("LDzwieki"))->text().contains(QStringLiteral("oklaski.wav")));
        click("BDzwieki");
        QCOMPARE(readFile(library + QStringLiteral("/oklaski.wav")), readFile(QStringLiteral(ZD_SAMPLE_LIBRARY "/oklaski.wav")));
        QCOMPARE(readFile(library + QStringLiteral("/zle.wav")), someWav());  // the library's own stays
        QVERIFY(!bar->isVisible());
        QVERIFY(desk->messages.isEmpty());
    }

    // Photos added from a folder bring their recordings along when they
    // keep the sentence they are named after.
    void aPhotosRecordingComesAlong()
    {
        const QString named = photo(QStringLiteral("Kot na płocie.jpg"), QSize(300, 200));
        writeFile(QFileInfo(named).path() + QStringLiteral("/Kot na płocie.wav"), someWav());
        const QString renamed = photo(QStringLiteral("Pies.jpg"), QSize(300, 200));
        writeFile(QFileInfo(renamed).path() + QStringLiteral("/Pies.wav"), someWav());
        desk->photos = {named, renamed};
        // The first answer keeps the photo's name and the second changes it. "Pies.wav" says the
        // old sentence, so it is left behind.
        answerSentences({QStringLiteral("Kot na płocie"), QStringLiteral("Duży pies")});
        click("BDodaj");
        QCOMPARE(filesIn(library), (QStringList{"Duży pies.jpg", "Kot na płocie.jpg", "Kot na płocie.wav"}));
        QCOMPARE(readFile(library + QStringLiteral("/Kot na płocie.wav")), someWav());
        QVERIFY(itemOf(QStringLiteral("Kot na płocie.jpg"))->text().contains(QStringLiteral("z nagraniem")));
    }

    // Names written otherwise than the editor writes them are marked and
    // put right with one click, recordings along: a space before ".jpg"
    // (a lone "." in the exercise), letters decomposed by another system.
    void untidyNamesArePutRightInOneClick()
    {
        const QByteArray jpeg = jpegBytes(markedPicture(QSize(80, 60)));
        // Kept composed, with one character for each Polish letter. The decomposed form looks the
        // same but has other bytes, so on a disk that compares bytes they are two names.
        const QString zolw = QStringLiteral("Żółw je sałatę");
        writeFile(library + QStringLiteral("/Kot .jpg"), jpeg);
        writeFile(library + QStringLiteral("/Kot .wav"), someWav());
        // The picture is decomposed and its recording composed, so the two can be paired only by
        // comparing the names in one common form.
        writeFile(library + QLatin1Char('/') + zolw.normalized(QString::NormalizationForm_D) + QStringLiteral(".jpg"), jpeg);
        writeFile(library + QLatin1Char('/') + zolw + QStringLiteral(".wav"), someWav());
        window->library().refresh();
        QVERIFY(itemOf(QStringLiteral("Kot .jpg"))->text().contains(QStringLiteral("spacja na końcu nazwy")));
        // The decomposed name's recording is its own.
        QVERIFY(itemOf(zolw.normalized(QString::NormalizationForm_D) + QStringLiteral(".jpg"))
                    ->text()
                    .contains(QStringLiteral("z nagraniem")));
        auto *bar = window->findChild<QWidget *>(QStringLiteral("FNazwy"));
        QVERIFY(bar->isVisible());
        click("BPopraw");
        // Both pairs end up under the composed names without the extra space. Every picture still
        // has its recording, and no file remains under an old name.
        QCOMPARE(filesIn(library), (QStringList{"Kot.jpg", "Kot.wav", zolw + ".jpg", zolw + ".wav"}));
        QVERIFY(!bar->isVisible());
        QVERIFY(desk->messages.isEmpty());
        QVERIFY(itemOf(QStringLiteral("Kot.jpg"))->text().contains(QStringLiteral("z nagraniem")));
    }

    // While a sentence is recorded, a file manager renames or removes its
    // picture: the recording goes to the picture under its new name, or
    // nowhere; never under the old name.
    void aRecordingFollowsItsPicture_data()
    {
        QTest::addColumn<QString>("meanwhile");  // the picture's new name, or empty: removed
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("told");
        QTest::addColumn<MessageKind>("kind");
        QTest::newRow("renamed") << "Duży pies.jpg" << QStringList{"Duży pies.jpg", "Duży pies.wav", "Kot.jpg"}
                                 << "ma teraz nazwę „Duży pies”" << MessageKind::Success;
        QTest::newRow("removed") << "" << QStringList{"Kot.jpg"} << "nagrania nie zapisano" << MessageKind::Failure;
    }

    void aRecordingFollowsItsPicture()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, after);
        QFETCH(QString, told);
        QFETCH(MessageKind, kind);
        writeFile(library + QStringLiteral("/Pies.jpg"), jpegBytes(markedPicture(QSize(80, 60))));
        writeFile(library + QStringLiteral("/Kot.jpg"), jpegBytes(markedPicture(QSize(60, 80))));
        window->library().refresh();
        window->selectPicture(QStringLiteral("Pies.jpg"));
        desk->recording = someWav();
        desk->whileRecording = [&] {
            if (meanwhile.isEmpty())
                QFile::remove(library + QStringLiteral("/Pies.jpg"));
            else
                QFile::rename(library + QStringLiteral("/Pies.jpg"), library + QLatin1Char('/') + meanwhile);
        };
        click("BNagraj");
        QCOMPARE(filesIn(library), after);
        QCOMPARE(desk->messages.size(), 1);
        QVERIFY2(desk->messages.first().contains(told), qPrintable(desk->messages.first()));
        QCOMPARE(desk->kinds, QList<MessageKind>{kind});
    }

    void practiseNeverStartsOnAnotherUsersPictures_data()
    {
        QTest::addColumn<QString>("plant");  // what the second user left at the scratch folder's name
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("their folder with their link") << "folder 0755";
        QTest::newRow("their folder open to all with their link") << "folder 0777";
        QTest::newRow("their link to their folder") << "link";
        QTest::newRow("their link to nothing") << "dangling link";
    }

    // Without a session runtime folder the scratch folder lies in the
    // system's temporary folder, which every user may write in (1777): a
    // second user who made its name first, as a folder or a link, with a
    // "Zasoby" of their own pictures where the library's would be, never
    // gets the exercise started there. The editor says why, and leaves
    // what they made as it was.
    void practiseNeverStartsOnAnotherUsersPictures()
    {
        QFETCH(QString, plant);
        if (plant != QLatin1String("nothing")) {
            // Acting as a second user takes rights that an ordinary run may lack. The row without
            // one needs none and is run everywhere.
            const QString why = cannotActAsOtherUsers();
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
        }
        // The library, and the name of its working folder as the editor gives it.
        QTemporaryDir mine;
        QVERIFY(mine.isValid());
        const QString animals = mine.filePath(QStringLiteral("Zwierzęta"));
        // The working folder's name is learned from a first start in the usual scratch folder. The
        // second user's folder needs the same name below, or the editor would not come across it
        // and the test would prove nothing.
        const QString key = QFileInfo(practiseOnNewLibrary(animals)).fileName();
        QVERIFY(!key.isEmpty());

        // A system temporary folder as on a shared computer, in a folder every user can pass.
        QTemporaryDir machine;
        QVERIFY(machine.isValid());
        // A temporary folder is made for its owner alone. With 0711 other users can pass through
        // it to "tmp" but not list it.
        QCOMPARE(::chmod(QFile::encodeName(machine.path()).constData(), 0711), 0);
        const QString tmp = machine.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(tmp));
        QCOMPARE(::chmod(QFile::encodeName(tmp).constData(), 01777), 0);
        // Asked for without a session runtime folder, so the answer has to lie directly in the
        // shared temporary folder, as the next check confirms.
        const QString scratch = editorScratchFolder(QString(), tmp);
        QCOMPARE(QFileInfo(scratch).absolutePath(), tmp);

        if (plant != QLatin1String("nothing")) {
            const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            const auto asThem = [&](const QStringList &command) {
                return runAsUser(kNobody, command, tmp, env);
            };
            // Their own pictures, and the folder their "Zasoby" is in.
            const QString picture = machine.filePath(QStringLiteral("obcy.jpg"));
            writeFile(picture, jpegBytes(markedPicture(QSize(40, 30))));
            // The second user copies this picture, so it has to be readable by others whatever the
            // rights it was created with.
            QCOMPARE(::chmod(QFile::encodeName(picture).constData(), 0644), 0);
            const QString theirs = tmp + QStringLiteral("/cudze obrazki");
            QCOMPARE(asThem({QStringLiteral("mkdir"), theirs}), 0);
            QCOMPARE(asThem({QStringLiteral("cp"), picture, theirs + QStringLiteral("/Obcy.jpg")}), 0);
            // For the "folder" rows the second user's folder takes the scratch folder's name
            // itself. For the links it lies elsewhere, and only the link takes that name.
            const QString theirFolder = plant.startsWith(QLatin1String("folder"))
                                            ? scratch
                                            : tmp + QStringLiteral("/cudzy katalog");
            const QString mode = plant == QLatin1String("folder 0777") ? QStringLiteral("0777") : QStringLiteral("0755");
            // One command makes the folder and the working folder in it, the outer one first, both
            // with the rights the row asks for.
            QCOMPARE(asThem({QStringLiteral("mkdir"), QStringLiteral("-m"), mode, theirFolder,
                             theirFolder + QLatin1Char('/') + key}),
                     0);
            QCOMPARE(asThem({QStringLiteral("ln"), QStringLiteral("-s"), theirs,
                             theirFolder + QLatin1Char('/') + key + QStringLiteral("/Zasoby")}),
                     0);
            if (plant == QLatin1String("link"))
                QCOMPARE(asThem({QStringLiteral("ln"), QStringLiteral("-s"), theirFolder, scratch}), 0);
            else if (plant == QLatin1String("dangling link"))
                QCOMPARE(asThem({QStringLiteral("ln"), QStringLiteral("-s"), tmp + QStringLiteral("/nie ma"), scratch}), 0);
            // Checks the preparation: what stands under the name belongs to the second user. The
            // entry itself is examined, so for a link it is the link's owner and not its target's.
            QVERIFY2(lstatLine(scratch).contains(QStringLiteral(" owner %1 ").arg(kNobody)), qPrintable(lstatLine(scratch)));
        }
        // Taken after the second user's work and before the editor's, so any difference found
        // later is the editor's doing.
        const auto before = snapshot(tmp);

        // A second window with the scratch folder in question. The library has to be opened again,
        // as the new window has none.
        makeWindow(scratch);
        window->openLibrary(animals);
        click("BCwicz");

        if (plant == QLatin1String("nothing")) {
            // The scratch folder is made, the user's alone, and the exercise
            // finds the library there.
            const QString folder = scratch + QLatin1Char('/') + key;
            QCOMPARE(desk->started, QStringList{QStringLiteral("/opt/cwiczenie|") + folder});
            QVERIFY(desk->messages.isEmpty());
            for (const QString &made : {scratch, folder}) {
                // lstat() does not follow links, and the whole mode is compared, with the kind of
                // file in it: a link to a suitable folder would fail, and so would rights wider
                // than 0700.
                struct stat st {};
                QCOMPARE(::lstat(QFile::encodeName(made).constData(), &st), 0);
                QCOMPARE(st.st_mode, mode_t(S_IFDIR | 0700));
                QCOMPARE(st.st_uid, ::geteuid());
            }
            QCOMPARE(QFile::symLinkTarget(folder + QStringLiteral("/Zasoby")), animals);
            QCOMPARE(filesIn(folder + QStringLiteral("/Zasoby")), QStringList{QStringLiteral("Kot.jpg")});
        } else {
            QCOMPARE(desk->started, QStringList());
            QCOMPARE(desk->messages.size(), 1);
            QVERIFY2(desk->messages.first().startsWith(
                         QStringLiteral("Nie udało się bezpiecznie przygotować ćwiczenia: katalog „%1”").arg(scratch)),
                     qPrintable(desk->messages.first()));
            QCOMPARE(differences(before, snapshot(tmp)), QStringList());
        }
    }

    void practiseReplacesWhatIsWrongInItsOwnFolder_data()
    {
        QTest::addColumn<QString>("wrong");  // what is found in the scratch folder
        QTest::addColumn<QString>("outcome");  // "started", or the start of the message
        // The three possible outcomes. The two messages differ in what is at fault: the first is
        // about the scratch folder itself, the second about something inside it.
        const QString replaced = QStringLiteral("started");
        const QString notPrivate = QStringLiteral("Nie udało się bezpiecznie przygotować ćwiczenia");
        const QString notPrepared = QStringLiteral("Nie udało się przygotować biblioteki do ćwiczenia");
        QTest::newRow("Zasoby a link to another library") << "Zasoby other" << replaced;
        QTest::newRow("Zasoby a link to nothing") << "Zasoby dangling" << replaced;
        QTest::newRow("Zasoby a file") << "Zasoby file" << replaced;
        // An empty folder can be replaced without losing anything. The next row, with a picture in
        // it, is refused instead, and the picture stays.
        QTest::newRow("Zasoby an empty folder") << "Zasoby empty folder" << replaced;
        QTest::newRow("Zasoby a folder with pictures") << "Zasoby folder" << notPrepared;
        QTest::newRow("the working folder a link to a folder") << "working link" << replaced;
        QTest::newRow("the working folder a file") << "working file" << replaced;
        QTest::newRow("the working folder open to others") << "working 0777" << notPrepared;
        QTest::newRow("the working folder another user's") << "working chown" << notPrepared;
        QTest::newRow("the scratch folder open to others") << "scratch 0777" << notPrivate;
        QTest::newRow("the scratch folder a link to a folder") << "scratch link" << notPrivate;
    }

    // Whatever stands in the scratch folder where the working folder or its
    // "Zasoby" should be is never followed: a link or file is replaced (a
    // link planted for the working folder leads elsewhere, to a "Zasoby" of
    // other pictures), and what cannot be replaced safely is refused with
    // a message, nothing started and nothing changed.
    void practiseReplacesWhatIsWrongInItsOwnFolder()
    {
        QFETCH(QString, wrong);
        QFETCH(QString, outcome);
        if (wrong == QLatin1String("working chown") && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir own;
        QVERIFY(own.isValid());
        const QString scratch = own.filePath(QStringLiteral("robocze"));
        makeWindow(scratch);
        const QString animals = own.filePath(QStringLiteral("Zwierzęta"));
        // A first, successful start builds the correct layout, which each row then spoils in one
        // way. It also shows which working folder belongs to this library.
        const QString folder = practiseOnNewLibrary(animals);
        QCOMPARE(QFileInfo(folder).absolutePath(), scratch);
        const QString zasoby = folder + QStringLiteral("/Zasoby");

        // Other pictures, and a stand-in working folder whose "Zasoby" leads to them.
        const QString others = own.filePath(QStringLiteral("Inne"));
        QVERIFY(QDir().mkpath(others));
        writeFile(others + QStringLiteral("/Obcy.jpg"), jpegBytes(markedPicture(QSize(40, 30))));
        const QString standIn = own.filePath(QStringLiteral("podstawiony"));
        QVERIFY(QDir().mkpath(standIn + QLatin1Char('/') + QFileInfo(folder).fileName()));
        QVERIFY(QFile::link(others, standIn + QLatin1Char('/') + QFileInfo(folder).fileName() + QStringLiteral("/Zasoby")));
        QVERIFY(QFile::link(others, standIn + QStringLiteral("/Zasoby")));

        if (wrong.startsWith(QLatin1String("Zasoby")))
            QVERIFY(QFile::remove(zasoby));
        if (wrong == QLatin1String("Zasoby other")) {
            QVERIFY(QFile::link(others, zasoby));
        } else if (wrong == QLatin1String("Zasoby dangling")) {
            QVERIFY(QFile::link(own.filePath(QStringLiteral("nie ma")), zasoby));
        } else if (wrong == QLatin1String("Zasoby file")) {
            writeFile(zasoby, "nie katalog");
        } else if (wrong == QLatin1String("Zasoby empty folder")) {
            QVERIFY(QDir().mkpath(zasoby));
        } else if (wrong == QLatin1String("Zasoby folder")) {
            QVERIFY(QDir().mkpath(zasoby));
            writeFile(zasoby + QStringLiteral("/Obcy.jpg"), jpegBytes(markedPicture(QSize(40, 30))));
        } else if (wrong == QLatin1String("working link")) {
            // The correct folder has to go before a link can take its name. Its "Zasoby" is
            // removed as a link, so the library it leads to keeps its pictures.
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(QFile::link(standIn, folder));
        } else if (wrong == QLatin1String("working file")) {
            QVERIFY(QDir(folder).removeRecursively());
            writeFile(folder, "nie katalog");
        } else if (wrong == QLatin1String("working 0777")) {
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        } else if (wrong == QLatin1String("working chown")) {
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
        } else if (wrong == QLatin1String("scratch 0777")) {
            QCOMPARE(::chmod(QFile::encodeName(scratch).constData(), 0777), 0);
        } else if (wrong == QLatin1String("scratch link")) {
            QVERIFY(QDir(scratch).removeRecursively());
            QVERIFY(QFile::link(standIn, scratch));
        }
        const auto before = snapshot(own.path());
        const auto standInBefore = snapshot(standIn);

        click("BCwicz");

        if (outcome == QLatin1String("started")) {
            QCOMPARE(desk->started, QStringList{QStringLiteral("/opt/cwiczenie|") + folder});
            QVERIFY(desk->messages.isEmpty());
            struct stat st {};
            QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
            QCOMPARE(st.st_mode, mode_t(S_IFDIR | 0700));
            QCOMPARE(QFile::symLinkTarget(zasoby), animals);
            QCOMPARE(filesIn(zasoby), QStringList{QStringLiteral("Kot.jpg")});
            // Hidden and system entries are included so that dangling links and temporary names
            // count too: the rebuilt folder holds the one link and nothing left over from the
            // replacing.
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("Zasoby")});
            QCOMPARE(differences(standInBefore, snapshot(standIn)), QStringList());
            QCOMPARE(filesIn(others), QStringList{QStringLiteral("Obcy.jpg")});
        } else {
            QCOMPARE(desk->started, QStringList());
            QCOMPARE(desk->messages.size(), 1);
            QVERIFY2(desk->messages.first().startsWith(outcome), qPrintable(desk->messages.first()));
            // A refusal leaves the whole folder unchanged, the wrong entry included, so nothing
            // has been half repaired.
            QCOMPARE(differences(before, snapshot(own.path())), QStringList());
        }
    }

    void theOwnLibraryIsMadeWithTheFeedbackSounds()
    {
        window->openOwnLibrary();
        const QString own = root.filePath(QStringLiteral("moje/zdaniomat/Zasoby"));
        QCOMPARE(window->library().folder(), own);
        // A new own library starts with the two feedback sounds copied from the installed one and
        // without its pictures.
        QCOMPARE(filesIn(own), (QStringList{"oklaski.wav", "zle.wav"}));
        QCOMPARE(readFile(own + QStringLiteral("/zle.wav")), readFile(QStringLiteral(ZD_SAMPLE_LIBRARY "/zle.wav")));
    }
};

QTEST_MAIN(TestEdytor)
#include "tst_editor_window.moc"
