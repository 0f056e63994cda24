/*
 * Finds the guide by looking on the disk at each call, trying the installed layout first.
 */
#include "user_guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zd {

QString guidePath(const QString &programDir)
{
    const QDir folder(programDir);
    const QString installed = QDir::cleanPath(folder.absoluteFilePath(QString::fromLatin1(GuideFromExercisePath)));
    const QString besideBin = QDir::cleanPath(folder.absoluteFilePath(QString::fromLatin1(GuideRelativePath)));
    // A folder of that name is not a file, so it too leads to besideBin.
    return QFileInfo(installed).isFile() ? installed : besideBin;
}

QString guidePath()
{
    return guidePath(QCoreApplication::applicationDirPath());
}

QUrl guideUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

}  // namespace zd
