#!/usr/bin/env bash
# Every performance figure as a ratio measured in this one run, pinned to one CPU and free:
# the engine against its bare block loops (native release build), the companion against bare C
# programs that only walk and read, and that only write durably (bench/begleiter.sh), on the
# programs of a real collection against the bare walk and ripgrep (bench/sammlung.sh), and the
# real window under Wine against the floor program and a minimal window. Each
# ratio is the median of the ratios of paired runs, the side that goes first alternating.
#   scripts/leistung.sh        (XELQ_RUNDEN: paired runs per figure, default 11 for the window, 7 for the companion)
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"
# The figures of the last run, beside the page that explains them (docs/leistung.md).
exec > >(tee "$wurzel/docs/leistung-lauf.txt") 2>&1
scripts/pakete.sh
scripts/bauen.sh --nur-windows >/dev/null
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DXELQ_TESTS=OFF -DXELQ_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)" >/dev/null
cpu=${XELQ_CPU:-$(( $(nproc) - 1 ))}
export XELQ_CPU=$cpu

echo "== the engine, native (Google Benchmark; pinned to CPU $cpu, then free)"
kennzahlen() { grep -E '^(medians|analysis /|write-back[ ,]|peak)' | sed "s/^/$1  /"; }
taskset -c "$cpu" build/bench/bench/xelq_bench 2>/dev/null | kennzahlen gebunden
build/bench/bench/xelq_bench 2>/dev/null | kennzahlen "frei    "

echo "== the companion"
bench/begleiter.sh build/bench/xelq-cli

echo "== the companion on a real collection"
bench/sammlung.sh build/bench/xelq-cli

echo "== the window under Wine"
source scripts/wine-umgebung.sh
source scripts/xvfb.sh
e2e/fenster-messung.sh build/win32
