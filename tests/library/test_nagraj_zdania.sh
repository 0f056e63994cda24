#!/usr/bin/env bash
# Test narzędzia tools/nagraj_zdania.sh na tymczasowym katalogu zdjęć.
#
#   test_nagraj_zdania.sh ŚCIEŻKA/nagraj_zdania.sh PRZYKŁADOWY.jpg
#
# Kończy się kodem 77 (test pominięty), gdy nie ma espeak-ng.
set -uo pipefail

NARZEDZIE="${1:?podaj ścieżkę do nagraj_zdania.sh}"
JPEG="${2:?podaj przykładowy plik .jpg}"
GLOS="${NARZEDZIE%/*}/voice_settings.sh"

if ! command -v espeak-ng >/dev/null 2>&1; then
    echo "espeak-ng nie jest zainstalowany: test pominięty"
    exit 77
fi

TMP="$(mktemp -d "${TMPDIR:-/tmp}/zd_test_nagraj.XXXXXX")"
trap 'rm -rf -- "$TMP"' EXIT

bledy=0
sprawdz() { # sprawdz OPIS POLECENIE...
    local opis="$1"
    shift
    if "$@"; then
        echo "ok: $opis"
    else
        echo "BŁĄD: $opis"
        bledy=$((bledy + 1))
    fi
}

# Poprawny plik WAV: nagłówek RIFF/WAVE, 16-bitowe PCM, ponad 0,2 s dźwięku,
# który nie jest ciszą (szczyt ≥ 0,1 pełnej skali).
poprawny_wav() {
    local f="$1"
    [[ -f $f && -s $f ]] || return 1
    [[ "$(head -c 4 -- "$f")" == "RIFF" ]] || return 1
    [[ "$(tail -c +9 -- "$f" | head -c 4)" == "WAVE" ]] || return 1
    # sox czyta plik ze standardowego wejścia, żeby nazwa nie była argumentem
    local opis
    opis="$(sox -t wav - -n stat 2>&1 <"$f")" || return 1
    local dl szczyt
    dl="$(awk '/^Length/ {print $3}' <<<"$opis")"
    szczyt="$(awk '/^Maximum amplitude/ {print $3}' <<<"$opis")"
    [[ "$(soxi -b - <"$f")" == 16 ]] || return 1
    soxi -e - <"$f" | grep -q "Signed Integer PCM" || return 1
    awk -v d="$dl" -v s="$szczyt" 'BEGIN { exit !(d > 0.2 && s >= 0.1) }'
}

zawiera() { # zawiera TEKST WZORZEC (dosłownie)
    grep -qF -- "$2" <<<"$1"
}

# --- katalog ze zdjęciami o trudnych nazwach ----------------------------------
K="$TMP/-Zdjęcia z wakacji"
mkdir -p -- "$K"
Z1='-Żółw ma "twardą" skorupę'
Z2="Kot śpi na kanapie"     # rozszerzenie wielkimi literami
Z3="2 + 2 = 4"
cp -- "$JPEG" "$K/$Z1.jpg"
cp -- "$JPEG" "$K/$Z2.JPG"
cp -- "$JPEG" "$K/$Z3.jpg"
cp -- "$JPEG" "$K/Pies.jpg"
printf 'to nagranie zrobiła mama\n' >"$K/Pies.wav"
cp -- "$K/Pies.wav" "$TMP/Pies.wav.kopia"

wyjscie="$("$NARZEDZIE" -- "$K" 2>&1)"
kod=$?
echo "$wyjscie"
sprawdz "kod wyjścia 0" test "$kod" -eq 0
for z in "$Z1" "$Z2" "$Z3"; do
    sprawdz "powstało poprawne nagranie: $z.wav" poprawny_wav "$K/$z.wav"
    sprawdz "zgłoszono nagranie $z.wav" zawiera "$wyjscie" "Nagrano:   $z.wav"
done
sprawdz "istniejące nagranie nietknięte" cmp -s -- "$K/Pies.wav" "$TMP/Pies.wav.kopia"
sprawdz "zgłoszono pominięcie Pies.wav" zawiera "$wyjscie" "Pominięto: Pies.wav"
sprawdz "żadnych innych plików" test "$(find "$K" -type f | wc -l)" -eq 8

# --- drugie uruchomienie niczego nie zmienia ---------------------------------------
cp -- "$K/$Z1.wav" "$TMP/z1.kopia"
wyjscie="$("$NARZEDZIE" -- "$K" 2>&1)"
kod=$?
sprawdz "drugie uruchomienie: kod 0" test "$kod" -eq 0
sprawdz "drugie uruchomienie: nic nie nagrano" zawiera "$wyjscie" "Nagrano: 0, pominięto: 4"
sprawdz "drugie uruchomienie: nagranie bez zmian" cmp -s -- "$K/$Z1.wav" "$TMP/z1.kopia"

# --- --nadpisz nagrywa od nowa ---------------------------------------------------
wyjscie="$("$NARZEDZIE" --nadpisz -- "$K" 2>&1)"
kod=$?
sprawdz "--nadpisz: kod 0" test "$kod" -eq 0
sprawdz "--nadpisz: nagranie mamy zastąpione poprawnym WAV" poprawny_wav "$K/Pies.wav"

# --- błędy ----------------------------------------------------------------------
"$NARZEDZIE" -- "$TMP/nie ma takiego katalogu" >"$TMP/out.txt" 2>"$TMP/err.txt"
kod=$?
sprawdz "brak katalogu: kod różny od 0" test "$kod" -ne 0
sprawdz "brak katalogu: komunikat na stderr" test -s "$TMP/err.txt"

P="$TMP/bez programu"
mkdir -p -- "$P"
cp -- "$JPEG" "$P/Kot.jpg"
ZD_ESPEAK="$TMP/brak/espeak-ng" "$NARZEDZIE" -- "$P" >"$TMP/out.txt" 2>"$TMP/err.txt"
kod=$?
sprawdz "brak espeak-ng: kod różny od 0" test "$kod" -ne 0
sprawdz "brak espeak-ng: komunikat wymienia espeak-ng" grep -q "espeak-ng" "$TMP/err.txt"
sprawdz "brak espeak-ng: nic nie powstało" test ! -e "$P/Kot.wav"

"$NARZEDZIE" -- >/dev/null 2>&1
sprawdz "bez katalogu: kod różny od 0" test $? -ne 0
"$NARZEDZIE" --nieznana "$K" >/dev/null 2>&1
sprawdz "nieznana opcja: kod różny od 0" test $? -ne 0
pomoc="$("$NARZEDZIE" --help)"
kod=$?
sprawdz "--help: kod 0" test "$kod" -eq 0
sprawdz "--help: po polsku" zawiera "$pomoc" "Użycie:"

# --- jak czytane jest zdanie ------------------------------------------------------
# shellcheck source=/dev/null
source "$GLOS"
sprawdz "2 + 2 = 4 czytane słowami" test "$(zd_tekst_do_mowy "2 + 2 = 4")" == "2 plus 2 równa się 4."
sprawdz "kropka na końcu zdania" test "$(zd_tekst_do_mowy "To jest piłka")" == "To jest piłka."

if [[ $bledy -gt 0 ]]; then
    echo "Nieudanych sprawdzeń: $bledy"
    exit 1
fi
echo "Wszystkie sprawdzenia udane."
