// Obrazki z wodą i nocnym niebem: rybka w akwarium, łódka na morzu,
// księżyc z gwiazdami.
#include "pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace rysuj {

namespace {

// Falista linia od x0 do x1 na wysokości y.
QPainterPath fala(qreal x0, qreal x1, qreal y, qreal dlugosc, qreal wysokosc)
{
    // The arch's control point sits wysokosc above the line, but a quadratic curve rises just half
    // as far: y 128 with height 10 peaks at 123. A negative height makes the arches sag. The path
    // stays open, so callers that fill it add the lower edge themselves.
    QPainterPath f;
    f.moveTo(x0, y);
    // dlugosc must be positive, or the loop never ends. Whole arches are laid, so the end can pass
    // x1: from 55 to 745 in steps of 80 gives nine arches ending at 775. With x0 >= x1 just the
    // starting point is left.
    for (qreal x = x0; x < x1; x += dlugosc)
        f.quadTo(x + dlugosc / 2, y - wysokosc, x + dlugosc, y);
    return f;
}

// The glint is offset and sized as fractions of r, so it stays inside the rim at any size; for r =
// 12 it reaches about 8 from the centre. The painter is left with no pen and a near-white brush,
// so the caller must set its own before drawing on.
void babelek(QPainter &p, const QPointF &c, qreal r)
{
    p.setBrush(QColor(255, 255, 255, 60));
    p.setPen(QPen(QColor(255, 255, 255, 220), 2.5));
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.35), r * 0.25, r * 0.25);
}

} // namespace

