// The editor's command line for printing, run as the real program
// (zdaniomat-edytor karty ...) with a Qt platform that does not exist and
// no display: the PDF is read back with poppler's tools; a refusal exits 1
// with a Polish reason and writes nothing.

#include "poppler.h"
#include "run_editor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zd;

namespace {

using zd::test::Run;

// The pictures each row starts with. The expected page counts rest on this list: three sentences
// give three worksheet pages, so a fourth entry would mean new counts in writes_data().
const QStringList Copied{QStringLiteral("Kot"), QStringLiteral("To jest piłka"), QStringLiteral("Słońce świeci")};

} // namespace

// Each data row gets a scratch folder of its own from init(). Both tests then judge a run by its
// exit code, its two output streams and the files lying directly in that folder.
class WorksheetCliTest : public QObject
{
    Q_OBJECT
    zd::test::LibraryScratch m_scratch;

    // Lies at the top of the scratch folder, which is the level the leftover checks list.
    QString target() const { return m_scratch.dir->filePath(QStringLiteral("wydruk.pdf")); }

    // Run as from a terminal of a desktop session, which has a runtime
    // folder (Qt's platform asks for it, and warns without one).
    Run run(const QStringList &arguments) const
    {
        QProcessEnvironment session;
        // Must name the same folder that init() creates; writes() demands an empty error stream,
        // so a warning about the runtime folder would fail it.
        session.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_scratch.dir->filePath(QStringLiteral("run")));
        return m_scratch.run(arguments, session);
    }

