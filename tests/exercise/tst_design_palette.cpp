// The windows keep their light look on a desktop with a dark theme: the
// words, the strip's lines and the names of the hover colours stand out
// against the window's face, measured on what the windows really draw.

#include "running_exercise.h"
#include "fake_platform.h"

#include <QtTest>

#include <cmath>

using namespace zd;
using namespace zd::test;

namespace {

double luminance(QColor c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most of the picture is painted in: the window's face.
QColor faceOf(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            ++counts[image.pixel(x, y)];
    }
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor(best);
}

// The strongest contrast against `face` of any pixel in `area`: the ink of
// the text or line drawn there.
double inkContrast(const QImage &image, const QRect &area, QColor face)
{
    double best = 1;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), face));
    }
    return best;
}

}  // namespace

class TestWyglad : public QObject {
    Q_OBJECT
    FakePlatformScope fake;

private slots:
    void initTestCase()
    {
        // A dark desktop theme, as the platform would give it, before any
        // window is made.
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
        dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        QApplication::setPalette(dark);
    }

    void wordsAndStripStandOut()
    {
        Exercise e(QStringLiteral("Ala ma kota i psa.jpg"));
        QVERIFY(e.exposed);
        const QImage image = e.w->grab().toImage();
        const QColor face = faceOf(image);
        QVERIFY2(face.lightness() > 180, qPrintable(face.name()));  // a light face, as designed
        for (int k = 1; k <= e.w->round().wordCount(); ++k) {
            TEtykieta *word = e.word(k);
            const QRect area(word->mapTo(e.w, QPoint(0, 0)), word->size());
            const double c = inkContrast(image, area, face);
            QVERIFY2(c >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(word->text()).arg(c)));
        }
        for (const char *edge : {"lg", "ld", "ll", "lp"}) {
            QWidget *line = e.shape(edge);
            const QRect area(line->mapTo(e.w, QPoint(0, 0)), line->size());
            const double c = inkContrast(image, area, face);
            QVERIFY2(c >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(edge).arg(c)));
        }
    }

    void colourNamesStandOut()
    {
        Exercise e(QStringLiteral("Kot.jpg"));
        QVERIFY(e.exposed);
        e.par->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.par));
        const QImage image = e.par->grab().toImage();
        const QColor face = faceOf(image);
        QVERIFY2(face.lightness() > 180, qPrintable(face.name()));
        for (const char *name : {"RBBlack", "RBBlue", "RBMaroon", "RBGreen", "RBRed", "CBNoRepeat"}) {
            QWidget *button = control(e.par, name);
            const QRect area(button->mapTo(e.par, QPoint(0, 0)), button->size());
            const double c = inkContrast(image, area, face);
            QVERIFY2(c >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(name).arg(c)));
        }
        e.par->hide();
    }
};

QTEST_MAIN(TestWyglad)
#include "tst_design_palette.moc"
