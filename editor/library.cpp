/*
 * Keeps the list of pictures found in one folder, with their sentences, recordings and data files,
 * and carries out changes to them. refresh() builds the list from the disk. A change of a picture
 * looks it up in that list, checks names and data, stages new contents with the FileWriter, moves
 * what is in the way to the trash, and then commits or renames. Undo remembers these steps, so
 * that a failure midway can be put back. A finished change ends in refresh(), which makes earlier
 * pointers into the list invalid. Outcomes travel as LibraryChange: done, failed with a message,
 * or consent needed.
 */
#include "library.h"

#include "polish_count.h"
#include "system_error.h"

#include "picture_name_check.h"
#include "photo.h"
#include "picture_list.h"
#include "trash.h"
#include "sentence.h"
#include "voice_take.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>

namespace zd {

namespace {

LibraryChange failed(const QString &message)
{
    return {LibraryChange::Failed, message, {}};
}

LibraryChange done(const QString &fileName, const QString &message = {})
{
    return {LibraryChange::Done, message, fileName};
}

QString recordingNameOf(const QString &fileName)
{
    return stripExtension(fileName) + QStringLiteral(".wav");
}

QString extrasNameOf(const QString &fileName)
{
    return stripExtension(fileName) + QStringLiteral(".json");
}

// The letter "ó" may be one code point or "o" followed by a combining accent; in this form both
// compare equal. The result serves as a key or in comparisons, not as a name to open: the disk may
// know the file only by its own spelling.
QString composed(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// Reads errno as it is now, so it must be called straight after the system call that failed,
// before anything else can change the value.
QString systemReason()
{
    return systemErrorText(errno);
}


// The steps of one change, undone in reverse order when a later step
// fails: files moved to the trash come back, renamed ones get their names
// back, new ones go.
class Undo {
public:
    explicit Undo(QString folder) : m_folder(std::move(folder)) {}

    // Moves a file in the way to the trash. One that the disk no longer has
    // (it went with an earlier step under another spelling) is no longer
    // in the way.
    bool trash(const QString &name, QString *error)
    {
        bool vanished = false;
        const std::optional<TrashedFile> trashed = Trash::moveToTrash(m_folder + QLatin1Char('/') + name, error, &vanished);
        // Only a file that really reached the trash becomes a step. A vanished one has nothing to
        // restore, and a step for it would make rollBack() report a failure.
        if (trashed)
            m_steps.append({Step::Trashed, *trashed, {}, {}});
        return trashed.has_value() || vanished;
    }
    // This and created() only note what the caller has already done on the disk. Call them after
    // the rename or commit has succeeded, or rollBack() would try to reverse something that never
    // happened.
    void renamed(const QString &from, const QString &to) { m_steps.append({Step::Renamed, {}, from, to}); }
    void created(const QString &name) { m_steps.append({Step::Created, {}, name, {}}); }

    // Undoes every step; false when something could not be put back.
    bool rollBack()
    {
        bool whole = true;
        // The order matters when a name was used twice: if the old "Kot.jpg" went to the trash and
        // a new one was committed, the new one must be deleted before the old one can have its
        // name back.
        for (auto step = m_steps.crbegin(); step != m_steps.crend(); ++step) {
            switch (step->kind) {
            case Step::Trashed:
                // The call stands before "&& whole", here and in the cases below, so that the
                // remaining steps are still tried after one has failed.
                whole = Trash::restore(step->trashed) && whole;
                break;
            case Step::Renamed:
                whole = renameEntry(m_folder, step->to, step->from) && whole;
                break;
            case Step::Created:
                whole = QFile::remove(m_folder + QLatin1Char('/') + step->from) && whole;
                break;
            }
        }
        // With the list empty, a second call would find nothing to do and not reverse the same
        // steps again.
        m_steps.clear();
        return whole;
    }

    // The message for a failed change: why, and whether all is as it was.
    QString failure(const QString &why)
    {
        // Building the message does the rolling back as well, so this belongs on the failure path
        // alone. Temporary files that were staged but not committed are unknown to Undo; the
        // caller discards them.
        if (rollBack())
            return why + QStringLiteral(" Biblioteka jest taka jak przedtem.");
        return why + QStringLiteral(" Nie wszystko udało się przywrócić: sprawdź kosz i katalog biblioteki.");
    }

private:
    struct Step {
        // The kind decides which fields count: Trashed uses the trash record, Renamed both names,
        // Created only `from`, which then holds the new file's name.
        enum Kind { Trashed, Renamed, Created } kind;
        TrashedFile trashed;
        QString from;
        QString to;
    };
    QString m_folder;
    QList<Step> m_steps;
};

}  // namespace

QString sentenceFaultText(const SentenceCheck &check)
{
    switch (check.fault) {
    case SentenceFault::None:
        return {};
    case SentenceFault::Empty:
        return QStringLiteral("Wpisz zdanie, które dziecko ułoży z wyrazów.");
    case SentenceFault::Slash:
        return QStringLiteral("Znak „/” nie może wystąpić w nazwie pliku.");
    case SentenceFault::DoubleSpaces:
        return QStringLiteral("Dwie spacje obok siebie: ćwiczenie nie przyjmie takiej nazwy. "
                              "Między wyrazami zostaw jedną spację.");
    case SentenceFault::TooManyWords:
        return QStringLiteral("Za dużo wyrazów (%1, dozwolone jest %2).").arg(check.words).arg(MaxSentenceWords);
    case SentenceFault::LeadingDot:
        return QStringLiteral("Zdanie nie może zaczynać się od kropki: plik byłby ukryty.");
    case SentenceFault::ControlCharacter:
        return QStringLiteral("Zdanie nie może zawierać tabulatora ani końca wiersza.");
    case SentenceFault::TooLong:
        return QStringLiteral("Zdanie jest za długie na nazwę pliku na dysku tej biblioteki: skróć je o %1.")
            .arg(countOf(check.excess, "znak", "znaki", "znaków"));
    case SentenceFault::FeedbackSound:
        return QStringLiteral("Tak nazywa się dźwięk biblioteki (oklaski po dobrym ułożeniu, "
                              "„zle” po złym), a nie zdanie. Wpisz inne zdanie.");
    }
    return {};
}

const LibraryPicture *pictureOfSentence(const ExerciseLibrary &library, const QString &sentence)
{
    // A picture spelled exactly like the sentence wins, wherever it stands in the list; the first
    // one equal in composed form is kept as second choice. The pointer leads into the library's
    // own list and is good until its next refresh().
    const LibraryPicture *same = nullptr;
    for (const LibraryPicture &picture : library.pictures()) {
        if (picture.sentence == sentence)
            return &picture;
        if (!same && composed(picture.sentence) == composed(sentence))
            same = &picture;
    }
    return same;
}

QString verdictText(const LibraryPicture &picture)
{
    switch (picture.verdict) {
    case NameVerdict::Good:
        return {};
    case NameVerdict::DoubleSpaces:
        return QStringLiteral("Podwójne spacje w nazwie. Ćwiczenie nie otworzy biblioteki, "
                              "dopóki nazwa nie zostanie poprawiona.");
    case NameVerdict::TooManyWords:
        return QStringLiteral("Zbyt duża liczba słów w nazwie (%1, dozwolone jest %2). Ćwiczenie nie "
                              "otworzy biblioteki, dopóki nazwa nie zostanie poprawiona.")
            .arg(picture.words)
            .arg(MaxSentenceWords);
    case NameVerdict::Unsolvable:
        return QStringLiteral("Tego zdania nie da się ułożyć: jeden z wyrazów byłby pusty. "
                              "Popraw nazwę.");
    case NameVerdict::FeedbackSound:
        return QStringLiteral("Tak nazywa się dźwięk biblioteki: nagranie tego zdania byłoby oklaskami "
                              "albo dźwiękiem złego ułożenia. Zmień zdanie.");
    case NameVerdict::SpaceAtEnd:
        return QStringLiteral("Spacja na końcu nazwy: ćwiczenie pokaże samą kropkę jako osobny wyraz. "
                              "Wybierz „Popraw zapis nazw”.");
    }
    return {};
}

PictureExtras fitExtras(const QString &pictureFileName, PictureExtras extras, QList<QStringList> *droppedOrders,
                        QStringList *droppedWords)
{
    // The sentence's words and the extra ones share one limit. With two places left and the extra
    // words "a", "b" and "c", the first two stay and "c" is reported as dropped. Words that are
    // blank or contain a space are dropped whatever the room. Both output lists must be given, as
    // they are used unchecked.
    const qsizetype room = MaxSentenceWords - sentenceWords(pictureFileName).size();
    QStringList words;
    for (const QString &word : std::as_const(extras.extraWords)) {
        if (!word.trimmed().isEmpty() && !word.contains(u' ') && words.size() < room)
            words.append(word);
        else
            droppedWords->append(word);
    }
    extras.extraWords = words;
    QList<QStringList> orders;
    for (const QStringList &order : std::as_const(extras.otherOrders)) {
        // The order is tried together with those accepted so far, and without extra words or
        // timings, so that a refusal concerns the orders alone. When two clash, the earlier stays
        // and the later is dropped.
        PictureExtras one;
        one.otherOrders = orders;
        one.otherOrders.append(order);
        QString ignored;
        if (checkPictureExtras(pictureFileName, one, &ignored))
            orders.append(order);
        else
            droppedOrders->append(order);
    }
    extras.otherOrders = orders;
    // The words keep their places in the recording while there are as
    // many of them.
    QString ignored;
    if (extras.wordTimings && !checkWordTimings(*extras.wordTimings, sentenceWords(pictureFileName).size(), &ignored))
        extras.wordTimings.reset();
    return extras;
}

ExerciseLibrary::ExerciseLibrary(QObject *parent)
    : QObject(parent),
      m_writer(std::make_unique<FileWriter>()),
      m_watcher(new QFileSystemWatcher(this)),
      m_relist(new QTimer(this))
{
    // Each directory change starts the timer again, so a burst leads to one refresh: changes at 0,
    // 100 and 250 ms are read at 550 ms. Copying many files into the folder thus does not rebuild
    // the list for each of them.
    m_relist->setSingleShot(true);
    m_relist->setInterval(300);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_relist, qOverload<>(&QTimer::start));
    connect(m_relist, &QTimer::timeout, this, &ExerciseLibrary::refresh);
}

ExerciseLibrary::~ExerciseLibrary() = default;

// Takes ownership of the writer. It must not be null, because the methods that save files use it
// without a check.
void ExerciseLibrary::setWriter(std::unique_ptr<FileWriter> writer)
{
    m_writer = std::move(writer);
}

void ExerciseLibrary::open(const QString &folder)
{
    // The former folder is let go first, or changes in it would go on causing refreshes of the new
    // one.
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    m_folder = folder;
    if (QFileInfo(folder).isDir())
        m_watcher->addPath(folder);
    // Also for a folder that does not exist: the pictures of the former one must leave the list,
    // and listeners must hear of it.
    refresh();
}

void ExerciseLibrary::refresh()
{
    m_pictures.clear();
    // Set before the pictures are looked at, because the check of tidied names below depends on
    // it; nameFor() uses the same value later.
    m_longestFileName = m_folder.isEmpty() ? UsualLongestFileName : zd::longestFileName(m_folder);
    // The recordings by their names in composed form, for pictures whose
    // names are spelled otherwise (a folder made on another system).
    QHash<QString, QString> recordings;
    // Both tables lead from the composed name to the name on the disk. If two files compose to the
    // same key, the one later in name order stays.
    QHash<QString, QString> dataFiles;
    // QDir::System brings in links whose target is missing as well. A data file of that kind
    // should be shown as a problem and not pass for absent.
    const QStringList companions = QDir(m_folder).entryList({QStringLiteral("*.wav"), QStringLiteral("*.json")},
                                                            QDir::Files | QDir::System, QDir::Name);
    for (const QString &file : companions) {
        // This character marks a name that could not be decoded. Encoding it again would not give
        // the bytes on the disk, so the file could not be opened by this text.
        if (file.contains(QChar::ReplacementCharacter))
            continue;
        // The name filters above ignore letter case but these tests do not, so "Kot.WAV" is listed
        // and then enters neither table. It can still be found below by asking the disk for
        // "Kot.wav", where the disk ignores case.
        if (file.endsWith(QLatin1String(".wav")))
            recordings.insert(composed(file), file);
        else if (file.endsWith(QLatin1String(".json")))
            dataFiles.insert(composed(file), file);
    }
    for (const QString &name : listPictures(m_folder)) {
        LibraryPicture picture;
        picture.fileName = name;
        picture.sentence = stripExtension(name);
        // For a picture named like a feedback sound, the .wav of that name is the library's sound,
        // so it is not taken for a recording and the field stays empty.
        if (!isFeedbackSoundName(picture.sentence)) {
            // Its own name first, as the disk finds it (a USB stick finds it
            // in any letter case).
            const QString own = recordingNameOf(name);
            if (QFileInfo(m_folder + QLatin1Char('/') + own).isFile())
                picture.recording = own;
            else
                picture.recording = recordings.value(composed(own));
        }
        picture.hasRecording = !picture.recording.isEmpty();
        // Its data file likewise, never the sounds' names to worry about.
        const QString ownData = extrasNameOf(name);
        const QString ownDataPath = m_folder + QLatin1Char('/') + ownData;
        // Anything but a folder counts, even a link leading nowhere: reading it then fails and the
        // reason ends up in extrasProblem.
        picture.extrasFile = entryExists(ownDataPath) && !QFileInfo(ownDataPath).isDir() ? ownData
                                                                                          : dataFiles.value(composed(ownData));
        if (!picture.extrasFile.isEmpty()) {
            QString problem;
            const std::optional<PictureExtras> extras = readPictureExtras(m_folder + QLatin1Char('/') + picture.extrasFile, &problem);
            // An unreadable file leaves `problem` as the reader set it. A readable one is first
            // checked against the sentence, and only if it passes is its spelling looked at, so
            // the more serious trouble is the one shown.
            if (extras && !checkPictureExtras(name, *extras, &problem))
                problem = QStringLiteral("Dane obrazka nie pasują do zdania. ") + problem;
            else if (extras && picture.extrasFile != ownData)
                problem = QStringLiteral("Plik danych obrazka jest zapisany inaczej niż nazwa zdjęcia, więc ćwiczenie "
                                         "go nie znajdzie. Wybierz „Popraw zapis nazw”.");
            picture.extrasProblem = problem;
            if (extras && problem.isEmpty()) {
                // Timings are set aside to learn whether the file holds anything else, such as
                // extra words or other orders.
                PictureExtras rest = *extras;
                rest.wordTimings.reset();
                picture.extrasBeyondTimings = !rest.isEmpty();
                // Timings count only together with a recording whose length they suit; those left
                // from another take are not reported as present.
                picture.hasWordTimings =
                    picture.hasRecording
                    && timingsForRecording(*extras, int(recordingLengthMs(m_folder + QLatin1Char('/') + picture.recording)));
            }
        }
        const PictureNameCheck check = checkPictureName(name);
        // The first match wins, so a name with several faults shows one verdict. The two that
        // refusedByExercise() looks for come first and cannot be hidden by a milder one.
        if (check.fault == PictureNameCheck::DoubleSpaces) {
            picture.verdict = NameVerdict::DoubleSpaces;
        } else if (check.fault == PictureNameCheck::TooManyWords) {
            picture.verdict = NameVerdict::TooManyWords;
            picture.words = check.words;
        } else if (isFeedbackSoundName(picture.sentence)) {
            picture.verdict = NameVerdict::FeedbackSound;
        } else if (!isSolvable(name)) {
            picture.verdict = NameVerdict::Unsolvable;
        } else if (picture.sentence.endsWith(QLatin1Char(' '))) {
            picture.verdict = NameVerdict::SpaceAtEnd;
        }
        const QString tidy = tidySentence(picture.sentence);
        // Three things make a picture untidy: a sentence that tidying would change, a recording
        // spelled in another Unicode form, and a data file found under another spelling. The first
        // counts only if the tidied sentence would itself be accepted, since otherwise tidyNames()
        // could not carry it out.
        picture.untidy = (tidy != picture.sentence && checkNewSentence(tidy, m_longestFileName).fault == SentenceFault::None)
                         || (picture.hasRecording && stripExtension(picture.recording) != picture.sentence
                             && composed(picture.recording) == composed(recordingNameOf(name)))
                         || (!picture.extrasFile.isEmpty() && picture.extrasFile != ownData);
        m_pictures.append(picture);
    }
    emit changed();
}

// Looks for the exact file name, without composing it. The pointer leads into m_pictures, which
// refresh() clears, so callers must not use it after that call. Null means that the list does not
// have the name, though the disk may.
const LibraryPicture *ExerciseLibrary::picture(const QString &fileName) const
{
    for (const LibraryPicture &picture : m_pictures) {
        if (picture.fileName == fileName)
            return &picture;
    }
    return nullptr;
}

bool ExerciseLibrary::refusedByExercise() const
{
    return std::any_of(m_pictures.begin(), m_pictures.end(), [](const LibraryPicture &p) {
        return p.verdict == NameVerdict::DoubleSpaces || p.verdict == NameVerdict::TooManyWords;
    });
}

bool ExerciseLibrary::hasUntidyNames() const
{
    return std::any_of(m_pictures.begin(), m_pictures.end(), [](const LibraryPicture &p) { return p.untidy; });
}

QStringList ExerciseLibrary::missingFeedbackSounds() const
{
    QStringList missing;
    for (const char *sound : FeedbackSoundFiles) {
        // isFile() follows links, so a link without its target counts as missing, and so does a
        // folder of that name.
        if (!QFileInfo(m_folder + QLatin1Char('/') + QLatin1String(sound)).isFile())
            missing.append(QLatin1String(sound));
    }
    return missing;
}

// Reads the data file anew from the disk. The two kinds of "nothing" differ: empty data means the
// picture has no data file or is not in the list, while no value means there is a file that could
// not be read. saveRecording() relies on this to leave an unreadable file alone. `problem` may be
// null.
std::optional<PictureExtras> ExerciseLibrary::extras(const QString &fileName, QString *problem) const
{
    const LibraryPicture *known = picture(fileName);
    if (!known || known->extrasFile.isEmpty())
        return PictureExtras{};
    QString error;
    std::optional<PictureExtras> read = readPictureExtras(picturePath(known->extrasFile), &error);
    if (!read && problem)
        *problem = error;
    return read;
}

QString ExerciseLibrary::picturePath(const QString &fileName) const
{
    return m_folder + QLatin1Char('/') + fileName;
}

QString ExerciseLibrary::recordingPath(const QString &fileName) const
{
    const LibraryPicture *known = picture(fileName);
    // Without a recording this is the path where one would be, so a path returned here does not
    // prove that the file exists.
    return m_folder + QLatin1Char('/') + (known && known->hasRecording ? known->recording : recordingNameOf(fileName));
}

// An early check that gives a clear message before any work starts. Success is a Done result with
// an empty file name; the writes that follow still report their own failures.
LibraryChange ExerciseLibrary::writableFolder() const
{
    const QFileInfo folder(m_folder);
    if (!folder.isDir())
        return failed(QStringLiteral("Nie ma katalogu „%1”.").arg(QDir::toNativeSeparators(m_folder)));
    if (!folder.isWritable())
        return failed(QStringLiteral("Brak uprawnień do zapisu w katalogu „%1”. Otwórz inny katalog "
                                     "albo poproś o dostęp osobę, która nim zarządza.")
                          .arg(QDir::toNativeSeparators(m_folder)));
    return done({});
}

// The sentence is tidied before it is checked, so faults are judged on the name that would really
// be used. Nothing is looked up on the disk: whether the name is taken is for the caller to find
// out.
LibraryChange ExerciseLibrary::nameFor(const QString &typedSentence) const
{
    const QString sentence = tidySentence(typedSentence);
    const SentenceCheck check = checkNewSentence(sentence, m_longestFileName);
    if (check.fault != SentenceFault::None)
        return failed(sentenceFaultText(check));
    return done(pictureFileName(sentence));
}

namespace {
// The pictures of the library of this sentence, in whatever form their
// names are written.
QList<LibraryPicture> picturesOfSentence(const QList<LibraryPicture> &pictures, const QString &sentence)
{
    // Several can match, for instance two spellings in different Unicode forms. They are copies,
    // so they stay usable when the library's list is rebuilt.
    QList<LibraryPicture> found;
    for (const LibraryPicture &picture : pictures) {
        if (composed(picture.sentence) == composed(sentence))
            found.append(picture);
    }
    return found;
}

// What a picture's data file becomes in a change: its bytes, or nothing
// when it is to go.
std::optional<QByteArray> extrasBytes(const PictureExtras &extras)
{
    // Empty data is kept as no file at all, so clearing everything removes the data file instead
    // of leaving an empty one.
    if (extras.isEmpty())
        return std::nullopt;
    return serializePictureExtras(extras);
}

// Stages a data file's new contents beside the picture (nothing when there
// are none); false with the reason when it cannot be written.
bool stageExtras(FileWriter &writer, const QString &path, const std::optional<QByteArray> &bytes,
                 std::optional<StagedFile> *staged, QString *error)
{
    if (bytes)
        *staged = writer.stage(path, *bytes, error);
    // Having nothing to write is success as well; `staged` then stays without a value and the
    // later steps skip the commit.
    return !bytes || staged->has_value();
}

// Puts a picture's staged data file (none: the picture keeps no data file)
// in place of its old one, `oldName` in `folder`: the old one and anything
// of the new one's name go to the trash first. False with the reason in
// *error; a staged file not placed is left in *staged for the caller to
// discard.
bool placeExtras(FileWriter &writer, Undo &undo, const QString &folder, const QString &oldName,
                 const QString &newName, std::optional<StagedFile> &staged, QString *error)
{
    const auto inFolder = [&folder](const QString &name) { return folder + QLatin1Char('/') + name; };
    if (!oldName.isEmpty() && entryExists(inFolder(oldName)) && !undo.trash(oldName, error))
        return false;
    // When the old and the new name are the same, the step above has already moved the file and
    // nothing is found here. Otherwise this clears away an unrelated entry.
    if (staged && entryExists(inFolder(newName)) && !undo.trash(newName, error))
        return false;
    if (staged && !writer.commit(*staged, error)) {
        // commit() has already removed the temporary file, so the caller must not discard it
        // again. A successful commit is not noted in `undo`, and therefore this function has to be
        // the last step of a change that can fail.
        staged.reset();
        return false;
    }
    return true;
}

// What a change left out of a picture's data, for the user; empty when
// nothing was.
QString droppedText(const QList<QStringList> &orders, const QStringList &words)
{
    QStringList parts;
    if (!orders.isEmpty()) {
        QStringList quoted;
        for (const QStringList &order : orders)
            quoted.append(QStringLiteral("„%1”").arg(order.join(u' ')));
        parts.append(QStringLiteral("Inne szyki, które nie pasują do nowego zdania, usunięto: %1.")
                         .arg(quoted.join(QStringLiteral(", "))));
    }
    if (!words.isEmpty())
        parts.append(QStringLiteral("Dodatkowe wyrazy, które się już nie mieszczą, usunięto: „%1”.")
                         .arg(words.join(QStringLiteral("”, „"))));
    else if (!orders.isEmpty())
        parts.append(QStringLiteral("Dodatkowe wyrazy zostały."));
    return parts.join(u' ');
}

// The recording that lies beside a photo being added, when it speaks the
// sentence the photo is added under.
QString recordingBeside(const QString &source, const QString &sentence)
{
    const QFileInfo photo(source);
    // The sentence is compared with the tidied name, but the path below uses the name as it
    // stands, because that is how the file lies on the disk. A photo "Kot.jpg" added as "Pies"
    // brings no "Kot.wav" along.
    if (tidySentence(photo.completeBaseName()) != sentence)
        return {};
    const QString wav = photo.absolutePath() + QLatin1Char('/') + photo.completeBaseName() + QStringLiteral(".wav");
    return QFileInfo(wav).isFile() ? wav : QString();
}
}  // namespace

LibraryChange ExerciseLibrary::addPhoto(const QString &source, const QString &typedSentence, bool replace,
                                       const PictureExtras &extras)
{
    return addPhoto(preparePhoto(source), typedSentence, replace, extras);
}

LibraryChange ExerciseLibrary::addPhoto(const PreparedPhoto &photo, const QString &typedSentence, bool replace,
                                       const PictureExtras &extras)
{
    const LibraryChange named = nameFor(typedSentence);
    if (!named.ok())
        return named;
    const QString name = named.fileName;
    const QString sentence = stripExtension(name);
    const QString target = picturePath(name);
    if (QFileInfo(target).isDir())
        return failed(QStringLiteral("W bibliotece jest już katalog o nazwie „%1”.").arg(name));
    const QList<LibraryPicture> existing = picturesOfSentence(m_pictures, sentence);
    // Nothing has been written yet. The caller asks the user and calls again with `replace` set;
    // the name comes back so that the question can show it.
    if ((!existing.isEmpty() || entryExists(target)) && !replace)
        return {LibraryChange::NeedsReplaceConsent, {}, name};
    if (const LibraryChange folder = writableFolder(); !folder.ok())
        return folder;

    // An empty JPEG is the sign that the photo could not be prepared, and `problem` then holds the
    // reason.
    if (photo.jpeg.isEmpty())
        return failed(photo.problem);
    QString error;
    if (!extras.isEmpty() && !checkPictureExtras(name, extras, &error))
        return failed(error);
    // The picture, the recording and the data file are all staged before anything in the library
    // moves. A full disk thus shows up while the old files are untouched, and only temporary files
    // need removing.
    const std::optional<StagedFile> picture = m_writer->stage(target, photo.jpeg, &error);
    if (!picture)
        return failed(error);
    std::optional<StagedFile> recording;
    const QString wavName = sentence + QStringLiteral(".wav");
    if (const QString wav = recordingBeside(photo.source, sentence); !wav.isEmpty()) {
        QFile in(wav);
        if (in.open(QIODevice::ReadOnly))
            recording = m_writer->stage(picturePath(wavName), in.readAll(), &error);
        if (!recording) {
            FileWriter::discard(*picture);
            // An empty `error` means that the source could not be opened; if staging failed, the
            // writer has already put its reason there.
            return failed(error.isEmpty() ? QStringLiteral("Nie udało się odczytać nagrania „%1”.")
                                                .arg(QFileInfo(wav).fileName())
                                          : error);
        }
    }
    // A recording that stays with the new picture keeps its word timings.
    PictureExtras newExtras = extras;
    // Old timings are not carried over when a new recording comes along, since they describe
    // another take, nor when the caller has given timings of its own.
    for (const LibraryPicture &old : existing) {
        if (recording || newExtras.wordTimings || !old.hasWordTimings)
            break;
        if (const std::optional<PictureExtras> oldExtras = this->extras(old.fileName))
            newExtras.wordTimings = oldExtras->wordTimings;
    }
    std::optional<StagedFile> data;
    const QString jsonName = extrasNameOf(name);
    if (!stageExtras(*m_writer, picturePath(jsonName), extrasBytes(newExtras), &data, &error)) {
        FileWriter::discard(*picture);
        if (recording)
            FileWriter::discard(*recording);
        return failed(error);
    }

    // The pictures replaced go to the trash with their data files, and with
    // a recording that comes along, their recordings too; then the new
    // files take their names. A failure on the way puts everything back.
    Undo undo(m_folder);
    // Works at any point after staging. Once the picture is committed its temporary name no longer
    // exists, so discarding it does nothing, and the placed file is removed by the undo step
    // instead. The temporary files go first, then the steps are rolled back.
    auto fail = [&](const QString &why) {
        FileWriter::discard(*picture);
        if (recording)
            FileWriter::discard(*recording);
        if (data)
            FileWriter::discard(*data);
        return failed(undo.failure(why));
    };
    for (const LibraryPicture &old : existing) {
        if (entryExists(picturePath(old.fileName)) && !undo.trash(old.fileName, &error))
            return fail(error);
        // Without a new recording the old one stays where it is and serves the new picture.
        if (recording && old.hasRecording && entryExists(picturePath(old.recording)) && !undo.trash(old.recording, &error))
            return fail(error);
        if (!old.extrasFile.isEmpty() && entryExists(picturePath(old.extrasFile)) && !undo.trash(old.extrasFile, &error))
            return fail(error);
    }
    // What is still there under the new name (a stick finds "Kot.JPG" as
    // "Kot.jpg", and it went above) is in the way too.
    if (entryExists(target) && !undo.trash(name, &error))
        return fail(error);
    if (recording && entryExists(picturePath(wavName)) && !undo.trash(wavName, &error))
        return fail(error);
    if (!m_writer->commit(*picture, &error))
        return fail(error);
    // Noted only after the commit. From here on a failure deletes the new picture before the old
    // one returns from the trash.
    undo.created(name);
    if (data && entryExists(picturePath(jsonName)) && !undo.trash(jsonName, &error))
        return fail(error);
    if (recording) {
        if (!m_writer->commit(*recording, &error)) {
            recording.reset();
            return fail(error);
        }
        undo.created(wavName);
        // The file has its final name now and belongs to `undo`; `fail` has nothing left to
        // discard for it.
        recording.reset();
    }
    // The last step that can fail, so no undo step is noted after it.
    if (data && !m_writer->commit(*data, &error)) {
        data.reset();
        return fail(error);
    }
    refresh();
    return done(name);
}

LibraryChange ExerciseLibrary::rename(const QString &fileName, const QString &typedSentence, bool replace,
                                     const std::optional<PictureExtras> &newExtras)
{
    const LibraryChange named = nameFor(typedSentence);
    if (!named.ok())
        return named;
    const QString name = named.fileName;
    const QString sentence = stripExtension(name);
    if (!entryExists(picturePath(fileName)))
        return failed(QStringLiteral("Zdjęcia „%1” już nie ma w bibliotece.").arg(fileName));
    // Null when the file is on the disk but not in the list, for instance when it was added a
    // moment ago. The picture is then renamed alone, as no companions are known.
    const LibraryPicture *known = picture(fileName);
    const QString ownRecording = known ? known->recording : QString();
    const QString wavName = sentence + QStringLiteral(".wav");
    // The names are compared as text, so a recording that differs only in its Unicode form moves
    // too. This is how tidying repairs such a pair even when the picture's own name stays.
    const bool recordingMoves = !ownRecording.isEmpty() && ownRecording != wavName;

    // The data file: given anew, or the one it has, checked against the new
    // sentence. One that still fits (or cannot be read at all) goes along
    // as it is; one that no longer fits is written again without what does
    // not fit.
    const QString ownExtras = known ? known->extrasFile : QString();
    const QString jsonName = extrasNameOf(name);
    QString error;
    QString note;
    bool extrasRewritten = false;
    std::optional<QByteArray> extrasContents;
    QString unreadable;
    const std::optional<PictureExtras> old = ownExtras.isEmpty() ? std::optional<PictureExtras>() : extras(fileName, &unreadable);
    // New data equal to the old is treated as if none had been given: the file then moves with the
    // picture, or is cut down in the branch below if it no longer fits the new sentence.
    if (newExtras && !(old && *old == *newExtras)) {
        if (!newExtras->isEmpty() && !checkPictureExtras(name, *newExtras, &error))
            return failed(error);
        extrasContents = extrasBytes(*newExtras);
        // With no old file and nothing to write there is no work. With an old file and empty new
        // data the file still has to go, so this counts as a rewrite without contents.
        extrasRewritten = !ownExtras.isEmpty() || extrasContents;
    } else if (old && !checkPictureExtras(name, *old, &error)) {
        QList<QStringList> droppedOrders;
        QStringList droppedWords;
        extrasContents = extrasBytes(fitExtras(name, *old, &droppedOrders, &droppedWords));
        extrasRewritten = true;
        note = droppedText(droppedOrders, droppedWords);
    }
    const bool extrasMoves = !extrasRewritten && !ownExtras.isEmpty() && ownExtras != jsonName;
    // Nothing would change, so it succeeds without asking for consent, even in a folder that
    // cannot be written to.
    if (name == fileName && !recordingMoves && !extrasMoves && !extrasRewritten)
        return done(name);
    if (const LibraryChange folder = writableFolder(); !folder.ok())
        return folder;

    // What is in the way: other pictures of the new sentence with their
    // recordings and data files, and whatever else has the new names. The
    // picture's own files are never in their own way, however the disk
    // spells them.
    QList<LibraryPicture> others;
    for (const LibraryPicture &other : picturesOfSentence(m_pictures, sentence)) {
        // On a disk that ignores letter case, "kot.jpg" and "Kot.jpg" may be one file. Without
        // this test a change of case would send the picture itself to the trash.
        if (other.fileName != fileName && !sameEntry(m_folder, other.fileName, fileName))
            others.append(other);
    }
    // These three are functions and not stored values because they are asked twice: for the
    // consent, and again after the other pictures have gone to the trash, which may have cleared
    // the name already.
    auto pictureInTheWay = [&] {
        return name != fileName && entryExists(picturePath(name)) && !sameEntry(m_folder, fileName, name);
    };
    auto recordingInTheWay = [&] {
        return recordingMoves && entryExists(picturePath(wavName)) && !sameEntry(m_folder, ownRecording, wavName);
    };
    // The own data file does not count as an obstacle. When it is rewritten under the same name,
    // it goes to the trash in a later step, just before the new one is committed.
    auto extrasInTheWay = [&] {
        return (extrasMoves || extrasContents) && entryExists(picturePath(jsonName))
               && !(!ownExtras.isEmpty() && sameEntry(m_folder, ownExtras, jsonName));
    };
    if ((!others.isEmpty() || pictureInTheWay() || recordingInTheWay() || extrasInTheWay()) && !replace)
        return {LibraryChange::NeedsReplaceConsent, {}, name};

    std::optional<StagedFile> data;
    // Staged while the library is still untouched, so a failure here needs no undoing.
    if (!stageExtras(*m_writer, picturePath(jsonName), extrasContents, &data, &error))
        return failed(error);
    Undo undo(m_folder);
    auto fail = [&](const QString &why) {
        if (data)
            FileWriter::discard(*data);
        const LibraryChange change = failed(undo.failure(why));
        // The rollback may not have restored everything, so the list is read again. This makes
        // `known` invalid, which is why the code returns at once after `fail`.
        refresh();
        return change;
    };
    for (const LibraryPicture &other : others) {
        if (entryExists(picturePath(other.fileName)) && !undo.trash(other.fileName, &error))
            return fail(error);
        // Two pictures of one sentence, such as "Kot.jpg" and "Kot.png", share a recording. The
        // one belonging to the renamed picture must not go to the trash with the other; the data
        // file is treated likewise.
        if (other.hasRecording && entryExists(picturePath(other.recording))
            && !(known && sameEntry(m_folder, other.recording, ownRecording)) && !undo.trash(other.recording, &error))
            return fail(error);
        if (!other.extrasFile.isEmpty() && entryExists(picturePath(other.extrasFile))
            && !(!ownExtras.isEmpty() && sameEntry(m_folder, other.extrasFile, ownExtras))
            && !undo.trash(other.extrasFile, &error))
            return fail(error);
    }
    if (pictureInTheWay() && !undo.trash(name, &error))
        return fail(error);
    if (recordingInTheWay() && !undo.trash(wavName, &error))
        return fail(error);
    if (extrasInTheWay() && !undo.trash(jsonName, &error))
        return fail(error);
    if (name != fileName) {
        if (!renameEntry(m_folder, fileName, name))
            return fail(QStringLiteral("Nie udało się zmienić nazwy zdjęcia „%1” (%2).").arg(fileName, systemReason()));
        // Noted so that a recording or data file that cannot follow brings the picture back to its
        // former name.
        undo.renamed(fileName, name);
    }
    if (recordingMoves) {
        if (!renameEntry(m_folder, ownRecording, wavName))
            return fail(QStringLiteral("Nie udało się zmienić nazwy nagrania „%1” (%2), więc zdjęcie "
                                       "zostaje pod dawną nazwą.")
                            .arg(ownRecording, systemReason()));
        undo.renamed(ownRecording, wavName);
    }
    // Needs no undo step: a data file that moves is not rewritten as well, so nothing after this
    // can fail.
    if (extrasMoves && !renameEntry(m_folder, ownExtras, jsonName))
        return fail(QStringLiteral("Nie udało się zmienić nazwy pliku danych obrazka „%1” (%2), więc zdjęcie "
                                   "zostaje pod dawną nazwą.")
                        .arg(ownExtras, systemReason()));
    if (extrasRewritten) {
        // The old file goes to the trash even if no new one takes its place, so data cut out by
        // the change can still be found there.
        if (!ownExtras.isEmpty() && entryExists(picturePath(ownExtras)) && !undo.trash(ownExtras, &error))
            return fail(error);
        if (data && !m_writer->commit(*data, &error)) {
            data.reset();
            return fail(error);
        }
    }
    refresh();
    LibraryChange change = done(name, note);
    change.partly = !note.isEmpty();  // the data that no longer fits was left out
    return change;
}

LibraryChange ExerciseLibrary::setExtras(const QString &fileName, const PictureExtras &newExtras)
{
    if (const LibraryChange folder = writableFolder(); !folder.ok())
        return folder;
    const LibraryPicture *known = picture(fileName);
    if (!known || !entryExists(picturePath(fileName)))
        return failed(QStringLiteral("Zdjęcia „%1” nie ma w bibliotece.").arg(stripExtension(fileName)));
    QString error;
    if (!newExtras.isEmpty() && !checkPictureExtras(fileName, newExtras, &error))
        return failed(error);
    // Under the picture's own name, where the exercise looks for it; the
    // old file goes to the trash, a link of that name is replaced itself.
    // The same data under that name already is nothing to do.
    const QString jsonName = extrasNameOf(fileName);
    // Equal data is enough only when the file already has the picture's own name; under another
    // spelling it is written again so that the name becomes right. Without a data file, extras()
    // gives empty data, and empty new data then leaves nothing to do.
    if (const std::optional<PictureExtras> old = extras(fileName);
        old && *old == newExtras && (known->extrasFile.isEmpty() ? newExtras.isEmpty() : known->extrasFile == jsonName))
        return done(fileName);
    std::optional<StagedFile> data;
    if (!stageExtras(*m_writer, picturePath(jsonName), extrasBytes(newExtras), &data, &error))
        return failed(error);
    Undo undo(m_folder);
    auto fail = [&](const QString &why) {
        if (data)
            FileWriter::discard(*data);
        return failed(undo.failure(why));
    };
    // On failure this has either left the staged file in `data` for `fail` to discard or emptied
    // `data`, so `fail` is right in both cases.
    if (!placeExtras(*m_writer, undo, m_folder, known->extrasFile, jsonName, data, &error))
        return fail(error);
    refresh();
    return done(fileName);
}

LibraryChange ExerciseLibrary::remove(const QString &fileName)
{
    const LibraryPicture *known = picture(fileName);
    Undo undo(m_folder);
    QString error;
    // Nothing has been moved before this step, so its failure needs no rollback; the two steps
    // below do. The picture goes last, after its companions are in the trash.
    if (known && known->hasRecording && entryExists(picturePath(known->recording))
        && !undo.trash(known->recording, &error))
        return failed(error);
    if (known && !known->extrasFile.isEmpty() && entryExists(picturePath(known->extrasFile))
        && !undo.trash(known->extrasFile, &error))
        return failed(undo.failure(error));
    if (entryExists(picturePath(fileName)) && !undo.trash(fileName, &error))
        return failed(undo.failure(error));
    refresh();
    return done({});
}

FileIdentity ExerciseLibrary::identify(const QString &fileName) const
{
    // Meant to be taken before a recording starts and handed to saveRecording() afterwards, which
    // uses it to find the picture again.
    return identityOf(picturePath(fileName));
}

LibraryChange ExerciseLibrary::saveRecording(const QString &fileName, const QByteArray &wav, const FileIdentity &identity,
                                             const std::optional<WordTimings> &timings)
{
    if (const LibraryChange folder = writableFolder(); !folder.ok())
        return folder;
    // The list may lag behind the folder, because changes are read only after the timer's delay.
    // The search below needs the names as they are now.
    refresh();
    // The picture may have been renamed or removed while its sentence was
    // being recorded (by a file manager, by another window): the recording
    // goes to that picture where it is now, never under its old name.
    QString name = fileName;
    QString note;
    // The expected name is tried first, so a second picture with the same contents does not take
    // the recording while the right one is in place. A null identity skips the check and trusts
    // the name.
    if (!identity.isNull() && !isSameFile(picturePath(fileName), identity)) {
        name.clear();
        for (const LibraryPicture &candidate : std::as_const(m_pictures)) {
            if (isSameFile(picturePath(candidate.fileName), identity)) {
                name = candidate.fileName;
                break;
            }
        }
        if (name.isEmpty())
            return failed(QStringLiteral("Zdjęcia „%1” w tym czasie usunięto z biblioteki albo je zmieniono, "
                                         "więc nagrania nie zapisano.")
                              .arg(stripExtension(fileName)));
        note = QStringLiteral("Zdjęcie „%1” ma teraz nazwę „%2”: nagranie zapisano dla niego.")
                   .arg(stripExtension(fileName), stripExtension(name));
    }
    // Looked up after the refresh above, and valid until the next one at the end or in `fail`.
    const LibraryPicture *known = picture(name);
    if (!known || !entryExists(picturePath(name)))
        return failed(QStringLiteral("Zdjęcia „%1” nie ma w bibliotece, więc nagrania nie zapisano.")
                          .arg(stripExtension(name)));
    if (known->verdict == NameVerdict::FeedbackSound)
        return failed(QStringLiteral("Zdjęcie „%1” nazywa się tak jak dźwięk biblioteki, więc nie może mieć "
                                     "nagrania. Najpierw zmień zdanie.")
                          .arg(known->sentence));
    // An existing recording keeps the name it has on the disk, even in another Unicode form;
    // tidyNames() is what changes spellings.
    const QString wavName = known->hasRecording ? known->recording : recordingNameOf(name);
    QString error;
    if (timings && !checkWordTimings(*timings, sentenceWords(name).size(), &error))
        return failed(QStringLiteral("Czasy wyrazów nie pasują do zdania „%1”: %2 Nagrania nie zapisano.")
                          .arg(known->sentence, error));

    // The data file with the new take's timings, or without the old ones;
    // under the picture's own name, where the exercise looks for it. One
    // that cannot be read is never written over.
    const QString jsonName = extrasNameOf(name);
    QString unreadable;
    const std::optional<PictureExtras> old = extras(name, &unreadable);
    bool extrasChange = false;
    bool timingsLeftOut = false;
    std::optional<QByteArray> extrasContents;
    if (old) {
        PictureExtras updated = *old;
        // Without new timings this clears the old ones, since they belong to the take being
        // replaced. If nothing else was in the data, no contents result and the file goes to the
        // trash.
        updated.wordTimings = timings;
        // A data file under another spelling counts as a change even when its contents stay the
        // same, so that it ends up under the picture's own name.
        extrasChange = !(updated == *old && (known->extrasFile.isEmpty() || known->extrasFile == jsonName));
        extrasContents = extrasBytes(updated);
    } else if (timings) {
        // The recording is still saved in this case; the result is marked as partly done and the
        // note tells the user why the timings are absent.
        timingsLeftOut = true;
        note = (note.isEmpty() ? QString() : note + QLatin1Char(' '))
               + QStringLiteral("Czasów wyrazów nie zapisano: pliku danych obrazka „%1” nie da się odczytać (%2)")
                     .arg(known->extrasFile, unreadable);
    }

    const std::optional<StagedFile> staged = m_writer->stage(picturePath(wavName), wav, &error);
    if (!staged)
        return failed(error);
    std::optional<StagedFile> data;
    if (extrasChange && !stageExtras(*m_writer, picturePath(jsonName), extrasContents, &data, &error)) {
        FileWriter::discard(*staged);
        return failed(error);
    }
    // The old recording goes to the trash; a link of its name is replaced
    // itself, never written through. Then the data file likewise.
    Undo undo(m_folder);
    auto fail = [&](const QString &why) {
        if (data)
            FileWriter::discard(*data);
        const LibraryChange change = failed(undo.failure(why));
        refresh();
        return change;
    };
    // The first step that touches the library, so a failure needs only the temporary files removed
    // and no rollback.
    if (entryExists(picturePath(wavName)) && !undo.trash(wavName, &error)) {
        FileWriter::discard(*staged);
        if (data)
            FileWriter::discard(*data);
        return failed(error);
    }
    // If this fails, the writer has removed the temporary recording itself; `fail` discards the
    // data file and brings the old recording back.
    if (!m_writer->commit(*staged, &error))
        return fail(error);
    undo.created(wavName);
    if (extrasChange && !placeExtras(*m_writer, undo, m_folder, known->extrasFile, jsonName, data, &error))
        return fail(error);
    refresh();
    LibraryChange change = done(name, note);
    change.partly = timingsLeftOut;
    return change;
}

LibraryChange ExerciseLibrary::tidyNames()
{
    QStringList left;
    int tidied = 0;
    // rename() refreshes the library and so rebuilds m_pictures; the loop goes over a copy that
    // this does not disturb.
    const QList<LibraryPicture> pictures = m_pictures;
    for (const LibraryPicture &picture : pictures) {
        if (!picture.untidy)
            continue;
        const LibraryChange change = rename(picture.fileName, tidySentence(picture.sentence));
        // One picture that cannot be renamed does not stop the others. The result is a failure if
        // any was left, although the rest have been tidied by then.
        if (change.ok())
            ++tidied;
        else
            left.append(picture.sentence);
    }
    refresh();
    if (!left.isEmpty())
        return failed(QStringLiteral("Nie poprawiono zapisu nazw: „%1” (takie zdanie już jest w bibliotece "
                                     "albo nie udało się zmienić nazwy).")
                          .arg(left.join(QStringLiteral("”, „"))));
    return done({}, QStringLiteral("Poprawiono zapis nazw: %1.").arg(tidied));
}

LibraryChange ExerciseLibrary::copyFeedbackSounds(const QString &from)
{
    if (const LibraryChange folder = writableFolder(); !folder.ok())
        return folder;
    // Sounds already present are left alone. The first one that fails ends the loop, and those
    // copied before it stay, so another call goes on with what is still missing.
    for (const QString &sound : missingFeedbackSounds()) {
        QFile in(from + QLatin1Char('/') + sound);
        if (!in.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("Nie znaleziono dźwięku „%1” w bibliotece programu.").arg(sound));
        QString error;
        if (!m_writer->write(picturePath(sound), in.readAll(), &error))
            return failed(error);
    }
    refresh();
    return done({});
}

bool ExerciseLibrary::prepareFolder(const QString &folder, const QString &soundsFrom, QString *error)
{
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Nie udało się utworzyć katalogu „%1”.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Works on the given folder with a writer of its own, independently of the library that is
    // open and of setWriter().
    FileWriter writer;
    for (const char *sound : FeedbackSoundFiles) {
        const QString target = folder + QLatin1Char('/') + QLatin1String(sound);
        QFile source(soundsFrom + QLatin1Char('/') + QLatin1String(sound));
        // An entry already there is kept, even a link without a target. Copying is a bonus: a
        // sound that cannot be read or written does not change the result, which tells only
        // whether the folder exists. missingFeedbackSounds() shows what is absent once the folder
        // is open.
        if (!entryExists(target) && source.open(QIODevice::ReadOnly))
            writer.write(target, source.readAll(), nullptr);
    }
    return true;
}

}  // namespace zd
