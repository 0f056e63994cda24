// A child's progress as summed up from the records stored: on an SQLite
// file (tst_progress_summary) and, run by with_postgres.sh, on a PostgreSQL
// server (tst_progress_summary_postgres). Every row stores its records
// through ChildStore::addRecord for a child of its own and reads the
// summary back through progressOf().

#include "child_store.h"
#include "connection.h"
#include "progress_summary.h"
#include "storage_under_test.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zd;

namespace {

// The days are counted where the children play.
const QTimeZone Warsaw("Europe/Warsaw");

// One exercise: ended on a day of May 2026 at a time, both local.
struct Played
{
    int day;  // of May 2026
    QTime at;
    QString sentence;
    // The defaults describe an exercise solved at the first try, so a row spells out only what
    // departs from that.
    Outcome outcome = Outcome::Solved;
    int wrong = 0;
};

// Takes the time as text in the form HH:mm:ss; text of another form would give an invalid QTime
// rather than an error. The month and the zone are added later, in storedAndSummed().
Played played(int day, const char *at, const QString &sentence, Outcome outcome = Outcome::Solved, int wrong = 0)
{
    return {day, QTime::fromString(QString::fromLatin1(at), QStringLiteral("HH:mm:ss")), sentence, outcome, wrong};
}

// The expected start or end of a session, built in the same month and zone as the records, so that
// the tables can be read in local times.
QDateTime localTime(int day, const char *at)
{
    return QDateTime(QDate(2026, 5, day), QTime::fromString(QString::fromLatin1(at), QStringLiteral("HH:mm:ss")),
                     Warsaw);
}

} // namespace

// QTest finds the type of a table's column through Qt's meta-types, so each type used in a column
// is declared to them. The macro belongs at global scope, outside both namespaces.
Q_DECLARE_METATYPE(Played)
Q_DECLARE_METATYPE(DayCount)
Q_DECLARE_METATYPE(HardSentence)
Q_DECLARE_METATYPE(Session)

namespace QTest {
// QCOMPARE calls toString() to print a value that differs, and frees the text with delete[], hence
// qstrdup(). The copy is needed anyway, as qPrintable() points into a temporary that ends with the
// statement.
template <>
char *toString(const DayCount &d)
{
    return qstrdup(qPrintable(QStringLiteral("%1: %2").arg(d.day.toString(Qt::ISODate)).arg(d.exercises)));
}
// {dom, 6, 1, 2} is printed as "Dom stoi. (złe 6, pominięte 1, z 2)": wrong arrangements, skips,
// then the exercises they come from.
template <>
char *toString(const HardSentence &s)
{
    return qstrdup(qPrintable(
        QStringLiteral("%1 (złe %2, pominięte %3, z %4)").arg(s.sentence).arg(s.wrongArrangements).arg(s.skipped).arg(s.exercises)));
}
// Both ends are turned to Warsaw time, so that a failure reads like the tables even where the
// summary holds UTC. After the colon come all exercises, then solved/skipped/unfinished.
template <>
char *toString(const Session &s)
{
    return qstrdup(qPrintable(QStringLiteral("%1 – %2: %3 (%4/%5/%6)")
                                  .arg(s.start.toTimeZone(Warsaw).toString(Qt::ISODate),
                                       s.end.toTimeZone(Warsaw).toString(Qt::ISODate))
                                  .arg(s.exercises)
                                  .arg(s.solved)
                                  .arg(s.skipped)
                                  .arg(s.unfinished)));
}
} // namespace QTest

// Checks progressOf() from stored records to finished summary. Each row's list of Played goes
// through storedAndSummed(), which opens a store in the row's own folder, adds a child, stores the
// records and returns the summary; the test slots then compare the part they are about. QTest runs
// init() and cleanup() around each row, so files never pass from one to the next. A server does
// keep its data between rows, which is why every call works with children of new names.
class ProgressSummaryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void daysAndFirstTry_data();
    void daysAndFirstTry();
    void hardSentences_data();
    void hardSentences();
    void sessions_data();
    void sessions();
    void noRecords();
    void daysBetweenFillsTheGaps();

