/*
 * Runs the `karty` command: it reads the options, chooses the pictures and has savePrintPdf()
 * write the PDF. Everything is checked before the writing starts, and the first thing wrong ends
 * the command through refuseCommand(), whose result is returned.
 */
#include "worksheet_cli.h"

#include "children_cli.h"
#include "library.h"
#include "option_keys.h"
#include "sentence_check.h"
#include "worksheet.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace zd {

namespace {

const QString WorksheetCommand = QStringLiteral("karty");
// Also put into several refusals as their %2, so an option added to the loop below needs its place
// here too.
const QString Synopsis =
    QStringLiteral("Użycie: zdaniomat-edytor karty BIBLIOTEKA PLIK.pdf [--ksiazeczka] [--kroj KRÓJ] "
                   "[--wielkie-litery] [--dodatkowe] [--zdanie \"ZDANIE\"]... [--ziarno LICZBA]");

} // namespace

bool isWorksheetCommand(const QString &argument)
{
    return argument == WorksheetCommand;
}

// The command's own name must come first; after it options and paths may be mixed freely. A
// repeated --kroj or --ziarno replaces the earlier one, while each --zdanie adds a sentence.
// Returns 0 only once the file is written.
int runWorksheetCommand(const QStringList &arguments)
{
    if (arguments.value(0) != WorksheetCommand)
        return refuseCommand(QStringLiteral("Nieznane polecenie „%1”.").arg(arguments.value(0)));
    PrintOptions options;
    // A new shuffle on each run, unless --ziarno gives the number that repeats one.
    options.seed = QRandomGenerator::global()->generate();
    QStringList positional;
    QStringList sentences;
    const OptionKey *typefaces = findOptionKey(QStringLiteral("kroj"));
    const QStringList rest = arguments.mid(1);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &argument = rest.at(i);
        // Steps `i` so that the loop passes over the value. Whatever follows is taken, even
        // another option: "--zdanie --ksiazeczka" looks for a sentence of that text.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= rest.size())
                return std::nullopt;
            return rest.at(++i);
        };
        if (argument == QLatin1String("--ksiazeczka")) {
            options.kind = PrintKind::Book;
        } else if (argument == QLatin1String("--wielkie-litery")) {
            options.capitals = true;
        } else if (argument == QLatin1String("--dodatkowe")) {
            options.extraWords = true;
        } else if (argument == QLatin1String("--kroj") || argument == QLatin1String("--zdanie")
                   || argument == QLatin1String("--ziarno")) {
            const std::optional<QString> given = value();
            if (!given)
                return refuseCommand(QStringLiteral("Po „%1” brakuje wartości. %2").arg(argument, Synopsis));
            if (argument == QLatin1String("--zdanie")) {
                sentences.append(tidySentence(*given));
            } else if (argument == QLatin1String("--kroj")) {
                const std::optional<int> typeface = parseOptionValue(*typefaces, *given);
                if (!typeface)
                    return refuseCommand(QStringLiteral("Nieznany krój „%1”; znane to %2.")
                                             .arg(*given, allowedOptionValues(*typefaces)));
                options.typeface = static_cast<Typeface>(*typeface);
            } else {
                bool number = false;
                // A minus sign, a fraction or a number above 4294967295 fails here as well as
                // letters do.
                options.seed = given->toUInt(&number);
                if (!number)
                    return refuseCommand(QStringLiteral("„%1” nie jest liczbą. %2").arg(*given, Synopsis));
            }
        } else if (argument.startsWith(QLatin1String("--"))) {
            return refuseCommand(QStringLiteral("Nieznana opcja „%1”. %2").arg(argument, Synopsis));
        } else {
            positional.append(argument);
        }
    }
    if (positional.size() != 2)
        return refuseCommand(Synopsis);
    // Checked after the loop, so that the order of the two options does not matter.
    if (options.kind == PrintKind::Book && options.extraWords)
        return refuseCommand(QStringLiteral("Książeczka nie ma wyrazów do wycięcia: „--dodatkowe” działa tylko "
                                            "z kartami pracy."));
    const QString folder = positional.at(0);
    const QString target = positional.at(1);
    if (!QFileInfo(folder).isDir())
        return refuseCommand(QStringLiteral("„%1” nie jest katalogiem biblioteki.").arg(folder));

    ExerciseLibrary library;
    library.open(QFileInfo(folder).absoluteFilePath());
    QStringList fileNames;
    // Without --zdanie the whole library is printed.
    if (sentences.isEmpty()) {
        for (const LibraryPicture &picture : library.pictures())
            fileNames.append(picture.fileName);
        if (fileNames.isEmpty())
            return refuseCommand(QStringLiteral("W bibliotece „%1” nie ma zdjęć. Nic nie zapisano.").arg(folder));
    }
    for (const QString &sentence : std::as_const(sentences)) {
        // A single sentence without a picture refuses the whole command, so no PDF lacks a page
        // that was asked for.
        const LibraryPicture *picture = pictureOfSentence(library, sentence);
        if (!picture)
            return refuseCommand(
                QStringLiteral("W bibliotece „%1” nie ma zdjęcia ze zdaniem „%2”.").arg(folder, sentence));
        fileNames.append(picture->fileName);
    }
    QString error;
    // The pages follow the library's order, not that of the --zdanie options, and a sentence given
    // twice is printed once.
    if (!savePrintPdf(QFileInfo(target).absoluteFilePath(), printedPictures(library, fileNames), options, &error))
        return refuseCommand(error);
    return 0;
}

} // namespace zd
