#pragma once
// The picture list: the "*.jpg" files of one folder, sorted, with a selected
// item. It is never shown; the settings window keeps it, and the exercise
// window chooses its pictures by their position in it.

#include <QObject>
#include <QStringList>

class TFileListBox : public QObject {
    Q_OBJECT
public:
    explicit TFileListBox(QObject *parent = nullptr);

    // The folder exactly as it was given (relative folders are read against
    // the working directory). Setting a different folder lists it afresh;
    // setting the folder it already holds changes nothing.
    QString Directory() const { return m_directory; }
    void setDirectory(const QString &directory);
    QString Mask() const { return m_mask; }

    // Lists the folder again (its files may have changed meanwhile).
    void UpdateFileList();

    int count() const { return int(m_items.size()); }
    const QStringList &Items() const { return m_items; }
    QString item(int i) const { return (i >= 0 && i < count()) ? m_items[i] : QString(); }
    int ItemIndex() const { return m_itemIndex; }
    void setItemIndex(int i);
    // The selected item's file name, or an empty text when none is selected.
    QString FileName() const { return item(m_itemIndex); }

signals:
    // The items were listed afresh.
    void changed();

private:
    QString m_directory;
    QString m_mask = QStringLiteral("*.jpg");
    QStringList m_items;
    int m_itemIndex = -1;
};

// The "*.jpg" files of a folder (no folders, no hidden files, no
// subfolders), matched and sorted without regard to letter case. A folder
// that is missing or unreadable gives an empty list.
//
// Every listed name opens the file it was listed for: LibraryPath followed
// by the name, opened with Qt's own file classes, reaches that very file. A
// file whose name is not text in the system's encoding (on Linux, bytes
// that are not UTF-8) cannot be named that way; it is left out like any
// other file that is not a picture.
QStringList listPictures(const QString &directory);
