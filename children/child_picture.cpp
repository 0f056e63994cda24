/*
 * Paints a child's picture from its stored text, either a colour or the name of a drawing in a
 * fixed table. Each drawing function works in its own 100-unit box, and paintChildPicture() moves
 * and scales the painter so that this box lands inside the disc at any size. The table also feeds
 * childDrawings(), so a drawing that can be listed can be painted too. childPicturePixmap() wraps
 * the same painting for callers that need an image.
 */
#include "child_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <array>
#include <functional>

namespace zd {

namespace {

// Each drawing is painted in a box of 100 × 100 units.
using Drawing = std::function<void(QPainter &)>;

const QColor Outline(QStringLiteral("#3b3b3b"));

// Sets both brush and pen, so a shape drawn after it does not depend on what the previous step
// left in the painter.
void setBrushAndPen(QPainter &p, const QColor &fill)
{
    p.setBrush(fill);
    p.setPen(QPen(Outline, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void drawSun(QPainter &p)
{
    p.setPen(QPen(QColor(QStringLiteral("#f9a825")), 6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        // Twelve rays, 30 degrees apart, run from radius 30 to 44. The disc has radius 24, which
        // leaves a gap between it and the rays.
        const qreal a = qDegreesToRadians(30.0 * i);
        p.drawLine(QPointF(50 + 30 * qCos(a), 50 + 30 * qSin(a)), QPointF(50 + 44 * qCos(a), 50 + 44 * qSin(a)));
    }
    setBrushAndPen(p, QColor(QStringLiteral("#fdd835")));
    p.drawEllipse(QPointF(50, 50), 24, 24);
    p.setBrush(Outline);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(42, 46), 3, 3);
    p.drawEllipse(QPointF(58, 46), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Outline, 3, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. From
    // 200 over 140 degrees the arc passes the bottom at 270, which makes a smile.
    p.drawArc(QRectF(40, 44, 20, 16), 200 * 16, 140 * 16);
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius. As y grows
// downwards, -90 degrees puts the first point straight above the centre.
QPainterPath starPath(QPointF centre, qreal outer, qreal inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? inner : outer;
        const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
        const QPointF point(centre.x() + r * qCos(a), centre.y() + r * qSin(a));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

void drawStar(QPainter &p)
{
    setBrushAndPen(p, QColor(QStringLiteral("#ffca28")));
    // The centre lies below the middle of the box because the star reaches 44 units up but only
    // about 36 down.
    p.drawPath(starPath(QPointF(50, 53), 44, 19));
}

void drawHeart(QPainter &p)
{
    QPainterPath path;
    // Starts at the lower tip and goes round by the left side. The right half mirrors the left
    // about x = 50 (10 becomes 90, 46 becomes 54), so a change to one half needs the same in the
    // other.
    path.moveTo(50, 88);
    path.cubicTo(10, 60, 6, 36, 20, 24);
    path.cubicTo(32, 14, 46, 20, 50, 32);
    path.cubicTo(54, 20, 68, 14, 80, 24);
    path.cubicTo(94, 36, 90, 60, 50, 88);
    setBrushAndPen(p, QColor(QStringLiteral("#e53935")));
    p.drawPath(path);
}

void drawFlower(QPainter &p)
{
    // Painted from back to front: the petals hide the stem's upper end, and the yellow centre
    // hides where the petals meet.
    p.setPen(QPen(QColor(QStringLiteral("#2e7d32")), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(50, 56), QPointF(50, 94));
    setBrushAndPen(p, QColor(QStringLiteral("#66bb6a")));
    p.drawEllipse(QRectF(50, 72, 22, 10));
    setBrushAndPen(p, QColor(QStringLiteral("#f06292")));
    for (int i = 0; i < 6; ++i) {
        const qreal a = qDegreesToRadians(60.0 * i);
        p.drawEllipse(QPointF(50 + 17 * qCos(a), 38 + 17 * qSin(a)), 12, 12);
    }
    setBrushAndPen(p, QColor(QStringLiteral("#ffeb3b")));
    p.drawEllipse(QPointF(50, 38), 11, 11);
}

void drawFish(QPainter &p)
{
    QPainterPath tail;
    tail.moveTo(70, 50);
    tail.lineTo(94, 32);
    tail.lineTo(94, 68);
    tail.closeSubpath();
    setBrushAndPen(p, QColor(QStringLiteral("#ff7043")));
    // The tail goes first, so that the body, which reaches x = 78, covers its tip at 70.
    p.drawPath(tail);
    p.drawEllipse(QRectF(8, 28, 70, 44));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(26, 45), 7, 7);
    p.setBrush(Outline);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(27, 45), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Outline, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(40, 34, 16, 32), -60 * 16, 120 * 16);
}

void drawTree(QPainter &p)
{
    setBrushAndPen(p, QColor(QStringLiteral("#8d6e63")));
    p.drawRect(QRectF(42, 60, 16, 32));
    setBrushAndPen(p, QColor(QStringLiteral("#43a047")));
    // The crown reaches down to y = 70 and covers the top of the trunk, which starts at 60.
    p.drawEllipse(QPointF(50, 40), 32, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(QStringLiteral("#e53935")));
    for (const QPointF &apple : {QPointF(38, 34), QPointF(60, 28), QPointF(56, 50), QPointF(36, 52)})
        p.drawEllipse(apple, 4.5, 4.5);
}

void drawHouse(QPainter &p)
{
    setBrushAndPen(p, QColor(QStringLiteral("#ffe0b2")));
    p.drawRect(QRectF(20, 46, 60, 44));
    QPainterPath roof;
    roof.moveTo(12, 50);
    roof.lineTo(50, 14);
    roof.lineTo(88, 50);
    roof.closeSubpath();
    setBrushAndPen(p, QColor(QStringLiteral("#c62828")));
    p.drawPath(roof);
    setBrushAndPen(p, QColor(QStringLiteral("#6d4c41")));
    p.drawRect(QRectF(44, 64, 14, 26));
    setBrushAndPen(p, QColor(QStringLiteral("#81d4fa")));
    p.drawRect(QRectF(26, 56, 12, 12));
    p.drawRect(QRectF(64, 56, 12, 12));
}

void drawBall(QPainter &p)
{
    setBrushAndPen(p, QColor(QStringLiteral("#1e88e5")));
    p.drawEllipse(QPointF(50, 50), 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(QStringLiteral("#fdd835")));
    QPainterPath band;
    band.addEllipse(QPointF(50, 50), 40, 40);
    QPainterPath stripe;
    stripe.addRect(QRectF(0, 38, 100, 24));
    // Cutting the stripe with the circle makes its ends follow the ball's edge. It covers the
    // inner part of the outline there, so the outline is drawn again afterwards.
    p.drawPath(band.intersected(stripe));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Outline, 3));
    p.drawEllipse(QPointF(50, 50), 40, 40);
    p.setBrush(QColor(255, 255, 255, 170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(36, 30), 8, 5);
}

struct DrawingEntry
{
    const char *name;
    const char *label;
    void (*draw)(QPainter &);
};

// The names are matched exactly against the stored text: after a renaming, children stored with
// the old name would get the grey disc. The names are read as Latin-1, the labels as UTF-8.
const std::array<DrawingEntry, 8> Drawings{{
    {"slonce", "słońce", drawSun},
    {"gwiazda", "gwiazda", drawStar},
    {"serce", "serce", drawHeart},
    {"kwiatek", "kwiatek", drawFlower},
    {"rybka", "rybka", drawFish},
    {"drzewo", "drzewo", drawTree},
    {"domek", "domek", drawHouse},
    {"pilka", "piłka", drawBall},
}};

} // namespace

const QList<ChildDrawing> &childDrawings()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<ChildDrawing> drawings = [] {
        QList<ChildDrawing> list;
        for (const DrawingEntry &entry : Drawings)
            list.append({QString::fromLatin1(entry.name), QString::fromUtf8(entry.label)});
        return list;
    }();
    return drawings;
}

void paintChildPicture(QPainter &painter, const QRectF &box, const QString &picture)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The largest square centred in the box: a box of 200 × 100 gives side 100, starting 50 from
    // the left.
    const qreal side = qMin(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const QRectF disc = square.adjusted(side * 0.02, side * 0.02, -side * 0.02, -side * 0.02);
    const QColor colour(picture);
    // The # is required because QColor also accepts colour names such as "red". Text with a # that
    // is no valid colour goes on to the grey disc.
    if (picture.startsWith(u'#') && colour.isValid()) {
        painter.setPen(QPen(colour.darker(130), side * 0.03));
        painter.setBrush(colour);
        painter.drawEllipse(disc);
        painter.restore();
        return;
    }
    for (const DrawingEntry &entry : Drawings) {
        if (picture != QLatin1String(entry.name))
            continue;
        painter.setPen(QPen(QColor(QStringLiteral("#bdbdbd")), side * 0.02));
        painter.setBrush(QColor(QStringLiteral("#fffdf5")));
        painter.drawEllipse(disc);
        // The drawing in its 100-unit box, a little inside the disc.
        painter.translate(square.topLeft() + QPointF(side * 0.12, side * 0.12));
        // Scaling follows the move, so the offset stays in the caller's units. With side 132 the
        // drawing starts 15.84 in and spans 100.32, leaving 15.84 on the far side. The restore()
        // below undoes both.
        painter.scale(side * 0.76 / 100.0, side * 0.76 / 100.0);
        entry.draw(painter);
        painter.restore();
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#9e9e9e")));
    painter.drawEllipse(disc);
    painter.restore();
}

QPixmap childPicturePixmap(const QString &picture, int side, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintChildPicture(painter, QRectF(0, 0, side, side), picture);
    return pixmap;
}

} // namespace zd
