#pragma once
// One picture library folder as the editor keeps it: its pictures with
// their sentences, recordings and the exercise's verdict on their names,
// and the changes the editor makes to it. Every change either happens
// whole or leaves the folder as it was.

#include "file_writer.h"
#include "folder_entries.h"
#include "picture_extras.h"
#include "sentence_check.h"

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
    FeedbackSound, // "oklaski" or "zle": its recording would be a feedback sound
    SpaceAtEnd,    // "Kot .jpg": the exercise deals a lone "." as a word
};

struct LibraryPicture {
    QString fileName;   // as listed, with its extension
    QString sentence;   // the name less its extension
    // Its recording's file name: its own name with ".wav", or a recording
    // whose name is the same in composed form (made on another system).
    // Empty when it has none; a picture named after a feedback sound has
    // none, whatever lies in the folder.
    QString recording;
    bool hasRecording = false;
    // Its data file's name (extra words, other right orders): its own name
    // with ".json", or one whose name is the same in composed form. Empty
    // when it has none.
    QString extrasFile;
    // Why its data file is of no use to the exercise (damaged, of a newer
    // program, not fitting the sentence), in Polish; empty when it is good
    // or there is none. The picture plays as ever either way.
    QString extrasProblem;
    // Whether its data file says where each word is heard in its recording
    // (for reading along), for the recording it has now.
    bool hasWordTimings = false;
    // Whether its data file holds more than word timings (extra words,
    // other orders, what a newer program wrote).
    bool extrasBeyondTimings = false;
    NameVerdict verdict = NameVerdict::Good;
    int words = 0;      // the word count, for TooManyWords
    // Whether "tidying the names" changes it: its name has spaces at an
    // end or letters in decomposed form, or its recording or data file is
    // spelled otherwise than the picture, and the tidy name is a good one.
    bool untidy = false;
};

// The outcome of a change: done, refused with a message, or waiting for
// the user to say that an existing picture may be replaced.
struct LibraryChange {
    enum Outcome { Done, Failed, NeedsReplaceConsent };
    Outcome outcome = Done;
    QString message;  // Polish: why it failed, or what else happened
    QString fileName;  // the picture's name after the change
    bool partly = false;  // done, but without something it was to keep or write (the message says what)
    bool ok() const { return outcome == Done; }
};

// The two sounds of a library that are no pictures' recordings.
inline constexpr const char *FeedbackSoundFiles[] = {"oklaski.wav", "zle.wav"};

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
    // The path of the picture's recording: the one it has, else the one it
    // would get.
    QString recordingPath(const QString &fileName) const;
    // The picture's data as its file has it (nothing when it has none);
    // empty, with the reason in *problem, when the file cannot be read.
    std::optional<PictureExtras> extras(const QString &fileName, QString *problem = nullptr) const;
    // The longest file name the library's disk takes, in bytes.
    int longestFileName() const { return m_longestFileName; }
    // The feedback sounds the folder lacks ("oklaski.wav", "zle.wav").
    QStringList missingFeedbackSounds() const;
    // Whether some names would change by tidyNames().
    bool hasUntidyNames() const;

    // Adds a photo made ready by preparePhoto as the picture of `sentence`
    // (tidied and checked as a new name). An existing picture of that
    // sentence is replaced only with `replace`, going to the trash; its
    // recording stays with the new picture. A recording beside the photo
    // (the photo's name with ".wav") comes along when the photo keeps the
    // sentence it is named after. A photo that could not be read fails
    // with its problem. `extras`, unless empty, becomes the picture's data
    // file; a replaced picture's data file goes to the trash with it, but the
    // word timings of its recording, which stays, come along.
    LibraryChange addPhoto(const PreparedPhoto &photo, const QString &typedSentence, bool replace = false,
                           const PictureExtras &extras = {});
    // The same for the photo at `source`, prepared here first.
    LibraryChange addPhoto(const QString &source, const QString &typedSentence, bool replace = false,
                           const PictureExtras &extras = {});
    // Gives a picture a new sentence, its recording and data file going
    // along. With `extras` the data file becomes that (none when empty);
    // without, the file it has is kept, less the other orders that no
    // longer fit the new sentence (the message says which went).
    LibraryChange rename(const QString &fileName, const QString &typedSentence, bool replace = false,
                         const std::optional<PictureExtras> &extras = std::nullopt);
    // Writes the picture's data file (under the picture's own name), the old
    // one going to the trash; empty extras leave no file.
    LibraryChange setExtras(const QString &fileName, const PictureExtras &extras);
    // Moves a picture, its recording and its data file to the desktop's trash.
    LibraryChange remove(const QString &fileName);
    // Saves the bytes of a WAV file as the picture's recording, the old one
    // going to the trash. With an identity (taken before the recording was
    // made) the recording goes to that picture wherever it is now, and
    // nowhere when it is gone. A new take gets new word timings: the
    // picture's data file takes `timings` (they must fit its sentence), or
    // loses the ones it had when there are none, its other keys kept, in
    // the same change. A data file that cannot be read is left as it is
    // (the message says that the timings were not written).
    LibraryChange saveRecording(const QString &fileName, const QByteArray &wav, const FileIdentity &identity = {},
                                const std::optional<WordTimings> &timings = std::nullopt);
    // What identifies a picture's file while the user records its sentence.
    FileIdentity identify(const QString &fileName) const;
    // Writes every untidy name in its tidy form (see LibraryPicture::untidy),
    // recordings too. A name whose tidy form is taken is left; the message
    // says which.
    LibraryChange tidyNames();
    // Copies the missing feedback sounds from the library at `from`.
    LibraryChange copyFeedbackSounds(const QString &from);

    // Makes `folder` a library the exercise can start on: creates it when
    // missing and copies the two feedback sounds from `soundsFrom` when it
    // has none. False with a message when the folder cannot be made.
    static bool prepareFolder(const QString &folder, const QString &soundsFrom, QString *error);

    // Whether changes can be written into the folder; why not, in Polish.
    LibraryChange writableFolder() const;

signals:
    // The listing changed (a change was made, or another folder opened).
    void changed();

private:
    // The sentence of `typedSentence` tidied, as a picture's file name, or
    // why it cannot be one here.
    LibraryChange nameFor(const QString &typedSentence) const;

    QString m_folder;
    int m_longestFileName = UsualLongestFileName;
    QList<LibraryPicture> m_pictures;
    std::unique_ptr<FileWriter> m_writer;
    // Files added, renamed or removed by someone else (a file manager)
    // show too: the folder is watched, and listed again shortly after a
    // change, once for a burst of them.
    QFileSystemWatcher *m_watcher;
    QTimer *m_relist;
};

// The picture of the sentence: the one named exactly so, else one whose
// name is the same in composed form (made on another system); null when
// the library has none.
const LibraryPicture *pictureOfSentence(const ExerciseLibrary &library, const QString &sentence);

// Why a typed sentence cannot name a picture, in a short Polish sentence;
// empty when it can.
QString sentenceFaultText(const SentenceCheck &check);

// The data that still fits the picture of `pictureFileName`: extra words
// that are single words, as many as fit the word labels, the other orders
// that are its words in another order, each once, and the word timings
// when the sentence has as many words as they have spans. What was left
// out goes to *droppedOrders and *droppedWords (timings dropped are not
// told: a new sentence needs a new recording).
PictureExtras fitExtras(const QString &pictureFileName, PictureExtras extras, QList<QStringList> *droppedOrders,
                        QStringList *droppedWords);

// The text the editor shows for a name the exercise refuses or cannot
// solve; empty for a good name.
QString verdictText(const LibraryPicture &picture);

}  // namespace zd
