#pragma once
// One picture library folder as the editor keeps it: its pictures with
// their sentences, recordings and the exercise's verdict on their names,
// and the changes the editor makes to it. Every change either happens
// whole or leaves the folder as it was.

#include "file_writer.h"
#include "nowa_nazwa.h"

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace zd {

struct PreparedPhoto;

// What the exercise makes of a picture's name.
enum class NameVerdict {
    Good,
    DoubleSpaces,  // the exercise refuses the whole library
    TooManyWords,  // the exercise refuses the whole library
    Unsolvable,    // accepted, but its words can never read as the answer
};

struct LibraryPicture {
    QString fileName;   // as listed, with its extension
    QString sentence;   // the name less its extension
    bool hasRecording = false;
    NameVerdict verdict = NameVerdict::Good;
    int words = 0;      // the word count, for TooManyWords
};

// The outcome of a change: done, refused with a message, or waiting for
// the user to say that an existing picture may be replaced.
struct LibraryChange {
    enum Outcome { Done, Failed, NeedsReplaceConsent };
    Outcome outcome = Done;
    QString message;  // Polish, for Failed
    QString fileName;  // the picture's name after the change
    bool ok() const { return outcome == Done; }
};

class ExerciseLibrary : public QObject {
    Q_OBJECT
public:
    explicit ExerciseLibrary(QObject *parent = nullptr);
    ~ExerciseLibrary() override;

    // Writes go through this writer (the default writes real files).
    void setWriter(std::unique_ptr<FileWriter> writer);

    // Opens a folder and lists it. Nothing is created.
    void open(const QString &folder);
    QString folder() const { return m_folder; }
    // Lists the folder again.
    void refresh();

    const QList<LibraryPicture> &pictures() const { return m_pictures; }
    // The picture of this file name, or null.
    const LibraryPicture *picture(const QString &fileName) const;
    // Whether the exercise refuses the library for one of its names.
    bool refusedByExercise() const;
    QString picturePath(const QString &fileName) const;
    QString recordingPath(const QString &fileName) const;

    // Adds a photo made ready by preparePhoto as the picture of `sentence`
    // (tidied and checked as a new name). An existing picture of that
    // sentence is replaced only with `replace`, its recording then going to
    // the trash. A photo that could not be read fails with its problem.
    LibraryChange addPhoto(const PreparedPhoto &photo, const QString &typedSentence, bool replace = false);
    // The same for the photo at `source`, prepared here first.
    LibraryChange addPhoto(const QString &source, const QString &typedSentence, bool replace = false);
    // Gives a picture a new sentence, its recording going along.
    LibraryChange rename(const QString &fileName, const QString &typedSentence, bool replace = false);
    // Moves a picture and its recording to the desktop's trash.
    LibraryChange remove(const QString &fileName);
    // Saves the bytes of a WAV file as the picture's recording.
    LibraryChange saveRecording(const QString &fileName, const QByteArray &wav);

    // Makes `folder` a library the exercise can start on: creates it when
    // missing and copies the two feedback sounds from `soundsFrom` when it
    // has none. False with a message when the folder cannot be made.
    static bool prepareFolder(const QString &folder, const QString &soundsFrom, QString *error);

signals:
    // The listing changed (a change was made, or another folder opened).
    void changed();

private:
    LibraryChange writableFolder() const;
    // Moves a picture's files of this sentence to the trash; false with a
    // message when they could not all go (then none went).
    bool trashPicture(const QString &fileName, QString *error);

    QString m_folder;
    QList<LibraryPicture> m_pictures;
    std::unique_ptr<FileWriter> m_writer;
    // Files added, renamed or removed by someone else (a file manager)
    // show too: the folder is watched, and listed again shortly after a
    // change, once for a burst of them.
    QFileSystemWatcher *m_watcher;
    QTimer *m_relist;
};

// Why a typed sentence cannot name a picture, in a short Polish sentence;
// empty when it can.
QString sentenceFaultText(const SentenceCheck &check);

// The text the editor shows for a name the exercise refuses or cannot
// solve; empty for a good name.
QString verdictText(const LibraryPicture &picture);

}  // namespace zd
