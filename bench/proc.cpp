// The plain harness: whole processes timed and weighed from outside, and
// the report that puts every figure into one table.
//
//   zd_bench_proc startup OUT.json RUNS WORKDIR LARGE_WORKDIR APP MINIMAL
//       starts the program (APP, in WORKDIR and in LARGE_WORKDIR) and the
//       minimal Qt program (MINIMAL, with and without a line of text) RUNS
//       times each, taking turns; each run's time is from the start of the
//       process to its end, right after its first frame
//   zd_bench_proc memory OUT.json RUNS EXERCISES CYCLE LARGE_HOME SMALL_HOME
//       runs CYCLE EXERCISES in both working folders, RUNS times each,
//       taking turns, and notes each run's peak resident memory
//   zd_bench_proc report BENCH.json SOUND.json STARTUP.json MEMORY.json
//       prints the table of the six figures (Markdown) from the medians

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Ends the harness itself with a message on stderr and exit code 2. As it does not return, the
// code after a failed check can rely on that check, and a function may end in fail() without a
// return value. The forked child in runProcess does not come here; it leaves by _exit.
[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "zd_bench_proc: %s\n", qPrintable(what));
    std::exit(2);
}

// Read from the monotonic clock, which setting the wall clock does not move, so a value means
// something only as a difference from another one. 2 s and 500,000,000 ns give 2500.0.
double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// What one finished child process cost: wall time from before its fork to after its end was
// collected, and its peak resident memory.
struct Run {
    double ms = 0;
    double peakMb = 0;
};

// Runs the program in the folder, with the environment's settings and the
// given ones on top, its output thrown away; fails unless it ends with code 0.
Run runProcess(const QString &program, const QStringList &args, const QString &workdir,
               const QList<QPair<QByteArray, QByteArray>> &env = {})
{
    // storage owns the bytes that argv points into, so it has to live until execv. The program's
    // own path is the first element, as argv[0].
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString &a : args)
        storage.push_back(a.toLocal8Bit());
    // execv wants writable char pointers, hence data() on non-const elements. They are taken once
    // storage is complete, and the list must end in a null pointer.
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    // Encoded before the clock starts and before the fork, so that this work is neither timed nor
    // left to the child.
    const QByteArray dir = QFile::encodeName(workdir);

    // The time includes the fork, the loading of the program and its shutdown, not just the work
    // it does in between.
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0)
        fail(QStringLiteral("cannot start a process"));
    // In the child: each path through this block ends in execv or _exit, so the child never
    // reaches the parent's code below. _exit also keeps it from flushing copies of the parent's
    // stdio buffers or running its exit handlers.
    if (pid == 0) {
        // The folder is changed before execv, so a relative program path is looked up from workdir
        // and not from where the harness was started. The callers' relative paths for APP, MINIMAL
        // and CYCLE follow the same rule.
        if (chdir(dir.constData()) != 0)
            _exit(126);
        // Set after the fork, so the settings hold for this child alone and the next run starts
        // from the harness's own environment. The 1 replaces a value that is already there.
        for (const auto &[name, value] : env)
            setenv(name.constData(), value.constData(), 1);
        // Both output streams go to /dev/null, so a child's own error message is not seen; what
        // the parent can report is its wait status. Standard input stays inherited.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        // Replaces the child's image and returns only on failure, so 127 below means that the
        // program could not be started, as 126 above means that the folder could not be entered.
        // execv does not search PATH.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 hands back the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
    // largest peak of the children so far, and a small run after a large one would show the large
    // one's figure.
    if (wait4(pid, &status, 0, &usage) != pid)
        fail(QStringLiteral("lost the process of %1").arg(program));
    const double end = nowMs();
    // A child killed by a signal counts as failed too. The message shows the raw wait status, not
    // the exit code: code 127 appears as 32512 (127 × 256), while a kill by signal 9 appears as 9.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(QStringLiteral("%1 %2 in %3 ended with status %4").arg(program, args.join(QLatin1Char(' ')), workdir)
                 .arg(status));
    // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200.0.
    return {end - start, double(usage.ru_maxrss) / 1024.0};
}

