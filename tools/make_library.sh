#!/usr/bin/env bash
# Buduje przykładową bibliotekę ćwiczeń Zdaniomatu: obrazki, nagrania zdań
# i dwa dźwięki nagrody i błędu.
#
#   tools/make_library.sh ŚCIEŻKA_DO_zd_draw_library KATALOG_WYJŚCIOWY
#
# (ścieżkę do zd_draw_library można też podać zmienną ZD_RYSUJ, a wtedy jedynym
# argumentem jest katalog). Skrypt niczego nie kompiluje: zd_draw_library trzeba
# zbudować wcześniej, np.
#
#   cmake -S . -B build && cmake --build build -j2 --target zd_draw_library &&
#   tools/make_library.sh build/tools/zd_draw_library sample/Zasoby
#
# Wszystko jest powtarzalne: obrazki mają stałe zarodki losowości, sox
# dostaje opcję -R, a rytm oklasków wyznacza własny, prosty generator
# liczb o stałym zarodku.
set -euo pipefail

KATALOG_SKRYPTU="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tools/voice_settings.sh
source "$KATALOG_SKRYPTU/voice_settings.sh"

# Jeden obrazek celowo zostaje bez nagrania: program ma wtedy po prostu
# nic nie odtwarzać, i na tym obrazku widać, że tak się dzieje.
BEZ_NAGRANIA="Dom ma czerwony dach"

uzycie() {
    cat <<'KONIEC'
Użycie: make_library.sh ŚCIEŻKA_DO_zd_draw_library KATALOG
        ZD_RYSUJ=ŚCIEŻKA make_library.sh KATALOG
Rysuje obrazki biblioteki do KATALOGU, nagrywa do nich zdania (espeak-ng)
i tworzy dźwięki oklaski.wav i zle.wav (sox).
Czasów wyrazów (pliki .json obok nagrań) nie tworzy: nowym nagraniom
nadaje je edytor, "zdaniomat-edytor glos" albo okno "Czasy wyrazów".
KONIEC
}

if [[ ${1-} == "--help" || ${1-} == "-h" ]]; then
    uzycie
    exit 0
