/*
 * Runs the editor's commands on children from the command line: listing them, adding one, setting
 * a child's options and printing a child's exercise records. runChildrenCommand picks the function
 * by the first argument, and that function checks its arguments before it opens the store, so a
 * mistyped command touches no data. Results go to standard output, refusals and notes to standard
 * error, and the functions return 0 or 1 as the exit status. Each command opens its own store,
 * which is released when the function returns.
 */
#include "children_cli.h"

#include "child_name.h"
#include "child_store.h"
#include "location.h"
#include "option_keys.h"
#include "records_csv.h"
#include "set_aside_note.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>

namespace zd {

namespace {

// Each word is matched twice, in isChildrenCommand and in runChildrenCommand, so a new command has
// to be added to both. One added only to the first would end as "Nieznane polecenie".
const QString ListCommand = QStringLiteral("dzieci");
const QString AddCommand = QStringLiteral("dziecko-dodaj");
const QString SetCommand = QStringLiteral("dziecko-ustaw");
const QString RecordsCommand = QStringLiteral("postepy");

// Writes by length, so a zero byte would not cut the output short. A failed write is not reported
// here: it leaves the error mark on stdout, which runChildrenCommand looks at once the command is
// done.
void print(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// UTF-8 whatever the locale, the same as the messages on standard error.
void print(const QString &text)
{
    print(text.toUtf8());
}

// The reason in Polish; the system's own words, when there are any, on a
// line of their own for whoever looks after the computer.
int refuse(const QString &reason, const QString &details = {})
{
    refuseCommand(reason);
    if (!details.isEmpty()) {
        const QByteArray line = QStringLiteral("Szczegóły: %1\n").arg(details).toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    }
    // Returned so that a command can say why and end in one statement, "return refuse(...)".
    return 1;
}

// A note on the standard error, the command going on.
void note(const QString &text)
{
    const QByteArray line = QStringLiteral("zdaniomat-edytor: %1\n").arg(text).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

int usage(const QString &command, const QString &synopsis)
{
    // Trimmed because a command without arguments has an empty synopsis, which would leave a space
    // at the end.
    return refuse(QStringLiteral("Użycie: zdaniomat-edytor %1 %2").arg(command, synopsis).trimmed());
}

// The store, open, or empty after saying why not.
std::unique_ptr<ChildStore> openStore()
{
    QString error;
    QString details;
    // A null store ends in a refusal. A store that opened but has a notice is still returned, and
    // the notice goes to standard error so that it does not mix with a listing.
    std::unique_ptr<ChildStore> store = openChildStore(QString::fromUtf8(SystemDatabaseConfig), &error, &details);
    if (!store)
        refuse(error, details);
    else if (!store->notice().isEmpty())
        note(store->notice());
    return store;
}

// The child of that name, or empty after saying why not.
std::optional<Child> childNamed(ChildStore &store, const QString &name)
{
    std::optional<Child> child = store.findChild(name);
    // An empty result means two things: the look-up failed, and the store has an error text, or it
    // went well and no child has that name. The error text tells them apart.
    if (!child) {
        refuse(store.errorString().isEmpty() ? QStringLiteral("Nie ma dziecka o imieniu „%1”.").arg(printableText(name))
                                             : store.errorString(),
               store.errorDetails());
    }
    return child;
}

// The store, open, and all its children; empty after saying why not.
struct StoreWithChildren
{
    // Owned here, so that addChild can count the children and then write through the same open
    // store.
    std::unique_ptr<ChildStore> store;
    QList<Child> children;
};

std::optional<StoreWithChildren> openWithChildren()
{
    std::unique_ptr<ChildStore> store = openStore();
    if (!store)
        return std::nullopt;
    std::optional<QList<Child>> children = store->children();
    // Only a failed read gives no list. An empty list is a success: "dzieci" then prints nothing
    // and returns 0.
    if (!children) {
        refuse(store->errorString(), store->errorDetails());
        return std::nullopt;
    }
    return StoreWithChildren{std::move(store), std::move(*children)};
}

int listChildren(const QStringList &arguments)
{
    if (!arguments.isEmpty())
        return usage(ListCommand, QString());
    const std::optional<StoreWithChildren> open = openWithChildren();
    if (!open)
        return 1;
    // One line a child, whatever a name or a folder holds: a tab or a line
    // break in it is written as "\t" or "\n", an invisible character as
    // "\u{XXXX}", so that a line is always one child.
    QString text;
    for (const Child &child : open->children)
        text += printableText(child.name) + u'\t' + printableText(child.picture) + u'\t'
                + printableText(child.library) + u'\n';
    print(text);
    return 0;
}

int addChild(const QStringList &arguments)
{
    const QString synopsis = QStringLiteral("IMIĘ [--biblioteka FOLDER]");
    QString name;
    QString library;
    // Kept apart from the name itself, so that an empty IMIĘ counts as given and goes on to the
    // store rather than to the usage text.
    bool named = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--biblioteka")) {
            // A non-empty library also marks the option as already seen, so a second --biblioteka
            // is refused. This works because an empty folder is refused just below.
            if (i + 1 >= arguments.size() || !library.isEmpty())
                return usage(AddCommand, synopsis);
            library = arguments.at(++i);
            if (library.isEmpty())
                return usage(AddCommand, synopsis);
        } else if (!named && !arguments.at(i).startsWith(QLatin1String("--"))) {
            name = arguments.at(i);
            named = true;
        } else {
            // A second name or an unknown option. A name beginning with "--" ends here too.
            return usage(AddCommand, synopsis);
        }
    }
    if (!named)
        return usage(AddCommand, synopsis);
    if (!library.isEmpty()) {
        const QFileInfo folder(library);
        if (!folder.isDir())
            return refuse(QStringLiteral("Folder biblioteki „%1” nie istnieje.").arg(library));
        // Kept as an absolute path, since a later run may start in another folder: "../zdjecia"
        // given in /home/ala becomes "/home/zdjecia".
        library = QDir::cleanPath(folder.absoluteFilePath());
    }
    const std::optional<StoreWithChildren> open = openWithChildren();
    if (!open)
        return 1;
    // The number of children already there picks the colour: the first child gets
    // childColourInTurn(0), the fourth childColourInTurn(3).
    if (!open->store->addChild(name, childColourInTurn(int(open->children.size())), library))
        return refuse(open->store->errorString(), open->store->errorDetails());
    return 0;
}

int setOptions(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return usage(SetCommand, QStringLiteral("IMIĘ KLUCZ=WARTOŚĆ..."));
    // Every pair is checked before anything is written.
    QHash<QString, QString> settings;
    for (const QString &pair : arguments.mid(1)) {
        // The first "=" splits the pair, so a value may contain more of them. In
        // "wielkosc-liter=duze" it is at 14, giving the key "wielkosc-liter" and the value "duze".
        // Without one the result is -1, and with an empty key it is 0; both are refused.
        const qsizetype equals = pair.indexOf(u'=');
        if (equals <= 0)
            return refuse(QStringLiteral("„%1” nie jest parą KLUCZ=WARTOŚĆ.").arg(pair));
        const QString key = pair.left(equals);
        const QString value = pair.mid(equals + 1);
        QString error;
        if (!checkOptionSetting(key, value, &error))
            return refuse(error);
        // The pointer and the parsed value below are used without a check, relying on
        // checkOptionSetting having refused unknown keys and values that do not parse. Keep that
        // call first.
        const OptionKey *option = findOptionKey(key);
        // The value is parsed and written out again, so what is stored is the table's own
        // spelling, not the one typed. When a key is given twice, the last pair wins.
        settings.insert(option->name, optionValueText(*option, *parseOptionValue(*option, value)));
    }
    const std::unique_ptr<ChildStore> store = openStore();
    if (!store)
        return 1;
    const std::optional<Child> child = childNamed(*store, arguments.first());
    if (!child)
        return 1;
    // The settings go to the store in one call, after the child has been found.
    if (!store->setSettings(child->id, settings))
        return refuse(store->errorString(), store->errorDetails());
    return 0;
}

// Columns padded with spaces to the widest cell, two spaces apart; the last
// one not padded.
QString alignedTable(const QList<QStringList> &rows)
{
    // Grows as longer rows are met, so rows need not have the same number of cells.
    QList<qsizetype> widths;
    for (const QStringList &row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (widths.size() <= column)
                widths.append(0);
            // With "Data" (4) above "2024-05-01 10:00" (16) the column is 16 wide, so "Data" gets
            // 12 spaces and then the two that part the columns.
            widths[column] = std::max(widths[column], row.at(column).size());
        }
    }
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (column + 1 < row.size())
                text += row.at(column).leftJustified(widths.at(column)) + QStringLiteral("  ");
            else
                text += row.at(column);
        }
        text += u'\n';
    }
    return text;
}

