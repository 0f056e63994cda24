// Exercise packs through the editor's window: the menu items "Eksportuj
// pakiet…" and "Importuj pakiet…" with the desk answering the file dialogs
// and the questions, and a pack dropped on the window, on a real disk. The
// long work runs off the window's thread behind a progress dialog whose
// "Anuluj" is pressed at a chosen moment (ZD_PACK_PAUSE holds the work
// there); an import killed half-way is the built editor's own, killed for
// real, and the next window finishes or undoes it.

#include "child_store.h"
#include "editor_fixture.h"
#include "folder_tree.h"
#include "pack.h"
#include "photos.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QStatusBar>
#include <QUrl>

#include <signal.h>
#include <sys/stat.h>

using namespace zd;
using namespace zd::test;

namespace {

// Presses "Anuluj" in the next progress dialog once `reached` holds (the
// work held at the step ZD_PACK_PAUSE names).
void cancelWhen(std::function<bool(QProgressDialog *)> reached)
{
    whenDialogShows<QProgressDialog>([reached](QProgressDialog *dialog) {
        if (!QTest::qWaitFor([&] { return reached(dialog); }, 10'000))
            qWarning("the work never reached the step; cancelled anyway");
        QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
    });
}

// What a test's ZD_PACK_PAUSE holds, and lets go of after the test.
struct PauseAt {
    explicit PauseAt(const QByteArray &step) { qputenv("ZD_PACK_PAUSE", step); }
    ~PauseAt() { qunsetenv("ZD_PACK_PAUSE"); }
};

}  // namespace

class TestEditorPack : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    QString library;
    QString ownLibrary;
    RecordingDesk *desk = nullptr;
    EditorWindow *window = nullptr;

    void trigger(const char *action)
    {
        auto *a = window->findChild<QAction *>(QLatin1String(action));
        QVERIFY(a && a->isEnabled());
        a->trigger();
    }

    QString status() const { return window->statusBar()->currentMessage(); }

    // A pack of two pictures, one of them also in the window's library.
    QString otherPack()
    {
        const QString source = root.filePath(QStringLiteral("cudza"));
        QDir(source).removeRecursively();
        QDir().mkpath(source);
        writeFile(source + QStringLiteral("/Kot pije mleko.jpg"), jpegBytes(markedPicture(QSize(40, 30))));
        writeFile(source + QStringLiteral("/Ryba pływa.jpg"), jpegBytes(markedPicture(QSize(30, 40))));
        return packOf(source, QStringLiteral("Od babci"));
    }

    QString packOf(const QString &source, const QString &title)
    {
        const QString pack = root.filePath(QFileInfo(source).fileName() + QStringLiteral(".zdaniomat"));
        QString error;
        if (!writePack(source, pack, title, QString(), &error))
            qWarning("%s", qPrintable(error));
        return pack;
    }

    // A library of `count` pictures of the same size and nothing else, so
    // that the progress of work on it is known in advance.
    QString evenLibrary(const QString &name, int count, const QByteArray &prefix = {})
    {
        const QString folder = root.filePath(name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (int i = 1; i <= count; ++i)
            writeFile(folder + QStringLiteral("/Obrazek numer %1.jpg").arg(i), prefix + noiseBytes(100 * 1024 - prefix.size()));
        return folder;
    }

    QString trashFiles() const
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        useDataFolderIn(root);
        qputenv("HOME", root.path().toUtf8());
        QVERIFY2(QFileInfo(QStringLiteral(ZD_EDITOR_PROGRAM)).isExecutable(), ZD_EDITOR_PROGRAM);
    }

    void init()
    {
        library = root.filePath(QStringLiteral("Zasoby"));
        QDir(library).removeRecursively();
        QDir().mkpath(library);
        writeFile(library + QStringLiteral("/Kot pije mleko.jpg"), QByteArray("mój kot"));
        writeFile(library + QStringLiteral("/Kot pije mleko.wav"), QByteArray("mój głos"));
        writeFile(library + QStringLiteral("/Czy to pies?.jpg"), jpegBytes(markedPicture(QSize(50, 40))));
        ownLibrary = root.filePath(QStringLiteral("moje/zdaniomat/Zasoby"));
        QDir(root.filePath(QStringLiteral("moje"))).removeRecursively();
        QDir(root.filePath(QStringLiteral("dane"))).removeRecursively();
        QDir().mkpath(root.filePath(QStringLiteral("dane")));
        desk = new RecordingDesk;
        window = showEditorOn(root, library, desk, QStringLiteral(ZD_SAMPLE_LIBRARY));
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup()
    {
        delete window;
        window = nullptr;
        delete desk;
    }

    // "Eksportuj pakiet…": a name a stick cannot hold is offered to be
    // put right first; refused, nothing is written.
    void exportAsksAboutNamesAStickCannotHold_data()
    {
        QTest::addColumn<bool>("fix");
        QTest::newRow("poprawić") << true;
        QTest::newRow("nie") << false;
    }

    void exportAsksAboutNamesAStickCannotHold()
    {
        QFETCH(bool, fix);
        desk->saveAs = root.filePath(QStringLiteral("moja"));  // the suffix is added
        const QString pack = desk->saveAs + QStringLiteral(".zdaniomat");
        QFile::remove(pack);
        desk->answers = {fix};
        trigger("AEksportuj");
        QCOMPARE(desk->saveDialogs.size(), 1);
        QVERIFY(desk->saveDialogs.first().startsWith(QStringLiteral("Eksportuj pakiet|")));
        QVERIFY(desk->saveDialogs.first().endsWith(QStringLiteral("(*.zdaniomat)")));
        QCOMPARE(desk->questions.size(), 1);
        QVERIFY(desk->questions.first().contains(QStringLiteral("Czy to pies?.jpg")));
        QCOMPARE(desk->messages, QStringList());
        QCOMPARE(QFileInfo::exists(pack), fix);
        QCOMPARE(QFileInfo::exists(library + QStringLiteral("/Czy to pies?.jpg")), !fix);
        if (!fix)
            return;
        QVERIFY(window->library().picture(QStringLiteral("Czy to pies.jpg")));
        QString error;
        const std::unique_ptr<UnpackedPack> unpacked = unpackPack(pack, root.path(), &error);
        QVERIFY2(unpacked, qPrintable(error));
        QCOMPARE(filesIn(unpacked->folder()), filesIn(library));
        for (const QString &name : filesIn(library))
            QCOMPARE(readFile(unpacked->folder() + u'/' + name), readFile(library + u'/' + name));
    }

    // The title and the author are asked for first; the title proposes the
    // file's name, and both go into the pack. The user's own library is
    // proposed as "Moja biblioteka", never as "Zasoby".
    void exportAsksForTitleAndAuthor()
    {
        window->openLibrary(evenLibrary(QStringLiteral("zoo"), 1));
        desk->packDetails = PackDetails{QStringLiteral("Zwierzęta: w zoo?"), QStringLiteral("Pani Ania")};
        const QString pack = root.filePath(QStringLiteral("zoo-pakiet.zdaniomat"));
        desk->saveAs = pack;
        trigger("AEksportuj");
        QCOMPARE(desk->packDetailsProposed, QStringList{QStringLiteral("zoo|")});
        // Offered under the title, without what a stick cannot hold.
        QCOMPARE(desk->saveDialogs, QStringList{QStringLiteral("Eksportuj pakiet|%1/Zwierzęta w zoo.zdaniomat|"
                                                               "Pakiet Zdaniomatu (*.zdaniomat)")
                                                    .arg(QDir::homePath())});
        QString error;
        const std::unique_ptr<UnpackedPack> unpacked = unpackPack(pack, root.path(), &error);
        QVERIFY2(unpacked, qPrintable(error));
        QCOMPARE(unpacked->manifest().title, QStringLiteral("Zwierzęta: w zoo?"));
        QCOMPARE(unpacked->manifest().author, QStringLiteral("Pani Ania"));
        QVERIFY2(status().contains(QStringLiteral("1 plik.")), qPrintable(status()));

        // Cancelled at the title: no file is asked for, nothing written.
        desk->packDetails = std::optional<PackDetails>();
        desk->saveDialogs.clear();
        QFile::remove(pack);
        trigger("AEksportuj");
        QCOMPARE(desk->saveDialogs, QStringList());
        QVERIFY(!QFileInfo::exists(pack));

        window->openOwnLibrary();
        desk->packDetailsProposed.clear();
        trigger("AEksportuj");
        QCOMPARE(desk->packDetailsProposed, QStringList{QStringLiteral("Moja biblioteka|")});
    }

    // The window writes through the same code as the command line: a link
    // and a FIFO are left out, and said so; the export never hangs.
    void exportLeavesOutWhatIsNoRegularFile()
    {
        const QString folder = evenLibrary(QStringLiteral("dziwna"), 1);
        const QString secret = root.filePath(QStringLiteral("tajny klucz"));
        writeFile(secret, "PRIVATE KEY");
        QVERIFY(QFile::link(secret, folder + QStringLiteral("/Kot pije mleko.jpg")));
        QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/Obrazek numer 1.wav")).constData(), 0600), 0);
        window->openLibrary(folder);
        const QString pack = root.filePath(QStringLiteral("dziwna.zdaniomat"));
        desk->saveAs = pack;
        trigger("AEksportuj");
        QCOMPARE(desk->messages.size(), 1);
        const QString &message = desk->messages.first();
        QVERIFY2(message.contains(QStringLiteral("Pominięto")) && message.contains(QStringLiteral("„Kot pije mleko.jpg”: "
                                                                                                   "to dowiązanie")) &&
                     message.contains(QStringLiteral("„Obrazek numer 1.wav”: to kolejka (FIFO)")),
                 qPrintable(message));
        QVERIFY(!readFile(pack).contains("PRIVATE KEY"));
        QString error;
        const std::unique_ptr<UnpackedPack> unpacked = unpackPack(pack, root.path(), &error);
        QVERIFY2(unpacked, qPrintable(error));
        QCOMPARE(filesIn(unpacked->folder()), QStringList{QStringLiteral("Obrazek numer 1.jpg")});
    }

    // "Anuluj" while the pack is written: the file of that name is as it
    // was, and nothing else is left in its folder.
    void exportCancelledLeavesTheTargetAsItWas()
    {
        window->openLibrary(evenLibrary(QStringLiteral("trzy"), 3));
        const QString folder = root.filePath(QStringLiteral("cel"));
        QDir().mkpath(folder);
        const QString pack = folder + QStringLiteral("/trzy.zdaniomat");
        writeFile(pack, "poprzedni pakiet");
        desk->saveAs = pack;
        {
            const PauseAt pause("export:2");
            // Two files of three written: two thirds.
            cancelWhen([](QProgressDialog *dialog) { return dialog->isVisible() && dialog->value() == 666; });
            trigger("AEksportuj");
        }
        QCOMPARE(readFile(pack), QByteArray("poprzedni pakiet"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("trzy.zdaniomat")});
        QCOMPARE(desk->messages, QStringList());
        QVERIFY2(status().startsWith(QStringLiteral("Przerwano")), qPrintable(status()));
    }

    // "Importuj pakiet…" into the open library: the sentences it has in
    // another form are asked about once; replaced, the old files go to the
    // trash.
    void importIntoTheOpenLibrary_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("zastąpić") << true;
        QTest::newRow("zostawić") << false;
    }

    void importIntoTheOpenLibrary()
    {
        QFETCH(bool, replace);
        desk->openFile = otherPack();
        desk->choices = {0, replace ? 0 : 1};
        trigger("AImportuj");
        QCOMPARE(desk->openDialogs, QStringList{QStringLiteral("Importuj pakiet|Pakiet Zdaniomatu (*.zdaniomat)")});
        QCOMPARE(desk->choiceQuestions.size(), 2);
        QVERIFY(desk->choiceQuestions.at(0).endsWith(QStringLiteral("|Dodaj do otwartej|Nowa biblioteka|Anuluj")));
        QVERIFY2(desk->choiceQuestions.at(1).contains(QStringLiteral("• „Kot pije mleko”\n")) &&
                     desk->choiceQuestions.at(1).endsWith(QStringLiteral("|Zastąp|Zostaw moje|Anuluj")),
                 qPrintable(desk->choiceQuestions.at(1)));
        QCOMPARE(desk->messages, QStringList());
        QVERIFY(window->library().picture(QStringLiteral("Ryba pływa.jpg")));
        QCOMPARE(readFile(library + QStringLiteral("/Kot pije mleko.jpg")) == "mój kot", !replace);
        // Its recording went with it: the pack's picture has none.
        QCOMPARE(QFileInfo::exists(library + QStringLiteral("/Kot pije mleko.wav")), !replace);
        QCOMPARE(filesIn(trashFiles()).contains(QStringLiteral("Kot pije mleko.wav")), replace);
        QCOMPARE(QDir(library).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY2(status().contains(replace ? QStringLiteral("2 pliki.") : QStringLiteral("1 plik.")), qPrintable(status()));
    }

    // Files equal byte for byte are no conflict: the one question names
    // only the sentence that differs, never the feedback sounds the pack
    // and the library share; a pack the library has whole asks nothing.
    void identicalFilesAreNoConflict()
    {
        const QString source = root.filePath(QStringLiteral("wspólne"));
        QDir(source).removeRecursively();
        QDir().mkpath(source);
        for (const char *sound : {"oklaski.wav", "zle.wav"}) {
            QVERIFY(QFile::copy(QStringLiteral(ZD_SAMPLE_LIBRARY "/") + QLatin1String(sound), source + u'/' + QLatin1String(sound)));
            QVERIFY(QFile::copy(QStringLiteral(ZD_SAMPLE_LIBRARY "/") + QLatin1String(sound), library + u'/' + QLatin1String(sound)));
        }
        writeFile(source + QStringLiteral("/Kot pije mleko.jpg"), "kot z pakietu");
        writeFile(source + QStringLiteral("/Ryba pływa.jpg"), "ryba");
        writeFile(library + QStringLiteral("/Ryba pływa.jpg"), "ryba");
        desk->openFile = packOf(source, QStringLiteral("Wspólne"));
        desk->choices = {0, 2};
        const QMap<QString, QByteArray> before = folderTree(library);
        trigger("AImportuj");
        QCOMPARE(desk->choiceQuestions.size(), 2);
        const QString question = desk->choiceQuestions.at(1);
        QVERIFY2(question.startsWith(QStringLiteral("To zdanie z pakietu „wspólne.zdaniomat” jest już w bibliotece")) &&
                     question.contains(QStringLiteral("• „Kot pije mleko”\n\n")) && !question.contains(QStringLiteral("zle")) &&
                     !question.contains(QStringLiteral("oklaski")) && !question.contains(QStringLiteral("Ryba")),
                 qPrintable(question));
        // "Anuluj": nothing changed, nothing left.
        QCOMPARE(folderTree(library), before);
        QVERIFY2(status().startsWith(QStringLiteral("Anulowano")), qPrintable(status()));

        // Into a library with all of it, byte for byte: no question at all.
        const QString copy = root.filePath(QStringLiteral("kopia"));
        QDir(copy).removeRecursively();
        QDir().mkpath(copy);
        for (const QString &name : filesIn(source))
            QVERIFY(QFile::copy(source + u'/' + name, copy + u'/' + name));
        window->openLibrary(copy);
        desk->choiceQuestions.clear();
        desk->choices = {0};
        trigger("AImportuj");
        QCOMPARE(desk->choiceQuestions.size(), 1);
        QCOMPARE(desk->messages, QStringList());
        QVERIFY2(status().contains(QStringLiteral("ma już wszystko")), qPrintable(status()));
        QCOMPARE(filesIn(copy), filesIn(source));
    }

    // "Anuluj" while the pack is unpacked, or while its files move into
    // the library (the library's replaced ones already aside): the library
    // is as it was, the trash empty, no scratch folder left.
    void importCancelledLeavesTheLibraryAsItWas_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::newRow("rozpakowywanie") << QByteArray("unpack:1");
        QTest::newRow("przenoszenie") << QByteArray("bring:2");
    }

    void importCancelledLeavesTheLibraryAsItWas()
    {
        QFETCH(QByteArray, step);
        const QString pack = packOf(evenLibrary(QStringLiteral("nowe"), 3, "z pakietu "), QStringLiteral("Nowe"));
        const QString mine = evenLibrary(QStringLiteral("moja"), 3, "moje ");
        window->openLibrary(mine);
        const QMap<QString, QByteArray> before = folderTree(mine);
        desk->openFile = pack;
        desk->choices = {0, 0};  // into the open library, replacing
        {
            const PauseAt pause(step);
            if (step.startsWith("unpack"))
                cancelWhen([](QProgressDialog *dialog) { return dialog->isVisible() && dialog->value() == 333; });
            else  // three of the library's aside, two of the pack's in
                cancelWhen([mine](QProgressDialog *) {
                    return QDir(mine).entryList({QStringLiteral("*.jpg")}, QDir::Files).size() == 2;
                });
            trigger("AImportuj");
        }
        QCOMPARE(desk->choiceQuestions.size(), step.startsWith("unpack") ? 1 : 2);
        QCOMPARE(folderTree(mine), before);
        QCOMPARE(filesIn(trashFiles()), QStringList());
        QCOMPARE(desk->messages, QStringList());
        QVERIFY2(status().startsWith(QStringLiteral("Przerwano")), qPrintable(status()));
        QCOMPARE(window->library().pictures().size(), 3);
    }

    // An import killed half-way (the built editor's own, SIGKILL at a
    // chosen step): the next start of the editor finishes it when every
    // file was in place, and undoes it otherwise.
    void theNextStartFinishesOrUndoesAKilledImport_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<bool>("finished");
        QTest::newRow("odkładanie") << QByteArray("aside:2") << false;
        QTest::newRow("przenoszenie") << QByteArray("bring:2") << false;
        QTest::newRow("po przeniesieniu") << QByteArray("committed:1") << true;
    }

