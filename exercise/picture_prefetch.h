#pragma once
// The next exercise's picture, made ready while the child works on the
// current one. Decoding a large photo takes longer than a frame of the
// screen, so the window draws the next picture's position as soon as the
// current exercise is dealt, and this class decodes that picture on a
// thread of its own at the size it will be shown. The click then finds the
// picture ready. Nothing here waits for the thread: what is not ready, or
// no longer fits, is simply not used, and the click decodes as it always
// did. A click that comes while the picture is still being decoded (a quick
// skip) decodes it itself and stops the thread's decoding at its next read:
// waiting for the thread would hold the window for as long as the thread
// takes, and starting the exercise without its picture would show the new
// words beside an empty picture area; decoding at the click costs what it
// always cost, with the processor to itself.

#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

#include "rotation.h"

namespace zd {

// What tells a file's content apart without reading it: its size, the time
// its content was written and the time its entry last changed (which a
// file put in its place by copying or renaming always gets anew, even when
// the copy keeps the old modification time).
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    QDateTime changed;
    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &) const = default;
};

class PicturePrefetch : public QObject {
public:
    explicit PicturePrefetch(QObject *parent = nullptr);
    ~PicturePrefetch() override;

    // ---- the position drawn ahead ----
    void setChoice(NextPictureChoice choice) { m_choice = std::move(choice); }
    const NextPictureChoice &choice() const { return m_choice; }
    // Gives the choice up (it is used once, or not at all).
    NextPictureChoice takeChoice();

    // ---- the picture ----
    // Asks for the picture in `path`, decoded to fit `box`. The decoding
    // starts when the event loop comes back to it after what is waiting
    // now, so that the frame showing the current exercise is drawn first;
    // it then runs on the prefetch thread.
    void decodeSoon(const QString &path, QSize box);
    // The decoded picture, when the decoding for this very path and box
    // has finished and the file still is what was decoded; false otherwise
    // (not asked for, not finished yet, or the file has changed since).
    // Either way the decoded picture is given up.
    bool takePicture(const QString &path, QSize box, QImage *picture);
    // The file asked for and not yet given up (empty: none).
    const QString &path() const { return m_path; }
    // Forgets the choice and the picture.
    void clear();

    // ---- for looking on (the tests, the benchmarks) ----
    // The picture asked for has been decoded.
    bool ready() const;
    // The decoded picture (a null image until ready, and for a file that
    // could not be decoded).
    QImage picture() const;
    // Waits until nothing is being decoded. Never called by the program.
    void waitForDone() { m_pool.waitForDone(); }

protected:
    void customEvent(QEvent *event) override;

private:
    struct Decoded {
        QString path;
        QSize box;
        FileStamp stamp;
        QImage image;
        bool done = false;  // false: given up before it began
    };
    void forgetPicture();

    NextPictureChoice m_choice;
    QString m_path;  // asked for, and not yet given up
    QSize m_box;
    bool m_startPending = false;
    QFuture<Decoded> m_future;
    // The number of the request that is still wanted; a request the thread
    // comes to later than that is skipped.
    std::shared_ptr<std::atomic<quint64>> m_wanted;
    quint64 m_requests = 0;
    QThreadPool m_pool;
};

}  // namespace zd