// The child's records the school's server would not take, which wait on
// this computer: how many, why, and each with the server's words.
void tellSetAside(ChildStore &store, const Child &child)
{
    // A failed read counts as nothing set aside: this is only a side note, and the records
    // themselves can still be printed.
    QList<RecordQueue::SetAside> aside = store.setAsideRecords().value_or(QList<RecordQueue::SetAside>());
    aside.removeIf([&child](const RecordQueue::SetAside &one) {
        // The uuid decides when the record has one. The local id is compared only when it has
        // none, so an equal id does not bring in a record whose uuid is another child's.
        return one.record.childUuid.isNull() ? one.record.childId != child.id : one.record.childUuid != child.uuid;
    });
    if (aside.isEmpty())
        return;
    QString text = setAsideNote(aside);
    for (const RecordQueue::SetAside &one : std::as_const(aside))
        text += QStringLiteral("\n  ") + setAsideLine(one);
    note(text);
}

int printRecords(const QStringList &arguments)
{
    const QString synopsis = QStringLiteral("IMIĘ [--csv]");
    QString name;
    bool named = false;
    bool csv = false;
    for (const QString &argument : arguments) {
        // Taken once; a second --csv fails both tests and ends in the usage text.
        if (argument == QLatin1String("--csv") && !csv) {
            csv = true;
        } else if (!named && !argument.startsWith(QLatin1String("--"))) {
            name = argument;
            named = true;
        } else {
            return usage(RecordsCommand, synopsis);
        }
    }
    if (!named)
        return usage(RecordsCommand, synopsis);
    const std::unique_ptr<ChildStore> store = openStore();
    if (!store)
        return 1;
    const std::optional<Child> child = childNamed(*store, name);
    if (!child)
        return 1;
    // Told before either form of output and on standard error, so a CSV file made by redirecting
    // the output holds only the records.
    tellSetAside(*store, *child);
    if (csv) {
        const std::optional<QByteArray> bytes = store->recordsCsv(child->id);
        if (!bytes)
            return refuse(store->errorString(), store->errorDetails());
        print(*bytes);
        return 0;
    }
    const std::optional<QList<ExerciseRecord>> records = store->records(child->id, 0);
    if (!records)
        return refuse(store->errorString(), store->errorDetails());
    // Named outright so that the seconds get a decimal comma whatever the computer's locale.
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QList<QStringList> rows{{QStringLiteral("Data"), QStringLiteral("Zdanie"), QStringLiteral("Wynik"),
                             QStringLiteral("Złe ułożenia"), QStringLiteral("Czas")}};
    // Oldest first, as in the CSV file.
    for (auto it = records->crbegin(); it != records->crend(); ++it) {
        // The time is shown in the computer's own zone, and milliseconds become seconds with one
        // decimal: 12345 is printed as "12,3 s".
        rows.append({it->when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                     printableText(it->sentence),
                     outcomeForPeople(it->outcome), QString::number(it->wrongArrangements),
                     polish.toString(double(it->solveMs) / 1000.0, 'f', 1) + QStringLiteral(" s")});
    }
    print(alignedTable(rows));
    return 0;
}


} // namespace

int refuseCommand(const QString &reason)
{
    const QByteArray line = QStringLiteral("zdaniomat-edytor: %1\n").arg(reason).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    return 1;
}

bool isChildrenCommand(const QString &argument)
{
    return argument == ListCommand || argument == AddCommand || argument == SetCommand || argument == RecordsCommand;
}

int runChildrenCommand(const QStringList &arguments)
{
    // value(0) and mid(1) both accept an empty list, which then ends as an unknown command.
    const QString command = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    int status = 1;
    if (command == ListCommand)
        status = listChildren(rest);
    else if (command == AddCommand)
        status = addChild(rest);
    else if (command == SetCommand)
        status = setOptions(rest);
    else if (command == RecordsCommand)
        status = printRecords(rest);
    else
        return refuse(QStringLiteral("Nieznane polecenie „%1”.").arg(command));
    // A listing that did not reach its reader (a full disk) is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return refuse(QStringLiteral("Nie udało się wypisać wyniku."));
    // Reached only when the output was flushed without an error, so 0 means both that the command
    // worked and that its text was written out.
    return status;
}

} // namespace zd
