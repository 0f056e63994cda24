// The benchmarks that run inside one process, under the offscreen platform:
//
//   load/...     a library picture to the fitted picture, by the program's
//                path, by the naive path (full decode, then a smooth
//                scale) and by the floor (the image reader's scaled decode)
//   next/...     a click on "--------->" until the new picture is on the
//                screen, with the next picture made ready ahead (the
//                program's usual case), with nothing made ready, and while
//                it is still being made ready; and the floor for the same
//                files
//   folder/...   the folder check of 10,000 pictures in the settings window
//                until the window shows them, against a bare QDir listing
//   editor/...   the exercise editor adding 20 phone photos of 24 MP in a
//                row (made upright, scaled, encoded and written into the
//                library), per photo, against a bare decode and encode of
//                the same photos
//
// With ZD_BENCH_BIG_SCREEN=1 (on an offscreen screen of the size to
// measure, QT_QPA_PLATFORM=offscreen:configfile=...) the process measures
// the big screen instead: the exercise window full screen, and
//   big/load/... a 24 MP photo decoded at the size the big screen shows
//                it, by the program's path and by the floor
//   big/next/... the click to the next 24 MP picture on the big screen,
//                decoded ahead, and the floor for the same files at that size
//
// The windows are the program's own, created in the program's order and
// connected as it connects them, with the large picture library as
// "Zasoby"; only dialogs and audio are left out (bench_platform.h).

#include "bench_platform.h"
#include "fixtures.h"
#include "library.h"
#include "photo.h"
#include "frame.h"
#include "picture_loader.h"
#include "program_windows.h"
#include "timage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

using namespace zd;
using namespace zd::bench;

namespace {

Fixtures g_fixtures;
// The picture area's size in device pixels: the designed window's, or the
// big screen's (measured on its window).
QSize kBox(kBoxWidth, kBoxHeight);
const bool g_bigScreen = qEnvironmentVariableIntValue("ZD_BENCH_BIG_SCREEN") == 1;

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Runs the event loop until `done` or the timeout; false on the timeout.
bool runUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!done())
            QThread::usleep(200);
    }
    return true;
}

void drainEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// ---------------------------------------------------------------------------
// 1. Picture load

void loadProgram(benchmark::State &state, int megapixels)
{
    const QString path = g_fixtures.photo(megapixels);
    for (auto _ : state) {
        const QImage image = loadPicture(path, kBox);
        if (image.isNull())
            state.SkipWithError("the picture did not load");
        benchmark::DoNotOptimize(image.constBits());
    }
}

void loadNaive(benchmark::State &state, int megapixels)
{
    const QString path = g_fixtures.photo(megapixels);
    // A full 48 MP decode (192 MB) is past Qt's default limit of 128 MB for
    // one image: the naive path cannot load such a photo at all unless the
    // limit is lifted, which it is here to time it.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0);
    for (auto _ : state) {
        QImage full;
        if (!full.load(path))
            state.SkipWithError("the picture did not load");
        const QImage image =
            full.scaled(fittedPictureSize(full.size(), kBox), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(image.constBits());
    }
    QImageReader::setAllocationLimit(limit);
}

QImage floorDecode(const QString &path)
{
    QImageReader reader(path);
    reader.setScaledSize(fittedPictureSize(reader.size(), kBox));
    return reader.read();
}

void loadFloor(benchmark::State &state, int megapixels)
{
    const QString path = g_fixtures.photo(megapixels);
    for (auto _ : state) {
        const QImage image = floorDecode(path);
        if (image.isNull())
            state.SkipWithError("the picture did not load");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// ---------------------------------------------------------------------------
// The program's windows

QuietPlatform g_platform;
// Made by the first benchmark that needs them.
ProgramWindows *g_windows = nullptr;

ProgramWindows &programWindows()
{
    if (g_windows)
        return *g_windows;
    const QString home = g_fixtures.largeLibraryHome();
    if (!QDir::setCurrent(home)) {
        std::fprintf(stderr, "cannot go to %s\n", qPrintable(home));
        std::exit(2);
    }
    g_windows = new ProgramWindows;
    TFOperacje *w = &g_windows->exercise;
    // Pictures may repeat, so the six pictures last for any number of clicks.
    control<QCheckBox>(g_windows->settings, "CBNoRepeat")->setChecked(false);
    if (g_bigScreen)
        control<QCheckBox>(g_windows->settings, "CBDuzyEkran")->setChecked(true);
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) {
        std::fprintf(stderr, "the exercise window was not shown\n");
        std::exit(2);
    }
    drainEvents();
    return *g_windows;
}

TFOperacje *exerciseWindow() { return &programWindows().exercise; }

// Watches the picture area's paints: the picture last painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(TImage *image) : m_image(image) { image->installEventFilter(this); }
    qint64 painted = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_image && event->type() == QEvent::Paint)
            painted = m_image->picture().cacheKey();
        return false;
    }

private:
    TImage *m_image;
};

// ---------------------------------------------------------------------------
// 2. Next exercise

enum class NextCase { Ready, NothingAhead, StillDecoding };