private slots:
    // When this check fails, Qt Test runs none of the test functions, so a missing program shows
    // as one failure instead of one per row.
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral(ZD_EDITOR_PROGRAM)).isExecutable(), ZD_EDITOR_PROGRAM);
    }

    // Qt Test calls this before every data row, so a row may empty or change its library without
    // touching the next one.
    void init()
    {
        QVERIFY(m_scratch.make());
        QVERIFY(QDir().mkpath(m_scratch.dir->filePath(QStringLiteral("run"))));
        // Qt also warns about a runtime folder that others can access, hence owner-only rights.
        QVERIFY(QFile::setPermissions(m_scratch.dir->filePath(QStringLiteral("run")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Only the photos are copied; any companion file beside a sample stays behind, so the
        // extra word written below is the only one.
        for (const QString &sentence : Copied)
            QVERIFY(QFile::copy(QStringLiteral(ZD_SAMPLE_LIBRARY "/%1.jpg").arg(sentence),
                                m_scratch.library + QStringLiteral("/%1.jpg").arg(sentence)));
        zd::test::write(m_scratch.library + QStringLiteral("/To jest piłka.json"),
                        R"({"format": "zdaniomat-obrazek", "version": 1, "extraWords": ["hipopotam"]})");
    }

    void writes_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("printed");
        // Plain literals such as "Andika" may fill this column: Qt Test turns a const char * into
        // a QString, read as UTF-8.
        QTest::addColumn<QString>("font");
        // Printed words are matched whole, punctuation included: the picture is named "Kot", but
        // the sheet must carry "Kot." with its full stop.
        QTest::newRow("karty pracy") << QStringList() << 3
                                     << QStringList{QStringLiteral("Kot."), QStringLiteral("piłka.")}
                                     << "Andika";
        QTest::newRow("dodatkowe wyrazy") << QStringList{QStringLiteral("--dodatkowe")} << 3
                                          << QStringList{QStringLiteral("piłka."), QStringLiteral("hipopotam")}
                                          << "Andika";
        QTest::newRow("wielkie litery, OpenDyslexic")
            << QStringList{QStringLiteral("--wielkie-litery"), QStringLiteral("--kroj"), QStringLiteral("opendyslexic")}
            << 3 << QStringList{QStringLiteral("KOT."), QStringLiteral("ŚWIECI.")} << "OpenDyslexic";
        QTest::newRow("jedno zdanie") << QStringList{QStringLiteral("--zdanie"), QStringLiteral("To jest piłka")} << 1
                                      << QStringList{QStringLiteral("jest")} << "Andika";
        // "Moja" and "obrazki" occur in none of the copied sentences, so they have to come from
        // the booklet's own text.
        QTest::newRow("książeczka") << QStringList{QStringLiteral("--ksiazeczka")} << 2
                                    << QStringList{QStringLiteral("Moja"), QStringLiteral("Słońce"),
                                                   QStringLiteral("świeci."), QStringLiteral("obrazki")}
                                    << "Andika";
    }

    void writes()
    {
        QFETCH(QStringList, options);
        QFETCH(int, pages);
        QFETCH(QStringList, printed);
        QFETCH(QString, font);
        const Run done = run(QStringList{QStringLiteral("karty"), m_scratch.library, target()} + options);
        QVERIFY2(done.exitCode == 0, done.err.constData());
        QVERIFY2(done.err.isEmpty(), done.err.constData());
        QCOMPARE(zd::test::pdfPages(target()), pages);
        // Splitting on white space makes the check below an exact match per word: "piłka" alone
        // would not satisfy "piłka.".
        const QStringList words = zd::test::pdfText(target()).split(QRegularExpression(QStringLiteral("\\s+")));
        for (const QString &word : printed)
            QVERIFY2(words.contains(word), qPrintable(word));
        // The picture's extra word only when asked.
        QCOMPARE(words.contains(QStringLiteral("hipopotam")), options.contains(QStringLiteral("--dodatkowe")));
        // A substring is enough here, since an embedded subset is listed with a prefix before the
        // font's name.
        QVERIFY(zd::test::poppler(QStringLiteral("pdffonts"), {target()}).contains(font));
        // Nothing else is left beside it.
        QCOMPARE(QDir(m_scratch.dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("wydruk.pdf")});
    }

    // Paths in these rows are relative, unlike the absolute ones in writes(), so they count on the
    // program starting in the scratch folder with the library there as Zasoby.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("emptyLibrary");
        const QString library = QStringLiteral("Zasoby");
        const QString pdf = QStringLiteral("wydruk.pdf");
        QTest::newRow("no library") << QStringList{QStringLiteral("nie-ma-takiej"), pdf}
                                    << "nie jest katalogiem biblioteki" << false;
        QTest::newRow("no pictures") << QStringList{library, pdf} << "nie ma zdjęć" << true;
        QTest::newRow("unknown sentence") << QStringList{library, pdf, QStringLiteral("--zdanie"),
                                                         QStringLiteral("Pies szczeka")}
                                          << "nie ma zdjęcia ze zdaniem „Pies szczeka”" << false;
        // The folder nie-ma is never created, so opening the output fails; the expected reason
        // names the file without its folder.
        QTest::newRow("cannot write") << QStringList{library, QStringLiteral("nie-ma/wydruk.pdf")}
                                      << "Nie udało się zapisać pliku „wydruk.pdf”" << false;
        QTest::newRow("unknown typeface") << QStringList{library, pdf, QStringLiteral("--kroj"),
                                                         QStringLiteral("comic")}
                                          << "Nieznany krój „comic”" << false;
        // Either option is accepted alone in writes_data(); only the pair is refused.
        QTest::newRow("book with extra words") << QStringList{library, pdf, QStringLiteral("--ksiazeczka"),
                                                              QStringLiteral("--dodatkowe")}
                                               << "Książeczka nie ma wyrazów do wycięcia" << false;
        QTest::newRow("unknown option") << QStringList{library, pdf, QStringLiteral("--kolor")}
                                        << "Nieznana opcja „--kolor”" << false;
        QTest::newRow("no file") << QStringList{library} << "Użycie: zdaniomat-edytor karty" << false;
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        QFETCH(bool, emptyLibrary);
        // The folder is made again after removal, because a missing one would be refused for the
        // other reason, "nie jest katalogiem biblioteki".
        if (emptyLibrary) {
            QVERIFY(QDir(m_scratch.library).removeRecursively());
            QVERIFY(QDir().mkpath(m_scratch.library));
        }
        const Run refused = run(QStringList{QStringLiteral("karty")} + arguments);
        QCOMPARE(refused.exitCode, 1);
        const QString err = QString::fromUtf8(refused.err);
        QVERIFY2(err.startsWith(QStringLiteral("zdaniomat-edytor: ")) && err.contains(reason), qPrintable(err));
        QVERIFY(refused.out.isEmpty());
        // Hidden files count too, so a half-written temporary file would fail the row; the library
        // and runtime folders are directories and are not listed.
        QCOMPARE(QDir(m_scratch.dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

// The test process itself needs no display either: this main creates a QCoreApplication, without
// any GUI.
QTEST_GUILESS_MAIN(WorksheetCliTest)
#include "tst_worksheet_cli.moc"
