// A child's name without a database: what is refused and why, the form a
// name is kept in, which names are one child's, and how any text is printed
// on one field of a line.

#include "child_name.h"

#include <QTest>

using namespace zd;

// Feeds literal texts to the name rules and compares the results exactly, with no store opened.
// Each slot ending in _data fills a table, and QTest then calls the slot of the same name without
// that ending once for each row. The test slot fetches its cells by column name and type, so both
// halves have to change together. The refused and kept rows mark the two sides of the same check,
// sameChild compares names in pairs, and printable covers the escaping of text that need not have
// passed the check. Rows share no state.
class ChildNameTest : public QObject
{
    Q_OBJECT

private slots:
    void refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // Filled by two chained arg() calls: %1 is the place of the character counted from 1, %2
        // its code point in capital hexadecimal of at least four digits. For "Ola\n#000000" the
        // break is fourth, so the text ends "na 4. miejscu jest znak U+000A."
        const QString hidden = QStringLiteral("Imię dziecka nie może zawierać znaków sterujących ani niewidocznych "
                                              "(końca wiersza, tabulatora, znaków zerowej szerokości, zmiany kierunku "
                                              "tekstu), a na %1. miejscu jest znak U+%2.");
        QTest::newRow("empty") << "" << "Imię dziecka nie może być puste.";
        // A space, a no-break space and a space: nothing is left of the name, so it is told to be
        // empty, not to hold a forbidden character.
        QTest::newRow("spaces") << " \u00A0 " << "Imię dziecka nie może być puste.";
        QTest::newRow("a line break") << "Ola\n#000000" << hidden.arg(4).arg(QStringLiteral("000A"));
        QTest::newRow("a tab") << "Ola\t/etc" << hidden.arg(4).arg(QStringLiteral("0009"));
        QTest::newRow("a carriage return") << "Ola\r" << hidden.arg(4).arg(QStringLiteral("000D"));
        // Two characters here are refused, U+001B and, before "Ola", U+0007. The reason names the
        // first one only.
        QTest::newRow("an escape sequence") << "\x1b]0;kot\x07Ola" << hidden.arg(1).arg(QStringLiteral("001B"));
        QTest::newRow("a control of the second block") << "O\u0085la" << hidden.arg(2).arg(QStringLiteral("0085"));
        QTest::newRow("delete") << "Ola\x7f" << hidden.arg(4).arg(QStringLiteral("007F"));
        QTest::newRow("a zero-width space") << "Ola\u200B" << hidden.arg(4).arg(QStringLiteral("200B"));
        QTest::newRow("a zero-width joiner") << "O\u200Dla" << hidden.arg(2).arg(QStringLiteral("200D"));
        QTest::newRow("a word joiner") << "Ol\u2060a" << hidden.arg(3).arg(QStringLiteral("2060"));
        QTest::newRow("a byte order mark") << QStringLiteral("O\uFEFFla") << hidden.arg(2).arg(QStringLiteral("FEFF"));
        QTest::newRow("a soft hyphen") << "O\u00ADla" << hidden.arg(2).arg(QStringLiteral("00AD"));
        QTest::newRow("a right-to-left override") << "\u202EalO" << hidden.arg(1).arg(QStringLiteral("202E"));
        QTest::newRow("a left-to-right mark") << "Ola\u200E" << hidden.arg(4).arg(QStringLiteral("200E"));
        // The space counts as a place too: O, l, a, space, and the isolate is the fifth.
        QTest::newRow("a direction isolate") << "Ola \u2067Ala" << hidden.arg(5).arg(QStringLiteral("2067"));
        QTest::newRow("a line separator") << "Ola\u2028Ala" << hidden.arg(4).arg(QStringLiteral("2028"));
        QTest::newRow("a variation selector") << "Ola\uFE0F" << hidden.arg(4).arg(QStringLiteral("FE0F"));
        QTest::newRow("a Hangul filler") << "Ola\u3164" << hidden.arg(4).arg(QStringLiteral("3164"));
        QTest::newRow("a blank braille pattern") << "\u2800" << hidden.arg(1).arg(QStringLiteral("2800"));
        // One character but two UTF-16 units in the QString. The reason gives the whole code
        // point, so the check can't go unit by unit.
        QTest::newRow("a tag character") << "Ola" + QString::fromUcs4(U"\U000E0041") << hidden.arg(4).arg(QStringLiteral("E0041"));
        QTest::newRow("private use") << "Ola\uE000" << hidden.arg(4).arg(QStringLiteral("E000"));
        QTest::newRow("unassigned") << "Ola\u0378" << hidden.arg(4).arg(QStringLiteral("0378"));
        const QString tooLong = QStringLiteral("Imię dziecka jest za długie: może mieć najwyżej 40 znaków.");
        // One letter over the limit; "40 letters" in kept_data() is the other side of it.
        QTest::newRow("41 letters") << QString(41, u'a') << tooLong;
        QTest::newRow("130 000 letters") << QString(130'000, u'a') << tooLong;
        // fromUcs4() without a length reads up to a zero, which c_str() provides after the 41
        // letters.
        QTest::newRow("41 letters outside the first plane") << QString::fromUcs4(std::u32string(41, U'\U0001F431').c_str())
                                                             << tooLong;
    }

