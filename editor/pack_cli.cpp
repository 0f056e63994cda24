/*
 * Runs the export and import commands of the command line. runPackCommand picks one by its first
 * argument; runExport or runImport then parses the rest, checks the paths and hands the work to
 * the pack functions. Results go to the standard output through say, remarks to the standard
 * error, and a refusal returns what refuseCommand gives as the exit status. Two steps can change a
 * library before the pack itself is written or merged: the renames of --napraw, and the settling
 * of interrupted imports.
 */
#include "pack_cli.h"

#include "children_cli.h"
#include "library.h"
#include "library_pack.h"
#include "pack.h"
#include "places.h"
#include "polish_count.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace zd {

namespace {

// Both isPackCommand and runPackCommand compare with these two words, so a command that one knows
// the other can run.
const QString ExportCommand = QStringLiteral("eksport");
const QString ImportCommand = QStringLiteral("import");
const QString ExportSynopsis = QStringLiteral("Użycie: zdaniomat-edytor eksport BIBLIOTEKA PLIK.zdaniomat "
                                              "[--tytul \"TYTUŁ\"] [--autor \"AUTOR\"] [--napraw]");
const QString ImportSynopsis =
    QStringLiteral("Użycie: zdaniomat-edytor import PLIK.zdaniomat [BIBLIOTEKA] [--zastap | --pomin]");

// Qt::endl flushes the short-lived stream, so the lines of say and remark leave the program in the
// order of the calls.
void say(const QString &text)
{
    QTextStream(stdout) << text << Qt::endl;
}

// A remark beside the result: the standard error, so that the standard
// output stays the result alone.
void remark(const QString &text)
{
    QTextStream(stderr) << text << Qt::endl;
}

void remarkAll(const QStringList &texts)
{
    for (const QString &text : texts)
        remark(text);
}

int runExport(const QStringList &rest)
{
    QStringList positional;
    QString title;
    QString author;
    bool fix = false;
    // Counted by index because --tytul and --autor also consume the argument after them.
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &argument = rest.at(i);
        if (argument == QLatin1String("--tytul") || argument == QLatin1String("--autor")) {
            // The following argument is taken as the text whatever it looks like: "--tytul
            // --napraw" gives the title "--napraw". An option given twice keeps its last text.
            if (i + 1 >= rest.size())
                return refuseCommand(QStringLiteral("Po „%1” brakuje tekstu. %2").arg(argument, ExportSynopsis));
            (argument == QLatin1String("--tytul") ? title : author) = rest.at(++i);
        } else if (argument == QLatin1String("--napraw")) {
            fix = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return refuseCommand(QStringLiteral("Nieznana opcja „%1”. %2").arg(argument, ExportSynopsis));
        } else {
            positional.append(argument);
        }
    }
    if (positional.size() != 2)
        return refuseCommand(ExportSynopsis);
    const QString folder = QFileInfo(positional.at(0)).absoluteFilePath();
    if (!QFileInfo(folder).isDir())
        return refuseCommand(QStringLiteral("„%1” nie jest katalogiem biblioteki.").arg(positional.at(0)));
    QString packPath = QFileInfo(positional.at(1)).absoluteFilePath();
    if (!packPath.endsWith(QLatin1String(PackSuffix)))
        packPath += QLatin1String(PackSuffix);
    // completeBaseName drops the last suffix only, so "klasa.1b.zdaniomat" gives the title
    // "klasa.1b".
    if (title.isEmpty())
        title = QFileInfo(packPath).completeBaseName();

    // Looked for before anything is written, so that without --napraw the refusal leaves both the
    // library and the pack's path untouched.
    const QStringList unsafe = fatUnsafePictures(folder);
    if (!unsafe.isEmpty()) {
        if (!fix) {
            return refuseCommand(
                QStringLiteral("Tych nazw nie zapisze pendrive (znaki ? : * \" < > | albo kropka lub spacja na końcu): "
                               "%1. Popraw je albo dodaj --napraw, a zmienię je w bibliotece. Nic nie zapisano.")
                    .arg(unsafe.join(QStringLiteral(", "))));
        }
        // The library is opened just for the renames, which take recordings and data files along;
        // writePack below reads the folder by its path, with the new names in it.
        ExerciseLibrary library;
        library.open(folder);
        const LibraryChange fixed = makeNamesFatSafe(library);
        // The added text speaks of the pack alone, because pictures renamed before the failing one
        // keep their new names.
        if (!fixed.ok())
            return refuseCommand(fixed.message + QStringLiteral(" Pakietu nie zapisano."));
        say(QStringLiteral("Zmieniono nazwy: %1.").arg(fixed.message));
    }
    QString error;
    PackExportReport report;
    if (!writePack(folder, packPath, title, author, &error, &report))
        return refuseCommand(error);
    // Something left out is no failure: each gets a remark, and the status is still 0.
    for (const QString &left : std::as_const(report.leftOut))
        remark(QStringLiteral("Pominięto %1.").arg(left));
    say(QDir::toNativeSeparators(packPath));
    return 0;
}