private:
    // The summary of the records, stored for a child of the row's name.
    ProgressSummary storedAndSummed(const QList<Played> &records, const SummaryLimits &limits = {});

    // Holds the row's database and queue files. Resetting it deletes the folder, so connections
    // are removed before that.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ProgressSummaryTest::initTestCase()
{
    // A zone the system has no data for gives an invalid QTimeZone. Stopping here beats a wrong
    // day in every row.
    QVERIFY(Warsaw.isValid());
}

void ProgressSummaryTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void ProgressSummaryTest::cleanup()
{
    // connectionNames() returns a list of its own, so taking connections away inside the loop
    // doesn't disturb it.
    for (const QString &name : QSqlDatabase::connectionNames())
        removeConnection(name);
    m_dir.reset();
}

// Failures end the program through qFatal(): QVERIFY returns without a value, which a function
// returning a summary can't do.
ProgressSummary ProgressSummaryTest::storedAndSummed(const QList<Played> &records, const SummaryLimits &limits)
{
    ChildStore store(test::locationFor(m_dir->filePath(QStringLiteral("dzieci.sqlite")),
                                       m_dir->filePath(QStringLiteral("kolejka.sqlite"))));
    if (!store.open())
        qFatal("%s", qPrintable(store.errorString()));
    // The same server serves every row: each has a child of its own (a
    // name of at most 40 characters).
    static int rows = 0;
    // The counter is static, so it goes on from row to row and from test to test: "Dziecko 1",
    // "Dziecko 2" and so on. With " (inne)" added, the second name has 16 characters, well under
    // 40.
    const QString name = QStringLiteral("Dziecko %1").arg(++rows);
    const std::optional<Child> child = store.addChild(name, QStringLiteral("#336699"));
    if (!child)
        qFatal("%s", qPrintable(store.errorString()));
    // Another child's records never count.
    const std::optional<Child> other = store.addChild(name + QStringLiteral(" (inne)"), QStringLiteral("#996633"));
    if (!other)
        qFatal("%s", qPrintable(store.errorString()));
    // Chosen to be noticed if it were counted: nine wrong arrangements and a skip would put it at
    // the head of the hard sentences, and it would add an exercise and a session even in
    // noRecords().
    ExerciseRecord foreign;
    foreign.childId = other->id;
    foreign.when = QDateTime(QDate(2026, 5, 6), QTime(12, 0), Warsaw);
    foreign.sentence = QStringLiteral("Cudze zdanie.");
    foreign.outcome = Outcome::Skipped;
    foreign.wrongArrangements = 9;
    if (!store.addRecord(foreign))
        qFatal("%s", qPrintable(store.errorString()));

    for (const Played &p : records) {
        ExerciseRecord record;
        record.childId = child->id;
        // Stored in UTC, so the local day can't come from the record. It has to come from the zone
        // handed to progressOf() below.
        record.when = QDateTime(QDate(2026, 5, p.day), p.at, Warsaw).toUTC();
        record.sentence = p.sentence;
        record.outcome = p.outcome;
        record.wrongArrangements = p.wrong;
        record.solveMs = 4000;
        record.placement = PlacementWay::Drag;
        if (!store.addRecord(record))
            qFatal("%s", qPrintable(store.errorString()));
    }
    // An empty optional means that reading failed. A child without records still gets a summary,
    // as noRecords() shows.
    const std::optional<ProgressSummary> summary = progressOf(store, child->id, Warsaw, limits);
    if (!summary)
        qFatal("%s", qPrintable(store.errorString()));
    return *summary;
}

