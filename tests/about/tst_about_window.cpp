// The about window: its text and logo, its place beside the exercise
// window at every showing, and the logo and the link opening the user
// guide, with a failure reported while the window stays open.

#include "fake_platform.h"
#include "test_windows.h"
#include "user_guide.h"
#include "u_oprogramie.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace zd;
using zd::test::control;
using zd::test::FakePlatformScope;

namespace {

// Log lines of the about window's category, caught while a test runs.
QStringList g_aboutLog;
QtMessageHandler g_previousHandler = nullptr;

void catchAboutLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "zdaniomat.about") {
        g_aboutLog << message;
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QStringList memoLines(const TFOprogramie &w)
{
    return control<QPlainTextEdit>(&w, "Memo1")->toPlainText().split(QLatin1Char('\n'));
}

// The working directory changed for the object's lifetime.
class WorkingDir {
public:
    explicit WorkingDir(const QString &path) : m_old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingDir() { QDir::setCurrent(m_old); }
    WorkingDir(const WorkingDir &) = delete;
    WorkingDir &operator=(const WorkingDir &) = delete;

private:
    QString m_old;
};

// Shows `dialog` modally, runs `during` once its own loop runs, then
// presses its OK button. False when OK did not end the modal showing (the
// window is then closed by force, so that the test goes on).
bool runModal(TFOprogramie &dialog, const std::function<void()> &during)
{
    bool closedByOk = false;
    QTimer::singleShot(0, &dialog, [&] {
        during();
        QTest::mouseClick(control<QPushButton>(&dialog, "Button1"), Qt::LeftButton);
        closedByOk = dialog.isHidden();
        if (!closedByOk)
            dialog.reject();
    });
    dialog.exec();
    return closedByOk;
}

}  // namespace

