// A number with its Polish noun: the forms for one, for a few (2 to 4,
// but not 12 to 14, in any hundred) and for many.

#include "polish_count.h"

#include <QtTest>

using namespace zd;

// One table serves two nouns phrases, so the choice of form is tested apart from the words
// themselves.
class TestPolishCount : public QObject {
    Q_OBJECT

private slots:
    void forms_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("files");
        QTest::addColumn<QString>("ofWords");  // the genitive, after "dla"
        QTest::newRow("0") << 0 << QStringLiteral("0 plików") << QStringLiteral("0 wyrazów");
        QTest::newRow("1") << 1 << QStringLiteral("1 plik") << QStringLiteral("1 wyrazu");
        QTest::newRow("2") << 2 << QStringLiteral("2 pliki") << QStringLiteral("2 wyrazów");
        QTest::newRow("4") << 4 << QStringLiteral("4 pliki") << QStringLiteral("4 wyrazów");
        QTest::newRow("5") << 5 << QStringLiteral("5 plików") << QStringLiteral("5 wyrazów");
        QTest::newRow("11") << 11 << QStringLiteral("11 plików") << QStringLiteral("11 wyrazów");
        QTest::newRow("12") << 12 << QStringLiteral("12 plików") << QStringLiteral("12 wyrazów");
        QTest::newRow("14") << 14 << QStringLiteral("14 plików") << QStringLiteral("14 wyrazów");
        // Ending in 1 is not enough: the form for one belongs to the number 1 alone, so 21, 101
        // and 5001 take the form for many.
        QTest::newRow("21") << 21 << QStringLiteral("21 plików") << QStringLiteral("21 wyrazów");
        QTest::newRow("22") << 22 << QStringLiteral("22 pliki") << QStringLiteral("22 wyrazów");
        QTest::newRow("101") << 101 << QStringLiteral("101 plików") << QStringLiteral("101 wyrazów");
        // The last two digits decide: 112 leaves 12 and takes the form for many, while 1003 leaves
        // 3 and takes the one for a few.
        QTest::newRow("112") << 112 << QStringLiteral("112 plików") << QStringLiteral("112 wyrazów");
        QTest::newRow("1003") << 1003 << QStringLiteral("1003 pliki") << QStringLiteral("1003 wyrazów");
        QTest::newRow("5001") << 5001 << QStringLiteral("5001 plików") << QStringLiteral("5001 wyrazów");
    }

    void forms()
    {
        QFETCH(int, number);
        QFETCH(QString, files);
        QFETCH(QString, ofWords);
        QCOMPARE(countOf(number, "plik", "pliki", "plików"), files);
        // In the genitive a few and many share one form, so "wyrazów" is passed twice; the
        // argument order stays one, few, many.
        QCOMPARE(countOf(number, "wyrazu", "wyrazów", "wyrazów"), ofWords);
    }
};

// The test runs with a QCoreApplication only, without a display.
QTEST_GUILESS_MAIN(TestPolishCount)
#include "tst_polish_count.moc"
