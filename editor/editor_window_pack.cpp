// The editor window's exercise packs: "Eksportuj pakiet…", "Importuj
// pakiet…" (and a pack dropped on the window or given on its command
// line), what is offered once a pack became a library, and the imports a
// killed process left half done. The long work runs off the window's
// thread (background_job.*); the packs themselves are pack/pack.*.

#include "editor_window.h"

#include "background_job.h"
#include "child_store.h"
#include "children_window.h"
#include "library.h"
#include "library_pack.h"
#include "location.h"
#include "pack.h"
#include "pack_details_dialog.h"
#include "places.h"
#include "polish_count.h"
#include "trash.h"
#include "ui_editor_window.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace zd {

namespace {

// Takes a pack through its dialogs and long jobs and reports the outcome. Questions and messages
// go through m_desk on the window's thread; each long job gathers its outcome in a small struct
// that runInBackground hands back, and what the user sees follows from that. An import either goes
// through mergePack into the open library or becomes a new one, which is opened before
// offerNewLibrary asks what comes next; that may call mergePack again, with the user's own library
// as the target.
const QString PackFilter = QStringLiteral("Pakiet Zdaniomatu (*.zdaniomat)");
// QStatusBar::showMessage counts in milliseconds, so 8000 keeps a line up for eight seconds before
// it clears itself.
constexpr int StatusMs = 8000;

// These labels are also the identity of the answer: offerNewLibrary puts them on the buttons and
// compares the chosen text with them, so the three must stay different from one another and from
// "Zamknij".
const QString Practise = QStringLiteral("Ćwicz z tym pakietem");
const QString AddToMine = QStringLiteral("Dodaj do mojej biblioteki");
const QString GiveToChild = QStringLiteral("Daj dziecku…");

}  // namespace

// Returns the position in `choices`, not the place on screen, because QMessageBox arranges its
// buttons by role and platform. The caller's order carries meaning: the first choice becomes the
// default button and the last one the answer to Escape.
int EditorDesk::choose(QWidget *parent, const QString &question, const QStringList &choices)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zdaniomat"), question, QMessageBox::NoButton, parent);
    QList<QAbstractButton *> buttons;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // The last choice is tested before the first, so a single choice gets the reject role.
        // With three choices the roles are accept, action, reject.
        const QMessageBox::ButtonRole role = i + 1 == choices.size() ? QMessageBox::RejectRole
                                             : i == 0                ? QMessageBox::AcceptRole
                                                                     : QMessageBox::ActionRole;
        buttons.append(box.addButton(choices.at(i), role));
    }
    // first() and last() need a list that is not empty. The cast is there because the list holds
    // QAbstractButton, while the default button has to be a QPushButton.
    if (!buttons.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
        box.setEscapeButton(buttons.last());
    }
    box.exec();
    // A clicked button that is not in the list gives -1, which is turned into the last choice, so
    // closing the box can't be taken for consent.
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    return int(chosen < 0 ? choices.size() - 1 : chosen);
}

int EditorDesk::chooseFromList(QWidget *parent, const QString &question, const QStringList &items)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Zdaniomat"));
    dialog.setLabelText(question);
    dialog.setComboBoxItems(items);
    // Without typing, the answer is one of the given items and the lookup below finds it; free
    // text that matched none would give -1 and pass for a cancel.
    dialog.setComboBoxEditable(false);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Anuluj"));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return int(items.indexOf(dialog.textValue()));
}

std::optional<PackDetails> EditorDesk::askPackDetails(QWidget *parent, const PackDetails &proposed)
{
    PackDetailsDialog dialog(proposed.title, proposed.author, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PackDetails{dialog.title(), dialog.author()};
}

QString EditorWindow::packLibrariesFolder() const
{
    // The folder is worked out from the one that holds the user's own library: for
    // "…/zdaniomat/Zasoby" the parent "…/zdaniomat" is passed on. The zd:: is needed, since inside
    // the class the bare name finds this method, which takes no argument.
    return zd::packLibrariesFolder(QFileInfo(m_places.ownLibrary).absolutePath());
}

void EditorWindow::recoverImportsIn(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Put right at once, before the library is read; told once the window
    // shows (a library is opened before it does at the program's start).
    const QStringList notes = zd::recoverInterruptedImports(folder, moveFileToTrash);
    // The notes are captured by value, as the local list is gone by the time the queued call runs.
    // Having the window as context drops the call if the window is destroyed first.
    if (!notes.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, notes] { m_desk->tell(this, notes.join(QStringLiteral("\n\n")), MessageKind::Partial); }, Qt::QueuedConnection);
}

