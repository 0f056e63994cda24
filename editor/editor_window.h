#pragma once
// The exercise editor's main window: the pictures of one library with their
// sentences, whether each has a recording, and what the exercise makes of
// its name; adding photos, changing sentences, recording, removing, and
// trying the library in the exercise.

#include "message_kind.h"
#include "picture_extras.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QIcon>
#include <QMainWindow>

class QListWidgetItem;
class QPrinter;

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class EditorWindow;
}

namespace zd {

class ChildrenWindow;
class ChildStore;
class ComputerRecordingsRun;
class ExerciseLibrary;
class QtAudioVoice;
struct Take;
struct LibraryChange;
struct LibraryPicture;

// Where the editor finds what lies outside the library it edits.
struct EditorPlaces {
    QString ownLibrary;        // the user's own library (…/zdaniomat/Zasoby)
    QString installedLibrary;  // the bundled library, source of the feedback sounds
    QString exerciseProgram;   // the exercise to try a library in; empty: none
    QString scratchFolder;     // where a library of another name is offered to the exercise as "Zasoby"
};

// A recording the user kept: a WAV file's bytes, and where each word of
// the sentence is heard in it when that is known.
struct KeptRecording {
    QByteArray wav;
    std::optional<WordTimings> timings;
};

// The key of the editor's settings (QSettings) under which the record
// dialog's input is remembered: its QAudioDevice::id(); none, the system's
// default input.
inline constexpr char MicrophoneSetting[] = "mikrofon";

// The title and the author a pack is written with.
struct PackDetails {
    QString title;
    QString author;
};

// What the window asks of the desktop: dialogs that wait for the user,
// starting another program, and the sound a take is heard with. Tests
// answer them with a recording fake.
class EditorDesk {
public:
    EditorDesk();
    virtual ~EditorDesk();
    virtual QStringList choosePhotos(QWidget *parent);
    virtual QString chooseFolder(QWidget *parent, const QString &start);
    virtual bool ask(QWidget *parent, const QString &question);
    virtual void tell(QWidget *parent, const QString &message, MessageKind kind);
    // A failure told with the system's own words (in English, say) kept out
    // of the message, under "Szczegóły" for whoever looks after the computer.
    virtual void tellWithDetails(QWidget *parent, const QString &message, const QString &details);
    virtual bool start(const QString &program, const QString &workingFolder);
    // Records the sentence; the recording to keep, its WAV empty when none.
    // The record dialog's input is the one chosen last time
    // (MicrophoneSetting), and the one chosen now is kept for next time.
    virtual KeptRecording record(QWidget *parent, const QString &sentence);
    // Plays a take once, as the record dialog plays it; never waits.
    virtual void listen(const Take &take);
    // The file to write, "suggested" offered first (the desktop's dialog
    // asks before an existing file is replaced); empty when cancelled.
    virtual QString chooseFileToSave(QWidget *parent, const QString &title, const QString &suggested,
                                     const QString &filter);
    // An existing file to read; empty when cancelled.
    virtual QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &filter);
    // The printer and its settings (the desktop's print dialog, which
    // sets up `printer`); false when cancelled.
    virtual bool choosePrinter(QWidget *parent, QPrinter &printer);
    // A line of text, `initial` to start with; empty when cancelled.
    virtual std::optional<QString> askText(QWidget *parent, const QString &question, const QString &initial);
    // A child's picture (a colour "#rrggbb" or a drawing's name), `current`
    // chosen to start with; empty when cancelled.
    virtual std::optional<QString> choosePicture(QWidget *parent, const QString &current);
    // A question with a button for each of `choices`, the last one the way
    // out ("Anuluj"); the number of the choice taken, the last one's when
    // the question is closed.
    virtual int choose(QWidget *parent, const QString &question, const QStringList &choices);
    // One of `items` (children's names, say); its number, or -1 when
    // cancelled.
    virtual int chooseFromList(QWidget *parent, const QString &question, const QStringList &items);
    // The title and author of a pack to write, `proposed` to start with;
    // empty when cancelled.
    virtual std::optional<PackDetails> askPackDetails(QWidget *parent, const PackDetails &proposed);

private:
    std::unique_ptr<QtAudioVoice> m_listening;  // opened at the first take heard
};

