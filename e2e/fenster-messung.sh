#!/usr/bin/env bash
# How fast the real window is under Wine, as ratios measured in one run: the median of the
# ratios of paired runs, beside the median times. The two sides of a pair run one after the
# other, and which one goes first alternates from pair to pair:
#   - the click on "Auswertung" to the verdict, for a 100,000,000-byte file in the page cache
#     and for a program of 184 KB, against the floor program (tests/wine/boden.cpp), which
#     makes only the calls the analysis requires: the reads of 10240 bytes and one message
#     check per block (the queue's state first, the cheapest that is legal) while reading and
#     again while searching;
#   - the click on "Korrigieren" to the result for the 184 KB program, against the floor
#     program's correction (a new file written and flushed, the program compared, two links
#     and removals, the folder flushed);
#   - the start of xelq.exe to its visible window, against a minimal Win32 program with one
#     window, started the same way.
# Both pinned to one CPU with the Wine server (where the round trips between program and server
# cost least) and free.
#
#   e2e/fenster-messung.sh [BUILD]   (default build/win32; Wine and DISPLAY set up, as by
#                                      scripts/tests.sh, or run scripts/leistung.sh)
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$wurzel/build/win32}" && pwd)
fern="$build/e2e/xelq-fern.exe"
boden="$build/e2e/boden.exe"
runden=${XELQ_RUNDEN:-11}
cpu=${XELQ_CPU:-$(( $(nproc) - 1 ))}

ordner=$(mktemp -d /tmp/xelq-leistung.XXXXXX)
gross=$ordner/GROSS.EXE
klein=$ordner/KLEIN.EXE
ausgabe=$ordner/ausgabe.txt
paare=$ordner/paare.txt
trap 'rm -rf "$ordner"; wineserver -k 2>/dev/null || true' EXIT
python3 - "$gross" "$klein" <<'PY'
import os, random, struct, sys
data = bytearray(os.urandom(100_000_000))
data[50_000_000:50_000_009] = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
open(sys.argv[1], "wb").write(data)
# A program of 184 KB as a DOS linker leaves it: an MZ header of 512 bytes, then code and
# data (here random bytes from a fixed seed) with the delay routine once.
groesse = 184 * 1024
zufall = random.Random(184)
prog = bytearray(zufall.getrandbits(8) for _ in range(groesse))
prog[0:32] = struct.pack("<2sHHHHHHHHHHHHH", b"MZ", groesse % 512, (groesse + 511) // 512, 0, 32,
                         0x100, 0xFFFF, 0, 0x200, 0, 0, 0, 0x1C, 0) + bytes(4)
prog[32:512] = bytes(480)
routine = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
prog[120_000:120_009] = routine
assert prog.count(routine[:5]) == 1
open(sys.argv[2], "wb").write(prog)
PY
cat "$gross" "$klein" > /dev/null
. "$wurzel/tests/pruefhilfen.sh"

# One measurement through the remote control; its answer goes through a file, as a program
# it starts inherits its output. With "gebunden" everything runs on one CPU. The text that the
# measured side shows at the end must match ERWARTET, or the figure would time a failure.
art=frei
messen() {
    local erwartet=$1 zeile
    shift
    if [ "$art" = gebunden ]; then
        taskset -c "$cpu" wine "$fern" "$@" > "$ausgabe"
    else
        wine "$fern" "$@" > "$ausgabe"
    fi
    zeile=$(tr -d '\r' < "$ausgabe" | head -1)
    if ! [[ "$(cut -f2 <<< "$zeile")" =~ $erwartet ]]; then
        echo "FAILED: $* showed: $zeile" >&2
        exit 1
    fi
    cut -f1 <<< "$zeile"
}
# The Wine server runs on the measured side: started anew, pinned or not.
server() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if [ "$art" = gebunden ]; then
        taskset -c "$cpu" wineserver -p
    else
        wineserver -p
    fi
    wine "$fern" zustand > /dev/null 2>&1 || true # the server is warm before the first run
}

# A fresh copy of the small program to correct, without a backup; made before the timing.
frisch() {
    rm -f "$ordner"/PROG*
    cp "$klein" "$ordner/PROG.EXE"
}
prog=$(windows "$ordner/PROG.EXE")
urteil='^Aktueller Divisor ist 55$'
korrigiert='^Programm korrigiert'
xelq_auswertung_gross() { messen "$urteil" messen-auswertung "$(windows "$gross")"; }
boden_auswertung_gross() { messen '^gefunden$' messen-boden "$(windows "$boden")" "$(windows "$gross")"; }
xelq_auswertung_klein() { messen "$urteil" messen-auswertung "$(windows "$klein")"; }
boden_auswertung_klein() { messen '^gefunden$' messen-boden "$(windows "$boden")" "$(windows "$klein")"; }
xelq_korrektur() { frisch; messen "$korrigiert" messen-korrektur "$prog" 220; }
boden_korrektur() { frisch; messen '^korrigiert$' messen-boden-korrektur "$(windows "$boden")" "$prog"; }
xelq_start() { messen '' messen-start "$(windows "$build/xelq.exe")" TXELQdelay; }
minimal_start() { messen '' messen-start "$(windows "$build/e2e/minimal.exe")" Minimal; }

# paar NAME XELQ BODEN ZIEL: runden pairs, the side that goes first alternating; prints the
# medians of both sides and the median of the per-pair ratios
paar() {
    local name=$1 x=$2 b=$3 ziel=$4 a c
    : > "$paare"
    for i in $(seq "$runden"); do
        if [ $((i % 2)) = 1 ]; then
            a=$($x)
            c=$($b)
        else
            c=$($b)
            a=$($x)
        fi
        echo "$a $c" >> "$paare"
    done
    printf '%-8s %-34s xelq %7.1f ms, yardstick %7.1f ms, ratio %.2f (target %s)\n' "$art" \
        "$name" "$(awk '{ print $1 }' "$paare" | median)" "$(awk '{ print $2 }' "$paare" | median)" \
        "$(awk '{ print $1 / $2 }' "$paare" | median)" "$ziel"
}

echo "medians of $runden paired runs, the first side alternating; pinned: program and Wine server on CPU $cpu"
for art in gebunden frei; do
    server
    paar "analysis, 100 MB / floor:" xelq_auswertung_gross boden_auswertung_gross "<= 1.0"
    paar "analysis, 184 KB / floor:" xelq_auswertung_klein boden_auswertung_klein "<= 1.5"
    paar "correction, 184 KB / floor:" xelq_korrektur boden_korrektur "measured"
    paar "start-up / minimal window:" xelq_start minimal_start "<= 1.2"
done
