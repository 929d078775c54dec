#!/usr/bin/env bash
# The companion against the least a program can do, as ratios measured in this one run, each
# the median of the ratios of paired runs (one of each side, the side that goes first
# alternating; a figure's pairs one after another, after one unmeasured run of each side),
# pinned to one CPU and free; every file in the page cache:
#   - one MZ program of 100,000,000 bytes: xelq-cli scan against bench/lesen.c, which only
#     opens, reads in 128 KB blocks and closes (target <= 1.15);
#   - 10,000 MZ programs of 100 KB (one in ten with the routine): xelq-cli scan -r against
#     bench/lesen.c, which only walks the tree (readdir, no links followed), opens, reads and
#     closes (target <= 1.2);
#   - 100,000 MZ programs of 4 KB: the same (target <= 1.3);
#   - 500 MZ programs of 100 KB with the routine, copied afresh and put on the disk before
#     each run: xelq-cli correct -r against bench/dauerhaft.c, which reads each file, writes a
#     copy with the two bytes changed to a new file, syncs it, renames twice without replacing
#     and syncs the folder (target <= 1.05); and in the same rounds bench/dauerhaft.c
#     --pruefend, which makes the companion's safety checks as well, with its system calls:
#     what of the ratio those checks take, and what is the companion's own work;
#   - the tree once more against bench/lesen_suchen.cpp, that walk with the engine's search of
#     each block: what of the ratio above the search itself takes, and what is the
#     companion's own work;
#   - grep -r -c and grep -c -aP for scale, against the same runs;
#   - the peak memory of scan -r over 10,000 and 100,000 files (target <= 8 MB, flat), and of
#     the 100 MB file against an empty one.
# The system calls per file of scan and of correct, counted by strace where it is installed.
#
#   bench/begleiter.sh [XELQ-CLI]   (default: the release build in build/bench)
#   XELQ_RUNDEN: paired runs per figure (7); XELQ_CPU: the CPU of the pinned runs; XELQ_PAARE:
#   a file that takes the times of every round as well.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$wurzel/build/bench/xelq-cli}
suchen=$(dirname "$cli")/bench/lesen_suchen
if [ ! -x "$cli" ] || [ ! -x "$suchen" ]; then
    cmake -S "$wurzel" -B "$wurzel/build/bench" -DCMAKE_BUILD_TYPE=Release -DXELQ_TESTS=OFF \
        -DXELQ_BENCH=ON >/dev/null
    cmake --build "$wurzel/build/bench" -j "$(nproc)" --target xelq-cli lesen_suchen >/dev/null
    suchen=$wurzel/build/bench/bench/lesen_suchen
