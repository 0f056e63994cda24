#pragma once
// The editor window under test: a library folder of its own in a temporary
// folder, and a desk that records what the window asks and tells instead
// of showing blocking message boxes and file dialogs.

#include "editor_window.h"
#include "library.h"
#include "sentence_dialog.h"
#include "voice_take.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

namespace zd::test {

class RecordingDesk : public EditorDesk {
public:
    QStringList photos;            // what the file dialog gives
    QString folder;                // what the folder dialog gives
    QString saveAs;                // what the save dialog gives
    QStringList saveDialogs;       // "title|suggested|filter" of each asked
    QString openFile;              // what the dialog of a file to read gives
    QStringList openDialogs;       // "title|filter" of each asked
    QList<bool> answers;           // the answers to the questions, in turn
    QByteArray recording;          // what recording gives
    std::optional<WordTimings> recordingTimings;  // and its word timings
    QList<qint64> listenedMs;      // the lengths of the takes listened to
    QStringList questions;
    QStringList messages;
    QStringList started;           // "program|working folder"
    // The answers to the text questions and to the picture choices, in
    // turn; none left: cancelled.
    QList<std::optional<QString>> texts;
    QList<std::optional<QString>> pictures;
    QStringList textQuestions;     // "question|initial text"
    QStringList picturesOffered;   // the picture chosen at the start

    // The print dialog: a PDF file to print into; empty, cancelled.
    QString printTo;
    int printDialogs = 0;
    bool choosePrinter(QWidget *, QPrinter &printer) override
    {
        ++printDialogs;
        if (printTo.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        return true;
    }

    QStringList choosePhotos(QWidget *) override { return photos; }
    QString chooseFolder(QWidget *, const QString &) override { return folder; }
    QString chooseFileToSave(QWidget *, const QString &title, const QString &suggested, const QString &filter) override
    {
        saveDialogs.append(title + QLatin1Char('|') + suggested + QLatin1Char('|') + filter);
        return saveAs;
    }
    QString chooseFileToOpen(QWidget *, const QString &title, const QString &filter) override
    {
        openDialogs.append(title + QLatin1Char('|') + filter);
        return openFile;
    }
    bool ask(QWidget *, const QString &question) override
    {
        questions.append(question);
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    // What the window told, and the kind of each message (its icon).
    void tell(QWidget *, const QString &message, MessageKind kind) override
    {
        messages.append(message);
        kinds.append(kind);
    }
    QStringList details;  // the "Szczegóły" of each message told with them
    void tellWithDetails(QWidget *, const QString &message, const QString &detailsText) override
    {
        messages.append(message);
        kinds.append(MessageKind::Failure);
        details.append(detailsText);
    }
    QList<MessageKind> kinds;
    bool start(const QString &program, const QString &workingFolder) override
    {
        started.append(program + QLatin1Char('|') + workingFolder);
        return true;
    }
    std::optional<QString> askText(QWidget *, const QString &question, const QString &initial) override
    {
        textQuestions.append(question + QLatin1Char('|') + initial);
        return texts.isEmpty() ? std::nullopt : texts.takeFirst();
    }
    std::optional<QString> choosePicture(QWidget *, const QString &current) override
    {
        picturesOffered.append(current);
        return pictures.isEmpty() ? std::nullopt : pictures.takeFirst();
    }
    // What happens elsewhere while the sentence is being recorded.
    std::function<void()> whileRecording;
    KeptRecording record(QWidget *, const QString &) override
    {
        if (whileRecording)
            whileRecording();
        return {recording, recording.isEmpty() ? std::nullopt : recordingTimings};
    }
    void listen(const Take &take) override { listenedMs.append(take.durationMs()); }

    // The questions with several choices: the numbers taken, in turn (none
    // left: the last choice, the way out), and "question|choice|…" of each.
    QList<int> choices;
    QStringList choiceQuestions;
    int choose(QWidget *, const QString &question, const QStringList &offered) override
    {
        choiceQuestions.append((QStringList(question) + offered).join(QLatin1Char('|')));
        return choices.isEmpty() ? int(offered.size()) - 1 : choices.takeFirst();
    }
    // A choice from a list: the numbers taken, in turn (none left:
    // cancelled), and "question|item|…" of each.
    QList<int> listChoices;
    QStringList listQuestions;
    int chooseFromList(QWidget *, const QString &question, const QStringList &items) override
    {
        listQuestions.append((QStringList(question) + items).join(QLatin1Char('|')));
        return listChoices.isEmpty() ? -1 : listChoices.takeFirst();
    }
    // A pack's title and author: what is answered (unset: the proposal
    // taken as it is), and "title|author" of each proposal.
    std::optional<std::optional<PackDetails>> packDetails;
    QStringList packDetailsProposed;
    std::optional<PackDetails> askPackDetails(QWidget *, const PackDetails &proposed) override
    {
        packDetailsProposed.append(proposed.title + QLatin1Char('|') + proposed.author);
        return packDetails ? *packDetails : std::optional<PackDetails>(proposed);
    }
};

// Acts on the next modal dialog of that class once it shows, inside the
// dialog's own event loop.
template <typename Dialog>
inline void whenDialogShows(std::function<void(Dialog *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

// Answers the next sentence dialog: types `sentence` into its field and
// presses the button of `role` (Ok, Cancel) or the skip button. The
// checks run inside the dialog's own event loop.
inline void whenSentenceDialogShows(std::function<void(SentenceDialog *)> act)
{
    whenDialogShows<SentenceDialog>(std::move(act));
}

inline void typeSentence(SentenceDialog *dialog, const QString &sentence)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("EZdanie"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key by key, as typed; Polish letters come as text with no key code.
    for (const QChar c : sentence)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline QPushButton *okButton(SentenceDialog *dialog)
{
    return dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
}

// Acts on the sentence dialogs that show one after another, one act each.
inline void answerDialogs(QList<std::function<void(SentenceDialog *)>> acts)
{
    if (acts.isEmpty())
        return;
    whenSentenceDialogShows([acts](SentenceDialog *dialog) mutable {
        acts.takeFirst()(dialog);
        answerDialogs(acts);
    });
}

// Answers the sentence dialogs that show one after another: each is given
// its sentence and accepted, or cancelled for a null text.
inline void answerSentences(const QStringList &sentences)
{
    QList<std::function<void(SentenceDialog *)>> acts;
    for (const QString &sentence : sentences) {
        acts.append([sentence](SentenceDialog *dialog) {
            if (sentence.isNull()) {
                dialog->reject();
                return;
            }
            typeSentence(dialog, sentence);
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        });
    }
    answerDialogs(acts);
}

inline void answerSentence(const QString &sentence)
{
    answerSentences({sentence});
}

// The desktop's trash in the test's own data folder, `root`/dane.
inline void useDataFolderIn(const QTemporaryDir &root)
{
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("dane")).toUtf8());
    QDir().mkpath(root.filePath(QStringLiteral("dane")));
}

// The editor's window, shown, with the user's own library and the scratch
// folder in `root` and the bundled library installed, opened on `library`.
inline EditorWindow *showEditorOn(const QTemporaryDir &root, const QString &library, EditorDesk *desk,
                                  const QString &installedLibrary)
{
    EditorPlaces places;
    places.ownLibrary = root.filePath(QStringLiteral("moje/zdaniomat/Zasoby"));
    places.installedLibrary = installedLibrary;
    places.scratchFolder = root.filePath(QStringLiteral("robocze"));
    auto *window = new EditorWindow(places, desk);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the editor's window was not shown");
    window->openLibrary(library);
    return window;
}

// The files of a folder, sorted, hidden ones too.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace zd::test
