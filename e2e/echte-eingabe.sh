#!/usr/bin/env bash
# The real window with real input events: mouse clicks, typing and the tab key reach it
# through the X server (xdotool), as when a user works with it. On the way it takes
# screenshots into BUILD/bilder; with --bilder-erneuern it also puts them into docs/, so that
# the README shows what the window really shows (scripts/bilder.sh does that).
#
#   e2e/echte-eingabe.sh BUILD [--bilder-erneuern]
#       (BUILD: the Windows build folder; Wine and DISPLAY set up)
set -euo pipefail
e2e=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
dokumente=$(cd "$e2e/.." && pwd)/docs
erneuern=${2:-}
bilder="$build/bilder"
mkdir -p "$bilder"
fern="$build/e2e/xelq-fern.exe"

# A fixed folder, so that the screenshots come out the same each time; one run at a time.
exec 9> /tmp/xelq-spiele.lock
flock 9
arbeit=/tmp/xelq-spiele
rm -rf "$arbeit"
mkdir -p "$arbeit"
pid=
aufraeumen() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$arbeit"
}
trap aufraeumen EXIT
. "$e2e/../tests/pruefhilfen.sh"

# One line per control: name, available, x, y, width, height (on the screen), text.
zustand() { unter_wine "$arbeit/zustand.txt" "$fern" zustand; }
feld() { zustand | awk -F'\t' -v n="$1" -v f="$2" '$1 == n { print $f }'; }
# The middle of a control on the screen: "x y".
mitte() { zustand | awk -F'\t' -v n="$1" '$1 == n { print int($3 + $5 / 2), int($4 + $6 / 2) }'; }
klick() {
    local x y
    read -r x y < <(mitte "$1")
    xdotool mousemove "$x" "$y" click 1
}
tippen() { xdotool type --delay 15 "$1"; }
taste() { xdotool key --delay 30 "$@"; }
# Waits until a field's text satisfies a shell pattern.
warte_auf() {
    local text
    for _ in $(seq 75); do
        text=$(feld "$1" 7)
        # shellcheck disable=SC2053
        [[ $text == $2 ]] && return 0
        sleep 0.2
    done
    echo "   $1 shows: $text"
    return 1
}
# Retries a check for up to 15 s: the window answers in its own time on a busy machine.
bis() {
    for _ in $(seq 75); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}
# A screenshot of the screen's rectangle that holds the named windows.
foto() {
    local name=$1
    shift
    local rahmen
    rahmen=$(zustand | awk -F'\t' -v namen=" $* " 'index(namen, " " $1 " ") {
        if (!n++ || $3 < x0) x0 = $3; if (n == 1 || $4 < y0) y0 = $4
        if ($3 + $5 > x1) x1 = $3 + $5; if ($4 + $6 > y1) y1 = $4 + $6 }
        END { printf "%dx%d+%d+%d", x1 - x0, y1 - y0, x0, y0 }')
    import -window root png:- | convert - -crop "$rahmen" +repage -strip \
        -define png:exclude-chunks=date,time "$bilder/$name.png"
    echo "   screenshot $bilder/$name.png ($rahmen)"
    if [ "$erneuern" = --bilder-erneuern ]; then
        cp "$bilder/$name.png" "$dokumente/$name.png"
    fi
}

cp "$build/e2e/VERZOEG.EXE" "$arbeit/PROG.EXE"
cp "$build/e2e/VERZOEG.EXE" "$arbeit/ORIGINAL.EXE"

wine "$build/xelq.exe" &
pid=$!
pruefen "the window shows" "$(zustand >/dev/null; echo $?)"
startzustand() {
    [ "$(zustand | awk -F'\t' '$1 ~ /^(PName|Divisor|ErgLabel|Auswertung|Korrigier|Fokus)$/ { printf "%s=%s/%s;", $1, $2, $7 }')" \
        = "PName=1/;Auswertung=0/Auswertung;Korrigier=0/Korrigieren;ErgLabel=1/Ergebnis;Divisor=1/220;Fokus=PName/;" ]
}
pruefen "start: empty path, 220, Ergebnis, both buttons unavailable, focus in the path" \
    "$(bis startzustand; echo $?)"