    void refused()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QString told;
        QCOMPARE(checkChildName(name, &told), std::nullopt);
        QCOMPARE(told, reason);
    }

    void kept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kept");
        QTest::newRow("as it is") << "Ola" << "Ola";
        QTest::newRow("spaces at the ends") << "  Ola " << "Ola";
        // Space, no-break space and space shrink to one plain space, and the em space U+2003 turns
        // into one.
        QTest::newRow("spaces inside, of any width") << "Ola \u00A0 Maria\u2003Nowak" << "Ola Maria Nowak";
        // A letter followed by U+0301 is kept as the one accented letter, so both ways of typing a
        // name are stored alike.
        QTest::newRow("decomposed letters") << "Zo\u0301sia Z\u0301dz\u0301bło" << "Zósia Źdźbło";
        QTest::newRow("40 letters") << QString(40, u'ą') << QString(40, u'ą');
        // 80 characters as typed, each "a" followed by its ogonek, but 40 once composed: the
        // length has to be counted after composing.
        QTest::newRow("40 after composing") << QString(40, u'a').replace(u'a', QStringLiteral("a\u0328"))
                                            << QString(40, u'ą');
        QTest::newRow("a cat") << "Ola 🐱" << "Ola 🐱";
        QTest::newRow("a hyphen and an apostrophe") << "Anna-Maria O'Brien" << "Anna-Maria O'Brien";
    }

    void kept()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        QString reason;
        QCOMPARE(checkChildName(name, &reason), std::optional<QString>(kept));
        QVERIFY(reason.isEmpty());
    }

    void sameChild_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("letter case") << "Ola" << "oLA" << true;
        QTest::newRow("Polish capitals") << "ŁUCJA ŹDŹBŁO" << "łucja źdźbło" << true;
        QTest::newRow("decomposed") << "Zósia" << "Zo\u0301sia" << true;
        // Full-width O, l and a. Only a compatibility mapping makes them plain letters; composing
        // accents would leave them different.
        QTest::newRow("wide letters") << "Ola" << "\uFF2F\uFF4C\uFF41" << true;
        // Lower-casing letter by letter would end the left name in σ while the right one ends in
        // ς. Folding the case of both makes them equal.
        QTest::newRow("Greek final sigma") << "ΟΔΥΣΣΕΑΣ" << "οδυσσεας" << true;
        QTest::newRow("spaces") << "Ola Nowak" << " ola  nowak" << true;
        QTest::newRow("another letter") << "Ola" << "Ala" << false;
        // Only the way an accent is encoded is levelled, not the accent itself.
        QTest::newRow("an accent") << "Zosia" << "Zósia" << false;
    }

    void sameChild()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(sameChildName(a, b), same);
        // The key has to give the same verdict as sameChildName(), so code that compares keys
        // agrees with code that compares names.
        QCOMPARE(childNameKey(a) == childNameKey(b), same);
    }

    void printable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("a checked name") << "Łucja Źdźbło 🐱" << "Łucja Źdźbło 🐱";
        QTest::newRow("a forged line") << "Ola\n#000000\t/etc" << "Ola\\n#000000\\t/etc";
        QTest::newRow("a carriage return") << "Ola\rAla" << "Ola\\rAla";
        QTest::newRow("an escape sequence") << "\x1b[2JOla" << "\\u{001B}[2JOla";
        QTest::newRow("zero width") << "Ola\u200B" << "Ola\\u{200B}";
        QTest::newRow("direction") << "\u202EalO" << "\\u{202E}alO";
        QTest::newRow("outside the first plane") << "Ola" + QString::fromUcs4(U"\U000E0041") << "Ola\\u{E0041}";
        // A backslash is doubled, so that "\n" typed as two characters can't be taken for an
        // escaped line break.
        QTest::newRow("a backslash") << "C:\\dzieci\\n" << "C:\\\\dzieci\\\\n";
    }

    void printable()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(printableText(text), printed);
    }
};

QTEST_APPLESS_MAIN(ChildNameTest)
#include "tst_child_name.moc"