    void theNextStartFinishesOrUndoesAKilledImport()
    {
        QFETCH(QByteArray, step);
        QFETCH(bool, finished);
        const QString source = evenLibrary(QStringLiteral("nowe"), 3, "z pakietu ");
        const QString pack = packOf(source, QStringLiteral("Nowe"));
        const QString mine = ownLibrary;
        QDir().mkpath(mine);
        for (int i = 1; i <= 3; ++i)
            writeFile(mine + QStringLiteral("/Obrazek numer %1.jpg").arg(i), "moje");
        writeFile(mine + QStringLiteral("/Inny.jpg"), "inny");
        const QMap<QString, QByteArray> before = folderTree(mine);

        QProcess import;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZD_PACK_PAUSE"), QString::fromLatin1(step));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nie-ma-takiej-platformy"));
        import.setProcessEnvironment(environment);
        import.start(QStringLiteral(ZD_EDITOR_PROGRAM), {QStringLiteral("import"), pack, mine, QStringLiteral("--zastap")});
        QVERIFY(import.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += import.readAllStandardError()).contains("ZD_PACK_PAUSE " + step) ||
                                     import.state() != QProcess::Running,
                                 20'000);
        QCOMPARE(import.state(), QProcess::Running);
        ::kill(pid_t(import.processId()), SIGKILL);
        QVERIFY(import.waitForFinished());
        QVERIFY(folderTree(mine) != before);  // left half done

        delete window;
        window = showEditorOn(root, library, desk, QStringLiteral(ZD_SAMPLE_LIBRARY));
        QTRY_VERIFY(folderEntries(mine).filter(QStringLiteral(".zdaniomat-")).isEmpty());
        QStringList names = QDir(mine).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (finished) {
            QCOMPARE(names, (QStringList{QStringLiteral("Inny.jpg"), QStringLiteral("Obrazek numer 1.jpg"),
                                         QStringLiteral("Obrazek numer 2.jpg"), QStringLiteral("Obrazek numer 3.jpg")}));
            for (int i = 1; i <= 3; ++i) {
                const QString name = QStringLiteral("Obrazek numer %1.jpg").arg(i);
                QCOMPARE(readFile(mine + u'/' + name), readFile(source + u'/' + name));
                QCOMPARE(readFile(trashFiles() + u'/' + name), QByteArray("moje"));
            }
            QCOMPARE(desk->messages, QStringList());
        } else {
            QTRY_COMPARE(desk->messages.size(), 1);
            QCOMPARE(folderTree(mine), before);
            QCOMPARE(filesIn(trashFiles()), QStringList());
            QVERIFY2(desk->messages.first().contains(QStringLiteral("przerwano w połowie")), qPrintable(desk->messages.first()));
        }
    }

    // Dropped on the window and not added to the open library: a new
    // library in the folder of libraries made from packs, named after the
    // pack, then opened, and what to do with it offered at once.
    void aDroppedPackBecomesANewLibrary()
    {
        const QString pack = otherPack();
        desk->choices = {1};
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(pack)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        const QString made = root.filePath(QStringLiteral("moje/zdaniomat/biblioteki/Od babci"));
        QTRY_VERIFY2(window->library().folder() == made, qPrintable(desk->choiceQuestions.join(u'|') + desk->messages.join(u'|')));
        QCOMPARE(filesIn(made), (QStringList{QStringLiteral("Kot pije mleko.jpg"), QStringLiteral("Ryba pływa.jpg")}));
        QCOMPARE(readFile(library + QStringLiteral("/Kot pije mleko.jpg")), QByteArray("mój kot"));
        // Nothing else beside the user's own library.
        QCOMPARE(QDir(root.filePath(QStringLiteral("moje/zdaniomat"))).entryList(QDir::AllEntries | QDir::Hidden |
                                                                                   QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("biblioteki")});
        QTRY_COMPARE(desk->choiceQuestions.size(), 2);
        QVERIFY2(desk->choiceQuestions.at(1).endsWith(QStringLiteral("|Ćwicz z tym pakietem|Dodaj do mojej biblioteki|"
                                                                     "Zamknij")),
                 qPrintable(desk->choiceQuestions.at(1)));
        delete data;
    }

    // After an import into a new library: practise with it at once, or add
    // it to the user's own library (the separate copy to the trash).
    void aNewLibraryIsOffered_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("ćwicz") << 0;
        QTest::newRow("dodaj do mojej") << 1;
    }

    void aNewLibraryIsOffered()
    {
        QFETCH(int, choice);
        window->openLibrary(QString());
        desk->openFile = otherPack();
        desk->choices = {choice};
        trigger("AImportuj");
        const QString made = root.filePath(QStringLiteral("moje/zdaniomat/biblioteki/Od babci"));
        QCOMPARE(desk->choiceQuestions.size(), 1);
        QVERIFY(desk->choiceQuestions.first().startsWith(QStringLiteral("Pakiet „cudza.zdaniomat” jest teraz osobną "
                                                                          "biblioteką")));
        if (choice == 0) {
            QCOMPARE(desk->started.size(), 1);
            const QString working = desk->started.first().section(u'|', 1);
            QCOMPARE(QFileInfo(working + QStringLiteral("/Zasoby")).canonicalFilePath(), QFileInfo(made).canonicalFilePath());
            QCOMPARE(window->library().folder(), made);
            return;
        }
        QCOMPARE(window->library().folder(), ownLibrary);
        QVERIFY(window->library().picture(QStringLiteral("Ryba pływa.jpg")));
        QVERIFY(window->library().picture(QStringLiteral("Kot pije mleko.jpg")));
        QVERIFY(!QFileInfo::exists(made));
        QVERIFY(QFileInfo(trashFiles() + QStringLiteral("/Od babci")).isDir());
        QCOMPARE(desk->messages, QStringList());
    }

    // With children, the new library can be given to one of them: it
    // becomes that child's library.
    void aNewLibraryIsGivenToAChild()
    {
        QString error;
        std::unique_ptr<ChildStore> store = openChildStore(QStringLiteral("/nonexistent"), &error);
        QVERIFY2(store, qPrintable(error));
        const std::optional<Child> ola = store->addChild(QStringLiteral("Ola"), QStringLiteral("#ff0000"));
        const std::optional<Child> jas = store->addChild(QStringLiteral("Jaś"), QStringLiteral("#00ff00"));
        QVERIFY(ola && jas);
        desk->openFile = otherPack();
        desk->choices = {1, 2};
        desk->listChoices = {0};  // listed by name
        trigger("AImportuj");
        QCOMPARE(desk->choiceQuestions.size(), 2);
        QVERIFY(desk->choiceQuestions.at(1).endsWith(QStringLiteral("|Daj dziecku…|Zamknij")));
        QCOMPARE(desk->listQuestions, QStringList{QStringLiteral("Które dziecko ma ćwiczyć z biblioteką „Od babci”?|Jaś|Ola")});
        const QString made = root.filePath(QStringLiteral("moje/zdaniomat/biblioteki/Od babci"));
        QCOMPARE(store->findChild(QStringLiteral("Jaś"))->library, made);
        QCOMPARE(store->findChild(QStringLiteral("Ola"))->library, QString());
        QVERIFY2(status().contains(QStringLiteral("Jaś ćwiczy teraz z biblioteką „Od babci”")), qPrintable(status()));
    }

    // A damaged pack: the reason told, nothing written anywhere.
    void aDamagedPackIsRefused()
    {
        const QString pack = otherPack();
        const QByteArray whole = readFile(pack);
        writeFile(pack, whole.left(whole.size() / 2));
        desk->openFile = pack;
        desk->choices = {0};
        const QStringList before = filesIn(library);
        trigger("AImportuj");
        QCOMPARE(desk->messages.size(), 1);
        QVERIFY2(desk->messages.first().contains(QStringLiteral("odrzucono")), qPrintable(desk->messages.first()));
        QCOMPARE(filesIn(library), before);
        QCOMPARE(QDir(library).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_MAIN(TestEditorPack)
#include "tst_editor_pack.moc"
