// Obrazki "domowe": kot, dom, tort, jabłko i jabłka do liczenia.
#include "pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace rysuj {

namespace {

// Podłoga z desek od wysokości y do dołu obrazka.
void podloga(QPainter &p, qreal y, const QColor &kolor)
{
    // The same rectangle sizes both the fill and its gradient, so the shading runs exactly from y
    // to the bottom edge. It needs y below Wysokosc, or the height is no longer positive.
    const QRectF r(0, y, Szerokosc, Wysokosc - y);
    p.fillRect(r, pionowy(r, kolor.lighter(108), kolor.darker(112)));
    p.setPen(QPen(kolor.darker(125), 3));
    p.drawLine(QPointF(0, y), QPointF(Szerokosc, y));
    p.setPen(QPen(kolor.darker(112), 2));
    // The first seam lies 38 pixels under the edge and the next ones 42 apart, until the picture
    // ends. For y = 455 that gives seams at 493, 535 and 577; 619 would be outside.
    for (qreal yy = y + 38; yy < Wysokosc; yy += 42)
        p.drawLine(QPointF(0, yy), QPointF(Szerokosc, yy));
}

// Pocięty pasek (dachówki, paski świeczki) rysowany w obrębie ścieżki.
void dachowki(QPainter &p, const QPainterPath &dach, const QColor &kolor)
{
    // The clip belongs to the painter's state, so it is saved here and restored at the end.
    // Without that, whatever the caller draws next would be cut to the roof shape as well.
    p.save();
    p.setClipPath(dach);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kolor.darker(135), 3, Qt::SolidLine, Qt::RoundCap));
    const QRectF b = dach.boundingRect();
    int rzad = 0;
    // The rows run 20 pixels past the bottom, because the clip trims the surplus and no bare strip
    // is left at the eaves. A roof from 148 to 312 gets rows at 178, 208, 238, 268, 298 and 328.
    for (qreal y = b.top() + 30; y < b.bottom() + 20; y += 30, ++rzad) {
        // Odd rows move by 22, half of a 44 pixel tile, so the joints alternate as on a real roof.
        const qreal przesuniecie = (rzad % 2) ? 22.0 : 0.0;
        // Starting one tile to the left keeps a shifted row from leaving a gap: with the left edge
        // at 220 it begins at 198. The arc angles are in sixteenths of a degree, counted
        // counterclockwise, so 180 + 180 degrees is the lower half of the ellipse.
        for (qreal x = b.left() - 44 + przesuniecie; x < b.right() + 44; x += 44)
            p.drawArc(QRectF(x, y - 16, 44, 32), 180 * 16, 180 * 16);
    }
    p.restore();
}

// The rectangle r is the glass alone; the frame reaches 8 pixels further on each side, so a 64 ×
// 64 pane takes up 80 × 80. The layers go frame, glass, reflection, bars, and the bars come last
// so that they cross over the reflection. The pen and brush stay changed afterwards.
void okno(QPainter &p, const QRectF &r)
{
    const QColor rama(255, 255, 255);
    p.setPen(obrys(QColor(190, 160, 120), 4));
    p.setBrush(rama);
    p.drawRoundedRect(r.adjusted(-8, -8, 8, 8), 6, 6);
    QLinearGradient szklo(r.topLeft(), r.bottomRight());
    szklo.setColorAt(0.0, QColor(200, 236, 255));
    szklo.setColorAt(1.0, QColor(120, 185, 235));
    p.setBrush(szklo);
    p.setPen(QPen(QColor(130, 150, 170), 2));
    p.drawRect(r);
    // odblask na szybie
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    QPainterPath pas;
    // The slanted streak mixes fixed margins with fractions of the width. On a pane 64 wide it
    // rises from x offsets 6 and 18 at the bottom to about 29 and 40 at the top.
    pas.moveTo(r.left() + 6, r.bottom() - 10);
    pas.lineTo(r.left() + r.width() * 0.45, r.top() + 4);
    pas.lineTo(r.left() + r.width() * 0.62, r.top() + 4);
    pas.lineTo(r.left() + 18, r.bottom() - 4);
    pas.closeSubpath();
    p.drawPath(pas);
    p.setPen(QPen(rama, 7));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

// Here c is the centre of the plate, and rx and ry are half-axes, not full sizes. The shadow is
// lowered by 0.6 of ry and drawn first, so the plate covers its upper part. Things lying on the
// plate must be drawn after this call.
void talerz(QPainter &p, const QPointF &c, qreal rx, qreal ry)
{
    cien(p, c + QPointF(0, ry * 0.6), rx * 1.05, ry * 1.1, 70);
    QLinearGradient g(c - QPointF(0, ry), c + QPointF(0, ry));
    g.setColorAt(0.0, QColor(255, 255, 255));
    g.setColorAt(1.0, QColor(214, 222, 232));
    p.setBrush(g);
    p.setPen(obrys(QColor(200, 210, 225), 3));
    p.drawEllipse(c, rx, ry);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(190, 200, 215), 2));
    p.drawEllipse(c, rx * 0.72, ry * 0.62);
}

} // namespace

