/*
 * Paints the parts of cartoon-like pictures with QPainter: backgrounds, glows, shadows, clouds,
 * hills, apples and flowers, and supplies star outlines and random numbers. Small helpers turn a
 * base colour into a matching pen or gradient, and the larger shapes are built on them; an apple,
 * for instance, joins an outline path, ball shading, a darker contour and a highlight. Functions
 * that change the painter's pen, brush or transform save its state and restore it before
 * returning, so nothing leaks into the next call. The order of calls thus decides just what covers
 * what, and the background, which fills the whole canvas, has to come first.
 */
#include "brushes.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace rysuj {

// Scales one 32-bit number to a fraction from 0 to below 1: a draw of 1073741824 gives 0.25, so
// zakres(10, 20) returns 12.5. A call advances gen_, so adding or removing one shifts what later
// calls return.
double Los::zakres(double od, double do_)
{
    // 32 bity losowości wystarczą do rozmieszczania kropelek i gwiazdek.
    const double u = static_cast<double>(gen_()) / 4294967296.0;
    return od + (do_ - od) * u;
}

// Both ends can come up: for 3 to 7 `ile` is 5, and a draw of 13 gives 3 + 13 % 5 = 6. `do_` must
// not be below `od`; one below makes `ile` 0, and the remainder is then undefined.
int Los::calkowita(int od, int do_)
{
    const auto ile = static_cast<std::uint32_t>(do_ - od + 1);
    return od + static_cast<int>(gen_() % ile);
}

QPen obrys(const QColor &wypelnienie, qreal grubosc)
{
    QPen pioro(wypelnienie.darker(165), grubosc);
    pioro.setJoinStyle(Qt::RoundJoin);
    pioro.setCapStyle(Qt::RoundCap);
    return pioro;
}

// The gradient depends on y alone, so callers may pass a rectangle 1 wide. Above and below it the
// end colours simply continue.
QBrush pionowy(const QRectF &r, const QColor &gora, const QColor &dol)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, gora);
    g.setColorAt(1.0, dol);
    return QBrush(g);
}

QBrush kulisty(const QPointF &srodek, qreal promien, const QColor &baza)
{
    // y grows downwards, so the bright point lies up and to the left, about 0.53 of the radius
    // from the centre.
    const QPointF blask = srodek + QPointF(-0.35 * promien, -0.40 * promien);
    // The gradient reaches 15% past the ball, so the rim stops short of the darkest shade.
    QRadialGradient g(srodek, promien * 1.15, blask);
    g.setColorAt(0.0, baza.lighter(150));
    g.setColorAt(0.45, baza);
    g.setColorAt(1.0, baza.darker(140));
    return QBrush(g);
}

void tlo(QPainter &p, const QColor &gora, const QColor &dol)
{
    const QRectF calosc(0, 0, Szerokosc, Wysokosc);
    p.fillRect(calosc, pionowy(calosc, gora, dol));
    poswiata(p, QPointF(Szerokosc / 2.0, Wysokosc / 2.0), 380, QColor(255, 255, 255, 70));
}

void poswiata(QPainter &p, const QPointF &srodek, qreal promien, const QColor &kolor)
{
    QRadialGradient g(srodek, promien);
    g.setColorAt(0.0, kolor);
    // The outer stop is the same colour at alpha 0, so the glow fades by opacity alone and leaves
    // no rim. A colour that is already translucent fades from its own alpha.
    QColor przezroczysty = kolor;
    przezroczysty.setAlpha(0);
    g.setColorAt(1.0, przezroczysty);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(srodek, promien, promien);
    p.restore();
}

