// Qt's own texts in Polish: once the program has installed Qt's Polish
// translations, the folder chooser, the standard buttons and the text
// fields' context menus speak Polish, whatever the desktop's language.

#include "translations.h"

using namespace zd;

#include <QtTest>

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>

class TestTlumaczenia : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_pl.qm")))
            QSKIP(qPrintable(QStringLiteral("Qt's Polish translations are not installed in %1 "
                                            "(on Debian: the package qt6-translations-l10n); "
                                            "without them Qt's own texts stay in English")
                                 .arg(folder)));
        // The desktop's language is not Polish here: Qt's texts are English
        // until the program installs the translations.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
        QVERIFY(installQtTranslations(*QCoreApplication::instance()));
    }

    void standardButtonsArePolish_data()
    {
        QTest::addColumn<QDialogButtonBox::StandardButton>("button");
        QTest::addColumn<QString>("polish");
        QTest::newRow("Cancel") << QDialogButtonBox::Cancel << QStringLiteral("Anuluj");
        QTest::newRow("Yes") << QDialogButtonBox::Yes << QStringLiteral("&Tak");
        QTest::newRow("No") << QDialogButtonBox::No << QStringLiteral("&Nie");
        QTest::newRow("Close") << QDialogButtonBox::Close << QStringLiteral("Zamknij");
    }

    void standardButtonsArePolish()
    {
        QFETCH(QDialogButtonBox::StandardButton, button);
        QFETCH(QString, polish);
        QDialogButtonBox box(button);
        QCOMPARE(box.button(button)->text(), polish);
    }

    // The folder chooser as the settings window's "..." opens it: Qt's own
    // dialog for a folder, where the desktop offers no dialog of its own.
    void folderChooserIsPolish()
    {
        QFileDialog chooser(nullptr, QString(), QDir::tempPath());
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setFileMode(QFileDialog::Directory);
        chooser.setOption(QFileDialog::ShowDirsOnly);
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Znajdź katalog"));
        auto *lookIn = chooser.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QCOMPARE(lookIn->text(), QStringLiteral("Szukaj w:"));
        auto *buttons = chooser.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("&Wybierz"));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
    }

    void textFieldMenuIsPolish()
    {
        QLineEdit field(QStringLiteral("Zasoby"));
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text().section(QLatin1Char('\t'), 0, 0);
        }
        QCOMPARE(texts, QStringList({QStringLiteral("&Cofnij"), QStringLiteral("&Przywróć"),
                                     QStringLiteral("W&ytnij"), QStringLiteral("S&kopiuj"),
                                     QStringLiteral("&Wklej"), QStringLiteral("Usuń"),
                                     QStringLiteral("Zaznacz wszystko")}));
    }
};

QTEST_MAIN(TestTlumaczenia)
#include "tst_translations.moc"