// The cat is built from back to front: tail, torso, paws, ears, head, face. Each later layer hides
// the joins of the earlier ones, so the order of the blocks matters. Random numbers are used only
// for the whiskers, so the seed changes nothing else.
void kot(QPainter &p, Los &los)
{
    tlo(p, QColor(226, 218, 246), QColor(246, 236, 246));
    podloga(p, 455, QColor(226, 190, 146));
    // dywanik
    p.setPen(obrys(QColor(120, 200, 190), 4));
    // The gradient is vertical, so a width of 1 is enough. Its span from 480 to 590 takes in the
    // rug, which reaches from 532 - 52 = 480 to 584.
    p.setBrush(pionowy(QRectF(0, 480, 1, 110), QColor(150, 222, 210), QColor(100, 190, 178)));
    p.drawEllipse(QPointF(400, 532), 300, 52);
    p.setPen(QPen(QColor(255, 255, 255, 150), 4, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(400, 532), 270, 40);
    cien(p, QPointF(405, 530), 170, 26, 90);

    const QColor ruda(244, 158, 58);
    const QColor paski = ruda.darker(135);
    const QColor jasna(255, 228, 180);

    // ogon za tułowiem
    QPainterPath ogon;
    ogon.moveTo(470, 505);
    ogon.cubicTo(560, 520, 640, 480, 620, 400);
    ogon.cubicTo(610, 360, 575, 350, 570, 330);
    // The tail is an open curve, and drawPath would fill the area between its ends with whatever
    // brush was left over.
    p.setBrush(Qt::NoBrush);
    // The outline comes from stroking one curve twice: 40 pixels wide in the dark colour, then 30
    // in ginger, which leaves a 5 pixel border on both sides. Changing one width changes the
    // border.
    p.setPen(QPen(ruda.darker(165), 40, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(ogon);
    p.setPen(QPen(ruda, 30, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(ogon);
    p.setPen(QPen(paski, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(598, 470), QPointF(622, 490));
    p.drawLine(QPointF(618, 420), QPointF(643, 425));
    p.drawLine(QPointF(596, 370), QPointF(616, 356));

    // tułów
    QPainterPath tulow;
    // The torso is symmetrical about x = 400: each point on the left has a partner whose x adds up
    // to 800 with it, such as 338 and 462. Move them in pairs.
    tulow.moveTo(338, 318);
    tulow.cubicTo(296, 380, 262, 470, 298, 518);
    tulow.quadTo(400, 542, 502, 518);
    tulow.cubicTo(538, 470, 504, 380, 462, 318);
    tulow.closeSubpath();
    p.setBrush(kulisty(QPointF(400, 420), 160, ruda));
    p.setPen(obrys(ruda, 5));
    p.drawPath(tulow);
    p.save();
    // The side stripes reach beyond the body on purpose, and the clip cuts them off at its edge.
    p.setClipPath(tulow);
    p.setPen(Qt::NoPen);
    p.setBrush(jasna);
    p.drawEllipse(QPointF(400, 450), 58, 80);
    p.setPen(QPen(paski, 9, Qt::SolidLine, Qt::RoundCap));
    // The stripes on the right mirror these: x becomes 800 - x and an angle a becomes 180 - a. The
    // stripe from 30 to 140 degrees here therefore runs from 40 to 150 on the other side.
    p.drawArc(QRectF(262, 380, 80, 60), 30 * 16, 110 * 16);
    p.drawArc(QRectF(258, 425, 80, 60), 20 * 16, 120 * 16);
    p.drawArc(QRectF(458, 380, 80, 60), 40 * 16, 110 * 16);
    p.drawArc(QRectF(462, 425, 80, 60), 40 * 16, 120 * 16);
    p.restore();

    // łapki
    for (qreal x : {362.0, 438.0}) {
        p.setBrush(kulisty(QPointF(x, 512), 34, jasna));
        p.setPen(obrys(ruda, 4));
        p.drawEllipse(QPointF(x, 514), 34, 21);
        p.setPen(QPen(ruda.darker(140), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x - 10, 505), QPointF(x - 10, 520));
        p.drawLine(QPointF(x + 10, 505), QPointF(x + 10, 520));
    }

    // uszy
    for (int strona : {-1, 1}) {
        QPainterPath ucho;
        ucho.moveTo(400 + strona * 108, 205);
        ucho.lineTo(400 + strona * 98, 95);
        ucho.lineTo(400 + strona * 38, 160);
        ucho.closeSubpath();
        p.setBrush(kulisty(QPointF(400 + strona * 85, 150), 70, ruda));
        p.setPen(obrys(ruda, 5));
        p.drawPath(ucho);
        QPainterPath srodek;
        srodek.moveTo(400 + strona * 96, 190);
        srodek.lineTo(400 + strona * 92, 122);
        srodek.lineTo(400 + strona * 56, 165);
        srodek.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 170, 180));
        p.drawPath(srodek);
    }

    // głowa
    const QPointF glowa(400, 250);
    p.setBrush(kulisty(glowa, 130, ruda));
    p.setPen(obrys(ruda, 5));
    p.drawEllipse(glowa, 128, 106);
    p.setPen(QPen(paski, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(400, 152), QPointF(400, 182));
    p.drawLine(QPointF(375, 156), QPointF(379, 180));
    p.drawLine(QPointF(425, 156), QPointF(421, 180));
    p.drawArc(QRectF(270, 220, 40, 40), 120 * 16, 80 * 16);
    p.drawArc(QRectF(490, 220, 40, 40), -20 * 16, 80 * 16);

    // pyszczek
    p.setPen(Qt::NoPen);
    p.setBrush(jasna);
    p.drawEllipse(QPointF(378, 292), 32, 24);
    p.drawEllipse(QPointF(422, 292), 32, 24);
    // rumieńce
    p.setBrush(QColor(255, 120, 130, 70));
    p.drawEllipse(QPointF(318, 285), 22, 14);
    p.drawEllipse(QPointF(482, 285), 22, 14);

    // oczy
    for (int strona : {-1, 1}) {
        const QPointF o(400 + strona * 50, 238);
        QRadialGradient g(o + QPointF(0, 8), 30);
        g.setColorAt(0.0, QColor(170, 230, 110));
        g.setColorAt(1.0, QColor(80, 170, 70));
        p.setBrush(g);
        p.setPen(QPen(QColor(60, 50, 40), 4));
        p.drawEllipse(o, 25, 30);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 40));
        p.drawEllipse(o + QPointF(0, 3), 11, 22);
        p.setBrush(Qt::white);
        // The highlights are not multiplied by strona: both eyes catch the light on the same side,
        // as from a single source.
        p.drawEllipse(o + QPointF(-7, -10), 7, 7);
        p.drawEllipse(o + QPointF(6, 10), 3, 3);
    }

    // nosek i buzia
    QPainterPath nos;
    nos.moveTo(386, 268);
    nos.quadTo(400, 262, 414, 268);
    nos.quadTo(410, 280, 400, 284);
    nos.quadTo(390, 280, 386, 268);
    p.setBrush(QColor(245, 130, 150));
    p.setPen(obrys(QColor(245, 130, 150), 3));
    p.drawPath(nos);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 50, 40), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(400, 284), QPointF(400, 294));
    // Two lower half-ellipses meet at x = 400, just where the line from the nose ends, and
    // together form the mouth.
    p.drawArc(QRectF(378, 282, 22, 22), 180 * 16, 180 * 16);
    p.drawArc(QRectF(400, 282, 22, 22), 180 * 16, 180 * 16);

    // wąsy
    p.setPen(QPen(QColor(90, 70, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int strona : {-1, 1}) {
        for (int i = 0; i < 3; ++i) {
            // The three whiskers start at 288, 297 and 306 and fan out: their outer ends shift by
            // -18, 0 and +18, so they land near 270, 297 and 324. Each then gets its own random
            // deviation of up to 2 pixels.
            const qreal y0 = 288 + i * 9;
            p.drawLine(QPointF(400 + strona * 46, y0),
                       QPointF(400 + strona * 130, y0 - 18 + i * 18 + los.zakres(-2, 2)));
        }
    }
}

// One random sequence serves the whole picture: first eight small offsets for the window flowers,
// then the flowers on the meadow. An extra draw added earlier would rearrange everything random
// that follows.
void dom(QPainter &p, Los &los)
{
    tlo(p, QColor(150, 208, 245), QColor(222, 242, 252));
    chmurka(p, QPointF(135, 105), 0.75);
    chmurka(p, QPointF(672, 82), 0.62);
    laka(p, 455, QColor(160, 220, 110), QColor(90, 165, 60), 14);

    // ścieżka do drzwi
    QPainterPath sciezka;
    sciezka.moveTo(372, 524);
    sciezka.lineTo(428, 524);
    // The lower corners lie at 610, outside the picture, so the path runs off the edge without a
    // visible closing line.
    sciezka.lineTo(500, 610);
    sciezka.lineTo(300, 610);
    sciezka.closeSubpath();
    p.setBrush(pionowy(QRectF(0, 524, 1, 80), QColor(240, 220, 180), QColor(215, 185, 140)));
    p.setPen(obrys(QColor(215, 185, 140), 3));
    p.drawPath(sciezka);

    // krzaki przy ścianach
    const QColor krzak(80, 170, 80);
    // The bushes go in before the walls, which cover their inner parts. The left one spans 188 to
    // 292, but only the piece up to the wall at 255 stays in view.
    for (qreal x : {240.0, 562.0}) {
        p.setBrush(kulisty(QPointF(x, 500), 50, krzak));
        p.setPen(obrys(krzak, 4));
        p.drawEllipse(QPointF(x, 505), 52, 38);
    }

    // komin i dym
    const QColor cegla(178, 96, 72);
    p.setBrush(pionowy(QRectF(0, 160, 1, 100), cegla.lighter(115), cegla));
    p.setPen(obrys(cegla, 4));
    // The chimney reaches down to 270, deeper than the slope of the roof at this place. The roof
    // is painted later and cuts its base at the right angle.
    p.drawRect(QRectF(455, 170, 46, 100));
    p.drawRect(QRectF(448, 158, 60, 18));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // Each puff is 30 pixels further right and higher, larger and fainter than the one before:
        // the alpha values are 210, 165 and 120.
        p.setBrush(QColor(255, 255, 255, 210 - i * 45));
        p.drawEllipse(QPointF(490 + i * 30, 128 - i * 30), 20 + i * 7, 17 + i * 6);
    }

    // ściany
    const QColor sciana(255, 240, 205);
    p.setBrush(pionowy(QRectF(0, 300, 1, 225), sciana, sciana.darker(110)));
    p.setPen(obrys(QColor(220, 190, 140), 5));
    p.drawRect(QRectF(255, 296, 290, 228));

    // dach
    QPainterPath dach;
    // The eaves stick out 35 pixels beyond the walls on both sides, and the roof's lower edge at
    // 312 covers the top of the wall at 296.
    dach.moveTo(220, 312);
    dach.lineTo(400, 148);
    dach.lineTo(580, 312);
    dach.closeSubpath();
    const QColor czerwien(226, 66, 56);
    QLinearGradient gd(QPointF(300, 150), QPointF(480, 320));
    gd.setColorAt(0.0, czerwien.lighter(125));
    gd.setColorAt(1.0, czerwien.darker(115));
    p.setBrush(gd);
    // The fill goes without an outline, because the tiles come next. The outline is drawn after
    // them and covers their cut ends.
    p.setPen(Qt::NoPen);
    p.drawPath(dach);
    dachowki(p, dach, czerwien);
    p.setBrush(Qt::NoBrush);
    p.setPen(obrys(czerwien, 6));
    p.drawPath(dach);

    // okienko na strychu
    p.setBrush(QColor(255, 255, 255));
    p.setPen(obrys(QColor(190, 160, 120), 3));
    p.drawEllipse(QPointF(400, 250), 28, 28);
    QRadialGradient gs(QPointF(392, 242), 26);
    gs.setColorAt(0.0, QColor(210, 240, 255));
    gs.setColorAt(1.0, QColor(120, 185, 235));
    p.setBrush(gs);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(400, 250), 20, 20);
    p.setPen(QPen(Qt::white, 5));
    p.drawLine(QPointF(400, 230), QPointF(400, 270));
    p.drawLine(QPointF(380, 250), QPointF(420, 250));

    // okna ze skrzynkami kwiatów
    for (qreal x : {290.0, 446.0}) {
        okno(p, QRectF(x, 338, 64, 64));
        const QColor skrzynka(150, 100, 60);
        p.setBrush(skrzynka);
        p.setPen(obrys(skrzynka, 3));
        p.drawRoundedRect(QRectF(x - 10, 414, 84, 16), 4, 4);
        for (int i = 0; i < 4; ++i) {
            const QColor kolory[] = {QColor(255, 110, 140), QColor(255, 210, 60), QColor(190, 120, 240)};
            // The comparison counts as 0 or 1 and shifts the colours by one place for the right
            // window. The left box gets colours 0, 1, 2, 0 and the right one 1, 2, 0, 1.
            kwiatuszek(p, QPointF(x + 4 + i * 19, 410 + los.zakres(-2, 2)), 9, kolory[(i + (x > 400)) % 3]);
        }
    }

    // drzwi
    QPainterPath drzwi;
    drzwi.moveTo(364, 524);
    drzwi.lineTo(364, 438);
    // A negative sweep goes clockwise, from the left end over the top to the right. The ellipse's
    // centre is at 403 + 35 = 438, so the arc starts exactly where the side line ended and
    // finishes at (436, 438).
    drzwi.arcTo(QRectF(364, 403, 72, 70), 180, -180);
    drzwi.lineTo(436, 524);
    drzwi.closeSubpath();
    const QColor drewno(170, 104, 58);
    QLinearGradient gdr(QPointF(364, 0), QPointF(436, 0));
    gdr.setColorAt(0.0, drewno.lighter(115));
    gdr.setColorAt(1.0, drewno.darker(115));
    p.setBrush(gdr);
    p.setPen(obrys(drewno, 5));
    p.drawPath(drzwi);
    p.setPen(QPen(drewno.darker(130), 3));
    p.drawLine(QPointF(388, 425), QPointF(388, 518));
    p.drawLine(QPointF(412, 425), QPointF(412, 518));
    p.setBrush(QColor(255, 205, 70));
    p.setPen(obrys(QColor(255, 205, 70), 2));
    p.drawEllipse(QPointF(424, 476), 6, 6);

    // kwiatki w trawie
    const QColor kolory[] = {QColor(255, 255, 255), QColor(255, 150, 190), QColor(255, 220, 80)};
    for (int i = 0; i < 14; ++i) {
        const qreal x = los.zakres(20, 780);
        // The strip with the house and the path stays free of flowers. A skipped attempt still
        // uses up one random number and its colour index, so 14 is the upper limit, not the exact
        // number of flowers.
        if (x > 200 && x < 600)
            continue;
        kwiatuszek(p, QPointF(x, los.zakres(490, 585)), los.zakres(7, 11), kolory[i % 3]);
    }
}

void tort(QPainter &p, Los &los)
{
    tlo(p, QColor(255, 236, 204), QColor(255, 216, 222));

    // girlanda z chorągiewek
    const QColor flagi[] = {QColor(255, 110, 120), QColor(255, 205, 70), QColor(110, 200, 120),
                            QColor(100, 170, 240), QColor(190, 130, 235)};
    QPainterPath sznurek;
    // The string begins and ends 10 pixels outside the picture, so its ends are not seen.
    sznurek.moveTo(-10, 40);
    sznurek.quadTo(400, 130, 810, 40);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 110, 90), 3));
    p.drawPath(sznurek);
    for (int i = 0; i < 11; ++i) {
        // The flags are centred in eleven equal parts of the string. Each takes 0.03 to either
        // side, so the arguments run from about 0.015 to 0.985 and stay within the 0 to 1 that
        // pointAtPercent accepts.
        const qreal t = (i + 0.5) / 11.0;
        const QPointF a = sznurek.pointAtPercent(t - 0.03);
        const QPointF b = sznurek.pointAtPercent(t + 0.03);
        const QPointF dol = (a + b) / 2 + QPointF(0, 48);
        QPainterPath f;
        f.moveTo(a);
        f.lineTo(b);
        f.lineTo(dol);
        f.closeSubpath();
        const QColor k = flagi[i % 5];
        p.setBrush(k);
        p.setPen(obrys(k, 3));
        p.drawPath(f);
    }

    // stół
    const QRectF stol(0, 450, Szerokosc, 150);
    p.fillRect(stol, pionowy(stol, QColor(160, 215, 240), QColor(120, 185, 220)));
    p.setPen(QPen(QColor(100, 160, 200), 3));
    p.drawLine(QPointF(0, 450), QPointF(Szerokosc, 450));

    talerz(p, QPointF(400, 482), 250, 46);

    // tort: walec z lukrem
    const qreal lewy = 215, prawy = 585, gora = 322, dol = 462, ry = 44;
    const QColor biszkopt(246, 158, 190);
    QPainterPath bok;
    bok.moveTo(lewy, gora);
    bok.lineTo(lewy, dol);
    // The positive sweep leads from the left wall through the lowest point to the right wall. The
    // flat top edge left by closing the path is later hidden under the icing.
    bok.arcTo(QRectF(lewy, dol - ry, prawy - lewy, 2 * ry), 180, 180);
    bok.lineTo(prawy, gora);
    bok.closeSubpath();
    QLinearGradient gb(QPointF(lewy, 0), QPointF(prawy, 0));
    gb.setColorAt(0.0, biszkopt.darker(118));
    gb.setColorAt(0.35, biszkopt.lighter(112));
    gb.setColorAt(1.0, biszkopt.darker(125));
    p.setBrush(gb);
    p.setPen(obrys(biszkopt, 5));
    p.drawPath(bok);
    // warstwa kremu
    p.save();
    // The cream arc is 4 pixels wider than the cake on each side, so that it reaches the walls;
    // the clip removes the excess. It also holds back sprinkles that would stick out.
    p.setClipPath(bok);
    p.setPen(QPen(QColor(255, 250, 240), 14));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(lewy - 4, 392 - ry, prawy - lewy + 8, 2 * ry), 180 * 16, 180 * 16);
    p.setPen(QPen(QColor(120, 70, 60), 3));
    for (int i = 0; i < 22; ++i) {
        const qreal x = los.zakres(lewy + 10, prawy - 10);
        // Here t is the position across the cake, from about -0.95 to 0.95. The square root turns
        // it into the curve of the front wall: at x = 400 the base height is 420 + 44 = 464, near
        // the walls about 434.
        const qreal t = (x - 400) / ((prawy - lewy) / 2);
        const qreal y = 420 + ry * std::sqrt(std::max(0.0, 1 - t * t)) + los.zakres(-6, 18);
        p.setPen(QPen(flagi[i % 5], 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, y), QPointF(x + los.zakres(-6, 6), y + 7));
    }
    p.restore();

    // lukier na wierzchu z zaciekami
    QPainterPath lukier;
    // The icing is 4 pixels wider than the cake at each side, so it overhangs and covers the
    // straight upper edge of the side wall.
    lukier.addEllipse(QPointF(400, gora), (prawy - lewy) / 2 + 4, ry + 2);
    const int zacieki = 9;
    for (int i = 0; i < zacieki; ++i) {
        // Nine drips spread t evenly from -0.9 to 0.9 in steps of 0.225. The range must stay
        // within -1 to 1 for the square root below, and zacieki must be greater than 1 for the
        // division.
        const qreal t = -0.9 + 1.8 * i / (zacieki - 1);
        const qreal x = 400 + t * (prawy - lewy) / 2;
        const qreal y = gora + ry * std::sqrt(1 - t * t);
        // The remainder gives 0, 2, 1 in turn, so the lengths repeat as 16, 60, 38 and look
        // irregular without random numbers.
        const qreal dl = 16 + 22 * ((i * 5) % 3);
        lukier.addRoundedRect(QRectF(x - 13, y - 20, 26, 20 + dl), 13, 13);
    }
    // The drips overlap the ellipse, and the default odd-even rule would leave holes there. The
    // winding rule has to be set before simplified(), which then merges the parts so that the
    // outline runs only around the whole.
    lukier.setFillRule(Qt::WindingFill);
    lukier = lukier.simplified();
    p.setBrush(pionowy(QRectF(0, gora - ry, 1, 120), QColor(255, 255, 255), QColor(250, 232, 240)));
    p.setPen(obrys(QColor(240, 200, 215), 4));
    p.drawPath(lukier);
    // posypka na lukrze
    for (int i = 0; i < 40; ++i) {
        const qreal kat = los.zakres(0, 2 * std::numbers::pi);
        // The square root spreads the points evenly over the area; a plain random radius would
        // crowd them in the middle. The result lies between about 0.22 and 0.92, so the sprinkles
        // start at most about 161 pixels sideways from the centre, well inside the icing.
        const qreal r = std::sqrt(los.zakres(0.05, 0.85));
        const QPointF s(400 + r * 175 * std::cos(kat), gora + r * 38 * std::sin(kat));
        p.setPen(QPen(flagi[i % 5], 5, Qt::SolidLine, Qt::RoundCap));
        const qreal k2 = los.zakres(0, std::numbers::pi);
        p.drawLine(s, s + QPointF(7 * std::cos(k2), 4 * std::sin(k2)));
    }

    // pięć świeczek
    const QColor swieczki[] = {QColor(90, 160, 240), QColor(255, 200, 60), QColor(110, 200, 120),
                               QColor(190, 120, 235), QColor(255, 130, 90)};
    for (int i = 0; i < 5; ++i) {
        const qreal t = (i - 2) / 2.0; // -1 … 1
        const qreal x = 400 + t * 128;
        // The candles stand on a gentle arc: the outer ones at 316, the middle one at 330, nearer
        // to the viewer. The colour table is indexed directly by i, so more candles need more
        // colours.
        const qreal podstawa = gora + 14 * (1 - t * t) - 6;
        const QRectF s(x - 11, podstawa - 92, 22, 92);
        const QColor k = swieczki[i];
        QPainterPath ps;
        ps.addRoundedRect(s, 5, 5);
        p.setBrush(pionowy(s, k.lighter(115), k));
        p.setPen(obrys(k, 3));
        p.drawPath(ps);
        // The clip for the slanted stripes is lifted again before the wick and flame, which lie
        // above the candle and would otherwise vanish.
        p.save();
        p.setClipPath(ps);
        p.setPen(QPen(QColor(255, 255, 255, 200), 6));
        for (qreal y = s.top() - 10; y < s.bottom() + 20; y += 22)
            p.drawLine(QPointF(s.left() - 4, y + 12), QPointF(s.right() + 4, y));
        p.restore();
        p.setPen(QPen(QColor(60, 50, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, s.top()), QPointF(x, s.top() - 10));
        // płomyk
        const QPointF pl(x, s.top() - 28);
        poswiata(p, pl, 48, QColor(255, 220, 120, 150));
        QPainterPath ogien;
        ogien.moveTo(x, pl.y() - 26);
        ogien.cubicTo(x + 16, pl.y() - 4, x + 14, pl.y() + 18, x, pl.y() + 18);
        ogien.cubicTo(x - 14, pl.y() + 18, x - 16, pl.y() - 4, x, pl.y() - 26);
        QRadialGradient go(QPointF(x, pl.y() + 8), 24);
        go.setColorAt(0.0, QColor(255, 250, 200));
        go.setColorAt(0.5, QColor(255, 200, 60));
        go.setColorAt(1.0, QColor(255, 120, 40));
        p.setBrush(go);
        p.setPen(obrys(QColor(255, 160, 50), 2.5));
        p.drawPath(ogien);
    }
}

