// Playing as a child, through the program's own windows: who plays (the
// chooser's answer, --dziecko, a guest), the child's options and library
// taken at the start and saved on OK, and a record of every exercise with
// every field. The same test runs on the user's SQLite file and, through
// tests/storage/with_postgres.sh, on a PostgreSQL server.

#include "child_session.h"
#include "option_keys.h"
#include "env_scope.h"
#include "fake_platform.h"
#include "running_exercise.h"
#include "storage_under_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace zd;
using namespace zd::test;

namespace {

// The store the program would open, for the test to look into.
std::unique_ptr<ChildStore> programStore()
{
    // The path names no file, so a configuration on the machine that runs the test does not decide
    // the place. Failures end in qFatal() because QVERIFY contains a bare return and cannot stand
    // in a function that returns a value.
    QString error;
    const auto location = chooseStorageLocation(QStringLiteral("/nonexistent/baza.conf"), &error);
    if (!location)
        qFatal("no storage location: %s", qPrintable(error));
    auto store = std::make_unique<ChildStore>(*location);
    if (!store->open())
        qFatal("the store does not open: %s", qPrintable(store->errorString()));
    return store;
}

// The file name matters more than the picture: without its extension it is the sentence of the
// exercise, so "Ala ma kota.jpg" gives three words and the record's sentence "Ala ma kota".
void addPicture(const QString &folder, const QString &name)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    if (!image.save(QDir(folder).filePath(name), "JPG"))
        qFatal("cannot make %s", qPrintable(name));
}

// The program's working folder: "Zasoby" with one picture, made current.
class ProgramFolder
{
public:
    // The old path is read before the folder is changed, and the pictures are in place before the
    // folder becomes current, so a program or window started afterwards finds its "Zasoby"
    // complete.
    explicit ProgramFolder(const QStringList &pictures = {QStringLiteral("Ala ma kota.jpg")})
        : m_old(QDir::currentPath())
    {
        QDir(m_root.path()).mkdir(QStringLiteral("Zasoby"));
        for (const QString &picture : pictures)
            addPicture(m_root.filePath(QStringLiteral("Zasoby")), picture);
        QDir::setCurrent(m_root.path());
    }
    // The destructor's body runs before the members are destroyed, so the process has left the
    // temporary folder by the time m_root removes it.
    ~ProgramFolder() { QDir::setCurrent(m_old); }

private:
    QString m_old;
    QTemporaryDir m_root;
};

// Only the variable's presence counts, not its value. Tests ask this to tell whether the file
// checks on m_data make sense and whether a server can be stopped.
bool onServer()
{
    return qEnvironmentVariableIsSet("ZDANIOMAT_BAZA");
}

} // namespace

class TestChildSession : public QObject
{
    Q_OBJECT

    FakePlatformScope fake;
    // Declared before m_dataHome and so destroyed after it: the folder is still there when the
    // scope that names it ends. On a server m_dataHome stays null and this folder stays unused.
    QTemporaryDir m_data;
    std::unique_ptr<EnvScope> m_dataHome;

    // Removes every child, so each test starts with none.
    static void removeAllChildren()
    {
        // Works on a copy of the list, so removing children does not disturb the loop. A failed
        // QVERIFY leaves only this helper, but it marks the test as failed, and Qt Test then does
        // not run the body of the test that init() was preparing.
        auto store = programStore();
        const QList<Child> children = store->children().value();
        for (const Child &child : children)
            QVERIFY(store->removeChild(child.id));
    }

    // Ends the process when a step fails, so callers can use the child without checking it.
    // Settings are written in a second step, under the new child's id, and only when some are
    // given; with none, the child has no saved settings at all, which
    // okSavesTheOptionsForTheChild() starts from. An empty library means the child has none of its
    // own.
    static Child addChild(ChildStore &store, const QString &name, const QHash<QString, QString> &settings = {},
                          const QString &library = {})
    {
        const std::optional<Child> child = store.addChild(name, QStringLiteral("#43a047"), library);
        if (!child)
            qFatal("cannot add a child: %s", qPrintable(store.errorString()));
        if (!settings.isEmpty() && !store.setSettings(child->id, settings))
            qFatal("cannot set the settings: %s", qPrintable(store.errorString()));
        return *child;
    }

    // The chooser must not be shown.
    static Choice noChooser(const QList<Child> &)
    {
        // A function that returns a value cannot use QVERIFY, so a chooser shown by mistake ends
        // the whole test program here. The return below only satisfies the signature.
        qFatal("the chooser was shown");
        return {};
    }

private slots:
    // Qt Test runs this once before the first init(), so the data folder is set before a test
    // opens a store.
    void initTestCase()
    {
        // On the SQLite file the test has a data folder of its own; on a
        // server the wrapper has set one.
        if (!onServer())
            m_dataHome = std::make_unique<EnvScope>("XDG_DATA_HOME", m_data.path().toUtf8());
    }

    // Runs before every test function and before every row of its data. On SQLite the store is
    // opened only when its file is already there: opening it here regardless could make the very
    // folder that the first test expects to be missing.
    void init()
    {
        fake->clear();
        if (onServer() || QFileInfo::exists(m_data.filePath(QStringLiteral("zdaniomat/dzieci.sqlite"))))
            removeAllChildren();
    }