void ProgressSummaryTest::daysAndFirstTry_data()
{
    QTest::addColumn<QList<Played>>("records");
    QTest::addColumn<QList<DayCount>>("days");
    QTest::addColumn<int>("solved");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("unfinished");
    QTest::addColumn<int>("solvedAtFirstTry");

    const QString kot = QStringLiteral("Kot śpi.");
    const QString pies = QStringLiteral("Pies biega po łące.");
    // Nine exercises, seven of them solved. Those of 4 May with two wrong arrangements and of 8
    // May with one don't count as first tries, which leaves 5. The 7th has no entry in the list of
    // days rather than one with 0.
    QTest::newRow("a week with a day off")
        << QList<Played>{played(4, "16:00:00", kot), played(4, "16:02:00", pies, Outcome::Solved, 2),
                         played(5, "17:00:00", kot), played(6, "09:00:00", pies, Outcome::Skipped, 6),
                         played(6, "09:03:00", kot), played(6, "09:05:00", pies, Outcome::Unfinished),
                         played(8, "18:00:00", kot, Outcome::Solved, 1), played(9, "10:00:00", pies),
                         played(10, "10:00:00", kot)}
        << QList<DayCount>{{QDate(2026, 5, 4), 2}, {QDate(2026, 5, 5), 1}, {QDate(2026, 5, 6), 3},
                           {QDate(2026, 5, 8), 1}, {QDate(2026, 5, 9), 1}, {QDate(2026, 5, 10), 1}}
        << 7 << 1 << 1 << 5;
    // 23:50 and 00:20 in Warsaw are 21:50 and 22:20 of one day in UTC.
    QTest::newRow("local dates, not UTC")
        << QList<Played>{played(4, "23:50:00", kot), played(5, "00:20:00", pies)}
        << QList<DayCount>{{QDate(2026, 5, 4), 1}, {QDate(2026, 5, 5), 1}} << 2 << 0 << 0 << 2;
    // The skipped and the unfinished exercise have no wrong arrangement, and still neither is a
    // first try: that takes both Solved and 0 wrong.
    QTest::newRow("none at the first try")
        << QList<Played>{played(7, "08:00:00", kot, Outcome::Solved, 1), played(7, "08:01:00", kot, Outcome::Skipped),
                         played(7, "08:02:00", kot, Outcome::Unfinished)}
        << QList<DayCount>{{QDate(2026, 5, 7), 3}} << 1 << 1 << 1 << 0;
}

void ProgressSummaryTest::daysAndFirstTry()
{
    QFETCH(QList<Played>, records);
    QFETCH(QList<DayCount>, days);
    QFETCH(int, solved);
    QFETCH(int, skipped);
    QFETCH(int, unfinished);
    QFETCH(int, solvedAtFirstTry);

    const ProgressSummary summary = storedAndSummed(records);
    QCOMPARE(summary.days, days);
    // Only days with an exercise count, so the week above gives 6, not 7.
    QCOMPARE(summary.daysPractised(), days.size());
    QCOMPARE(summary.exercises, records.size());
    QCOMPARE(summary.solved, solved);
    QCOMPARE(summary.skipped, skipped);
    QCOMPARE(summary.unfinished, unfinished);
    QCOMPARE(summary.solvedAtFirstTry, solvedAtFirstTry);
    // Of all exercises: the skipped and the broken off ones count as not
    // solved at the first try.
    QVERIFY(summary.firstTryShare());
    // Divided as double, 5 / 9 for the first row; as whole numbers it would be 0.
    QCOMPARE(*summary.firstTryShare(), double(solvedAtFirstTry) / records.size());
    // Relies on each row listing its records in order of time, so that the ends of the list are
    // the earliest and the latest.
    QCOMPARE(summary.first, QDateTime(QDate(2026, 5, records.first().day), records.first().at, Warsaw).toUTC());
    QCOMPARE(summary.last, QDateTime(QDate(2026, 5, records.last().day), records.last().at, Warsaw).toUTC());
}

