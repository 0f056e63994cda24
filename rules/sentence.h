#pragma once
// How a picture's file name becomes the words of its sentence.

#include <QString>
#include <QStringList>

namespace zd {

// The name without its last four characters (the extension); empty when the
// name is four characters or shorter.
QString stripExtension(const QString &name);

// The words of the sentence named by a picture's file name, in order. A run
// of spaces separates two words; spaces at the start are no word at all.
// The last word gets a full stop unless "=" occurs anywhere in the sentence.
// A name that is only an extension gives the single word ".". There are at
// most `maxWords` words: any further words stay with the last one.
QStringList splitSentence(const QString &fileName, int maxWords = 20);

// The sentence as the answer must read it: the name less its extension
// and any spaces at its start, with the full stop unless it holds "=",
// followed by a space. For a name of the library this is the words of
// splitSentence joined by single spaces, as the word labels carry them.
QString expectedAnswer(const QString &fileName);

}  // namespace zd
