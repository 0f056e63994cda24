// The launcher: which working folder the exercise is started in, and the
// built launcher, copied into a scratch install, changing into that folder
// and becoming the exercise (a stand-in that records how it was started).

#include "places.h"

#include <QProcess>
#include <QtTest>

namespace {

// A working folder's library as a test row gives it: "-" for none, "" for
// an empty one, else its entries separated by "|" (a trailing "/" makes a
// folder). "@file" makes "Zasoby" a plain file instead of a folder.
bool makeLibrary(const QString &workingFolder, const QString &entries)
{
    if (!QDir().mkpath(workingFolder))
        return false;
    if (entries == QLatin1String("-"))
        return true;
    const QString library = zd::libraryOf(workingFolder);
    if (entries == QLatin1String("@file"))
        return QFile(library).open(QIODevice::WriteOnly);
    if (!QDir().mkpath(library))
        return false;
    for (const QString &entry : entries.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString path = library + QLatin1Char('/') + entry;
        if (entry.endsWith(QLatin1Char('/')) ? !QDir().mkpath(path) : !QFile(path).open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// How the stand-in exercise was started: its "key=value" lines.
QMultiHash<QString, QString> readRecord(const QString &path)
{
    QMultiHash<QString, QString> record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A multi-hash gives the values of a key latest first: insert backwards.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        record.insert(line->section(QLatin1Char('='), 0, 0), line->section(QLatin1Char('='), 1));
    return record;
}

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

}  // namespace

class TestLauncher : public QObject {
    Q_OBJECT

    // A scratch install: prefix/bin/zdaniomat (the built launcher),
    // the exercise where the launcher looks for it, and the installed
    // working folder with a library of two pictures.
    struct Install {
        QString launcher, exercise, installedFolder;
    };
    static Install layOut(const QString &prefix, bool withExercise)
    {
        const QString bin = prefix + QStringLiteral("/bin");
        Install install{bin + QStringLiteral("/zdaniomat"),
                        QDir::cleanPath(bin + QStringLiteral("/" ZD_EXERCISE_FROM_BIN)),
                        QDir::cleanPath(bin + QStringLiteral("/" ZD_DATA_FROM_BIN))};
        QDir().mkpath(bin);
        QFile::copy(QStringLiteral(ZD_LAUNCHER), install.launcher);
        if (withExercise) {
            QDir().mkpath(QFileInfo(install.exercise).path());
            QFile::copy(QStringLiteral(ZD_FAKE_EXERCISE), install.exercise);
        }
        makeLibrary(install.installedFolder, QStringLiteral("Dom.jpg|Kot.jpg|oklaski.wav|zle.wav"));
        return install;
    }

    // Runs the launcher in `folder` as a user whose data folder is
    // tmp/data, with the stand-in's record going to tmp/record. Gives the
    // process id it ran with.
    static qint64 run(QProcess &process, const QTemporaryDir &tmp, const QString &launcher, const QString &folder,
                      const QStringList &arguments, const QString &dataHome = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), tmp.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.isEmpty() ? tmp.filePath(QStringLiteral("data")) : dataHome);
        env.insert(QStringLiteral("ZD_FAKE_EXERCISE_OUT"), tmp.filePath(QStringLiteral("record")));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        process.start(launcher, arguments);
        if (!process.waitForStarted(30000))
            return 0;
        const qint64 pid = process.processId();
        process.waitForFinished(30000);
        return pid;
    }

private slots:
    void choosesTheWorkingFolder_data()
    {
        QTest::addColumn<QString>("here");  // the library of the folder started in
        QTest::addColumn<QString>("user");  // the library of the user's own folder
        QTest::addColumn<QString>("expected");  // "here", "user" or "installed"

        QTest::newRow("a library here, though empty, before the user's") << "" << "Kot.jpg" << "here";
        QTest::newRow("a library here, the user's missing") << "Dom.jpg" << "-" << "here";
        QTest::newRow("none here, the user's holds a picture") << "-" << "Kot.jpg|zle.wav" << "user";
        QTest::newRow("none here, the user's holds one in capitals") << "-" << "KOT.JPG" << "user";
        QTest::newRow("none here, the user's empty") << "-" << "" << "installed";
        QTest::newRow("none here, the user's missing") << "-" << "-" << "installed";
        QTest::newRow("none here, the user's holds no picture")
            << "-" << "oklaski.wav|Kot.wav|Kot.jpeg|Dom.jpg/" << "installed";
        QTest::newRow("a file named Zasoby here is no library") << "@file" << "Kot.jpg" << "user";
    }

    void choosesTheWorkingFolder()
    {
        QFETCH(QString, here);
        QFETCH(QString, user);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QHash<QString, QString> folders{{QStringLiteral("here"), tmp.filePath(QStringLiteral("here"))},
                                              {QStringLiteral("user"), tmp.filePath(QStringLiteral("user"))},
                                              {QStringLiteral("installed"), tmp.filePath(QStringLiteral("inst"))}};
        QVERIFY(makeLibrary(folders[QStringLiteral("here")], here));
        if (user != QLatin1String("-"))
            QVERIFY(makeLibrary(folders[QStringLiteral("user")], user));
        QVERIFY(makeLibrary(folders[QStringLiteral("installed")], QStringLiteral("Dom.jpg")));

        QCOMPARE(zd::chooseWorkingFolder(folders[QStringLiteral("here")], folders[QStringLiteral("user")],
                                         folders[QStringLiteral("installed")]),
                 folders[expected]);
    }

    // The built launcher, started as a user would, becomes the exercise: the
    // same process, in the chosen folder, with every argument as given.
    void becomesTheExerciseInTheChosenFolder_data()
    {
        QTest::addColumn<bool>("startedInALibrary");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("expected");  // "here", "user" or "installed"
        QTest::addColumn<bool>("relativeDataHome");
        // Libraries made from packs beside the user's own, in
        // "biblioteki", one of them titled "Zasoby": never taken for it.
        QTest::addColumn<bool>("fromPacks");

        QTest::newRow("started where a library is") << true << "Kot.jpg" << "here" << false << false;
        QTest::newRow("the user's library holds a picture") << false << "Kot.jpg" << "user" << false << false;
        QTest::newRow("the user's library is empty") << false << "" << "installed" << false << false;
        QTest::newRow("the user has no library") << false << "-" << "installed" << false << false;
        // XDG_DATA_HOME=data names no folder: the base directory rules
        // ignore a relative path, so a library under the folder the
        // launcher is started in is not the user's.
        QTest::newRow("a relative XDG_DATA_HOME") << false << "Kot.jpg" << "installed" << true << false;
        QTest::newRow("the user's library beside libraries from packs") << false << "Kot.jpg" << "user" << false
                                                                         << true;
        QTest::newRow("only libraries from packs") << false << "-" << "installed" << false << true;
    }

    void becomesTheExerciseInTheChosenFolder()
    {
        QFETCH(bool, startedInALibrary);
        QFETCH(QString, user);
        QFETCH(QString, expected);
        QFETCH(bool, relativeDataHome);
        QFETCH(bool, fromPacks);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const Install install = layOut(tmp.filePath(QStringLiteral("prefix")), true);
        QVERIFY(QFileInfo(install.launcher).isExecutable());
        const QString here = tmp.filePath(QStringLiteral("here"));
        QVERIFY(makeLibrary(here, startedInALibrary ? QStringLiteral("Dom.jpg") : QStringLiteral("-")));
        const QString userFolder = relativeDataHome ? here + QStringLiteral("/data/zdaniomat")
                                                    : tmp.filePath(QStringLiteral("data/zdaniomat"));
        if (user != QLatin1String("-"))
            QVERIFY(makeLibrary(userFolder, user));
        if (fromPacks) {
            for (const char *title : {"Zasoby", "Zwierzęta"}) {
                const QString library = zd::packLibrariesFolder(userFolder) + u'/' + QLatin1String(title);
                QVERIFY(QDir().mkpath(library) && QFile(library + QStringLiteral("/Pies.jpg")).open(QIODevice::WriteOnly));
            }
        }
        const QHash<QString, QString> folders{{QStringLiteral("here"), here},
                                              {QStringLiteral("user"), userFolder},
                                              {QStringLiteral("installed"), install.installedFolder}};

        const QStringList arguments{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                    QStringLiteral("dwa słowa"), QString(), QStringLiteral("--")};
        QProcess process;
        const qint64 pid = run(process, tmp, install.launcher, here, arguments,
                               relativeDataHome ? QStringLiteral("data") : QString());
        QVERIFY2(pid != 0, qPrintable(process.errorString()));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardError(), QByteArray());

        const auto record = readRecord(tmp.filePath(QStringLiteral("record")));
        QCOMPARE(record.value(QStringLiteral("pid")), QString::number(pid));
        QCOMPARE(canonical(record.value(QStringLiteral("cwd"))), canonical(folders[expected]));
        if (expected != QLatin1String("here"))
            QCOMPARE(canonical(record.value(QStringLiteral("PWD"))), canonical(folders[expected]));
        QCOMPARE(record.values(QStringLiteral("arg")), QStringList{install.launcher} + arguments);
    }