// Works on its own copy, so the caller's values keep the order of the runs. An even count takes
// the mean of the two middle values: 10, 1, 3, 2 sorts to 1, 2, 3, 10 and gives 2.5. No values
// give NaN, which the report shows as "n/a".
double median(std::vector<double> v)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The figures of the single runs are stored, in run order, and the medians are taken later by the
// report. An empty list stays an empty array.
QJsonArray toJson(const std::vector<double> &v)
{
    QJsonArray a;
    for (double x : v)
        a.append(x);
    return a;
}

// The counterpart of toJson. A missing key arrives as an undefined value and gives an empty list,
// so its median is NaN and not 0.
std::vector<double> fromJson(const QJsonValue &value)
{
    std::vector<double> v;
    for (const QJsonValue &x : value.toArray())
        v.push_back(x.toDouble());
    return v;
}

// Replaces a file already at the path. startup and memory call it after their last run, so a run
// that fails leaves an earlier result file as it was.
void writeJson(const QString &path, const QJsonObject &object)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(object).toJson()) < 0)
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Unreadable files, broken JSON and a top-level array all end the harness here, so callers get an
// object, though perhaps an empty one.
QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject())
        fail(QStringLiteral("%1 is not a JSON object").arg(path));
    return doc.object();
}

// Times the program and the minimal one over the same rounds and writes one array per variant. The
// arguments come without the command word, so a[0] is the output file.
int startup(const QStringList &a)
{
    if (a.size() != 6)
        fail(QStringLiteral("startup OUT.json RUNS WORKDIR LARGE_WORKDIR APP MINIMAL"));
    // Text that is not a number gives 0: the warm-up starts still happen, but the arrays stay
    // empty.
    const int runs = a[1].toInt();
    const QString &workdir = a[2], &largeWorkdir = a[3], &app = a[4], &minimal = a[5];
    // With an X server named in ZD_BENCH_XCB_DISPLAY, both are also started
    // on it, as on a desktop.
    const QByteArray display = qgetenv("ZD_BENCH_XCB_DISPLAY");
    // Built even when no display is named, but used only under the check in the loop. These
    // settings override a platform or display inherited from the harness's environment.
    const QList<QPair<QByteArray, QByteArray>> xcb{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display}};
    std::vector<double> program, programLarge, bare, bareText, programXcb, bareXcb;
    // One start of each first, unmeasured: the files are then in the cache.
    runProcess(app, {}, workdir);
    runProcess(minimal, {}, workdir);
    // One start of each variant per round, not all runs of one variant in a block, so that a slow
    // drift of the machine's load or clock speed falls on all of them alike.
    for (int i = 0; i < runs; ++i) {
        program.push_back(runProcess(app, {}, workdir).ms);
        bare.push_back(runProcess(minimal, {}, workdir).ms);
        bareText.push_back(runProcess(minimal, {QStringLiteral("--text")}, workdir).ms);
        programLarge.push_back(runProcess(app, {}, largeWorkdir).ms);
        // Without a display the two xcb arrays are written empty, and the report's X server row
        // then reads "n/a".
        if (!display.isEmpty()) {
            programXcb.push_back(runProcess(app, {}, workdir, xcb).ms);
            bareXcb.push_back(runProcess(minimal, {}, workdir, xcb).ms);
        }
    }
    writeJson(a[0], {{QStringLiteral("program_ms"), toJson(program)},
                     {QStringLiteral("program_large_ms"), toJson(programLarge)},
                     {QStringLiteral("minimal_ms"), toJson(bare)},
                     {QStringLiteral("minimal_text_ms"), toJson(bareText)},
                     {QStringLiteral("program_xcb_ms"), toJson(programXcb)},
                     {QStringLiteral("minimal_xcb_ms"), toJson(bareXcb)}});
    std::printf("start-up: program %.1f ms, minimal %.1f ms (medians of %d)\n", median(program), median(bare), runs);
    return 0;
}

