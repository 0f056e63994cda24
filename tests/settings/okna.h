#pragma once
// What the settings tests share: a temporary working directory holding the
// picture folders, and the windows created in the program's order.

#include "u_operacje.h"
#include "u_parametry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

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

// The exercise window, then the settings window over it, as the program
// starts them. The settings window is a child of the exercise window.
struct Windows {
    std::unique_ptr<TFOperacje> op;
    TFParametry *par = nullptr;
};

inline Windows startWindows()
{
    Windows w;
    w.op = std::make_unique<TFOperacje>();
    w.par = new TFParametry(w.op.get());
    return w;
}

}  // namespace zd::test
