#!/usr/bin/env bash
# The companion on what a real collection holds, as ratios measured in this one run, each the
# median of the ratios of paired runs (the side that goes first alternating, a figure's pairs
# one after another after one unmeasured pair), pinned to one CPU unless said; every file in
# the page cache. The bare floor is bench/lesen.c (walk, open, read in 128 KB blocks, close);
# ripgrep counts every match of the pattern and so reads every file to its end.
#   - the collection of ../shared/fixtures/sammlung (programs, LZEXE-packed ones, data and
#     text beside them) copied 60 times: scan -r against the bare walk (target <= 1.3) and
#     against ripgrep with one thread (target <= 1.0);
#   - the same tree on 4 CPUs (all there are, if fewer): scan -r with its default threads
#     against ripgrep with as many (target <= 0.8);
#   - the same tree after correct -r, a backup beside every corrected program: scan -r
#     against the bare walk (target <= 1.3);
#   - one MZ program of 1, 4 and 16 MB: scan against the bare reads (target <= 1.3 each);
#   - the peak memory of scan of the 16 MB program above that of an empty file (<= 6 MB);
#   - restore -r of 4,000 corrected programs in one folder against 2,000 (target <= 2.2);
#   - scan -r --json against scan -r of the collection (target <= 1.1).
#
#   bench/sammlung.sh [XELQ-CLI]   (default: the release build in build/bench)
#   XELQ_RUNDEN: paired runs per figure (7); XELQ_CPU: the CPU of the pinned runs.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$wurzel/build/bench/xelq-cli}
sammlung=$wurzel/../shared/fixtures/sammlung
warten=$wurzel/../shared/fixtures/warten/PENDU.EXE
if [ ! -d "$sammlung" ] || [ ! -f "$warten" ]; then
    echo "skipped: the real collection ../shared/fixtures is not there"
    exit 0
fi
if ! command -v rg > /dev/null; then
    echo "skipped: ripgrep (Debian's ripgrep) is not installed"
    exit 0
fi
if [ ! -x "$cli" ]; then
    cmake -S "$wurzel" -B "$wurzel/build/bench" -DCMAKE_BUILD_TYPE=Release -DXELQ_TESTS=OFF \
        -DXELQ_BENCH=ON >/dev/null
    cmake --build "$wurzel/build/bench" -j "$(nproc)" --target xelq-cli >/dev/null