// Weighs the same number of exercises in both folders, so that the ratio of the peaks shows what
// the size of the pictures adds.
int memory(const QStringList &a)
{
    if (a.size() != 6)
        fail(QStringLiteral("memory OUT.json RUNS EXERCISES CYCLE LARGE_HOME SMALL_HOME"));
    const int runs = a[1].toInt();
    const QString &exercises = a[2], &cycle = a[3], &large = a[4], &small = a[5];
    std::vector<double> largeMb, smallMb, largeMs, smallMs;
    for (int i = 0; i < runs; ++i) {
        // Each run is a fresh process, so its peak starts anew and is not raised by the run before
        // it.
        const Run l = runProcess(cycle, {exercises}, large);
        const Run s = runProcess(cycle, {exercises}, small);
        largeMb.push_back(l.peakMb);
        smallMb.push_back(s.peakMb);
        largeMs.push_back(l.ms);
        smallMs.push_back(s.ms);
    }
    // The number of exercises is stored with the figures because the report puts it into the row's
    // label.
    writeJson(a[0], {{QStringLiteral("large_peak_mb"), toJson(largeMb)},
                     {QStringLiteral("small_peak_mb"), toJson(smallMb)},
                     {QStringLiteral("large_ms"), toJson(largeMs)},
                     {QStringLiteral("small_ms"), toJson(smallMs)},
                     {QStringLiteral("exercises"), exercises.toInt()}});
    std::printf("memory: %.1f MB with 24 MP, %.1f MB with small pictures (medians of %d)\n", median(largeMb),
                median(smallMb), runs);
    return 0;
}

// ---------------------------------------------------------------------------
// The report

// The medians of a Google Benchmark JSON output, in milliseconds, by
// benchmark name ("load/program/24mp"); plain runs where no medians exist.
QMap<QString, double> benchmarkMedians(const QJsonObject &doc)
{
    // Medians and plain runs are gathered apart, since the order of entries in the file must not
    // decide which one is used.
    QMap<QString, double> medians, plain;
    for (const QJsonValue &v : doc.value(QStringLiteral("benchmarks")).toArray()) {
        const QJsonObject b = v.toObject();
        // A benchmark that ended in an error has no usable time. Skipped here, it is missing from
        // the map and becomes "n/a" instead of a false figure.
        if (b.value(QStringLiteral("error_occurred")).toBool())
            continue;
        // run_name is the same for the repetitions and for their aggregates, whereas name carries
        // a suffix such as "_median", so the entries of one benchmark meet under one key.
        const QString runName = b.value(QStringLiteral("run_name")).toString();
        // "load/program/24mp/..."; the big screen's have one part more
        // in front ("big/load/program/24mp/...").
        const QString name =
            runName.section(QLatin1Char('/'), 0, runName.startsWith(QLatin1String("big/")) ? 3 : 2);
        // Brings each unit to milliseconds: 12,500,000 ns × 1e-6 is 12.5. An entry already in ms,
        // or without a unit, keeps its number.
        const QString unit = b.value(QStringLiteral("time_unit")).toString();
        const double scale = unit == QLatin1String("ns") ? 1e-6 : unit == QLatin1String("us") ? 1e-3
                             : unit == QLatin1String("s") ? 1e3 : 1.0;
        const double ms = b.value(QStringLiteral("real_time")).toDouble() * scale;
        // With repetitions, Google Benchmark also lists aggregates such as the mean and the
        // standard deviation; just the median is wanted. Of several plain runs with one name, the
        // first is kept.
        if (b.value(QStringLiteral("run_type")).toString() == QLatin1String("aggregate")) {
            if (b.value(QStringLiteral("aggregate_name")).toString() == QLatin1String("median"))
                medians[name] = ms;
        } else if (!plain.contains(name)) {
            plain[name] = ms;
        }
    }
    // A plain run fills in only where no median was found, so it never replaces one.
    for (auto it = plain.cbegin(); it != plain.cend(); ++it) {
        if (!medians.contains(it.key()))
            medians[it.key()] = it.value();
    }
    return medians;
}

// Figures below 1 get a second decimal, so that 0.04 does not shrink to "0.0"; 12.34 becomes
// "12.3". Ratios are asked for with two decimals from the start.
QString number(double v, int decimals = 1)
{
    if (std::isnan(v))
        return QStringLiteral("n/a");
    if (decimals == 1 && v < 1.0)
        decimals = 2;
    return QString::number(v, 'f', decimals);
}

