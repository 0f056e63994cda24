#pragma once
// Qt's own texts in Polish: the folder chooser, the standard buttons and the
// context menus of the text fields speak the program's language.

class QCoreApplication;

namespace zd {

// Installs Qt's own Polish translations on the application, whatever the
// desktop's language: the program's interface is Polish throughout. Call it
// before any window is made. Returns false, and leaves Qt's own texts in
// English, when the translation files are not installed (on Debian they come
// with the package qt6-translations-l10n); the program runs as well either
// way.
bool installQtTranslations(QCoreApplication &app);

}  // namespace zd