void nextExercise(benchmark::State &state, NextCase which)
{
    TFOperacje *w = exerciseWindow();
    TImage *const picture = control<TImage>(w, "Image1");
    QPushButton *const next = control<QPushButton>(w, "BDalej");
    PicturePrefetch &ahead = nextPictureOf(*w);
    PaintWatch paints(picture);
    Clock::time_point frameEnd;
    qint64 frameShows = -1;
    qint64 wanted = -2;
    FrameWatch frames(w, [&] {
        if (paints.painted == wanted) {
            frameEnd = Clock::now();
            frameShows = wanted;
        }
    });
    const QPoint button = next->mapTo(w, next->rect().center());

    for (auto _ : state) {
        // The child's time with the exercise.
        if (which == NextCase::Ready) {
            if (!runUntil([&ahead] { return ahead.ready(); })) {
                state.SkipWithError("the next picture was never made ready");
                break;
            }
            drainEvents();
        } else if (which == NextCase::NothingAhead) {
            drainEvents();
            ahead.clear();
        }
        // StillDecoding: the click comes at once, the previous frame just drawn.
        next->setEnabled(true);  // as after a solved sentence
        const qint64 before = picture->picture().cacheKey();
        wanted = -2;
        frameShows = -1;

        const Clock::time_point click = Clock::now();
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, button);
        wanted = picture->picture().cacheKey();
        if (wanted == before || picture->picture().isNull()) {
            state.SkipWithError("the click showed no new picture");
            break;
        }
        // The frame may have been drawn by the click's own event processing.
        if (paints.painted == wanted && frameShows != wanted)
            frameShows = wanted, frameEnd = Clock::now();
        if (!runUntil([&] { return frameShows == wanted; })) {
            state.SkipWithError("the new picture was never drawn");
            break;
        }
        state.SetIterationTime(seconds(click, frameEnd));
        if (which == NextCase::StillDecoding)
            QCoreApplication::processEvents();  // the next decoding starts
    }
    drainEvents();
}

void nextFloor(benchmark::State &state)
{
    const QStringList names = libraryNames();
    int i = 0;
    for (auto _ : state) {
        const QImage image = floorDecode(g_fixtures.largeLibrary() + QLatin1Char('/') + names[i++ % names.size()]);
        if (image.isNull())
            state.SkipWithError("the picture did not load");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// ---------------------------------------------------------------------------
// 4. Folder check

void folderCheck(benchmark::State &state, bool untilShown)
{
    ProgramWindows &windows = programWindows();
    nextPictureOf(windows.exercise).waitForDone();  // nothing else running
    TFParametry *s = windows.settings;
    QLineEdit *const folderEdit = control<QLineEdit>(s, "DEKatalog");
    const QListWidget *const shownList = control<QListWidget>(s, "ListBox1");
    const QString library = folderEdit->text();
    if (untilShown && s->isHidden()) {
        s->show();  // as when the folder is chosen in the open settings window
        if (!QTest::qWaitForWindowExposed(s)) {
            state.SkipWithError("the settings window was not shown");
            return;
        }
    }
    Clock::time_point frameEnd;
    bool framed = false;
    FrameWatch frames(s, [&] {
        frameEnd = Clock::now();
        framed = true;
    });
    drainEvents();
    int which = 0;
    for (auto _ : state) {
        const QString folder = g_fixtures.manyPictures(which);
        which = 1 - which;
        framed = false;
        const Clock::time_point start = Clock::now();
        folderEdit->setText(folder);
        Clock::time_point end = Clock::now();
        if (untilShown) {
            if (!runUntil([&] { return framed; })) {
                state.SkipWithError("the settings window never showed the folder");
                break;
            }
            end = frameEnd;
        }
        if (windows.pictures.count() != 10000 || shownList->count() != 10000) {
            state.SkipWithError("the folder check did not list 10,000 pictures");
            break;
        }
        state.SetIterationTime(seconds(start, end));
    }
    // The exercise window's library again, as the other benchmarks had it.
    folderEdit->setText(library);
    s->hide();
    drainEvents();
}

void folderListing(benchmark::State &state)
{
    int which = 0;
    for (auto _ : state) {
        const QStringList names =
            QDir(g_fixtures.manyPictures(which)).entryList({QStringLiteral("*.jpg")}, QDir::Files);
        which = 1 - which;
        if (names.size() != 10000)
            state.SkipWithError("the listing did not give 10,000 pictures");
        benchmark::DoNotOptimize(names.constData());
    }
}

// The directory iterator that QDir::entryList lists with, taken directly.
void folderIterator(benchmark::State &state)
{
    int which = 0;
    for (auto _ : state) {
        QStringList names;
        QDirIterator it(g_fixtures.manyPictures(which), {QStringLiteral("*.jpg")}, QDir::Files);
        while (it.hasNext()) {
            it.next();
            names.append(it.fileName());
        }
        which = 1 - which;
        if (names.size() != 10000)
            state.SkipWithError("the listing did not give 10,000 pictures");
        benchmark::DoNotOptimize(names.constData());
    }
}

// ---------------------------------------------------------------------------
// 7. The editor adding photos

constexpr int kPhotosAdded = 20;

// Twenty 24 MP photos: the large library's and the single 24 MP photo, in turn.
QStringList phonePhotos()
{
    QStringList sources;
    const QString library = g_fixtures.largeLibrary();
    for (const QString &name : libraryNames())
        sources.append(library + QLatin1Char('/') + name);
    sources.append(g_fixtures.photo(24));
    QStringList photos;
    for (int i = 0; i < kPhotosAdded; ++i)
        photos.append(sources[i % sources.size()]);
    return photos;
}

// Each iteration adds the twenty photos to an empty library; the time is
// the time per photo.
void editorAdd(benchmark::State &state)
{
    const QStringList photos = phonePhotos();
    for (auto _ : state) {
        QTemporaryDir folder;
        ExerciseLibrary library;
        library.open(folder.path());
        const auto start = Clock::now();
        for (int i = 0; i < photos.size(); ++i) {
            if (!library.addPhoto(photos[i], QStringLiteral("Zdjęcie numer %1").arg(i + 1)).ok())
                state.SkipWithError("a photo was not added");
        }
        state.SetIterationTime(seconds(start, Clock::now()) / photos.size());
        // How large the stored photos are, on average.
        qint64 bytes = 0;
        for (const QFileInfo &file : QDir(folder.path()).entryInfoList(QDir::Files))
            bytes += file.size();
        state.counters["stored_kB"] = double(bytes) / photos.size() / 1024.0;
    }
}

QByteArray encodeJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(PictureQuality);
    writer.write(image);
    return bytes;
}

// The bare work on the same photos: a full decode and an encode of the
// result, scaled down first (`scaled`) or not at all.
void editorBare(benchmark::State &state, bool scaled)
{
    const QStringList photos = phonePhotos();
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const QString &path : photos) {
            QImage image(path);
            if (image.isNull())
                state.SkipWithError("the photo did not load");
            if (scaled)
                image = image.scaled(MaxPictureSide, MaxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            benchmark::DoNotOptimize(encodeJpeg(image).constData());
        }
        state.SetIterationTime(seconds(start, Clock::now()) / photos.size());
    }
}

