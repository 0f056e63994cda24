/*
 * Shows the children as a list of icons and turns each button into one change in the store.
 * showChildren() is the centre: it reads the store, works out whether the school's server is away,
 * rebuilds the list, and refreshes the banners and buttons from m_children and m_awayReason. A
 * handler takes the selected child, asks through the desk, calls the store and passes the result
 * to done(), which reports a refusal and reads everything again. Options are the exception: they
 * are saved from their own dialog, and progress is passed on by a signal.
 */
#include "children_window.h"

#include "child_name.h"
#include "child_picture.h"
#include "child_settings_dialog.h"
#include "editor_window.h"
#include "option_keys.h"
#include "school_link.h"
#include "set_aside_note.h"
#include "ui_children_window.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QListWidgetItem>

namespace zd {

ChildrenWindow::ChildrenWindow(ChildStore &store, EditorDesk &desk, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ChildrenWindow>())
    , m_store(store)
    , m_desk(desk)
{
    // The form has to exist first: findChildren() below looks for its buttons, and the connections
    // need its widgets.
    ui->setupUi(this);
    // No button is pressed by Enter: Enter on a child renames it.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    connect(ui->BDodaj, &QPushButton::clicked, this, &ChildrenWindow::BDodajClick);
    connect(ui->BZmienImie, &QPushButton::clicked, this, &ChildrenWindow::BZmienImieClick);
    connect(ui->BObrazek, &QPushButton::clicked, this, &ChildrenWindow::BObrazekClick);
    connect(ui->BBiblioteka, &QPushButton::clicked, this, &ChildrenWindow::BBibliotekaClick);
    connect(ui->BMojaBiblioteka, &QPushButton::clicked, this, &ChildrenWindow::BMojaBibliotekaClick);
    connect(ui->BUstawienia, &QPushButton::clicked, this, &ChildrenWindow::BUstawieniaClick);
    connect(ui->BPostepy, &QPushButton::clicked, this, &ChildrenWindow::BPostepyClick);
    connect(ui->BUsun, &QPushButton::clicked, this, &ChildrenWindow::BUsunClick);
    connect(ui->BZamknij, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->ListaDzieci, &QListWidget::itemSelectionChanged, this, &ChildrenWindow::ListaDzieciSelectionChange);
    connect(ui->ListaDzieci, &QListWidget::itemActivated, this, &ChildrenWindow::BZmienImieClick);
    // Both "details" buttons read the members when clicked, so they show the reason found by the
    // latest refresh, not the one known when the window was built.
    connect(ui->BSzczegolySerwera, &QPushButton::clicked, this,
            [this] { m_desk.tellWithDetails(this, m_awayReason, m_awayDetails); });
    connect(ui->BSzczegolyOdlozonych, &QPushButton::clicked, this,
            [this] { m_desk.tellWithDetails(this, ui->LOdlozone->text(), m_setAsideDetails); });
    // Without a link the pointer is null and no signal comes from a server; the list is then read
    // on opening and after changes made here.
    if (SchoolLink *link = m_store.link()) {
        // The link finds the server back by itself; the window follows it.
        connect(link, &SchoolLink::away, this, &ChildrenWindow::showChildren);
        connect(link, &SchoolLink::back, this, &ChildrenWindow::showChildren);
        connect(link, &SchoolLink::recordsSetAside, this, &ChildrenWindow::showSetAside);
    }
    showChildren();
}

ChildrenWindow::~ChildrenWindow() = default;

void ChildrenWindow::showChildren()
{
    // Taken before the list is cleared, as the selection lives in the list's items and goes with
    // them.
    const qint64 keep = selectedChild();
    std::optional<QList<Child>> children = m_store.children();
    m_awayReason.clear();
    m_awayDetails.clear();
    // Asked after children(), so that the state belongs to this read. The store's own offline
    // report comes before the link's, and the reason and the details are taken from the same
    // source.
    if (m_store.offline() || (m_store.link() && m_store.link()->isAway())) {
        m_awayReason = m_store.offline() ? m_store.errorString() : m_store.link()->awayReason();
        m_awayDetails = m_store.offline() ? m_store.errorDetails() : m_store.link()->awayDetails();
    }
    // No value means the read failed, which is not the same as a class without children: the
    // reason is told, and the window then goes on with an empty list.
    if (!children)
        m_desk.tellWithDetails(this, m_store.errorString(), m_store.errorDetails());
    m_children = children.value_or(QList<Child>());

    // Silences the list until the end of this method. Otherwise clearing and selecting would run
    // ListaDzieciSelectionChange() while the list, the banners and the away state are half
    // refreshed; it is called by hand as the last step instead.
    const QSignalBlocker quiet(ui->ListaDzieci);
    ui->ListaDzieci->clear();
    const qreal ratio = devicePixelRatioF();
    for (const Child &child : std::as_const(m_children)) {
        QIcon icon;
        const QPixmap picture = childPicturePixmap(child.picture, PictureSide, ratio);
        // The same picture when chosen: the list's frame shows the choice.
        icon.addPixmap(picture, QIcon::Normal);
        icon.addPixmap(picture, QIcon::Selected);
        // A name kept before names were checked shows what it holds.
        auto *item = new QListWidgetItem(icon, printableText(child.name));
        // The id ties a row to its child. Names are only shown, so a renamed child, or one whose
        // name is printed differently, is still found.
        item->setData(Qt::UserRole, child.id);
        item->setToolTip(printableText(child.name));
        ui->ListaDzieci->addItem(item);
    }
    ui->ListaDzieci->setVisible(!m_children.isEmpty());
    ui->LPusto->setVisible(m_children.isEmpty());
    // The same child is chosen again, else the first one. If child 5 was selected but has since
    // been removed, selectChild(5) finds no row and falls back to the first. With an empty list it
    // gets 0 and does nothing.
    selectChild(keep != 0 ? keep : (m_children.isEmpty() ? 0 : m_children.first().id));
    showServerState();
    // Needs m_children already filled, since the details name the child of each record.
    showSetAside();
    ListaDzieciSelectionChange();
}

bool ChildrenWindow::serverAway() const
{
    // The reason doubles as the flag: showChildren() clears it on each read and fills it when the
    // server is away.
    return !m_awayReason.isEmpty();
}

void ChildrenWindow::showServerState()
{
    ui->LSerwer->setVisible(serverAway());
    ui->BSzczegolySerwera->setVisible(serverAway());
    ui->BSzczegolySerwera->setToolTip(m_awayReason);
    // Adding needs no selected child, so this button is set here and not with the others in
    // ListaDzieciSelectionChange().
    ui->BDodaj->setEnabled(!serverAway());
}

// Records the school's server would not take wait on this computer: an
// adult is told how many and why, the server's own words under
// "Szczegóły".
void ChildrenWindow::showSetAside()
{
    // If the records cannot be read they count as none: the banner is hidden and no error is told.
    const QList<RecordQueue::SetAside> aside = m_store.setAsideRecords().value_or(QList<RecordQueue::SetAside>());
    ui->LOdlozone->setVisible(!aside.isEmpty());
    ui->BSzczegolyOdlozonych->setVisible(!aside.isEmpty());
    if (aside.isEmpty())
        return;
    ui->LOdlozone->setText(setAsideNote(aside));
    QStringList lines;
    for (const RecordQueue::SetAside &one : aside) {
        // Stays "?" when the record's child is not in the list as last read, for example one
        // removed since.
        QString child = QStringLiteral("?");
        for (const Child &known : std::as_const(m_children)) {
            // A record with a uuid is matched by the uuid alone; the local id decides only when
            // the record has none. Matching by either could put a record under another child who
            // happens to have the same number.
            if ((!one.record.childUuid.isNull() && known.uuid == one.record.childUuid)
                || (one.record.childUuid.isNull() && known.id == one.record.childId))
                child = known.name;
        }
        lines << child + QStringLiteral(", ") + setAsideLine(one);
    }
    m_setAsideDetails = lines.join(u'\n');
}

qint64 ChildrenWindow::selectedChild() const
{
    const QList<QListWidgetItem *> items = ui->ListaDzieci->selectedItems();
    // 0 stands for "no child" throughout this window: selectChild(), done() and askName() rely on
    // it.
    return items.isEmpty() ? 0 : items.first()->data(Qt::UserRole).toLongLong();
}

// Selects the child's row and scrolls to it; an unknown id selects the first row, so a list with
// children is not left without a choice. Outside showChildren() the list's signal is live, and the
// buttons follow by themselves.
void ChildrenWindow::selectChild(qint64 childId)
{
    for (int i = 0; i < ui->ListaDzieci->count(); ++i) {
        QListWidgetItem *item = ui->ListaDzieci->item(i);
        if (item->data(Qt::UserRole).toLongLong() == childId) {
            ui->ListaDzieci->setCurrentItem(item);
            ui->ListaDzieci->scrollToItem(item);
            return;
        }
    }
    if (ui->ListaDzieci->count() > 0)
        ui->ListaDzieci->setCurrentItem(ui->ListaDzieci->item(0));
}

// Finds the child by the id kept in the selected row. The pointer leads into m_children and is
// good only until showChildren() replaces that list, which done() does after each change; this is
// why the handlers copy the id first.
const Child *ChildrenWindow::selected() const
{
    const qint64 id = selectedChild();
    for (const Child &child : m_children) {
        if (child.id == id)
            return &child;
    }
    return nullptr;
}

void ChildrenWindow::ListaDzieciSelectionChange()
{
    const Child *child = selected();
    // With the server away only what is known may be looked at.
    for (QPushButton *button : {ui->BZmienImie, ui->BObrazek, ui->BBiblioteka, ui->BPostepy, ui->BUsun})
        button->setEnabled(child != nullptr && !serverAway());
    // Left enabled while the server is away: the options remembered on this computer can still be
    // opened to look at.
    ui->BUstawienia->setEnabled(child != nullptr);
    // An empty library means the child already practises with "Moja biblioteka", so there is
    // nothing to go back to.
    ui->BMojaBiblioteka->setEnabled(child && !child->library.isEmpty() && !serverAway());
    if (!child) {
        ui->LBiblioteka->clear();
        return;
    }
    const QString library = child->library.isEmpty() ? QStringLiteral("Moja biblioteka") : shownFolder(child->library);
    ui->LBiblioteka->setText(QStringLiteral("%1 ćwiczy z biblioteką: %2").arg(child->name, library));
}

bool ChildrenWindow::done(bool changed, qint64 select)
{
    // The error is told before the list is read again, because that read uses the same store and
    // may replace its last error.
    if (!changed)
        m_desk.tellWithDetails(this, m_store.errorString(), m_store.errorDetails());
    showChildren();
    // showChildren() has kept the old selection; this moves it to the child just added or changed.
    // With 0, as after a removal, its choice stands.
    if (changed && select != 0)
        selectChild(select);
    return changed;
}

void ChildrenWindow::askName(const QString &question, const QString &initial,
                             const std::function<qint64(const QString &)> &apply)
{
    QString name = initial;
    // The last answer becomes the next question's starting text, so a refused name can be
    // corrected instead of typed anew. The loop ends on a cancelled question or when apply returns
    // an id other than 0; a refusal by the store is told by done().
    for (;;) {
        const std::optional<QString> answer = m_desk.askText(this, question, name);
        if (!answer)
            return;
        name = *answer;
        // What no name may be is said before the store is asked.
        QString reason;
        if (!checkChildName(name, &reason)) {
            m_desk.tell(this, reason, MessageKind::Failure);
            continue;
        }
        const qint64 id = apply(name);
        if (done(id != 0, id))
            return;
    }
}

void ChildrenWindow::BDodajClick()
{
    askName(QStringLiteral("Imię nowego dziecka:"), QString(), [this](const QString &name) -> qint64 {
        // The count is taken at each attempt, after any refresh by done(): with three children in
        // the list the new one gets colour number 3, counting from 0.
        const std::optional<Child> child = m_store.addChild(name, childColourInTurn(int(m_children.size())));
        return child ? child->id : 0;
    });
}

void ChildrenWindow::BZmienImieClick()
{
    const Child *child = selected();
    if (!child)
        return;
    const qint64 id = child->id;
    askName(QStringLiteral("Nowe imię dziecka „%1”:").arg(child->name), child->name,
            [this, id](const QString &name) -> qint64 { return m_store.renameChild(id, name) ? id : 0; });
}

void ChildrenWindow::BObrazekClick()
{
    const Child *child = selected();
    if (!child)
        return;
    const qint64 id = child->id;
    const std::optional<QString> picture = m_desk.choosePicture(this, child->picture);
    if (picture && *picture != child->picture)
        done(m_store.setChildPicture(id, *picture), id);
}

void ChildrenWindow::BBibliotekaClick()
{
    const Child *child = selected();
    if (!child)
        return;
    const qint64 id = child->id;
    const QString folder = m_desk.chooseFolder(this, child->library.isEmpty() ? QDir::homePath() : child->library);
    // An empty answer is a cancelled choice. It must not reach the store, where an empty library
    // means "Moja biblioteka".
    if (folder.isEmpty())
        return;
    // Kept as an absolute, tidied path, so it does not depend on the folder the program was
    // started from: "/srv/zdania/../obrazki/" is stored as "/srv/obrazki".
    done(m_store.setChildLibrary(id, QDir::cleanPath(QFileInfo(folder).absoluteFilePath())), id);
}

void ChildrenWindow::BMojaBibliotekaClick()
{
    const Child *child = selected();
    if (!child)
        return;
    const qint64 id = child->id;
    done(m_store.setChildLibrary(id, QString()), id);
}

void ChildrenWindow::BUstawieniaClick()
{
    const Child *child = selected();
    if (!child)
        return;
    const qint64 id = child->id;
    const std::optional<QHash<QString, QString>> saved = m_store.settings(id);
    if (!saved) {
        m_desk.tellWithDetails(this, m_store.errorString(), m_store.errorDetails());
        return;
    }
    // Asked right after settings(), so it tells whether the values just read are the ones
    // remembered here.
    const bool lastKnown = m_store.offline();
    // A pair the table does not take is left out of what the dialog shows.
    // Saving writes every key of the table, so a wrong value of a known key
    // is replaced; a key the table does not know (a newer program's) stays.
    const OptionValues values = applyOptionSettings(Options::defaults(), *saved);
    auto *dialog = new ChildSettingsDialog(
        child->name, values,
        [this, id](QWidget *dialog, const QHash<QString, QString> &settings) {
            if (m_store.setSettings(id, settings))
                return true;
            m_desk.tellWithDetails(dialog, m_store.errorString(), m_store.errorDetails());
            return false;
        },
        this);
    if (lastKnown)
        dialog->showOnly(QStringLiteral("Serwer szkoły jest niedostępny: to ostatnie ustawienia zapamiętane na tym "
                                        "komputerze. Zmienić je będzie można, gdy serwer wróci."));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and the dialog lives on after this method, hence the deletion on
    // close set above.
    dialog->open();
}

void ChildrenWindow::BPostepyClick()
{
    if (const Child *child = selected())
        emit progressWanted(child->id);
}

void ChildrenWindow::BUsunClick()
{
    const Child *child = selected();
    if (!child)
        return;
    const qint64 id = child->id;
    if (!m_desk.ask(this, QStringLiteral("Usunąć dziecko „%1” razem ze wszystkimi jego wynikami?\n\n"
                                         "Jego ustawienia i wyniki ćwiczeń zostaną usunięte na zawsze.")
                              .arg(child->name)))
        return;
    // Nothing is named for selection: the removed child's id is no longer found, so showChildren()
    // settles on the first row. After a refusal the child is still there and stays selected.
    done(m_store.removeChild(id), 0);
}

} // namespace zd