void ProgressSummaryTest::hardSentences_data()
{
    QTest::addColumn<QList<Played>>("records");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<HardSentence>>("hard");

    const QString kot = QStringLiteral("Kot śpi.");
    const QString dom = QStringLiteral("Dom stoi.");
    const QString cma = QStringLiteral("Ćma leci.");
    const QString las = QStringLiteral("Las szumi.");
    // Sums per sentence over all its exercises: dom has 6 wrong and 1 skip in two exercises, kot 2
    // + 2 = 4. The unfinished cma counts with its 1 wrong arrangement, while las, solved without a
    // mistake, isn't listed.
    QTest::newRow("wrong arrangements and skips together")
        << QList<Played>{played(4, "10:00:00", kot, Outcome::Solved, 2), played(4, "10:01:00", kot, Outcome::Solved, 2),
                         played(4, "10:02:00", dom, Outcome::Skipped, 6), played(4, "10:03:00", las),
                         played(5, "10:00:00", dom, Outcome::Solved, 0), played(5, "10:01:00", cma, Outcome::Unfinished, 1)}
        << 10
        << QList<HardSentence>{{dom, 6, 1, 2}, {kot, 4, 0, 2}, {cma, 1, 0, 1}};
    // dom weighs 2 + 1 = 3, as much as kot with 3 + 0, and goes first by the alphabet; las weighs
    // 0 + 1 = 1.
    QTest::newRow("a skip counts as one more")
        << QList<Played>{played(4, "10:00:00", kot, Outcome::Solved, 3), played(4, "10:01:00", dom, Outcome::Skipped, 2),
                         played(4, "10:02:00", las, Outcome::Skipped, 0)}
        << 10 << QList<HardSentence>{{dom, 2, 1, 1}, {kot, 3, 0, 1}, {las, 0, 1, 1}};
    // Ć comes before D in Polish, after it in Unicode.
    QTest::newRow("ties in Polish alphabetical order")
        << QList<Played>{played(4, "10:00:00", dom, Outcome::Solved, 1), played(4, "10:01:00", cma, Outcome::Solved, 1),
                         played(4, "10:02:00", kot, Outcome::Solved, 1)}
        << 10 << QList<HardSentence>{{cma, 1, 0, 1}, {dom, 1, 0, 1}, {kot, 1, 0, 1}};
    // The limit cuts after sorting: dom, played first but with the least against it, is the one
    // dropped.
    QTest::newRow("the hardest few")
        << QList<Played>{played(4, "10:00:00", dom, Outcome::Solved, 1), played(4, "10:01:00", cma, Outcome::Solved, 5),
                         played(4, "10:02:00", kot, Outcome::Solved, 3)}
        << 2 << QList<HardSentence>{{cma, 5, 0, 1}, {kot, 3, 0, 1}};
    // "Ślimak" written with the accent as a character of its own.
    const QString slimak = QStringLiteral("Ślimak pełza.");
    const QString slimakDecomposed = QStringLiteral("S\u0301limak pełza.");
    // Both spellings add up under the composed one: 1 + 2 wrong arrangements, 1 skip, 2 exercises.
    QTest::newRow("one sentence in two Unicode forms")
        << QList<Played>{played(4, "10:00:00", slimak, Outcome::Solved, 1),
                         played(4, "10:01:00", slimakDecomposed, Outcome::Skipped, 2)}
        << 10 << QList<HardSentence>{{slimak, 3, 1, 2}};
    // Breaking an exercise off doesn't by itself make the sentence hard.
    QTest::newRow("nothing hard")
        << QList<Played>{played(4, "10:00:00", kot), played(4, "10:01:00", dom, Outcome::Unfinished)} << 10
        << QList<HardSentence>{};
}

void ProgressSummaryTest::hardSentences()
{
    QFETCH(QList<Played>, records);
    QFETCH(int, limit);
    QFETCH(QList<HardSentence>, hard);

    // Only the limit under test is set; the other one keeps its default.
    SummaryLimits limits;
    limits.hardSentences = limit;
    QCOMPARE(storedAndSummed(records, limits).hardSentences, hard);
}

