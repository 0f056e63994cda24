// "Powtarzaj trudne": which picture comes instead of the usual draw.

#include "hard_pictures.h"

#include <QtTest>

using namespace zd;

class TestHardPictures : public QObject
{
    Q_OBJECT

    const QStringList pictures{QStringLiteral("Ala ma kota.jpg"), QStringLiteral("Dom stoi.jpg"),
                               QStringLiteral("Kot śpi.jpg"), QStringLiteral("Pies biega.jpg")};

    // The sentence picked, or "-" for the usual draw.
    static QString picked(HardPictures &hard, const QStringList &pictures, int last, bool atEnd,
                          std::mt19937 &generator)
    {
        const int position = hard.pick(pictures, last, atEnd, generator);
        return position < 0 ? QStringLiteral("-") : pictures.at(position).chopped(4);
    }

private slots:
    void aHardPictureComesBackAfterTwoOthers_data()
    {
        QTest::addColumn<bool>("hard");
        QTest::addColumn<QStringList>("next");  // the picks of the next four exercises
        QTest::newRow("skipped or wrong")
            << true << QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Kot śpi"), QStringLiteral("-")};
        QTest::newRow("solved at the first try")
            << false << QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
    }

    void aHardPictureComesBackAfterTwoOthers()
    {
        QFETCH(bool, hard);
        QFETCH(QStringList, next);
        HardPictures pictureState;
        std::mt19937 generator(7);
        pictureState.exerciseEnded(QStringLiteral("Kot śpi"), hard);
        QStringList got;
        for (int i = 0; i < 4; ++i) {
            got << picked(pictureState, pictures, -1, false, generator);
            // Each exercise in between is solved at once.
            if (got.last() == QLatin1String("-"))
                pictureState.exerciseEnded(QStringLiteral("Dom stoi"), false);
        }
        QCOMPARE(got, next);
    }

    void neverTheLastPictureAndNotWhenGone()
    {
        HardPictures hard;
        std::mt19937 generator(1);
        hard.exerciseEnded(QStringLiteral("Kot śpi"), true);
        hard.exerciseEnded(QStringLiteral("Dom stoi"), false);
        hard.exerciseEnded(QStringLiteral("Dom stoi"), false);
        // Due now, but it is the picture just shown: it waits.
        QCOMPARE(hard.pick(pictures, 2, false, generator), -1);
        QCOMPARE(hard.waiting(), QStringList{QStringLiteral("Kot śpi")});
        // A picture that is no longer in the library never comes.
        const QStringList without{QStringLiteral("Ala ma kota.jpg"), QStringLiteral("Dom stoi.jpg")};
        QCOMPARE(hard.pick(without, -1, false, generator), -1);
        QCOMPARE(hard.pick(pictures, -1, false, generator), 2);
        QVERIFY(hard.waiting().isEmpty());
    }

    void atTheEndWaitingPicturesComeAtOnce()
    {
        HardPictures hard;
        std::mt19937 generator(1);
        hard.exerciseEnded(QStringLiteral("Pies biega"), true);
        QCOMPARE(hard.pick(pictures, -1, false, generator), -1);  // not yet ...
        QCOMPARE(hard.pick(pictures, -1, true, generator), 3);    // ... but before the end
        QCOMPARE(hard.pick(pictures, -1, true, generator), -1);   // then the end
    }

    void earlierHardPicturesComeEveryOtherExercise()
    {
        HardPictures hard;
        std::mt19937 generator(3);
        // Decomposed letters in the records, composed in the file name.
        hard.setKnownHard({QStringLiteral("Kot śpi").normalized(QString::NormalizationForm_D),
                           QStringLiteral("Dom stoi")});
        QStringList got;
        for (int i = 0; i < 6; ++i)
            got << picked(hard, pictures, -1, false, generator);
        QCOMPARE(got.at(0), QStringLiteral("-"));
        QCOMPARE(got.at(2), QStringLiteral("-"));
        QCOMPARE(QSet<QString>({got.at(1), got.at(3)}), QSet<QString>({QStringLiteral("Kot śpi"), QStringLiteral("Dom stoi")}));
        // Each once: afterwards the usual draw.
        QCOMPARE(got.mid(4), QStringList({QStringLiteral("-"), QStringLiteral("-")}));
    }
};

QTEST_APPLESS_MAIN(TestHardPictures)
#include "tst_hard_pictures.moc"