foto start Form

echo "== typing the path, the tab key, a click on Auswertung"
klick PName
tippen "$(windows "$arbeit/PROG.EXE")"
taste Tab
getippt() { [ "$(feld PName 7)" = "$(windows "$arbeit/PROG.EXE")" ] && [ "$(feld Auswertung 2)" = 1 ]; }
pruefen "the path is typed and Auswertung available" "$(bis getippt; echo $?)"
fokus_weiter() { [ "$(feld Fokus 2)" = Auswertung ]; }
pruefen "the tab key moved the focus to Auswertung" "$(bis fokus_weiter; echo $?)"
klick Auswertung
pruefen "verdict" "$(warte_auf ErgLabel 'Aktueller Divisor ist 55'; echo $?)"
pruefen "Korrigieren available" "$([ "$(feld Korrigier 2)" = 1 ]; echo $?)"
foto urteil Form

echo "== the keyboard after the analysis"
# So short an analysis leaves the controls as they are: the focus stays where the click put it.
fokus_ist() { [ "$(feld Fokus 2)" = "$1" ]; }
pruefen "the focus is on Auswertung, which was clicked" "$(bis fokus_ist Auswertung; echo $?)"
taste Tab
pruefen "Tab: Korrigieren, now available" "$(bis fokus_ist Korrigier; echo $?)"

echo "== the divisor typed anew, a click on Korrigieren"
klick Divisor
taste End BackSpace BackSpace BackSpace BackSpace
tippen 220
klick Korrigier
pruefen "closing text" "$(warte_auf ErgLabel 'Programm korrigiert, alte Programm-Datei als *PROG_.EXE gesichert'; echo $?)"
pruefen "Korrigieren unavailable afterwards" "$([ "$(feld Korrigier 2)" = 0 ]; echo $?)"
echo "== the keyboard after the correction"
pruefen "Korrigieren, now unavailable, handed the focus on to the divisor" "$(bis fokus_ist Divisor; echo $?)"
taste Tab Tab Tab
pruefen "Tab Tab Tab: Öffnen, the path, Auswertung" "$(bis fokus_ist Auswertung; echo $?)"
taste Tab
pruefen "Tab: past Korrigieren to the divisor" "$(bis fokus_ist Divisor; echo $?)"
taste End
tippen 5
getippt_divisor() { [ "$(feld Divisor 7)" = 2205 ]; }
pruefen "typing lands in the field that has the focus" "$(bis getippt_divisor; echo $?)"
taste BackSpace
pruefen "the backup is the original" "$(cmp -s "$arbeit/ORIGINAL.EXE" "$arbeit/PROG_.EXE"; echo $?)"
unterschied=$(cmp -l "$arbeit/ORIGINAL.EXE" "$arbeit/PROG.EXE" | awk '{ print $2, $3 }' || true)
echo "   differing bytes (octal): $unterschied"
pruefen "the program differs in one byte only: 37 -> DC" "$([ "$unterschied" = "67 334" ]; echo $?)"
foto korrigiert Form

