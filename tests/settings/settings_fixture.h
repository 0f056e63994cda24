#pragma once
// What the settings tests share: a temporary working directory holding the
// picture folders. The windows are made as the program makes them, by
// zd::test::Windows.

#include "../support/test_windows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace zd::test {

// A fresh temporary directory, current while the object lives.
class TempWorkingDir {
public:
    TempWorkingDir() : m_old(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
        m_path = QDir::currentPath();
    }
    ~TempWorkingDir() { QDir::setCurrent(m_old); }
    TempWorkingDir(const TempWorkingDir &) = delete;
    TempWorkingDir &operator=(const TempWorkingDir &) = delete;

    // The directory as the program sees it (no trailing separator).
    QString path() const { return m_path; }
    QString operator/(const QString &name) const { return m_path + QLatin1Char('/') + name; }

private:
    QTemporaryDir m_dir;
    QString m_old;
    QString m_path;
};

// Makes the folder (and its parents) and an empty file for each name in it.
inline void makeFiles(const QString &folder, const QStringList &names)
{
    QDir().mkpath(folder);
    for (const QString &name : names) {
        QFile f(folder + QLatin1Char('/') + name);
        QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(name));
    }
}

}  // namespace zd::test
