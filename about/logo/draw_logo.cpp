// Draws the program's logo: a speech bubble holding three letter blocks, the
// way a child builds a sentence from separate pieces. Writes a 150 x 150
// RGBA picture; make_logo.sh turns it into the palette PNG the about window
// shows.
//
//   zd_draw_logo OUT.png

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

const QColor kOutline(0x2b, 0x5d, 0xa8);
const QColor kBubble(0xff, 0xf6, 0xd5);
// The colour the picture stands on in the about window: half-transparent
// edge pixels are mixed with it, so that a palette with one fully
// transparent colour keeps the edges smooth.
const QColor kBackground(0xef, 0xef, 0xef);

void drawBlock(QPainter &p, QPointF centre, double angle, const QColor &colour, const QString &letter)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF r(-19, -19, 38, 38);
    p.setPen(QPen(colour.darker(150), 3));
    p.setBrush(colour);
    p.drawRoundedRect(r, 7, 7);
    // A lighter top edge gives the block some depth.
    p.setPen(QPen(colour.lighter(135), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-12, -14), QPointF(12, -14));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(27);
    p.setFont(f);
    p.setPen(colour.darker(170));
    p.drawText(r.translated(1.5, 2.5), Qt::AlignCenter, letter);
    p.setPen(Qt::white);
    p.drawText(r.translated(0, 1), Qt::AlignCenter, letter);
    p.restore();
}

}  // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zd_draw_logo OUT.png\n");
        return 2;
    }
    QImage img(150, 150, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);

        // The bubble with its tail, one outline.
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(6, 8, 138, 100), 28, 28);
        QPainterPath tail;
        tail.moveTo(36, 100);
        tail.lineTo(66, 100);
        tail.lineTo(20, 142);
        tail.closeSubpath();
        const QPainterPath shape = bubble.united(tail).simplified();
        p.setPen(QPen(kOutline, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kBubble);
        p.drawPath(shape);

        drawBlock(p, QPointF(38, 59), -9, QColor(0xe2, 0x45, 0x3c), QStringLiteral("A"));
        drawBlock(p, QPointF(76, 55), 4, QColor(0xf2, 0x9e, 0x1f), QStringLiteral("B"));
        drawBlock(p, QPointF(113, 60), -5, QColor(0x36, 0xa0, 0x55), QStringLiteral("C"));
    }
    // Edge pixels: mixed with the background and made opaque.
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = QColor::fromRgba(line[x]);
            const int a = c.alpha();
            if (a == 0 || a == 255)
                continue;
            auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a)) / 255; };
            line[x] = qRgb(mix(c.red(), kBackground.red()), mix(c.green(), kBackground.green()),
                           mix(c.blue(), kBackground.blue()));
        }
    }
    if (!img.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