echo "== a file that is gone when Auswertung is pressed"
cp "$arbeit/ORIGINAL.EXE" "$arbeit/WEG.EXE"
klick PName
taste End shift+Home
tippen "$(windows "$arbeit/WEG.EXE")"
rm "$arbeit/WEG.EXE"
klick Auswertung
fehlertext() { [ "$(feld Fehlertext 2)" = "Datei nicht gefunden." ]; }
pruefen "the error box says so" "$(bis fehlertext; echo $?)"
pruefen "the main window takes no input meanwhile" "$([ "$(feld Form 2)" = 0 ]; echo $?)"
foto fehlerbox Form Fehlerbox
taste Return
wieder_bereit() {
    [ "$(feld Form 2)" = 1 ] && [ -z "$(feld Fehlerbox 1)" ] &&
        [ "$(feld ErgLabel 7)" = 'Programm-Datei einlesen ...' ]
}
pruefen "after OK the window is usable again" "$(bis wieder_bereit; echo $?)"
fokus_da() { [ -n "$(feld Fokus 2)" ]; }
pruefen "after the error box a control has the focus" "$(bis fokus_da; echo $?)"
vorher=$(feld Fokus 2)
taste Tab
fokus_weg() { [ -n "$(feld Fokus 2)" ] && [ "$(feld Fokus 2)" != "$vorher" ]; }
pruefen "and Tab moves it on" "$(bis fokus_weg; echo $?)"

echo "== clicks during a long analysis, sent before Wine has made a message of them"
# The window checks for input at every block it reads and searches; the clicks below reach
# the X server while the analysis runs, so only such a check can turn them into messages.
# The one into the divisor moves the focus; those on Öffnen and Auswertung, unavailable while
# the analysis runs, do nothing, then or later.
truncate -s 100000000 "$arbeit/GROSS.EXE"
dd if="$arbeit/ORIGINAL.EXE" of="$arbeit/GROSS.EXE" conv=notrunc status=none
read -r dx dy < <(mitte Divisor)
read -r ox oy < <(mitte BitBtn3)
read -r ax ay < <(mitte Auswertung)
klick PName
taste End shift+Home
tippen "$(windows "$arbeit/GROSS.EXE")"
wine "$fern" fokus-abwarten Divisor > "$arbeit/fokus.txt" &
fokus_pid=$!
klick Auswertung
xdotool sleep 0.2 mousemove "$dx" "$dy" click 1 sleep 0.1 mousemove "$ox" "$oy" click 1 \
    mousemove "$ax" "$ay" click 1
set +e
wait "$fokus_pid"
set -e
waehrenddessen=$(tr -d '\r' < "$arbeit/fokus.txt" | cut -f3)
echo "   the result line when the focus moved: $waehrenddessen"
pruefen "the click moved the focus while the analysis still ran" \
    "$([[ $waehrenddessen == 'Programm-Datei einlesen ... '* || $waehrenddessen == 'Programm-Datei durchsuchen ...' ]]; echo $?)"
pruefen "and the analysis went on to its verdict" "$(warte_auf ErgLabel 'Aktueller Divisor ist 55'; echo $?)"
nichts_danach() {
    for _ in $(seq 5); do
        [ -z "$(feld Fehlerbox 1)" ] && [ "$(feld ErgLabel 7)" = 'Aktueller Divisor ist 55' ] || return 1
        sleep 0.2
    done
}
pruefen "the clicks on Öffnen and Auswertung opened no dialog and started no analysis" \
    "$(nichts_danach; echo $?)"

echo "== closing with Alt+F4"
klick Label1
taste alt+F4
set +e
wait "$pid"
rc=$?
set -e
pid=
pruefen "exit code 0" "$([ $rc = 0 ]; echo $?)"

echo "== the window at 96, 120 and 144 pixels per inch"
# The density is read when a program starts; the prefix is set back to 120 at the end.
dichte() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
trap 'dichte 120; aufraeumen' EXIT
breiten=
for d in 96 120 144; do
    dichte "$d"
    wine "$build/xelq.exe" &
    pid=$!
    pruefen "$d dpi: the start state" "$(bis startzustand; echo $?)"
    breiten="$breiten $(feld Form 5)"
    foto "dpi-$d" Form
    wine "$fern" schliessen >/dev/null || true
    wait "$pid" || true
    pid=
done
echo "   widths of the window:$breiten"
pruefen "the window grows with the density" \
    "$(read -r a b c <<<"$breiten" && [ "$a" -lt "$b" ] && [ "$b" -lt "$c" ]; echo $?)"
dichte 120
exit $fehler
