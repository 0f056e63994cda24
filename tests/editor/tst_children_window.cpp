// The editor's children window "Dzieci" on a real store: an SQLite file in
// a temporary data folder, or, run by tests/storage/with_postgres.sh, a
// PostgreSQL server of its own (ZDANIOMAT_BAZA set). The desk answers the
// questions, the name and picture dialogs and the folder dialog; the
// settings dialog is the real one. What the window did is read back
// through a ChildStore of the test's own.

#include "child_picture.h"
#include "child_picture_dialog.h"
#include "child_settings_dialog.h"
#include "child_store.h"
#include "children_window.h"
#include "editor_fixture.h"
#include "env_scope.h"
#include "location.h"
#include "option_keys.h"
#include "school_link.h"
#include "storage_under_test.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

using namespace zd;
using namespace zd::test;

namespace {

// The store the user has; a test without it fails in init().
std::unique_ptr<ChildStore> openStore()
{
    QString error;
    // The first argument is the place where another test passes SystemDatabaseConfig. A path that
    // does not exist keeps a configuration installed on the machine out of the tests, so they
    // never work on a real school's data.
    std::unique_ptr<ChildStore> store = openChildStore(QStringLiteral("/nonexistent"), &error);
    // The caller gets only a null pointer, so the reason has to go to the test log here.
    if (!store)
        qWarning("%s", qPrintable(error));
    return store;
}

// A value of the key other than its default, as stored.
QString otherThanDefault(const OptionKey &key)
{
    // Needs a key with at least two values. A number jumps to its maximum, or to its minimum when
    // the default is the maximum already. A choice takes the next index and wraps round: of three
    // choices with default 2, (2 + 1) % 3 gives 0. A combo box may hold fewer items than
    // key.choices (see key.offered below), so the choice after the default must be one that is
    // offered.
    const int now = key.get(Options::defaults());
    switch (key.kind) {
    case OptionKind::YesNo:
        return optionValueText(key, now ? 0 : 1);
    case OptionKind::Number:
        return optionValueText(key, now == key.maximum ? key.minimum : key.maximum);
    case OptionKind::Choice:
        return optionValueText(key, (now + 1) % int(key.choices.size()));
    }
    return {};
}

// Sets the settings dialog's control of the key to the value (as stored).
void setControl(ChildSettingsDialog *dialog, const OptionKey &key, const QString &text)
{
    // The text must be one the key can parse, since value() is taken without a check. For a choice
    // the parsed value is its index in key.choices.
    const int value = parseOptionValue(key, text).value();
    switch (key.kind) {
    case OptionKind::YesNo: {
        auto *box = dialog->findChild<QCheckBox *>(key.name);
        // A click toggles the box, so it is sent only when the state has to change. It lands near
        // the left edge, on the indicator: the layout may stretch the box far beyond its text, and
        // a click in the empty middle would not count.
        if (box->isChecked() != (value != 0))
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        break;
    }
    case OptionKind::Number: {
        auto *spin = dialog->findChild<QSpinBox *>(key.name);
        // The old number is selected so that the typed digits replace it; otherwise they would be
        // inserted beside it and give another number or be refused.
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(value));
        break;
    }
    case OptionKind::Choice:
        // Works because the combo box lists its items in the order of key.choices, which
        // everyOptionHasItsControl() checks. Unlike the other two kinds this is no user input:
        // currentIndexChanged is emitted, activated is not.
        dialog->findChild<QComboBox *>(key.name)->setCurrentIndex(value);
        break;
    }
}

// What the dialog's control of the key shows, as stored.
QString controlText(ChildSettingsDialog *dialog, const OptionKey &key)
{
    switch (key.kind) {
    case OptionKind::YesNo:
        return optionValueText(key, dialog->findChild<QCheckBox *>(key.name)->isChecked() ? 1 : 0);
    case OptionKind::Number:
        return optionValueText(key, dialog->findChild<QSpinBox *>(key.name)->value());
    case OptionKind::Choice:
        // The stored form is the item's data; its visible text is a label for people, such as
        // "duże" for "duze". With nothing selected the data is invalid and the result is an empty
        // string.
        return dialog->findChild<QComboBox *>(key.name)->currentData().toString();
    }
    return {};
}

QHash<QString, QString> defaultSettings()
{
    // Holds every key of the table, also those nobody has set, because that is what the dialog's
    // settingsText() gives and what OK writes. Tests insert the one key they changed and compare
    // the whole hash, so a stray change to another key is noticed too.
    QHash<QString, QString> settings;
    for (const OptionKey &key : optionKeys())
        settings.insert(key.name, optionValueText(key, key.get(Options::defaults())));
    return settings;
}

} // namespace

