#include "library.h"

#include "nazwy.h"
#include "photo.h"
#include "picture_list.h"
#include "zdanie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zd {

namespace {
const QString FeedbackSounds[] = {QStringLiteral("oklaski.wav"), QStringLiteral("zle.wav")};

LibraryChange failed(const QString &message)
{
    return {LibraryChange::Failed, message, {}};
}

LibraryChange done(const QString &fileName)
{
    return {LibraryChange::Done, {}, fileName};
}

QString recordingNameOf(const QString &fileName)
{
    return stripExtension(fileName) + QStringLiteral(".wav");
}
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
        return QStringLiteral("Zdanie jest za długie na nazwę pliku.");
    }
    return {};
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
    }
    return {};
}

ExerciseLibrary::ExerciseLibrary(QObject *parent)
    : QObject(parent),
      m_writer(std::make_unique<FileWriter>()),
      m_watcher(new QFileSystemWatcher(this)),
      m_relist(new QTimer(this))
{
    m_relist->setSingleShot(true);
    m_relist->setInterval(300);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_relist, qOverload<>(&QTimer::start));
    connect(m_relist, &QTimer::timeout, this, &ExerciseLibrary::refresh);
}

ExerciseLibrary::~ExerciseLibrary() = default;

void ExerciseLibrary::setWriter(std::unique_ptr<FileWriter> writer)
{
    m_writer = std::move(writer);
}

void ExerciseLibrary::open(const QString &folder)
{
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    m_folder = folder;
    if (QFileInfo(folder).isDir())
        m_watcher->addPath(folder);
    refresh();
}

void ExerciseLibrary::refresh()
{
    m_pictures.clear();
    for (const QString &name : listPictures(m_folder)) {
        LibraryPicture picture;
        picture.fileName = name;
        picture.sentence = stripExtension(name);
        picture.hasRecording = QFileInfo(recordingPath(name)).isFile();
        const PictureNameCheck check = checkPictureName(name);
        if (check.fault == PictureNameCheck::DoubleSpaces) {
            picture.verdict = NameVerdict::DoubleSpaces;
        } else if (check.fault == PictureNameCheck::TooManyWords) {
            picture.verdict = NameVerdict::TooManyWords;
            picture.words = check.words;
        } else if (!isSolvable(name)) {
            picture.verdict = NameVerdict::Unsolvable;
        }
        m_pictures.append(picture);
    }
    emit changed();
}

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

QString ExerciseLibrary::picturePath(const QString &fileName) const
{
    return m_folder + QLatin1Char('/') + fileName;
}

QString ExerciseLibrary::recordingPath(const QString &fileName) const
{
    return m_folder + QLatin1Char('/') + recordingNameOf(fileName);
}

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

namespace {
// The pictures of the library that a new picture of this sentence would
// take the place of (the same sentence, whatever the extension's case).
QStringList picturesOfSentence(const QList<LibraryPicture> &pictures, const QString &sentence)
{
    QStringList names;
    for (const LibraryPicture &picture : pictures) {
        if (picture.sentence == sentence)
            names.append(picture.fileName);
    }
    return names;
}
}  // namespace

namespace {
// The file name a typed sentence gives a picture, or why it cannot.
LibraryChange nameFor(const QString &typedSentence)
{
    const QString sentence = tidySentence(typedSentence);
    const SentenceCheck check = checkNewSentence(sentence);
    if (check.fault != SentenceFault::None)
        return failed(sentenceFaultText(check));
    return done(pictureFileName(sentence));
}
}  // namespace

LibraryChange ExerciseLibrary::addPhoto(const QString &source, const QString &typedSentence, bool replace)
{
    return addPhoto(preparePhoto(source), typedSentence, replace);
}

LibraryChange ExerciseLibrary::addPhoto(const PreparedPhoto &photo, const QString &typedSentence, bool replace)
{
    const LibraryChange named = nameFor(typedSentence);
    if (!named.ok())
        return named;
    const QString name = named.fileName;
    const QString sentence = stripExtension(name);
    const QString target = picturePath(name);
    if (QFileInfo(target).isDir())
        return failed(QStringLiteral("W bibliotece jest już katalog o nazwie „%1”.").arg(name));
    const QStringList existing = picturesOfSentence(m_pictures, sentence);
    if ((!existing.isEmpty() || QFileInfo::exists(target)) && !replace)
        return {LibraryChange::NeedsReplaceConsent, {}, name};
    if (const LibraryChange folder = writableFolder(); !folder.ok())
        return folder;

    if (photo.jpeg.isEmpty())
        return failed(photo.problem);
    QString error;
    if (!m_writer->write(target, photo.jpeg, &error))
        return failed(error);
    // A picture of the same sentence under another spelling of the
    // extension ("Kot.JPG") is the one replaced; its recording stays, as it
    // speaks the same sentence.
    for (const QString &old : existing) {
        if (old != name)
            QFile::moveToTrash(picturePath(old));
    }
    refresh();
    return done(name);
}

