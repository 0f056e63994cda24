#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace zd {

bool installQtTranslations(QCoreApplication &app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt_pl" gathers the translations of all of Qt's modules that are
    // installed, but it does not load at all when one of them is missing;
    // then Qt Base's alone, which has the dialogs, buttons and menus.
    for (const QString &name : {QStringLiteral("qt_pl"), QStringLiteral("qtbase_pl")}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}

}  // namespace zd
