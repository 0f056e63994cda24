// "Czasy wyrazów" through the editor's real window: the dialog opens with
// the finder's timings (or the data file's when they are this recording's),
// a word's start dragged with the mouse, tapping along while the recording
// plays, OK writing the data file with its other keys kept, Anuluj
// writing nothing; and finding the timings of every recording at once.

#include "editor_fixture.h"
#include "fake_platform.h"
#include "photos.h"
#include "voice_take.h"
#include "wav.h"
#include "word_boundaries.h"
#include "word_timings_dialog.h"
#include "word_timings_view.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>

using namespace zd;
using namespace zd::test;

namespace {

const QString Pilka = QStringLiteral("To jest piłka.jpg");
const QString Slonce = QStringLiteral("Słońce świeci.jpg");
const QString KotPicture = QStringLiteral("Kot.jpg");
const QString Silence = QStringLiteral("Cisza w lesie.jpg");
const QString NoRecording = QStringLiteral("Dom ma czerwony dach.jpg");

QString stem(const QString &fileName)
{
    return fileName.chopped(4);
}

}  // namespace

class TestWordTimings : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    QString library;
    FakePlatformScope fake;
    RecordingDesk *desk = nullptr;
    EditorWindow *window = nullptr;

    QString path(const QString &fileName) const { return library + QLatin1Char('/') + fileName; }
    QString dataPath(const QString &picture) const { return path(stem(picture) + QStringLiteral(".json")); }

    Take recordingOf(const QString &picture) const
    {
        const auto sound = loadSound(path(stem(picture) + QStringLiteral(".wav")));
        return sound ? takeFromSound(*sound) : Take{};
    }

    WordTimings finderTimings(const QString &picture) const
    {
        const Take take = recordingOf(picture);
        return findWordBoundaries(take.samples, take.sampleRate, sentenceWords(picture)).value_or(WordTimings{});
    }

    std::optional<PictureExtras> dataOf(const QString &picture) const
    {
        QString error;
        return readPictureExtras(dataPath(picture), &error);
    }

    void writeData(const QString &picture, const QByteArray &json) { writeFile(dataPath(picture), json); }

    // Opens "Czasy wyrazów" for the picture and acts in it; the act must
    // close the dialog.
    void openTimings(const QString &picture, std::function<void(WordTimingsDialog *, WordTimingsView *)> act)
    {
        window->selectPicture(picture);
        auto *button = window->findChild<QPushButton *>(QStringLiteral("BCzasy"));
        QVERIFY(button->isEnabled());
        bool shown = false;
        whenDialogShows<WordTimingsDialog>([&](WordTimingsDialog *dialog) {
            shown = true;
            act(dialog, dialog->findChild<WordTimingsView *>(QStringLiteral("WykresNagrania")));
            if (dialog->isVisible())
                dialog->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(shown);
    }

    static QPushButton *button(QDialog *dialog, const char *name)
    {
        return dialog->findChild<QPushButton *>(QLatin1String(name));
    }
    static QPushButton *dialogButton(QDialog *dialog, QDialogButtonBox::StandardButton which)
    {
        return dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
    }
    // Space as the dialog gets it: on the control that has its focus.
    static void pressSpace(QDialog *dialog)
    {
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : static_cast<QWidget *>(dialog), Qt::Key_Space);
    }
    // A drag of a line of the view from its place by `dx` pixels.
    static void drag(WordTimingsView *view, int line, int dx)
    {
        const int y = view->height() / 3;
        const int x = view->xOf(view->lineMs(line));
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseMove(view, QPoint(x + dx / 2, y));
        QTest::mouseMove(view, QPoint(x + dx, y));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x + dx, y));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        useDataFolderIn(root);
    }

    void init()
    {
        library = root.filePath(QStringLiteral("Zasoby"));
        QDir(library).removeRecursively();
        QDir().mkpath(library);
        const QByteArray jpeg = jpegBytes(markedPicture(QSize(80, 60)));
        for (const QString &picture : {Pilka, Slonce, KotPicture, Silence, NoRecording})
            writeFile(path(picture), jpeg);
        for (const QString &picture : {Pilka, Slonce, KotPicture})
            QVERIFY(QFile::copy(QStringLiteral(ZD_SAMPLE_LIBRARY "/") + stem(picture) + QStringLiteral(".wav"),
                                path(stem(picture) + QStringLiteral(".wav"))));
        writeFile(path(stem(Silence) + QStringLiteral(".wav")),
                  encodeWav(Take{16000, std::vector<qint16>(16000, 0)}));
        fake->clear();
        desk = new RecordingDesk;
        window = showEditorOn(root, library, desk, QStringLiteral(ZD_SAMPLE_LIBRARY));
        QVERIFY(window->isVisible());
    }

    void cleanup()
    {
        delete window;
        window = nullptr;
        delete desk;
    }

    void onlyAPictureWithARecordingHasTimings_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("with a recording") << Pilka << true;
        QTest::newRow("without one") << NoRecording << false;
    }
    void onlyAPictureWithARecordingHasTimings()
    {
        QFETCH(QString, picture);
        QFETCH(bool, enabled);
        window->selectPicture(picture);
        QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("BCzasy"))->isEnabled(), enabled);
    }

    // Without timings of its own the dialog shows the finder's; "Znajdź
    // samodzielnie" brings them back after a change.
    void opensWithTheFindersTimings()
    {
        const WordTimings expected = finderTimings(Pilka);
        QCOMPARE(expected.words.size(), 3);
        WordTimings shown, dragged, foundAgain;
        openTimings(Pilka, [&](WordTimingsDialog *dialog, WordTimingsView *view) {
            shown = view->timings();
            // With ZD_TIMINGS_PICTURES naming a folder, the dialog is saved
            // there to be looked at.
            if (const QString folder = qEnvironmentVariable("ZD_TIMINGS_PICTURES"); !folder.isEmpty())
                dialog->grab().save(folder + QStringLiteral("/czasy-wyrazow.png"));
            drag(view, 2, 60);
            dragged = view->timings();
            QTest::mouseClick(button(dialog, "BZnajdz"), Qt::LeftButton);
            foundAgain = view->timings();
        });
        QCOMPARE(shown, expected);
        QVERIFY(dragged != expected);
        QCOMPARE(foundAgain, expected);
        QVERIFY(!QFile::exists(dataPath(Pilka)));
    }

    // A word's start dragged to the right; dragged far to the left it
    // pushes the word before it, which keeps its least length. OK writes
    // the timings shown, and the data file keeps its other keys.
    void aDraggedStartIsSaved()
    {
        writeData(Pilka, R"({"format": "zdaniomat-obrazek", "version": 1, "extraWords": ["pies"], "zPrzyszlosci": 7})");
        window->library().refresh();
        const WordTimings found = finderTimings(Pilka);
        WordTimings afterRight, afterLeft, accepted;
        int expectedStart = 0;
        openTimings(Pilka, [&](WordTimingsDialog *dialog, WordTimingsView *view) {
            const int x = view->xOf(view->lineMs(2));
            expectedStart = view->msAt(x + 50);
            drag(view, 2, 50);
            afterRight = view->timings();
            drag(view, 2, -view->width());
            afterLeft = view->timings();
            drag(view, 2, 50);
            accepted = dialog->timings();
            QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QVERIFY(expectedStart > found.words.at(1).startMs);
        QCOMPARE(afterRight.words.at(1).startMs, expectedStart);
        QCOMPARE(afterRight.words.at(0), found.words.at(0));
        QCOMPARE(afterRight.words.at(2), found.words.at(2));
        QCOMPARE(afterLeft.words.at(0), (WordSpan{0, WordTimingsView::MinWordMs}));
        QCOMPARE(afterLeft.words.at(1).startMs, WordTimingsView::MinWordMs);

        const auto data = dataOf(Pilka);
        QVERIFY(data);
        QCOMPARE(data->wordTimings, std::optional<WordTimings>(accepted));
        QCOMPARE(data->wordTimings->recordingMs, int(recordingOf(Pilka).durationMs()));
        QCOMPARE(data->extraWords, QStringList{QStringLiteral("pies")});
        QCOMPARE(data->unknown.value(QLatin1String("zPrzyszlosci")).toInt(), 7);
        QVERIFY(desk->messages.isEmpty());
    }

    // While the recording plays, Space (or "Teraz!") marks the start of the
    // next word at the moment it is pressed, the word before ending there;
    // after the last word's start it marks that word's end.
    void tappingAlongSetsTheStarts()
    {
        const QList<int> taps{100, 420, 900, 1400};
        WordTimings tapped;
        bool playing = false, tapButtonEnabled = false;
        int stopsBefore = 0;
        openTimings(Pilka, [&](WordTimingsDialog *dialog, WordTimingsView *) {
            fake->ticks = 50000;
            QTest::mouseClick(button(dialog, "BOdtworz"), Qt::LeftButton);
            playing = dialog->isPlaying();
            tapButtonEnabled = button(dialog, "BTeraz")->isEnabled();
            for (qsizetype i = 0; i < taps.size(); ++i) {
                fake->ticks = 50000 + quint64(taps.at(i));
                if (i == 1)
                    QTest::mouseClick(button(dialog, "BTeraz"), Qt::LeftButton);
                else
                    pressSpace(dialog);
            }
            tapped = dialog->timings();
            stopsBefore = fake->soundVoice.stops;
            QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QVERIFY(playing);
        QVERIFY(tapButtonEnabled);
        QCOMPARE(fake->soundVoice.played.size(), 1);
        const Take take = recordingOf(Pilka);
        QCOMPARE(fake->soundVoice.played.first().samples,
                 QByteArray(reinterpret_cast<const char *>(take.samples.data()), qsizetype(take.samples.size() * 2)));
        // OK while it played stopped it.
        QCOMPARE(fake->soundVoice.stops, stopsBefore + 1);
        QCOMPARE(tapped.words, (QList<WordSpan>{{100, 420}, {420, 900}, {900, 1400}}));
        QCOMPARE(dataOf(Pilka)->wordTimings, std::optional<WordTimings>(tapped));
    }

    // Anuluj writes nothing, whatever was changed; an old data file stays
    // as it was.
    void cancelWritesNothing()
    {
        const QByteArray old = R"({"format": "zdaniomat-obrazek", "version": 1, "extraWords": ["pies"]})";
        writeData(Slonce, old);
        window->library().refresh();
        for (const QString &picture : {Pilka, Slonce}) {
            bool changed = false;
            openTimings(picture, [&](WordTimingsDialog *dialog, WordTimingsView *view) {
                const WordTimings before = view->timings();
                drag(view, 2, 40);
                QTest::mouseClick(button(dialog, "BOdtworz"), Qt::LeftButton);
                fake->ticks += 300;
                pressSpace(dialog);
                changed = view->timings() != before;
                QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
            });
            QVERIFY(changed);
        }
        QVERIFY(!QFile::exists(dataPath(Pilka)));
        QCOMPARE(readFile(dataPath(Slonce)), old);
        QVERIFY(desk->messages.isEmpty());
    }

    // Timings of this recording are shown as saved; timings of another
    // take (another length) are not, and the finder's are.
    void savedTimingsAreShownWhenTheyAreThisRecordings_data()
    {
        QTest::addColumn<int>("lengthOffMs");
        QTest::addColumn<bool>("savedShown");
        QTest::newRow("this recording") << 0 << true;
        QTest::newRow("within the slack") << WordTimingsLengthSlackMs << true;
        QTest::newRow("another take") << 400 << false;
    }
    void savedTimingsAreShownWhenTheyAreThisRecordings()
    {
        QFETCH(int, lengthOffMs);
        QFETCH(bool, savedShown);
        const int length = int(recordingOf(Slonce).durationMs()) + lengthOffMs;
        const WordTimings saved{length, {{10, 500}, {600, 1200}}};
        PictureExtras extras;
        extras.wordTimings = saved;
        writeData(Slonce, serializePictureExtras(extras));
        window->library().refresh();
        WordTimings shown;
        openTimings(Slonce, [&](WordTimingsDialog *, WordTimingsView *view) { shown = view->timings(); });
        QCOMPARE(shown, savedShown ? saved : finderTimings(Slonce));
    }

    // Every recording without timings of its own gets the finder's; those
    // with timings stay as they are, a silent one is named in the report.
    void findsTheTimingsOfEveryRecording()
    {
        writeData(KotPicture, R"({"format": "zdaniomat-obrazek", "version": 1, "extraWords": ["pies"]})");
        PictureExtras own;
        own.wordTimings = WordTimings{int(recordingOf(Slonce).durationMs()), {{0, 700}, {800, 1500}}};
        writeData(Slonce, serializePictureExtras(own));
        const QByteArray slonce = readFile(dataPath(Slonce));
        window->library().refresh();

        QAction *action = window->findChild<QAction *>(QStringLiteral("AZnajdzCzasy"));
        QVERIFY(action && action->isEnabled());
        action->trigger();

        QCOMPARE(desk->messages.size(), 1);
        const QString report = desk->messages.first();
        QVERIFY2(report.contains(QStringLiteral("Znaleziono czasy wyrazów w 2 nagraniach.")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("„Cisza w lesie”")), qPrintable(report));
        QVERIFY(!report.contains(QStringLiteral("Słońce")));
        QCOMPARE(desk->kinds, QList<MessageKind>{MessageKind::Partial});  // found, but not in all
        QCOMPARE(dataOf(Pilka)->wordTimings, std::optional<WordTimings>(finderTimings(Pilka)));
        QCOMPARE(dataOf(KotPicture)->wordTimings, std::optional<WordTimings>(finderTimings(KotPicture)));
        QCOMPARE(dataOf(KotPicture)->extraWords, QStringList{QStringLiteral("pies")});
        QCOMPARE(readFile(dataPath(Slonce)), slonce);
        QVERIFY(!QFile::exists(dataPath(Silence)));
        QVERIFY(!QFile::exists(dataPath(NoRecording)));

        // Again: nothing left to find but the silent one.
        desk->messages.clear();
        desk->kinds.clear();
        action->trigger();
        QCOMPARE(desk->messages.size(), 1);
        QVERIFY2(desk->messages.first().contains(QStringLiteral("„Cisza w lesie”")), qPrintable(desk->messages.first()));
        QVERIFY(!desk->messages.first().contains(QStringLiteral("Znaleziono")));
        QCOMPARE(desk->kinds, QList<MessageKind>{MessageKind::Failure});

        // Without the silent one, every recording has its timings: all well.
        QVERIFY(QFile::remove(path(Silence)));
        QVERIFY(QFile::remove(path(stem(Silence) + QStringLiteral(".wav"))));
        window->library().refresh();
        desk->messages.clear();
        desk->kinds.clear();
        action->trigger();
        QCOMPARE(desk->messages, QStringList{QStringLiteral("Wszystkie nagrania mają już czasy wyrazów.")});
        QCOMPARE(desk->kinds, QList<MessageKind>{MessageKind::Success});
    }
};

QTEST_MAIN(TestWordTimings)
#include "tst_word_timings.moc"