fi
runden=${XELQ_RUNDEN:-7}
cpu=${XELQ_CPU:-$(( $(nproc) - 1 ))}
arbeit=$(mktemp -d /tmp/xelq-begleiter.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
lesen=$arbeit/lesen
dauerhaft=$arbeit/dauerhaft
cc -O2 -o "$lesen" "$wurzel/bench/lesen.c"
cc -O2 -o "$dauerhaft" "$wurzel/bench/dauerhaft.c"

python3 - "$arbeit" <<'PY'
import os, random, struct, sys
random.seed(1)
wurzel = sys.argv[1]
routine = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
# Every file an MZ program, as in a collection of DOS programs: its header (two paragraphs,
# execution at their end), then random bytes; bytes that are no program skip what only a
# program is looked at for.
def programm(groesse):
    daten = bytearray(random.randbytes(groesse))
    seiten = min((groesse + 511) // 512, 0xFFFF)  # a larger one carries the rest as overlay
    daten[0:28] = struct.pack("<2s13H", b"MZ", groesse % 512, seiten, 0, 2, 0, 0xFFFF, 0, 0x100,
                              0, 0, 0, 0x1C, 0)
    return daten
def baum(name, anzahl, je_ordner, groesse, jede):
    for i in range(anzahl):
        ordner = os.path.join(wurzel, name, "%03d" % (i // je_ordner))
        os.makedirs(ordner, exist_ok=True)
        daten = programm(groesse)
        if i % jede == 0:
            daten[1000:1009] = routine
        open(os.path.join(ordner, "P%06d.EXE" % i), "wb").write(daten)
baum("baum", 10000, 100, 100 * 1024, 10)
baum("klein", 100000, 1000, 4096, 10)
baum("korrektur", 500, 500, 100 * 1024, 1)
daten = programm(100_000_000)
daten[50_000_000:50_000_009] = routine
open(os.path.join(wurzel, "GROSS.EXE"), "wb").write(daten)
open(os.path.join(wurzel, "LEER.EXE"), "wb").close()
PY
# On the disk before anything is timed: else the system writes the 1.5 GB back some 30 seconds
# later, in the middle of the runs. Then every file in the page cache.
sync
find "$arbeit" -type f -exec cat {} + > /dev/null
baum=$arbeit/baum
klein=$arbeit/klein
gross=$arbeit/GROSS.EXE
muster=$(printf '\xF7\xD0\xF7\xD2\xB9')
pmuster='\xF7\xD0\xF7\xD2\xB9'

. "$wurzel/tests/pruefhilfen.sh"
. "$wurzel/bench/messhilfen.sh"
# A fresh copy of the programs to be corrected, on the disk before it is timed.
frisch() {
    rm -rf "$arbeit/$1"
    cp -a "$arbeit/korrektur" "$arbeit/$1"
    sync
}
# The companion's correct, the durable floor and the floor with the companion's checks, each on
# a fresh copy and each after a second in which the disk settles: the file system's journal
# makes a run that follows another at once pay for it. The one that goes first turns from
# round to round. One line "companion floor checked-floor".
korrekturpaar() {
    local art=$1 runde=$2 seite
    local -A t=()
    frisch kx
    frisch kd
    frisch kp
    for seite in $(printf 'x\nd\np\nx\nd\n' | sed -n "$((runde % 3 + 1)),+2p"); do
        sync
        sleep 1
        case $seite in
            x) t[x]=$(zeit "$art" "$cli" correct -r "$arbeit/kx") ;;
            d) t[d]=$(zeit "$art" "$dauerhaft" 1005 "$arbeit/kd/000") ;;
            p) t[p]=$(zeit "$art" "$dauerhaft" --pruefend 1005 "$arbeit/kp/000") ;;
        esac
    done
    for seite in kx kd kp; do
        [ -e "$arbeit/$seite/000/P000000_.EXE" ] ||
            { echo "a correction did not happen ($seite)" >&2; exit 1; }
    done
    echo "${t[x]} ${t[d]} ${t[p]}"
}

zeiten=$arbeit/zeiten
mkdir -p "$zeiten"
echo "medians of $runden paired runs; pinned: on CPU $cpu"
for art in gebunden frei; do
    figur gross $art "$cli" scan "$gross" -- "$lesen" "$gross"
    figur baum $art "$cli" scan -r "$baum" -- "$lesen" "$baum"
    figur baumsuche $art "$cli" scan -r "$baum" -- "$suchen" "$baum"
    figur suche $art "$suchen" "$baum" -- "$lesen" "$baum"
    figur klein $art "$cli" scan -r "$klein" -- "$lesen" "$klein"
    einzeln grepbaum $art env LC_ALL=C grep -r -c -a -F "$muster" "$baum"
    einzeln grepgross $art env LC_ALL=C grep -c -aP "$pmuster" "$gross"
    : > "$zeiten/korrektur"
    for runde in $(seq "$runden"); do
        korrekturpaar $art "$runde" >> "$zeiten/korrektur"
    done
    # The times of every round, in microseconds, where XELQ_PAARE names a file for them.
    if [ -n "${XELQ_PAARE:-}" ]; then
        for name in gross baum baumsuche suche klein korrektur grepbaum grepgross; do
            sed "s/^/$art $name /" "$zeiten/$name" >> "$XELQ_PAARE"
        done
    fi
    # The companion against a command timed on its own, run for run.
    gegen() { paste -d ' ' "$zeiten/$1" "$zeiten/$2" | awk '{ print $1 / $3 }' | median; }
    printf '%-8s 100 MB file:            xelq-cli %7s ms, bare reads %7s ms, ratio %.3f (target <= 1.15); grep -c -aP %s ms, ratio %.2f\n' \
        "$art" "$(ms gross 1)" "$(ms gross 2)" "$(quote gross)" "$(ms grepgross 1)" "$(gegen gross grepgross)"
    printf '%-8s 10,000 x 100 KB:        xelq-cli %7s ms, bare walk  %7s ms, ratio %.3f (target <= 1.2); grep -r -c %s ms, ratio %.2f\n' \
        "$art" "$(ms baum 1)" "$(ms baum 2)" "$(quote baum)" "$(ms grepbaum 1)" "$(gegen baum grepbaum)"
    printf '%-8s   the same tree:        walk with the search / bare walk %.3f; xelq-cli / walk with the search %.3f\n' \
        "$art" "$(quote suche)" "$(quote baumsuche)"
    printf '%-8s 100,000 x 4 KB:         xelq-cli %7s ms, bare walk  %7s ms, ratio %.3f (target <= 1.3)\n' \
        "$art" "$(ms klein 1)" "$(ms klein 2)" "$(quote klein)"
    printf '%-8s correct -r 500 x 100 KB: xelq-cli %7s ms, durable    %7s ms, ratio %.3f (target <= 1.05)\n' \
        "$art" "$(ms korrektur 1)" "$(ms korrektur 2)" "$(quote korrektur)"
    printf '%-8s   the same programs:    durable with the checks %s ms; it / durable %.3f; xelq-cli / it %.3f\n' \
        "$art" "$(ms korrektur 3)" "$(quote korrektur 3 2)" "$(quote korrektur 1 3)"
done

zehntausend=("$klein"/00?)
m10=$(spitze "$cli" scan -r "${zehntausend[@]}")
m100=$(spitze "$cli" scan -r "$klein")
printf 'scan -r memory: 10,000 files %d KB, 100,000 files %d KB (target <= 8192, flat)\n' "$m10" "$m100"
leer=$(spitze "$cli" scan "$arbeit/LEER.EXE")
voll=$(spitze "$cli" scan "$gross")
printf 'scan memory: 100 MB file %d KB, empty file %d KB\n' "$voll" "$leer"

if command -v strace > /dev/null; then
    # System calls per file: of a scan of 1,000 files of 4 KB, and of correcting 500 files,
    # less those of a run over nothing.
    aufrufe() { strace -f -c -o "$arbeit/zaehlung" "$@" > /dev/null; awk '$NF == "total" { print $4 }' "$arbeit/zaehlung"; }
    mkdir -p "$arbeit/nichts"
    grund=$(aufrufe "$cli" scan -r "$arbeit/nichts")
    scan=$(aufrufe "$cli" scan -r "$klein/000")
    frisch kx
    korr=$(aufrufe "$cli" correct -r "$arbeit/kx")
    boden=$(aufrufe "$lesen" "$klein/000")
    frisch kd
    bodenk=$(aufrufe "$dauerhaft" 1005 "$arbeit/kd/000")
    frisch kp
    bodenp=$(aufrufe "$dauerhaft" --pruefend 1005 "$arbeit/kp/000")
    printf 'system calls per file: scan %.1f (bare walk %.1f), correct %.1f (durable %.1f, with the checks %.1f)\n' \
        "$(verhaeltnis "($scan - $grund)" 1000)" "$(verhaeltnis "$boden" 1000)" \
        "$(verhaeltnis "($korr - $grund)" 500)" "$(verhaeltnis "$bodenk" 500)" \
        "$(verhaeltnis "$bodenp" 500)"
fi