bool ExerciseLibrary::trashPicture(const QString &fileName, QString *error)
{
    QStringList paths;
    if (QFileInfo(recordingPath(fileName)).isFile())
        paths.append(recordingPath(fileName));
    if (QFileInfo::exists(picturePath(fileName)))
        paths.append(picturePath(fileName));
    QList<QPair<QString, QString>> trashed;  // original, place in the trash
    for (const QString &path : paths) {
        QString inTrash;
        if (QFile::moveToTrash(path, &inTrash)) {
            trashed.append({path, inTrash});
            continue;
        }
        // All or nothing: what already went comes back.
        for (const auto &[original, place] : trashed)
            QFile::rename(place, original);
        if (error)
            *error = QStringLiteral("Nie udało się przenieść pliku „%1” do kosza. Nic nie zostało usunięte.")
                         .arg(QFileInfo(path).fileName());
        return false;
    }
    return true;
}

LibraryChange ExerciseLibrary::rename(const QString &fileName, const QString &typedSentence, bool replace)
{
    const LibraryChange named = nameFor(typedSentence);
    if (!named.ok())
        return named;
    const QString name = named.fileName;
    const QString sentence = stripExtension(name);
    if (name == fileName)
        return done(name);
    if (!QFileInfo::exists(picturePath(fileName)))
        return failed(QStringLiteral("Zdjęcia „%1” już nie ma w bibliotece.").arg(fileName));
    if (const LibraryChange folder = writableFolder(); !folder.ok())
        return folder;

    const bool hasRecording = QFileInfo(recordingPath(fileName)).isFile();
    QStringList inTheWay = picturesOfSentence(m_pictures, sentence);
    inTheWay.removeAll(fileName);
    const bool targetTaken = !inTheWay.isEmpty() || QFileInfo::exists(picturePath(name));
    const bool recordingTaken = hasRecording && QFileInfo::exists(recordingPath(name));
    if (targetTaken || recordingTaken) {
        if (!replace)
            return {LibraryChange::NeedsReplaceConsent, {}, name};
        if (inTheWay.isEmpty() && QFileInfo::exists(picturePath(name)))
            inTheWay.append(name);
        QString error;
        for (const QString &other : inTheWay) {
            if (!trashPicture(other, &error))
                return failed(error);
        }
        if (QFileInfo::exists(recordingPath(name)) && hasRecording && !QFile::moveToTrash(recordingPath(name)))
            return failed(QStringLiteral("Nie udało się przenieść nagrania „%1” do kosza.").arg(recordingNameOf(name)));
    }

    if (!QFile::rename(picturePath(fileName), picturePath(name)))
        return failed(QStringLiteral("Nie udało się zmienić nazwy zdjęcia „%1”.").arg(fileName));
    if (hasRecording && !QFile::rename(recordingPath(fileName), recordingPath(name))) {
        // The picture and its recording keep one name: undo the first step.
        QFile::rename(picturePath(name), picturePath(fileName));
        refresh();
        return failed(QStringLiteral("Nie udało się zmienić nazwy nagrania „%1”, więc zdjęcie zostało "
                                     "pod dawną nazwą.")
                          .arg(recordingNameOf(fileName)));
    }
    refresh();
    return done(name);
}

LibraryChange ExerciseLibrary::remove(const QString &fileName)
{
    QString error;
    if (!trashPicture(fileName, &error))
        return failed(error);
    refresh();
    return done({});
}

LibraryChange ExerciseLibrary::saveRecording(const QString &fileName, const QByteArray &wav)
{
    if (const LibraryChange folder = writableFolder(); !folder.ok())
        return folder;
    QString error;
    if (!m_writer->write(recordingPath(fileName), wav, &error))
        return failed(error);
    refresh();
    return done(fileName);
}

bool ExerciseLibrary::prepareFolder(const QString &folder, const QString &soundsFrom, QString *error)
{
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Nie udało się utworzyć katalogu „%1”.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    for (const QString &sound : FeedbackSounds) {
        const QString target = folder + QLatin1Char('/') + sound;
        const QString source = soundsFrom + QLatin1Char('/') + sound;
        if (!QFileInfo::exists(target) && QFileInfo(source).isFile())
            QFile::copy(source, target);
    }
    return true;
}

}  // namespace zd
