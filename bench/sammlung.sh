#!/usr/bin/env bash
# Scanning a collection: 10,000 files of 100 KB (1 GB) in the page cache, xelq-cli scan -r
# against grep -r -c of the pattern over the same tree, in one run. Target: <= 1.5.
#
#   bench/sammlung.sh [XELQ-CLI]   (default: the release build in build/bench)
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$wurzel/build/bench/xelq-cli}
if [ ! -x "$cli" ]; then
    cmake -S "$wurzel" -B "$wurzel/build/bench" -DCMAKE_BUILD_TYPE=Release -DXELQ_TESTS=OFF \
        -DXELQ_BENCH=ON >/dev/null
    cmake --build "$wurzel/build/bench" -j "$(nproc)" --target xelq-cli >/dev/null
fi
baum=/tmp/xelq-sammlung
runden=${XELQ_RUNDEN:-3}
trap 'rm -rf "$baum"' EXIT
rm -rf "$baum"
python3 - "$baum" <<'PY'
import os, random, sys
random.seed(1)
wurzel = sys.argv[1]
for i in range(10000):
    ordner = os.path.join(wurzel, "%02d" % (i // 100))
    os.makedirs(ordner, exist_ok=True)
    daten = bytearray(random.randbytes(100 * 1024))
    if i % 10 == 0:  # one in ten carries the routine
        daten[5000:5009] = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
    open(os.path.join(ordner, "P%05d.EXE" % i), "wb").write(daten)
PY
find "$baum" -type f -exec cat {} + > /dev/null
muster=$(printf '\xF7\xD0\xF7\xD2\xB9')
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
zeit() { local von bis; von=$(date +%s%N); "$@" > /dev/null || true; bis=$(date +%s%N); echo $(( (bis - von) / 1000000 )); }
xelq_ms=$(for _ in $(seq "$runden"); do zeit "$cli" scan -r "$baum"; done | median)
grep_ms=$(for _ in $(seq "$runden"); do zeit env LC_ALL=C grep -r -c -a -F "$muster" "$baum"; done | median)
echo "scan of 10,000 files of 100 KB: xelq-cli $xelq_ms ms, grep -r -c $grep_ms ms"
printf 'xelq-cli / grep:  %.2f (target <= 1.5)\n' "$(echo "$xelq_ms / $grep_ms" | bc -l)"
