/*
 * Lays out chosen library pictures as A4 prints, either one worksheet of cut-out word cards a page
 * or a booklet of half pages, and paints them on a printer or into a PDF. printedPictures gathers
 * what a picture brings to the print, and paintPrint walks that list, decoding each image just
 * before drawing it. savePrintPdf goes through printPdf, which runs the same paintPrint on a
 * writer in memory. Helpers take font metrics from the painter's own device and pass a rectangle
 * along whose top moves down as things are drawn. Functions with an error argument write through
 * it unchecked, so it must not be null.
 */
#include "worksheet.h"

#include "polish_count.h"

#include "a4_pdf.h"
#include "file_writer.h"
#include "library.h"
#include "option_keys.h"
#include "picture_extras.h"
#include "picture_loader.h"
#include "sentence.h"
#include "shown_caption.h"
#include "typeface_substitutes.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <random>

namespace zd {

namespace {

// The printed page: A4 at PrintResolution dots per inch, the fonts in
// points.
constexpr qreal Mm = PrintResolution / 25.4;

const QColor Grey(0x55, 0x55, 0x55);
const QColor LineGrey(0x70, 0x70, 0x70);

// The family is the application's default font. The size is in points, so it comes out right on
// paper only when it is drawn or measured against the print device.
QFont plainFont(qreal points, bool bold = false)
{
    QFont font;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Going through typefaceFamily makes sure the typeface substitutes are installed before the font
// is used.
QFont childFont(Typeface typeface, qreal points)
{
    QFont font(typefaceFamily(typeface));
    font.setPointSizeF(points);
    return font;
}

// With capitals off the text comes back untouched. Callers use this on text about to be measured
// or drawn, not on words that are still to be compared with each other.
QString shown(const QString &text, bool capitals)
{
    return capitals ? showCaption(text, CaptionLook{true, false}).text : text;
}

// The picture decoded for its place on the page: no larger than the file
// holds (the printer enlarges it), no larger than the place at print
// resolution.
QImage printedImage(const QString &path, const QSizeF &place)
{
    // An empty size means the file could not be read as a picture; the null image returned for it
    // is what makes paintPrint stop with an error.
    const QSize upright = uprightPictureSize(path);
    if (upright.isEmpty())
        return {};
    const QSize placePixels(qRound(place.width()), qRound(place.height()));
    QSize box = fittedPictureSize(upright, placePixels);
    // A fit wider than the file itself would only make up pixels and use memory: a file of 800 ×
    // 600 for a place of 2000 × 1500 is decoded at 800 × 600, and drawPicture stretches it.
    if (box.width() > upright.width())
        box = upright;
    return loadPicture(path, box);
}

// The image drawn as large as it fits in `area`, centred, aspect kept,
// with a thin frame.
void drawPicture(QPainter &painter, const QImage &image, const QRectF &area)
{
    // The smaller of the two ratios keeps both sides inside: an image of 400 × 300 in an area of
    // 200 × 100 gets min(0.5, 0.33) and is drawn about 133 × 100. The image must not be null, as
    // its sides are divisors here; paintPrint rejects null images before drawing.
    const qreal scale = std::min(area.width() / image.width(), area.height() / image.height());
    const QSizeF size(image.width() * scale, image.height() * scale);
    const QRectF target(area.center().x() - size.width() / 2, area.top() + (area.height() - size.height()) / 2,
                        size.width(), size.height());
    painter.drawImage(target, image);
    painter.setPen(QPen(LineGrey, 0.25 * Mm));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target);
}

// Items of these widths in rows no wider than `width`, `gap` apart: the
// indices of each row.
QList<QList<qsizetype>> flowRows(const QList<qreal> &widths, qreal width, qreal gap)
{
    QList<QList<qsizetype>> rows;
    qreal used = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        // The gap is counted only between items, and an exact fit stays in the row. With a width
        // of 120 and a gap of 10, items of 60, 50 and 80 give the rows {0, 1} (60 + 10 + 50 = 120)
        // and {2}. An item wider than the row gets one to itself, so no row is empty.
        if (rows.isEmpty() || used + gap + widths.at(i) > width) {
            rows.append(QList<qsizetype>{i});
            used = widths.at(i);
        } else {
            rows.last().append(i);
            used += gap + widths.at(i);
        }
    }
    return rows;
}

qreal rowWidth(const QList<qreal> &widths, const QList<qsizetype> &row, qreal gap)
{
    // Starting one gap below zero cancels the gap added after the last item: widths 60 and 50 with
    // a gap of 10 give -10 + 70 + 60 = 120. The row must hold at least one item.
    qreal width = -gap;
    for (const qsizetype i : row)
        width += widths.at(i) + gap;
    return width;
}

// One worksheet's measures at a letter size.
struct SheetLayout {
    QFont font;
    qreal cardHeight = 0;
    QList<qreal> cardWidths;   // of the cards, in their shuffled order
    QList<qreal> boxWidths;    // of the boxes, in the sentence's order
    QList<QList<qsizetype>> cardRows;
    QList<QList<qsizetype>> boxRows;
    qreal boxHeight = 0;

