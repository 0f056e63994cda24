// A word divided into syllables for reading by syllables, checked against
// the division a first-grade teacher writes on the board. Each row is the
// word with "|" where the syllables meet; the word itself is the row
// without the bars. Where school practice allows another division of a
// cluster, the row says which one the program keeps.

#include "syllables.h"

#include <QtTest>

using namespace zd;

namespace {

void addWords(const QList<const char16_t *> &divisions)
{
    for (const char16_t *division : divisions) {
        const QString text = QString::fromUtf16(division);
        const QStringList syllables = text.split(u'|');
        const QString word = syllables.join(QString());
        QTest::newRow(word.toUtf8().constData()) << word << syllables;
    }
}

} // namespace

class TestSyllables : public QObject
{
    Q_OBJECT

private slots:
    void primerWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("syllables");

        // Family and names.
        addWords({u"ma|ma", u"ta|ta", u"ma|mu|sia", u"ta|tuś", u"bab|cia", u"dzia|dek", u"dzia|dziuś",
                  u"brat", u"syn", u"cór|ka", u"ro|dzi|na", u"ro|dzi|ce", u"cio|cia", u"wu|jek", u"dziec|ko",
                  u"wnucz|ka", u"wnuk", u"ku|zyn", u"ro|dzeń|stwo", u"A|la", u"O|la", u"E|wa", u"Ka|sia",
                  u"Zo|sia", u"To|mek", u"Woj|tek", u"Mar|ta", u"Ma|ciek", u"Ja|cek", u"Ba|sia", u"Ju|lia",
                  u"Mi|chał", u"Mag|da", u"Staś", u"Krzyś", u"A|ni|ta"});
        // Animals.
        addWords({u"kot", u"pies", u"ko|tek", u"pie|sek", u"koń", u"kro|wa", u"ku|ra", u"kacz|ka", u"gęś",
                  u"świ|nia", u"ow|ca", u"ko|za", u"ry|ba", u"ryb|ka", u"ża|ba", u"mysz", u"mysz|ka", u"za|jąc",
                  u"niedź|wiedź", u"lis", u"wilk", u"so|wa", u"bo|cian", u"wró|bel", u"mo|tyl", u"pszczo|ła",
                  u"bie|dron|ka", u"śli|mak", u"jeż", u"wie|wiór|ka", u"słoń", u"ty|grys", u"ze|bra",
                  u"ży|ra|fa", u"pa|pu|ga", u"cho|mik", u"kró|lik", u"in|dyk", u"żółw", u"pa|jąk", u"ko|gut",
                  u"kur|czak", u"ba|ran", u"o|sioł", u"wąż", u"żu|raw", u"szcze|niak"});
        // School.
        addWords({u"szko|ła", u"ław|ka", u"ta|bli|ca", u"ze|szyt", u"książ|ka", u"o|łó|wek", u"kred|ka",
                  u"ple|cak", u"li|nij|ka", u"gum|ka", u"piór|nik", u"na|u|czy|ciel|ka", u"lek|cja", u"kla|sa",
                  u"li|te|ra", u"sy|la|ba", u"czy|ta|nie", u"li|cze|nie", u"rów|na|nie", u"tor|nis|ter",
                  u"pę|dzel", u"no|życz|ki", u"far|by", u"klej", u"ko|le|ga", u"ko|le|żan|ka"});
        // Food.
        addWords({u"chleb", u"ma|sło", u"ser", u"mle|ko", u"jaj|ko", u"zu|pa", u"o|biad", u"śnia|da|nie",
                  u"ko|la|cja", u"jabł|ko", u"grusz|ka", u"śliw|ka", u"trus|kaw|ka", u"ma|li|na", u"ba|nan",
                  u"cy|try|na", u"po|ma|rań|cza", u"mar|chew", u"ka|pus|ta", u"po|mi|dor", u"o|gó|rek",
                  u"ziem|niak", u"ce|bu|la", u"sa|ła|ta", u"wi|no|gro|no", u"cu|kier", u"miód", u"dżem",
                  u"her|ba|ta", u"ka|ka|o", u"so|czek", u"cze|ko|la|da", u"ciast|ko", u"lo|dy", u"piz|za",
                  u"ma|ka|ron", u"mię|so", u"kieł|ba|sa", u"pą|czek", u"ja|go|dy", u"mą|ka", u"buł|ka"});
        // Home.
        addWords({u"dom", u"do|mek", u"drzwi", u"stół", u"krze|sło", u"łóż|ko", u"sza|fa", u"lam|pa", u"dy|wan",
                  u"kuch|nia", u"ła|zien|ka", u"po|kój", u"ka|na|pa", u"lu|stro", u"te|le|wi|zor", u"te|le|fon",
                  u"ze|gar", u"ta|lerz", u"ku|bek", u"łyż|ka", u"wi|de|lec", u"nóż", u"gar|nek", u"wia|dro",
                  u"mio|tła", u"o|kien|ko", u"fi|ran|ka", u"po|dusz|ka", u"koł|dra", u"scho|dy", u"piw|ni|ca",
                  u"o|gród", u"o|gró|dek", u"ko|min", u"bal|kon"});
        // Nature.
        addWords({u"słoń|ce", u"nie|bo", u"chmu|ra", u"deszcz", u"śnieg", u"wiatr", u"drze|wo", u"kwiat",
                  u"kwia|tek", u"kwiat|ki", u"tra|wa", u"las", u"rze|ka", u"mo|rze", u"gó|ra", u"je|zio|ro",
                  u"la|to", u"je|sień", u"zi|ma", u"liść", u"grzyb", u"tę|cza", u"bu|rza", u"gwiaz|da",
                  u"księ|życ", u"ka|mień", u"pia|sek", u"po|le", u"łą|ka", u"dąb", u"brzo|za", u"wierz|ba",
                  u"ja|rzę|bi|na", u"ce|gła"});
        // Colours.
        addWords({u"czer|wo|ny", u"zie|lo|ny", u"nie|bies|ki", u"żół|ty", u"czar|ny", u"bia|ły", u"ró|żo|wy",
                  u"brą|zo|wy", u"sza|ry", u"fio|le|to|wy", u"po|ma|rań|czo|wy", u"zło|ty", u"ko|lo|ro|wy"});
        // Numbers.
        addWords({u"je|den", u"dwa", u"trzy", u"czte|ry", u"pięć", u"sześć", u"sie|dem", u"o|siem",
                  u"dzie|więć", u"dzie|sięć", u"sto", u"ty|siąc", u"ze|ro", u"pierw|szy", u"dru|gi", u"trze|ci",
                  u"ós|my"});
        // Verbs.
        addWords({u"czy|tać", u"pi|sać", u"ry|so|wać", u"bie|gać", u"ska|kać", u"śpie|wać", u"jeść", u"pić",
                  u"spać", u"ba|wić", u"li|czyć", u"myć", u"mó|wić", u"słu|chać", u"pa|trzeć", u"ma|lo|wać",
                  u"tań|czyć", u"grać", u"lu|bić", u"ko|chać", u"miesz|kać", u"u|czyć", u"go|to|wać",
                  u"sprzą|tać", u"pły|wać", u"je|chać", u"iść", u"sie|dzieć", u"stać", u"le|żeć", u"ro|bić",
                  u"my|śleć", u"wo|łać", u"bu|do|wać", u"szu|kać", u"da|wać", u"wstać", u"zmarzł"});
        // Digraphs: one consonant, never divided.
        addWords({u"mu|cha", u"ka|sza", u"jeż|dżę", u"dżdżow|ni|ca", u"rzod|kiew|ka", u"jesz|cze",
                  u"dzwo|nek", u"pie|nią|dze", u"ko|rze|nie"});
        // "i" before a vowel softens; at the start or after a vowel it is one.
        addWords({u"dzie|ci", u"pio|sen|ka", u"ko|nie", u"sio|stra", u"ciem|no", u"dzień", u"nie|dzie|la",
                  u"Ma|ria", u"ra|dio", u"li|nii", u"Zo|fii", u"ko|le|i", u"cho|in|ka", u"i|gła", u"I|za",
                  u"I|re|na", u"kra|i|na", u"szy|i", u"mo|i", u"i"});
        // "au" and "eu": one vowel at the start of a word, two inside.
        addWords({u"au|to", u"au|to|bus", u"Eu|ro|pa", u"eu|ro", u"na|u|ka", u"Ma|te|usz", u"mu|ze|um",
                  u"po|e|ta"});
        // Clusters between vowels.
        addWords({u"pił|ka", u"kot|ka", u"lal|ka", u"mał|pa", u"dziew|czyn|ka", u"ręcz|nik", u"Wro|cław",
                  u"do|bry", u"Pio|trek", u"wer|sja", u"te|le|wi|zja", u"Fran|cja", u"przer|wa", u"An|na",
                  u"lek|ki", u"ro|zum", u"ro|zu|mieć", u"Jad|wi|ga", u"po|chwa|ła", u"brzo|skwi|nia",
                  u"roz|kwit"});
        // Letter case kept.
        addWords({u"Ko|tek", u"ŻÓŁW", u"MA|MA", u"AU|TO", u"DZIE|CI", u"Ćma", u"KSIĄŻ|KA", u"Łu|kasz"});
        // Punctuation, digits and signs stay with their neighbour.
        addWords({u"ko|tek.", u"Ma|ma.", u"kot,", u"A|la!", u"(kot)", u"dom?", u"„Ko|tek”", u"2+2=4", u"=",
                  u"w.", u"3ko|ty", u"bia|ło-|czer|wo|ny"});
        // Words without a vowel and one-letter words.
        addWords({u"w", u"z", u"W", u"a", u"o", u"u", u"pst"});

