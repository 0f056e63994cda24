// Which shown word carries each word of the sentence for reading along,
// the words of a solved sentence's caption, and the word heard at a moment.

#include "read_along.h"

#include <QtTest>

using namespace zd;

// The three functions under test keep no state between calls. Each is called with its zd:: prefix
// because the slot of the same name would otherwise hide it.
class TestReadAlongWords : public QObject {
    Q_OBJECT

private slots:
    void wordsAsShown_data()
    {
        QTest::addColumn<QStringList>("sentence");
        QTest::addColumn<QStringList>("shown");
        // Entry i is the index in `shown` of the sentence's word i, or -1 when no shown word
        // carries it.
        QTest::addColumn<QList<int>>("expected");
        const QStringList ala{"Ala", "ma", "psa", "i", "ma", "kota"};
        QTest::newRow("in order") << ala << QStringList{"Ala", "ma", "psa", "i", "ma", "kota."}
                                  << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("small first letter, no full stop")
            << ala << QStringList{"ala", "ma", "psa", "i", "ma", "kota"} << QList<int>{0, 1, 2, 3, 4, 5};
        // Equal words are paired in order of appearance: the first "i" takes shown word 1 and the
        // second takes 3.
        QTest::newRow("a word twice: by its turn")
            << QStringList{"Ola", "i", "Ala", "i", "kot"} << QStringList{"kot", "i", "Ola", "i", "Ala"}
            << QList<int>{2, 1, 4, 3, 0};
        QTest::newRow("another order") << QStringList{"Kot", "pije", "mleko"}
                                       << QStringList{"Mleko", "pije", "kot."} << QList<int>{2, 1, 0};
        // Capitals, the hyphen between syllables and the full stop are all disregarded, so
        // "KO-TA." carries "kota".
        QTest::newRow("capitals, syllables apart")
            << ala << QStringLiteral("ALA MA PSA I MA KO-TA.").split(QLatin1Char(' ')) << QList<int>{0, 1, 2, 3, 4, 5};
        // A shown word is used once: the first "ma" takes index 2, so the second gets -1, and
        // nothing points to "pies".
        QTest::newRow("part of the words, an extra one")
            << ala << QStringList{"Ala", "pies", "ma"} << QList<int>{0, 2, -1, -1, -1, -1};
        QTest::newRow("nothing shown") << ala << QStringList{} << QList<int>{-1, -1, -1, -1, -1, -1};
    }

    void wordsAsShown()
    {
        QFETCH(QStringList, sentence);
        QFETCH(QStringList, shown);
        QFETCH(QList<int>, expected);
        QCOMPARE(zd::wordsAsShown(sentence, shown), expected);
    }

    void captionWords()
    {
        // Each pair is start and length. The double space moves "pije" to 7, and the final full
        // stop is not counted in "kot".
        QCOMPARE(zd::captionWords(QStringLiteral("Mleko  pije kot.")),
                 (QList<CaptionWord>{{0, 5}, {7, 4}, {12, 3}}));
        // Signs inside a word belong to it, and the outer spaces do not.
        QCOMPARE(zd::captionWords(QStringLiteral(" 2+2=4 ")), (QList<CaptionWord>{{1, 5}}));
        QCOMPARE(zd::captionWords(QString()), QList<CaptionWord>{});
    }

    void wordHeardAt_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<int>("word");
        QTest::newRow("before") << qint64(-5) << -1;
        QTest::newRow("first begins") << qint64(0) << 0;
        QTest::newRow("first ends") << qint64(300) << -1;
        QTest::newRow("gap") << qint64(350) << -1;
        QTest::newRow("second") << qint64(400) << 1;
        QTest::newRow("third, right after the second") << qint64(700) << 2;
        QTest::newRow("after") << qint64(1000) << -1;
    }

    void wordHeardAt()
    {
        QFETCH(qint64, ms);
        QFETCH(int, word);
        // A span includes its start and excludes its end: at 300 no word is heard, while 700
        // belongs to the third word alone.
        const QList<WordSpan> spans{{0, 300}, {400, 700}, {700, 900}};
        QCOMPARE(zd::wordHeardAt(spans, ms), word);
    }
};

QTEST_APPLESS_MAIN(TestReadAlongWords)
#include "tst_read_along_words.moc"
