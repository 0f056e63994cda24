// How a word label shows its caption: in Polish capitals, and with every
// second syllable of each word marked for the second colour. Each row
// writes the marked letters between [ and ].

#include "shown_caption.h"

#include <QtTest>

using namespace zd;

namespace {

// The shown text with [ ] around each span of the second colour.
QString marked(const ShownCaption &shown)
{
    QString out = shown.text;
    for (qsizetype i = shown.secondColour.size() - 1; i >= 0; --i) {
        const TextSpan span = shown.secondColour[i];
        out.insert(span.start + span.length, u']');
        out.insert(span.start, u'[');
    }
    return out;
}

}  // namespace

class TestShownCaption : public QObject {
    Q_OBJECT

private slots:
    void shown_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("capitals");
        QTest::addColumn<bool>("syllables");
        QTest::addColumn<QString>("shown");

        QTest::newRow("plain") << "Żółw pije." << false << false << "Żółw pije.";
        QTest::newRow("plain keeps double spaces") << "Ala  ma kota." << false << false << "Ala  ma kota.";
        QTest::newRow("capitals, Polish letters") << "żółw źle się czuje." << true << false << "ŻÓŁW ŹLE SIĘ CZUJE.";
        QTest::newRow("capitals keep what is no letter") << "2 + 2 = 4" << true << false << "2 + 2 = 4";
        QTest::newRow("syllables of one word") << "kotek" << false << true << "ko[tek]";
        QTest::newRow("full stop is no syllable") << "piłka." << false << true << "pił[ka].";
        QTest::newRow("every second syllable") << "pomarańcza" << false << true << "po[ma]rań[cza]";
        QTest::newRow("each word starts again") << "Ala ma kotka." << false << true << "A[la] ma kot[ka].";
        QTest::newRow("one syllable, nothing marked") << "kot" << false << true << "kot";
        QTest::newRow("hyphen keeps the text colour") << "biało-czerwony" << false << true << "bia[ło]-czer[wo]ny";
        QTest::newRow("both") << "Żółw je sałatę." << true << true << "ŻÓŁW JE SA[ŁA]TĘ.";
        QTest::newRow("both, soft i") << "dzieci" << true << true << "DZIE[CI]";
        QTest::newRow("spaces kept with syllables") << "To  jest" << false << true << "To  jest";
        QTest::newRow("numbers") << "2 = 2" << false << true << "2 = 2";
        QTest::newRow("empty") << "" << true << true << "";
    }
    void shown()
    {
        QFETCH(QString, caption);
        QFETCH(bool, capitals);
        QFETCH(bool, syllables);
        QFETCH(QString, shown);
        const ShownCaption result = showCaption(caption, {capitals, syllables});
        QCOMPARE(marked(result), shown);
        // The letters are the caption's: only their case may change.
        if (capitals)
            QCOMPARE(result.text.toLower(), caption.toLower());
        else
            QCOMPARE(result.text, caption);
        if (!syllables)
            QVERIFY(result.secondColour.isEmpty());
    }

    // Whatever the look, the caption itself is what a plain look shows.
    void plainIsTheCaption()
    {
        const QString caption = QStringLiteral("Żółw pije mleko.");
        QVERIFY(CaptionLook{}.plain());
        QVERIFY(!(CaptionLook{true, false}.plain()));
        QCOMPARE(showCaption(caption, {}).text, caption);
    }
};

QTEST_APPLESS_MAIN(TestShownCaption)
#include "tst_shown_caption.moc"
