// Obrazki "na dworze": słońce, piłka, drzewo, kwiatek, parasol, samochód,
// balonik.
#include "pictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace rysuj {

namespace {

constexpr qreal pi = std::numbers::pi;

// Scatters at most ile flowers over x 15..785 and y odY..doY. Positions that land strictly between
// pomijajOd and pomijajDo are dropped rather than drawn again, so a wide gap means fewer flowers.
// Passing -1, -1 switches the gap off, because x starts at 15. odY and doY must differ, since
// their difference is a divisor below.
void kwiatkiNaLace(QPainter &p, Los &los, int ile, qreal odY, qreal doY, qreal pomijajOd, qreal pomijajDo)
{
    const QColor kolory[] = {QColor(255, 255, 255), QColor(255, 150, 190), QColor(255, 220, 80),
                             QColor(200, 150, 255)};
    for (int i = 0; i < ile; ++i) {
        const qreal x = los.zakres(15, 785);
        const qreal y = los.zakres(odY, doY);
        // The factor grows from 0.7 at odY to 1.3 at doY, so flowers lower in the picture look
        // nearer. For the band 510..585, y = 547.5 gives exactly 1.0.
        const qreal r = los.zakres(6, 10) * (0.7 + 0.6 * (y - odY) / (doY - odY));
        // The test comes after the three draws from los, so a dropped flower uses up as many
        // numbers as a drawn one. Moving it higher would shift the positions of the flowers that
        // follow.
        if (x > pomijajOd && x < pomijajDo)
            continue;
        kwiatuszek(p, QPointF(x, y), r, kolory[i % 4]);
    }
}

// Piłka plażowa liczona piksel po pikselu jako oświetlona kula
// z sześcioma kolorowymi klinami i białą czapeczką na biegunie.
QImage kulaPlazowa(qreal R)
{
    // Two spare pixels are left on either side of the ball, so the smoothed rim is not cut off. R
    // = 168 gives 336 + 4 = 340, with the centre at 170.
    const int bok = static_cast<int>(std::ceil(2 * R)) + 4;
    // Premultiplied pixels must hold colour already scaled by coverage; the final division in the
    // pixel loop provides that. The format also has to stay 32-bit, because rows are written below
    // through a QRgb pointer.
    QImage obraz(bok, bok, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::transparent);
    const std::array<QColor, 6> kliny = {QColor(232, 60, 52),  QColor(255, 210, 50), QColor(45, 125, 225),
                                         QColor(250, 250, 250), QColor(60, 180, 80), QColor(255, 140, 40)};
    const qreal srodek = bok / 2.0;
    const qreal pochylenie = 28 * pi / 180; // biegun pochylony ku patrzącemu
    const qreal obrot = -22 * pi / 180;     // i obrócony w lewo
    // The sines and cosines do not change during the loops, so they are computed once here and not
    // for the nine samples of a pixel.
    const qreal cp = std::cos(pochylenie), sp = std::sin(pochylenie);
    const qreal co = std::cos(obrot), so = std::sin(obrot);
    // światło z góry z lewej, od strony patrzącego
    qreal lx = -0.45, ly = -0.6, lz = 0.66;
    // The light vector is brought to length 1 so that its dot product with the surface normal is
    // the cosine of the angle between them. Image y grows downwards, so a negative ly means light
    // from above.
    const qreal dl = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= dl;
    ly /= dl;
    lz /= dl;
    // This is the vector halfway between the light and the viewing direction (0, 0, 1), normalised
    // below. The highlight peaks where the surface normal points along it.
    qreal hx = lx, hy = ly, hz = lz + 1.0;
    const qreal dh = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= dh;
    hy /= dh;
    hz /= dh;
    constexpr int N = 3; // 3 × 3 próbki na piksel: gładkie krawędzie
    for (int py = 0; py < bok; ++py) {
        auto *wiersz = reinterpret_cast<QRgb *>(obraz.scanLine(py));
        for (int px = 0; px < bok; ++px) {
            qreal r = 0, g = 0, b = 0;
            int trafione = 0;
            for (int sy = 0; sy < N; ++sy) {
                for (int sx = 0; sx < N; ++sx) {
                    // Converts a sample point to ball units, where the rim is at distance 1 from
                    // the centre. The offsets inside a pixel are 1/6, 1/2 and 5/6, so samples lie
                    // evenly across pixel borders too.
                    const qreal x = (px + (sx + 0.5) / N - srodek) / R;
                    const qreal y = (py + (sy + 0.5) / N - srodek) / R;
                    const qreal d = x * x + y * y;
                    // Samples outside the disc add neither colour nor coverage. The test also
                    // keeps the square root below from getting a negative argument.
                    if (d > 1.0)
                        continue;
                    ++trafione;
                    // Height of the front half of a unit sphere above this point. On a unit sphere
                    // (x, y, z) is also the surface normal, which the lighting further down relies
                    // on.
                    const qreal z = std::sqrt(1.0 - d);
                    // do układu piłki: najpierw cofamy obrót, potem pochylenie
                    const qreal x1 = co * x + so * y;
                    const qreal y1 = -so * x + co * y;
                    const qreal y2 = cp * y1 - sp * z;
                    const qreal z2 = sp * y1 + cp * z;
                    // Latitude on the ball, with the sign flipped because y points down: the pole
                    // has y2 = -1 and gives +90 degrees. The clamp guards asin against values that
                    // rounding pushes slightly past 1.
                    const qreal szer = std::asin(std::clamp(-y2, -1.0, 1.0));
                    // przesunięcie długości: na wprost patrzącego kliny kolorowe, biały z tyłu
                    const qreal dlug = std::remainder(std::atan2(x1, z2) + 0.55 * pi, 2 * pi);
                    QColor k;
                    // Angle in radians beyond the edge of the cap, which lies at latitude 68
                    // degrees. Positive means inside the cap, and values near zero mark its
                    // border.
                    const qreal doCzapki = szer - 68 * pi / 180;
                    if (doCzapki > 0) {
                        k = QColor(250, 250, 250);
                    } else {
                        // Maps longitude -pi..pi onto 0..6, one unit per wedge. Where x1 = 0 and
                        // z2 > 0, the shifted longitude is 0.55 pi, so u = 1.55 / 2 * 6 = 4.65 and
                        // wedge 4, the green one, is chosen.
                        const qreal u = (dlug + pi) / (2 * pi) * 6.0;
                        // A longitude of exactly pi gives u = 6, one past the last wedge; the
                        // clamp turns it into 5.
                        const int i = std::clamp(static_cast<int>(u), 0, 5);
                        k = kliny[static_cast<std::size_t>(i)];
                        // cienka kreska między klinami
                        const qreal odGranicy = std::min(u - std::floor(u), std::ceil(u) - u);
                        // Wedges get narrower towards the pole, so the distance is scaled by the
                        // cosine of the latitude to keep the line equally thick on the surface. At
                        // the equator 0.03 of a 60 degree wedge is 1.8 degrees to either side.
                        if (odGranicy * std::cos(szer) < 0.03)
                            k = k.darker(135);
                    }
                    // A grey ring about 1.4 degrees to either side of the cap edge. It is tested
                    // last so that it replaces both the cap colour and the wedge colour.
                    if (std::abs(doCzapki) < 0.025)
                        k = QColor(200, 200, 200);
                    // The cosine of the angle to the light, cut at zero so that surfaces turned
                    // away get no negative light. They still keep the base brightness of 0.55,
                    // while a surface facing the light reaches 1.10.
                    const qreal rozproszone = std::max(0.0, x * lx + y * ly + z * lz);
                    // The high power confines the highlight to a small spot. It is added equally
                    // to the three channels, so the spot fades to white and not to the colour of
                    // the wedge.
                    const qreal blysk = std::pow(std::max(0.0, x * hx + y * hy + z * hz), 60) * 0.75;
                    const qreal jasnosc = 0.55 + 0.55 * rozproszone;
                    // Limiting must happen per sample, before averaging. Brightness can exceed 1,
                    // and without the limit the colour sum could outgrow trafione, giving a
                    // premultiplied pixel whose colour is larger than its alpha.
                    r += std::min(1.0, k.redF() * jasnosc + blysk);
                    g += std::min(1.0, k.greenF() * jasnosc + blysk);
                    b += std::min(1.0, k.blueF() * jasnosc + blysk);
                }
            }
            // Nothing is written for pixels fully outside the ball, so they keep the transparent
            // fill from the start.
            if (trafione == 0)
                continue;
            constexpr qreal wszystkie = N * N;
            // The sums are divided by all nine samples, not by the number of hits, which scales
            // colour by coverage as the premultiplied format requires. A full-brightness white
            // pixel with 3 hits gets 255 * 3 / 9 = 85 in its colour channels and 85 in alpha.
            wiersz[px] = qRgba(static_cast<int>(255 * r / wszystkie + 0.5), static_cast<int>(255 * g / wszystkie + 0.5),
                               static_cast<int>(255 * b / wszystkie + 0.5),
                               static_cast<int>(255 * trafione / wszystkie + 0.5));
        }
    }
    return obraz;
}

// Liść w kształcie migdała od nasady do czubka.
void lisc(QPainter &p, const QPointF &nasada, const QPointF &czubek, qreal szerokosc, const QColor &kolor)
{
    const QPointF os = czubek - nasada;
    // The base and the tip must be different points, because this length is a divisor in the next
    // line.
    const qreal dl = std::hypot(os.x(), os.y());
    // A vector perpendicular to the leaf axis, szerokosc long. It offsets the control points and
    // not the edge itself, so the leaf bulges about 0.71 of szerokosc to either side: 46 gives
    // roughly 33 pixels.
    const QPointF n(-os.y() / dl * szerokosc, os.x() / dl * szerokosc);
    QPainterPath l;
    l.moveTo(nasada);
    l.cubicTo(nasada + os * 0.25 + n, nasada + os * 0.7 + n * 0.9, czubek);
    // The way back uses the same control points in reverse order with n negated, which makes the
    // two halves mirror images about the axis.
    l.cubicTo(nasada + os * 0.7 - n * 0.9, nasada + os * 0.25 - n, nasada);
    l.closeSubpath();
    // The gradient runs across the leaf from +n to -n. The lighter side therefore depends on the
    // direction from base to tip, and swapping the two points swaps the sides.
    QLinearGradient g(nasada + n, nasada - n);
    g.setColorAt(0.0, kolor.lighter(122));
    g.setColorAt(1.0, kolor.darker(112));
    p.setBrush(g);
    p.setPen(obrys(kolor, 4));
    p.drawPath(l);
    p.setPen(QPen(kolor.darker(140), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(nasada + os * 0.05, nasada + os * 0.92);
    p.setPen(QPen(kolor.darker(125), 2, Qt::SolidLine, Qt::RoundCap));
    // Side veins start at 30, 50 and 70 percent of the axis and lean towards the tip. Their
    // lengths follow os and n, so they scale with the leaf.
    for (qreal t : {0.3, 0.5, 0.7}) {
        const QPointF a = nasada + os * t;
        p.drawLine(a, a + os * 0.12 + n * 0.55);
        p.drawLine(a, a + os * 0.12 - n * 0.55);
    }
}

// Draws a wheel from back to front: tyre, rim, five bolts and hub. Sizes other than the bolt dots
// and outline widths are fractions of r, so the proportions hold at other radii.
void kolo(QPainter &p, const QPointF &c, qreal r)
{
    const QColor opona(46, 47, 54);
    p.setBrush(kulisty(c, r, opona.lighter(130)));
    p.setPen(obrys(opona, 4));
    p.drawEllipse(c, r, r);
    const QColor felga(205, 210, 218);
    p.setBrush(kulisty(c, r * 0.55, felga));
    p.setPen(obrys(felga, 3));
    p.drawEllipse(c, r * 0.52, r * 0.52);
    p.setBrush(felga.darker(130));
    p.setPen(Qt::NoPen);
    // Five bolts at 72 degree steps. Subtracting 90 puts the first at the top, and because y grows
    // downwards the rest follow clockwise.
    for (int i = 0; i < 5; ++i) {
        const qreal k = (i * 72 - 90) * pi / 180;
        p.drawEllipse(c + QPointF(r * 0.3 * std::cos(k), r * 0.3 * std::sin(k)), 3.5, 3.5);
    }
    p.drawEllipse(c, r * 0.12, r * 0.12);
}

} // namespace

// Paints the sun in layers, so the order matters: sky and meadow, glow, rays, then the disc and
// the face on top. Glow, rays, disc and face are placed relative to the same centre, so the sun
// can be moved by changing that one point.
void slonce(QPainter &p, Los &los)
{
    tlo(p, QColor(118, 196, 242), QColor(212, 238, 251));
    chmurka(p, QPointF(112, 118), 0.62);
    chmurka(p, QPointF(688, 150), 0.7);
    laka(p, 480, QColor(170, 224, 112), QColor(96, 172, 62), 16);
    kwiatkiNaLace(p, los, 16, 510, 585, -1, -1);

    const QPointF c(400, 262);
    const qreal R = 112;
    poswiata(p, c, 270, QColor(255, 244, 170, 170));

    // promienie
    for (int i = 0; i < 12; ++i) {
        // Twelve rays from 15 to 345 degrees in steps of 30. Even ones are 76 long and odd ones
        // 52, so long and short alternate around the whole circle.
        const qreal kat = (i * 30 + 15) * pi / 180;
        const qreal dl = (i % 2) ? 52 : 76;
        // Half the angular width of a ray's base. With 22 of every 30 degrees taken, 8 degrees
        // stay free between neighbours.
        const qreal pol = 11 * pi / 180;
        const qreal r0 = R + 10;
        QPainterPath prom;
        prom.moveTo(c + QPointF(r0 * std::cos(kat - pol), r0 * std::sin(kat - pol)));
        // The control point coincides with the end point, so the curve is a straight line; the
        // same holds for the second side, and the ray comes out as a triangle with straight sides.
        prom.quadTo(c + QPointF((r0 + dl) * std::cos(kat), (r0 + dl) * std::sin(kat)) * 1.0,
                    c + QPointF((r0 + dl) * std::cos(kat), (r0 + dl) * std::sin(kat)));
        prom.quadTo(c + QPointF((r0 + dl) * std::cos(kat), (r0 + dl) * std::sin(kat)),
                    c + QPointF(r0 * std::cos(kat + pol), r0 * std::sin(kat + pol)));
        prom.closeSubpath();
        // The gradient starts at the centre of the sun and not at the ray's base. For a long ray
        // the base is at 122 / 198 = 0.62 of the way, so mostly the orange part is visible.
        QLinearGradient g(c, c + QPointF((r0 + dl) * std::cos(kat), (r0 + dl) * std::sin(kat)));
        g.setColorAt(0.0, QColor(255, 226, 70));
        g.setColorAt(1.0, QColor(255, 160, 40));
        p.setBrush(g);
        p.setPen(obrys(QColor(255, 170, 40), 4));
        p.drawPath(prom);
    }

    // tarcza
    QRadialGradient g(c + QPointF(-30, -35), R * 1.2);
    // The gradient's centre is moved up and to the left by about 46 pixels, so the lower right of
    // the disc lies beyond its radius of 134.4 and is filled with the last colour.
    g.setColorAt(0.0, QColor(255, 250, 190));
    g.setColorAt(0.5, QColor(255, 222, 60));
    g.setColorAt(1.0, QColor(255, 176, 40));
    p.setBrush(g);
    p.setPen(obrys(QColor(255, 180, 40), 6));
    p.drawEllipse(c, R, R);

    // uśmiechnięta buzia
    const QColor brazowy(150, 80, 30);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(brazowy, 7, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock. From 20
    // over 140 degrees gives an upper arc, a closed smiling eye; starting at 200 gives the lower
    // arc used for the mouth.
    p.drawArc(QRectF(c.x() - 62, c.y() - 38, 40, 34), 20 * 16, 140 * 16);
    p.drawArc(QRectF(c.x() + 22, c.y() - 38, 40, 34), 20 * 16, 140 * 16);
    p.drawArc(QRectF(c.x() - 48, c.y() - 10, 96, 70), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 90, 90));
    p.drawEllipse(c + QPointF(-68, 20), 20, 13);
    p.drawEllipse(c + QPointF(68, 20), 20, 13);
}

void pilka(QPainter &p, Los &los)
{
    tlo(p, QColor(150, 212, 246), QColor(226, 244, 252));
    chmurka(p, QPointF(130, 100), 0.6);
    chmurka(p, QPointF(680, 80), 0.5);
    laka(p, 370, QColor(150, 216, 100), QColor(80, 160, 56), 10);
    // pasy skoszonej trawy
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    for (int i = 0; i < 5; ++i) {
        QPainterPath pas;
        // Stripes start every 260 pixels and widen from 90 at y = 380 to 210 at y = 620, which
        // suggests grass running away into the distance. They begin left of the picture so that
        // its edge is covered as well.
        const qreal x = -200 + i * 260;
        pas.moveTo(x + 140, 380);
        pas.lineTo(x + 230, 380);
        pas.lineTo(x + 330, 620);
        pas.lineTo(x + 120, 620);
        pas.closeSubpath();
        p.drawPath(pas);
    }
    p.restore();
    // The gap 200..600 is wider than the ball, which spans x 232..568, so no flower centre falls
    // behind it.
    kwiatkiNaLace(p, los, 14, 420, 590, 200, 600);

    const QPointF c(400, 292);
    const qreal R = 168;
    // The shadow goes down before the ball. Its centre is at y = 292 + 168 - 6 = 454, just above
    // the lowest point of the ball, which therefore hides the shadow's upper part.
    cien(p, QPointF(415, c.y() + R - 6), 165, 28, 110);
    const QImage kula = kulaPlazowa(R);
    // Centred by the size of the image, not by R, because the image has a margin. A 340 pixel
    // image lands at (230, 122), which puts the middle of the ball exactly on c, where the outline
    // is drawn afterwards.
    p.drawImage(QPointF(c.x() - kula.width() / 2.0, c.y() - kula.height() / 2.0), kula);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 60, 80), 5));
    p.drawEllipse(c, R, R);
}

