// The editor's windows and dialogs on a school netbook's screen
// (1024 × 600) and a school laptop's (1366 × 768), under a real window
// manager (run_under_wm.sh starts Xvfb of that size and Openbox): the
// editor's window on a library, "Zmień zdanie", "Czasy wyrazów", "Nagraj
// głos", "Drukuj karty pracy", the children window with a child's
// settings (both pages) and "Postępy", a child's picture, the desktop's
// dialogs the editor asks with (a question, a message, a line of text, a
// folder), and the progress of the computer's voice. Each window's frame lies inside the part of the screen
// the desktop leaves and each of its buttons inside the window and the
// screen.

#include "child_store.h"
#include "children_window.h"
#include "editor_fixture.h"
#include "fake_platform.h"
#include "on_screen.h"
#include "progress_window.h"
#include "screen_fit.h"
#include "word_timings_dialog.h"
#include "worksheet_dialog.h"

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace zd;
using namespace zd::test;

namespace {

// The pictures of the bundled library the editor is shown on, with their
// recordings and data files; one without a recording.
const QStringList kPictures{QStringLiteral("To jest piłka"), QStringLiteral("Czerwony balonik leci wysoko w niebo"),
                            QStringLiteral("Tata jeździ niebieskim samochodem"), QStringLiteral("Kot"),
                            QStringLiteral("Słońce świeci"), QStringLiteral("Łódka z białym żaglem płynie po morzu")};

// A long message, as the editor's reports of a failed change can be.
const QString kLongMessage = QStringLiteral(
    "Nie udało się zmienić nazwy zdjęcia „Czerwony balonik leci wysoko w niebo” na „Czerwony balonik leci wysoko "
    "w niebieskie niebo”: na dysku nie ma miejsca. Zdjęcie, jego nagranie i plik z danymi zostały tak, jak były.");

void expectUsable(QWidget *window, const QString &picture = {})
{
    QVERIFY2(waitForFrame(window), qPrintable(window->objectName()));
    const QStringList faults = offScreenFaults(window);
    if (!picture.isEmpty())
        keepScreenPicture(picture);
    else if (!window->objectName().isEmpty())
        keepScreenPicture(window->objectName());
    else
        keepScreenPicture(QString::fromLatin1(window->metaObject()->className()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Checks the next modal dialog of that class inside its own event loop,
// then closes it; `open` makes it show. False when none showed.
template <typename Dialog>
bool expectUsableModal(const std::function<void()> &open, const std::function<void(Dialog *)> &also = {})
{
    bool shown = false;
    whenDialogShows<Dialog>([&](Dialog *dialog) {
        shown = true;
        expectUsable(dialog);
        if (also)
            also(dialog);
        dialog->reject();
    });
    open();
    return shown;
}

}  // namespace

class TestEditorOnScreen : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    QTemporaryDir root;
    QString library;
    RecordingDesk desk;
    EditorDesk realDesk;
    std::unique_ptr<EditorWindow> window;

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        useDataFolderIn(root);
        library = root.filePath(QStringLiteral("biblioteka/Zasoby"));
        QVERIFY(QDir().mkpath(library));
        const QDir sample(QStringLiteral(ZD_SAMPLE_LIBRARY));
        for (const QString &picture : kPictures) {
            for (const QString &extension : {QStringLiteral(".jpg"), QStringLiteral(".wav"), QStringLiteral(".json")}) {
                if (sample.exists(picture + extension) && picture != QStringLiteral("Kot"))
                    QVERIFY(QFile::copy(sample.filePath(picture + extension), library + u'/' + picture + extension));
            }
        }
        QVERIFY(QFile::copy(sample.filePath(QStringLiteral("Kot.jpg")), library + QStringLiteral("/Kot.jpg")));
        // As the editor does before it makes any window.
        keepWindowsOnScreen(*qApp);
        window.reset(showEditorOn(root, library, &desk, QStringLiteral(ZD_SAMPLE_LIBRARY)));
    }
    void cleanupTestCase() { window.reset(); }

    void editorWindow()
    {
        expectUsable(window.get());
        // Its row of buttons is all there, not cut by the screen's edge.
        for (const char *name : {"BDodaj", "BZmien", "BNagraj", "BCzasy", "BUsun", "BCwicz"})
            QVERIFY2(window->findChild<QPushButton *>(QLatin1String(name))->isVisible(), name);
    }

    void sentenceDialog()
    {
        window->selectPicture(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(expectUsableModal<SentenceDialog>(
            [this] { QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BZmien")), Qt::LeftButton); }));
    }

    void wordTimingsDialog()
    {
        window->selectPicture(QStringLiteral("Czerwony balonik leci wysoko w niebo.jpg"));
        QVERIFY(expectUsableModal<WordTimingsDialog>(
            [this] { QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BCzasy")), Qt::LeftButton); }));
    }

    // "Nagraj głos…" as the editor's own desk opens it.
    void recordDialog()
    {
        QVERIFY(expectUsableModal<QDialog>(
            [this] { realDesk.record(window.get(), QStringLiteral("Łódka z białym żaglem płynie po morzu")); },
            [](QDialog *dialog) { QCOMPARE(dialog->objectName(), QStringLiteral("RecordDialog")); }));
    }

    void worksheetDialog()
    {
        QVERIFY(expectUsableModal<WorksheetDialog>(
            [this] { window->findChild<QAction *>(QStringLiteral("ADrukujKarty"))->trigger(); }));
    }

    // The children window from the menu, a child's settings on both pages,
    // and the child's progress.
    void childrenWindows()
    {
        {
            QString error;
            const std::unique_ptr<ChildStore> store = openChildStore(QStringLiteral("/nonexistent"), &error);
            QVERIFY2(store, qPrintable(error));
            const std::optional<Child> ala = store->addChild(QStringLiteral("Ala"), QStringLiteral("#e53935"));
            QVERIFY(ala);
            QVERIFY(store->addChild(QStringLiteral("Bartek"), QStringLiteral("kot")));
            for (int day = 0; day < 12; ++day) {
                ExerciseRecord record;
                record.childId = ala->id;
                record.when = QDateTime::currentDateTimeUtc().addDays(-day);
                record.sentence = kPictures.at(day % kPictures.size());
                record.outcome = day % 3 ? Outcome::Solved : Outcome::Skipped;
                record.wrongArrangements = day % 2;
                record.solveMs = 4000;
                record.placement = PlacementWay::Drag;
                QVERIFY(store->addRecord(record));
            }
        }
        window->findChild<QAction *>(QStringLiteral("ADzieci"))->trigger();
        auto *children = window->findChild<ChildrenWindow *>(QStringLiteral("Dzieci"));
        QVERIFY(children);
        expectUsable(children);

        auto *list = children->findChild<QListWidget *>(QStringLiteral("ListaDzieci"));
        QVERIFY(list->count() >= 1);
        list->setCurrentRow(0);
        QTest::mouseClick(children->findChild<QPushButton *>(QStringLiteral("BUstawienia")), Qt::LeftButton);
        auto *settings = children->findChild<QDialog *>(QStringLiteral("UstawieniaDziecka"));
        QVERIFY(settings);
        expectUsable(settings);
        auto *pages = settings->findChild<QTabWidget *>(QStringLiteral("Zakladki"));
        pages->setCurrentIndex(1);
        expectUsable(settings, QStringLiteral("UstawieniaDziecka2"));
        settings->reject();

        QTest::mouseClick(children->findChild<QPushButton *>(QStringLiteral("BPostepy")), Qt::LeftButton);
        QWidget *progress = nullptr;
        QTRY_VERIFY((progress = children->findChild<QWidget *>(QStringLiteral("Postepy"))) && progress->isVisible());
        expectUsable(progress);
        progress->close();
        children->close();
    }

    // The dialogs the editor's own desk asks with.
    void desktopDialogs()
    {
        QVERIFY(expectUsableModal<QDialog>([this] { realDesk.choosePicture(window.get(), QStringLiteral("#43a047")); }));
        QVERIFY(expectUsableModal<QMessageBox>([this] { realDesk.ask(window.get(), kLongMessage); }));
        QVERIFY(expectUsableModal<QMessageBox>([this] { realDesk.tell(window.get(), kLongMessage, MessageKind::Success); }));
        QVERIFY(expectUsableModal<QInputDialog>(
            [this] { realDesk.askText(window.get(), QStringLiteral("Imię dziecka:"), QStringLiteral("Ala")); }));
        QVERIFY(expectUsableModal<QFileDialog>([this] { realDesk.chooseFolder(window.get(), library); }));
    }

    // "Głos komputera dla wszystkich bez nagrania": its progress while the
    // computer reads "Kot" (last: the picture then has a recording).
    void computerVoiceProgress()
    {
        QAction *all = window->findChild<QAction *>(QStringLiteral("AGlosWszystkim"));
        all->trigger();
        QWidget *progress = nullptr;
        QTRY_VERIFY((progress = window->findChild<QWidget *>(QStringLiteral("DGlosKomputera"))) && progress->isVisible());
        expectUsable(progress);
        QTRY_VERIFY_WITH_TIMEOUT(all->isEnabled(), 20000);
    }
};

QTEST_MAIN(TestEditorOnScreen)
#include "tst_editor_on_screen.moc"