// A pack alone becomes a new library; a second path names an existing library to merge into. The
// merge settles old imports, unpacks, plans, and only then puts files in, so a conflict without a
// chosen option is refused before the merge.
int runImport(const QStringList &rest)
{
    QStringList positional;
    bool replace = false;
    bool skip = false;
    for (const QString &argument : rest) {
        if (argument == QLatin1String("--zastap"))
            replace = true;
        else if (argument == QLatin1String("--pomin"))
            skip = true;
        else if (argument.startsWith(QLatin1String("--")))
            return refuseCommand(QStringLiteral("Nieznana opcja „%1”. %2").arg(argument, ImportSynopsis));
        else
            positional.append(argument);
    }
    if (positional.isEmpty() || positional.size() > 2 || (replace && skip))
        return refuseCommand(ImportSynopsis);
    const QString packPath = QFileInfo(positional.at(0)).absoluteFilePath();
    if (!QFileInfo(packPath).isFile())
        return refuseCommand(QStringLiteral("Nie ma pliku „%1”.").arg(positional.at(0)));
    QString error;

    if (positional.size() == 1) {
        // A new library of its own, in the folder of libraries made from
        // packs.
        const NewLibraryFromPack made = importAsNewLibrary(packPath, packLibrariesFolder(userWorkingFolder()));
        // Told before the check for a refusal, since old imports may have been settled even when
        // this pack is refused.
        remarkAll(made.notes);
        if (made.library.isEmpty())
            return refuseCommand(made.error);
        if (!made.notice.isEmpty())
            remark(made.notice);
        say(QDir::toNativeSeparators(made.library));
        return 0;
    }

    const QString library = QFileInfo(positional.at(1)).absoluteFilePath();
    if (!QFileInfo(library).isDir())
        return refuseCommand(QStringLiteral("„%1” nie jest katalogiem biblioteki.").arg(positional.at(1)));
    // Comes before planFor, so that the plan compares the pack with the folder as the recovery
    // leaves it.
    remarkAll(recoverInterruptedImports(library, moveFileToTrash));
    const std::unique_ptr<UnpackedPack> pack = unpackPack(packPath, library, &error);
    if (!pack)
        return refuseCommand(error);
    const PackMergePlan plan = pack->planFor(library);
    QStringList shown;
    for (const QString &sentence : plan.conflicts)
        shown.append(shownPackSentence(sentence));
    // Past this point either there are no conflicts or one of the two options says what to do with
    // them.
    if (!plan.conflicts.isEmpty() && !replace && !skip) {
        return refuseCommand(QStringLiteral("Te zdania z pakietu są już w bibliotece w innej postaci: %1. Dodaj "
                                            "--zastap (stare pliki pójdą do kosza) albo --pomin (zostaną stare). "
                                            "Nic nie zapisano.")
                                 .arg(shown.join(QStringLiteral(", "))));
    }
    // With conflicts A and B, --zastap gives the set {A, B}; --pomin gives an empty one, which
    // keeps the library's files.
    const QSet<QString> replaced =
        replace ? QSet<QString>(plan.conflicts.cbegin(), plan.conflicts.cend()) : QSet<QString>();
    QStringList added;
    QString notice;
    // The plan shown to the user is the one passed on, so the merge works from the same conflicts
    // that were reported above.
    if (!pack->mergeInto(library, replaced, moveFileToTrash, &added, &error, {}, &notice, &plan))
        return refuseCommand(error);
    if (!notice.isEmpty())
        remark(notice);
    if (skip && !plan.conflicts.isEmpty())
        remark(QStringLiteral("Zostały pliki biblioteki dla zdań: %1.").arg(shown.join(QStringLiteral(", "))));
    // An empty list is a success too. The plan's conflicts decide the wording: without them the
    // library already had everything, with them its own files were kept.
    if (!added.isEmpty())
        say(QStringLiteral("Dodano do biblioteki %1.").arg(countOf(int(added.size()), "plik", "pliki", "plików")));
    else if (plan.conflicts.isEmpty())
        say(QStringLiteral("Biblioteka ma już wszystko z tego pakietu, niczego nie dodano."));
    else
        say(QStringLiteral("Niczego nie dodano: zostały pliki biblioteki, a reszta pakietu już w niej jest."));
    return 0;
}

} // namespace

bool isPackCommand(const QString &argument)
{
    return argument == ExportCommand || argument == ImportCommand;
}

int runPackCommand(const QStringList &arguments)
{
    // value(0) is an empty string when the list is empty, so a call without arguments ends in the
    // refusal below.
    if (arguments.value(0) == ExportCommand)
        return runExport(arguments.mid(1));
    if (arguments.value(0) == ImportCommand)
        return runImport(arguments.mid(1));
    return refuseCommand(QStringLiteral("Nieznane polecenie „%1”.").arg(arguments.value(0)));
}

} // namespace zd
