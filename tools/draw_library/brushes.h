// Wspólne pędzle i kształty obrazków biblioteki: tła, cienie, obrysy,
// chmurki, gwiazdki, jabłko. Każdy obrazek rysowany jest w układzie
// 800 × 600 pikseli, bez żadnego tekstu.
#pragma once

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <random>

namespace rysuj {

inline constexpr int Szerokosc = 800;
inline constexpr int Wysokosc = 600;

// Powtarzalne liczby losowe: ten sam zarodek daje zawsze ten sam obrazek.
// Sam ciąg mt19937 jest ściśle określony, a zamiana na liczby z przedziału
// jest tu napisana jawnie, więc wynik nie zależy od biblioteki standardowej.
class Los {
public:
    explicit Los(std::uint32_t zarodek) : gen_(zarodek) {}
    // Liczba rzeczywista z przedziału [od, do).
    double zakres(double od, double do_);
    // Liczba całkowita od `od` do `do_` włącznie.
    int calkowita(int od, int do_);

private:
    std::mt19937 gen_;
};

// Obrys w kolorze ciemniejszym od wypełnienia, z zaokrąglonymi końcami.
QPen obrys(const QColor &wypelnienie, qreal grubosc = 5.0);

// Pionowe przejście barw na prostokącie.
QBrush pionowy(const QRectF &r, const QColor &gora, const QColor &dol);

// Kulisty gradient: jasny blask u góry z lewej, ciemniejszy brzeg.
QBrush kulisty(const QPointF &srodek, qreal promien, const QColor &baza);

// Tło całego obrazka: pionowy gradient i miękka poświata pośrodku,
// żeby główny przedmiot stał na jaśniejszym polu.
void tlo(QPainter &p, const QColor &gora, const QColor &dol);

// Miękka, okrągła poświata (np. wokół słońca, płomienia, księżyca).
void poswiata(QPainter &p, const QPointF &srodek, qreal promien, const QColor &kolor);

// Rozmyty cień pod przedmiotem stojącym na ziemi.
void cien(QPainter &p, const QPointF &srodek, qreal rx, qreal ry, int alfa = 80);

// Biały odblask w kształcie elipsy obróconej o `kat` stopni.
void odblask(QPainter &p, const QPointF &srodek, qreal rx, qreal ry, qreal kat, int alfa = 150);

// Puszysta chmurka; `skala` 1 to chmurka szeroka na około 200 pikseli.
void chmurka(QPainter &p, const QPointF &srodek, qreal skala, const QColor &kolor = QColor(255, 255, 255));

// Łąka: pagórek o łagodnym grzbiecie od y=`gora` w dół do końca obrazka.
void laka(QPainter &p, qreal gora, const QColor &jasny, const QColor &ciemny, qreal falowanie = 18.0);

// Gwiazdka o `ramiona` ramionach.
QPainterPath gwiazda(const QPointF &srodek, qreal zewn, qreal wewn, int ramiona = 5, qreal obrot = -90.0);

// Kształt jabłka (bez ogonka) o promieniu około `r`.
QPainterPath ksztaltJablka(const QPointF &srodek, qreal r);

// Całe jabłko z ogonkiem i listkiem.
void jablko(QPainter &p, const QPointF &srodek, qreal r, const QColor &kolor, bool listek = true);

// Prosty kwiatuszek na łące (płatki wokół środka).
void kwiatuszek(QPainter &p, const QPointF &srodek, qreal r, const QColor &platki);

} // namespace rysuj
