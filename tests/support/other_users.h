#pragma once
// Other users of the machine for real: commands run as another user through
// setpriv (which needs root, as in CI), and a record of a folder tree that
// shows whether anything of theirs was touched.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zd::test {

// The second user of the machine.
inline constexpr uint kNobody = 65534;

// Why commands cannot be run as another user here; empty when they can.
inline QString cannotActAsOtherUsers()
{
    if (::geteuid() != 0)
        return QStringLiteral("acting as a second user (setpriv) needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QStringLiteral("acting as a second user needs setpriv, which is not installed");
    return {};
}

// Runs a command as user `uid` (its group the same number, no other groups)
// in `folder` with the environment `env`. Its exit code, or -1 when it did
// not finish; `output` receives what it printed, and what it complained
// of becomes a warning.
inline int runAsUser(uint uid, const QStringList &command, const QString &folder, const QProcessEnvironment &env,
                     QByteArray *output = nullptr, bool failureExpected = false)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStandardPaths::findExecutable(QStringLiteral("setpriv")),
                  QStringList{QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid),
                              QStringLiteral("--clear-groups"), QStringLiteral("--")}
                      + command);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    const QByteArray errors = process.readAllStandardError();
    if (!errors.isEmpty() && !failureExpected)
        qWarning("%s: %s", qPrintable(command.join(QLatin1Char(' '))), errors.constData());
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitCode();
}

// A second local user made for the test (useradd, with a name of its own,
// no home and no login) and removed again (userdel) when the object goes.
// Needs root (cannotActAsOtherUsers()).
class TemporaryUser
{
public:
    TemporaryUser()
        : m_name(QStringLiteral("zdtest%1x%2").arg(::getpid()).arg(QRandomGenerator::global()->bounded(100000)))
    {
        QProcess add;
        add.start(QStandardPaths::findExecutable(QStringLiteral("useradd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}),
                  {QStringLiteral("--no-create-home"), QStringLiteral("--no-user-group"), QStringLiteral("--shell"),
                   QStringLiteral("/usr/sbin/nologin"), m_name});
        if (!add.waitForFinished(30000) || add.exitCode() != 0) {
            qWarning("useradd %s: %s", qPrintable(m_name), add.readAllStandardError().constData());
            return;
        }
        if (const struct passwd *entry = ::getpwnam(m_name.toLatin1().constData()))
            m_uid = entry->pw_uid;
    }
    ~TemporaryUser()
    {
        if (m_uid == 0)
            return;
        QProcess remove;
        remove.start(QStandardPaths::findExecutable(QStringLiteral("userdel"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}),
                     {m_name});
        remove.waitForFinished(30000);
    }
    TemporaryUser(const TemporaryUser &) = delete;
    TemporaryUser &operator=(const TemporaryUser &) = delete;

    // 0 when the user could not be made.
    uint uid() const { return m_uid; }
    QString name() const { return m_name; }
    // Whether the user can read the file (cat it) or list the folder (ls).
    bool canRead(const QString &path) const
    {
        QByteArray output;
        const QStringList command = QFileInfo(path).isDir() ? QStringList{QStringLiteral("ls"), path}
                                                           : QStringList{QStringLiteral("cat"), path};
        return runAsUser(m_uid, command, QStringLiteral("/"), QProcessEnvironment::systemEnvironment(), &output, true) == 0;
    }

private:
    QString m_name;
    uint m_uid = 0;
};

// What lstat() says of a path (a link is not followed), as one line; empty
// when there is nothing there.
inline QString lstatLine(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    QString line = QStringLiteral("mode %1 owner %2 inode %3 size %4 mtime %5.%6")
                       .arg(st.st_mode, 0, 8)
                       .arg(st.st_uid)
                       .arg(st.st_ino)
                       .arg(st.st_size)
                       .arg(st.st_mtim.tv_sec)
                       .arg(st.st_mtim.tv_nsec);
    if (S_ISLNK(st.st_mode))
        line += QStringLiteral(" -> ") + QFile::symLinkTarget(path);
    return line;
}

// Every entry under `root` (links not followed), with its lstat() line.
inline QMap<QString, QString> snapshot(const QString &root)
{
    QMap<QString, QString> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(path, lstatLine(path));
    }
    return out;
}

// What differs between two snapshots, one line per entry.
inline QStringList differences(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            out << QStringLiteral("new: ") + it.key();
        else if (before.value(it.key()) != it.value())
            out << QStringLiteral("changed: ") + it.key();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            out << QStringLiteral("gone: ") + it.key();
    }
    return out;
}

}  // namespace zd::test
