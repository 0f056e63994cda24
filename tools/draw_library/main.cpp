// zd_draw_library: rysuje obrazki przykładowej biblioteki ćwiczeń i zapisuje je
// jako pliki JPEG nazwane zdaniami ("To jest piłka.jpg").
//
//   zd_draw_library [--jakosc N] [--] KATALOG   rysuje wszystkie obrazki do KATALOGU
//   zd_draw_library --lista                     wypisuje same zdania, nic nie rysuje
//
// Na standardowe wyjście trafia nazwa każdego zapisanego pliku (jedna na
// wiersz), żeby skrypt budujący bibliotekę wiedział, co powstało.

#include "pictures.h"

#include <QDir>
#include <QCoreApplication>
#include <QImageWriter>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

void wypisz(std::FILE *dokad, const QString &tekst)
{
    const QByteArray b = tekst.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<std::size_t>(b.size()), dokad);
}

void uzycie(std::FILE *dokad)
{
    wypisz(dokad, QStringLiteral(
                      "Użycie: zd_draw_library [--jakosc N] [--] KATALOG\n"
                      "        zd_draw_library --lista\n"
                      "Rysuje obrazki przykładowej biblioteki i zapisuje je do KATALOGU\n"
                      "jako pliki JPEG nazwane zdaniami (jakość domyślnie 88).\n"
                      "--lista wypisuje same zdania, po jednym w wierszu.\n"));
}

} // namespace

int main(int argc, char **argv)
{
    // Rysujemy wyłącznie do obrazów w pamięci (QImage), bez tekstu: ekran
    // ani wtyczka okien nie są potrzebne, wystarczy aplikacja bez GUI, która
    // znajdzie wtyczkę zapisu JPEG.
    QCoreApplication app(argc, argv);

    const QStringList argumenty = QCoreApplication::arguments().mid(1);
    int jakosc = 88;
    bool lista = false;
    QString katalog;
    bool poOpcjach = false;
    for (qsizetype i = 0; i < argumenty.size(); ++i) {
        const QString &a = argumenty.at(i);
        if (!poOpcjach && a == QLatin1String("--")) {
            poOpcjach = true;
        } else if (!poOpcjach && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            uzycie(stdout);
            return 0;
        } else if (!poOpcjach && a == QLatin1String("--lista")) {
            lista = true;
        } else if (!poOpcjach && a == QLatin1String("--jakosc")) {
            bool ok = false;
            jakosc = (i + 1 < argumenty.size()) ? argumenty.at(++i).toInt(&ok) : 0;
            if (!ok || jakosc < 1 || jakosc > 100) {
                wypisz(stderr, QStringLiteral("zd_draw_library: --jakosc wymaga liczby od 1 do 100\n"));
                return 2;
            }
        } else if (!poOpcjach && a.startsWith(QLatin1Char('-'))) {
            wypisz(stderr, QStringLiteral("zd_draw_library: nieznana opcja %1\n").arg(a));
            uzycie(stderr);
            return 2;
        } else if (katalog.isEmpty()) {
            katalog = a;
        } else {
            wypisz(stderr, QStringLiteral("zd_draw_library: podaj tylko jeden katalog\n"));
            return 2;
        }
    }

    if (lista) {
        for (const rysuj::Cwiczenie &c : rysuj::cwiczenia())
            wypisz(stdout, QString::fromUtf8(c.zdanie) + QLatin1Char('\n'));
        return 0;
    }
    if (katalog.isEmpty()) {
        uzycie(stderr);
        return 2;
    }
    QDir dir(katalog);
    if (!dir.mkpath(QStringLiteral("."))) {
        wypisz(stderr, QStringLiteral("zd_draw_library: nie mogę utworzyć katalogu %1\n").arg(katalog));
        return 1;
    }

    for (const rysuj::Cwiczenie &c : rysuj::cwiczenia()) {
        const QString nazwa = QString::fromUtf8(c.zdanie) + QStringLiteral(".jpg");
        QImageWriter zapis(dir.filePath(nazwa), "jpeg");
        zapis.setQuality(jakosc);
        if (!zapis.write(rysuj::narysuj(c))) {
            wypisz(stderr, QStringLiteral("zd_draw_library: nie udało się zapisać %1: %2\n")
                               .arg(dir.filePath(nazwa), zapis.errorString()));
            return 1;
        }
        wypisz(stdout, nazwa + QLatin1Char('\n'));
    }
    std::fflush(stdout);
    return 0;
}
