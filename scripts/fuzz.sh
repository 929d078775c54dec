#!/usr/bin/env bash
# Fuzzes the LZEXE decoder with libFuzzer from Debian's clang, for SEKUNDEN seconds (default 60),
# seeded with the real packed programs and with the test programs packed by the test packer.
# The test command runs a seeded randomized driver of its own for a few seconds instead.
#
#   scripts/fuzz.sh [SEKUNDEN]
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"
sekunden=${1:-60}
command -v clang++ >/dev/null || { echo "clang++ missing: apt-get install clang"; exit 1; }
scripts/bauen.sh --mit-pruefung > /dev/null
ziel=build/fuzz
mkdir -p "$ziel/saat" "$ziel/korpus"
clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -I. -Iplattform/rtl -Itests \
    tests/lzexe_fuzz.cpp tests/mz_programm.cpp engine/lzexe.cpp plattform/rtl/text.cpp \
    plattform/rtl/zeichen.cpp -o "$ziel/lzexe_fuzz"
fixturen=${XELQ_FIXTUREN:-$wurzel/../shared/fixtures}/lzexe
[ -d "$fixturen" ] && cp "$fixturen"/*.EXE "$ziel/saat/" && chmod u+w "$ziel/saat"/*.EXE
for p in VERZOEG RELOZ; do
    build/linux-pruefung/e2e/lzexe-werkzeug packen build/linux-pruefung/e2e/$p.EXE "$ziel/saat/$p.LZ.EXE" \
        "$fixturen/LODERUN.EXE" 2>/dev/null || true
done
"$ziel/lzexe_fuzz" -max_total_time="$sekunden" "$ziel/korpus" "$ziel/saat" 2>&1 | tail -5
