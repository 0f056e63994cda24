#pragma once
// The picture list: the "*.jpg" files of one folder, sorted, with a current
// item. Both windows share one list: the settings window lists the folder
// it checks into it, and the exercise window chooses its pictures by their
// position in it and makes the chosen one current.

#include <QObject>
#include <QStringList>

namespace zd {

class PictureList : public QObject {
    Q_OBJECT
public:
    explicit PictureList(QObject *parent = nullptr);

    // The folder exactly as it was given (relative folders are read against
    // the working directory). Setting a different folder lists it afresh;
    // setting the folder it already holds changes nothing.
    QString directory() const { return m_directory; }
    void setDirectory(const QString &directory);

    // Lists the folder again (its files may have changed meanwhile).
    void refresh();

    int count() const { return int(m_items.size()); }
    const QStringList &items() const { return m_items; }
    QString item(int i) const { return (i >= 0 && i < count()) ? m_items[i] : QString(); }
    // The current item's position, or -1 when none is current.
    int currentIndex() const { return m_currentIndex; }
    // Makes item i current; a position outside the list makes none current.
    void setCurrentIndex(int i);
    // The current item's file name, or an empty text when none is current.
    QString fileName() const { return item(m_currentIndex); }

signals:
    // The items were listed afresh.
    void changed();

private:
    QString m_directory;
    QStringList m_items;
    int m_currentIndex = -1;
};

// The "*.jpg" files of a folder (no folders, no hidden files, no
// subfolders), matched without regard to letter case and sorted in Polish
// alphabetical order without regard to letter case (names that differ only
// in case in code-point order). A folder that is missing or unreadable gives
// an empty list.
//
// Every listed name opens the file it was listed for: the folder followed
// by the name, opened with Qt's own file classes, reaches that very file. A
// file whose name is not text in the system's encoding (on Linux, bytes
// that are not UTF-8) cannot be named that way; it is left out like any
// other file that is not a picture.
QStringList listPictures(const QString &directory);

// The path of a picture's spoken sentence: `folderPath` (ending in a
// separator) followed by the picture's name less its last four characters and ".wav".
// When no such file exists but the folder holds a ".wav" whose name is the
// same once both are written in composed form (a folder made on another
// system spells "ż" as "z" and a dot above), that one. Otherwise the path
// of the missing file.
QString sentenceRecordingPath(const QString &folderPath, const QString &pictureName);

}  // namespace zd
