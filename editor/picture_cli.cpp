/*
 * Sets the extra words and the other word orders of one picture, found by its sentence, from the
 * command line. The arguments are read in full first, then the picture is looked up, its present
 * data loaded, the two fields replaced and the result checked before it is stored. Each refusal
 * comes before setExtras or from it.
 */
#include "picture_cli.h"

#include "children_cli.h"
#include "library.h"
#include "sentence.h"
#include "sentence_check.h"

#include <QFileInfo>

namespace zd {

namespace {

const QString PictureCommand = QStringLiteral("zdanie");
const QString Synopsis = QStringLiteral("Użycie: zdaniomat-edytor zdanie BIBLIOTEKA \"ZDANIE\" "
                                        "[--dodatkowe \"WYRAZY\"] [--szyk \"WYRAZY\"]...");

} // namespace

bool isPictureCommand(const QString &argument)
{
    return argument == PictureCommand;
}

int runPictureCommand(const QStringList &arguments)
{
    if (arguments.value(0) != PictureCommand)
        return refuseCommand(QStringLiteral("Nieznane polecenie „%1”.").arg(arguments.value(0)));
    QStringList positional;
    // Optional, so that an option given with an empty text still counts as given and a second one
    // is refused.
    std::optional<QString> extraWords;
    QList<QStringList> orders;
    const QStringList rest = arguments.mid(1);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &argument = rest.at(i);
        if (argument == QLatin1String("--dodatkowe") || argument == QLatin1String("--szyk")) {
            if (i + 1 >= rest.size())
                return refuseCommand(QStringLiteral("Po „%1” brakuje wyrazów. %2").arg(argument, Synopsis));
            const QString value = rest.at(++i);
            if (argument == QLatin1String("--szyk")) {
                // Each --szyk adds one more order: "kota ma Ala" becomes the three words kota, ma,
                // Ala. Doubled spaces leave no empty words.
                orders.append(value.split(u' ', Qt::SkipEmptyParts));
            } else {
                if (extraWords)
                    return refuseCommand(QStringLiteral("„--dodatkowe” podano dwa razy. %1").arg(Synopsis));
                extraWords = value;
            }
        } else if (argument.startsWith(QLatin1String("--"))) {
            return refuseCommand(QStringLiteral("Nieznana opcja „%1”. %2").arg(argument, Synopsis));
        } else {
            positional.append(argument);
        }
    }
    // A sentence typed without quotes is caught here: a library and Ala ma kota make four
    // arguments, not two.
    if (positional.size() != 2)
        return refuseCommand(Synopsis);
    const QString folder = positional.at(0);
    // The sentence is tidied before the search, so the search and the messages use its tidied
    // form.
    const QString sentence = tidySentence(positional.at(1));
    if (!QFileInfo(folder).isDir())
        return refuseCommand(QStringLiteral("„%1” nie jest katalogiem biblioteki.").arg(folder));

    ExerciseLibrary library;
    library.open(QFileInfo(folder).absoluteFilePath());
    const LibraryPicture *picture = pictureOfSentence(library, sentence);
    if (!picture)
        return refuseCommand(QStringLiteral("W bibliotece „%1” nie ma zdjęcia ze zdaniem „%2”.").arg(folder, sentence));
    const QString fileName = picture->fileName;

    // What the file has beyond these two keys stays; a file that cannot be
    // read is never written over.
    QString problem;
    std::optional<PictureExtras> extras = library.extras(fileName, &problem);
    if (!extras)
        return refuseCommand(QStringLiteral("Nie da się odczytać pliku danych obrazka „%1”: %2 Nic nie zapisano.")
                                 .arg(picture->extrasFile, problem));
    // Both fields are replaced, not added to: an option left out clears its field. With --szyk
    // alone, the picture's earlier extra words are gone afterwards.
    extras->extraWords = extraWords.value_or(QString()).split(u' ', Qt::SkipEmptyParts);
    extras->otherOrders = orders;
    QString error;
    // The check sees the complete new data, and a failure here leaves the data file untouched.
    if (!checkPictureExtras(fileName, *extras, &error))
        return refuseCommand(error + QStringLiteral(" Nic nie zapisano."));
    const LibraryChange change = library.setExtras(fileName, *extras);
    if (!change.ok())
        return refuseCommand(change.message);
    return 0;
}

} // namespace zd