void EditorWindow::recoverInterruptedImports()
{
    // The folder of pack libraries is handled itself as well as each library in it. The names are
    // listed before anything is recovered, so an entry may be gone when its turn comes;
    // recoverImportsIn skips what is no longer a folder.
    QStringList folders{m_places.ownLibrary, packLibrariesFolder()};
    const QDir made(packLibrariesFolder());
    for (const QString &name : made.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders.append(made.filePath(name));
    for (const QString &folder : std::as_const(folders))
        recoverImportsIn(folder);
}

// Gives nullptr both when there is no children's data and when the store can't be opened. The
// error text is dropped, since the caller then just leaves the children out of its offer. A store
// opened here stays in m_childStore and is reused by later calls.
ChildStore *EditorWindow::existingChildStore()
{
    if (m_childStore)
        return m_childStore.get();
    // Asking must make nothing: no database of the user's, no children.
    QString error;
    const std::optional<StorageLocation> location =
        chooseStorageLocation(QString::fromUtf8(SystemDatabaseConfig), &error);
    // Only a file database can be looked for on disk; a server location goes straight on to
    // opening.
    if (!location || (!location->server && !QFileInfo::exists(location->sqliteFile)))
        return nullptr;
    m_childStore = openChildStore(QString::fromUtf8(SystemDatabaseConfig), &error);
    return m_childStore.get();
}

void EditorWindow::packJobFailed(bool stopped, const QString &whenStopped, const QString &error)
{
    // Stopped with "Anuluj": the user knows why, a line says what is left.
    if (stopped)
        statusBar()->showMessage(whenStopped, StatusMs);
    else
        m_desk->tell(this, error, MessageKind::Failure);
}

// Each question can end the export. The library's names are changed only after the details and the
// path are settled and the user agrees, so cancelling an earlier dialog leaves the library as it
// was.
void EditorWindow::AEksportujClick()
{
    const QString folder = m_library->folder();
    if (folder.isEmpty())
        return;
    // Compared as absolute paths, so a relative and a full spelling of the same folder match;
    // symbolic links are not resolved. The own library gets a readable title, because its folder
    // name would say little to whoever receives the pack.
    const bool own = QFileInfo(folder).absoluteFilePath() == QFileInfo(m_places.ownLibrary).absoluteFilePath();
    const std::optional<PackDetails> details = m_desk->askPackDetails(
        this, {own ? QStringLiteral("Moja biblioteka") : QFileInfo(folder).fileName(), QString()});
    if (!details)
        return;
    QString path = m_desk->chooseFileToSave(this, QStringLiteral("Eksportuj pakiet"),
                                            QDir::homePath() + u'/' + packFileNameFor(details->title), PackFilter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(PackSuffix)))
        path += QLatin1String(PackSuffix);
    // A pack is often carried on a stick: names it cannot hold are made
    // right in the library first, or nothing is written.
    const QStringList unsafe = fatUnsafePictures(folder);
    if (!unsafe.isEmpty()) {
        if (!m_desk->ask(this, QStringLiteral("Tych nazw nie zapisze pendrive (znaki ? : * \" < > | albo kropka lub "
                                              "spacja na końcu):\n\n%1\n\nZmienić je w bibliotece, bez tych znaków, "
                                              "i zapisać pakiet?")
                                   .arg(unsafe.join(u'\n')))) {
            statusBar()->showMessage(QStringLiteral("Pakietu nie zapisano."), StatusMs);
            return;
        }
        // The renaming has to come before writePack, which is given the folder and not a list of
        // names, so the pack takes the new ones.
        const LibraryChange fixed = makeNamesFatSafe(*m_library);
        if (!fixed.ok()) {
            m_desk->tell(this, fixed.message + QStringLiteral(" Pakietu nie zapisano."), MessageKind::Failure);
            return;
        }
    }
    struct Written {
        bool ok = false;
        bool stopped = false;
        QString error;
        PackExportReport report;
    };
    // The lambda may capture locals by reference because runInBackground returns with the result,
    // after the job has ended. It touches no widgets; everything to be shown travels back in
    // Written.
    const Written written = runInBackground<Written>(
        this, QStringLiteral("Zapisywanie pakietu „%1”…").arg(QFileInfo(path).fileName()),
        [&](const PackProgress &progress) {
            Written result;
            result.ok = writePack(folder, path, details->title, details->author, &result.error, &result.report,
                                  progress);
            result.stopped = progress.stopped();
            return result;
        });
    // Success is tested before the stop: "Anuluj" pressed too late to prevent the writing leaves
    // `stopped` true beside `ok`, and the pack still counts as written.
    if (!written.ok) {
        packJobFailed(written.stopped, QStringLiteral("Przerwano: pakietu nie zapisano."), written.error);
        return;
    }
    // countOf is given the three Polish forms, as in 1 plik, 2 pliki, 5 plików. Files left out
    // don't make the export a failure, but they call for a dialog, as a status line would vanish
    // before the list was read.
    const QString done = QStringLiteral("Zapisano pakiet „%1”: %2.")
                             .arg(shownFolder(path), countOf(written.report.files, "plik", "pliki", "plików"));
    if (written.report.leftOut.isEmpty())
        statusBar()->showMessage(done, StatusMs);
    else
        m_desk->tell(this, done + QStringLiteral("\n\nPominięto (nie są zwykłymi plikami albo nie da się ich "
                                                 "odczytać):\n") +
                               written.report.leftOut.join(u'\n'),
                     MessageKind::Partial);
}

