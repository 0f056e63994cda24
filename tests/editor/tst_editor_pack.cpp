// Exercise packs through the editor's window: the menu items "Eksportuj
// pakiet…" and "Importuj pakiet…" with the desk answering the file dialogs
// and the questions, and a pack dropped on the window, on a real disk.

#include "editor_fixture.h"
#include "pack.h"
#include "photos.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using namespace zd;
using namespace zd::test;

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

    // A pack of two pictures, one of them also in the window's library.
    QString otherPack()
    {
        const QString source = root.filePath(QStringLiteral("cudza"));
        QDir(source).removeRecursively();
        QDir().mkpath(source);
        writeFile(source + QStringLiteral("/Kot pije mleko.jpg"), jpegBytes(markedPicture(QSize(40, 30))));
        writeFile(source + QStringLiteral("/Ryba pływa.jpg"), jpegBytes(markedPicture(QSize(30, 40))));
        const QString pack = root.filePath(QStringLiteral("cudza.zdaniomat"));
        QString error;
        if (!writePack(source, pack, QStringLiteral("Od babci"), QString(), &error))
            qWarning("%s", qPrintable(error));
        return pack;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        useDataFolderIn(root);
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
        QDir(root.filePath(QStringLiteral("dane/Trash"))).removeRecursively();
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

    // "Importuj pakiet…" into the open library: the picture it already has
    // is asked about; replaced, the old one goes to the trash.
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
        desk->answers = {true, replace};
        trigger("AImportuj");
        QCOMPARE(desk->openDialogs, QStringList{QStringLiteral("Importuj pakiet|Pakiet Zdaniomatu (*.zdaniomat)")});
        QCOMPARE(desk->questions.size(), 2);
        QVERIFY(desk->questions.at(1).contains(QStringLiteral("Kot pije mleko")));
        QCOMPARE(desk->messages, QStringList());
        QVERIFY(window->library().picture(QStringLiteral("Ryba pływa.jpg")));
        QCOMPARE(readFile(library + QStringLiteral("/Kot pije mleko.jpg")) == "mój kot", !replace);
        // Its recording went with it: the pack's picture has none.
        QCOMPARE(QFileInfo::exists(library + QStringLiteral("/Kot pije mleko.wav")), !replace);
        QCOMPARE(filesIn(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files"))
                     .contains(QStringLiteral("Kot pije mleko.wav")),
                 replace);
        QCOMPARE(QDir(library).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // Dropped on the window and not added to the open library: a new
    // library beside the user's own, named after the pack, then opened.
    void aDroppedPackBecomesANewLibrary()
    {
        const QString pack = otherPack();
        desk->answers = {false};
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(pack)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        const QString made = root.filePath(QStringLiteral("moje/zdaniomat/Od babci"));
        QTRY_VERIFY2(window->library().folder() == made, qPrintable(desk->questions.join(u'|') + desk->messages.join(u'|')));
        QCOMPARE(filesIn(made), (QStringList{QStringLiteral("Kot pije mleko.jpg"), QStringLiteral("Ryba pływa.jpg")}));
        QCOMPARE(readFile(library + QStringLiteral("/Kot pije mleko.jpg")), QByteArray("mój kot"));
        delete data;
    }

    // A damaged pack: the reason told, nothing written anywhere.
    void aDamagedPackIsRefused()
    {
        const QString pack = otherPack();
        const QByteArray whole = readFile(pack);
        writeFile(pack, whole.left(whole.size() / 2));
        desk->openFile = pack;
        desk->answers = {true};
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