// The shadow goes down before the apple, at 472, close to the apple's lower end at about 300 + 178
// = 478. That makes the fruit rest on the table instead of floating.
void jablkoNaStole(QPainter &p, Los &los)
{
    tlo(p, QColor(222, 244, 216), QColor(253, 246, 226));
    podloga(p, 470, QColor(222, 172, 112));
    cien(p, QPointF(400, 472), 180, 24, 100);
    jablko(p, QPointF(400, 300), 178, QColor(222, 40, 44));
    // drobne iskierki wokół: świeże, soczyste jabłko
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    // The sparkles are placed by hand, more than 200 pixels from the apple's centre, so they do
    // not touch a fruit of radius 178. Only their size is random.
    const QPointF iskry[] = {{170, 150}, {640, 200}, {620, 380}, {190, 360}};
    for (const QPointF &i : iskry)
        p.drawPath(gwiazda(i, los.zakres(13, 18), 5, 4, 0));
}

// The picture is fully fixed; los is accepted only because the function must match the Rysunek
// type to be listed in the table.
void jablkaDoDodawania(QPainter &p, Los &los)
{
    (void)los;
    tlo(p, QColor(255, 246, 218), QColor(252, 230, 200));
    const QColor czerwone(224, 48, 50);
    const QColor zielone(120, 196, 60);

    // dwa jabłka i jeszcze dwa jabłka…
    talerz(p, QPointF(200, 258), 140, 30);
    jablko(p, QPointF(150, 208), 50, czerwone);
    jablko(p, QPointF(250, 208), 50, czerwone);
    talerz(p, QPointF(600, 258), 140, 30);
    jablko(p, QPointF(550, 208), 50, zielone);
    jablko(p, QPointF(650, 208), 50, zielone);

    // …razem to cztery jabłka na dużym talerzu
    p.save();
    QPen strzalka(QColor(200, 150, 110, 200), 7, Qt::DotLine, Qt::RoundCap);
    p.setPen(strzalka);
    p.setBrush(Qt::NoBrush);
    QPainterPath l;
    // The right arrow mirrors the left about x = 400, point by point: 230 becomes 570 and 300
    // becomes 500.
    l.moveTo(230, 300);
    l.quadTo(250, 360, 300, 385);
    QPainterPath r;
    r.moveTo(570, 300);
    r.quadTo(550, 360, 500, 385);
    p.drawPath(l);
    p.drawPath(r);
    // The arrowheads need a solid pen, because dots would break up such short strokes. Their tips
    // lie just past the ends of the dotted curves.
    p.setPen(QPen(QColor(200, 150, 110, 220), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(282, 366), QPointF(304, 388), QPointF(274, 396)}));
    p.drawPolyline(QPolygonF({QPointF(518, 366), QPointF(496, 388), QPointF(526, 396)}));
    p.restore();

    talerz(p, QPointF(400, 515), 270, 42);
    // Two red and two green apples repeat the groups above, so a child can see where the four come
    // from. Centres 120 apart with a radius of 54 leave gaps of about 12 pixels.
    jablko(p, QPointF(220, 458), 54, czerwone);
    jablko(p, QPointF(340, 458), 54, czerwone);
    jablko(p, QPointF(460, 458), 54, zielone);
    jablko(p, QPointF(580, 458), 54, zielone);
}

} // namespace rysuj