    // Must stay the first test. Qt Test runs the slots in the order they are declared, and on
    // SQLite this one requires that the "zdaniomat" folder does not exist; the line below removes
    // only the database file, not a folder left by an earlier test.
    void withoutChildrenNothingShowsAndNothingIsWritten()
    {
        QFile::remove(m_data.filePath(QStringLiteral("zdaniomat/dzieci.sqlite")));
        // The result holds either an exit code, as int, or a Player for the exercise to start
        // with. Without children and without a name asked for, it is a Player with no child, and
        // noChooser would end the test if a choice were offered.
        auto who = zd::whoPlays(QString(), QStringLiteral("/nonexistent/baza.conf"), noChooser);
        QVERIFY(std::holds_alternative<Player>(who));
        QVERIFY(!std::get<Player>(who).child);
        if (!onServer()) {
            // Not even the database file is made.
            QVERIFY(!QFileInfo::exists(m_data.filePath(QStringLiteral("zdaniomat"))));
            // A name asked for is refused, and still nothing is made.
            auto refused = zd::whoPlays(QStringLiteral("Ala"), QStringLiteral("/nonexistent/baza.conf"), noChooser);
            QCOMPARE(std::get<int>(refused), 1);
            QVERIFY(!QFileInfo::exists(m_data.filePath(QStringLiteral("zdaniomat"))));
        }
    }

