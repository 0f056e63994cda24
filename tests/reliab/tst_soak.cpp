// A long session: two thousand exercises through the real windows, as a
// child and an adult would go through them in an hour and more: words
// dragged in the right order and in wrong ones, reshuffles, skips, the
// hints, the settings changed (letter size, typeface, folder). Built with
// AddressSanitizer it proves that nothing is touched out of bounds and
// nothing leaks, and the heap in use after the last exercise must be within
// 5 % of what it was halfway; built plainly, the resident memory after the
// last exercise must be within 5 % of what it was after the hundredth.
//
// Not part of the test suite: tools/soak.sh builds and runs it both ways.
// ZD_SOAK_EXERCISES sets the number of exercises (default 2000);
// ZD_SOAK_PROFILE, in the sanitizer build, adds the live heap by allocating
// stack to the memory reports after exercise 100, halfway and at the end.

#include "fake_platform.h"
#include "hostile_files.h"
#include "program.h"
#include "sentence.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <sndfile.h>

#ifdef __SANITIZE_ADDRESS__
// From the sanitizer's runtime (its header is not installed with gcc).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_print_memory_profile(std::size_t, std::size_t);
extern "C" void __asan_print_accumulated_stats();
#endif

namespace {
// The bytes the program holds on the heap right now, where the sanitizer
// counts them (its own bookkeeping is not in it); -1 elsewhere.
double heapMiB()
{
#ifdef __SANITIZE_ADDRESS__
    return double(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    return -1;
#endif
}

// Where the memory is, after exercise `n`, as far as the sanitizer can
// tell: its own books (the allocation stacks it keeps, its allocator's
// regions, the quarantine) and, with ZD_SOAK_PROFILE set, the program's
// live heap by the stack that allocated it.
void reportMemory([[maybe_unused]] int n)
{
#ifdef __SANITIZE_ADDRESS__
    fprintf(stderr, "== the sanitizer's memory after exercise %d\n", n);
    __asan_print_accumulated_stats();
    if (qEnvironmentVariableIsSet("ZD_SOAK_PROFILE"))
        __sanitizer_print_memory_profile(100, 200);
#endif
}
}  // namespace

using namespace zd;
using namespace zd::test;
namespace h = zd::hostile;

class TestSoak : public QObject {
    Q_OBJECT
    FakePlatformScope fake;

private slots:
    void soak();
};

void TestSoak::soak()
{
    const int exercises = qEnvironmentVariableIsSet("ZD_SOAK_EXERCISES")
                              ? qEnvironmentVariableIntValue("ZD_SOAK_EXERCISES")
                              : 2000;
    QVERIFY(exercises >= 100);
    std::mt19937 gen(20261215);

    Program p(*fake);
    // The sample library as the working directory's "Zasoby", and a second
    // library with a few broken files among its pictures.
    for (const QFileInfo &f : QDir(QStringLiteral(ZD_SAMPLE_LIBRARY)).entryInfoList(QDir::Files))
        QVERIFY(QFile::copy(f.filePath(), p.zasoby + QLatin1Char('/') + f.fileName()));
    const QString other = p.work + QStringLiteral("/Inne obrazki");
    QDir().mkpath(other);
    const QStringList sentences = {
        QStringLiteral("Mama czyta książkę"), QStringLiteral("Pies biega po ogrodzie"),
        QStringLiteral("Żaba skacze"), QStringLiteral("3 + 4 = 7"),
        QStringLiteral("Babcia piecze bardzo smaczne ciasto z jabłkami"), QStringLiteral("Lato"),
    };
    for (int i = 0; i < sentences.size(); ++i) {
        QVERIFY(h::writeFile(other + QLatin1Char('/') + sentences[i] + QStringLiteral(".jpg"),
                             h::jpeg(QSize(640, 480), {.progressive = i % 2 == 1, .orientation = i % 3 ? 0 : 6})));
        QVERIFY(h::writeFile(other + QLatin1Char('/') + sentences[i] + QStringLiteral(".wav"),
                             h::wav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 1.0 + i * 0.3, 300 + 50 * i)));
    }
    QVERIFY(h::writeFile(other + QStringLiteral("/Pusty obrazek.jpg"), QByteArray()));
    QVERIFY(h::writeFile(other + QStringLiteral("/Zepsuty obrazek.jpg"), h::garbage(3000, 1)));
    const QStringList folders = {p.zasoby, other};

    QVERIFY(p.start());
    // Pictures may repeat, so the session never runs out of them.
    p.inSettings([](TFParametry *s) { control<QCheckBox>(s, "CBNoRepeat")->setChecked(false); });

    auto radio = [&](const char *name) { return control<QRadioButton>(p.par, name); };
    QRadioButton *const sizes[] = {radio("RBSmall"), radio("RBMedium"), radio("RBBig")};
    QRadioButton *const faces[] = {radio("RBDefault"), radio("RBArial"), radio("RBArialBlack"),
                                   radio("RBCenturyGothic"), radio("RBVerdana")};
    int folder = 0;
    double after100 = 0, heapAfter100 = 0, heapHalfway = 0;
    // The memory is compared in the same state: the sample library, medium
    // letters, the default typeface, one of its pictures on show.
    auto settle = [&] {
        folder = 0;
        p.inSettings([&](TFParametry *s) {
            control<QRadioButton>(s, "RBMedium")->click();
            control<QRadioButton>(s, "RBDefault")->click();
            control<QLineEdit>(s, "DEKatalog")->setText(folders[0]);
        });
        p.next();
        fake->soundVoice.played.clear();
        fake->beepVoice.played.clear();
        QTest::qWait(50);
    };
    int solved = 0, wrong = 0, reshuffles = 0, settings = 0, folderChanges = 0;

