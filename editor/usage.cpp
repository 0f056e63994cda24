/*
 * Builds the help and version texts as plain strings and tells from the arguments whether either
 * is asked for; printing is left to the caller. Both questions go through one helper, so their
 * options count in the same two places, and the caller must first work out whether the leading
 * argument is a command.
 */
#include "usage.h"

namespace zd {

namespace {

// One of the options as the first argument, or as the second after a
// command's name.
bool firstOrAfterCommand(const QStringList &arguments, bool firstIsCommand, const QStringList &options)
{
    if (arguments.isEmpty())
        return false;
    // For a command, "sylaby --help" matches at the second place, but "sylaby kot --help" does
    // not. value(1) gives an empty string when there is no second argument, where at(1) would be
    // out of range.
    return options.contains(arguments.first()) || (firstIsCommand && options.contains(arguments.value(1)));
}

}  // namespace

QString editorUsage()
{
    return QStringLiteral(
        "Edytor ćwiczeń Zdaniomatu: zdjęcia, ich zdania i nagrania w bibliotece obrazków.\n"
        "\n"
        "Użycie:\n"
        "  zdaniomat-edytor [ZDJĘCIE...] [PAKIET.zdaniomat...]\n"
        "      otwiera okno edytora; podane zdjęcia dodaje do biblioteki, pakiety importuje\n"
        "  zdaniomat-edytor dzieci\n"
        "  zdaniomat-edytor dziecko-dodaj IMIĘ [--biblioteka FOLDER]\n"
        "  zdaniomat-edytor dziecko-ustaw IMIĘ KLUCZ=WARTOŚĆ...\n"
        "  zdaniomat-edytor postepy IMIĘ [--csv]\n"
        "  zdaniomat-edytor zdanie BIBLIOTEKA \"ZDANIE\" [--dodatkowe \"WYRAZY\"] [--szyk \"WYRAZY\"]...\n"
        "  zdaniomat-edytor glos BIBLIOTEKA [\"ZDANIE\"]...\n"
        "  zdaniomat-edytor sylaby WYRAZ...\n"
        "  zdaniomat-edytor eksport BIBLIOTEKA PLIK.zdaniomat [--tytul TYTUŁ] [--autor AUTOR] [--napraw]\n"
        "  zdaniomat-edytor import PLIK.zdaniomat [BIBLIOTEKA] [--zastap | --pomin]\n"
        "  zdaniomat-edytor karty BIBLIOTEKA PLIK.pdf [--ksiazeczka] [--kroj KRÓJ] [--wielkie-litery]\n"
        "                   [--dodatkowe] [--zdanie \"ZDANIE\"]... [--ziarno LICZBA]\n"
        "  zdaniomat-edytor --help | --version\n"
        "\n"
        "Polecenia nie otwierają okna. Kończą się kodem 0, a odmowę podają po polsku\n"
        "na standardowym wyjściu błędów z kodem 1.\n"
        "Więcej: man zdaniomat-edytor\n");
}

QString editorVersion()
{
    // The line break is part of the text, as in the usage, so a caller that adds its own prints a
    // blank line.
    return QStringLiteral("zdaniomat-edytor (Zdaniomat) %1\n").arg(QLatin1String(ZD_VERSION));
}

bool asksForUsage(const QStringList &arguments, bool firstIsCommand)
{
    return firstOrAfterCommand(arguments, firstIsCommand, {QStringLiteral("--help"), QStringLiteral("-h")});
}

bool asksForVersion(const QStringList &arguments, bool firstIsCommand)
{
    return firstOrAfterCommand(arguments, firstIsCommand, {QStringLiteral("--version")});
}

}  // namespace zd