// Collects finished Markdown rows and prints them later, so that the report can fill both tables
// before it writes anything. A figure that was not measured comes in as NaN and passes through to
// "n/a".
class Table {
public:
    // A row with a goal on the ratio (ratioGoal) or on the program's own
    // figure (absoluteGoal); an informative row has neither.
    void row(const QString &figure, double program, double baseline, const QString &unit, const QString &baselineName,
             std::optional<double> ratioGoal, std::optional<double> absoluteGoal)
    {
        // NaN on either side makes the ratio NaN, so a missing baseline also turns a ratio goal
        // into "n/a".
        const double ratio = program / baseline;
        QString goal = QStringLiteral("—"), met = QStringLiteral("—");
        // Compares the unrounded ratio, and equality counts as met. A ratio of 1.104 against a
        // goal of 1.1 is therefore printed as 1.10 and still marked "no". If both goals were
        // given, the ratio goal would win.
        if (ratioGoal) {
            goal = QStringLiteral("ratio ≤ %1").arg(*ratioGoal);
            met = std::isnan(ratio) ? QStringLiteral("n/a") : ratio <= *ratioGoal ? QStringLiteral("yes") : QStringLiteral("**no**");
        } else if (absoluteGoal) {
            // Here the figure must lie strictly below the goal: exactly 16.0 ms does not meet "<
            // 16 ms". The baseline and the ratio in such a row are for information.
            goal = QStringLiteral("< %1 %2").arg(*absoluteGoal).arg(unit);
            met = std::isnan(program) ? QStringLiteral("n/a") : program < *absoluteGoal ? QStringLiteral("yes") : QStringLiteral("**no**");
        }
        // The texts go into one arg() call, which fills the places at once, so a percent sign with
        // a digit inside a label would not be taken for a place. %3, the unit, is used for both
        // figures.
        m_rows << QStringLiteral("| %1 | %2 %3 | %4 %3 (%5) | %6 | %7 | %8 |")
                      .arg(figure, number(program), unit, number(baseline), baselineName, number(ratio, 2), goal, met);
    }
    void print() const
    {
        std::printf("| Figure | Program | Baseline | Ratio | Goal | Met |\n|---|---|---|---|---|---|\n");
        for (const QString &r : m_rows)
            std::printf("%s\n", qPrintable(r));
    }

private:
    QStringList m_rows;
};