void EditorWindow::AImportujClick()
{
    const QString path = m_desk->chooseFileToOpen(this, QStringLiteral("Importuj pakiet"), PackFilter);
    if (!path.isEmpty())
        importPack(path);
}

// With no library open there is nothing to add to, so the question is skipped and the pack becomes
// a new library.
void EditorWindow::importPack(const QString &path)
{
    const QString current = m_library->folder();
    const QString packName = QFileInfo(path).fileName();
    if (!current.isEmpty()) {
        const int choice = m_desk->choose(
            this,
            QStringLiteral("Co zrobić z pakietem „%1”?\n\n„Dodaj do otwartej”: jego obrazki dojdą do otwartej "
                           "biblioteki „%2”.\n„Nowa biblioteka”: pakiet stanie się osobną biblioteką.")
                .arg(packName, shownFolder(current)),
            {QStringLiteral("Dodaj do otwartej"), QStringLiteral("Nowa biblioteka"), QStringLiteral("Anuluj")});
        // Answer 0 merges and then leaves through the next test, answer 2 leaves at once, and only
        // 1 goes on. The result of mergePack isn't needed, because it has already told the user
        // how it ended.
        if (choice == 0)
            mergePack(path, current);
        if (choice != 1)
            return;
    }
    const QString parent = packLibrariesFolder();
    const NewLibraryFromPack placed = runInBackground<NewLibraryFromPack>(
        this, QStringLiteral("Rozpakowywanie pakietu „%1”…").arg(packName),
        [&](const PackProgress &progress) { return importAsNewLibrary(path, parent, progress); });
    if (!placed.notes.isEmpty())
        m_desk->tell(this, placed.notes.join(QStringLiteral("\n\n")), MessageKind::Partial);
    // An empty library path is the sign that no library was made; `stopped` then decides between a
    // status line and a message.
    if (placed.library.isEmpty()) {
        packJobFailed(placed.stopped, QStringLiteral("Przerwano: nic nie zapisano."), placed.error);
        return;
    }
    // Opened before the offer, since "Ćwicz z tym pakietem" calls BCwiczClick, which is given no
    // folder.
    openLibrary(placed.library);
    statusBar()->showMessage(
        QStringLiteral("Pakiet „%1” jest teraz biblioteką „%2”.").arg(packName, shownFolder(placed.library)), StatusMs);
    if (!placed.notice.isEmpty())
        m_desk->tell(this, placed.notice, MessageKind::Success);
    offerNewLibrary(path, placed.library);
}

