#pragma once
// Printed exercises from a library, without any widget: worksheets ("Karty
// pracy"), a page per picture with the picture, a box per word of its
// sentence to glue the words into, and the words as cards to cut out,
// shuffled; and a little book ("Książeczka") of the pictures with their
// sentences to read together. Both are A4 PDFs made with QPdfWriter (a
// QGuiApplication must exist for the fonts).

#include "options.h"

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace zd {

class ExerciseLibrary;

// The pages are drawn for A4 at this resolution (dots per inch) with these
// margins (millimetres); a printer is set up so before it is painted on.
inline constexpr int PrintResolution = 300;
inline const QMarginsF PrintMargins(12, 12, 12, 12);

enum class PrintKind { Worksheets, Book };

// One picture to print: its file and its sentence's file name, and the
// data of its data file that fits it (extra words, other right orders).
struct PrintedPicture {
    QString path;
    QString fileName;
    QStringList extraWords;
    QList<QStringList> otherOrders;
};

struct PrintOptions {
    PrintKind kind = PrintKind::Worksheets;
    Typeface typeface = Typeface::Andika;
    bool capitals = false;    // every letter in its Polish capital
    bool extraWords = false;  // worksheets: the picture's extra words as cards too
    quint32 seed = 1;         // the cards' shuffle
};

// The pictures of the library of these file names, in the library's order,
// each with its data file's data when that is good.
QList<PrintedPicture> printedPictures(const ExerciseLibrary &library, const QStringList &fileNames);

// The font family of a typeface, as the exercise names it ("Andika");
// the desktop's own font for Typeface::Default.
QString typefaceFamily(Typeface typeface);

// The cards of a worksheet: the sentence's words as the exercise deals
// them ("kota." with its full stop), and the extra words when given,
// shuffled by `seed` (the same seed, the same order). The sentence's words
// never come in the sentence's order, nor in one of `otherOrders`, when
// they can come in another.
QStringList shuffledCards(const QStringList &words, const QStringList &extraWords,
                          const QList<QStringList> &otherOrders, quint32 seed);

// Paints the worksheets or the book on a device set up as above (a
// QPdfWriter, a QPrinter). False, with a Polish reason in *error, when
// there is no picture or a picture cannot be read (checked before the
// first page as far as its header tells) or the device fails.
bool paintPrint(QPagedPaintDevice &device, const QList<PrintedPicture> &pictures, const PrintOptions &options,
                QString *error);

// The document's title: "Karty pracy" or "Książeczka".
QString printTitle(PrintKind kind);

// The worksheets or the book as a PDF. Empty, with a Polish reason in
// *error, when paintPrint() fails.
QByteArray printPdf(const QList<PrintedPicture> &pictures, const PrintOptions &options, QString *error);

// Writes the PDF of printPdf() to `path` through FileWriter (a temporary
// file renamed into place; a link of that name is replaced, never written
// through). False, with a Polish reason, when nothing was written.
bool savePrintPdf(const QString &path, const QList<PrintedPicture> &pictures, const PrintOptions &options,
                  QString *error);

// The file name offered for a PDF of this kind ("karty-pracy.pdf").
QString suggestedPrintName(PrintKind kind);

}  // namespace zd