    for (int n = 1; n <= exercises; ++n) {
        const QString name = p.currentPicture();
        QVERIFY2(!name.isEmpty(), qPrintable(QString::number(n)));
        QCOMPARE(p.wordCount(), int(splitSentence(name).size()));
        const int roll = int(gen() % 100);

        if (roll < 10) {
            p.hint();
            p.hint();
        }
        if (roll % 7 == 0)
            p.speak();
        if (roll % 3 == 0) {
            p.reshuffle();
            ++reshuffles;
        }
        if (roll % 4 == 1 && p.wordCount() >= 2) {
            p.wrongOrder(gen);
            QVERIFY(!p.op->round().solved());
            ++wrong;
            p.reshuffle();
        }
        if (roll < 45) {
            QVERIFY2(p.solve(), qPrintable(name + QStringLiteral(": ") + p.describe()));
            ++solved;
        }

        // How this exercise ends and the next one starts.
        if (roll >= 90) {
            // The settings window: letter size and typeface, now and then
            // another folder; OK starts the next exercise after a folder change.
            const bool changeFolder = roll >= 96;
            QRadioButton *size = sizes[gen() % 3];
            QRadioButton *face = faces[gen() % 5];
            if (changeFolder)
                folder = 1 - folder;
            const QString target = folders[folder];
            p.inSettings([&](TFParametry *s) {
                size->click();
                face->click();
                if (changeFolder)
                    control<QLineEdit>(s, "DEKatalog")->setText(target);
            });
            ++settings;
            if (changeFolder)
                ++folderChanges;
            else
                p.next();
        } else if (roll % 2 == 0) {
            p.skip();
        } else {
            p.next();
        }
        QVERIFY2(fake->messages.isEmpty(), qPrintable(fake->messages.value(0).text));
        QVERIFY(fake->exitCodes.isEmpty());
        // What the recording platform keeps of the sounds is the test's,
        // not the program's.
        fake->soundVoice.played.clear();
        fake->beepVoice.played.clear();

        if (n == 100) {
            settle();
            after100 = residentMiB();
            heapAfter100 = heapMiB();
            reportMemory(n);
        }
        if (n == exercises / 2) {
            settle();
            heapHalfway = heapMiB();
            reportMemory(n);
        }
        if (n % 250 == 0) {
            if (heapMiB() >= 0)
                qInfo("exercise %d: resident %.1f MiB, heap in use %.2f MiB", n, residentMiB(), heapMiB());
            else
                qInfo("exercise %d: resident %.1f MiB", n, residentMiB());
        }
    }
    settle();
    const double atEnd = residentMiB();
    const double heapAtEnd = heapMiB();
    reportMemory(exercises);
    qInfo("%d exercises: %d solved, %d wrong orders, %d reshuffles, %d visits to the settings, "
          "%d folder changes",
          exercises, solved, wrong, reshuffles, settings, folderChanges);
    qInfo("resident memory after exercise 100: %.1f MiB, after exercise %d: %.1f MiB (%+.1f %%)", after100,
          exercises, atEnd, 100.0 * (atEnd - after100) / after100);
#ifdef __SANITIZE_ADDRESS__
    // Under the sanitizer the resident figure also holds the sanitizer's own
    // books, above all the allocation stacks it records. It never forgets
    // one, and it keeps meeting new ones while the program repeats the same
    // steps (the libraries are built without frame pointers, and their
    // stacks come out with stray frames that make them look new): some
    // sixty thousand more every thousand exercises, 3 MB at exercise 100
    // and 12 MB at 2,000 (the statistics printed above show it). The plain
    // build holds the resident memory to 5 %. Here the heap in use, the
    // program's own memory counted exactly, must not grow in the second
    // half. (It moves between about 5.5 and
    // 6.5 MB with the pictures in hand, the one shown and the one decoded
    // ahead, and with the glyphs Qt has cached for the letter sizes and
    // typefaces met so far.)
    qInfo("heap in use after exercise 100: %.2f MiB, after exercise %d: %.2f MiB, after exercise %d: %.2f MiB "
          "(%+.1f %% over the second half)",
          heapAfter100, exercises / 2, heapHalfway, exercises, heapAtEnd,
          100.0 * (heapAtEnd - heapHalfway) / heapHalfway);
    QVERIFY2(heapAtEnd <= heapHalfway * 1.05, "the heap in use grew by more than 5 % over the second half");
#else
    Q_UNUSED(heapAtEnd)
    Q_UNUSED(heapAfter100)
    Q_UNUSED(heapHalfway)
    QVERIFY2(atEnd <= after100 * 1.05, "resident memory grew by more than 5 %");
#endif
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
