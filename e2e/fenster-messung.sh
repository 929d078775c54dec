#!/usr/bin/env bash
# How fast the real window is under Wine, as ratios measured in one run: the median of the
# ratios of paired runs (one of each side, in turn), beside the median times:
#   - the click on "Auswertung" to the verdict, for a 100,000,000-byte file in the page cache,
#     against the floor program (tests/wine/boden.cpp), which makes only the calls the
#     analysis requires: the reads of 10240 bytes and one message processing per block (the
#     plain PeekMessage loop) while reading and again while searching;
#   - the start of xelq.exe to its visible window, against a minimal Win32 program with one
#     window, started the same way.
# Both pinned to one CPU with the Wine server (where the round trips between program and server
# cost least) and free. Targets: analysis <= 0.9 x the floor, start-up <= 1.2 x minimal.
#
#   e2e/fenster-messung.sh [BUILD]   (default build/win32; Wine and DISPLAY set up, as by
#                                      scripts/tests.sh, or run scripts/leistung.sh)
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$wurzel/build/win32}" && pwd)
fern="$build/e2e/xelq-fern.exe"
runden=${XELQ_RUNDEN:-11}
cpu=${XELQ_CPU:-$(( $(nproc) - 1 ))}

datei=/tmp/xelq-leistung-100mb.exe
ausgabe=$(mktemp)
trap 'rm -f "$datei" "$ausgabe"; wineserver -k 2>/dev/null || true' EXIT
python3 - "$datei" <<'PY'
import os, sys
data = bytearray(os.urandom(100_000_000))
data[50_000_000:50_000_009] = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
open(sys.argv[1], "wb").write(data)
PY
cat "$datei" > /dev/null
. "$wurzel/tests/pruefhilfen.sh"

# One measurement through the remote control; its answer goes through a file, as a program
# it starts inherits its output. With "gebunden" everything runs on one CPU.
messen() {
    local art=$1
    shift
    if [ "$art" = gebunden ]; then
        taskset -c "$cpu" wine "$fern" "$@" > "$ausgabe"
    else
        wine "$fern" "$@" > "$ausgabe"
    fi
    tr -d '\r' < "$ausgabe" | head -1 | cut -f1
}
# The Wine server runs on the measured side: started anew, pinned or not.
server() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if [ "$1" = gebunden ]; then
        taskset -c "$cpu" wineserver -p
    else
        wineserver -p
    fi
    wine "$fern" zustand > /dev/null 2>&1 || true # the server is warm before the first run
}

zeile() { # art: medians of paired runs, printed and ratios
    local art=$1 x b s m
    server "$art"
    : > /tmp/xelq-paare.txt
    for _ in $(seq "$runden"); do
        x=$(messen "$art" messen-auswertung "$(windows "$datei")")
        b=$(messen "$art" messen-boden "$(windows "$build/e2e/boden.exe")" "$(windows "$datei")")
        s=$(messen "$art" messen-start "$(windows "$build/xelq.exe")" TXELQdelay)
        m=$(messen "$art" messen-start "$(windows "$build/e2e/minimal.exe")" Minimal)
        echo "$x $b $s $m" >> /tmp/xelq-paare.txt
    done
    local ax bx sx mx av sv
    ax=$(awk '{ print $1 }' /tmp/xelq-paare.txt | median)
    bx=$(awk '{ print $2 }' /tmp/xelq-paare.txt | median)
    sx=$(awk '{ print $3 }' /tmp/xelq-paare.txt | median)
    mx=$(awk '{ print $4 }' /tmp/xelq-paare.txt | median)
    av=$(awk '{ print $1 / $2 }' /tmp/xelq-paare.txt | median)
    sv=$(awk '{ print $3 / $4 }' /tmp/xelq-paare.txt | median)
    printf '%-8s analysis: xelq %7.1f ms, floor %7.1f ms, ratio %.2f (target <= 0.9)\n' \
        "$art" "$ax" "$bx" "$av"
    printf '%-8s start-up: xelq %7.1f ms, minimal %5.1f ms, ratio %.2f (target <= 1.2)\n' \
        "$art" "$sx" "$mx" "$sv"
    rm -f /tmp/xelq-paare.txt
}

echo "medians of $runden paired runs; pinned: program and Wine server on CPU $cpu"
zeile gebunden
zeile frei