fi
if [[ $# -eq 2 ]]; then
    RYSUJ="$1"
    WYJSCIE="$2"
elif [[ $# -eq 1 && -n ${ZD_RYSUJ-} ]]; then
    RYSUJ="$ZD_RYSUJ"
    WYJSCIE="$1"
else
    uzycie >&2
    exit 2
fi
if [[ ! -x "$RYSUJ" || -d "$RYSUJ" ]]; then
    echo "Błąd: $RYSUJ nie jest programem zd_draw_library (zbuduj cel zd_draw_library)." >&2
    exit 2
fi
zd_sprawdz_narzedzia || exit 3
SOX="${ZD_SOX:-sox}"

mkdir -p -- "$WYJSCIE"
TMP="$(mktemp -d "${TMPDIR:-/tmp}/zd_biblioteka.XXXXXX")"
trap 'rm -rf -- "$TMP"' EXIT

# --- obrazki ---------------------------------------------------------------
"$RYSUJ" -- "$WYJSCIE" >"$TMP/obrazki.txt"
mapfile -t OBRAZKI <"$TMP/obrazki.txt"
if [[ ${#OBRAZKI[@]} -eq 0 ]]; then
    echo "Błąd: zd_draw_library nie narysował żadnego obrazka." >&2
    exit 1
fi
echo "Narysowano ${#OBRAZKI[@]} obrazków w $WYJSCIE"

# --- nagrania zdań ----------------------------------------------------------
for obrazek in "${OBRAZKI[@]}"; do
    zdanie="${obrazek%.jpg}"
    if [[ $zdanie == "$BEZ_NAGRANIA" ]]; then
        rm -f -- "$WYJSCIE/$zdanie.wav"
        echo "Bez nagrania (celowo): $obrazek"
        continue
    fi
    zd_nagraj_zdanie "$zdanie" "$WYJSCIE/$zdanie.wav"
    echo "Nagrano: $zdanie.wav"
done

# --- oklaski ---------------------------------------------------------------
# Klaśnięcie to krótki, pasmowo przefiltrowany szum z bardzo szybkim
# narastaniem i szybkim wygaszeniem. Kilka odmian (różne barwy i długości)
# rozdajemy dwunastu "klaszczącym", z których każdy klaszcze w swoim tempie,
# z drobnymi nieregularnościami. Całość dostaje odrobinę pogłosu.
los=20240611
losuj() { # losuj OD DO -> liczba całkowita z przedziału, do zmiennej LOS
    los=$(((los * 1103515245 + 12345) % 2147483648))
    LOS=$(($1 + (los / 65536) % ($2 - $1 + 1)))
}
tysieczne() { # 1234 -> 1.234
    printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000))
}

RATE=44100
# pasma szumu (Hz, od-do) i długości (ms) kolejnych odmian klaśnięcia
BARWY=(700-2500 1000-3500 1500-4500 800-3000 1200-2400 2000-5000)
DLUGOSCI=(38 30 26 44 50 34)
for i in "${!BARWY[@]}"; do
    d="$(tysieczne "${DLUGOSCI[$i]}")"
    d1="$(tysieczne $((DLUGOSCI[i] - 1)))"
    # trzy liniowe wygaszenia z rzędu dają szybkie, niemal wykładnicze
    # zanikanie: ostry trzask, a po nim krótki "ogon"
    "$SOX" -R -n -r "$RATE" -c 1 -b 16 "$TMP/klask$i.wav" \
        synth "$d" whitenoise sinc -n 255 "${BARWY[$i]}" \
        fade t 0.001 "$d" "$d1" fade t 0 "$d" "$d" fade t 0 "$d" "$d" \
        vol 0.9
done

sciezki=()
for k in $(seq 0 11); do
    losuj 0 250
    czas=$LOS       # ms, początek pierwszego klaśnięcia
    losuj 160 310
    tempo=$LOS      # ms między klaśnięciami tej osoby
    losuj 40 99
    glosnosc=$LOS   # % głośności tej osoby
    czesci=()
    n=0
    koniec=0
    while ((czas < 1350)); do
        losuj 0 $((${#BARWY[@]} - 1))
        barwa=$LOS
        # przerwa od końca poprzedniego klaśnięcia do początku tego
        przerwa=$((czas - koniec))
        "$SOX" -R "$TMP/klask$barwa.wav" "$TMP/k${k}_$n.wav" \
            pad "$(tysieczne "$przerwa")" 0 vol "0.$(printf '%02d' "$glosnosc")"
        czesci+=("$TMP/k${k}_$n.wav")
        koniec=$((czas + DLUGOSCI[barwa]))
        losuj -40 40
        czas=$((czas + tempo + LOS))
        n=$((n + 1))
    done
    "$SOX" -R "${czesci[@]}" "$TMP/osoba$k.wav"
    sciezki+=("$TMP/osoba$k.wav")
done
"$SOX" -R -m "${sciezki[@]}" "$TMP/tlum.wav" pad 0 0.6 # miejsce na pogłos
"$SOX" -R "$TMP/tlum.wav" -b 16 -e signed-integer "$WYJSCIE/oklaski.wav" \
    highpass 250 lowpass 9000 reverb 30 50 60 \
    fade q 0.03 1.5 0.45 trim 0 1.5 norm -2
echo "Nagrano: oklaski.wav"

# --- "spróbuj jeszcze raz" ---------------------------------------------------
# Dwa miękkie, opadające tony (sol, potem mi ze zjazdem w dół), łagodne
# trójkątne brzmienie stłumione filtrem, bez ostrych początków, cichsze od
# oklasków.
"$SOX" -R -n -r "$RATE" -c 1 -b 16 "$TMP/ton1.wav" synth 0.20 triangle 392 \
    lowpass 1400 fade h 0.02 0.20 0.10
"$SOX" -R -n -r "$RATE" -c 1 -b 16 "$TMP/przerwa.wav" trim 0 0.04
"$SOX" -R -n -r "$RATE" -c 1 -b 16 "$TMP/ton2.wav" synth 0.38 triangle 330-300 \
    lowpass 1200 fade h 0.02 0.38 0.25
"$SOX" -R "$TMP/ton1.wav" "$TMP/przerwa.wav" "$TMP/ton2.wav" -b 16 -e signed-integer \
    "$WYJSCIE/zle.wav" reverb 20 60 40 pad 0 0.1 norm -11
echo "Nagrano: zle.wav"

# --- pliki spoza tego przebiegu -----------------------------------------------
shopt -s nullglob nocaseglob
for plik in "$WYJSCIE"/*.jpg "$WYJSCIE"/*.wav; do
    nazwa="${plik##*/}"
    nasz=0
    case "$nazwa" in oklaski.wav | zle.wav) nasz=1 ;; esac
    for obrazek in "${OBRAZKI[@]}"; do
        if [[ $nazwa == "$obrazek" || $nazwa == "${obrazek%.jpg}.wav" ]]; then
            nasz=1
            break
        fi
    done
    if [[ $nasz == 0 ]]; then
        echo "Uwaga: $nazwa nie pochodzi z tej biblioteki (usuń go, jeśli to pozostałość)." >&2
    fi
done
echo "Gotowe."