void cien(QPainter &p, const QPointF &srodek, qreal rx, qreal ry, int alfa)
{
    p.save();
    p.translate(srodek);
    // Squashing the painter turns the circle of radius rx and its gradient into one ellipse
    // together: rx 100 and ry 20 scale y by 0.2. rx must not be 0.
    p.scale(1.0, ry / rx);
    QRadialGradient g(QPointF(0, 0), rx);
    g.setColorAt(0.0, QColor(30, 40, 60, alfa));
    // Integer arithmetic from left to right: 100 * 2 / 3 is 66. Grouped as alfa * (2 / 3) it would
    // be 0.
    g.setColorAt(0.6, QColor(30, 40, 60, alfa * 2 / 3));
    g.setColorAt(1.0, QColor(30, 40, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

void odblask(QPainter &p, const QPointF &srodek, qreal rx, qreal ry, qreal kat, int alfa)
{
    p.save();
    p.translate(srodek);
    p.rotate(kat);
    QRadialGradient g(QPointF(0, 0), rx);
    g.setColorAt(0.0, QColor(255, 255, 255, alfa));
    g.setColorAt(1.0, QColor(255, 255, 255, 0));
    // Set after the rotation, the scale acts along the highlight's own axes, and the finished
    // ellipse is then turned and moved. In the other order the tilt would skew it.
    p.scale(1.0, ry / rx);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

void chmurka(QPainter &p, const QPointF &srodek, qreal skala, const QColor &kolor)
{
    struct Kolko {
        qreal x, y, r;
    };
    static constexpr Kolko kolka[] = {
        {-62, 12, 36}, {-25, -14, 48}, {25, -22, 54}, {68, 4, 38}, {0, 18, 42},
    };
    QPainterPath ksztalt;
    for (const Kolko &k : kolka)
        ksztalt.addEllipse(QPointF(k.x, k.y), k.r, k.r);
    ksztalt.addRoundedRect(QRectF(-90, 0, 180, 50), 25, 25);
    ksztalt.setFillRule(Qt::WindingFill); // kółka zachodzą na siebie: suma, nie dziury
    // Merges the circles and the base into one outline; otherwise the pen would also draw the arcs
    // lying inside the cloud.
    ksztalt = ksztalt.simplified();

    p.save();
    p.translate(srodek);
    p.scale(skala, skala);
    // delikatny cień pod chmurką
    p.setPen(Qt::NoPen);
    // The shadow goes first so that the cloud covers all but its shifted edge. The shift of (4, 8)
    // is scaled along with the cloud.
    p.setBrush(QColor(90, 120, 170, 40));
    p.drawPath(ksztalt.translated(4, 8));
    p.setBrush(pionowy(QRectF(0, -80, 1, 130), kolor, kolor.darker(112)));
    // The painter's scale multiplies pen widths too, so dividing keeps the contour at 3: at skala
    // 0.5 the pen is 6 wide and is drawn as 3. skala must not be 0.
    QPen pioro(kolor.darker(125), 3.0 / skala);
    pioro.setJoinStyle(Qt::RoundJoin);
    p.setPen(pioro);
    p.drawPath(ksztalt);
    p.restore();
}

void laka(QPainter &p, qreal gora, const QColor &jasny, const QColor &ciemny, qreal falowanie)
{
    QPainterPath wzgorze;
    // The outline runs 10 units past the left, right and bottom edges, so its 4-wide contour shows
    // along the ridge alone.
    wzgorze.moveTo(-10, Wysokosc + 10);
    wzgorze.lineTo(-10, gora + falowanie);
    wzgorze.cubicTo(Szerokosc * 0.25, gora - falowanie, Szerokosc * 0.55, gora + 2 * falowanie,
                    Szerokosc + 10, gora - 0.5 * falowanie);
    wzgorze.lineTo(Szerokosc + 10, Wysokosc + 10);
    wzgorze.closeSubpath();
    p.save();
    // The height adds falowanie back, so the gradient ends exactly at the canvas bottom: with gora
    // 400, falowanie 20 and a height of 600 it runs from 380 over 220 units.
    p.setBrush(pionowy(QRectF(0, gora - falowanie, 1, Wysokosc - gora + falowanie), jasny, ciemny));
    p.setPen(obrys(ciemny, 4));
    p.drawPath(wzgorze);
    p.restore();
}

// Alternates outer and inner corners around the centre: 5 arms give 10 corners, 36 degrees apart.
// obrot is in degrees; at 0 the first arm points right, at -90 up.
QPainterPath gwiazda(const QPointF &srodek, qreal zewn, qreal wewn, int ramiona, qreal obrot)
{
    QPainterPath s;
    for (int i = 0; i < 2 * ramiona; ++i) {
        const qreal r = (i % 2 == 0) ? zewn : wewn;
        const qreal kat = (obrot + 180.0 * i / ramiona) * std::numbers::pi / 180.0;
        const QPointF pt = srodek + QPointF(r * std::cos(kat), r * std::sin(kat));
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    s.closeSubpath();
    return s;
}

// Starts and ends in the dip at the top, going down the right side, along the base and up the
// left. The left curves mirror the right ones, so a number changed on one side needs the same
// change on the other. At its widest the fruit reaches 1.02 r from the centre.
QPainterPath ksztaltJablka(const QPointF &c, qreal r)
{
    const qreal x = c.x();
    const qreal y = c.y();
    QPainterPath a;
    a.moveTo(x, y - 0.66 * r);
    a.cubicTo(x + 0.35 * r, y - 1.02 * r, x + 1.08 * r, y - 0.95 * r, x + 1.02 * r, y - 0.08 * r);
    a.cubicTo(x + 0.98 * r, y + 0.62 * r, x + 0.58 * r, y + 1.02 * r, x + 0.26 * r, y + 0.96 * r);
    a.cubicTo(x + 0.12 * r, y + 0.93 * r, x - 0.12 * r, y + 0.93 * r, x - 0.26 * r, y + 0.96 * r);
    a.cubicTo(x - 0.58 * r, y + 1.02 * r, x - 0.98 * r, y + 0.62 * r, x - 1.02 * r, y - 0.08 * r);
    a.cubicTo(x - 1.08 * r, y - 0.95 * r, x - 0.35 * r, y - 1.02 * r, x, y - 0.66 * r);
    a.closeSubpath();
    return a;
}

void jablko(QPainter &p, const QPointF &c, qreal r, const QColor &kolor, bool listek)
{
    p.save();
    // ogonek
    QPainterPath ogonek;
    // The stem is drawn before the fruit and starts 0.08 r below the dip, so the fruit hides its
    // lower end.
    ogonek.moveTo(c + QPointF(0, -0.58 * r));
    ogonek.cubicTo(c + QPointF(0.02 * r, -0.85 * r), c + QPointF(0.06 * r, -1.0 * r),
                   c + QPointF(0.16 * r, -1.12 * r));
    p.setBrush(Qt::NoBrush);
    // The lower limit keeps thin lines visible on small apples: r of 100 gives 9, while r of 20
    // would give 1.8 and gets 3.
    p.setPen(QPen(QColor(92, 58, 30), std::max<qreal>(3.0, 0.09 * r), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(ogonek);

    // owoc
    const QPainterPath ksztalt = ksztaltJablka(c, r);
    p.setBrush(kulisty(c + QPointF(0, 0.05 * r), r, kolor));
    p.setPen(obrys(kolor, std::max<qreal>(2.5, 0.045 * r)));
    p.drawPath(ksztalt);

    // zagłębienie przy ogonku
    p.setPen(QPen(kolor.darker(150), std::max<qreal>(2.0, 0.03 * r), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, anticlockwise from the right: 200 to 340 degrees is
    // the lower part of the ellipse, which reads as a hollow.
    p.drawArc(QRectF(c.x() - 0.16 * r, c.y() - 0.72 * r, 0.32 * r, 0.16 * r), 200 * 16, 140 * 16);

    odblask(p, c + QPointF(-0.45 * r, -0.35 * r), 0.26 * r, 0.13 * r, -55, 190);

    if (listek) {
        QPainterPath l;
        const QPointF u = c + QPointF(0.06 * r, -0.92 * r);
        l.moveTo(u);
        l.cubicTo(u + QPointF(0.15 * r, -0.35 * r), u + QPointF(0.55 * r, -0.35 * r),
                  u + QPointF(0.72 * r, -0.18 * r));
        l.cubicTo(u + QPointF(0.55 * r, 0.08 * r), u + QPointF(0.2 * r, 0.12 * r), u);
        l.closeSubpath();
        const QColor ziel(96, 178, 64);
        QLinearGradient g(u, u + QPointF(0.7 * r, -0.2 * r));
        g.setColorAt(0.0, ziel.darker(115));
        g.setColorAt(1.0, ziel.lighter(125));
        p.setBrush(g);
        p.setPen(obrys(ziel, std::max<qreal>(2.0, 0.035 * r)));
        p.drawPath(l);
        p.setPen(QPen(ziel.darker(150), std::max<qreal>(1.5, 0.02 * r), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(u + QPointF(0.04 * r, -0.02 * r), u + QPointF(0.6 * r, -0.17 * r));
    }
    p.restore();
}

// Petal centres lie 0.6 r out with a radius of 0.5 r, so neighbours overlap and the flower spans
// 1.1 r plus its contour, not r. The middle is drawn last to cover the petals' inner edges.
void kwiatuszek(QPainter &p, const QPointF &c, qreal r, const QColor &platki)
{
    p.save();
    p.setPen(obrys(platki, std::max<qreal>(1.2, r * 0.12)));
    p.setBrush(platki);
    for (int i = 0; i < 5; ++i) {
        const qreal kat = (i * 72.0 - 90.0) * std::numbers::pi / 180.0;
        p.drawEllipse(c + QPointF(0.6 * r * std::cos(kat), 0.6 * r * std::sin(kat)), 0.5 * r, 0.5 * r);
    }
    const QColor srodek(250, 196, 50);
    p.setBrush(srodek);
    p.setPen(obrys(srodek, std::max<qreal>(1.0, r * 0.1)));
    p.drawEllipse(c, 0.38 * r, 0.38 * r);
    p.restore();
}

} // namespace rysuj