        // Where school practice also writes another division.
        addWords({u"ok|no",       // also "o-kno": a nasal never takes the consonant before it along
                  u"wios|na",     // also "wio-sna"
                  u"sos|na",      // also "so-sna"
                  u"Ag|niesz|ka", // also "A-gniesz-ka"
                  u"liś|cie",     // also "li-ście"
                  u"je|de|naś|cie", u"dwa|dzieś|cia",
                  u"ła|twy",      // also "łat-wy": w takes k, t and ch before it along
                  u"srebr|ny",    // also "sre-brny"
                  u"his|to|ria"}); // also "hi-sto-ria": s before t alone stays
        // A prefix is not seen: divided as if the word had none.
        addWords({u"po|dzie|lić", // pod-zie-lić
                  u"o|dzież"});   // od-zież
    }

    void primerWords()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, syllables);
        QCOMPARE(splitSyllables(word), syllables);
    }

    // Letters written with combining marks (as some systems write file
    // names) are divided as their composed forms are, and come back as
    // they were written.
    void combiningMarksStayWithTheirLetter()
    {
        const QString decomposed = QStringLiteral("ksia\u0328z\u0307ka");
        const QStringList syllables = splitSyllables(decomposed);
        QCOMPARE(syllables, (QStringList{QStringLiteral("ksia\u0328z\u0307"), QStringLiteral("ka")}));
        QCOMPARE(splitSyllables(QStringLiteral("z\u0307o\u0301\u0142w")), QStringList{QStringLiteral("z\u0307o\u0301\u0142w")});
        QCOMPARE(splitSyllables(QStringLiteral("jez\u0307dz\u0307e\u0328")),
                 (QStringList{QStringLiteral("jez\u0307"), QStringLiteral("dz\u0307e\u0328")}));
    }

    void anEmptyWordHasNoSyllables()
    {
        QCOMPARE(splitSyllables(QString()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSyllables)
#include "tst_syllables.moc"
