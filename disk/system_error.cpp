/*
 * Turns an errno value into a Polish phrase through a single switch that keeps no state. The texts
 * are literals here and the locale is not asked, so the same number gives the same words on each
 * computer.
 */
#include "system_error.h"

#include <cerrno>

namespace zd {

// The number comes in as a parameter and errno itself is not read, so a caller can save errno
// right after the failed call, before a later call changes it.
QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    // Zero is no error number, so a failure that left no errno gets a phrase instead of "błąd
    // systemu nr 0".
    case 0:
        return QStringLiteral("przyczyna nieznana");
    case ENOSPC:
        return QStringLiteral("na dysku zabrakło miejsca");
    case EDQUOT:
        return QStringLiteral("wyczerpał się przydział miejsca na dysku");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień");
    case EROFS:
        return QStringLiteral("dysk jest tylko do odczytu");
    case ENAMETOOLONG:
        return QStringLiteral("nazwa jest za długa dla tego dysku");
    // Besides the system, renameEntry sets this number itself when another entry already has the
    // new name.
    case EEXIST:
        return QStringLiteral("jest już plik albo katalog o tej nazwie");
    case ENOTEMPTY:
        return QStringLiteral("jest już katalog o tej nazwie i nie jest pusty");
    case ENOENT:
        return QStringLiteral("nie ma takiego pliku ani katalogu");
    case ENOTDIR:
        return QStringLiteral("część ścieżki nie jest katalogiem");
    case EISDIR:
        return QStringLiteral("to jest katalog, a nie plik");
    case ELOOP:
        return QStringLiteral("to dowiązanie (link) do innego pliku, a nie zwykły plik");
    case EIO:
        return QStringLiteral("błąd odczytu albo zapisu dysku (może nośnik jest uszkodzony albo odłączony)");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("nie ma takiego urządzenia (może nośnik odłączono)");
    case ENOTCONN:
        return QStringLiteral("dysk nie jest już podłączony");
    case ESTALE:
        return QStringLiteral("plik na dysku sieciowym przestał być dostępny");
    case EXDEV:
        return QStringLiteral("pliki leżą na różnych dyskach");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("plik albo katalog jest zajęty");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("otwarto naraz za dużo plików");
    case ENOMEM:
        return QStringLiteral("zabrakło pamięci");
    case EFBIG:
        return QStringLiteral("plik jest za duży dla tego dysku");
    case EINVAL:
        return QStringLiteral("dysk nie przyjmuje tej nazwy albo tego działania");
    case EILSEQ:
        return QStringLiteral("dysk nie przyjmuje znaków tej nazwy");
    case EMLINK:
        return QStringLiteral("w katalogu jest za dużo wpisów");
    // EWOULDBLOCK has the same value on Linux, so a case of its own would be a duplicate and not
    // compile.
    case EAGAIN:
        return QStringLiteral("plik jest chwilowo niedostępny");
    case EINTR:
        return QStringLiteral("działanie przerwano");
    // On Linux this also covers ENOTSUP, which has the same value.
    case EOPNOTSUPP:
        return QStringLiteral("dysk nie pozwala na to działanie");
    case ENOSYS:
        return QStringLiteral("system nie pozwala na to działanie");
    case ETIMEDOUT:
        return QStringLiteral("minął czas oczekiwania na dysk");
    // A number not listed above still gives a usable phrase: 200 becomes "błąd systemu nr 200".
    default:
        return QStringLiteral("błąd systemu nr %1").arg(errorNumber);
    }
}

}  // namespace zd
