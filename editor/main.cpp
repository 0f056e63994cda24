// The exercise editor: photos, their sentences and recordings, made into a
// picture library for the exercise.

#include "editor_window.h"
#include "translations.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zdaniomat-edytor"));
    QApplication::setOrganizationName(QStringLiteral("zdaniomat"));
    zd::installQtTranslations(app);
    QGuiApplication::setDesktopFileName(QStringLiteral("pl.zdaniomat.Edytor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("pl.zdaniomat.Edytor")));
    zd::EditorWindow window;
    window.show();
    return app.exec();
}
