#pragma once
// What a folder holds, all of it, to compare before and after: a refusal
// or an undone change must leave it exactly as it was.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>

namespace zd::test {

// Every entry under a folder, hidden ones too, with the contents of
// regular files ("<>" for a folder, a link or anything else).
inline QMap<QString, QByteArray> folderTree(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const bool plain = it.fileInfo().isFile() && !it.fileInfo().isSymLink();
        entries.insert(QDir(folder).relativeFilePath(path),
                       plain && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<>"));
    }
    return entries;
}

// The names a folder holds, hidden ones too, sorted.
inline QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Bytes that do not compress.
inline QByteArray noiseBytes(int size)
{
    QByteArray data(size, '\0');
    for (char &byte : data)
        byte = char(QRandomGenerator::global()->generate());
    return data;
}

}  // namespace zd::test
