// Fuzzes the reading of a picture's file name: the sentence splitting, the
// expected answer and the library's name check, on arbitrary bytes decoded
// the ways a file name may reach the program (UTF-8, Latin-1, the file
// system's own decoding).

#include "picture_name_check.h"
#include "sentence.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zd;

namespace {

void fail(const char *what, const QString &name)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, name.toUtf8().constData());
    std::abort();
}

void check(const QString &sentence, int maxWords)
{
    // Whatever the name, the splitting yields 1 ... maxWords words.
    const QStringList limited = splitSentence(sentence, maxWords);
    if (limited.isEmpty() || limited.size() > std::max(1, maxWords))
        fail("word count outside 1 ... maxWords", sentence);

    // A picture's name as the library lists it.
    const QString name = sentence + QStringLiteral(".jpg");
    const QStringList words = splitSentence(name);
    if (words.isEmpty() || words.size() > MaxSentenceWords)
        fail("word count outside 1 ... 20", name);
    const QString expected = expectedAnswer(name);
    const PictureNameCheck verdict = checkPictureName(name);

    if (verdict.fault == PictureNameCheck::None) {
        // A name the folder check lets in has as many words as it counted,
        // and its words put in the right order always read as the answer.
        const int spaces = int(sentence.count(QLatin1Char(' ')));
        if (words.size() != spaces + 1)
            fail("accepted name split into another number of words", name);
        if (words.join(QLatin1Char(' ')) + QLatin1Char(' ') != expected)
            fail("the right order of an accepted name does not read as its answer", name);
    } else if (verdict.fault == PictureNameCheck::TooManyWords && verdict.words <= MaxSentenceWords) {
        fail("too many words reported for a short name", name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the word limit of the plain splitting.
    const int maxWords = data[0] % 24;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    check(QString::fromUtf8(bytes), maxWords);
    check(QString::fromLatin1(bytes), maxWords);
    check(QFile::decodeName(bytes), maxWords);
    return 0;
}