void registerBigScreen()
{
    using benchmark::kMillisecond;
    // The picture area as the big screen lays it out.
    const TImage *area = control<TImage>(exerciseWindow(), "Image1");
    kBox = area->size() * area->devicePixelRatioF();
    std::printf("big screen: picture area %dx%d device pixels\n", kBox.width(), kBox.height());
    benchmark::RegisterBenchmark("big/load/program/24mp", loadProgram, 24)->Unit(kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("big/load/floor/24mp", loadFloor, 24)->Unit(kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("big/next/ready/24mp", nextExercise, NextCase::Ready)
        ->Unit(kMillisecond)->UseManualTime()->Iterations(20);
    benchmark::RegisterBenchmark("big/next/floor/24mp", nextFloor)->Unit(kMillisecond)->UseRealTime();
}

void registerAll()
{
    using benchmark::kMillisecond;
    if (g_bigScreen) {
        registerBigScreen();
        return;
    }
    for (int mp : kPhotoMegapixels) {
        const std::string size = std::to_string(mp) + "mp";
        benchmark::RegisterBenchmark(("load/program/" + size).c_str(), loadProgram, mp)->Unit(kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("load/naive/" + size).c_str(), loadNaive, mp)->Unit(kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("load/floor/" + size).c_str(), loadFloor, mp)->Unit(kMillisecond)->UseRealTime();
    }
    benchmark::RegisterBenchmark("next/ready/24mp", nextExercise, NextCase::Ready)
        ->Unit(kMillisecond)->UseManualTime()->Iterations(20);
    benchmark::RegisterBenchmark("next/nothing-ahead/24mp", nextExercise, NextCase::NothingAhead)
        ->Unit(kMillisecond)->UseManualTime()->Iterations(10);
    benchmark::RegisterBenchmark("next/still-decoding/24mp", nextExercise, NextCase::StillDecoding)
        ->Unit(kMillisecond)->UseManualTime()->Iterations(10);
    benchmark::RegisterBenchmark("next/floor/24mp", nextFloor)->Unit(kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("folder/check-until-shown/10000", folderCheck, true)
        ->Unit(kMillisecond)->UseManualTime()->Iterations(20);
    benchmark::RegisterBenchmark("folder/check/10000", folderCheck, false)
        ->Unit(kMillisecond)->UseManualTime()->Iterations(20);
    benchmark::RegisterBenchmark("folder/qdir-listing/10000", folderListing)->Unit(kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("folder/qdir-iterator/10000", folderIterator)->Unit(kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("editor/add-photo/24mp", editorAdd)->Unit(kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark("editor/bare-decode-encode/24mp", editorBare, false)
        ->Unit(kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark("editor/decode-scale-encode/24mp", editorBare, true)
        ->Unit(kMillisecond)->UseManualTime()->Iterations(1);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zd::installPlatform(&g_platform);
    g_fixtures = prepareFixtures();
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(nullptr);
    // The windows are left as the program leaves them: to the end of the process.
    std::_Exit(0);
}
