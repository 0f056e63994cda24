/*
 * Gathers the words from the arguments, builds the whole output in memory and writes it at once,
 * so a refusal for missing words comes before anything is printed.
 */
#include "syllables_cli.h"

#include "children_cli.h"
#include "syllables.h"

#include <QRegularExpression>

#include <cstdio>

namespace zd {

namespace {

const QString SyllablesCommand = QStringLiteral("sylaby");

} // namespace

bool isSyllablesCommand(const QString &argument)
{
    return argument == SyllablesCommand;
}

int runSyllablesCommand(const QStringList &arguments)
{
    if (arguments.value(0) != SyllablesCommand)
        return refuseCommand(QStringLiteral("Nieznane polecenie „%1”.").arg(arguments.value(0)));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QStringList words;
    // A quoted argument such as "a  b" gives two words, and a blank one gives none.
    for (const QString &argument : arguments.mid(1))
        words.append(argument.split(spaces, Qt::SkipEmptyParts));
    if (words.isEmpty())
        return refuseCommand(QStringLiteral("Podaj wyrazy do podzielenia na sylaby. "
                                            "Użycie: zdaniomat-edytor sylaby WYRAZ..."));
    QString text;
    for (const QString &word : std::as_const(words))
        text += splitSyllables(word).join(u'-') + u'\n';
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // fwrite() may only fill the buffer, so an error such as a full disk can first show when it is
    // flushed.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return refuseCommand(QStringLiteral("Nie udało się wypisać wyniku."));
    return 0;
}

} // namespace zd