// A folder as the user knows it: the home folder written as "~".
QString shownFolder(const QString &folder);

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(const EditorPlaces &places, EditorDesk *desk = nullptr, QWidget *parent = nullptr);
    ~EditorWindow() override;

    ExerciseLibrary &library() { return *m_library; }
    // Opens a library folder.
    void openLibrary(const QString &folder);
    // Creates the user's own library when needed and opens it.
    void openOwnLibrary();
    // Adds photos, asking for each one's sentence.
    void addPhotos(const QStringList &paths);
    // Imports an exercise pack: into the open library when the user says
    // so (the sentences it has in another form asked about once), else as
    // a new library in the folder of libraries made from packs, which is
    // then opened and offered to practise, to add to the user's own or to
    // give to a child. Off the window's thread, with "Anuluj".
    void importPack(const QString &path);
    // Finishes or undoes the imports a killed process left half done in
    // the user's own library, the libraries made from packs and their
    // folder (as opening a library does for that library).
    void recoverInterruptedImports();
    // The file name of the selected picture, or empty.
    QString selectedPicture() const;
    void selectPicture(const QString &fileName);
    // "Dzieci": the children's window, the children's store opened the
    // first time. Nothing opens when the store cannot be (the desk says
    // why). The window, or nullptr.
    ChildrenWindow *openChildrenWindow();
    // The children's window once opened, else nullptr.
    ChildrenWindow *childrenWindow() const { return m_childrenWindow.get(); }

signals:
    // Another folder was opened (the program remembers it for next time).
    void libraryOpened(const QString &folder);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void BDodajClick();
    void BZmienClick();
    void BNagrajClick();
    void BCzasyClick();
    void AZnajdzCzasyClick();
    void BUsunClick();
    void BCwiczClick();
    void BDzwiekiClick();
    void BPoprawClick();
    void AOtworzClick();
    void AMojaClick();
    void ADzieciClick();
    void AGlosWszystkimClick();
    void AEksportujClick();
    void AImportujClick();
    void ADrukujKartyClick();
    void ListaObrazkowSelectionChange();

private:
    void showLibrary();
    // Makes a change of the library; when it would replace a picture, asks
    // the question (with the picture's name for %1) and, on yes, makes it
    // replacing. Without consent the outcome stays NeedsReplaceConsent.
    LibraryChange withConsent(const std::function<LibraryChange(bool replace)> &change, const QString &question);
    // The picture's thumbnail, or a blank one while it is being made.
    QImage thumbnail(const QString &fileName);
    // The thumbnail with the marks of the picture's recording and name.
    QIcon iconFor(const LibraryPicture &picture);
    QListWidgetItem *itemOf(const QString &fileName) const;
    // Finds the folder in which the exercise finds this library as "Zasoby".
    QString workingFolderFor(const QString &library, QString *error) const;
    // Packs (editor_window_pack.cpp): where new libraries from packs go, a
    // pack merged into a library (true when it was), what is offered after
    // a pack became a new library, and the imports left half done in a
    // folder finished or undone.
    QString packLibrariesFolder() const;
    bool mergePack(const QString &packPath, const QString &library);
    void offerNewLibrary(const QString &packPath, const QString &library);
    void recoverImportsIn(const QString &folder);
    // A pack's job that did not end well: stopped by the user (a line in
    // the status bar) or failed (its reason told).
    void packJobFailed(bool stopped, const QString &whenStopped, const QString &error);
    // The children's store when the user has children's data (never made
    // here), else nullptr.
    ChildStore *existingChildStore();

    std::unique_ptr<Ui::EditorWindow> ui;
    EditorPlaces m_places;
    std::unique_ptr<EditorDesk> m_ownDesk;
    EditorDesk *m_desk;
    ExerciseLibrary *m_library;
    struct Thumbnail {
        QDateTime modified;
        QImage image;
    };
    QHash<QString, Thumbnail> m_thumbnails;  // image null while being made
    int m_generation = 0;  // counts the libraries opened
    // The children's store, opened when the children's window first is;
    // the window goes before the store it works on.
    std::unique_ptr<ChildStore> m_childStore;
    std::unique_ptr<ChildrenWindow> m_childrenWindow;
    // "Głos komputera dla wszystkich bez nagrania" while it runs.
    std::unique_ptr<ComputerRecordingsRun> m_computerRecordings;
};

}  // namespace zd
