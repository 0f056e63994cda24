// Sprawdza przykładową bibliotekę ćwiczeń sample/Zasoby taką, jaka jest
// w repozytorium: obrazki dają się odczytać jako JPEG, nagrania są
// czytelne dla libsndfile, mają 16-bitowe PCM i nie są ciszą, a każdy
// obrazek poza jednym celowym wyjątkiem ma swoje nagranie.
// Nazwy plików sprawdza to samo sprawdzanie, którego używa program.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>
#include <QTest>

#include <sndfile.h>

#include "picture_name_check.h"
#include "picture_list.h"
#include "picture_extras.h"

using namespace zd;

#include <algorithm>
#include <cmath>
#include <vector>

#ifndef ZD_ZASOBY
#error "ZD_ZASOBY musi wskazywać katalog sample/Zasoby"
#endif

namespace {

// Obrazek, który celowo nie ma nagrania: na nim widać, że program bez
// nagrania po prostu nic nie odtwarza. Ten sam wyjątek zna make_library.sh.
const QString bezNagrania = QStringLiteral("Dom ma czerwony dach.jpg");

// Najcichsze nagranie musi mieć szczyt co najmniej tyle (pełna skala = 1),
// czyli około -20 dBFS; nagrania są normalizowane blisko 0 dBFS, a "zle.wav"
// celowo cichsze, do około -11 dBFS.
constexpr double minimalnySzczyt = 0.1;

QDir zasoby()
{
    return QDir(QStringLiteral(ZD_ZASOBY));
}

// Obrazki tak, jak widzi je program: pliki "*.jpg", bez względu na
// wielkość liter, bez podkatalogów i plików ukrytych.
QStringList obrazki()
{
    QDir d = zasoby();
    d.setNameFilters({QStringLiteral("*.jpg")});
    d.setFilter(QDir::Files);
    d.setSorting(QDir::Name | QDir::IgnoreCase);
    return d.entryList();
}

QStringList nagrania()
{
    QDir d = zasoby();
    d.setNameFilters({QStringLiteral("*.wav")});
    d.setFilter(QDir::Files);
    d.setSorting(QDir::Name | QDir::IgnoreCase);
    return d.entryList();
}

QString nagranieDo(const QString &obrazek)
{
    return obrazek.left(obrazek.size() - 4) + QStringLiteral(".wav");
}

struct Dzwiek {
    bool otwarty = false;
    QString blad;
    int format = 0;
    sf_count_t probki = 0;
    int kanaly = 0;
    int czestotliwosc = 0;
    double szczyt = 0.0;
};

Dzwiek wczytaj(const QString &sciezka)
{
    Dzwiek w;
    SF_INFO info{};
    SNDFILE *plik = sf_open(QFile::encodeName(sciezka).constData(), SFM_READ, &info);
    if (!plik) {
        w.blad = QString::fromUtf8(sf_strerror(nullptr));
        return w;
    }
    w.otwarty = true;
    w.format = info.format;
    w.probki = info.frames;
    w.kanaly = info.channels;
    w.czestotliwosc = info.samplerate;
    std::vector<float> bufor(4096 * static_cast<std::size_t>(std::max(1, info.channels)));
    sf_count_t n = 0;
    while ((n = sf_read_float(plik, bufor.data(), static_cast<sf_count_t>(bufor.size()))) > 0) {
        for (sf_count_t i = 0; i < n; ++i)
            w.szczyt = std::max(w.szczyt, static_cast<double>(std::fabs(bufor[static_cast<std::size_t>(i)])));
    }
    sf_close(plik);
    return w;
}

double sekundy(const Dzwiek &d)
{
    return d.czestotliwosc > 0 ? static_cast<double>(d.probki) / d.czestotliwosc : 0.0;
}

} // namespace

class TestBiblioteki : public QObject {
    Q_OBJECT

private slots:
    void katalogIstnieje()
    {
        QVERIFY2(zasoby().exists(), qPrintable(zasoby().absolutePath()));
    }

    void coNajmniejDwanascieObrazkow()
    {
        const QStringList lista = obrazki();
        QVERIFY2(lista.size() >= 12, qPrintable(QStringLiteral("obrazków: %1").arg(lista.size())));
    }

    // Nazwy obrazków przechodzą to samo sprawdzenie, którym program
    // przyjmuje katalog, a program widzi w nim wszystkie obrazki.
    void nazwyZgodneZRegulami()
    {
        const QStringList lista = listPictures(zasoby().absolutePath());
        QCOMPARE(lista.size(), obrazki().size());
        for (const QString &o : lista) {
            const PictureNameCheck wynik = checkPictureName(o);
            QVERIFY2(wynik.fault == PictureNameCheck::None, qPrintable(o));
            QVERIFY2(!o.startsWith(QLatin1Char(' ')) && !o.endsWith(QStringLiteral(" .jpg")), qPrintable(o));
        }
    }

    void obrazekToJpeg_data()
    {
        QTest::addColumn<QString>("plik");
        for (const QString &o : obrazki())
            QTest::newRow(o.toUtf8().constData()) << o;
    }

