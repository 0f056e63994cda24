# shellcheck shell=bash
# Wspólny "głos" Zdaniomatu: jak zdanie z nazwy obrazka zamienia się
# w nagranie. Używają go make_library.sh (przykładowa biblioteka) i
# nagraj_zdania.sh (nagrania do własnych zdjęć), żeby oba brzmiały tak samo.
#
# Plik się dołącza (source), a nie uruchamia. Daje funkcje:
#   zd_tekst_do_mowy ZDANIE       wypisuje tekst do przeczytania
#   zd_sprawdz_narzedzia          sprawdza, czy są espeak-ng i sox
#   zd_nagraj_zdanie ZDANIE PLIK  nagrywa ZDANIE do PLIKU .wav (nadpisuje!)
#
# Programy można wskazać zmiennymi ZD_ESPEAK i ZD_SOX (domyślnie espeak-ng
# i sox z PATH).

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    echo "voice_settings.sh: ten plik się dołącza poleceniem source, nie uruchamia." >&2
    exit 2
fi

# Ustawienia głosu dla małego dziecka: polski głos espeak-ng, wolniej niż
# zwykle (tempo 175 słów na minutę), odrobinę wyżej i z krótką przerwą
# między słowami, żeby dało się je rozróżnić.
# Te cztery wiersze czyta też budowanie edytora ćwiczeń (editor/voice/
# CMakeLists.txt), żeby jego "Głos komputera" mówił tak samo: zostaw je
# w postaci NAZWA=wartość, każdy w osobnym wierszu.
ZD_GLOS="pl"
ZD_TEMPO=125     # słów na minutę
ZD_WYSOKOSC=62   # 0 … 99, domyślnie 50
ZD_PRZERWA=4     # dodatkowa przerwa między słowami, w dziesiątkach ms

# Nazwa pliku to zdanie; znaki działań czytamy słowami, tak jak czyta je
# dziecko: "2 + 2 = 4" to "2 plus 2 równa się 4". Kropka na końcu daje
# zdaniu opadającą intonację; nie dokładamy jej, gdy zdanie już się kończy
# znakiem interpunkcyjnym.
zd_tekst_do_mowy() {
    local t="$1"
    t="${t//+/ plus }"
    t="${t//=/ równa się }"
    # zbędne spacje: wielokrotne w jedną, żadnych na brzegach
    t="$(printf '%s' "$t" | tr -s ' ')"
    t="${t# }"
    t="${t% }"
    case "$t" in
        *[.!?]) ;;
        *) t="$t." ;;
    esac
    printf '%s\n' "$t"
}

zd_sprawdz_narzedzia() {
    local brak=0
    if ! command -v -- "${ZD_ESPEAK:-espeak-ng}" >/dev/null 2>&1; then
        echo "Błąd: nie znaleziono programu ${ZD_ESPEAK:-espeak-ng}, który czyta zdania na głos." >&2
        echo "      Zainstaluj go, np.: sudo apt-get install espeak-ng" >&2
        brak=1
    fi
    if ! command -v -- "${ZD_SOX:-sox}" >/dev/null 2>&1; then
        echo "Błąd: nie znaleziono programu ${ZD_SOX:-sox}, który obrabia nagrania." >&2
        echo "      Zainstaluj go, np.: sudo apt-get install sox" >&2
        brak=1
    fi
    return "$brak"
}

# Nagrywa zdanie do pliku WAV: mowa espeak-ng, bez ciszy na początku i na
# końcu (zostaje krótki oddech), znormalizowana do -1 dBFS, 16 bitów PCM.
# sox -R: powtarzalny dithering, więc to samo zdanie daje ten sam plik.
# Wszystko dzieje się w plikach tymczasowych o bezpiecznych nazwach, więc
# nazwa docelowa (z polskimi literami, spacjami, cudzysłowami, myślnikiem
# na początku) nie trafia do żadnego programu jako argument; na koniec
# plik jest przenoszony na miejsce za pomocą "mv -T --" (nigdy do środka
# katalogu o tej nazwie).
zd_nagraj_zdanie() {
    local zdanie="$1" cel="$2"
    local tmp
    tmp="$(mktemp -d "${TMPDIR:-/tmp}/zd_glos.XXXXXX")" || return 1
    local ok=0
    if zd_tekst_do_mowy "$zdanie" |
        "${ZD_ESPEAK:-espeak-ng}" -v "$ZD_GLOS" -b 1 -s "$ZD_TEMPO" -p "$ZD_WYSOKOSC" -g "$ZD_PRZERWA" \
            --stdin -w "$tmp/mowa.wav" 2>"$tmp/bledy.txt" &&
        [[ -s "$tmp/mowa.wav" ]] &&
        "${ZD_SOX:-sox}" -R "$tmp/mowa.wav" -b 16 -e signed-integer "$tmp/gotowe.wav" \
            silence 1 0.02 -45d reverse silence 1 0.02 -45d reverse \
            pad 0.05 0.15 norm -1 2>>"$tmp/bledy.txt" &&
        [[ -s "$tmp/gotowe.wav" ]] &&
        mv -f -T -- "$tmp/gotowe.wav" "$cel"; then
        ok=1
    else
        sed 's/^/      /' -- "$tmp/bledy.txt" >&2 2>/dev/null || true
    fi
    rm -rf -- "$tmp"
    [[ $ok == 1 ]]
}
