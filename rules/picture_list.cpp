#include "picture_list.h"

#include "sentence.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace zd {

PictureList::PictureList(QObject *parent) : QObject(parent) {}

void PictureList::setDirectory(const QString &directory)
{
    if (directory == m_directory)
        return;
    m_directory = directory;
    refresh();
}

void PictureList::refresh()
{
    m_items = listPictures(m_directory);
    m_currentIndex = -1;
    emit changed();
}

void PictureList::setCurrentIndex(int i)
{
    m_currentIndex = (i >= 0 && i < count()) ? i : -1;
}

QString sentenceRecordingPath(const QString &folderPath, const QString &pictureName)
{
    const QString wav = stripExtension(pictureName) + QStringLiteral(".wav");
    const QString exact = folderPath + wav;
    if (QFileInfo(exact).isFile())
        return exact;
    const QString wanted = wav.normalized(QString::NormalizationForm_C);
    QDirIterator it(folderPath.isEmpty() ? QStringLiteral(".") : folderPath, {QStringLiteral("*.wav")}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name != wav && name.normalized(QString::NormalizationForm_C) == wanted)
            return folderPath + name;
    }
    return exact;
}

QStringList listPictures(const QString &directory)
{
    if (directory.isEmpty())
        return {};
    const QDir dir(directory);
    if (!dir.exists())
        return {};
    // Without QDir::Hidden and QDir::System: no hidden files, no special
    // files; without QDir::CaseSensitive: "*.jpg" also matches "A.JPG".
    // The directory iterator is what QDir::entryList lists with; taken
    // directly it gives the same names without building a list of file
    // information first, in half the time for a folder of thousands.
    QStringList names;
    QDirIterator it(dir.path(), {QStringLiteral("*.jpg")}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    // A name that is not valid text comes back with its bad bytes replaced;
    // encoded again it names no file (or another one, which is listed under
    // its own name as well). Keep only names that reach their file. Every
    // other name is valid text and reaches its file as listed, so only names
    // with a replacement character are looked up again (a folder of
    // thousands of pictures would otherwise cost as many look-ups).
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&dir](const QString &name) {
                                   return name.contains(QChar::ReplacementCharacter)
                                          && !QFileInfo(dir.filePath(name)).isFile();
                               }),
                names.end());
    names.removeDuplicates();
    // In Polish alphabetical order without regard to letter case ("Łódka"
    // between "Lis" and "Mama", not after "Zebra"), whatever the desktop's
    // language. Names the collation holds equal ("Ala" and "ala") keep their
    // code-point order, so the order is total and the same at every listing.
    // One collator compares directly: for a folder of thousands of names
    // that is faster than making a sort key of every name.
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&collator](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

}  // namespace zd
