#pragma once
// Picture folders for the tests of the exercise's start: a folder of small
// one-colour pictures (so that the picture on show tells which file it
// came from), and a working directory whose "Zasoby" the settings window
// accepts when it is created.

#include "test_sounds.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

namespace zd::test {

// A folder of pictures made for one test, each one colour all over.
class Library {
public:
    // Polish letters in the folder's own name, as a parent's folder has them.
    Library() : m_dir(QDir::tempPath() + QStringLiteral("/Obrazki żółw-XXXXXX")) {}

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Every picture file is exactly kPictureBytes long (the decoder stops
    // at the picture's end marker and ignores the padding), so that a
    // picture replaced by another can only be told apart by its times.
    static constexpr qsizetype kPictureBytes = 8192;
    void addPicture(const QString &name, QColor colour)
    {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPEG", 95) || bytes.size() > kPictureBytes)
            qFatal("cannot make the picture %s", qPrintable(name));
        bytes.append(QByteArray(kPictureBytes - bytes.size(), '\0'));
        addFile(name, bytes);
        m_colours[name] = colour;
    }
    // Any other content under `name`; it is no longer a picture of a colour.
    void addFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        m_colours.remove(name);
    }
    void addRecording(const QString &name)
    {
        if (!writeShortWav(filePath(name)))
            qFatal("cannot write %s", qPrintable(name));
    }
    // The colour of the picture `name`; invalid for a file that is not one.
    QColor colourOf(const QString &name) const { return m_colours.value(name); }

private:
    QTemporaryDir m_dir;
    QMap<QString, QColor> m_colours;
};

inline bool sameColour(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

// The tests' working directory for as long as it lives: a temporary folder
// whose "Zasoby" holds one white picture, so that the settings window
// accepts it at its creation.
class WorkingFolder {
public:
    WorkingFolder() : m_old(QDir::currentPath())
    {
        QImage start(40, 30, QImage::Format_RGB32);
        start.fill(Qt::white);
        m_ok = m_dir.isValid() && QDir(m_dir.path()).mkdir(QStringLiteral("Zasoby"))
               && start.save(m_dir.filePath(QStringLiteral("Zasoby/Start.jpg")), "JPEG")
               && QDir::setCurrent(m_dir.path());
    }
    ~WorkingFolder() { QDir::setCurrent(m_old); }
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    bool isValid() const { return m_ok; }

private:
    QString m_old;
    QTemporaryDir m_dir;
    bool m_ok = false;
};

}  // namespace zd::test