// Each test prepares children through the store, calls showChildren() so that the window reads
// them, queues the desk's answers and only then clicks, because the questions are asked and
// answered during the click. Afterwards it compares what the desk recorded, what the window shows
// and what the store holds. An empty queue in the desk counts as a cancelled dialog, which several
// tests use on purpose.
class ChildrenWindowTest : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    // The window is built on the store and the desk, so it is declared last: members are destroyed
    // in reverse order, and the window goes before the things it uses. cleanup() keeps the same
    // order.
    std::unique_ptr<ChildStore> store;
    std::unique_ptr<RecordingDesk> desk;
    std::unique_ptr<ChildrenWindow> window;

    // Writes to the store only; a window already open does not show the child until showChildren()
    // is called. On failure the reason is logged and 0 returned, and the test goes on to fail at
    // its own checks.
    qint64 addChild(const QString &name, const QString &picture = QStringLiteral("#e53935"))
    {
        const std::optional<Child> child = store->addChild(name, picture);
        if (!child)
            qWarning("%s", qPrintable(store->errorString()));
        return child ? child->id : 0;
    }

    // Asks the store and not the window, so a test sees what was really saved. Empty when there is
    // no such child.
    std::optional<Child> child(const QString &name) { return store->findChild(name); }

    template <typename Widget = QWidget>
    Widget *control(const char *name)
    {
        // Finds the widget by its object name and type, so renaming a widget in the window breaks
        // the tests that name it. Null when nothing matches.
        return window->findChild<Widget *>(QLatin1String(name));
    }

    void click(const char *button)
    {
        // A failed check here leaves only this helper; the test is marked as failed but its next
        // lines still run. The enabled check matters because a mouse click on a disabled button
        // does nothing, and a test expecting no change would then pass for the wrong reason.
        auto *b = control<QPushButton>(button);
        QVERIFY(b);
        QVERIFY2(b->isEnabled(), button);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The names the list shows, in its order.
    QStringList listedNames()
    {
        QStringList names;
        auto *list = control<QListWidget>("ListaDzieci");
        for (int i = 0; i < list->count(); ++i)
            names.append(list->item(i)->text());
        return names;
    }

    // The child's id is kept in the item's UserRole data, so the item is found whatever the
    // child's name or row. Null when the child is not listed.
    QListWidgetItem *itemOf(qint64 childId)
    {
        auto *list = control<QListWidget>("ListaDzieci");
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toLongLong() == childId)
                return list->item(i);
        }
        return nullptr;
    }

    // Selects the child, clicks the button and returns the settings dialog
    // it opens (window-modal, not waited for).
    ChildSettingsDialog *openSettings(qint64 childId)
    {
        // The child has to be selected first: the settings button is disabled without one, and
        // click() would fail.
        window->selectChild(childId);
        click("BUstawienia");
        // The dialog is looked up by name among the window's children, so one that is still
        // closing could be found instead of the new one. Tests that open the settings twice
        // therefore wait until the first dialog is deleted.
        auto *dialog = window->findChild<ChildSettingsDialog *>(QStringLiteral("UstawieniaDziecka"));
        if (dialog && !QTest::qWaitForWindowExposed(dialog))
            return nullptr;
        return dialog;
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this once, before the first init(). The variable must be in place by then,
        // because init() opens the store.
        QVERIFY(root.isValid());
        // The user's own storage file (unless a school's server is named),
        // and the desktop's data, in the test's folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("dane"))));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("dane"))));
    }

    void init()
    {
        store = openStore();
        QVERIFY(store);
        // Run by with_postgres.sh, the window works on the school's server.
        QCOMPARE(store->isSchool(), qEnvironmentVariableIsSet(DatabaseEnvironmentVariable));
        // A school's server is shared by the tests: each starts without children.
        const std::optional<QList<Child>> all = store->children();
        // An empty optional means that the children could not be read, which is not the same as an
        // empty list. Going on would leave the children of an earlier test in place.
        QVERIFY2(all, qPrintable(store->errorString()));
        for (const Child &each : *all)
            QVERIFY2(store->removeChild(each.id), qPrintable(store->errorString()));
        // Made only after the children are removed, so the window starts with an empty list. The
        // desk is new for each test and carries over neither queued answers nor recorded messages.
        desk = std::make_unique<RecordingDesk>();
        window = std::make_unique<ChildrenWindow>(*store, *desk);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        // The window goes first, since it works on the other two. A test may have reset it
        // already; resetting an empty pointer does nothing.
        window.reset();
        desk.reset();
        store.reset();
    }

    void isTheWindowDzieci()
    {
        QCOMPARE(window->objectName(), QStringLiteral("Dzieci"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Dzieci"));
    }

    void addsChildrenWithTheColoursInTurn()
    {
        QVERIFY(control<QLabel>("LPusto")->isVisible());
        // One text for each click, in order. The spaces round "Ola" show that a name is trimmed
        // before it is saved: the child is found below as plain "Ola".
        desk->texts = {QStringLiteral("  Ola "), QStringLiteral("Ala")};
        click("BDodaj");
        click("BDodaj");
        // The desk records a question as its label, a bar and the text offered for editing. A new
        // child has no name to offer, so nothing follows the bar.
        QCOMPARE(desk->textQuestions, QStringList(2, QStringLiteral("Imię nowego dziecka:|")));
        QVERIFY(desk->messages.isEmpty());

        const std::optional<Child> ola = child(QStringLiteral("Ola"));
        const std::optional<Child> ala = child(QStringLiteral("Ala"));
        QVERIFY(ola && ala);
        // The colour follows the number of children already there: Ola is added to none and gets
        // colour 0, Ala comes after one and gets colour 1.
        QCOMPARE(ola->picture, childColourInTurn(0));
        QCOMPARE(ala->picture, childColourInTurn(1));
        // An empty library stands for the user's own one, shown as "Moja biblioteka".
        QCOMPARE(ala->library, QString());
        // In Polish order, the child just added chosen.
        QCOMPARE(listedNames(), (QStringList{QStringLiteral("Ala"), QStringLiteral("Ola")}));
        // Ala was added second but is listed first, so the selection has to follow the child's id
        // and not the last row.
        QCOMPARE(window->selectedChild(), ala->id);
        QVERIFY(!control<QLabel>("LPusto")->isVisible());
        // Cancelled: nothing added.
        click("BDodaj");
        // Both queued texts are used up, so the third question was cancelled and the count stays
        // at 2.
        QCOMPARE(store->children()->size(), 2);
    }

    // A name the store refuses: its reason is shown, and the question comes
    // again with the name as typed, until it is cancelled.
    void refusedNamesAreAskedAgain_data()
    {
        // Every row runs with the children Ala and Ola present, and Ola selected. A renaming row
        // therefore tries to turn Ola into something that clashes with Ala or is no name at all.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("added, taken") << "BDodaj" << QStringLiteral("Ala")
                                      << QStringLiteral("Dziecko o imieniu „Ala” już jest.");
        QTest::newRow("added, empty") << "BDodaj" << QStringLiteral("   ")
                                      << QStringLiteral("Imię dziecka nie może być puste.");
        // The leading space must not hide the clash: names are compared after trimming.
        QTest::newRow("renamed, taken") << "BZmienImie" << QStringLiteral(" Ala")
                                        << QStringLiteral("Dziecko o imieniu „Ala” już jest.");
        // An empty text that was accepted differs from a cancelled question: it is refused with a
        // message, and the question comes again.
        QTest::newRow("renamed, empty") << "BZmienImie" << QString()
                                        << QStringLiteral("Imię dziecka nie może być puste.");
        // The message quotes the child as she is stored, "Ala", and not the "ALA" that was typed.
        QTest::newRow("added, another letter case") << "BDodaj" << QStringLiteral("ALA")
                                                    << QStringLiteral("Dziecko o imieniu „Ala” już jest.");
        QTest::newRow("renamed, another letter case") << "BZmienImie" << QStringLiteral("ala")
                                                      << QStringLiteral("Dziecko o imieniu „Ala” już jest.");
        // Places are counted from 1: "Ala" takes the first three, so the invisible character is
        // the 4th. It is named by its code because it could not be seen in the message.
        QTest::newRow("added, a zero-width space")
            << "BDodaj" << QStringLiteral("Ala\u200B")
            << QStringLiteral("Imię dziecka nie może zawierać znaków sterujących ani niewidocznych (końca wiersza, "
                              "tabulatora, znaków zerowej szerokości, zmiany kierunku tekstu), a na 4. miejscu jest "
                              "znak U+200B.");
        QTest::newRow("renamed, a line break") << "BZmienImie" << QStringLiteral("Ola\nAla")
                                               << QStringLiteral("Imię dziecka nie może zawierać znaków sterujących "
                                                                 "ani niewidocznych (końca wiersza, tabulatora, znaków "
                                                                 "zerowej szerokości, zmiany kierunku tekstu), a na 4. "
                                                                 "miejscu jest znak U+000A.");
        // 41 letters, one more than the 40 allowed, so the limit is tested at its edge.
        QTest::newRow("added, too long") << "BDodaj" << QString(41, u'a')
                                         << QStringLiteral("Imię dziecka jest za długie: może mieć najwyżej 40 znaków.");
    }

    void refusedNamesAreAskedAgain()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, message);
        addChild(QStringLiteral("Ala"));
        const qint64 ola = addChild(QStringLiteral("Ola"), QStringLiteral("kot"));
        window->showChildren();
        window->selectChild(ola);
        // Only one text is queued. The first question gets it and is refused; the second finds the
        // queue empty, which cancels it and ends the asking.
        desk->texts = {name};
        click(button.toLatin1().constData());

        QCOMPARE(desk->messages, QStringList{message});
        QCOMPARE(desk->kinds, QList<MessageKind>{MessageKind::Failure});
        QCOMPARE(desk->textQuestions.size(), 2);
        // Everything after the first bar is the text offered the second time. It must be the name
        // exactly as typed, spaces included, so that the user can correct it: for the row "added,
        // empty" it is the three spaces.
        QCOMPARE(desk->textQuestions.at(1).section(u'|', 1), name);
        QCOMPARE(listedNames(), (QStringList{QStringLiteral("Ala"), QStringLiteral("Ola")}));
        // The same id shows that Ola was neither renamed nor replaced by a new child.
        QCOMPARE(child(QStringLiteral("Ola"))->id, ola);
    }

    void renamesAChild()
    {
        const qint64 ala = addChild(QStringLiteral("Ala"));
        addChild(QStringLiteral("Bartek"));
        window->showChildren();
        window->selectChild(ala);
        desk->texts = {QStringLiteral("Żaneta")};
        click("BZmienImie");

        // When renaming, the current name is offered for editing, so it stands after the bar.
        QCOMPARE(desk->textQuestions, QStringList{QStringLiteral("Nowe imię dziecka „Ala”:|Ala")});
        QVERIFY(desk->messages.isEmpty());
        QVERIFY(!child(QStringLiteral("Ala")));
        // The id stays the same, which keeps the child's records and settings attached to her.
        QCOMPARE(child(QStringLiteral("Żaneta"))->id, ala);
        QCOMPARE(listedNames(), (QStringList{QStringLiteral("Bartek"), QStringLiteral("Żaneta")}));
        // The new name moves the child from the first row to the second, and the selection must
        // move with her.
        QCOMPARE(window->selectedChild(), ala);
    }

    // Enter, or a double click, on a child asks for its new name, and
    // nothing else.
    void enterOnAChildRenamesIt()
    {
        addChild(QStringLiteral("Ala"));
        window->showChildren();
        auto *list = control<QListWidget>("ListaDzieci");
        list->setFocus();
        desk->texts = {QStringLiteral("Alicja")};
        // No child is selected by hand: showChildren() leaves one chosen, and Enter acts on it.
        // Exactly one question is expected, so the key must not be handled twice.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(desk->textQuestions, QStringList{QStringLiteral("Nowe imię dziecka „Ala”:|Ala")});
        QCOMPARE(listedNames(), QStringList{QStringLiteral("Alicja")});
    }

    void changesThePicture_data()
    {
        QTest::addColumn<QString>("picture");
        // Both rows take the last entry of their list, while the child starts with the first
        // drawing, so the new picture differs from the old one.
        QTest::newRow("a colour") << childColours().constLast();
        QTest::newRow("a drawing") << childDrawings().constLast().name;
    }

    void changesThePicture()
    {
        QFETCH(QString, picture);
        const QString before = childDrawings().constFirst().name;
        const qint64 ala = addChild(QStringLiteral("Ala"), before);
        window->showChildren();
        // Cancelled first: nothing changes.
        click("BObrazek");
        // The desk has no picture queued yet, so the first click was a cancelled dialog.
        QCOMPARE(child(QStringLiteral("Ala"))->picture, before);
        desk->pictures = {picture};
        click("BObrazek");

        // The dialog is opened on the child's present picture. It is the old one both times,
        // because the cancelled dialog changed nothing.
        QCOMPARE(desk->picturesOffered, QStringList(2, before));
        QVERIFY(desk->messages.isEmpty());
        QCOMPARE(child(QStringLiteral("Ala"))->picture, picture);
        const QImage shown = itemOf(ala)->icon().pixmap(ChildrenWindow::PictureSide).toImage();
        const QImage expected = childPicturePixmap(picture, ChildrenWindow::PictureSide).toImage();
        // Images of different formats never compare equal, even with the same pixels. An icon's
        // pixmap and a freshly drawn one may differ in format, so both are converted first.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    }

    void choosesTheLibraryAndGoesBackToMyOwn()
    {
        const qint64 ala = addChild(QStringLiteral("Ala"));
        window->showChildren();
        auto *shown = control<QLabel>("LBiblioteka");
        QCOMPARE(shown->text(), QStringLiteral("Ala ćwiczy z biblioteką: Moja biblioteka"));
        // With the own library already in use there is nothing to go back to, so the button is
        // disabled.
        QVERIFY(!control<QPushButton>("BMojaBiblioteka")->isEnabled());
        const QString folder = root.filePath(QStringLiteral("obrazki/Ali"));
        QVERIFY(QDir().mkpath(folder));

        // Cancelled: nothing changes.
        click("BBiblioteka");
        QCOMPARE(child(QStringLiteral("Ala"))->library, QString());
        // The same folder written untidily, with "./" inside and a slash at the end. The store
        // must receive the clean path, equal to the one made above, or one folder could be saved
        // under several spellings.
        desk->folder = root.filePath(QStringLiteral("obrazki/./Ali/"));
        click("BBiblioteka");
        QVERIFY(desk->messages.isEmpty());
        QCOMPARE(child(QStringLiteral("Ala"))->library, folder);
        QCOMPARE(shown->text(), QStringLiteral("Ala ćwiczy z biblioteką: %1").arg(shownFolder(folder)));
        QCOMPARE(window->selectedChild(), ala);

        click("BMojaBiblioteka");
        // Going back clears the stored path; the path of the own library is not written in its
        // place.
        QCOMPARE(child(QStringLiteral("Ala"))->library, QString());
        QCOMPARE(shown->text(), QStringLiteral("Ala ćwiczy z biblioteką: Moja biblioteka"));
        QVERIFY(!control<QPushButton>("BMojaBiblioteka")->isEnabled());
    }

    // Each key of the table, set to a value other than its default in its
    // control: OK saves every key, and the dialog opened again shows it.
    void settingsAreSavedAndReadBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // One row for each key, so a key added to the table is tested without a change here.
        for (const OptionKey &key : optionKeys())
            QTest::newRow(qPrintable(key.name)) << key.name << otherThanDefault(key);
    }

    void settingsAreSavedAndReadBack()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const OptionKey *option = findOptionKey(key);
        const qint64 ala = addChild(QStringLiteral("Ala"));
        window->showChildren();

        ChildSettingsDialog *dialog = openSettings(ala);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Ustawienia – Ala"));
        // Nothing is stored for a new child, yet the dialog shows a value for every key: what is
        // missing is filled in with the defaults.
        QCOMPARE(dialog->settingsText(), defaultSettings());
        setControl(dialog, *option, value);
        // The pointer turns null when the dialog is deleted. That may happen only once control is
        // back in the event loop, so the test waits for it; this also makes sure that
        // openSettings() below finds the new dialog.
        QPointer<ChildSettingsDialog> open = dialog;
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BOK")), Qt::LeftButton);
        QTRY_VERIFY(!open);

        QHash<QString, QString> expected = defaultSettings();
        expected.insert(key, value);
        // The whole table is stored, not just the key that was changed. The other keys must come
        // out at their defaults.
        QCOMPARE(store->settings(ala).value(), expected);
        QVERIFY(desk->messages.isEmpty());

        dialog = openSettings(ala);
        QVERIFY(dialog);
        // Checked both in the single control and in the text of all settings, so a value that is
        // stored well but shown in the wrong control is caught.
        QCOMPARE(controlText(dialog, *option), value);
        QCOMPARE(dialog->settingsText(), expected);
        dialog->reject();
    }

    void settingsDialogRestoresTheDefaultsAndCancels()
    {
        const qint64 ala = addChild(QStringLiteral("Ala"));
        // As the command line writes them: a few keys only.
        const QHash<QString, QString> saved{{QStringLiteral("wielkosc-liter"), QStringLiteral("duze")},
                                            {QStringLiteral("prog-pominiecia"), QStringLiteral("3")},
                                            {QStringLiteral("bez-powtorzen"), QStringLiteral("nie")}};
        QVERIFY(store->setSettings(ala, saved));
        window->showChildren();

        ChildSettingsDialog *dialog = openSettings(ala);
        QVERIFY(dialog);
        auto *letters = dialog->findChild<QComboBox *>(QStringLiteral("wielkosc-liter"));
        // Stored values are plain ASCII, while the list shows the Polish spelling: "duze" is
        // saved, "duże" is seen.
        QCOMPARE(letters->currentText(), QStringLiteral("duże"));
        QCOMPARE(dialog->findChild<QSpinBox *>(QStringLiteral("prog-pominiecia"))->value(), 3);
        QVERIFY(!dialog->findChild<QCheckBox *>(QStringLiteral("bez-powtorzen"))->isChecked());

        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BDomyslne")), Qt::LeftButton);
        // The button changes only the controls. Nothing reaches the store until OK, which is why
        // cancelling below can still undo it.
        QCOMPARE(dialog->settingsText(), defaultSettings());
        QCOMPARE(letters->currentText(), QStringLiteral("średnie"));
        QPointer<ChildSettingsDialog> open = dialog;
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BAnuluj")), Qt::LeftButton);
        QTRY_VERIFY(!open);
        // Exactly the three keys saved at the start are left. A cancelled dialog must not add the
        // defaults it had filled in for the others.
        QCOMPARE(store->settings(ala).value(), saved);
    }

    // Every key has a control of its kind, with its label and its values.
    void everyOptionHasItsControl()
    {
        const qint64 ala = addChild(QStringLiteral("Ala"));
        window->showChildren();
        ChildSettingsDialog *dialog = openSettings(ala);
        QVERIFY(dialog);
        for (const OptionKey &key : optionKeys()) {
            switch (key.kind) {
            case OptionKind::YesNo: {
                auto *box = dialog->findChild<QCheckBox *>(key.name);
                QVERIFY2(box, qPrintable(key.name));
                QCOMPARE(box->text(), key.label);
                break;
            }
            case OptionKind::Number: {
                auto *spin = dialog->findChild<QSpinBox *>(key.name);
                QVERIFY2(spin, qPrintable(key.name));
                QCOMPARE(spin->minimum(), key.minimum);
                QCOMPARE(spin->maximum(), key.maximum);
                break;
            }
            case OptionKind::Choice: {
                auto *combo = dialog->findChild<QComboBox *>(key.name);
                QVERIFY2(combo, qPrintable(key.name));
                // A positive key.offered limits the list to the first so many choices; otherwise
                // all are listed. With 5 choices and 3 offered, the box holds items 0 to 2. The
                // choices left out can still be stored values.
                QCOMPARE(combo->count(), key.offered > 0 ? key.offered : key.choices.size());
                for (int i = 0; i < combo->count(); ++i) {
                    QCOMPARE(combo->itemText(i), key.choiceLabels.at(i));
                    // controlText() reads this data and setControl() relies on this order, so the
                    // other tests of the settings rest on these checks.
                    QCOMPARE(combo->itemData(i).toString(), key.choices.at(i));
                }
                break;
            }
            }
            // Named by a label, or by the frame of its group that bears
            // its name; in its window's page, in the frame of its group.
            QWidget *control = dialog->findChild<QWidget *>(key.name);
            // A control in a group has the group's frame as its direct parent. For a control
            // outside any group the cast gives null, and key.group must then be empty. The control
            // itself is known to exist from the checks above.
            auto *frame = qobject_cast<QGroupBox *>(control->parentWidget());
            if (key.kind != OptionKind::YesNo) {
                // A check box carries its own text, compared above. Other controls need a name
                // from outside: a frame titled with the label, or a QLabel that is the control's
                // buddy and reads the label with a colon after it.
                bool labelled = frame && frame->title() == key.label;
                for (QLabel *label : dialog->findChildren<QLabel *>())
                    labelled = labelled || (label->buddy() == control && label->text() == key.label + u':');
                QVERIFY2(labelled, qPrintable(key.name));
            }
            QCOMPARE(frame ? frame->title() : QString(), key.group);
            auto *pages = dialog->findChild<QTabWidget *>(QStringLiteral("Zakladki"));
            // Page 0 belongs to OptionWindow::Settings and page 1 to the rest, in the order of the
            // tabs checked after the loop.
            const int page = key.window == OptionWindow::Settings ? 0 : 1;
            QVERIFY2(pages->widget(page)->isAncestorOf(control), qPrintable(key.name));
        }
        auto *pages = dialog->findChild<QTabWidget *>(QStringLiteral("Zakladki"));
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->tabText(0), QStringLiteral("Ustawienia"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Więcej ustawień"));
        dialog->reject();
    }

    // A reading typeface saved as the typeface (an older program, or the
    // command line's kroj=andika) is shown as the exercise shows it, and
    // kept so on OK.
    void aReadingTypefaceSavedAsTheTypeface()
    {
        const qint64 ala = addChild(QStringLiteral("Ala"));
        QVERIFY(store->setSettings(ala, {{QStringLiteral("kroj"), QStringLiteral("andika")}}));
        window->showChildren();
        ChildSettingsDialog *dialog = openSettings(ala);
        QVERIFY(dialog);
        // The one stored value is split between two controls: the typeface goes back to its
        // default, and the reading typeface shows Andika.
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("kroj"))->currentData().toString(),
                 QStringLiteral("domyslna"));
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("kroj-do-czytania"))->currentText(),
                 QStringLiteral("Andika"));
        QPointer<ChildSettingsDialog> open = dialog;
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BOK")), Qt::LeftButton);
        QTRY_VERIFY(!open);
        const QHash<QString, QString> saved = store->settings(ala).value();
        // OK writes the split form, so the old way of storing it is gone after the first save and
        // both keys agree with what the dialog showed.
        QCOMPARE(saved.value(QStringLiteral("kroj")), QStringLiteral("domyslna"));
        QCOMPARE(saved.value(QStringLiteral("kroj-do-czytania")), QStringLiteral("andika"));
    }

    // The store refuses the settings (the child was removed meanwhile by
    // another program): its reason is shown, nothing is kept, and the
    // dialog stays open.
    void settingsTheStoreRefusesAreReported()
    {
        const qint64 ala = addChild(QStringLiteral("Ala"));
        window->showChildren();
        ChildSettingsDialog *dialog = openSettings(ala);
        QVERIFY(dialog);
        setControl(dialog, *findOptionKey(QStringLiteral("wielkosc-liter")), QStringLiteral("duze"));
        {
            // A second store of its own plays the other program. It is closed at the end of the
            // block, before OK is clicked, so it cannot hold the database while the window tries
            // to save.
            const std::unique_ptr<ChildStore> other = openStore();
            QVERIFY(other);
            QVERIFY(other->removeChild(ala));
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BOK")), Qt::LeftButton);
        QCOMPARE(desk->messages.size(), 1);
        QVERIFY2(desk->messages.first().startsWith(QStringLiteral("Błąd bazy danych dzieci")),
                 qPrintable(desk->messages.first()));
        QVERIFY(dialog->isVisible());
        // Reading the settings of a child who is gone gives an empty hash and no error. The
        // changed value must not have been written for an id without a child.
        QCOMPARE(store->settings(ala).value(), (QHash<QString, QString>()));
        dialog->reject();
    }

    void removalAsksAndRemovesTheRecordsToo_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void removalAsksAndRemovesTheRecordsToo()
    {
        QFETCH(bool, yes);
        const qint64 ala = addChild(QStringLiteral("Ala"));
        const qint64 ola = addChild(QStringLiteral("Ola"));
        // Both children get one record and one setting, so the test can tell the removal of one
        // child's data from the removal of everybody's.
        for (qint64 id : {ala, ola}) {
            ExerciseRecord record;
            record.childId = id;
            record.sentence = QStringLiteral("Kot śpi.");
            QVERIFY2(store->addRecord(record), qPrintable(store->errorString()));
            QVERIFY(store->setSetting(id, QStringLiteral("wielkosc-liter"), QStringLiteral("duze")));
        }
        window->showChildren();
        window->selectChild(ala);
        desk->answers = {yes};
        click("BUsun");

        // The question is the same in both rows; only the answer differs. Its text warns that
        // results go as well, which the checks below confirm.
        QCOMPARE(desk->questions,
                 QStringList{QStringLiteral("Usunąć dziecko „Ala” razem ze wszystkimi jego wynikami?\n\n"
                                            "Jego ustawienia i wyniki ćwiczeń zostaną usunięte na zawsze.")});
        QVERIFY(desk->messages.isEmpty());
        QCOMPARE(child(QStringLiteral("Ala")).has_value(), !yes);
        // For a removed child the store returns an empty list, not a failure, so value() can be
        // taken in both rows.
        QCOMPARE(store->records(ala).value().size(), yes ? 0 : 1);
        QCOMPARE(store->settings(ala).value().size(), yes ? 0 : 1);
        QCOMPARE(listedNames(), yes ? QStringList{QStringLiteral("Ola")}
                                    : (QStringList{QStringLiteral("Ala"), QStringLiteral("Ola")}));
        // The other child keeps everything.
        QCOMPARE(store->records(ola).value().size(), 1);
        QCOMPARE(store->settings(ola).value().size(), 1);
    }

    void buttonsNeedAChildAndProgressIsAskedFor()
    {
        const QStringList needing{QStringLiteral("BZmienImie"), QStringLiteral("BObrazek"),
                                  QStringLiteral("BBiblioteka"), QStringLiteral("BUstawienia"),
                                  QStringLiteral("BPostepy"), QStringLiteral("BUsun")};
        // The store is empty here, so no child can be selected. Adding one needs no selection, and
        // that button stays enabled.
        for (const QString &name : needing)
            QVERIFY2(!window->findChild<QPushButton *>(name)->isEnabled(), qPrintable(name));
        QVERIFY(control<QPushButton>("BDodaj")->isEnabled());
        QCOMPARE(control<QLabel>("LBiblioteka")->text(), QString());

        addChild(QStringLiteral("Ala"));
        const qint64 ola = addChild(QStringLiteral("Ola"));
        window->showChildren();
        // The buttons are enabled before any call of selectChild(): showChildren() chooses a child
        // by itself when there is one.
        for (const QString &name : needing)
            QVERIFY2(window->findChild<QPushButton *>(name)->isEnabled(), qPrintable(name));
        window->selectChild(ola);
        QSignalSpy progress(window.get(), &ChildrenWindow::progressWanted);
        click("BPostepy");
        QCOMPARE(progress.size(), 1);
        // Ola is second in the list, so her id shows that the signal carries the selected child
        // and not simply the first.
        QCOMPARE(progress.first().first().toLongLong(), ola);

        // This clears the selection but leaves the list's current item as it was. The buttons must
        // follow the selection.
        control<QListWidget>("ListaDzieci")->clearSelection();
        for (const QString &name : needing)
            QVERIFY2(!window->findChild<QPushButton *>(name)->isEnabled(), qPrintable(name));
    }

    // Another program removed the child while the window showed it.
    void aChildGoneMeanwhileIsReported()
    {
        const qint64 ala = addChild(QStringLiteral("Ala"));
        addChild(QStringLiteral("Ola"));
        window->showChildren();
        window->selectChild(ala);
        // The removal goes straight to the store, and the window is not told. It still lists Ala
        // and offers her buttons.
        QVERIFY(store->removeChild(ala));
        // A picture has to be queued, because a cancelled dialog would change nothing and the
        // missing child would not be noticed.
        desk->pictures = {QStringLiteral("kot")};
        click("BObrazek");
        QCOMPARE(desk->messages, QStringList{QStringLiteral("Nie ma już takiego dziecka.")});
        // After the message the list is read again, so the child who is gone does not stay there
        // to be clicked once more.
        QCOMPARE(listedNames(), QStringList{QStringLiteral("Ola")});
    }

    void thePictureDialogOffersEveryPicture()
    {
        ChildPictureDialog dialog(childColours().at(1));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.chosenPicture(), childColours().at(1));
        // The dialog opens with the child's present picture marked, so accepting it at once keeps
        // that picture.
        QVERIFY(dialog.buttonFor(childColours().at(1))->isChecked());
        for (const QString &colour : childColours())
            QVERIFY2(dialog.buttonFor(colour), qPrintable(colour));
        for (const ChildDrawing &drawing : childDrawings()) {
            QAbstractButton *button = dialog.buttonFor(drawing.name);
            QVERIFY2(button, qPrintable(drawing.name));
            QCOMPARE(button->toolTip(), drawing.label);
        }
        const ChildDrawing &drawing = childDrawings().constLast();
        QTest::mouseClick(dialog.buttonFor(drawing.name), Qt::LeftButton);
        QCOMPARE(dialog.chosenPicture(), drawing.name);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("LNazwa"))->text(), drawing.label);
        // Colours and drawings form one choice: picking a drawing releases the colour that was
        // marked before.
        QVERIFY(!dialog.buttonFor(childColours().at(1))->isChecked());
        // A picture that is none of them: nothing chosen, nothing to accept.
        ChildPictureDialog unknown(QStringLiteral("#123456"));
        QCOMPARE(unknown.chosenPicture(), QString());
        auto *buttons = unknown.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        // With an unknown picture OK stays disabled until one is picked, so the dialog cannot be
        // accepted with an empty choice.
        QVERIFY(!buttons->button(QDialogButtonBox::Ok)->isEnabled());
    }

    // "Dzieci" → "Zarządzaj dziećmi…" in the editor's menu opens the
    // window on the storage the user has, once.
    void theMenuOpensTheWindow()
    {
        addChild(QStringLiteral("Ala"));
        EditorPlaces places;
        places.ownLibrary = root.filePath(QStringLiteral("moje/Zasoby"));
        // The editor opens a store of its own, apart from the test's, but shares the desk. Its
        // messages are therefore checked at the end of the test.
        EditorWindow editor(places, desk.get());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *menu = editor.findChild<QMenu *>(QStringLiteral("MDzieci"));
        QVERIFY(menu);
        // Alt+D is "Dodaj zdjęcia…": the menu has a letter of its own.
        QCOMPARE(menu->title(), QStringLiteral("Dzie&ci"));
        auto *action = editor.findChild<QAction *>(QStringLiteral("ADzieci"));
        QVERIFY(menu->actions().contains(action));
        QCOMPARE(action->text(), QStringLiteral("&Zarządzaj dziećmi…"));

        action->trigger();
        ChildrenWindow *opened = editor.childrenWindow();
        QVERIFY(opened);
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        QCOMPARE(opened->objectName(), QStringLiteral("Dzieci"));
        auto *list = opened->findChild<QListWidget *>(QStringLiteral("ListaDzieci"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Ala"));

        // Closed and opened again: the same window, with what changed meanwhile.
        opened->close();
        // Added while the window is closed, through the test's store. The window can learn of Ola
        // only by reading the children again when the action is triggered.
        addChild(QStringLiteral("Ola"));
        action->trigger();
        QCOMPARE(editor.childrenWindow(), opened);
        QVERIFY(opened->isVisible());
        QCOMPARE(list->count(), 2);

        // "Postępy…" opens the progress of the child chosen.
        list->setCurrentRow(1);
        opened->findChild<QPushButton *>(QStringLiteral("BPostepy"))->click();
        auto *progress = opened->findChild<QWidget *>(QStringLiteral("Postepy"));
        QVERIFY(progress);
        QVERIFY(QTest::qWaitForWindowExposed(progress));
        QCOMPARE(progress->windowTitle(), QStringLiteral("Postępy – Ola"));
        QVERIFY(desk->messages.isEmpty());
    }

    void aStorageThatCannotBeOpenedIsReported()
    {
        const EnvScope school(DatabaseEnvironmentVariable, QByteArray("mysql://serwer/zd"));
        // The reason, as the storage gives it.
        QString reason;
        // The same storage is opened directly first, to learn the reason. The editor's message can
        // then be compared with it in full, without repeating its words here.
        QVERIFY(!openChildStore(QString::fromUtf8(SystemDatabaseConfig), &reason));
        QVERIFY(!reason.isEmpty());
        EditorPlaces places;
        EditorWindow editor(places, desk.get());
        editor.findChild<QAction *>(QStringLiteral("ADzieci"))->trigger();
        // A storage that cannot be used at all gives a message and no window, unlike a server that
        // is merely away, in the next test.
        QCOMPARE(editor.childrenWindow(), nullptr);
        QCOMPARE(desk->messages, QStringList{QStringLiteral("Nie udało się otworzyć danych dzieci.\n\n") + reason});
    }

    // No server where the school's address says, and no copy of the class
    // on this computer: the window opens and says at its top that the
    // server is away before anything is tried; the reason is told in
    // Polish, libpq's words only under "Szczegóły".
    void aServerThatIsNotThereIsSaidAtTheTop()
    {
        // A host that starts with a slash is a folder of sockets to libpq. The folder "brak" is
        // never created, so the connection fails at once, without a network or a waiting time.
        const EnvScope school(DatabaseEnvironmentVariable,
                              QFile::encodeName(QStringLiteral("postgresql:///zd?host=") + root.filePath(QStringLiteral("brak"))));
        EditorPlaces places;
        EditorWindow editor(places, desk.get());
        editor.findChild<QAction *>(QStringLiteral("ADzieci"))->trigger();
        ChildrenWindow *opened = editor.childrenWindow();
        QVERIFY(opened);
        QVERIFY(opened->findChild<QLabel *>(QStringLiteral("LSerwer"))->isVisible());
        QVERIFY(!opened->findChild<QPushButton *>(QStringLiteral("BDodaj"))->isEnabled());
        QCOMPARE(desk->messages.size(), 1);
        QVERIFY2(desk->messages.first().startsWith(QStringLiteral("Nie można połączyć się z bazą danych szkoły")),
                 qPrintable(desk->messages.first()));
        // The same English words must be missing from the message and present in the details: the
        // user reads a Polish explanation, and whoever looks after the server can still find the
        // cause.
        QVERIFY(!desk->messages.first().contains(QLatin1String("Is the server running")));
        QVERIFY(desk->details.first().contains(QLatin1String("Is the server running")));
        // "Szczegóły…" beside the note gives the system's words.
        desk->messages.clear();
        // Both lists are emptied so that the next check counts only what the button itself brings
        // up.
        desk->details.clear();
        QTest::mouseClick(opened->findChild<QPushButton *>(QStringLiteral("BSzczegolySerwera")), Qt::LeftButton);
        QCOMPARE(desk->details.size(), 1);
        QVERIFY(desk->details.first().contains(QLatin1String("No such file")));
    }

    // The school's server hung (every process stopped) when the window
    // opens: it shows the whole class as this computer remembers it, says
    // so at the top, changes nothing, and shows a child's last known
    // settings (a child whose settings were never opened here) without
    // letting them be changed; once the server runs again the window
    // finds it by itself.
    void theServerAwayIsSaidBeforeAnyChange()
    {
        if (!store->isSchool())
            QSKIP("a school's server only");
        const qint64 ada = addChild(QStringLiteral("Ada"));
        addChild(QStringLiteral("Bartek"));
        QVERIFY(store->setSettings(ada, {{QStringLiteral("wielkosc-liter"), QStringLiteral("duze")},
                                         {QStringLiteral("nagroda"), QStringLiteral("brak")}}));
        // The class as a start of the exercise reads it on this computer.
        QCOMPARE(store->children()->size(), 2);
        // The window from init() works on the live server, so it goes before the server is
        // stopped.
        window.reset();

        const StorageLocation where = boundedLocationFor(QString(), defaultQueueFile());
        FrozenServer frozen;
        QVERIFY(frozen.frozen());
        ChildStore away(where);
        QVERIFY(away.openWithLink(std::chrono::milliseconds(300), ChildStore::LinkUse::Watched));
        // A short interval between attempts lets the window notice the returned server soon after
        // thaw(), well within the time allowed below.
        away.link()->setRetryInterval(std::chrono::milliseconds(300));
        window = std::make_unique<ChildrenWindow>(away, *desk);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(listedNames(), (QStringList{QStringLiteral("Ada"), QStringLiteral("Bartek")}));
        QVERIFY(control<QLabel>("LSerwer")->isVisible());
        QVERIFY(control<QLabel>("LSerwer")->text().startsWith(QStringLiteral("Serwer szkoły jest niedostępny")));
        // "BUstawienia" is left out on purpose: the settings may still be looked at while the
        // server is away, and openSettings() below needs that button enabled.
        for (const char *change : {"BDodaj", "BZmienImie", "BObrazek", "BBiblioteka", "BUsun", "BPostepy"})
            QVERIFY2(!control<QPushButton>(change)->isEnabled(), change);
        QVERIFY(desk->messages.isEmpty());

        ChildSettingsDialog *dialog = openSettings(ada);
        QVERIFY(dialog);
        // Both values differ from what an unset dialog would have to guess: they were stored
        // before the server stopped, so they must come from this computer's copy.
        QCOMPARE(controlText(dialog, *findOptionKey(QStringLiteral("wielkosc-liter"))), QStringLiteral("duze"));
        QCOMPARE(controlText(dialog, *findOptionKey(QStringLiteral("nagroda"))), QStringLiteral("brak"));
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("BOK"))->isEnabled());
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("LTylkoDoOdczytu"))->isVisible());
        dialog->reject();
        QVERIFY(!frozen.rescued());

        frozen.thaw();
        // The test does not call showChildren(): the note must disappear by itself. The 15 seconds
        // are an upper limit; the wait ends as soon as the note is hidden.
        QTRY_VERIFY_WITH_TIMEOUT(!control<QLabel>("LSerwer")->isVisible(), 15'000);
        QVERIFY(control<QPushButton>("BDodaj")->isEnabled());
        // The window works on the local store "away", which ends with this function, while the
        // window is a member and would live on until cleanup(). It has to go first.
        window.reset();
    }

    // Records the server would not take wait on this computer: the window
    // says how many and why, and "Szczegóły…" lists them with the server's
    // words.
    void recordsSetAsideAreTold()
    {
        if (!store->isSchool())
            QSKIP("a school's server only");
        const qint64 ola = addChild(QStringLiteral("Ola"));
        window->showChildren();
        QVERIFY(!control<QLabel>("LOdlozone")->isVisible());
        ExerciseRecord record;
        record.childId = ola;
        // The row id belongs to Ola, but the random UUID matches no child, so the server refuses
        // the record. addRecord() still succeeds, because the record is kept on this computer.
        record.childUuid = QUuid::createUuid();  // a child the server never had
        record.sentence = QStringLiteral("Kot śpi");
        // A fixed time in UTC makes the record independent of the clock and the time zone of the
        // machine.
        record.when = QDateTime(QDate(2026, 5, 4), QTime(9, 15), Qt::UTC);
        QVERIFY(store->addRecord(record));
        // The note about waiting records is brought up to date when the children are shown again.
        window->showChildren();
        QVERIFY(control<QLabel>("LOdlozone")->isVisible());
        QVERIFY2(control<QLabel>("LOdlozone")->text().startsWith(QStringLiteral("1 wynik czeka: serwer go nie przyjął.")),
                 qPrintable(control<QLabel>("LOdlozone")->text()));
        QTest::mouseClick(control<QPushButton>("BSzczegolyOdlozonych"), Qt::LeftButton);
        QCOMPARE(desk->details.size(), 1);
        QVERIFY2(desk->details.first().contains(QStringLiteral("„Kot śpi”")), qPrintable(desk->details.first()));
        // The details name the sentence and give the reason, so the user can tell which result
        // waits and why.
        QVERIFY(desk->details.first().contains(QStringLiteral("nie zna dziecka")));
    }
};

// Provides main() with a QApplication and runs the private slots. The .moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ChildrenWindowTest)
#include "tst_children_window.moc"
