#pragma once
// Runs the built editor (ZD_EDITOR_PROGRAM) as a command, the way a user
// would from a shell, with a Qt platform that does not exist: a command
// that made a window, or even a QGuiApplication, would end there.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <signal.h>
#include <QtGlobal>

namespace zd::test {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// `extra` is laid over the test's own environment; the program's standard
// output goes to outputFile when one is given.
inline Run runEditor(const QStringList &arguments, const QProcessEnvironment &extra, const QString &workingFolder,
                     const QString &outputFile = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nie-ma-takiej-platformy"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    environment.insert(extra);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(QStringLiteral(ZD_EDITOR_PROGRAM), arguments);
    Run result;
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit) {
        qWarning("zdaniomat-edytor %s did not end normally: %s", qPrintable(arguments.join(u' ')),
                 process.readAllStandardError().constData());
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Runs the editor with `arguments` as runEditor does, held at a named step
// of a pack's work (ZD_PACK_PAUSE=STEP:N, which it tells on the standard
// error), and kills it there (SIGKILL), as a power cut or the system's
// out-of-memory killer would. False when it never got there.
inline bool killEditorAt(const QByteArray &step, const QStringList &arguments, const QProcessEnvironment &extra,
                         const QString &workingFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nie-ma-takiej-platformy"));
    environment.insert(extra);
    environment.insert(QStringLiteral("ZD_PACK_PAUSE"), QString::fromLatin1(step));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(ZD_EDITOR_PROGRAM), arguments);
    QByteArray said;
    while (!said.contains("ZD_PACK_PAUSE " + step) && process.waitForReadyRead(20'000))
        said += process.readAllStandardError();
    const bool held = said.contains("ZD_PACK_PAUSE " + step) && process.state() == QProcess::Running;
    if (process.state() == QProcess::Running)
        ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished();
    if (!held)
        qWarning("zdaniomat-edytor was not held at %s: %s", step.constData(), said.constData());
    return held;
}

// A file's bytes; empty when it cannot be read.
inline QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every file of the folder with its contents.
inline QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, contents(folder + u'/' + name));
    return files;
}

// A folder of a test's own holding a library folder, "Zasoby", and a data
// folder, whose trash the editor uses; the editor is run in it.
struct LibraryScratch
{
    std::unique_ptr<QTemporaryDir> dir;
    QString library;

    // A new, empty one; false when it cannot be made.
    bool make()
    {
        dir = std::make_unique<QTemporaryDir>();
        library = dir->filePath(QStringLiteral("Zasoby"));
        return dir->isValid() && QDir().mkpath(dir->filePath(QStringLiteral("data"))) && QDir().mkpath(library);
    }

    // The data folder and the home are the scratch's own unless `extra`
    // names others.
    QProcessEnvironment environment(const QProcessEnvironment &extra = {}) const
    {
        QProcessEnvironment own;
        own.insert(QStringLiteral("XDG_DATA_HOME"), dir->filePath(QStringLiteral("data")));
        own.insert(QStringLiteral("HOME"), dir->path());
        own.insert(extra);
        return own;
    }

    Run run(const QStringList &arguments, const QProcessEnvironment &extra = {}) const
    {
        return runEditor(arguments, environment(extra), dir->path());
    }

    // Runs it held at `step` and kills it there (killEditorAt).
    bool killAt(const QByteArray &step, const QStringList &arguments) const
    {
        return killEditorAt(step, arguments, environment(), dir->path());
    }
};

// A home, data and settings folder of a test's own, which a command that
// only prints must leave empty; the editor is run in it.
struct EmptyHome
{
    std::unique_ptr<QTemporaryDir> dir;

    // A new one; false when it cannot be made.
    bool make()
    {
        dir = std::make_unique<QTemporaryDir>();
        return dir->isValid();
    }

    Run run(const QStringList &arguments, const QString &outputFile = {}) const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), dir->path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir->filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir->filePath(QStringLiteral("config")));
        return runEditor(arguments, environment, dir->path(), outputFile);
    }

    // What the runs left in it: nothing, no settings, no children's database.
    QStringList leftBehind() const
    {
        return QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

} // namespace zd::test
