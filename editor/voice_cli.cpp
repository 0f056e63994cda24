/*
 * Turns the command line into new recordings in a picture library. The arguments, the folder, the
 * sentences, write access and the voice are checked in that order, and the first failure ends the
 * command before anything is recorded. After that the pictures are recorded one by one, and a
 * failed one is noted while the rest go on. Refusals and the final failure summary go through
 * refuseCommand, whose result becomes the exit status.
 */
#include "voice_cli.h"

#include "children_cli.h"
#include "computer_recordings.h"
#include "sentence.h"
#include "sentence_check.h"

#include <QFileInfo>

#include <cstdio>

namespace zd {

namespace {

const QString VoiceCommand = QStringLiteral("glos");
const QString Synopsis = QStringLiteral("Użycie: zdaniomat-edytor glos BIBLIOTEKA [\"ZDANIE\"]...");

void print(const QString &line)
{
    // UTF-8 whatever the console's locale, and flushed per line, so that a program reading through
    // a pipe sees each picture as soon as it is made.
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

bool isVoiceCommand(const QString &argument)
{
    return argument == VoiceCommand;
}

int runVoiceCommand(const QStringList &arguments)
{
    if (arguments.value(0) != VoiceCommand)
        return refuseCommand(QStringLiteral("Nieznane polecenie „%1”.").arg(arguments.value(0)));
    const QStringList rest = arguments.mid(1);
    if (rest.isEmpty())
        return refuseCommand(Synopsis);
    // This looks at the folder and the sentences too, so a sentence that starts with two dashes is
    // taken for an option and refused.
    for (const QString &argument : rest) {
        if (argument.startsWith(QLatin1String("--")))
            return refuseCommand(QStringLiteral("Nieznana opcja „%1”. %2").arg(argument, Synopsis));
    }
    const QString folder = rest.first();
    if (!QFileInfo(folder).isDir())
        return refuseCommand(QStringLiteral("„%1” nie jest katalogiem biblioteki.").arg(folder));

    ExerciseLibrary library;
    library.open(QFileInfo(folder).absoluteFilePath());
    // Every picture named is found before anything is made.
    QStringList pictures;
    for (const QString &typed : rest.mid(1)) {
        const QString sentence = tidySentence(typed);
        const LibraryPicture *picture = pictureOfSentence(library, sentence);
        if (!picture)
            return refuseCommand(
                QStringLiteral("W bibliotece „%1” nie ma zdjęcia ze zdaniem „%2”. Nic nie nagrano.").arg(folder, sentence));
        if (picture->verdict == NameVerdict::FeedbackSound)
            return refuseCommand(QStringLiteral("Zdjęcie „%1” nazywa się tak jak dźwięk biblioteki, więc nie może mieć "
                                                "nagrania. Nic nie nagrano.")
                                     .arg(picture->sentence));
        // Two sentences that lead to the same picture make one recording, in the place of the
        // first.
        if (!pictures.contains(picture->fileName))
            pictures.append(picture->fileName);
    }
    const bool named = !pictures.isEmpty();
    if (!named)
        pictures = picturesWithoutRecording(library);
    // Asked even when the list of pictures is empty, so a read-only folder or a lacking voice is
    // refused before the message that nothing is left to record.
    if (const LibraryChange writable = library.writableFolder(); !writable.ok())
        return refuseCommand(writable.message);
    QString unavailable;
    if (!ComputerVoice::available(&unavailable))
        return refuseCommand(unavailable);
    if (pictures.isEmpty()) {
        print(QStringLiteral("Każde zdjęcie w bibliotece „%1” ma już nagranie.").arg(folder));
        return 0;
    }

    // One at a time, each whole or not at all, as in the window.
    ComputerRecordingsSummary summary;
    for (const QString &fileName : std::as_const(pictures)) {
        const QString sentence = stripExtension(fileName);
        // Taken before the reading, so the identity handed to the save describes the picture's
        // file as it was when its sentence went to the voice.
        const FileIdentity identity = library.identify(fileName);
        const ComputerTake read = ComputerVoice::readAloud(sentence);
        // An empty take is turned into a failed change carrying the voice's error, so a failed
        // reading and a failed save share the check below.
        const LibraryChange change = read.take.isEmpty()
                                         ? LibraryChange{LibraryChange::Failed, read.error, {}}
                                         : saveComputerTake(library, fileName, read.take, read.timings, identity);
        if (!change.ok()) {
            summary.failures.append(QStringLiteral("„%1”: %2").arg(sentence, change.message));
            continue;
        }
        ++summary.made;
        print(read.timings ? QStringLiteral("Nagrano „%1” z czasami wyrazów.").arg(stripExtension(change.fileName))
                           : QStringLiteral("Nagrano „%1” (bez czasów wyrazów).").arg(stripExtension(change.fileName)));
        if (!change.message.isEmpty())
            print(change.message);
    }
    // With three pictures and one failure, two are already saved and told on the output; the
    // command still ends as refused, with the summary as its message.
    if (!summary.failures.isEmpty())
        return refuseCommand(summary.text());
    return 0;
}

} // namespace zd
