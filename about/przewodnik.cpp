/*
 * Joins the executable's folder with the relative guide path and tidies the result as text,
 * without checking that the page exists.
 */
#include "przewodnik.h"

#include <QCoreApplication>
#include <QDir>

namespace zd {

QString guidePath(const QString &programDir)
{
    return QDir::cleanPath(QDir(programDir).absoluteFilePath(QString::fromLatin1(GuideRelativePath)));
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