void ProgressSummaryTest::sessions_data()
{
    QTest::addColumn<QList<Played>>("records");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<Session>>("sessions");

    const QString kot = QStringLiteral("Kot śpi.");
    // 10:29:59 comes one second short of 30 minutes after 10:00:00 and stays in the session;
    // 10:59:59 comes exactly 30 minutes after that and opens the next. The newest session is
    // listed first, and its last four numbers are 2 exercises, 1 solved, 0 skipped, 1 unfinished.
    QTest::newRow("a pause of 30 minutes starts another")
        << QList<Played>{played(4, "10:00:00", kot), played(4, "10:29:59", kot, Outcome::Skipped),
                         played(4, "10:59:59", kot, Outcome::Unfinished), played(4, "11:10:00", kot)}
        << 10
        << QList<Session>{{localTime(4, "10:59:59"), localTime(4, "11:10:00"), 2, 1, 0, 1},
                          {localTime(4, "10:00:00"), localTime(4, "10:29:59"), 2, 1, 1, 0}};
    // The pauses are 15 and 10 minutes, so the change of date splits nothing, though the days of
    // the summary would be two.
    QTest::newRow("over midnight in one session")
        << QList<Played>{played(4, "23:50:00", kot), played(5, "00:05:00", kot), played(5, "00:15:00", kot)} << 10
        << QList<Session>{{localTime(4, "23:50:00"), localTime(5, "00:15:00"), 3, 3, 0, 0}};
    // Three sessions with a limit of 2: that of 4 May, the oldest, is dropped. A session of one
    // exercise starts and ends at the same moment.
    QTest::newRow("the latest few")
        << QList<Played>{played(4, "10:00:00", kot), played(5, "10:00:00", kot), played(6, "10:00:00", kot),
                         played(6, "10:10:00", kot, Outcome::Skipped)}
        << 2
        << QList<Session>{{localTime(6, "10:00:00"), localTime(6, "10:10:00"), 2, 1, 1, 0},
                          {localTime(5, "10:00:00"), localTime(5, "10:00:00"), 1, 1, 0, 0}};
}

void ProgressSummaryTest::sessions()
{
    QFETCH(QList<Played>, records);
    QFETCH(int, limit);
    QFETCH(QList<Session>, sessions);

    SummaryLimits limits;
    limits.sessions = limit;
    // The times compare as moments, whatever their zone.
    QCOMPARE(storedAndSummed(records, limits).sessions, sessions);
}

// The child is there, but only the other child has a record. The counts are 0, the share has no
// value as there is nothing to divide by, and the first time is an invalid QDateTime.
void ProgressSummaryTest::noRecords()
{
    const ProgressSummary summary = storedAndSummed({});
    QCOMPARE(summary.exercises, 0);
    QCOMPARE(summary.daysPractised(), 0);
    QVERIFY(!summary.firstTryShare());
    QVERIFY(!summary.first.isValid());
    QVERIFY(summary.hardSentences.isEmpty());
    QVERIFY(summary.sessions.isEmpty());
}

void ProgressSummaryTest::daysBetweenFillsTheGaps()
{
    const ProgressSummary summary = storedAndSummed(
        {played(3, "10:00:00", QStringLiteral("Kot śpi.")), played(5, "10:00:00", QStringLiteral("Kot śpi.")),
         played(5, "11:00:00", QStringLiteral("Kot śpi.")), played(9, "10:00:00", QStringLiteral("Kot śpi."))});
    // From before the first day practised to after the last but one.
    QCOMPARE(summary.daysBetween(QDate(2026, 5, 4), QDate(2026, 5, 8)),
             (QList<DayCount>{{QDate(2026, 5, 4), 0}, {QDate(2026, 5, 5), 2}, {QDate(2026, 5, 6), 0},
                              {QDate(2026, 5, 7), 0}, {QDate(2026, 5, 8), 0}}));
    // Both ends belong to the range, so one day given twice yields that one day.
    QCOMPARE(summary.daysBetween(QDate(2026, 5, 9), QDate(2026, 5, 9)), (QList<DayCount>{{QDate(2026, 5, 9), 1}}));
    // A range that ends before it starts is empty, not an error.
    QVERIFY(summary.daysBetween(QDate(2026, 5, 9), QDate(2026, 5, 8)).isEmpty());
}

// Creates a QCoreApplication, which the loading of Qt's database drivers relies on, but no
// windows.
QTEST_GUILESS_MAIN(ProgressSummaryTest)
#include "tst_progress_summary.moc"
