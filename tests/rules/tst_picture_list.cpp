// The order of the picture list: Polish alphabetical order without regard
// to letter case, the same whatever the desktop's language, and total (names
// that differ only in case in code-point order), so that a folder is listed
// in the same order every time.

#include "picture_list.h"

using namespace zd;

#include <QtTest>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The Polish letters among the others, in Polish alphabetical order.
const QStringList kPolishOrder = {
    QStringLiteral("Ala.jpg"),    QStringLiteral("Cebula.jpg"), QStringLiteral("ćma.jpg"),
    QStringLiteral("łódka.jpg"),  QStringLiteral("Łyżka.jpg"),  QStringLiteral("Osa.jpg"),
    QStringLiteral("Ósemka.jpg"), QStringLiteral("Zebra.jpg"),  QStringLiteral("źrebak.jpg"),
    QStringLiteral("Żaba.jpg"),
};

// Empty files of the given names in `dir`, made in a shuffled order.
bool makeFiles(const QTemporaryDir &dir, QStringList names, quint32 seed)
{
    std::shuffle(names.begin(), names.end(), QRandomGenerator(seed));
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

}  // namespace

class TestLista : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void polishAlphabeticalOrder_data()
    {
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Polish letters after their base letters") << kPolishOrder;
        QTest::newRow("L, Ł, M: not after Z")
            << QStringList{QStringLiteral("Lis.jpg"), QStringLiteral("Łódka.jpg"), QStringLiteral("Mama.jpg"),
                           QStringLiteral("Zebra.jpg")};
        QTest::newRow("all the Polish letters, lower and upper case")
            << QStringList{QStringLiteral("a.jpg"), QStringLiteral("Ą.jpg"), QStringLiteral("B.jpg"),
                           QStringLiteral("c.jpg"), QStringLiteral("Ć.jpg"), QStringLiteral("e.jpg"),
                           QStringLiteral("ę.jpg"), QStringLiteral("L.jpg"), QStringLiteral("ł.jpg"),
                           QStringLiteral("n.jpg"), QStringLiteral("Ń.jpg"), QStringLiteral("O.jpg"),
                           QStringLiteral("ó.jpg"), QStringLiteral("p.jpg"), QStringLiteral("S.jpg"),
                           QStringLiteral("ś.jpg"), QStringLiteral("t.jpg"), QStringLiteral("z.jpg"),
                           QStringLiteral("Ź.jpg"), QStringLiteral("ż.jpg")};
        // Letter case decides only between names that differ in nothing
        // else, by code point, upper case first.
        QTest::newRow("names equal but for case")
            << QStringList{QStringLiteral("ALA.jpg"), QStringLiteral("Ala.jpg"), QStringLiteral("ala.jpg"),
                           QStringLiteral("ąb.jpg"), QStringLiteral("ŁÓDKA.jpg"), QStringLiteral("Łódka.jpg"),
                           QStringLiteral("łódka.jpg")};
    }

    void polishAlphabeticalOrder()
    {
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(makeFiles(dir, expected, 7));
        QCOMPARE(listPictures(dir.path()), expected);
    }

    // The interface is Polish whatever the desktop's language, and so is
    // the order of its pictures.
    void sameOrderWhateverTheDesktopLanguage_data()
    {
        QTest::addColumn<QLocale>("desktop");
        QTest::newRow("Polish") << QLocale(QLocale::Polish, QLocale::Poland);
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("C") << QLocale::c();
    }

    void sameOrderWhateverTheDesktopLanguage()
    {
        QFETCH(QLocale, desktop);
        QLocale::setDefault(desktop);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(makeFiles(dir, kPolishOrder, 11));
        QCOMPARE(listPictures(dir.path()), kPolishOrder);
    }
};

QTEST_GUILESS_MAIN(TestLista)
#include "tst_picture_list.moc"