// Painted from back to front: shelf, tank contents, fish, reflections, frame. Two save/restore
// pairs nest here, the outer for the tank's clip and the inner for the scales, and must stay
// balanced. The fish has fixed coordinates; los varies the pebbles, the weeds and the column of
// bubbles.
void rybka(QPainter &p, Los &los)
{
    tlo(p, QColor(250, 238, 220), QColor(244, 226, 200));
    // półka
    const QRectF polka(0, 520, Szerokosc, 80);
    p.fillRect(polka, pionowy(polka, QColor(200, 150, 100), QColor(160, 112, 70)));
    p.setPen(QPen(QColor(140, 95, 60), 3));
    p.drawLine(QPointF(0, 520), QPointF(Szerokosc, 520));
    cien(p, QPointF(400, 528), 330, 16, 110);

    // akwarium
    const QRectF szklo(95, 86, 610, 436);
    QPainterPath zbiornik;
    zbiornik.addRoundedRect(szklo, 18, 18);
    p.setBrush(QColor(230, 245, 250));
    p.setPen(Qt::NoPen);
    p.drawPath(zbiornik);
    // From here to the matching restore the glass outline clips everything. That is why the water
    // and sand paths may run 40 past the sides and 10 below the bottom: their vertical edges and
    // the overshoot of the last arch are cut away.
    p.save();
    p.setClipPath(zbiornik);
    QPainterPath woda = fala(szklo.left() - 40, szklo.right() + 40, 128, 80, 10);
    woda.lineTo(szklo.right() + 40, szklo.bottom() + 10);
    woda.lineTo(szklo.left() - 40, szklo.bottom() + 10);
    woda.closeSubpath();
    p.setBrush(pionowy(QRectF(0, 120, 1, 400), QColor(130, 214, 242), QColor(40, 140, 200)));
    p.drawPath(woda);
    // promienie światła w wodzie
    p.setBrush(QColor(255, 255, 255, 26));
    // The beams start at x = 150, 300, 450 and 600. Each is 50 wide at the top and 70 at the
    // bottom, leaning left: the first goes from 150..200 down to 90..160. The low alpha of 26 lets
    // the water's colour show through.
    for (int i = 0; i < 4; ++i) {
        QPainterPath pr;
        const qreal x = 150 + i * 150;
        pr.moveTo(x, 120);
        pr.lineTo(x + 50, 120);
        pr.lineTo(x + 10, 520);
        pr.lineTo(x - 60, 520);
        pr.closeSubpath();
        p.drawPath(pr);
    }
    // piasek z kamykami
    QPainterPath piasek = fala(szklo.left() - 40, szklo.right() + 40, 470, 140, -16);
    piasek.lineTo(szklo.right() + 40, szklo.bottom() + 10);
    piasek.lineTo(szklo.left() - 40, szklo.bottom() + 10);
    piasek.closeSubpath();
    p.setBrush(pionowy(QRectF(0, 455, 1, 70), QColor(248, 218, 150), QColor(222, 180, 110)));
    p.setPen(obrys(QColor(222, 180, 110), 3));
    p.drawPath(piasek);
    const QColor kamyki[] = {QColor(240, 130, 120), QColor(130, 170, 230), QColor(250, 250, 250),
                             QColor(160, 200, 120), QColor(190, 150, 220)};
    // The sand's surface lies between 470 and 478, as its arches sag. A centre no higher than 485
    // with a vertical radius of at most 7 keeps the pebbles from sticking out above it.
    for (int i = 0; i < 22; ++i) {
        const QPointF k(los.zakres(110, 690), los.zakres(485, 512));
        const QColor c = kamyki[i % 5];
        p.setBrush(kulisty(k, 9, c));
        p.setPen(obrys(c, 2));
        p.drawEllipse(k, los.zakres(7, 11), los.zakres(5, 7));
    }
    // wodorosty
    const QColor wodorost(60, 170, 90);
    for (const qreal x : {150.0, 190.0, 612.0, 650.0}) {
        QPainterPath w;
        const qreal wys = los.zakres(240, 310);
        // Rooted at 490, below the sand's surface, and drawn after the sand. Four curves climb a
        // quarter of wys each, bending right and left in turn. With wys = 240 the first ends at y
        // = 430 with its control point at (x + 28, 460), so the stem sways 14 to the side.
        w.moveTo(x, 490);
        for (int i = 1; i <= 4; ++i) {
            const qreal y = 490 - wys * i / 4;
            w.quadTo(x + ((i % 2) ? 28 : -28), y + wys / 8, x, y);
        }
        // Without this the open stem would be filled as if closed. The same path is then stroked
        // twice, 20 wide in dark green and 13 wide in light green, which leaves a dark edge of 3.5
        // on both sides.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(wodorost.darker(150), 20, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(w);
        p.setPen(QPen(wodorost.lighter(115), 13, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(w);
    }
    // bąbelki
    for (int i = 0; i < 7; ++i)
        babelek(p, QPointF(250 + los.zakres(-14, 14), 430 - i * 46), 6 + i * 1.2);
    babelek(p, QPointF(236, 238), 9);
    babelek(p, QPointF(220, 200), 12);
    babelek(p, QPointF(232, 160), 8);

    // złota rybka
    const QColor zloto(255, 158, 40);
    const QColor brzuch(255, 214, 110);
    // ogon
    QPainterPath ogon;
    ogon.moveTo(505, 290);
    ogon.cubicTo(550, 250, 600, 196, 642, 196);
    ogon.cubicTo(620, 250, 620, 330, 642, 384);
    ogon.cubicTo(600, 384, 550, 330, 505, 290);
    ogon.closeSubpath();
    // The gradient runs from the tail's root to its tips, in picture coordinates. The two fins
    // drawn later with the same brush lie left of x = 505, where the gradient is padded with its
    // first colour, so they come out in one even shade.
    QLinearGradient go(QPointF(505, 0), QPointF(642, 0));
    go.setColorAt(0.0, zloto.darker(110));
    go.setColorAt(1.0, zloto.lighter(125));
    p.setBrush(go);
    p.setPen(obrys(zloto, 5));
    p.drawPath(ogon);
    p.setPen(QPen(zloto.darker(135), 3, Qt::SolidLine, Qt::RoundCap));
    // The rays fan out from the root: the inner end keeps a quarter of the outer end's distance
    // from y = 290. For y = 235 the line starts at 276.25, for 345 at 303.75.
    for (qreal y : {235.0, 265.0, 315.0, 345.0})
        p.drawLine(QPointF(540, 290 + (y - 290) * 0.25), QPointF(615, y));
    // płetwa grzbietowa i brzuszna
    QPainterPath grzbiet;
    grzbiet.moveTo(360, 214);
    grzbiet.cubicTo(380, 150, 450, 150, 486, 196);
    grzbiet.lineTo(470, 236);
    grzbiet.closeSubpath();
    p.setBrush(go);
    p.setPen(obrys(zloto, 5));
    p.drawPath(grzbiet);
    QPainterPath dolna;
    dolna.moveTo(400, 362);
    dolna.cubicTo(410, 410, 460, 410, 470, 392);
    dolna.lineTo(470, 345);
    dolna.closeSubpath();
    p.drawPath(dolna);
    // tułów
    QPainterPath tulow;
    // The body comes after the tail and fins so that it covers where they join: the tail's root at
    // x = 505 lies under the body, whose rear tip is at 526. Drawn earlier, it would show their
    // inner edges on top.
    tulow.moveTo(262, 292);
    tulow.cubicTo(286, 214, 400, 192, 470, 238);
    tulow.cubicTo(498, 256, 516, 274, 526, 290);
    tulow.cubicTo(516, 306, 498, 324, 470, 342);
    tulow.cubicTo(400, 388, 286, 370, 262, 292);
    tulow.closeSubpath();
    QRadialGradient gt(QPointF(360, 250), 200, QPointF(340, 240));
    gt.setColorAt(0.0, brzuch.lighter(115));
    gt.setColorAt(0.5, zloto);
    gt.setColorAt(1.0, zloto.darker(130));
    p.setBrush(gt);
    p.setPen(obrys(zloto, 5));
    p.drawPath(tulow);
    p.save();
    // This replaces the tank's clip instead of adding to it; the restore after the scales brings
    // the tank's clip back for the rest of the fish.
    p.setClipPath(tulow);
    // łuski
    p.setPen(QPen(zloto.darker(125), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Odd columns are shifted down by 16, half the row spacing, so the scales interlock. Angles
    // are in sixteenths of a degree, anticlockwise from the right: 100 to 260 degrees draws the
    // left side of the circle. The grid is larger than the body and relies on the clip.
    for (int kol = 0; kol < 4; ++kol) {
        for (int w = 0; w < 4; ++w) {
            const qreal x = 380 + kol * 32;
            const qreal y = 236 + w * 32 + (kol % 2) * 16;
            p.drawArc(QRectF(x, y, 30, 30), 100 * 16, 160 * 16);
        }
    }
    p.restore();
    // skrzela
    p.setPen(QPen(zloto.darker(150), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(318, 246, 60, 92), 300 * 16, 120 * 16);
    // płetwa boczna
    QPainterPath bok;
    bok.moveTo(392, 302);
    bok.cubicTo(420, 300, 450, 316, 454, 342);
    bok.cubicTo(430, 348, 405, 330, 392, 302);
    bok.closeSubpath();
    p.setBrush(brzuch);
    p.setPen(obrys(zloto, 3.5));
    p.drawPath(bok);
    // oko i uśmiech
    p.setBrush(Qt::white);
    p.setPen(obrys(QColor(160, 160, 170), 3));
    p.drawEllipse(QPointF(312, 272), 21, 21);
    p.setBrush(QColor(30, 30, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(307, 274), 12, 12);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(302, 268), 4.5, 4.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(zloto.darker(170), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(268, 288, 26, 20), 200 * 16, 120 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 110, 110, 90));
    p.drawEllipse(QPointF(314, 312), 12, 7);
    odblask(p, QPointF(340, 234), 34, 12, -15, 150);

    // odblaski na szybie
    p.setBrush(QColor(255, 255, 255, 70));
    // Drawn after the fish and weeds, so the streak lies in front of them as a reflection on the
    // glass, yet still within the tank's clip.
    QPainterPath b1;
    b1.moveTo(130, 420);
    b1.lineTo(230, 110);
    b1.lineTo(262, 110);
    b1.lineTo(162, 420);
    b1.closeSubpath();
    p.drawPath(b1);
    p.restore();

    // ramka akwarium
    p.setBrush(Qt::NoBrush);
    // The clip has to be gone by now: an 8 wide pen lies half outside the outline, and that outer
    // 4 would be cut off.
    p.setPen(QPen(QColor(70, 80, 95), 8));
    p.drawPath(zbiornik);
    p.setBrush(pionowy(QRectF(0, 74, 1, 22), QColor(100, 110, 125), QColor(60, 68, 80)));
    p.setPen(obrys(QColor(70, 80, 95), 3));
    p.drawRoundedRect(QRectF(82, 74, 636, 22), 8, 8);
    p.drawRoundedRect(QRectF(82, 508, 636, 20), 8, 8);
}

// Painted from back to front, and the order matters: the hull covers the mast's foot, and the
// front water covers the hull's bottom. los is used just to shift the starts of the five wave
// lines.
void lodka(QPainter &p, Los &los)
{
    tlo(p, QColor(138, 207, 243), QColor(227, 245, 253));
    chmurka(p, QPointF(130, 110), 0.7);
    chmurka(p, QPointF(660, 80), 0.6);
    // morze
    const QRectF morze(0, 400, Szerokosc, 200);
    p.fillRect(morze, pionowy(morze, QColor(70, 170, 225), QColor(25, 100, 170)));
    p.setPen(QPen(QColor(40, 120, 180), 3));
    p.drawLine(QPointF(0, 400), QPointF(Szerokosc, 400));
    p.setBrush(Qt::NoBrush);
    // Lower rows look nearer: from the first to the last, alpha grows from 90 to 170, the line
    // from 3 to 5.4 and the wave length from 60 to 100. The random start at or left of the edge
    // keeps crests from lining up without leaving a gap.
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 90 + i * 20), 3 + i * 0.6, Qt::SolidLine, Qt::RoundCap));
        const qreal y = 425 + i * 34;
        const qreal x0 = -los.zakres(0, 60);
        p.drawPath(fala(x0, Szerokosc + 60, y, 60 + i * 10, 7 + i * 1.5));
    }

    // mewy
    p.setPen(QPen(QColor(80, 90, 110), 4, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF &b : {QPointF(190, 220), QPointF(240, 190), QPointF(630, 200)}) {
        QPainterPath ptak;
        ptak.moveTo(b + QPointF(-18, 0));
        ptak.quadTo(b + QPointF(-9, -12), b);
        ptak.quadTo(b + QPointF(9, -12), b + QPointF(18, 0));
        p.drawPath(ptak);
    }

    // maszt i jeden duży, biały żagiel
    const QColor drewno(150, 96, 52);
    // Flag, sail, seams and boom are placed relative to this x, but the hull and its portholes
    // have fixed coordinates, so changing it moves the rigging alone.
    const qreal maszt = 352;
    p.setBrush(pionowy(QRectF(maszt - 6, 0, 12, 1), drewno.lighter(120), drewno));
    p.setPen(obrys(drewno, 3));
    p.drawRoundedRect(QRectF(maszt - 6, 100, 12, 340), 5, 5);
    QPainterPath flaga;
    flaga.moveTo(maszt + 6, 102);
    flaga.quadTo(maszt + 30, 96, maszt + 56, 112);
    flaga.quadTo(maszt + 30, 118, maszt + 6, 126);
    flaga.closeSubpath();
    p.setBrush(QColor(240, 70, 60));
    p.setPen(obrys(QColor(240, 70, 60), 3));
    p.drawPath(flaga);

    QPainterPath zagiel;
    zagiel.moveTo(maszt + 10, 122);
    zagiel.quadTo(maszt + 150, 230, maszt + 252, 390);
    zagiel.lineTo(maszt + 10, 390);
    zagiel.closeSubpath();
    QLinearGradient gz(QPointF(maszt + 10, 0), QPointF(maszt + 252, 0));
    gz.setColorAt(0.0, QColor(255, 255, 255));
    gz.setColorAt(1.0, QColor(222, 230, 240));
    p.setBrush(gz);
    p.setPen(obrys(QColor(190, 200, 215), 5));
    p.drawPath(zagiel);
    p.setPen(QPen(QColor(205, 212, 225), 2.5));
    // The seams are not clipped. Their right ends stop some 14 to 18 short of the sail's curved
    // edge, so they need adjusting when that curve changes.
    p.drawLine(QPointF(maszt + 16, 215), QPointF(maszt + 118, 232));
    p.drawLine(QPointF(maszt + 16, 305), QPointF(maszt + 190, 320));
    // bom pod żaglem
    p.setPen(QPen(drewno.darker(120), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(maszt, 394), QPointF(maszt + 262, 394));

    // kadłub
    const QColor czerwony(214, 70, 56);
    QPainterPath kadlub;
    kadlub.moveTo(200, 398);
    kadlub.lineTo(612, 398);
    kadlub.quadTo(590, 470, 540, 482);
    kadlub.lineTo(276, 482);
    kadlub.quadTo(226, 470, 200, 398);
    kadlub.closeSubpath();
    p.setBrush(pionowy(QRectF(0, 398, 1, 84), czerwony.lighter(115), czerwony.darker(120)));
    p.setPen(obrys(czerwony, 5));
    p.drawPath(kadlub);
    p.save();
    p.setClipPath(kadlub);
    // The stripe is wider than the hull on purpose, and the clip trims it to the slanted sides. It
    // also paints over the inner half of the hull's outline there, which is why the outline is
    // stroked again after the portholes.
    p.fillRect(QRectF(150, 414, 500, 14), QColor(255, 255, 255));
    p.restore();
    p.setBrush(QColor(255, 255, 255));
    p.setPen(obrys(QColor(150, 160, 180), 3));
    for (qreal x : {300.0, 360.0, 440.0, 500.0})
        p.drawEllipse(QPointF(x, 452), 10, 10);
    p.setBrush(Qt::NoBrush);
    p.setPen(obrys(czerwony, 5));
    p.drawPath(kadlub);

    // fale przed łódką
    QPainterPath przod = fala(-30, Szerokosc + 60, 478, 90, 16);
    przod.lineTo(Szerokosc + 60, 620);
    przod.lineTo(-30, 620);
    przod.closeSubpath();
    p.setBrush(pionowy(QRectF(0, 462, 1, 140), QColor(60, 150, 215), QColor(30, 100, 170)));
    p.setPen(QPen(QColor(255, 255, 255, 230), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(przod);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 140), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(fala(-50, Szerokosc + 60, 532, 70, 10));
    p.drawPath(fala(-20, Szerokosc + 60, 575, 80, 10));
}

void ksiezyc(QPainter &p, Los &los)
{
    QLinearGradient niebo(QPointF(0, 0), QPointF(0, Wysokosc));
    niebo.setColorAt(0.0, QColor(16, 26, 78));
    niebo.setColorAt(0.6, QColor(44, 60, 132));
    niebo.setColorAt(1.0, QColor(90, 96, 168));
    p.fillRect(QRectF(0, 0, Szerokosc, Wysokosc), niebo);

    const QPointF c(400, 250);
    const QPointF wyciecie = c + QPointF(62, -40);
    // drobne gwiazdki (z dala od księżyca)
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        const QPointF g(los.zakres(10, 790), los.zakres(10, 440));
        // The moon's disc has radius 140, so 45 is left clear around it. A rejected star is not
        // replaced, so fewer than 70 may appear.
        if (std::hypot(g.x() - c.x(), g.y() - c.y()) < 185)
            continue;
        const qreal r = los.zakres(1.2, 3.0);
        p.setBrush(QColor(255, 250, 220, static_cast<int>(los.zakres(150, 255))));
        p.drawEllipse(g, r, r);
    }
    // większe, błyszczące gwiazdy
    const QPointF duze[] = {{110, 100}, {220, 210}, {620, 90}, {700, 250}, {560, 370}, {150, 340}, {330, 60},
                            {60, 220}};
    for (const QPointF &g : duze) {
        const qreal r = los.zakres(20, 30);
        poswiata(p, g, r * 2.4, QColor(255, 240, 160, 90));
        p.setBrush(kulisty(g, r, QColor(255, 220, 80)));
        p.setPen(obrys(QColor(255, 200, 60), 3));
        p.drawPath(gwiazda(g, r, r * 0.46, 5, -90 + los.zakres(-12, 12)));
    }

    // księżyc: sierp z zamkniętym okiem
    poswiata(p, c + QPointF(-55, 25), 210, QColor(255, 244, 190, 90));
    QPainterPath tarcza;
    tarcza.addEllipse(c, 140, 140);
    // This local path hides the helper function cien for the rest of the function.
    QPainterPath cien;
    cien.addEllipse(wyciecie, 126, 126);
    // The cutting circle is about 74 off centre, so it reaches 200 from the centre, past the
    // disc's 140, and opens it into a crescent about 88 thick at the lower left. An offset under
    // 14 would leave a closed ring. Subtracting the circle, not painting over it, lets sky and
    // glow show through.
    const QPainterPath sierp = tarcza.subtracted(cien);
    QRadialGradient gk(c + QPointF(-60, 0), 170);
    gk.setColorAt(0.0, QColor(255, 248, 200));
    gk.setColorAt(1.0, QColor(255, 214, 90));
    p.setBrush(gk);
    p.setPen(obrys(QColor(250, 200, 70), 5));
    p.drawPath(sierp);
    p.save();
    p.setClipPath(sierp);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 190, 90, 90));
    p.drawEllipse(QPointF(300, 320), 14, 10);
    p.drawEllipse(QPointF(318, 190), 9, 7);
    p.drawEllipse(QPointF(352, 372), 10, 7);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 100, 40), 5, Qt::SolidLine, Qt::RoundCap));
    // 200 to 340 degrees is the lower part of the ellipse, which reads as a closed eyelid.
    p.drawArc(QRectF(294, 236, 34, 22), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 150, 120, 110));
    p.drawEllipse(QPointF(300, 280), 13, 8);

    // pagórki i domek ze światłem w okienku
    QPainterPath dalsze;
    dalsze.moveTo(-10, 610);
    dalsze.lineTo(-10, 470);
    dalsze.cubicTo(200, 420, 420, 500, 810, 440);
    dalsze.lineTo(810, 610);
    dalsze.closeSubpath();
    p.setBrush(QColor(34, 56, 110));
    p.setPen(obrys(QColor(34, 56, 110), 3));
    p.drawPath(dalsze);
    const QColor domek(60, 70, 120);
    p.setBrush(domek);
    p.setPen(obrys(domek, 3));
    // The base at 496 lies below the far hill's ridge, about 458 here, and above the near hill,
    // about 525, so the house stands on the slope between them.
    p.drawRect(QRectF(620, 440, 70, 56));
    QPainterPath dach;
    dach.moveTo(608, 442);
    dach.lineTo(655, 404);
    dach.lineTo(702, 442);
    dach.closeSubpath();
    p.drawPath(dach);
    // The glow goes over the wall but under the window, so the pane keeps its full colour.
    poswiata(p, QPointF(655, 466), 40, QColor(255, 220, 120, 150));
    p.setBrush(QColor(255, 220, 110));
    p.setPen(obrys(QColor(255, 220, 110), 2));
    p.drawRect(QRectF(642, 454, 26, 24));
    QPainterPath blizsze;
    blizsze.moveTo(-10, 610);
    blizsze.lineTo(-10, 520);
    blizsze.cubicTo(250, 480, 500, 560, 810, 510);
    blizsze.lineTo(810, 610);
    blizsze.closeSubpath();
    p.setBrush(QColor(26, 44, 90));
    p.setPen(obrys(QColor(26, 44, 90), 3));
    p.drawPath(blizsze);
}

} // namespace rysuj
