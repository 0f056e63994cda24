#!/usr/bin/env bash
# Nagrania zdań do własnych zdjęć: dla każdego obrazka "*.jpg" w katalogu
# tworzy brakujące nagranie "<ta sama nazwa>.wav", czytane przez espeak-ng
# tym samym głosem co przykładowa biblioteka (tools/voice_settings.sh).
set -euo pipefail

KATALOG_SKRYPTU="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tools/voice_settings.sh
source "$KATALOG_SKRYPTU/voice_settings.sh"

uzycie() {
    cat <<'KONIEC'
Użycie: nagraj_zdania.sh [--nadpisz] [--] KATALOG

Dla każdego obrazka .jpg (także .JPG) w KATALOGU nagrywa zdanie z jego
nazwy jako plik dźwiękowy o tej samej nazwie z rozszerzeniem .wav, np.
"To jest piłka.jpg" -> "To jest piłka.wav". Zdanie czyta syntezator mowy
espeak-ng polskim głosem, powoli, z myślą o małych dzieciach. Znaki "+"
i "=" czytane są jako "plus" i "równa się".

Istniejących nagrań program nie rusza, chyba że podasz --nadpisz.
Każdy plik, który nagrał albo pominął, wypisuje w osobnym wierszu.

Opcje:
  --nadpisz, --overwrite   nagraj od nowa także zdania, które mają już nagranie
  -h, --help               wyświetl tę pomoc
  --                       koniec opcji (dla katalogu o nazwie zaczynającej się od "-")

Potrzebne programy: espeak-ng i sox (sudo apt-get install espeak-ng sox).
Zmienne ZD_ESPEAK i ZD_SOX wskazują inne wersje tych programów.

Kod wyjścia: 0 gdy wszystko się udało, 1 gdy któregoś nagrania nie udało
się zrobić, 2 przy błędnym wywołaniu, 3 gdy brakuje espeak-ng lub sox,
4 gdy katalogu nie ma albo nie da się go odczytać.
KONIEC
}

nadpisz=0
katalog=""
ma_katalog=0
opcje=1
for arg in "$@"; do
    if [[ $opcje == 1 ]]; then
        case "$arg" in
            --) opcje=0; continue ;;
            -h | --help) uzycie; exit 0 ;;
            --nadpisz | --overwrite) nadpisz=1; continue ;;
            -*)
                echo "Błąd: nieznana opcja: $arg" >&2
                echo "Pomoc: nagraj_zdania.sh --help" >&2
                exit 2
                ;;
        esac
    fi
    if [[ $ma_katalog == 1 ]]; then
        echo "Błąd: podaj dokładnie jeden katalog (drugi to: $arg)." >&2
        exit 2
    fi
    katalog="$arg"
    ma_katalog=1
done
if [[ $ma_katalog == 0 || -z $katalog ]]; then
    echo "Błąd: nie podano katalogu z obrazkami." >&2
    echo "Pomoc: nagraj_zdania.sh --help" >&2
    exit 2
fi

if [[ ! -d $katalog ]]; then
    echo "Błąd: nie ma katalogu \"$katalog\"." >&2
    exit 4
fi
if [[ ! -r $katalog || ! -x $katalog ]]; then
    echo "Błąd: nie można odczytać katalogu \"$katalog\" (brak uprawnień)." >&2
    exit 4
fi
zd_sprawdz_narzedzia || exit 3

shopt -s nullglob nocaseglob
obrazki=("$katalog"/*.jpg)
shopt -u nocaseglob
if [[ ${#obrazki[@]} -eq 0 ]]; then
    echo "W katalogu \"$katalog\" nie ma obrazków .jpg: nie ma czego nagrywać."
    exit 0
fi

nagrane=0
pominiete=0
bledy=0
for sciezka in "${obrazki[@]}"; do
    plik="${sciezka##*/}"
    [[ -f $sciezka ]] || continue # np. podkatalog o nazwie "coś.jpg"
    # zdanie to nazwa bez ostatnich czterech znaków (".jpg" albo ".JPG")
    zdanie="${plik:0:${#plik}-4}"
    nagranie="$zdanie.wav"
    cel="$katalog/$nagranie"
    if [[ -d $cel ]]; then
        echo "Błąd:      $nagranie to katalog, a nie nagranie; pomijam." >&2
        bledy=$((bledy + 1))
        continue
    fi
    if [[ $nadpisz == 0 && (-e $cel || -L $cel) ]]; then
        echo "Pominięto: $nagranie (nagranie już jest)"
        pominiete=$((pominiete + 1))
        continue
    fi
    if zd_nagraj_zdanie "$zdanie" "$cel"; then
        echo "Nagrano:   $nagranie"
        nagrane=$((nagrane + 1))
    else
        echo "Błąd:      nie udało się nagrać $nagranie" >&2
        bledy=$((bledy + 1))
    fi
done

echo "Nagrano: $nagrane, pominięto: $pominiete, błędy: $bledy."
if [[ $bledy -gt 0 ]]; then
    exit 1
fi
exit 0
