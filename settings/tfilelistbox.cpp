/*
 * Keeps the sorted picture names of one folder and a selected index. A new folder or an explicit
 * refresh replaces the names and drops the selection before changed() goes out, so listeners never
 * see an index from the old list.
 */
#include "tfilelistbox.h"

#include <QDir>

#include <algorithm>

TFileListBox::TFileListBox(QObject *parent) : QObject(parent) {}

void TFileListBox::setDirectory(const QString &directory)
{
    if (directory == m_directory)
        return;
    m_directory = directory;
    UpdateFileList();
}

void TFileListBox::UpdateFileList()
{
    m_items = listPictures(m_directory);
    m_itemIndex = -1;
    emit changed();
}

void TFileListBox::setItemIndex(int i)
{
    m_itemIndex = (i >= 0 && i < count()) ? i : -1;
}

QStringList listPictures(const QString &directory)
{
    if (directory.isEmpty())
        return {};
    QDir dir(directory);
    if (!dir.exists())
        return {};
    QStringList names = dir.entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    // Names differing only in case fall back to an exact comparison, so "Kot.jpg" precedes
    // "kot.jpg" whatever order the file system returns.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}