class TestOprogramie : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    QTemporaryDir tmp;
    QString guide;  // a guide page for the tests to open

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        guide = tmp.filePath(QStringLiteral("przewodnik.html"));
        QFile f(guide);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body>Zdaniomat</body></html>");
        QLoggingCategory::setFilterRules(QStringLiteral("zdaniomat.about.debug=true"));
        g_previousHandler = qInstallMessageHandler(catchAboutLog);
    }

    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

    void init()
    {
        fake->clear();
        fake->openUrlResult = true;
        g_aboutLog.clear();
    }

    void designOfTheWindow()
    {
        {
            // The about window made over the exercise window is the
            // program's about window: the one the exercise window's menu
            // opens. (Making the program's windows needs a "Zasoby" with a
            // picture in the working directory.)
            QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("Zasoby")));
            QFile picture(tmp.filePath(QStringLiteral("Zasoby/Ala ma kota.jpg")));
            QVERIFY(picture.open(QIODevice::WriteOnly));
            picture.close();
            WorkingDir wd(tmp.path());
            zd::test::Windows windows;
            windows.createAll();
            QVERIFY(fake->messages.isEmpty());
            QWidget *opened = nullptr;
            QTimer::singleShot(0, windows.about, [&] {
                opened = QApplication::activeModalWidget();
                control<QPushButton>(windows.about, "Button1")->click();
            });
            control<QAction>(windows.op.get(), "OProgramie")->trigger();
            QCOMPARE(opened, static_cast<QWidget *>(windows.about));
        }
        TFOprogramie w;
        auto *memo = control<QPlainTextEdit>(&w, "Memo1");
        auto *image = control<QLabel>(&w, "Image1");
        auto *link = control<QLabel>(&w, "LWebLink");
        auto *ok = control<QPushButton>(&w, "Button1");
        QCOMPARE(w.windowTitle(), QStringLiteral("  O programie..."));
        QCOMPARE(w.size(), QSize(671, 505));
        QCOMPARE(memo->geometry(), QRect(24, 8, 616, 328));
        QCOMPARE(image->geometry(), QRect(298, 351, 70, 68));
        QCOMPARE(link->geometry(), QRect(274, 425, 115, 23));
        QCOMPARE(ok->geometry(), QRect(276, 466, 111, 28));
        QVERIFY(memo->isReadOnly());

        const QStringList lines = memoLines(w);
        QCOMPARE(lines.size(), 18);
        QCOMPARE(lines[0], QStringLiteral("Zdaniomat - wersja 1.3"));
        QCOMPARE(lines[4], QStringLiteral("Program stworzony przez autora jako pomoc naukowa dla jego dziecka."));
        QCOMPARE(lines[15],
                 QStringLiteral("Autor nie ponosi odpowiedzialności za naruszenie przez użytkownika praw osób trzecich."));
        for (int n : {2, 4, 6, 7, 8, 9, 10, 11, 15, 17})
            QVERIFY2(lines[n - 1].isEmpty(), qPrintable(QStringLiteral("line %1 is empty").arg(n)));
        for (int n : {3, 12, 13, 14, 18})
            QVERIFY2(!lines[n - 1].trimmed().isEmpty(), qPrintable(QStringLiteral("line %1 has text").arg(n)));

        QCOMPARE(memo->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(memo->font().pixelSize(), 13);
        QCOMPARE(memo->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(link->font().pixelSize(), 19);
        QVERIFY(link->font().underline());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QVERIFY(!link->text().isEmpty());
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->font().bold());
        QCOMPARE(ok->font().pixelSize(), 11);
        QCOMPARE(ok->font().family(), QStringLiteral("MS Sans Serif"));
        // OK comes first in the tab order: it has the focus when the window
        // opens, and Tab goes on to the text.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ok));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(memo));
    }

    // The logo is a 150 x 150 palette picture among the program's
    // resources, shown scaled down to fit its place, keeping its shape.
    void logo()
    {
        const QImage stored(QStringLiteral(":/about/logo.png"));
        QCOMPARE(stored.size(), QSize(150, 150));
        QCOMPARE(stored.format(), QImage::Format_Indexed8);
        QVERIFY(stored.colorCount() <= 256);
        TFOprogramie w;
        auto *image = control<QLabel>(&w, "Image1");
        QCOMPARE(image->pixmap().size(), QSize(68, 68));
        QVERIFY(image->alignment() & Qt::AlignTop);
        QVERIFY(image->alignment() & Qt::AlignLeft);
    }

    // At every showing the window stands 8 right of and 37 below the
    // exercise window's top-left corner, and its first line names the
    // program and its version.
    void placedAndTitledAtEveryShowing()
    {
        QWidget exercise;
        exercise.resize(400, 300);
        exercise.show();
        QVERIFY(QTest::qWaitForWindowExposed(&exercise));
        TFOprogramie w(&exercise);
        const QList<QPoint> places = {QPoint(10, 10), QPoint(250, 140), QPoint(10, 10)};
        for (const QPoint &place : places) {
            exercise.move(place);
            QPoint seenAt;
            QString firstLine;
            bool modal = false;
            QVERIFY(runModal(w, [&] {
                seenAt = w.pos();
                firstLine = memoLines(w).first();
                modal = QApplication::activeModalWidget() == &w;
            }));
            QCOMPARE(seenAt, place + QPoint(8, 37));
            QCOMPARE(firstLine, QStringLiteral("Zdaniomat - wersja 1.3"));
            QVERIFY(modal);
            QVERIFY(w.isHidden());
        }
    }

    // The logo and the link do the same: the guide opens in the browser,
    // one log line is written, and the window stays open.
    void logoAndLinkOpenTheGuide_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("logo") << "Image1";
        QTest::newRow("link") << "LWebLink";
    }
    void logoAndLinkOpenTheGuide()
    {
        QFETCH(QString, control);
        TFOprogramie w;
        w.setGuidePath(guide);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *target = w.findChild<QWidget *>(control);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        const QUrl url = QUrl::fromLocalFile(guide);
        QCOMPARE(fake->openedUrls, QList<QUrl>{url});
        QVERIFY(fake->messages.isEmpty());
        QCOMPARE(g_aboutLog, QStringList{QStringLiteral("Path=QDesktopServices::openUrl Params=") + url.toString()});
        QVERIFY(!w.isHidden());
        // A press that is let go outside is no click.
        QTest::mousePress(target, Qt::LeftButton);
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(target->width() + 5, 2));
        QCOMPARE(fake->openedUrls.size(), 1);
    }

    // A failure to open the guide is reported in a message box, and the
    // window stays open until its OK is pressed.
    void failureIsReported_data()
    {
        QTest::addColumn<bool>("guideMissing");
        QTest::addColumn<int>("opened");
        QTest::newRow("browser does not start") << false << 1;
        QTest::newRow("guide not installed") << true << 0;
    }
    void failureIsReported()
    {
        QFETCH(bool, guideMissing);
        QFETCH(int, opened);
        TFOprogramie w;
        w.setGuidePath(guideMissing ? tmp.filePath(QStringLiteral("brak/przewodnik.html")) : guide);
        fake->openUrlResult = false;
        bool openAfterMessage = false;
        bool openAfterClick = false;
        fake->onMessage = [&](const zd::test::ShownMessage &) { openAfterMessage = !w.isHidden(); };
        QVERIFY(runModal(w, [&] {
            QTest::mouseClick(control<QLabel>(&w, "LWebLink"), Qt::LeftButton);
            openAfterClick = !w.isHidden();
        }));
        fake->onMessage = nullptr;
        QCOMPARE(fake->openedUrls.size(), opened);
        QCOMPARE(fake->messages.size(), 1);
        const zd::test::ShownMessage &m = fake->messages.first();
        QCOMPARE(m.caption, QStringLiteral("Zdaniomat"));
        QCOMPARE(m.icon, zd::MessageIcon::Stop);
        QVERIFY(!m.errorDialog);
        QVERIFY2(m.text.contains(QStringLiteral("przewodnik.html")), qPrintable(m.text));
        QVERIFY(openAfterMessage);
        QVERIFY(openAfterClick);
    }

    // The pointer over the logo or the link is a hand; off it, the default.
    void handCursorOverLogoAndLink_data() { logoAndLinkOpenTheGuide_data(); }
    void handCursorOverLogoAndLink()
    {
        QFETCH(QString, control);
        TFOprogramie w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *target = w.findChild<QWidget *>(control);
        QVERIFY(target);
        QTest::mouseMove(&w, QPoint(5, w.height() - 5));
        QVERIFY(!target->testAttribute(Qt::WA_SetCursor));
        QTest::mouseMove(target, target->rect().center());
        QTRY_VERIFY(target->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(target->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(&w, QPoint(5, w.height() - 5));
        QTRY_VERIFY(!target->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(target->cursor().shape(), Qt::ArrowCursor);
    }

    // The guide lies in share/zdaniomat beside the executable's folder; the
    // build lays it out so beside the built program.
    void whereTheGuideIs()
    {
        QCOMPARE(zd::guidePath(QStringLiteral("/opt/zd/bin")), QStringLiteral("/opt/zd/share/zdaniomat/przewodnik.html"));
        QCOMPARE(zd::guideUrl(QStringLiteral("/opt/zd/share/zdaniomat/przewodnik.html")),
                 QUrl(QStringLiteral("file:///opt/zd/share/zdaniomat/przewodnik.html")));
        TFOprogramie w;
        QCOMPARE(w.guidePath(), zd::guidePath(QCoreApplication::applicationDirPath()));
        QFile built(zd::guidePath(QStringLiteral(ZD_PROGRAM_DIR)));
        QVERIFY2(built.open(QIODevice::ReadOnly), qPrintable(built.fileName()));
        const QString page = QString::fromUtf8(built.readAll());
        QVERIFY(page.contains(QStringLiteral("<html")));
        QVERIFY(page.contains(QStringLiteral(".wav")));
    }

    // The installed exercise lies in libexec/zdaniomat, not in bin: the
    // guide of the same install is found from there too.
    void theInstalledExerciseFindsTheGuide()
    {
        const QString exerciseDir = tmp.filePath(QStringLiteral("prefix/libexec/zdaniomat"));
        const QString installed =
            QDir::cleanPath(exerciseDir + QLatin1Char('/') + QLatin1String(zd::GuideFromExercisePath));
        QVERIFY(QDir().mkpath(exerciseDir));
        QVERIFY(QDir().mkpath(QFileInfo(installed).path()));
        QVERIFY(QFile::copy(guide, installed));
        QCOMPARE(zd::guidePath(exerciseDir), installed);
    }
};

QTEST_MAIN(TestOprogramie)
#include "tst_about_window.moc"