// Works in two jobs with the question about conflicts between them, because dialogs belong to the
// window's thread. True also covers a library that needed nothing from the pack; false means
// stopped, cancelled or failed. offerNewLibrary relies on this before it puts the separate library
// in the trash. The target need not be the library that is open.
bool EditorWindow::mergePack(const QString &packPath, const QString &library)
{
    const QString packName = QFileInfo(packPath).fileName();
    struct Unpacked {
        std::shared_ptr<UnpackedPack> pack;
        PackMergePlan plan;
        QString error;
        QStringList notes;
        bool stopped = false;
    };
    Unpacked unpacked = runInBackground<Unpacked>(
        this, QStringLiteral("Rozpakowywanie pakietu „%1”…").arg(packName), [&](const PackProgress &progress) {
            Unpacked result;
            // Goes before the plan, which compares the pack with the library's files: a half-done
            // import settled later would make the comparison out of date.
            result.notes = zd::recoverInterruptedImports(library, moveFileToTrash);
            std::unique_ptr<UnpackedPack> pack = unpackPack(packPath, library, &result.error, progress);
            if (pack && !progress.stopped())
                result.plan = pack->planFor(library, progress);
            // Read after planning, so a stop during either step counts. The pack is handed over
            // only when there was none, which lets the one test for a null pack below catch both a
            // stop and a failure.
            result.stopped = progress.stopped();
            if (!result.stopped)
                result.pack = std::move(pack);
            return result;
        });
    if (!unpacked.notes.isEmpty())
        m_desk->tell(this, unpacked.notes.join(QStringLiteral("\n\n")), MessageKind::Partial);
    // Starts in lower case because it is joined on after "Przerwano: " and "Anulowano: ".
    const QString unchanged = QStringLiteral("biblioteka „%1” jest taka jak przedtem.").arg(shownFolder(library));
    if (!unpacked.pack) {
        packJobFailed(unpacked.stopped, QStringLiteral("Przerwano: ") + unchanged, unpacked.error);
        return false;
    }

    // One question for all the sentences that differ.
    const PackMergePlan &plan = unpacked.plan;
    QSet<QString> replace;
    if (!plan.conflicts.isEmpty()) {
        QStringList shown;
        for (const QString &sentence : plan.conflicts)
            shown.append(QStringLiteral("• ") + shownPackSentence(sentence));
        const QString question =
            (plan.conflicts.size() == 1 ? QStringLiteral("To zdanie z pakietu „%1” jest już w bibliotece, ale w innej "
                                                         "postaci (inne zdjęcie, nagranie albo dane):")
                                        : QStringLiteral("Te zdania z pakietu „%1” są już w bibliotece, ale w innej "
                                                         "postaci (inne zdjęcie, nagranie albo dane):"))
                .arg(packName) +
            QStringLiteral("\n\n%1\n\n„Zastąp”: pliki biblioteki pójdą do kosza, a ich miejsce zajmą te z pakietu.\n"
                           "„Zostaw moje”: zostaną pliki biblioteki, a z pakietu dojdzie tylko reszta.")
                .arg(shown.join(u'\n'));
        const int choice = m_desk->choose(
            this, question, {QStringLiteral("Zastąp"), QStringLiteral("Zostaw moje"), QStringLiteral("Anuluj")});
        if (choice == 2) {
            statusBar()->showMessage(QStringLiteral("Anulowano: ") + unchanged, StatusMs);
            return false;
        }
        // All the conflicting sentences are replaced or none: "Zostaw moje" leaves the set empty,
        // and mergeInto then gets nothing to replace.
        if (choice == 0)
            replace = QSet<QString>(plan.conflicts.cbegin(), plan.conflicts.cend());
    }
    // Reached, for example, with nothing to add and two conflicts answered "Zostaw moje":
    // `replace` is empty, the second message is shown and no merge job starts.
    if (plan.added.isEmpty() && replace.isEmpty()) {
        statusBar()->showMessage(
            (plan.conflicts.isEmpty()
                 ? QStringLiteral("Biblioteka „%1” ma już wszystko z pakietu „%2”; niczego nie dodano.")
                 : QStringLiteral("Niczego nie dodano: w bibliotece „%1” zostały jej pliki, a reszta pakietu „%2” "
                                  "już w niej jest."))
                .arg(shownFolder(library), packName),
            StatusMs);
        return true;
    }

    struct Merged {
        bool ok = false;
        bool stopped = false;
        QStringList added;
        QString error;
        QString notice;
    };
    const Merged merged = runInBackground<Merged>(
        this, QStringLiteral("Dodawanie plików z pakietu „%1” do biblioteki…").arg(packName),
        [&](const PackProgress &progress) {
            Merged result;
            // The plan passed is the same one the user's answer was based on. Whatever the merge
            // replaces is to go through moveFileToTrash, as the question promised.
            result.ok = unpacked.pack->mergeInto(library, replace, moveFileToTrash, &result.added, &result.error,
                                                 progress, &result.notice, &plan);
            result.stopped = !result.ok && progress.stopped();
            return result;
        });
    // Lets the unpacked pack go before any further dialog can hold the method up. `plan` refers to
    // a member of `unpacked`, not to the pack, so it stays valid.
    unpacked.pack.reset();
    // Done before the result is looked at, so the window reads the folder again after a failed
    // merge too. When the target is another library, as in "Dodaj do mojej biblioteki", the open
    // one has not changed and is left alone.
    if (QFileInfo(library).absoluteFilePath() == QFileInfo(m_library->folder()).absoluteFilePath())
        m_library->refresh();
    if (!merged.ok) {
        packJobFailed(merged.stopped, QStringLiteral("Przerwano: ") + unchanged, merged.error);
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Dodano z pakietu „%1”: %2.")
                                 .arg(packName, countOf(int(merged.added.size()), "plik", "pliki", "plików")),
                             StatusMs);
    if (!merged.notice.isEmpty())
        m_desk->tell(this, merged.notice, MessageKind::Partial);
    return true;
}