    void whoPlaysIsSettled_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<int>("chooserAnswer");  // -1 closed, 0 guest, 1 the second child
        QTest::addColumn<QString>("child");      // empty: a guest
        QTest::addColumn<int>("exitCode");       // -1: the exercise starts
        QTest::addColumn<bool>("chooserShown");
        QTest::newRow("chosen") << QString() << 1 << QStringLiteral("Łucja") << -1 << true;
        QTest::newRow("guest") << QString() << 0 << QString() << -1 << true;
        QTest::newRow("chooser closed") << QString() << -1 << QString() << 0 << true;
        // The rows with a name give the answer 0, which has to go unused: if the chooser were
        // asked after all, it would answer "guest" and both the child and chooserShown would
        // differ from the row.
        QTest::newRow("named") << QStringLiteral("Łucja") << 0 << QStringLiteral("Łucja") << -1 << false;
        // Typed in decomposed form and with a space: the same child.
        QTest::newRow("named, decomposed") << QStringLiteral(" Łucja").normalized(QString::NormalizationForm_D) << 0
                                           << QStringLiteral("Łucja") << -1 << false;
        // A name that matches no child gives exit code 1, an error, while a chooser closed by the
        // user gives 0, an ordinary end. Neither starts the exercise.
        QTest::newRow("unknown name") << QStringLiteral("Zenek") << 0 << QString() << 1 << false;
    }

    void whoPlaysIsSettled()
    {
        QFETCH(QString, requested);
        QFETCH(int, chooserAnswer);
        QFETCH(QString, child);
        QFETCH(int, exitCode);
        QFETCH(bool, chooserShown);
        {
            // The block closes this store before whoPlays() opens its own. The order of adding
            // matters for the "chosen" row, which picks by position in the list.
            auto store = programStore();
            addChild(*store, QStringLiteral("Ala"));
            addChild(*store, QStringLiteral("Łucja"));
        }
        bool shown = false;
        auto who = zd::whoPlays(requested, QStringLiteral("/nonexistent/baza.conf"),
                                [&](const QList<Child> &children) {
                                    shown = true;
                                    Choice choice;
                                    // The answer -1 leaves chosen false, as when the window is
                                    // closed. 0 sets chosen but no child, which means a guest. 1
                                    // also takes children.at(1), which the row expects to be
                                    // Łucja, so the list has to come with Ala first.
                                    choice.chosen = chooserAnswer >= 0;
                                    if (chooserAnswer > 0)
                                        choice.child = children.at(chooserAnswer);
                                    return choice;
                                });
        QCOMPARE(shown, chooserShown);
        // With an exit code there is no Player in the result, and std::get<Player> would throw, so
        // the row ends here.
        if (exitCode >= 0) {
            QCOMPARE(std::get<int>(who), exitCode);
            return;
        }
        const Player &player = std::get<Player>(who);
        QCOMPARE(player.child.has_value(), !child.isEmpty());
        if (!child.isEmpty()) {
            QCOMPARE(player.child->name, child);
            // A child's player must bring an open store with it, for the session to read settings
            // from and write records to. Nothing is asked of a guest's store.
            QVERIFY(player.store);
        }
    }

    void theProgramRefusesAnUnknownChild_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << QStringList{QStringLiteral("--dziecko"), QStringLiteral("Zenek")}
                                 << QStringLiteral("Nie ma dziecka o imieniu „Zenek”.");
        QTest::newRow("unknown, with =") << QStringList{QStringLiteral("--dziecko=Zenek")}
                                         << QStringLiteral("Nie ma dziecka o imieniu „Zenek”.");
        QTest::newRow("no name") << QStringList{QStringLiteral("--dziecko")}
                                 << QStringLiteral("Po --dziecko podaj imię dziecka.");
    }

    // Runs the built program as a process of its own, so the reading of the command line, the exit
    // code and the text on standard error are tested together, which a call of whoPlays() cannot
    // do.
    void theProgramRefusesAnUnknownChild()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        {
            auto store = programStore();
            addChild(*store, QStringLiteral("Ala"));
        }
        ProgramFolder folder;
        QProcess program;
        // The process inherits the test's environment and working folder, so it looks in the same
        // storage, where only Ala is, and finds a "Zasoby" with a picture.
        program.start(QStringLiteral(ZD_EXERCISE_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(60000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(QString::fromUtf8(program.readAllStandardError()).contains(message),
                 qPrintable(QString::fromUtf8(program.readAllStandardError())));
    }

    // Follows saved settings from the store through the session into the options, and from there
    // into what the windows show. The values are chosen to be seen: the library's two pictures
    // have names that the working folder's "Zasoby" lacks.
    void theChildsOptionsAndLibraryAreTaken()
    {
        // The child's own library, of two pictures; the working folder's
        // "Zasoby" has another.
        QTemporaryDir library;
        addPicture(library.path(), QStringLiteral("Pies biega.jpg"));
        addPicture(library.path(), QStringLiteral("Kot śpi.jpg"));
        auto store = programStore();
        const Child child = addChild(*store, QStringLiteral("Ala"),
                                     {{QStringLiteral("wielkosc-liter"), QStringLiteral("duze")},
                                      {QStringLiteral("czcionka"), QStringLiteral("verdana")},
                                      {QStringLiteral("bez-obrazkow"), QStringLiteral("tak")},
                                      {QStringLiteral("podpowiedz-pisemna"), QStringLiteral("nie")},
                                      {QStringLiteral("prog-pominiecia"), QStringLiteral("3")},
                                      {QStringLiteral("kolor-wyrazu"), QStringLiteral("zielony")},
                                      {QStringLiteral("powtarzaj-trudne"), QStringLiteral("tak")}},
                                     library.path());
        ProgramFolder folder;
        Windows windows;
        windows.createAll();
        // Made after the windows, which it is given, and before the first show(), so that the
        // first exercise is already laid out with the child's options and a picture of the child's
        // library. Being declared last, it is also destroyed first, while the windows and the
        // store still exist.
        ChildSession session(*store, child, windows.options, *windows.op, *windows.par);
        windows.op->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows.op.get()));
        const Options &options = windows.options;
        QCOMPARE(options.letterSize(), LetterSize::Big);
        QCOMPARE(options.typeface(), Typeface::Verdana);
        QCOMPARE(options.hidePicture(), true);
        QCOMPARE(options.textHint(), false);
        QCOMPARE(options.skipThreshold(), 3);
        QCOMPARE(options.hoverColour(), HoverColour::Green);
        QCOMPARE(options.repeatHard(), true);
        QCOMPARE(QDir::cleanPath(options.libraryPath()), QDir::cleanPath(library.path()));
        // What the child sees: the first showing kept the big letters and
        // the typeface, the picture and the written hint hidden, a picture
        // of the child's library.
        TFOperacje *w = windows.op.get();
        // Big letters make a word's label 40 pixels higher than the strip's base height, so the
        // setting is checked on the label itself and not only in the options.
        QCOMPARE(control(w, "ll")->height(), w->stripBaseHeight() + 40);
        QCOMPARE(w->wordLabel(1)->font().family(), QStringLiteral("Verdana"));
        QVERIFY(!control(w, "Image1")->isVisible());
        QVERIFY(!control(w, "BPodpowiedz")->isVisible());
        QVERIFY(QStringList({QStringLiteral("Pies biega.jpg"), QStringLiteral("Kot śpi.jpg")})
                    .contains(windows.pictures.fileName()));
        QVERIFY(control<QCheckBox>(windows.par, "CBPowtarzaj")->isChecked());
        QVERIFY(fake->messages.isEmpty());
    }

    // The reading-along settings saved for a child tick their check boxes,
    // and the child's typeface and capitals reach the words. OpenDyslexic
    // saved as the typeface itself (by an older program, or "kroj=" on the
    // command line) is taken as the reading typeface, as it is saved now.
    void theChildsReadingSettingsAreTaken_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("reading typeface") << QStringLiteral("kroj-do-czytania");
        QTest::newRow("saved as the typeface") << QStringLiteral("kroj");
    }
    void theChildsReadingSettingsAreTaken()
    {
        QFETCH(QString, key);
        auto store = programStore();
        const Child child = addChild(*store, QStringLiteral("Ala"),
                                     {{QStringLiteral("podswietlanie"), QStringLiteral("tak")},
                                      {QStringLiteral("wielkie-litery"), QStringLiteral("tak")},
                                      {QStringLiteral("sylaby"), QStringLiteral("tak")},
                                      {key, QStringLiteral("opendyslexic")}});
        std::unique_ptr<ChildSession> session;
        Exercise e(QStringLiteral("Ala ma kota.jpg"), [&](Windows &windows) {
            session = std::make_unique<ChildSession>(*store, child, windows.options, *windows.op, *windows.par);
        });
        QVERIFY(e.exposed);
        for (const char *name : {"CBPodswietlaj", "CBWielkieLitery", "CBSylaby", "RBOpenDyslexic"})
            QVERIFY2(control<QAbstractButton>(e.par, name)->isChecked(), name);
        const Options &options = e.windows.options;
        QVERIFY(options.readAlong());
        QVERIFY(options.capitals());
        QVERIFY(options.syllables());
        QCOMPARE(options.typeface(), Typeface::Default);
        QCOMPARE(options.readingTypeface(), ReadingTypeface::OpenDyslexic);
        QVERIFY(control<QAbstractButton>(e.par, "RBDefault")->isChecked());
        for (int k = 1; k <= e.w->round().wordCount(); ++k) {
            QCOMPARE(QFontInfo(e.word(k)->font()).family(), QStringLiteral("OpenDyslexic"));
            QCOMPARE(e.word(k)->shownText(), e.word(k)->text().toUpper());
        }
        QVERIFY(fake->messages.isEmpty());
        // OK saves it as it is saved now.
        QTest::mouseClick(control<QPushButton>(e.par, "BOK"), Qt::LeftButton);
        const QHash<QString, QString> saved = store->settings(child.id).value();
        QCOMPARE(saved.value(QStringLiteral("kroj")), QStringLiteral("domyslna"));
        QCOMPARE(saved.value(QStringLiteral("kroj-do-czytania")), QStringLiteral("opendyslexic"));
    }

    void aGuestSeesNothingNew()
    {
        // No callback, so no ChildSession is made: this is the program as a guest gets it.
        // isHidden() is asked because it tells of the box itself, while isVisible() would also be
        // false just because the options window is closed.
        Exercise e(QStringLiteral("Ala ma kota.jpg"));
        QVERIFY(e.exposed);
        QVERIFY(control<QCheckBox>(e.par, "CBPowtarzaj")->isHidden());
        QCOMPARE(e.windows.options.repeatHard(), false);
    }

    // A missing library must not stop the child: one message names the path, no exit is asked for,
    // and the options fall back to the exercise's own folder.
    void aLibraryThatIsGoneIsToldAndTheDefaultUsed()
    {
        auto store = programStore();
        const Child child = addChild(*store, QStringLiteral("Ala"), {}, QStringLiteral("/media/pendrive/Obrazki"));
        std::unique_ptr<ChildSession> session;
        Exercise e(QStringLiteral("Ala ma kota.jpg"), [&](Windows &windows) {
            session = std::make_unique<ChildSession>(*store, child, windows.options, *windows.op, *windows.par);
        });
        QVERIFY(e.exposed);
        QCOMPARE(fake->messages.size(), 1);
        QVERIFY(fake->messages.first().text.contains(QStringLiteral("/media/pendrive/Obrazki")));
        QVERIFY(fake->exitCodes.isEmpty());
        QCOMPARE(QDir::cleanPath(e.windows.options.libraryPath()), QDir::cleanPath(e.folder));
    }

    void okSavesTheOptionsForTheChild()
    {
        auto store = programStore();
        const Child child = addChild(*store, QStringLiteral("Ala"));
        QTemporaryDir library;
        addPicture(library.path(), QStringLiteral("Pies biega.jpg"));
        std::unique_ptr<ChildSession> session;
        Exercise e(QStringLiteral("Ala ma kota.jpg"), [&](Windows &windows) {
            session = std::make_unique<ChildSession>(*store, child, windows.options, *windows.op, *windows.par);
        });
        QVERIFY(e.exposed);
        // The controls are changed as a user would leave them, each to a value that can be told
        // apart in the store, and then OK is clicked once for all of them.
        control<QCheckBox>(e.par, "CBNoObraz")->setChecked(true);
        control<QCheckBox>(e.par, "CBPowtarzaj")->setChecked(true);
        control<QRadioButton>(e.par, "RBSmall")->click();
        control<QRadioButton>(e.par, "RBBlue")->setChecked(true);
        control<QLineEdit>(e.par, "DEKatalog")->setText(library.path());
        QTest::mouseClick(control<QPushButton>(e.par, "BOK"), Qt::LeftButton);

        const QHash<QString, QString> saved = store->settings(child.id).value();
        QCOMPARE(saved.value(QStringLiteral("bez-obrazkow")), QStringLiteral("tak"));
        QCOMPARE(saved.value(QStringLiteral("powtarzaj-trudne")), QStringLiteral("tak"));
        QCOMPARE(saved.value(QStringLiteral("wielkosc-liter")), QStringLiteral("male"));
        QCOMPARE(saved.value(QStringLiteral("kolor-wyrazu")), QStringLiteral("niebieski"));
        // This box was not touched above: OK saves the options left alone too, not only the
        // changed ones.
        QCOMPARE(saved.value(QStringLiteral("bez-powtorzen")), QStringLiteral("tak"));
        // The library is read from the child, not from the settings. Both paths go through
        // cleanPath() so that a trailing or doubled slash makes no difference.
        QCOMPARE(QDir::cleanPath(store->findChild(QStringLiteral("Ala"))->library), QDir::cleanPath(library.path()));

        // Back to the working folder's "Zasoby": the default, kept as none.
        control<QLineEdit>(e.par, "DEKatalog")->setText(e.folder);
        QTest::mouseClick(control<QPushButton>(e.par, "BOK"), Qt::LeftButton);
        // The first OK stored a path, so an empty library here shows that the second OK cleared it
        // and not that it was missing all along.
        QCOMPARE(store->findChild(QStringLiteral("Ala"))->library, QString());
    }

    // The options of "Więcej ustawień", one of each of its groups, set for
    // a child there: "Powtarzaj trudne" is offered, and the settings
    // window's OK saves them with the child's other settings.
    void moreSettingsAreSavedForTheChild()
    {
        auto store = programStore();
        const Child child = addChild(*store, QStringLiteral("Ala"));
        std::unique_ptr<ChildSession> session;
        Exercise e(QStringLiteral("Ala ma kota.jpg"), [&](Windows &windows) {
            session = std::make_unique<ChildSession>(*store, child, windows.options, *windows.op, *windows.par);
        });
        QVERIFY(e.exposed);
        e.par->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.par));
        QTest::mouseClick(control<QPushButton>(e.par, "BWiecej"), Qt::LeftButton);
        auto *more = control<QDialog>(e.par, "WiecejUstawien");
        QVERIFY(QTest::qWaitForWindowExposed(more));
        auto *repeat = control<QCheckBox>(more, "CBPowtarzaj");
        QVERIFY(repeat->isVisible());
        const auto tick = [](QAbstractButton *box) {
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(7, box->height() / 2));
        };
        tick(control<QCheckBox>(more, "CBDuzyEkran"));
        tick(control<QCheckBox>(more, "CBPoprawBledne"));
        tick(repeat);
        tick(control<QCheckBox>(more, "CBSylaby"));
        tick(control<QRadioButton>(more, "RBAndika"));
        control<QComboBox>(more, "CoPrzelacznik")->setCurrentIndex(2);
        control<QSpinBox>(more, "SETempo")->setValue(15);
        QTest::mouseClick(control<QPushButton>(more, "BZamknij"), Qt::LeftButton);
        QVERIFY(more->isHidden());
        // Nothing is saved before OK.
        QVERIFY(store->settings(child.id).value().isEmpty());
        QTest::mouseClick(control<QPushButton>(e.par, "BOK"), Qt::LeftButton);

        const QHash<QString, QString> saved = store->settings(child.id).value();
        QCOMPARE(saved.value(QStringLiteral("duzy-ekran")), QStringLiteral("tak"));
        QCOMPARE(saved.value(QStringLiteral("popraw-bledne")), QStringLiteral("tak"));
        QCOMPARE(saved.value(QStringLiteral("powtarzaj-trudne")), QStringLiteral("tak"));
        QCOMPARE(saved.value(QStringLiteral("sylaby")), QStringLiteral("tak"));
        QCOMPARE(saved.value(QStringLiteral("kroj-do-czytania")), QStringLiteral("andika"));
        QCOMPARE(saved.value(QStringLiteral("kroj")), QStringLiteral("domyslna"));
        QCOMPARE(saved.value(QStringLiteral("przelacznik")), QStringLiteral("2"));
        QCOMPARE(saved.value(QStringLiteral("tempo-przelacznika")), QStringLiteral("1.5"));
        // Every key of the table, as one save.
        QCOMPARE(saved.size(), optionKeys().size());
        // The next time the child plays, the window shows them again.
        OptionValues expected = Options::defaults();
        expected.bigScreen = true;
        expected.fixWrongOnly = true;
        expected.repeatHard = true;
        expected.syllables = true;
        expected.readingTypeface = ReadingTypeface::Andika;
        expected.switchAccess = SwitchAccess::TwoSwitches;
        expected.switchTenths = 15;
        QCOMPARE(applyOptionSettings(Options::defaults(), saved), expected);
    }

    // A child whose settings turn the big screen on cannot turn it off: a
    // click on "Ustawienia" opens nothing, the window's close is refused,
    // and "duzy-ekran" stays saved as "tak".
    void aChildOnTheBigScreenCannotTurnItOff()
    {
        auto store = programStore();
        const Child child = addChild(*store, QStringLiteral("Ola"), {{QStringLiteral("duzy-ekran"), QStringLiteral("tak")}});
        std::unique_ptr<ChildSession> session;
        Exercise e(QStringLiteral("Ala ma kota.jpg"), [&](Windows &windows) {
            session = std::make_unique<ChildSession>(*store, child, windows.options, *windows.op, *windows.par);
        });
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QVERIFY(w.bigScreenOn());
        QAction *settings = w.findChild<QAction *>(QStringLiteral("Parametry"));
        QVERIFY(settings);
        QTest::mouseClick(w.menuBar(), Qt::LeftButton, {}, w.menuBar()->actionGeometry(settings).center());
        settings->trigger();
        QTest::qWait(300);
        QVERIFY(!e.par->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(e.windows.options.bigScreen());
        QCOMPARE(store->settings(child.id).value().value(QStringLiteral("duzy-ekran")), QStringLiteral("tak"));
    }

    void everyExerciseIsRecorded_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("dragged") << QStringLiteral("drag");
        QTest::newRow("tapped") << QStringLiteral("tap");
        QTest::newRow("keys") << QStringLiteral("keys");
    }

    // One exercise goes through everything a record holds: a wrong arrangement, both hints, a
    // known time and, for the last placing, the way named by the row. Only the placement expected
    // at the end differs between rows.
    void everyExerciseIsRecorded()
    {
        QFETCH(QString, way);
        auto store = programStore();
        const Child child = addChild(*store, QStringLiteral("Ala"));
        std::unique_ptr<ChildSession> session;
        // The fake clock is set before the exercise starts, so its start is at 100000. Set later,
        // the measured time would begin at some other value.
        fake->ticks = 100000;
        Exercise e(QStringLiteral("Ala ma kota.jpg"), [&](Windows &windows) {
            session = std::make_unique<ChildSession>(*store, child, windows.options, *windows.op, *windows.par);
        });
        QVERIFY(e.exposed);
        // A wrong arrangement first (1 3 2), the written hint, the spoken one.
        e.arrange({1, 3, 2});
        QVERIFY(!e.w->round().solved());
        QTest::mouseClick(e.button("BPodpowiedz"), Qt::LeftButton);
        // Shown by hand, because a click cannot reach a hidden button.
        e.button("BGraj")->setVisible(true);
        QTest::mouseClick(e.button("BGraj"), Qt::LeftButton);
        // Then all the words back home and placed right, the way of the row.
        for (int k = 1; k <= 3; ++k)
            e.dropAt(e.word(k), e.w->homePlace(e.w->round().labelForWord(k - 1)));
        // Moved on before the last word is placed, since solving stops the time: 142500 - 100000
        // gives the 42500 ms checked below.
        fake->ticks = 100000 + 42500;
        if (way == QLatin1String("drag")) {
            e.arrange({1, 2, 3});
        } else if (way == QLatin1String("tap")) {
            // Tapping gives no target, only an order, so the words are tapped as the sentence has
            // them. The point is asked for anew for each word.
            for (int k = 1; k <= 3; ++k)
                QTest::mouseClick(e.window(), Qt::LeftButton, {}, e.grabPoint(e.word(k)));
        } else {
            // Keys go to the focus widget, which exists only while the window is active. The focus
            // is moved to the central widget because Space on a button clicked earlier would press
            // that button instead of placing a word.
            e.w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(e.w));
            control(e.w, "centralwidget")->setFocus();
            for (int k = 1; k <= 3; ++k) {
                // Right moves on from word to word, and the one reached is drawn in red, so the
                // loop presses it until word k is red; Space then places it. The limit of 10
                // presses makes a broken selection end in a failed check and not in an endless
                // loop.
                for (int i = 0; i < 10 && e.word(k)->fontColor() != QColor(255, 0, 0); ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            }
        }
        QVERIFY(e.w->round().solved());

        const QList<ExerciseRecord> records = store->records(child.id).value();
        // The wrong arrangement and the solution belong to one exercise, so they make one record,
        // with the wrong try as a count in it.
        QCOMPARE(records.size(), 1);
        const ExerciseRecord &r = records.first();
        QCOMPARE(r.sentence, QStringLiteral("Ala ma kota"));
        QCOMPARE(r.outcome, Outcome::Solved);
        QCOMPARE(r.wrongArrangements, 1);
        QVERIFY(r.writtenHint);
        QVERIFY(r.spokenHint);
        QCOMPARE(r.solveMs, qint64(42500));
        // The time of the record comes from the real clock, not from the fake ticks, so it is only
        // required to be within ten minutes of now, on either side.
        QVERIFY(qAbs(r.when.secsTo(QDateTime::currentDateTimeUtc())) < 600);
        // The record gathers the ways of the whole exercise, not just of the last placing. The
        // wrong arrangement was dragged in every row, so the tapped row expects Drag and Tap
        // together, and the keys row Drag and Keys.
        const Placement expected = way == QLatin1String("drag")  ? Placement(PlacementWay::Drag)
                                   : way == QLatin1String("tap") ? (PlacementWay::Drag | PlacementWay::Tap)
                                                                 : (PlacementWay::Drag | PlacementWay::Keys);
        QCOMPARE(r.placement, expected);
    }

    void skippedAndLeftUnfinished()
    {
        auto store = programStore();
        const Child child = addChild(*store, QStringLiteral("Ala"));
        std::unique_ptr<ChildSession> session;
        Exercise e(QStringLiteral("Ala ma kota.jpg"), [&](Windows &windows) {
            // The folder holds a single picture, so repeats must be allowed for another exercise
            // to follow the skipped one.
            windows.options.setNoRepeat(false);
            session = std::make_unique<ChildSession>(*store, child, windows.options, *windows.op, *windows.par);
        });
        QVERIFY(e.exposed);
        e.button("BPomin")->setVisible(true);
        QTest::mouseClick(e.button("BPomin"), Qt::LeftButton);
        // The next exercise is on the screen; the program closes.
        e.w->close();
        const QList<ExerciseRecord> records = store->records(child.id).value();
        // Skipping writes the first record and closing the window the second: an exercise still on
        // the screen is not lost.
        QCOMPARE(records.size(), 2);
        // Newest first.
        QCOMPARE(records.at(0).outcome, Outcome::Unfinished);
        QCOMPARE(records.at(1).outcome, Outcome::Skipped);
        QCOMPARE(records.at(1).sentence, QStringLiteral("Ala ma kota"));
        QVERIFY(!records.at(1).writtenHint && !records.at(1).spokenHint);
        // No word was placed before the skip, so no way is set.
        QCOMPARE(records.at(1).placement, Placement());
    }

    void aSkippedPictureComesBackSooner_data()
    {
        QTest::addColumn<bool>("repeatHard");
        QTest::newRow("Powtarzaj trudne") << true;
        QTest::newRow("off: as ever") << false;
    }

    // Runs without a child session, with the option set directly. There are six pictures because
    // five are shown, and with the option off all five must differ.
    void aSkippedPictureComesBackSooner()
    {
        QFETCH(bool, repeatHard);
        ProgramFolder folder({QStringLiteral("Ala ma kota.jpg"), QStringLiteral("Dom stoi.jpg"),
                              QStringLiteral("Kot śpi.jpg"), QStringLiteral("Pies biega.jpg"),
                              QStringLiteral("Mama gotuje.jpg"), QStringLiteral("Tata czyta.jpg")});
        Windows windows;
        windows.createAll();
        windows.options.setRepeatHard(repeatHard);
        windows.op->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows.op.get()));
        // Position 0 is the picture to be skipped. The loop adds positions 1 to 3, noting each
        // name before solving and moving on, and the line after it adds position 4.
        QStringList shown{windows.pictures.fileName()};
        runHandler(windows.op.get(), "BPominClick");
        for (int i = 0; i < 3; ++i) {
            shown << windows.pictures.fileName();
            QVERIFY(solveByPlacing(*windows.op));
            runHandler(windows.op.get(), "BDalejClick");
        }
        shown << windows.pictures.fileName();
        // The skipped picture comes again after two others; with
        // the option off no picture comes twice.
        QCOMPARE(shown.at(3) == shown.at(0), repeatHard);
        // With the option on, positions 0 and 3 are the same picture, so five showings have 4
        // different names; with it off there are 5.
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), repeatHard ? 4 : 5);
    }

    // A school's server stops in the middle of a session and starts again:
    // the child plays on, a program started meanwhile still knows the
    // children and their settings, and every record reaches the server once.
    void theSchoolServerStopsMidSession()
    {
        if (!onServer())
            QSKIP("a school's server only");
        const auto server = [](const QString &action) { return controlTestServer(action); };
        // Makes sure the server can be controlled before anything depends on stopping it.
        QVERIFY2(server(QStringLiteral("status")), "run by with_postgres.sh");

        auto store = programStore();
        const Child child = addChild(*store, QStringLiteral("Ala"),
                                     {{QStringLiteral("wielkosc-liter"), QStringLiteral("duze")}});
        std::unique_ptr<ChildSession> session;
        Exercise e(QStringLiteral("Ala ma kota.jpg"), [&](Windows &windows) {
            windows.options.setNoRepeat(false);
            session = std::make_unique<ChildSession>(*store, child, windows.options, *windows.op, *windows.par);
        });
        QVERIFY(e.exposed);
        // The children as a program starting now reads them for its chooser.
        QVERIFY(store->children());
        // The first exercise ends while the server answers, so its record goes straight there and
        // none waits.
        e.arrange({1, 2, 3});
        QVERIFY(e.w->round().solved());
        QCOMPARE(store->queuedRecords(), 0);

        QVERIFY(server(QStringLiteral("stop")));
        // Goes on to the second exercise with the server already stopped. Skipping that one makes
        // the single record that has to wait.
        runHandler(e.w, "BDalejClick");
        e.button("BPomin")->setVisible(true);
        QTest::mouseClick(e.button("BPomin"), Qt::LeftButton);
        QCOMPARE(store->queuedRecords(), 1);
        QVERIFY(fake->messages.isEmpty());  // the child is not stopped

        // Another program starts while the server is away.
        QStringList offered;
        // Opens a store of its own while the first one is still in use, so both work with what was
        // remembered before the stop. The chooser notes the names it is offered and takes the
        // first child.
        auto who = zd::whoPlays(QString(), QStringLiteral("/nonexistent/baza.conf"),
                                [&](const QList<Child> &children) {
                                    Choice choice;
                                    choice.chosen = true;
                                    for (const Child &c : children)
                                        offered << c.name;
                                    choice.child = children.first();
                                    return choice;
                                });
        QCOMPARE(offered, QStringList{QStringLiteral("Ala")});
        // A reference into who, which therefore has to outlive every use of the player and its
        // store.
        Player &player = std::get<Player>(who);
        QVERIFY(player.child && player.store);
        QCOMPARE(player.store->settings(player.child->id)->value(QStringLiteral("wielkosc-liter")),
                 QStringLiteral("duze"));
        // Shows that the children and settings above were the remembered ones and did not come
        // from a server that still answered.
        QVERIFY(player.store->offline());

        QVERIFY(server(QStringLiteral("start")));
        // Closing writes the unfinished exercise, now with the server back, and the waiting record
        // has to go with it: the queue is empty afterwards without any separate call to send it.
        e.w->close();  // the exercise on the screen is unfinished
        QCOMPARE(store->queuedRecords(), 0);
        // Read through a newly opened store, so the answer does not depend on what the session's
        // store holds. Three records, one each from before, during and after the stop, show that
        // none was lost or sent twice, and their order is still that of the exercises.
        const QList<ExerciseRecord> records = programStore()->records(child.id).value();
        QCOMPARE(records.size(), 3);
        QCOMPARE(records.at(0).outcome, Outcome::Unfinished);
        QCOMPARE(records.at(1).outcome, Outcome::Skipped);
        QCOMPARE(records.at(2).outcome, Outcome::Solved);
    }

    // The program's own way with a school's server: the store opened with
    // its link in the background, as whoPlays() opens it.
    static Player playerChosen(const QString &name)
    {
        auto who = zd::whoPlays(QString(), QStringLiteral("/nonexistent/baza.conf"), [&](const QList<Child> &children) {
            Choice choice;
            choice.chosen = true;
            for (const Child &c : children) {
                if (c.name == name)
                    choice.child = c;
            }
            return choice;
        });
        if (!std::holds_alternative<Player>(who))
            qFatal("whoPlays ended the program");
        return std::move(std::get<Player>(who));
    }

    // Every server process stopped with SIGSTOP: "Kto ćwiczy?" still comes
    // (the class from the local copy), a child who never played on this
    // computer plays with their own settings, a skip and OK in the settings
    // are kept at once in the local queue, "---->" after a solved exercise
    // is not lost, and the program closes; nothing waits for the server
    // (had anything waited, the server would have been continued only by
    // the test's rescue). Once the server runs again, everything reaches it.
    void aHungServerNeverHoldsTheChild()
    {
        if (!onServer())
            QSKIP("a school's server only");
        // Bounds as short as a school may set them (libpq's least wait for
        // a connection), so that the test is quick.
        const EnvScope bounded("ZDANIOMAT_BAZA", qgetenv("ZDANIOMAT_BAZA") + "&connect_timeout=2");
        Child ada;
        {
            auto store = programStore();
            addChild(*store, QStringLiteral("Bartek"));
            ada = addChild(*store, QStringLiteral("Ada"),
                           {{QStringLiteral("wielkosc-liter"), QStringLiteral("duze")},
                            {QStringLiteral("bez-obrazkow"), QStringLiteral("tak")}});
        }
        // A start while the server answers: Bartek plays, and the computer
        // remembers the class.
        playerChosen(QStringLiteral("Bartek"));

        FrozenServer frozen;
        QVERIFY(frozen.frozen());
        Player player = playerChosen(QStringLiteral("Ada"));
        QVERIFY(!frozen.rescued());
        QVERIFY(player.child && player.store);
        QCOMPARE(player.child->uuid, ada.uuid);
        QVERIFY(player.store->link() && player.store->link()->isAway());
        std::unique_ptr<ChildSession> session;
        Exercise e(QStringLiteral("Ala ma kota.jpg"), [&](Windows &windows) {
            windows.options.setNoRepeat(false);
            session = std::make_unique<ChildSession>(*player.store, *player.child, windows.options, *windows.op,
                                                     *windows.par);
        });
        QVERIFY(e.exposed);
        QCOMPARE(e.windows.options.letterSize(), LetterSize::Big);
        QCOMPARE(e.windows.options.hidePicture(), true);

        e.arrange({1, 2, 3});
        QVERIFY(e.w->round().solved());
        QCOMPARE(player.store->queuedRecords(), 1);
        QTRY_VERIFY(e.button("BDalej")->isEnabled());
        QTest::mouseClick(e.button("BDalej"), Qt::LeftButton);
        QVERIFY(!e.w->round().solved());
        e.button("BPomin")->setVisible(true);
        QTest::mouseClick(e.button("BPomin"), Qt::LeftButton);
        QCOMPARE(player.store->queuedRecords(), 2);
        control<QCheckBox>(e.par, "CBNoObraz")->setChecked(false);
        QTest::mouseClick(control<QPushButton>(e.par, "BOK"), Qt::LeftButton);
        e.w->close();
        // Solved, skipped, and each exercise left (OK starts another one).
        const int kept = player.store->queuedRecords();
        QVERIFY(kept >= 3);
        session.reset();
        player.store.reset();
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(!frozen.rescued());
        frozen.thaw();

        // The next start sends what waited.
        Player next = playerChosen(QStringLiteral("Ada"));
        QTRY_COMPARE_WITH_TIMEOUT(next.store->queuedRecords(), 0, 20'000);
        auto store = programStore();
        QTRY_COMPARE_WITH_TIMEOUT(int(store->records(ada.id).value().size()), kept, 20'000);
        QTRY_COMPARE_WITH_TIMEOUT(store->settings(ada.id).value().value(QStringLiteral("bez-obrazkow")),
                                  QStringLiteral("nie"), 20'000);
        QCOMPARE(store->records(ada.id).value().first().outcome, Outcome::Unfinished);
    }

    // A server that accepts the connection and never answers, on a
    // computer that has no copy of the class yet: "Kto ćwiczy?" cannot
    // come, and the adult is told why in Polish, the system's words only
    // under "Szczegóły"; the child plays as a guest.
    void aSilentServerWithoutACopyIsTold()
    {
        const SilentServer silent;
        QTemporaryDir home;
        const EnvScope data("XDG_DATA_HOME", home.path().toUtf8());
        const EnvScope uri("ZDANIOMAT_BAZA", silent.uri().toUtf8());
        auto who = zd::whoPlays(QString(), QStringLiteral("/nonexistent/baza.conf"), noChooser);
        QVERIFY(std::holds_alternative<Player>(who));
        QVERIFY(!std::get<Player>(who).child);
        QCOMPARE(fake->messages.size(), 1);
        const ShownMessage &told = fake->messages.first();
        QVERIFY2(told.text.contains(QStringLiteral("serwer nie odpowiada")), qPrintable(told.text));
        QVERIFY(told.text.contains(QStringLiteral("gościa")));
        QVERIFY(!told.details.isEmpty());
        QVERIFY2(!told.text.contains(QLatin1String("timeout")), qPrintable(told.text));
    }

    // The children's own database damaged: never a silent guest. The adult
    // is told what happened and what was kept.
    void aDamagedDatabaseIsToldAndKept()
    {
        if (onServer())
            QSKIP("the user's own file only");
        const QString file = m_data.filePath(QStringLiteral("zdaniomat/dzieci.sqlite"));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        {
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(QByteArray(8192, '\x5a'));
        }
        auto who = zd::whoPlays(QString(), QStringLiteral("/nonexistent/baza.conf"), noChooser);
        QVERIFY(std::holds_alternative<Player>(who));
        QVERIFY(!std::get<Player>(who).child);
        QCOMPARE(fake->messages.size(), 1);
        QVERIFY2(fake->messages.first().text.contains(QStringLiteral("uszkodzony")), qPrintable(fake->messages.first().text));
        QVERIFY(fake->messages.first().text.contains(QStringLiteral("dzieci.sqlite.uszkodzony-")));
        QVERIFY(fake->messages.first().details.contains(QLatin1String("not a database")));
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral("dzieci.sqlite.uszkodzony-*")}).size(), 1);
    }

    void hardSentencesFromRecords()
    {
        // Sets only the fields that the choice of hard sentences is tested on; the others keep
        // their defaults.
        auto record = [](const QString &sentence, Outcome outcome, int wrong) {
            ExerciseRecord r;
            r.sentence = sentence;
            r.outcome = outcome;
            r.wrongArrangements = wrong;
            return r;
        };
        // Newest first: the latest exercise of each sentence decides.
        const QList<ExerciseRecord> records{
            record(QStringLiteral("Kot śpi"), Outcome::Solved, 0),
            record(QStringLiteral("Pies biega"), Outcome::Solved, 2),
            record(QStringLiteral("Dom stoi"), Outcome::Unfinished, 0),
            record(QStringLiteral("Dom stoi"), Outcome::Skipped, 0),
            record(QStringLiteral("Kot śpi"), Outcome::Skipped, 0),
        };
        // "Kot śpi" is left out: solved without a wrong try most recently, though skipped before.
        // "Pies biega" was solved but with 2 wrong arrangements, so it is hard. "Dom stoi" is hard
        // with an unfinished exercise newest and a skipped one before it, and is listed once. The
        // result keeps the order of the records.
        QCOMPARE(hardSentences(records), (QStringList{QStringLiteral("Pies biega"), QStringLiteral("Dom stoi")}));
    }
};

QTEST_MAIN(TestChildSession)
#include "tst_child_session.moc"