    static constexpr qreal BoxGap = 4 * Mm;
    static constexpr qreal BoxRowGap = 5 * Mm;

    // Gaps lie between the rows but not under the last one: two rows of boxes 20 mm high take 2 ×
    // 25 - 5 = 45 mm. drawWorksheet moves down by the same amount, so the two have to change
    // together.
    qreal boxesHeight() const { return boxRows.size() * (boxHeight + BoxRowGap) - BoxRowGap; }
    // Card rows have no gap, since neighbouring rows share their cutting line.
    qreal cardsHeight() const { return cardRows.size() * cardHeight; }
};

// Measures everything at one letter size without drawing, so that drawWorksheet can try several
// sizes. The cards and words must already be in the form they are printed in, because capitals
// change their widths.
SheetLayout sheetLayout(const QPaintDevice *device, Typeface typeface, qreal points, const QStringList &cards,
                        const QStringList &words, qreal width)
{
    SheetLayout layout;
    layout.font = childFont(typeface, points);
    // Metrics for the print device, not the screen; otherwise the widths would not match the text
    // as it is painted.
    const QFontMetricsF metrics(layout.font, device);
    layout.cardHeight = metrics.height() * 1.6;
    const qreal padding = metrics.height() * 0.45;
    const auto cardWidth = [&](const QString &word) {
        // A short word still gets a card at least as wide as it is high, to be easy to cut and
        // hold, and no card is wider than the page.
        return std::min(width, std::max(layout.cardHeight, metrics.horizontalAdvance(word) + 2 * padding));
    };
    for (const QString &card : cards)
        layout.cardWidths.append(cardWidth(card));
    // A box takes its word's card with a little room around it.
    for (const QString &word : words)
        layout.boxWidths.append(std::min(width, cardWidth(word) + 3 * Mm));
    layout.boxHeight = layout.cardHeight + 3 * Mm;
    layout.cardRows = flowRows(layout.cardWidths, width, 0);
    layout.boxRows = flowRows(layout.boxWidths, width, SheetLayout::BoxGap);
    return layout;
}

// The letter sizes a worksheet tries, the largest that leaves the picture
// room enough first.
constexpr qreal CardPoints[] = {30, 28, 26, 24, 22, 20, 18, 16};
// The search for a letter size ends at the first one that leaves the picture at least this much
// height.
constexpr qreal SmallestPicture = 85 * Mm;
// Also the height paintPrint decodes a worksheet's picture for, so the picture's size on paper and
// its resolution are bounded by the same number.
constexpr qreal LargestPicture = 130 * Mm;

// Both texts are drawn in the same rectangle, one aligned left and one right, so they share a
// line. The area's top is then moved below them for whatever comes next.
void drawHeader(QPainter &painter, QRectF &area, const QString &title)
{
    const QFont font = plainFont(11);
    painter.setFont(font);
    painter.setPen(Grey);
    const QFontMetricsF metrics(font, painter.device());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
    painter.drawText(area, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                     QStringLiteral("Imię: ____________________"));
    area.setTop(area.top() + metrics.lineSpacing() + 3 * Mm);
}

// The distance it moves the area down, one line and 2 mm, is counted in advance by drawWorksheet;
// a change here needs the same change there.
void drawNote(QPainter &painter, QRectF &area, const QString &text)
{
    const QFont font = plainFont(11);
    painter.setFont(font);
    painter.setPen(Grey);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    area.setTop(area.top() + QFontMetricsF(font, painter.device()).lineSpacing() + 2 * Mm);
}

QPen cutPen()
{
    QPen pen(LineGrey, 0.35 * Mm);
    // Dash lengths are in pen widths: 8 × 0.35 mm gives dashes of 2.8 mm and 5 × 0.35 mm gaps of
    // 1.75 mm. The flat cap keeps them so, as Qt's default square cap would lengthen each dash
    // into the gaps.
    pen.setDashPattern({8, 5});
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Works from top to bottom: header, picture, boxes to glue into, cards to cut out. The picture is
// drawn before the boxes and cards but sized after them, since it gets the height they leave.
void drawWorksheet(QPainter &painter, const QRectF &page, const PrintedPicture &picture, const QImage &image,
                   const PrintOptions &options, quint32 seed)
{
    QRectF area = page;
    drawHeader(painter, area, QStringLiteral("Karta pracy"));

    QStringList words = splitSentence(picture.fileName);
    // The other right orders as the cards carry the words (the last with
    // its full stop).
    QList<QStringList> otherOrders;
    for (const QStringList &order : picture.otherOrders) {
        // An order that cannot be matched to the sentence's words is left out. The others are
        // rebuilt from the sentence's own words, so that shuffledCards can compare them string by
        // string.
        if (const std::optional<QList<int>> positions = orderPositions(picture.fileName, order)) {
            QStringList cardsInOrder;
            for (const int position : *positions)
                cardsInOrder.append(words.value(position));
            otherOrders.append(cardsInOrder);
        }
    }
    const QStringList cards =
        shuffledCards(words, options.extraWords ? picture.extraWords : QStringList(), otherOrders, seed);
    // Capitals come only after the shuffle, because shuffledCards compares the cards with the
    // other right orders, which are in the sentence's own spelling.
    QStringList shownCards;
    for (const QString &card : cards)
        shownCards.append(shown(card, options.capitals));
    for (QString &word : words)
        word = shown(word, options.capitals);

    const QFontMetricsF noteMetrics(plainFont(11), painter.device());
    // Room for the two notes below, each with the line and the 2 mm that drawNote takes.
    const qreal notes = 2 * (noteMetrics.lineSpacing() + 2 * Mm);
    // 5 mm under the picture and 10 mm between the last row of boxes and the second note.
    const qreal gaps = 5 * Mm + 10 * Mm;
    SheetLayout layout;
    qreal pictureHeight = 0;
    // Smaller letters make lower rows and often fewer of them, so the picture's share grows with
    // each step. When no size leaves SmallestPicture, the loop ends with the 16 point layout and
    // the picture takes what remains.
    for (const qreal points : CardPoints) {
        layout = sheetLayout(painter.device(), options.typeface, points, shownCards, words, area.width());
        pictureHeight = area.height() - notes - gaps - layout.boxesHeight() - layout.cardsHeight();
        if (pictureHeight >= SmallestPicture)
            break;
    }
    // A short sentence may leave more than this; the rest stays empty at the bottom of the page.
    pictureHeight = std::min(pictureHeight, LargestPicture);

    drawPicture(painter, image, QRectF(area.left(), area.top(), area.width(), pictureHeight));
    area.setTop(area.top() + pictureHeight + 5 * Mm);

    drawNote(painter, area, QStringLiteral("Naklej wyrazy w okienkach tak, żeby powstało zdanie do obrazka."));
    painter.setPen(QPen(LineGrey, 0.3 * Mm));
    painter.setBrush(Qt::NoBrush);
    for (const QList<qsizetype> &row : layout.boxRows) {
        qreal x = area.left();
        for (const qsizetype i : row) {
            painter.drawRoundedRect(QRectF(x, area.top(), layout.boxWidths.at(i), layout.boxHeight), 1.5 * Mm,
                                    1.5 * Mm);
            x += layout.boxWidths.at(i) + SheetLayout::BoxGap;
        }
        area.setTop(area.top() + layout.boxHeight + SheetLayout::BoxRowGap);
    }
    // The loop also added a row gap after the last row; it is taken back here, so that the height
    // used equals boxesHeight and the gaps counted above.
    area.setTop(area.top() - SheetLayout::BoxRowGap + 10 * Mm);

    drawNote(painter, area, QStringLiteral("✂ Wytnij wyrazy wzdłuż przerywanych linii."));
    // The cards touch each other, so that one cut parts two of them; the
    // lines of a row start at its left edge, so that the dashes of two
    // rows' common edge fall on each other.
    painter.setFont(layout.font);
    for (const QList<qsizetype> &row : layout.cardRows) {
        const qreal width = rowWidth(layout.cardWidths, row, 0);
        const qreal left = area.left() + (area.width() - width) / 2;
        const qreal top = area.top();
        const qreal bottom = top + layout.cardHeight;
        painter.setPen(cutPen());
        painter.drawLine(QPointF(left, top), QPointF(left + width, top));
        painter.drawLine(QPointF(left, bottom), QPointF(left + width, bottom));
        qreal x = left;
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        for (const qsizetype i : row) {
            const QRectF card(x, top, layout.cardWidths.at(i), layout.cardHeight);
            // The text takes its colour from the pen, so the pen goes back and forth between black
            // for the word and the dashed one for the card's right edge. That edge is also the
            // left edge of the next card.
            painter.setPen(Qt::black);
            painter.drawText(card, Qt::AlignCenter | Qt::TextSingleLine, shownCards.at(i));
            x += layout.cardWidths.at(i);
            painter.setPen(cutPen());
            painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        }
        // The next row starts exactly on this row's bottom line, which makes the two a single cut.
        area.setTop(bottom);
    }
}

// The book: A4 pages cut in two halves, each half a page of the book.
constexpr qreal BookSentencePoints = 30;

// Everything is placed by fractions of the half's height: the title between 22% and 52%, the name
// line between 58% and 70%, the small print in the last 12%. The bands do not overlap.
void drawBookTitle(QPainter &painter, const QRectF &half, const PrintOptions &options, int pictures)
{
    painter.setPen(Qt::black);
    painter.setFont(childFont(options.typeface, 40));
    const QString title = shown(QStringLiteral("Moja książeczka"), options.capitals);
    QRectF titleArea(half.left(), half.top() + half.height() * 0.22, half.width(), half.height() * 0.3);
    painter.drawText(titleArea, Qt::AlignCenter | Qt::TextWordWrap, title);
    painter.setFont(plainFont(14));
    painter.setPen(Grey);
    painter.drawText(QRectF(half.left(), half.top() + half.height() * 0.58, half.width(), half.height() * 0.12),
                     Qt::AlignCenter, QStringLiteral("Imię: ______________________________"));
    painter.setFont(plainFont(10));
    painter.drawText(QRectF(half.left(), half.bottom() - half.height() * 0.12, half.width(), half.height() * 0.12),
                     Qt::AlignCenter | Qt::AlignBottom,
                     QStringLiteral("Zdaniomat · %1 do czytania razem")
                         .arg(countOf(pictures, "obrazek", "obrazki", "obrazków")));
}

// The sentence is measured first, and the picture gets the height that it and the page number
// leave.
void drawBookPage(QPainter &painter, const QRectF &half, const PrintedPicture &picture, const QImage &image,
                  const PrintOptions &options, int number)
{
    const QString sentence = shown(expectedAnswer(picture.fileName).trimmed(), options.capitals);
    QFont font = childFont(options.typeface, BookSentencePoints);
    // The sentence in at most two lines, smaller only when it needs to be.
    QRectF textArea;
    // Goes from 30 points down to 16 in steps of 2. The limit of 2.2 line spacings lets two lines
    // through with some slack for rounding, and stops three. A sentence still longer at 16 points
    // keeps that size and takes its lines from the picture's height.
    for (qreal points = BookSentencePoints; points >= 16; points -= 2) {
        font.setPointSizeF(points);
        const QFontMetricsF metrics(font, painter.device());
        textArea = metrics.boundingRect(QRectF(0, 0, half.width(), half.height()),
                                        Qt::AlignHCenter | Qt::TextWordWrap, sentence);
        if (textArea.height() <= 2.2 * metrics.lineSpacing())
            break;
    }
    const QFontMetricsF numberMetrics(plainFont(9), painter.device());
    const qreal numberHeight = numberMetrics.lineSpacing();
    const qreal textHeight = textArea.height();
    // Of the 8 mm, 5 lie between the picture and the sentence and 3 between the sentence and the
    // number.
    const QRectF pictureArea(half.left(), half.top(), half.width(),
                             half.height() - textHeight - numberHeight - 8 * Mm);
    drawPicture(painter, image, pictureArea);
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(QRectF(half.left(), pictureArea.bottom() + 5 * Mm, half.width(), textHeight),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, sentence);
    painter.setFont(plainFont(9));
    painter.setPen(Grey);
    painter.drawText(QRectF(half.left(), half.bottom() - numberHeight, half.width(), numberHeight),
                     Qt::AlignHCenter | Qt::AlignBottom, QString::number(number));
}

}  // namespace

// The pictures come in the library's order, not that of fileNames. A name the library lacks is
// passed over, and one given twice is printed once. A picture without extras keeps empty lists.
QList<PrintedPicture> printedPictures(const ExerciseLibrary &library, const QStringList &fileNames)
{
    QList<PrintedPicture> pictures;
    for (const LibraryPicture &picture : library.pictures()) {
        if (!fileNames.contains(picture.fileName))
            continue;
        PrintedPicture printed;
        printed.fileName = picture.fileName;
        printed.path = library.picturePath(picture.fileName);
        if (const std::optional<PictureExtras> extras = loadPictureExtras(printed.path, picture.fileName)) {
            printed.extraWords = extras->extraWords;
            printed.otherOrders = extras->otherOrders;
        }
        pictures.append(printed);
    }
    return pictures;
}

QString typefaceFamily(Typeface typeface)
{
    installTypefaceSubstitutes();
    if (typeface == Typeface::Default)
        return QGuiApplication::font().family();
    // The key table's labels of the typefaces are their families' names.
    const OptionKey *key = findOptionKey(QStringLiteral("kroj"));
    // The label is looked up by the number of the enum's value, so Typeface and the labels of this
    // key must be kept in step.
    return key->choiceLabels.value(static_cast<int>(typeface));
}

// The same words, extra words, orders and seed give the same cards, so a print can be repeated
// exactly. The result holds each given card once, only in another order.
QStringList shuffledCards(const QStringList &words, const QStringList &extraWords,
                          const QList<QStringList> &otherOrders, quint32 seed)
{
    QStringList cards = words + extraWords;
    // The orders a child must not find ready: the sentence's and the other
    // right ones, as the sentence's words come in the cards.
    QList<QStringList> rightOrders = otherOrders;
    rightOrders.prepend(words);
    // The sentence's words as they come among the shuffled cards, without the extra ones. For "Ala
    // ma kota" and the extra word "pies", the cards "pies Ala ma kota" give "Ala ma kota", which
    // counts as right and is rejected. A word that the sentence has twice is taken twice and no
    // more.
    const auto sentenceOrder = [&](const QStringList &shuffled) {
        QStringList order;
        for (const QString &card : shuffled) {
            if (words.contains(card) && order.count(card) < words.count(card))
                order.append(card);
        }
        return order;
    };
    const auto isRight = [&](const QStringList &order) {
        return std::any_of(rightOrders.cbegin(), rightOrders.cend(),
                           [&](const QStringList &right) { return right == order; });
    };
    // Whether any order of the words is wrong: two different words, and
    // fewer right orders than orders (a few words have few orders).
    QStringList distinct = words;
    distinct.removeDuplicates();
    // How many of the sentence's neighbours stay neighbours: a shuffle
    // that keeps "Czerwony balonik leci wysoko" together is hardly one.
    const auto keptNeighbours = [&](const QStringList &shuffled) {
        // The cards A B D C for the sentence A B C D keep one pair, A B. An extra card between two
        // words parts them too. The break counts a pair once even if it turns up again among the
        // cards.
        int kept = 0;
        for (qsizetype i = 0; i + 1 < words.size(); ++i) {
            for (qsizetype j = 0; j + 1 < shuffled.size(); ++j) {
                if (shuffled.at(j) == words.at(i) && shuffled.at(j + 1) == words.at(i + 1)) {
                    ++kept;
                    break;
                }
            }
        }
        return kept;
    };
    std::mt19937 random(seed);
    QStringList best = cards;
    // Negative means that no wrong order has been found yet; until then best just follows the
    // latest shuffle.
    int bestKept = -1;
    // Of a few shuffles that are not right, the one that keeps the fewest
    // neighbours; any, when every order is right.
    for (int attempt = 0, wrong = 0; attempt < 200 && wrong < 12; ++attempt) {
        // Fisher-Yates with the generator's own numbers, the same on every
        // standard library.
        for (qsizetype i = cards.size() - 1; i > 0; --i)
            cards.swapItemsAt(i, qsizetype(random() % quint32(i + 1)));
        // With a single distinct word every order reads the same, so none is turned down.
        if (distinct.size() >= 2 && isRight(sentenceOrder(cards))) {
            if (bestKept < 0)
                best = cards;
            continue;
        }
        ++wrong;
        const int kept = keptNeighbours(cards);
        // On a tie the earlier shuffle stays.
        if (bestKept < 0 || kept < bestKept) {
            best = cards;
            bestKept = kept;
        }
    }
    return best;
}

QString suggestedPrintName(PrintKind kind)
{
    return kind == PrintKind::Book ? QStringLiteral("ksiazeczka.pdf") : QStringLiteral("karty-pracy.pdf");
}

// Returns false with a message in Polish in *error. A failure after painting has begun leaves the
// device with the pages drawn so far, so a caller that wants all or nothing has to drop them, as
// printPdf does.
bool paintPrint(QPagedPaintDevice &device, const QList<PrintedPicture> &pictures, const PrintOptions &options,
                QString *error)
{
    if (pictures.isEmpty()) {
        *error = QStringLiteral("Nie wybrano żadnego zdjęcia do wydruku.");
        return false;
    }
    const auto unreadable = [&](const PrintedPicture &picture) {
        *error = QStringLiteral("Nie da się odczytać zdjęcia „%1”.").arg(QFileInfo(picture.fileName).completeBaseName());
        return false;
    };
    // Every picture's header first, so that a printer gets no pages of a
    // print that stops half way for a file that is no picture.
    for (const PrintedPicture &picture : pictures) {
        if (uprightPictureSize(picture.path).isEmpty())
            return unreadable(picture);
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        *error = QStringLiteral("Nie udało się rozpocząć wydruku.");
        return false;
    }
    const bool book = options.kind == PrintKind::Book;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin is the corner inside the page's margins, so drawing into the margins needs
    // coordinates outside this rectangle, as drawCut uses to reach halfway to the paper's edge.
    const QRectF page(QPointF(0, 0), QSizeF(device.width(), device.height()));
    // The book's halves: the margins of the page are the outer ones, the
    // cut between the halves has as much on each side.
    const qreal halfHeight = (page.height() - 2 * PrintMargins.top() * Mm) / 2;
    // With margins of 10 mm, say, an A4 page has 277 mm inside them; each half is (277 - 20) / 2 =
    // 128.5 mm high, and the 20 mm between them leave 10 on each side of the cut.
    const QRectF halves[] = {QRectF(page.left(), page.top(), page.width(), halfHeight),
                             QRectF(page.left(), page.bottom() - halfHeight, page.width(), halfHeight)};
    const auto drawCut = [&] {
        const qreal y = page.center().y();
        painter.setPen(cutPen());
        painter.drawLine(QPointF(page.left() - PrintMargins.left() * Mm / 2, y),
                         QPointF(page.right() + PrintMargins.right() * Mm / 2, y));
    };
    const auto newPage = [&] {
        if (device.newPage())
            return true;
        *error = QStringLiteral("Nie udało się utworzyć kolejnej strony wydruku.");
        painter.end();
        return false;
    };

    // The half of the current page to be drawn next. The title takes the upper half of the first
    // page, so the first picture goes under it without a new page.
    int half = 0;
    if (book) {
        drawBookTitle(painter, halves[0], options, int(pictures.size()));
        half = 1;
    }
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const PrintedPicture &picture = pictures.at(i);
        // The most room the picture can get, as its exact place is known only once the text is
        // laid out. drawPicture scales the image down to that.
        const QSizeF place = book ? halves[0].size() : QSizeF(page.width(), LargestPicture);
        const QImage image = printedImage(picture.path, place);
        if (image.isNull()) {
            painter.end();
            return unreadable(picture);
        }
        if (book) {
            // An upper half starts a new page and a lower one adds the cut. Four pictures make
            // three pages: title and 1, 2 and 3, then 4 alone, with no cut line because nothing
            // lies below it.
            if (half == 0 && !newPage())
                return false;
            if (half == 1)
                drawCut();
            drawBookPage(painter, halves[half], picture, image, options, int(i) + 1);
            half = 1 - half;
        } else {
            // The device already has its first page when painting begins, so only later worksheets
            // ask for one.
            if (i > 0 && !newPage())
                return false;
            // A seed of its own for each worksheet, so that sentences of the same length are not
            // all shuffled alike.
            drawWorksheet(painter, page, picture, image, options, options.seed + quint32(i));
        }
    }
    // Ending the painter finishes the document, which can still fail, so success is reported only
    // after it.
    if (!painter.end()) {
        *error = QStringLiteral("Nie udało się dokończyć wydruku.");
        return false;
    }
    return true;
}

QString printTitle(PrintKind kind)
{
    return kind == PrintKind::Book ? QStringLiteral("Książeczka") : QStringLiteral("Karty pracy");
}

// Returns the whole document, or an empty array when the print failed; the bytes written up to
// then are dropped.
QByteArray printPdf(const QList<PrintedPicture> &pictures, const PrintOptions &options, QString *error)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // Page size and margins must be set before paintPrint, which takes its measures from the
        // device.
        setUpA4(writer, PrintResolution, PrintMargins, printTitle(options.kind));
        if (!paintPrint(writer, pictures, options, error)) {
            *error += QStringLiteral(" Nic nie zapisano.");
            return {};
        }
    }
    // The writer is gone by now, at the end of the inner block, so nothing writes to the buffer
    // after it is closed.
    buffer.close();
    return pdf;
}

bool savePrintPdf(const QString &path, const QList<PrintedPicture> &pictures, const PrintOptions &options,
                  QString *error)
{
    // The PDF is complete in memory before the path is touched, so a print that fails leaves a
    // file already there as it was.
    const QByteArray pdf = printPdf(pictures, options, error);
    if (pdf.isEmpty())
        return false;
    FileWriter writer;
    return writer.write(path, pdf, error);
}

}  // namespace zd