void EditorWindow::offerNewLibrary(const QString &packPath, const QString &library)
{
    ChildStore *store = existingChildStore();
    // No store and a failed read both end as an empty optional, and then "Daj dziecku…" isn't
    // offered; the same goes for an empty list.
    std::optional<QList<Child>> children = store ? store->children() : std::nullopt;
    const bool anyChild = children && !children->isEmpty();
    QStringList choices{Practise, AddToMine};
    if (anyChild)
        choices.append(GiveToChild);
    // Must be appended last, as EditorDesk::choose treats the last choice as the way out. It
    // matches no branch below, so the new library just stays open.
    choices.append(QStringLiteral("Zamknij"));
    QString question = QStringLiteral("Pakiet „%1” jest teraz osobną biblioteką „%2”, otwartą w edytorze. Co dalej?\n\n"
                                      "„%3”: ćwiczenie zacznie się na jego obrazkach.\n"
                                      "„%4”: jego obrazki dojdą do Twojej biblioteki, a osobna biblioteka "
                                      "pójdzie do kosza.")
                           .arg(QFileInfo(packPath).fileName(), shownFolder(library), Practise, AddToMine);
    if (anyChild)
        question += QStringLiteral("\n„%1”: wybrane dziecko będzie ćwiczyć z tą biblioteką.").arg(GiveToChild);
    // The number is turned back into its label because positions shift: 2 is "Daj dziecku…" when
    // there are children and "Zamknij" when there are none.
    const QString chosen = choices.value(m_desk->choose(this, question, choices));

    if (chosen == Practise) {
        BCwiczClick();
    } else if (chosen == AddToMine) {
        QString error;
        // The own library may not exist yet, and the merge needs a folder to work in.
        if (!ExerciseLibrary::prepareFolder(m_places.ownLibrary, m_places.installedLibrary, &error)) {
            m_desk->tell(this, error, MessageKind::Failure);
            return;
        }
        // Unless the merge succeeded, the separate library must stay, as it may hold the only
        // unpacked copy of the pictures.
        if (!mergePack(packPath, m_places.ownLibrary))
            return;
        // Comes before the move to the trash, so the window no longer has the separate library
        // open when its folder goes away.
        openOwnLibrary();
        // The separate copy is not wanted any more: into the trash, never
        // removed for good.
        if (!Trash::moveToTrash(library, &error))
            m_desk->tell(this, QStringLiteral("Obrazki z pakietu są już w Twojej bibliotece, ale osobnej biblioteki "
                                              "„%1” nie udało się przenieść do kosza: %2")
                                   .arg(shownFolder(library), error),
                         MessageKind::Partial);
    } else if (chosen == GiveToChild) {
        QStringList names;
        for (const Child &child : std::as_const(*children))
            names.append(child.name);
        const int which = m_desk->chooseFromList(
            this, QStringLiteral("Które dziecko ma ćwiczyć z biblioteką „%1”?").arg(QFileInfo(library).fileName()), names);
        // Covers -1 from a cancelled dialog and guards the index below. `names` was filled in the
        // order of `children`, so a position in one is valid in the other.
        if (which < 0 || which >= children->size())
            return;
        const Child &child = children->at(which);
        if (!store->setChildLibrary(child.id, library)) {
            m_desk->tell(this, store->errorString(), MessageKind::Failure);
            return;
        }
        // The children's window exists only once it has been opened; if so, its list is refreshed
        // to show the new library, and otherwise it isn't opened just for this.
        if (m_childrenWindow)
            m_childrenWindow->showChildren();
        statusBar()->showMessage(QStringLiteral("%1 ćwiczy teraz z biblioteką „%2”.")
                                     .arg(child.name, QFileInfo(library).fileName()),
                                 StatusMs);
    }
}

}  // namespace zd
