#pragma once
// Runs the built editor (ZD_EDITOR_PROGRAM) as a command, the way a user
// would from a shell, with a Qt platform that does not exist: a command
// that made a window, or even a QGuiApplication, would end there.

#include <QProcess>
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

} // namespace zd::test
