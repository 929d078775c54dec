#!/usr/bin/env bash
# The companion against the standard tools, as ratios measured in one run, each the median of
# the ratios of paired runs (one of each side, in turn), pinned to one CPU and free:
#   - a collection of 10,000 files of 100 KB (1 GB, one in ten with the routine) in the page
#     cache: xelq-cli scan -r against grep -r -c of the pattern;
#   - one file of 100,000,000 random bytes in the page cache: xelq-cli scan against
#     grep -c -aP of the pattern, and cat > /dev/null for scale;
#   - the peak memory of scanning that file against scanning an empty file.
# Targets: tree <= 1.0, file <= 1.0, memory <= 2 MB above the empty scan.
#
#   bench/begleiter.sh [XELQ-CLI]   (default: the release build in build/bench)
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$wurzel/build/bench/xelq-cli}
if [ ! -x "$cli" ]; then
    cmake -S "$wurzel" -B "$wurzel/build/bench" -DCMAKE_BUILD_TYPE=Release -DXELQ_TESTS=OFF \
        -DXELQ_BENCH=ON >/dev/null
    cmake --build "$wurzel/build/bench" -j "$(nproc)" --target xelq-cli >/dev/null
fi
runden=${XELQ_RUNDEN:-7}
cpu=${XELQ_CPU:-$(( $(nproc) - 1 ))}
arbeit=$(mktemp -d /tmp/xelq-begleiter.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT

python3 - "$arbeit" <<'PY'
import os, random, sys
random.seed(1)
wurzel = sys.argv[1]
for i in range(10000):
    ordner = os.path.join(wurzel, "baum", "%02d" % (i // 100))
    os.makedirs(ordner, exist_ok=True)
    daten = bytearray(random.randbytes(100 * 1024))
    if i % 10 == 0:  # one in ten carries the routine
        daten[5000:5009] = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
    open(os.path.join(ordner, "P%05d.EXE" % i), "wb").write(daten)
daten = bytearray(random.randbytes(100_000_000))
daten[50_000_000:50_000_009] = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
open(os.path.join(wurzel, "GROSS.EXE"), "wb").write(daten)
open(os.path.join(wurzel, "LEER.EXE"), "wb").close()
PY
find "$arbeit" -type f -exec cat {} + > /dev/null
baum=$arbeit/baum
gross=$arbeit/GROSS.EXE
muster=$(printf '\xF7\xD0\xF7\xD2\xB9')
pmuster='\xF7\xD0\xF7\xD2\xB9'

. "$wurzel/tests/pruefhilfen.sh"
# Microseconds of one run of the command; with "gebunden" on one CPU.
zeit() {
    local art=$1 von bis
    shift
    [ "$art" = gebunden ] && set -- taskset -c "$cpu" "$@"
    von=$(date +%s%N)
    "$@" > /dev/null || true
    bis=$(date +%s%N)
    echo $(( (bis - von) / 1000 ))
}
# Peak resident memory in KB of one run.
spitze() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}
verhaeltnis() { echo "$1 / $2" | bc -l; }

echo "medians of $runden paired runs; pinned: on CPU $cpu"
for art in gebunden frei; do
    : > "$arbeit/paare"
    for _ in $(seq "$runden"); do
        echo "$(zeit $art "$cli" scan -r "$baum") $(zeit $art env LC_ALL=C grep -r -c -a -F "$muster" "$baum")" \
            "$(zeit $art "$cli" scan "$gross") $(zeit $art env LC_ALL=C grep -c -aP "$pmuster" "$gross")" \
            "$(zeit $art cat "$gross")" >> "$arbeit/paare"
    done
    spalte() { awk -v s="$1" '{ print $s }' "$arbeit/paare" | median; }
    quote() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$arbeit/paare" | median; }
    bx=$(spalte 1) bg=$(spalte 2) gx=$(spalte 3) gg=$(spalte 4) gc=$(spalte 5)
    printf '%-8s tree of 10,000 files: xelq-cli %6.1f ms, grep -r -c %6.1f ms, ratio %.2f (target <= 1.0)\n' \
        "$art" "$(verhaeltnis "$bx" 1000)" "$(verhaeltnis "$bg" 1000)" "$(quote 1 2)"
    printf '%-8s 100 MB file:          xelq-cli %6.1f ms, grep -c -aP %6.1f ms, ratio %.2f (target <= 1.0); cat %.1f ms\n' \
        "$art" "$(verhaeltnis "$gx" 1000)" "$(verhaeltnis "$gg" 1000)" "$(quote 3 4)" \
        "$(verhaeltnis "$gc" 1000)"
done
leer=$(spitze "$cli" scan "$arbeit/LEER.EXE")
voll=$(spitze "$cli" scan "$gross")
printf 'scan memory: 100 MB file %d KB, empty file %d KB: %d KB above the empty scan (target <= 2048)\n' \
    "$voll" "$leer" $(( voll - leer ))