    void obrazekToJpeg()
    {
        QFETCH(QString, plik);
        QImageReader czytnik(zasoby().filePath(plik));
        czytnik.setDecideFormatFromContent(true);
        QCOMPARE(czytnik.format(), QByteArray("jpeg"));
        const QImage obraz = czytnik.read();
        QVERIFY2(!obraz.isNull(), qPrintable(czytnik.errorString()));
        // obrazek pokazywany jest w polu 385 × 377: nie może być miniaturką
        QVERIFY2(obraz.width() >= 385 && obraz.height() >= 289,
                 qPrintable(QStringLiteral("%1 × %2").arg(obraz.width()).arg(obraz.height())));
    }

    void dzwiekiNagrodyIBledu()
    {
        QVERIFY(QFileInfo(zasoby().filePath(QStringLiteral("oklaski.wav"))).isFile());
        QVERIFY(QFileInfo(zasoby().filePath(QStringLiteral("zle.wav"))).isFile());
    }

    void nagranieCzytelneINieCiche_data()
    {
        QTest::addColumn<QString>("plik");
        const QStringList lista = nagrania();
        QVERIFY(!lista.isEmpty());
        for (const QString &n : lista)
            QTest::newRow(n.toUtf8().constData()) << n;
    }

    void nagranieCzytelneINieCiche()
    {
        QFETCH(QString, plik);
        const Dzwiek d = wczytaj(zasoby().filePath(plik));
        QVERIFY2(d.otwarty, qPrintable(d.blad));
        QCOMPARE(d.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
        QCOMPARE(d.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
        QVERIFY(d.kanaly >= 1);
        QVERIFY2(sekundy(d) > 0.2, qPrintable(QString::number(sekundy(d))));
        QVERIFY2(d.szczyt >= minimalnySzczyt, qPrintable(QStringLiteral("szczyt %1").arg(d.szczyt)));
    }

    void dlugosciDzwiekowZwrotnych()
    {
        const Dzwiek oklaski = wczytaj(zasoby().filePath(QStringLiteral("oklaski.wav")));
        QVERIFY(oklaski.otwarty);
        QVERIFY2(sekundy(oklaski) >= 1.0 && sekundy(oklaski) <= 2.5, qPrintable(QString::number(sekundy(oklaski))));
        const Dzwiek zle = wczytaj(zasoby().filePath(QStringLiteral("zle.wav")));
        QVERIFY(zle.otwarty);
        QVERIFY2(sekundy(zle) <= 1.5, qPrintable(QString::number(sekundy(zle))));
    }

    void obrazekMaNagranie_data()
    {
        QTest::addColumn<QString>("plik");
        const QStringList lista = obrazki();
        QVERIFY2(lista.contains(bezNagrania), qPrintable(bezNagrania));
        for (const QString &o : lista)
            QTest::newRow(o.toUtf8().constData()) << o;
    }

    void obrazekMaNagranie()
    {
        QFETCH(QString, plik);
        const bool jest = QFileInfo(zasoby().filePath(nagranieDo(plik))).isFile();
        if (plik == bezNagrania)
            QVERIFY2(!jest, "ten obrazek ma celowo zostać bez nagrania");
        else
            QVERIFY2(jest, qPrintable(QStringLiteral("brak %1").arg(nagranieDo(plik))));
    }

    // Nagranie bez obrazka to zwykle ślad po zmianie nazwy obrazka, po której
    // obrazek stracił głos.
    void kazdeNagranieMaObrazek()
    {
        QStringList oczekiwane{QStringLiteral("oklaski.wav"), QStringLiteral("zle.wav")};
        for (const QString &o : obrazki())
            oczekiwane << nagranieDo(o);
        for (const QString &n : nagrania())
            QVERIFY2(oczekiwane.contains(n), qPrintable(QStringLiteral("nagranie bez obrazka: %1").arg(n)));
    }

    // Every recording comes with the timings of its words, so that the
    // bundled library reads along as soon as the option is on: the data
    // file is read as the exercise reads it, and its timings belong to the
    // recording beside it.
    void everyRecordingHasItsWordTimings()
    {
        for (const QString &o : obrazki()) {
            const QString recording = zasoby().filePath(nagranieDo(o));
            if (!QFileInfo(recording).isFile())
                continue;
            const std::optional<PictureExtras> extras = loadPictureExtras(zasoby().filePath(o), o);
            QVERIFY2(extras && extras->wordTimings, qPrintable(o));
            const Dzwiek d = wczytaj(recording);
            const int ms = int(std::lround(sekundy(d) * 1000));
            QVERIFY2(timingsForRecording(*extras, ms),
                     qPrintable(QStringLiteral("%1: %2 ms against %3 ms").arg(o).arg(extras->wordTimings->recordingMs).arg(ms)));
        }
    }
};

QTEST_GUILESS_MAIN(TestBiblioteki)
#include "tst_bundled_library.moc"