fi
runden=${XELQ_RUNDEN:-7}
cpu=${XELQ_CPU:-$(( $(nproc) - 1 ))}
anzahl_kerne=$(( $(nproc) < 4 ? $(nproc) : 4 ))
kerne=$(( cpu + 1 - anzahl_kerne ))-$cpu
arbeit=$(mktemp -d /tmp/xelq-sammlung.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
lesen=$arbeit/lesen
cc -O2 -o "$lesen" "$wurzel/bench/lesen.c"
# One thread where the companion has the choice.
ein=()
"$cli" --help | grep -q -- '--threads' && ein=(-j1)

baum=$arbeit/sammlung
for i in $(seq -w 0 59); do
    mkdir -p "$baum/K$i"
    cp -r "$sammlung"/. "$baum/K$i/"
done
chmod -R u+w "$baum"
cp -a "$baum" "$arbeit/korrigiert"
"$cli" correct -r "$arbeit/korrigiert" > /dev/null || true
python3 - "$arbeit" <<'PY'
import os, random, struct, sys
random.seed(1)
routine = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
for mb in (1, 4, 16):
    groesse = mb * 1024 * 1024
    daten = bytearray(random.randbytes(groesse))
    daten[0:28] = struct.pack("<2s13H", b"MZ", groesse % 512, min((groesse + 511) // 512, 0xFFFF),
                              0, 2, 0, 0xFFFF, 0, 0x100, 0, 0, 0, 0x1C, 0)
    daten[groesse // 2:groesse // 2 + len(routine)] = routine
    open(os.path.join(sys.argv[1], "P%dMB.EXE" % mb), "wb").write(daten)
open(os.path.join(sys.argv[1], "LEER.EXE"), "wb").close()
PY
# The folders of corrected programs that restore -r takes back, copied afresh for every run.
for n in 4000 2000; do
    mkdir -p "$arbeit/r$n"
    for i in $(seq -w 0 $((n - 1))); do cp "$warten" "$arbeit/r$n/P$i.EXE"; done
    chmod u+w "$arbeit/r$n"/*
    "$cli" correct -r "$arbeit/r$n" > /dev/null
done
sync
find "$arbeit" -type f -exec cat {} + > /dev/null

. "$wurzel/tests/pruefhilfen.sh"
. "$wurzel/bench/messhilfen.sh"
zeiten=$arbeit/zeiten
mkdir -p "$zeiten"
rg_zaehlen=(rg -a --no-unicode -c '(?-u)\xF7\xD0\xF7\xD2\xB9')

echo "medians of $runden paired runs; pinned: on CPU $cpu, $anzahl_kerne CPUs: $kerne"
figur sammlung gebunden "$cli" scan -r "${ein[@]}" "$baum" -- "$lesen" "$baum"
figur rg gebunden "$cli" scan -r "${ein[@]}" "$baum" -- "${rg_zaehlen[@]}" -j1 "$baum"
figur rgkerne kerne "$cli" scan -r "$baum" -- "${rg_zaehlen[@]}" -j "$anzahl_kerne" "$baum"
figur korrigiert gebunden "$cli" scan -r "${ein[@]}" "$arbeit/korrigiert" -- "$lesen" "$arbeit/korrigiert"
for mb in 1 4 16; do
    figur "p$mb" gebunden "$cli" scan "$arbeit/P${mb}MB.EXE" -- "$lesen" "$arbeit/P${mb}MB.EXE"
done
figur json gebunden "$cli" scan -r --json "${ein[@]}" "$baum" -- "$cli" scan -r "${ein[@]}" "$baum"
# restore -r of a fresh copy of each folder, the larger and the smaller one alternating.
: > "$zeiten/restore"
for runde in $(seq 0 "$runden"); do
    for n in 4000 2000; do
        rm -rf "$arbeit/w$n"
        cp -a "$arbeit/r$n" "$arbeit/w$n"
    done
    sync
    if [ $((runde % 2)) -eq 0 ]; then
        a=$(zeit gebunden "$cli" restore -r "${ein[@]}" "$arbeit/w4000")
        b=$(zeit gebunden "$cli" restore -r "${ein[@]}" "$arbeit/w2000")
    else
        b=$(zeit gebunden "$cli" restore -r "${ein[@]}" "$arbeit/w2000")
        a=$(zeit gebunden "$cli" restore -r "${ein[@]}" "$arbeit/w4000")
    fi
    [ -e "$arbeit/w4000/P0000_.EXE" ] && { echo "restore -r undid nothing" >&2; exit 1; }
    [ "$runde" -gt 0 ] && echo "$a $b" >> "$zeiten/restore"
done
leer=$(spitze "$cli" scan "$arbeit/LEER.EXE")
voll=$(spitze "$cli" scan "$arbeit/P16MB.EXE")

zeile() { printf '%-44s xelq-cli %8s ms, %-16s %8s ms, ratio %.3f (target %s)\n' "$@"; }
dateien=$(find "$baum" -type f | wc -l)
zeile "collection, $dateien files, one thread:" "$(ms sammlung 1)" "bare walk" "$(ms sammlung 2)" "$(quote sammlung)" "<= 1.3"
zeile "  the same:" "$(ms rg 1)" "ripgrep -j1" "$(ms rg 2)" "$(quote rg)" "<= 1.0"
zeile "  on $anzahl_kerne CPUs, default threads:" "$(ms rgkerne 1)" "ripgrep -j$anzahl_kerne" "$(ms rgkerne 2)" "$(quote rgkerne)" "<= 0.8"
zeile "after correct -r, with the backups:" "$(ms korrigiert 1)" "bare walk" "$(ms korrigiert 2)" "$(quote korrigiert)" "<= 1.3"
for mb in 1 4 16; do
    zeile "one program of $mb MB:" "$(ms "p$mb" 1)" "bare reads" "$(ms "p$mb" 2)" "$(quote "p$mb")" "<= 1.3"
done
zeile "scan -r --json / scan -r:" "$(ms json 1)" "text" "$(ms json 2)" "$(quote json)" "<= 1.1"
zeile "restore -r, 4,000 / 2,000 in one folder:" "$(ms restore 1)" "2,000" "$(ms restore 2)" "$(quote restore)" "<= 2.2"
printf 'memory of scan of the 16 MB program above an empty file: %d KB (target <= 6144)\n' $((voll - leer))