// Builds the tree from back to front: shadow, trunk, branches, crown. The crown hides the top of
// the trunk and the ends of the branches, so it has to come after them.
void drzewo(QPainter &p, Los &los)
{
    tlo(p, QColor(143, 208, 245), QColor(221, 243, 252));
    chmurka(p, QPointF(120, 95), 0.65);
    chmurka(p, QPointF(690, 130), 0.55);
    laka(p, 430, QColor(170, 226, 118), QColor(92, 168, 62), 14);
    cien(p, QPointF(405, 520), 200, 28, 90);

    // pień z gałązkami
    const QColor kora(140, 90, 45);
    QPainterPath pien;
    pien.moveTo(352, 528);
    pien.cubicTo(378, 500, 382, 420, 380, 300);
    pien.lineTo(420, 300);
    pien.cubicTo(418, 420, 422, 500, 448, 528);
    pien.quadTo(400, 538, 352, 528);
    pien.closeSubpath();
    // Both ends have the same y, so the shade changes only from left to right and the trunk looks
    // round. The ends match the trunk's width at the ground, 352..448.
    QLinearGradient gp(QPointF(352, 0), QPointF(448, 0));
    gp.setColorAt(0.0, kora.lighter(120));
    gp.setColorAt(1.0, kora.darker(125));
    p.setBrush(gp);
    p.setPen(obrys(kora, 5));
    p.drawPath(pien);
    // słoje kory: kilka krótkich, pionowych kresek
    p.setPen(QPen(kora.darker(125), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(392, 420), QPointF(390, 462));
    p.drawLine(QPointF(410, 380), QPointF(411, 410));
    p.drawLine(QPointF(414, 470), QPointF(418, 500));
    // The outline of the branches comes from drawing them twice: a dark 18 pixel line and over it
    // an 11 pixel one, leaving 3.5 pixels of border on either side. The end points in both pairs
    // must stay the same.
    p.setPen(QPen(kora.darker(160), 18, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(392, 360), QPointF(330, 300));
    p.drawLine(QPointF(408, 340), QPointF(470, 285));
    p.setPen(QPen(kora, 11, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(392, 360), QPointF(330, 300));
    p.drawLine(QPointF(408, 340), QPointF(470, 285));

    // korona z kłębów liści
    struct Kleb {
        qreal x, y, r;
    };
    // The table serves both the outline of the crown and the shading of its clumps, so a change
    // here keeps the two in step.
    const Kleb kleby[] = {{400, 120, 88}, {318, 170, 82}, {484, 168, 84}, {262, 250, 72}, {540, 250, 72},
                          {345, 262, 86}, {458, 262, 86}, {400, 200, 100}};
    QPainterPath korona;
    for (const Kleb &k : kleby)
        korona.addEllipse(QPointF(k.x, k.y), k.r, k.r);
    // The circles overlap, and the default odd-even rule would leave holes where an even number of
    // them meet. The fill rule has to be set before simplified(), which uses it to merge them into
    // one outline without inner arcs.
    korona.setFillRule(Qt::WindingFill);
    korona = korona.simplified();
    const QColor ziel(86, 184, 70);
    p.setBrush(kulisty(QPointF(400, 200), 230, ziel));
    p.setPen(obrys(ziel, 6));
    p.drawPath(korona);
    p.save();
    // The arcs and highlights are placed per clump, so the clip keeps them from spilling outside
    // the crown; restore() below removes it again.
    p.setClipPath(korona);
    for (const Kleb &k : kleby) {
        // jaśniejszy wierzch każdego kłębu i cień pod nim
        p.setPen(QPen(QColor(40, 110, 40, 110), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(k.x - k.r * 0.8, k.y - k.r * 0.8, k.r * 1.6, k.r * 1.6), 200 * 16, 140 * 16);
        odblask(p, QPointF(k.x - k.r * 0.25, k.y - k.r * 0.35), k.r * 0.55, k.r * 0.38, -20, 70);
    }
    p.restore();

    // Drawn last, so these flowers would lie over the trunk. The gap 330..470 keeps their centres
    // away from its foot at 352..448.
    kwiatkiNaLace(p, los, 26, 460, 590, 330, 470);
}

void kwiatek(QPainter &p, Los &los)
{
    tlo(p, QColor(190, 228, 250), QColor(236, 248, 236));
    chmurka(p, QPointF(130, 90), 0.55);
    chmurka(p, QPointF(680, 110), 0.5);
    laka(p, 500, QColor(170, 226, 118), QColor(92, 168, 62), 10);

    const QColor ziel(70, 170, 64);
    // łodyżka
    QPainterPath lodyga;
    lodyga.moveTo(400, 610);
    lodyga.cubicTo(390, 500, 414, 380, 400, 240);
    // The stem is an open path; with a brush set, drawPath would also fill the area between the
    // curve and the line joining its ends.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ziel.darker(165), 24, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(lodyga);
    p.setPen(QPen(ziel, 16, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(lodyga);

    // dwa duże listki
    lisc(p, QPointF(398, 470), QPointF(220, 392), 46, ziel);
    lisc(p, QPointF(404, 400), QPointF(590, 330), 44, ziel);

    // płatki
    const QPointF c(400, 222);
    const QColor zolty(255, 214, 50);
    // Twelve petals, 30 degrees apart, turned by 8 degrees. A later petal lies over the previous
    // one, so the last also covers part of the first.
    for (int i = 0; i < 12; ++i) {
        const qreal kat = i * 30.0 + 8;
        // Each petal is drawn along the x axis in its own rotated system, and its gradient turns
        // with it. Without save and restore the shifts and rotations would add up from petal to
        // petal.
        p.save();
        p.translate(c);
        p.rotate(kat);
        QPainterPath platek;
        // Petals begin 30 from the centre; the middle disc, radius 56, is painted later and hides
        // their narrow roots.
        platek.moveTo(30, 0);
        platek.cubicTo(60, -38, 130, -34, 146, 0);
        platek.cubicTo(130, 34, 60, 38, 30, 0);
        QLinearGradient g(QPointF(30, 0), QPointF(146, 0));
        g.setColorAt(0.0, QColor(255, 170, 30));
        g.setColorAt(0.45, zolty);
        g.setColorAt(1.0, zolty.lighter(125));
        p.setBrush(g);
        p.setPen(obrys(QColor(250, 190, 40), 4));
        p.drawPath(platek);
        p.setPen(QPen(QColor(240, 170, 30, 160), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(50, 0), QPointF(118, 0));
        p.restore();
    }
    // środek z ziarenkami ułożonymi spiralnie
    QRadialGradient gs(c + QPointF(-12, -14), 64);
    gs.setColorAt(0.0, QColor(250, 170, 70));
    gs.setColorAt(1.0, QColor(196, 100, 30));
    p.setBrush(gs);
    p.setPen(obrys(QColor(196, 100, 30), 5));
    p.drawEllipse(c, 56, 56);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(130, 65, 20, 200));
    // The golden angle in radians, about 137.5 degrees. Turning by it from seed to seed avoids
    // visible rows of spokes and gives the sunflower pattern.
    const qreal zloty = pi * (3 - std::sqrt(5.0));
    for (int i = 1; i < 70; ++i) {
        // The square root makes the area grow evenly with i, so seeds are equally dense in the
        // middle and at the edge. At i = 69 the radius is 49.8, so the 50 limit below matters only
        // if the count or spacing is increased.
        const qreal r = 6.0 * std::sqrt(static_cast<qreal>(i));
        if (r > 50)
            break;
        p.drawEllipse(c + QPointF(r * std::cos(i * zloty), r * std::sin(i * zloty)), 2.6, 2.6);
    }
    odblask(p, c + QPointF(-20, -22), 22, 12, -40, 120);

    kwiatkiNaLace(p, los, 12, 530, 592, 300, 500);
}

// Paints a child under an umbrella in the rain. The canopy's shape is needed before the umbrella
// is drawn, because raindrops are tested against it, so it is built early in local coordinates and
// used twice: mapped for the rain, unmapped for painting.
void parasol(QPainter &p, Los &los)
{
    tlo(p, QColor(150, 176, 208), QColor(214, 226, 238));
    const QColor szara(232, 236, 244);
    chmurka(p, QPointF(120, 88), 0.95, szara);
    chmurka(p, QPointF(690, 92), 0.9, szara);
    laka(p, 500, QColor(150, 200, 120), QColor(92, 150, 72), 8);

    // kałuża
    QRadialGradient gk(QPointF(420, 548), 190);
    gk.setColorAt(0.0, QColor(150, 200, 240));
    gk.setColorAt(1.0, QColor(100, 160, 215));
    p.setBrush(gk);
    p.setPen(obrys(QColor(110, 170, 220), 3));
    p.drawEllipse(QPointF(410, 548), 190, 30);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 2.5));
    p.drawEllipse(QPointF(250, 550), 28, 6);
    p.drawEllipse(QPointF(585, 545), 22, 5);

    // parasol w układzie dłoni: rączka w (0,0), pochylony w lewo
    const QPointF dlon(468, 408);
    QTransform t;
    // Points are rotated first and then moved, although the calls read the other way round. Local
    // (0, 0) thus lands on the hand, and the tip (0, -322) at about (418, 90).
    t.translate(dlon.x(), dlon.y());
    t.rotate(-9);
    // Local coordinates relative to the hand: the tip is 322 above it, the rim 168 above it, and
    // pol is half the width of the canopy.
    const qreal szczyt = -322, brzeg = -168, pol = 232;
    QPainterPath czasza;
    czasza.moveTo(-pol, brzeg);
    czasza.cubicTo(-pol + 8, brzeg - 110, -110, szczyt, 0, szczyt);
    czasza.cubicTo(110, szczyt, pol - 8, brzeg - 110, pol, brzeg);
    const int klinow = 6;
    // Counts down because the outline has just reached the right end of the rim and must return to
    // the left. For i = 6 the scallop goes from x = 232 to 154.7; its control point 26 higher
    // makes an arch 13 high.
    for (int i = klinow; i > 0; --i) {
        const qreal x0 = -pol + 2 * pol * i / klinow;
        const qreal x1 = -pol + 2 * pol * (i - 1) / klinow;
        czasza.quadTo((x0 + x1) / 2, brzeg - 26, x1, brzeg);
    }
    czasza.closeSubpath();
    const QPainterPath czaszaNaObrazku = t.map(czasza);

    // deszcz wszędzie poza parasolem i miejscem pod nim
    // deszcz pada pionowo, więc sucho jest pod całą szerokością czaszy
    const QRectF zasieg = czaszaNaObrazku.boundingRect();
    QPainterPath sucho = czaszaNaObrazku;
    QPainterPath podSpodem;
    // The dry strip starts at 55 percent of the canopy's height, hidden inside it, so no wet gap
    // remains under the scallops. It is 12 pixels narrower on either side than the canopy's
    // bounds.
    podSpodem.addRect(QRectF(zasieg.left() + 12, zasieg.top() + 0.55 * zasieg.height(), zasieg.width() - 24,
                             Wysokosc));
    sucho = sucho.united(podSpodem);
    p.save();
    // These are 110 attempts, not 110 drops: those that touch the dry area are left out and not
    // replaced.
    for (int i = 0; i < 110; ++i) {
        const QPointF k(los.zakres(0, Szerokosc), los.zakres(110, 560));
        const qreal dl = los.zakres(14, 22);
        QPainterPath kropla;
        kropla.moveTo(k);
        kropla.cubicTo(k + QPointF(6, dl * 0.6), k + QPointF(5, dl), k + QPointF(0, dl));
        kropla.cubicTo(k + QPointF(-5, dl), k + QPointF(-6, dl * 0.6), k);
        // Tests the drop's bounding box enlarged by 3 pixels, so a little space stays free between
        // the rain and the umbrella.
        if (sucho.intersects(kropla.boundingRect().adjusted(-3, -3, 3, 3)))
            continue; // całe kropelki albo żadne: nic uciętego przy parasolu
        p.setBrush(QColor(110, 170, 235));
        p.setPen(QPen(QColor(70, 120, 190), 1.5));
        p.drawPath(kropla);
    }
    p.restore();

    // dziecko w żółtym płaszczyku
    const QColor plaszcz(255, 206, 58);
    const QColor skora(250, 214, 180);
    const QColor but(226, 60, 60);
    // Boots come before the coat, because their tops at y = 486 lie above its hem and must
    // disappear under it.
    for (qreal x : {378.0, 428.0}) {
        p.setBrush(kulisty(QPointF(x, 520), 30, but));
        p.setPen(obrys(but, 4));
        p.drawRoundedRect(QRectF(x - 22, 486, 44, 48), 12, 12);
    }
    QPainterPath plaszczyk;
    plaszczyk.moveTo(372, 368);
    plaszczyk.lineTo(434, 368);
    plaszczyk.quadTo(470, 430, 478, 494);
    plaszczyk.quadTo(403, 508, 328, 494);
    plaszczyk.quadTo(336, 430, 372, 368);
    plaszczyk.closeSubpath();
    p.setBrush(kulisty(QPointF(403, 430), 110, plaszcz));
    p.setPen(obrys(plaszcz, 5));
    p.drawPath(plaszczyk);
    p.setPen(QPen(plaszcz.darker(150), 3));
    p.drawLine(QPointF(403, 380), QPointF(403, 500));
    p.setBrush(plaszcz.darker(140));
    p.setPen(Qt::NoPen);
    for (qreal y : {405.0, 440.0, 475.0})
        p.drawEllipse(QPointF(414, y), 5, 5);
    // lewa rączka wzdłuż boku
    p.setPen(QPen(plaszcz.darker(165), 28, Qt::SolidLine, Qt::RoundCap));
    // The sleeve is the same line drawn twice, 28 wide in dark and 20 wide in yellow, which leaves
    // a 4 pixel border. The hand is painted afterwards to cover its lower end.
    p.drawLine(QPointF(362, 390), QPointF(338, 452));
    p.setPen(QPen(plaszcz, 20, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(362, 390), QPointF(338, 452));
    p.setBrush(skora);
    p.setPen(obrys(skora, 3));
    p.drawEllipse(QPointF(336, 462), 12, 12);

    // głowa w kapturze
    const QPointF g(400, 318);
    p.setBrush(kulisty(g, 66, plaszcz));
    p.setPen(obrys(plaszcz, 5));
    p.drawEllipse(g, 62, 60);
    p.setBrush(kulisty(g + QPointF(0, 6), 50, skora));
    p.setPen(obrys(skora, 3));
    // The face is smaller than the hood and sits 8 lower, so the hood shows as a broad band above,
    // 24 pixels, and a narrow one under the chin, 8 pixels.
    p.drawEllipse(g + QPointF(0, 8), 46, 44);
    p.setBrush(QColor(140, 84, 44));
    p.setPen(Qt::NoPen);
    QPainterPath grzywka;
    grzywka.moveTo(356, 304);
    grzywka.quadTo(362, 268, 400, 266);
    grzywka.quadTo(440, 268, 446, 304);
    grzywka.quadTo(424, 292, 410, 298);
    grzywka.quadTo(392, 288, 378, 298);
    grzywka.quadTo(366, 294, 356, 304);
    p.drawPath(grzywka);
    p.setBrush(QColor(50, 40, 40));
    p.drawEllipse(QPointF(384, 322), 5.5, 6.5);
    p.drawEllipse(QPointF(418, 322), 5.5, 6.5);
    p.setBrush(QColor(255, 130, 130, 110));
    p.drawEllipse(QPointF(370, 340), 10, 6);
    p.drawEllipse(QPointF(432, 340), 10, 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 60, 50), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(386, 326, 30, 22), 200 * 16, 140 * 16);

    // parasol: laska, czasza z kolorowymi klinami, rączka
    p.save();
    // The true argument combines t with the painter's current transform instead of replacing it,
    // so scaling or shifting set by the caller stays in force.
    p.setTransform(t, true);
    p.setPen(QPen(QColor(90, 90, 100), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, szczyt + 10), QPointF(0, 12));
    QPainterPath raczka;
    raczka.moveTo(0, 8);
    raczka.lineTo(0, 30);
    // The arc starts at the right side of its rectangle, (0, 30), exactly where the line ended, so
    // no joining segment appears. The negative angle runs clockwise, down and to the left, making
    // a hook.
    raczka.arcTo(QRectF(-32, 14, 32, 32), 0, -180);
    p.setPen(QPen(QColor(120, 60, 40), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(raczka);
    // The array length is tied to klinow, so a different number of wedges needs a matching list of
    // colours.
    const std::array<QColor, klinow> kolory = {QColor(233, 70, 60),  QColor(255, 150, 40), QColor(255, 215, 60),
                                               QColor(90, 190, 90), QColor(70, 150, 230), QColor(160, 100, 220)};
    p.save();
    p.setClipPath(czasza);
    for (int i = 0; i < klinow; ++i) {
        // skrajne kliny sięgają daleko poza czaszę, resztę obcina jej kształt
        const qreal x0 = (i == 0) ? -3 * pol : -pol + 2 * pol * i / klinow;
        // Inner borders use the same division as the scallops of the rim, so the seams run towards
        // the points between them. For i = 1 the wedge covers x from -154.7 to -77.3.
        const qreal x1 = (i == klinow - 1) ? 3 * pol : -pol + 2 * pol * (i + 1) / klinow;
        QPainterPath klin;
        klin.moveTo(0, szczyt);
        klin.quadTo(x0 * 0.5, szczyt + 30, x0, brzeg + 10);
        klin.lineTo(x1, brzeg + 10);
        klin.quadTo(x1 * 0.5, szczyt + 30, 0, szczyt);
        klin.closeSubpath();
        const QColor &k = kolory[static_cast<std::size_t>(i)];
        p.setBrush(pionowy(QRectF(0, szczyt, 1, brzeg - szczyt), k.lighter(118), k.darker(108)));
        p.setPen(QPen(k.darker(140), 3));
        p.drawPath(klin);
    }
    odblask(p, QPointF(-90, szczyt + 55), 80, 30, -20, 110);
    // Removes the clip but keeps the umbrella's tilt from the outer save. The outline can then be
    // drawn at full width; under the clip its outer half would be cut away.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(80, 70, 90), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(czasza);
    p.setBrush(QColor(90, 90, 100));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(-5, szczyt - 22, 10, 26), 4, 4);
    p.restore();

    // prawa rączka trzyma parasol
    p.setPen(QPen(plaszcz.darker(165), 28, Qt::SolidLine, Qt::RoundCap));
    // Arm and hand are drawn after the umbrella so that the hand closes over the handle. The hand
    // uses dlon, the same point that anchors the umbrella's transform, so they move together.
    p.drawLine(QPointF(436, 384), QPointF(462, 408));
    p.setPen(QPen(plaszcz, 20, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(436, 384), QPointF(462, 408));
    p.setBrush(skora);
    p.setPen(obrys(skora, 3));
    p.drawEllipse(dlon, 13, 13);
}

// Paints a fixed scene without drawing from los; the parameter keeps the signature the same as for
// the other pictures here, and the cast to void silences the unused-parameter warning. Layers run
// from road and shadow through body, windows and driver to the wheels on top.
void samochod(QPainter &p, Los &los)
{
    (void)los;
    tlo(p, QColor(158, 216, 247), QColor(230, 246, 253));
    chmurka(p, QPointF(150, 90), 0.7);
    chmurka(p, QPointF(640, 70), 0.6);
    laka(p, 350, QColor(175, 226, 125), QColor(110, 180, 80), 12);
    // droga
    const QRectF droga(0, 440, Szerokosc, 125);
    p.fillRect(droga, pionowy(droga, QColor(130, 134, 142), QColor(100, 104, 112)));
    p.setPen(QPen(QColor(90, 92, 100), 4));
    p.drawLine(QPointF(0, 440), QPointF(Szerokosc, 440));
    p.drawLine(QPointF(0, 565), QPointF(Szerokosc, 565));
    p.fillRect(QRectF(0, 567, Szerokosc, 40), QColor(110, 180, 80));
    p.setPen(QPen(QColor(255, 255, 255, 230), 9, Qt::SolidLine, Qt::FlatCap));
    // Dashes of 60 with gaps of 50. The flat cap set above keeps these lengths exact; round caps
    // would lengthen the dashes by the pen's width.
    for (qreal x = 10; x < Szerokosc; x += 110)
        p.drawLine(QPointF(x, 538), QPointF(x + 60, 538));

    cien(p, QPointF(405, 492), 290, 22, 120);

    // kreski pędu za autem
    p.setPen(QPen(QColor(255, 255, 255, 200), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 352), QPointF(105, 352));
    p.drawLine(QPointF(25, 385), QPointF(110, 385));
    p.drawLine(QPointF(45, 418), QPointF(105, 418));

    const QColor niebieski(52, 132, 222);
    QPainterPath nadwozie;
    nadwozie.addRoundedRect(QRectF(140, 325, 525, 118), 42, 42);
    QPainterPath kabina;
    kabina.moveTo(238, 340);
    kabina.lineTo(286, 238);
    kabina.quadTo(292, 224, 310, 224);
    kabina.lineTo(488, 224);
    kabina.quadTo(504, 224, 514, 238);
    kabina.lineTo(580, 340);
    kabina.closeSubpath();
    // Body and cabin overlap between y = 325 and 340. Joining them into one path removes the inner
    // edges, so the outline runs around the whole car.
    nadwozie = nadwozie.united(kabina).simplified();
    p.setBrush(pionowy(QRectF(0, 224, 1, 220), niebieski.lighter(130), niebieski.darker(115)));
    p.setPen(obrys(niebieski, 6));
    p.drawPath(nadwozie);

    // nadkola
    p.setPen(Qt::NoPen);
    p.setBrush(niebieski.darker(170));
    // The arches share x = 268 and 540 with the wheels drawn at the end and are larger than their
    // radius of 52, so a dark rim shows around the tyres. Move both together.
    for (qreal x : {268.0, 540.0})
        p.drawEllipse(QPointF(x, 446), 66, 62);

    // szyby z tatą za kierownicą
    QPainterPath tylna;
    tylna.moveTo(266, 330);
    tylna.lineTo(302, 248);
    tylna.lineTo(394, 248);
    tylna.lineTo(394, 330);
    tylna.closeSubpath();
    QPainterPath przednia;
    przednia.moveTo(412, 248);
    przednia.lineTo(496, 248);
    przednia.lineTo(550, 330);
    przednia.lineTo(412, 330);
    przednia.closeSubpath();
    for (const QPainterPath *s : {&tylna, &przednia}) {
        p.setBrush(pionowy(QRectF(0, 248, 1, 82), QColor(215, 240, 255), QColor(140, 195, 235)));
        p.setPen(obrys(QColor(90, 120, 150), 4));
        p.drawPath(*s);
    }
    p.save();
    // The driver is cut to the front window. His shoulders reach from y = 322 to 382, but the
    // glass ends at 330, so just their upper edge shows.
    p.setClipPath(przednia);
    const QColor skora(250, 212, 176);
    p.setBrush(QColor(240, 120, 60));
    p.setPen(obrys(QColor(240, 120, 60), 3));
    p.drawEllipse(QPointF(462, 352), 48, 30); // ramiona w koszulce
    p.setBrush(kulisty(QPointF(462, 292), 34, skora));
    p.setPen(obrys(skora, 3));
    p.drawEllipse(QPointF(462, 294), 30, 32);
    p.setBrush(QColor(110, 70, 40));
    p.setPen(Qt::NoPen);
    // Zero to 180 degrees is the upper half of the ellipse, closed by a straight line, which gives
    // hair with a flat lower edge.
    p.drawChord(QRectF(430, 258, 64, 46), 0, 180 * 16);
    p.setBrush(QColor(40, 35, 35));
    p.drawEllipse(QPointF(476, 290), 4.5, 5);
    p.drawEllipse(QPointF(452, 290), 4.5, 5);
    p.setBrush(QColor(110, 70, 40));
    p.drawEllipse(QPointF(464, 306), 13, 5); // wąsy
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 60, 50), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(452, 304, 24, 16), 200 * 16, 140 * 16);
    // kierownica
    p.setPen(QPen(QColor(60, 60, 70), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(512, 312), QPointF(500, 338));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    for (const QPainterPath *s : {&tylna, &przednia}) {
        p.save();
        p.setClipPath(*s);
        // The reflection is placed from the window's own left edge, so one shape serves both
        // panes. It comes after the driver to lie over him, and the clip trims it along the
        // slanted frame.
        const qreal x = s->boundingRect().left();
        QPainterPath pas;
        pas.moveTo(x + 30, 250);
        pas.lineTo(x + 52, 250);
        pas.lineTo(x + 22, 330);
        pas.lineTo(x, 330);
        pas.closeSubpath();
        p.drawPath(pas);
        p.restore();
    }

    // drzwi, klamka, światła, zderzaki
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(niebieski.darker(150), 3.5, Qt::SolidLine, Qt::RoundCap));
    // The door line runs at x = 403, in the middle of the pillar between the panes, which end at
    // 394 and start at 412.
    p.drawLine(QPointF(403, 250), QPointF(403, 418));
    p.drawLine(QPointF(562, 336), QPointF(562, 400));
    p.setBrush(QColor(225, 230, 240));
    p.setPen(obrys(QColor(225, 230, 240), 2.5));
    p.drawRoundedRect(QRectF(420, 352, 30, 9), 4, 4);
    // The glow comes before the lamp, so that the lamp keeps its sharp edge on top of it.
    poswiata(p, QPointF(660, 362), 40, QColor(255, 240, 150, 200));
    p.setBrush(QColor(255, 236, 120));
    p.setPen(obrys(QColor(255, 210, 60), 3));
    p.drawEllipse(QPointF(652, 362), 12, 16);
    p.setBrush(QColor(235, 60, 60));
    p.setPen(obrys(QColor(235, 60, 60), 3));
    p.drawRoundedRect(QRectF(138, 348, 16, 28), 5, 5);
    const QColor chrom(210, 214, 222);
    p.setBrush(pionowy(QRectF(0, 412, 1, 22), chrom.lighter(110), chrom.darker(115)));
    p.setPen(obrys(chrom, 3));
    p.drawRoundedRect(QRectF(124, 410, 48, 22), 10, 10);
    p.drawRoundedRect(QRectF(632, 410, 48, 22), 10, 10);

    kolo(p, QPointF(268, 448), 52);
    kolo(p, QPointF(540, 448), 52);
}

// Paints from far to near: sky and clouds, roofs, birds, string, balloon. The random numbers from
// los shape just the row of houses; the rest has fixed positions.
void balonik(QPainter &p, Los &los)
{
    tlo(p, QColor(110, 180, 236), QColor(206, 236, 251));
    chmurka(p, QPointF(130, 150), 0.75);
    chmurka(p, QPointF(670, 300), 0.65);
    chmurka(p, QPointF(610, 70), 0.45);

    // daleko w dole dachy domów: balonik jest wysoko
    const QColor domy[] = {QColor(250, 200, 170), QColor(255, 236, 180), QColor(200, 225, 250),
                           QColor(230, 200, 240)};
    for (int i = 0; i < 9; ++i) {
        // Houses stand 96 apart, shifted by up to 10. A wide one may reach 10 + 80 = 90 while its
        // neighbour starts at 96 - 10 = 86, so slight overlaps occur and the later house lies in
        // front.
        const qreal x = -20 + i * 96 + los.zakres(-10, 10);
        const qreal w = los.zakres(60, 80);
        const qreal h = los.zakres(38, 60);
        // The top is computed from the height, so taller houses grow upwards and the walls end at
        // y = 610 whatever h is.
        const qreal y = 600 - h;
        p.setBrush(domy[i % 4]);
        p.setPen(obrys(domy[i % 4], 3));
        p.drawRect(QRectF(x, y, w, h + 10));
        QPainterPath dach;
        dach.moveTo(x - 6, y);
        dach.lineTo(x + w / 2, y - 28);
        dach.lineTo(x + w + 6, y);
        dach.closeSubpath();
        const QColor d(205, 90, 75);
        p.setBrush(d);
        p.setPen(obrys(d, 3));
        p.drawPath(dach);
        p.setBrush(QColor(140, 190, 230));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(x + w / 2 - 8, y + 12, 16, 14));
    }

    // ptaszki
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(70, 80, 100), 4, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF &b : {QPointF(210, 300), QPointF(250, 275), QPointF(600, 190)}) {
        QPainterPath ptak;
        ptak.moveTo(b + QPointF(-16, 0));
        ptak.quadTo(b + QPointF(-8, -10), b);
        ptak.quadTo(b + QPointF(8, -10), b + QPointF(16, 0));
        p.drawPath(ptak);
    }

    // sznurek
    QPainterPath sznurek;
    sznurek.moveTo(420, 386);
    sznurek.cubicTo(392, 430, 452, 480, 420, 525);
    sznurek.cubicTo(400, 552, 430, 572, 418, 600);
    p.setPen(QPen(QColor(90, 90, 100), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(sznurek);

    // balonik
    const QColor czerwony(230, 48, 44);
    QPainterPath b;
    b.moveTo(420, 370);
    // The four curves are symmetric about x = 420, so a control point changed on one side needs
    // its mirror image changed too: 304 and 536 both lie 116 from the axis.
    b.cubicTo(350, 350, 300, 270, 304, 196);
    b.cubicTo(308, 118, 360, 66, 420, 66);
    b.cubicTo(480, 66, 532, 118, 536, 196);
    b.cubicTo(540, 270, 490, 350, 420, 370);
    b.closeSubpath();
    p.setBrush(kulisty(QPointF(420, 210), 160, czerwony));
    p.setPen(obrys(czerwony, 5));
    p.drawPath(b);
    odblask(p, QPointF(366, 140), 42, 20, -50, 200);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(352, 190), 7, 11);
    QPainterPath supel;
    // The knot's tip reaches y = 366, 4 pixels above the balloon's lowest point, so it is drawn
    // afterwards to overlap it without a gap.
    supel.moveTo(410, 382);
    supel.lineTo(420, 366);
    supel.lineTo(430, 382);
    supel.closeSubpath();
    p.setBrush(czerwony.darker(120));
    p.setPen(obrys(czerwony, 3));
    p.drawPath(supel);
}

} // namespace rysuj
