#include "picture_prefetch.h"

#include "picture_loader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <mutex>
#include <thread>

namespace zd {

namespace {
const QEvent::Type kStartDecoding = QEvent::Type(QEvent::registerEventType());

// Set on the prefetch thread while it gives up a decoding.
thread_local bool t_givingUp = false;
std::atomic<QtMessageHandler> g_nextMessageHandler{nullptr};

// The decoder complains about a picture cut short; when the cut is ours
// that is no news, so the prefetch thread's warnings are dropped while it
// gives up. Everything else goes on to the handler installed before.
void dropWarningsWhileGivingUp(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (t_givingUp && type == QtWarningMsg)
        return;
    QtMessageHandler next;
    // Another thread's message can come in the instant between the
    // installing of this handler and the noting of the one before it.
    while (!(next = g_nextMessageHandler.load()))
        std::this_thread::yield();
    next(type, context, text);
}

// A picture file whose reading fails as soon as its picture is no longer
// wanted, so that a decoding given up stops within a few kilobytes instead
// of racing the click's own decoding for the processor.
class WantedFile : public QFile {
public:
    WantedFile(const QString &path, std::function<bool()> wanted) : QFile(path), m_wanted(std::move(wanted)) {}

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_wanted())
            return QFile::readData(data, maxSize);
        t_givingUp = true;
        return -1;
    }

private:
    std::function<bool()> m_wanted;
};
}  // namespace

FileStamp FileStamp::of(const QString &path)
{
    const QFileInfo info(path);
    FileStamp stamp;
    stamp.exists = info.isFile();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
        stamp.changed = info.metadataChangeTime();
    }
    return stamp;
}

PicturePrefetch::PicturePrefetch(QObject *parent)
    : QObject(parent), m_wanted(std::make_shared<std::atomic<quint64>>(0))
{
    // One picture at a time: a second thread would only race the first for
    // the same memory and disk.
    m_pool.setMaxThreadCount(1);
    m_pool.setObjectName(QStringLiteral("zd-prefetch"));
    static std::once_flag installed;
    std::call_once(installed, [] { g_nextMessageHandler.store(qInstallMessageHandler(dropWarningsWhileGivingUp)); });
}

PicturePrefetch::~PicturePrefetch()
{
    // A decoding already running stops at its next read (it touches nothing
    // of this object); one still queued is skipped.
    m_wanted->store(0);
    m_pool.waitForDone();
}

NextPictureChoice PicturePrefetch::takeChoice()
{
    NextPictureChoice taken = std::move(m_choice);
    m_choice = NextPictureChoice();
    return taken;
}

void PicturePrefetch::forgetPicture()
{
    m_path.clear();
    m_box = QSize();
    // A decoding that is running stops at its next read; one that has not
    // begun is skipped.
    m_wanted->store(0);
    m_future = QFuture<Decoded>();
}

void PicturePrefetch::clear()
{
    m_choice = NextPictureChoice();
    forgetPicture();
}

void PicturePrefetch::decodeSoon(const QString &path, QSize box)
{
    forgetPicture();
    m_path = path;
    m_box = box;
    m_wanted->store(++m_requests);
    if (!m_startPending) {
        // Posted with the low priority of the window's own repaint request,
        // so it comes after the repaint that the new exercise asked for.
        m_startPending = true;
        QCoreApplication::postEvent(this, new QEvent(kStartDecoding), Qt::LowEventPriority);
    }
}

void PicturePrefetch::customEvent(QEvent *event)
{
    if (event->type() != kStartDecoding)
        return;
    m_startPending = false;
    if (m_path.isEmpty() || m_future.isValid())
        return;
    const QString path = m_path;
    const QSize box = m_box;
    const quint64 number = m_requests;
    const std::shared_ptr<std::atomic<quint64>> wanted = m_wanted;
    m_future = QtConcurrent::run(&m_pool, [path, box, number, wanted] {
        Decoded d;
        if (wanted->load() != number)
            return d;  // given up while it waited for the thread
        d.path = path;
        d.box = box;
        // The stamp is taken before the file is read: a file replaced while
        // it is read then shows a stamp of its own at the click.
        d.stamp = FileStamp::of(path);
        WantedFile file(path, [&wanted, number] { return wanted->load() == number; });
        d.image = loadPicture(&file, box);
        // A decoding stopped half-way made no picture.
        d.done = !t_givingUp;
        t_givingUp = false;
        return d;
    });
}

bool PicturePrefetch::takePicture(const QString &path, QSize box, QImage *picture)
{
    bool usable = false;
    if (!m_path.isEmpty() && m_future.isValid() && m_future.isFinished()) {
        const Decoded d = m_future.result();
        usable = d.done && d.path == path && d.box == box && d.stamp.exists && FileStamp::of(path) == d.stamp;
        if (usable)
            *picture = d.image;
    }
    forgetPicture();
    return usable;
}

bool PicturePrefetch::ready() const
{
    return !m_path.isEmpty() && m_future.isValid() && m_future.isFinished() && m_future.result().done;
}

QImage PicturePrefetch::picture() const
{
    return ready() ? m_future.result().image : QImage();
}

}  // namespace zd