    // Without a runnable exercise the launcher says so in Polish and ends
    // with a shell's status: 127 when there is none, 126 when it will not
    // start.
    void saysWhenTheExerciseCannotStart_data()
    {
        QTest::addColumn<QByteArray>("exercise");  // its contents; empty: no file
        QTest::addColumn<bool>("executable");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        QTest::newRow("no exercise") << QByteArray() << false << 127 << "nie znaleziono programu ćwiczenia";
        QTest::newRow("not executable") << QByteArray("\x7f" "ELF") << false << 127
                                        << "nie znaleziono programu ćwiczenia";
        QTest::newRow("not a program") << QByteArray("garbage\n") << true << 126
                                       << "nie można uruchomić programu ćwiczenia";
    }

    void saysWhenTheExerciseCannotStart()
    {
        QFETCH(QByteArray, exercise);
        QFETCH(bool, executable);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const Install install = layOut(tmp.filePath(QStringLiteral("prefix")), false);
        if (!exercise.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(install.exercise).path()));
            QFile file(install.exercise);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(exercise);
            file.close();
            QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
            if (executable)
                permissions |= QFile::ExeOwner;
            QVERIFY(file.setPermissions(permissions));
        }

        QProcess process;
        QVERIFY2(run(process, tmp, install.launcher, tmp.path(), {}) != 0, qPrintable(process.errorString()));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        const QString error = QString::fromLocal8Bit(process.readAllStandardError());
        QVERIFY2(error.startsWith(QStringLiteral("zdaniomat: ") + message), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("zdaniomat/zdaniomat")), qPrintable(error));
        QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("record"))));
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
