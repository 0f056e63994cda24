#include "pictures.h"

#include <array>

namespace rysuj {

namespace {

// Zdania mają od 1 do 7 słów. Kropki na końcu nie ma: program dopisuje ją
// do ostatniego słowa sam, chyba że w zdaniu jest znak "=".
const std::array<Cwiczenie, 15> spis = {{
    {"Kot", 101, kot},
    {"Słońce świeci", 102, slonce},
    {"To jest piłka", 103, pilka},
    {"Dom ma czerwony dach", 104, dom},
    {"Tort ma pięć świeczek", 105, tort},
    {"Tata jeździ niebieskim samochodem", 106, samochod},
    {"Jabłko jest czerwone i słodkie", 107, jablkoNaStole},
    {"Zielone drzewo rośnie na łące", 108, drzewo},
    {"Żółty kwiatek ma zielone listki", 109, kwiatek},
    {"Parasol chroni mnie przed deszczem", 110, parasol},
    {"2 + 2 = 4", 111, jablkaDoDodawania},
    {"Czerwony balonik leci wysoko w niebo", 112, balonik},
    {"Mała złota rybka pływa w akwarium", 113, rybka},
    {"Księżyc i gwiazdy świecą w nocy", 114, ksiezyc},
    {"Łódka z białym żaglem płynie po morzu", 115, lodka},
}};

} // namespace

std::span<const Cwiczenie> cwiczenia()
{
    return spis;
}

QImage narysuj(const Cwiczenie &c)
{
    QImage obraz(Szerokosc, Wysokosc, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    Los los(c.zarodek);
    c.rysuj(p, los);
    p.end();
    return obraz;
}

} // namespace rysuj
