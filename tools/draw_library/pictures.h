// Spis ćwiczeń biblioteki: zdanie (nazwa pliku bez ".jpg" i bez kropki,
// którą program dopisuje sam) i funkcja, która rysuje do niego obrazek.
#pragma once

#include "brushes.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <span>

namespace rysuj {

using Rysunek = void (*)(QPainter &, Los &);

struct Cwiczenie {
    const char *zdanie; // UTF-8
    std::uint32_t zarodek;
    Rysunek rysuj;
};

std::span<const Cwiczenie> cwiczenia();

// Rysuje obrazek ćwiczenia w rozmiarze Szerokosc × Wysokosc.
QImage narysuj(const Cwiczenie &c);

// Poszczególne rysunki (rysunki_*.cpp).
void kot(QPainter &p, Los &los);
void slonce(QPainter &p, Los &los);
void pilka(QPainter &p, Los &los);
void dom(QPainter &p, Los &los);
void tort(QPainter &p, Los &los);
void jablkoNaStole(QPainter &p, Los &los);
void drzewo(QPainter &p, Los &los);
void kwiatek(QPainter &p, Los &los);
void parasol(QPainter &p, Los &los);
void samochod(QPainter &p, Los &los);
void jablkaDoDodawania(QPainter &p, Los &los);
void balonik(QPainter &p, Los &los);
void rybka(QPainter &p, Los &los);
void lodka(QPainter &p, Los &los);
void ksiezyc(QPainter &p, Los &los);

} // namespace rysuj