// Reads its inputs, fills the two tables and prints at the very end, so an unreadable file stops
// it before half a report is out.
int report(const QStringList &a)
{
    // The optional files go by position, so SCHOOL.json can be given only after BIG-SCREEN.json.
    // An empty JSON object in the latter's place leaves out the rows of part 8.
    if (a.size() < 4 || a.size() > 6)
        fail(QStringLiteral("report BENCH.json SOUND.json STARTUP.json MEMORY.json [BIG-SCREEN.json [SCHOOL.json]]"));
    const QJsonObject benchDoc = readJson(a[0]);
    const QMap<QString, double> bench = benchmarkMedians(benchDoc);
    const QMap<QString, double> sound = benchmarkMedians(readJson(a[1]));
    const QJsonObject start = readJson(a[2]);
    const QJsonObject mem = readJson(a[3]);
    // These lookups give NaN for a name that is not in the map; the map's usual default of 0 would
    // pass as a very fast result. The names must match the shortened keys made by
    // benchmarkMedians.
    auto b = [&bench](const char *name) { return bench.value(QLatin1String(name), std::nan("")); };
    auto s = [&sound](const char *name) { return sound.value(QLatin1String(name), std::nan("")); };
    const QMap<QString, double> big = a.size() > 4 ? benchmarkMedians(readJson(a[4])) : QMap<QString, double>{};
    auto g = [&big](const char *name) { return big.value(QLatin1String(name), std::nan("")); };

    Table main;
    // The size builds the benchmark names: 24 gives "load/program/24mp". The joined name is a
    // temporary that lives until the lookup has returned its number.
    for (int mp : {12, 24, 48}) {
        const QByteArray size = QByteArray::number(mp) + "mp";
        const double program = b("load/program/" + size);
        // The goal of 0.25 asks for at most a quarter of the naive time: 30 ms against 150 ms is
        // 0.20 and meets it.
        main.row(QStringLiteral("1. Load %1 MP to the fitted picture, against the naive path").arg(mp), program,
                 b("load/naive/" + size), QStringLiteral("ms"), QStringLiteral("full decode + smooth scale"), 0.25,
                 std::nullopt);
        main.row(QStringLiteral("1. Load %1 MP to the fitted picture, against the floor").arg(mp), program,
                 b("load/floor/" + size), QStringLiteral("ms"), QStringLiteral("scaled decode of QImageReader"), 1.15,
                 std::nullopt);
    }
    main.row(QStringLiteral("2. Next exercise, 24 MP: click to new picture on screen"), b("next/ready/24mp"),
             b("next/floor/24mp"), QStringLiteral("ms"), QStringLiteral("floor decode of the same files"),
             std::nullopt, 16.0);
    main.row(QStringLiteral("3. Start-up to the first exercise on screen"),
             median(fromJson(start.value(QStringLiteral("program_ms")))),
             median(fromJson(start.value(QStringLiteral("minimal_ms")))), QStringLiteral("ms"),
             QStringLiteral("minimal Qt Widgets program"), 1.5, std::nullopt);
    // The baseline here is the program's own start with the ordinary library, so the ratio shows
    // what the large photos add, apart from the cost of Qt.
    main.row(QStringLiteral("3. Start-up with a library of 24 MP photos, against small pictures"),
             median(fromJson(start.value(QStringLiteral("program_large_ms")))),
             median(fromJson(start.value(QStringLiteral("program_ms")))), QStringLiteral("ms"),
             QStringLiteral("the same start with the bundled library"), 1.1, std::nullopt);
    main.row(QStringLiteral("4. Folder check of 10,000 pictures, until the settings window shows them"),
             b("folder/check-until-shown/10000"), b("folder/qdir-listing/10000"), QStringLiteral("ms"),
             QStringLiteral("bare QDir listing"), 2.0, std::nullopt);
    main.row(QStringLiteral("5. Peak resident memory, %1 exercises of 24 MP photos")
                 .arg(mem.value(QStringLiteral("exercises")).toInt()),
             median(fromJson(mem.value(QStringLiteral("large_peak_mb")))),
             median(fromJson(mem.value(QStringLiteral("small_peak_mb")))), QStringLiteral("MB"),
             QStringLiteral("the same with 800 × 600 pictures"), 1.2, std::nullopt);
    main.row(QStringLiteral("6. Sound, 5 s WAV: play request to samples handed to the output"),
             s("sound/request-to-output/5s"), s("sound/bare-decode/5s"), QStringLiteral("ms"),
             QStringLiteral("bare libsndfile decode"), std::nullopt, 10.0);
    main.row(QStringLiteral("7. Editor: add a 24 MP phone photo (20 in a row), per photo"),
             b("editor/add-photo/24mp"), b("editor/bare-decode-encode/24mp"), QStringLiteral("ms"),
             QStringLiteral("full decode + encode of the same photo"), 0.5, std::nullopt);
    if (!big.isEmpty()) {
        main.row(QStringLiteral("8. Big screen 1920 × 1080: click to the next 24 MP picture on screen"),
                 g("big/next/ready/24mp"), g("big/next/floor/24mp"), QStringLiteral("ms"),
                 QStringLiteral("floor decode of the same files at the big screen's size"), std::nullopt, 16.0);
        main.row(QStringLiteral("8. Big screen 1920 × 1080: load 24 MP at the size shown, against the floor"),
                 g("big/load/program/24mp"), g("big/load/floor/24mp"), QStringLiteral("ms"),
                 QStringLiteral("scaled decode of QImageReader at that size"), 1.15, std::nullopt);
    }

    // Without the sixth argument the object stays empty, and the rows of parts 9 and 10 are left
    // out of both tables instead of appearing as "n/a".
    const QJsonObject school = a.size() > 5 ? readJson(a[5]) : QJsonObject();
    const auto schoolMedian = [&school](const char *name) {
        return median(fromJson(school.value(QLatin1String(name))));
    };
    if (!school.isEmpty()) {
        main.row(QStringLiteral("9. School's server hung (SIGSTOP): last word placed to the reward heard"),
                 schoolMedian("drop_hung_ms"), schoolMedian("drop_well_ms"), QStringLiteral("ms"),
                 QStringLiteral("the same with the server well"), 1.1, std::nullopt);
        main.row(QStringLiteral("9. School's server hung (SIGSTOP): a tap on a child in „Kto ćwiczy?” to the exercise on screen"),
                 schoolMedian("tap_hung_ms"), schoolMedian("tap_well_ms"), QStringLiteral("ms"),
                 QStringLiteral("the same with the server well"), 1.1, std::nullopt);
        // Round trips are counts, not lists of runs, so they are read directly without a median,
        // and the unit is empty.
        main.row(QStringLiteral("10. A record on a school's server: round trips per record"),
                 school.value(QStringLiteral("record_turns")).toDouble(),
                 school.value(QStringLiteral("bare_insert_turns")).toDouble(), QString(),
                 QStringLiteral("a bare prepared INSERT"), 1.0, std::nullopt);
        // With a fixed baseline of 1 the ratio is the count itself, so the goal means one write
        // per record at most.
        main.row(QStringLiteral("10. A record on a school's server: writes of the local queue per record"),
                 school.value(QStringLiteral("record_queue_writes")).toDouble(), 1.0, QString(),
                 QStringLiteral("the record's own write"), 1.0, std::nullopt);
    }

    Table more;
    if (!school.isEmpty()) {
        // The difference of the two medians, not a median of differences: 130 ms hung and 120 ms
        // well give 10 ms, which is under the goal of 50. It complements the ratio in the main
        // table, which hides how long the added wait is.
        more.row(QStringLiteral("9. Server hung: time added to the last word's reward"),
                 schoolMedian("drop_hung_ms") - schoolMedian("drop_well_ms"), schoolMedian("drop_well_ms"),
                 QStringLiteral("ms"), QStringLiteral("with the server well"), std::nullopt, 50.0);
        more.row(QStringLiteral("9. Server hung: time added to the tap on a child"),
                 schoolMedian("tap_hung_ms") - schoolMedian("tap_well_ms"), schoolMedian("tap_well_ms"),
                 QStringLiteral("ms"), QStringLiteral("with the server well"), std::nullopt, 50.0);
        more.row(QStringLiteral("10. A record on a school's server at 1 ms each way: kept to stored"),
                 schoolMedian("record_ms"), schoolMedian("bare_insert_ms"), QStringLiteral("ms"),
                 QStringLiteral("a bare prepared INSERT through the same link"), std::nullopt, std::nullopt);
    }
    // The rows from here on have no goal, so their last two columns hold dashes. Several repeat a
    // program figure of the main table against another baseline.
    more.row(QStringLiteral("1. Load 1 MP, against the naive path"), b("load/program/1mp"), b("load/naive/1mp"),
             QStringLiteral("ms"), QStringLiteral("naive"), std::nullopt, std::nullopt);
    more.row(QStringLiteral("1. Load 1 MP, against the floor"), b("load/program/1mp"), b("load/floor/1mp"),
             QStringLiteral("ms"), QStringLiteral("floor"), std::nullopt, std::nullopt);
    more.row(QStringLiteral("2. Next exercise, 24 MP, nothing decoded ahead (the click decodes)"),
             b("next/nothing-ahead/24mp"), b("next/floor/24mp"), QStringLiteral("ms"), QStringLiteral("floor"),
             std::nullopt, std::nullopt);
    more.row(QStringLiteral("2. Next exercise, 24 MP, clicked while the next picture is still decoding"),
             b("next/still-decoding/24mp"), b("next/floor/24mp"), QStringLiteral("ms"), QStringLiteral("floor"),
             std::nullopt, std::nullopt);
    more.row(QStringLiteral("3. Start-up, against a minimal program showing one line of text"),
             median(fromJson(start.value(QStringLiteral("program_ms")))),
             median(fromJson(start.value(QStringLiteral("minimal_text_ms")))), QStringLiteral("ms"),
             QStringLiteral("minimal program with a label"), std::nullopt, std::nullopt);
    more.row(QStringLiteral("3. Start-up on an X server (Xvfb)"),
             median(fromJson(start.value(QStringLiteral("program_xcb_ms")))),
             median(fromJson(start.value(QStringLiteral("minimal_xcb_ms")))), QStringLiteral("ms"),
             QStringLiteral("minimal program on the same server"), std::nullopt, std::nullopt);
    more.row(QStringLiteral("3. Start-up with a library of 24 MP photos"),
             median(fromJson(start.value(QStringLiteral("program_large_ms")))),
             median(fromJson(start.value(QStringLiteral("minimal_ms")))), QStringLiteral("ms"),
             QStringLiteral("minimal program"), std::nullopt, std::nullopt);
    more.row(QStringLiteral("4. Folder check of 10,000 pictures, the check alone"), b("folder/check/10000"),
             b("folder/qdir-listing/10000"), QStringLiteral("ms"), QStringLiteral("bare listing"), std::nullopt,
             std::nullopt);
    more.row(QStringLiteral("4. Folder check until shown, against the directory iterator itself"),
             b("folder/check-until-shown/10000"), b("folder/qdir-iterator/10000"), QStringLiteral("ms"),
             QStringLiteral("QDirIterator listing"), std::nullopt, std::nullopt);
    more.row(QStringLiteral("5. Time for the 100 exercises of 24 MP photos, as a whole process"),
             median(fromJson(mem.value(QStringLiteral("large_ms")))),
             median(fromJson(mem.value(QStringLiteral("small_ms")))), QStringLiteral("ms"),
             QStringLiteral("small pictures"), std::nullopt, std::nullopt);
    more.row(QStringLiteral("6. Sound, while another sound plays"), s("sound/request-to-output-replacing/5s"),
             s("sound/bare-decode/5s"), QStringLiteral("ms"), QStringLiteral("bare decode"), std::nullopt, std::nullopt);
    more.row(QStringLiteral("6. Sound, the player's call on the window's thread (copy, decode, hand-over)"),
             s("sound/player-call/5s"), s("sound/bare-decode/5s"), QStringLiteral("ms"),
             QStringLiteral("bare decode"), std::nullopt, std::nullopt);
    more.row(QStringLiteral("6. Sound, the decoding alone"), s("sound/decode/5s"), s("sound/bare-decode/5s"),
             QStringLiteral("ms"), QStringLiteral("bare decode"), std::nullopt, std::nullopt);
    more.row(QStringLiteral("6. Sound, the voice: decoded sound to samples written"), s("sound/voice/5s"),
             s("sound/bare-decode/5s"), QStringLiteral("ms"), QStringLiteral("bare decode"), std::nullopt,
             std::nullopt);

    more.row(QStringLiteral("7. Editor: add a 24 MP photo, against decoding, scaling and encoding it plainly"),
             b("editor/add-photo/24mp"), b("editor/decode-scale-encode/24mp"), QStringLiteral("ms"),
             QStringLiteral("full decode + smooth scale + encode"), std::nullopt, std::nullopt);

    // The machine's description comes from BENCH.json alone; the other result files add nothing to
    // this line.
    const QJsonObject context = benchDoc.value(QStringLiteral("context")).toObject();
    std::printf("Measured %s on %d CPUs at %.0f MHz, load average before the run %s.\n\n",
                qPrintable(context.value(QStringLiteral("date")).toString()),
                context.value(QStringLiteral("num_cpus")).toInt(), context.value(QStringLiteral("mhz_per_cpu")).toDouble(),
                qPrintable(QString::number(context.value(QStringLiteral("load_avg")).toArray().at(0).toDouble(), 'f', 2)));
    main.print();
    std::printf("\nMore figures from the same run:\n\n");
    more.print();
    return 0;
}

}  // namespace

// Takes the command word off the arguments, so each command counts its own from a[0]. The commands
// return 0 on success; wrong usage and failures leave through fail() with code 2.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        fail(QStringLiteral("startup | memory | report, see the source"));
    const QString command = args.takeFirst();
    if (command == QLatin1String("startup"))
        return startup(args);
    if (command == QLatin1String("memory"))
        return memory(args);
    if (command == QLatin1String("report"))
        return report(args);
    fail(QStringLiteral("unknown command %1").arg(command));
}
