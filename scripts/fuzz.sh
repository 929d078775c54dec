#!/usr/bin/env bash
# Fuzzes with libFuzzer from Debian's clang, for SEKUNDEN seconds each (default 60):
# - lzexe: the LZEXE decoder, seeded with the real packed programs and with the test programs
#   packed by the test packer;
# - fat: the FAT image reader, seeded with small images made by mkfs.fat and mtools from them.
# The test command runs a seeded randomized driver of its own for a few seconds instead.
#
#   scripts/fuzz.sh [SEKUNDEN] [lzexe|fat ...]
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"
sekunden=${1:-60}
shift || true
ziele=("$@")
[ ${#ziele[@]} -gt 0 ] || ziele=(lzexe fat)
command -v clang++ >/dev/null || { echo "clang++ missing: apt-get install clang"; exit 1; }
scripts/bauen.sh --mit-pruefung > /dev/null
fixturen=${XELQ_FIXTUREN:-$wurzel/../shared/fixtures}

lzexe() {
    local ziel=build/fuzz
    mkdir -p "$ziel/saat" "$ziel/korpus"
    clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -I. -Iplattform/rtl -Itests \
        tests/lzexe_fuzz.cpp tests/mz_programm.cpp engine/lzexe.cpp plattform/rtl/text.cpp \
        plattform/rtl/zeichen.cpp -o "$ziel/lzexe_fuzz"
    [ -d "$fixturen/lzexe" ] && cp "$fixturen/lzexe"/*.EXE "$ziel/saat/" && chmod u+w "$ziel/saat"/*.EXE
    for p in VERZOEG RELOZ; do
        build/linux-pruefung/e2e/lzexe-werkzeug packen build/linux-pruefung/e2e/$p.EXE "$ziel/saat/$p.LZ.EXE" \
            "$fixturen/lzexe/LODERUN.EXE" 2>/dev/null || true
    done
    "$ziel/lzexe_fuzz" -max_total_time="$sekunden" "$ziel/korpus" "$ziel/saat" 2>&1 | tail -5
}

fat() {
    local ziel=build/fuzz-fat
    mkdir -p "$ziel/saat" "$ziel/korpus"
    clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -Ibehaelter -Iplattform/rtl \
        tests/fat_fuzz.cpp behaelter/*.cpp plattform/rtl/text.cpp plattform/rtl/zeichen.cpp \
        -o "$ziel/fat_fuzz"
    # Small images, so that the mutations meet their structures: a FAT12 volume of 64 kB with
    # a folder, a long name and a file in two pieces, and one of FAT16.
    command -v mkfs.fat >/dev/null && command -v mcopy >/dev/null || {
        echo "mkfs.fat or mcopy missing: apt-get install dosfstools mtools"; exit 1; }
    export MTOOLS_SKIP_CHECK=1
    local teil=$ziel/teil a=$ziel/saat/fat12.img b=$ziel/saat/fat16.img
    rm -f "$a" "$b"
    mkfs.fat -C -F 12 -r 16 "$a" 64 >/dev/null
    head -c 3000 /dev/urandom >"$teil" && mcopy -i "$a" "$teil" ::A.DAT && mcopy -i "$a" "$teil" ::B.DAT
    mmd -i "$a" ::SPIELE && mdel -i "$a" ::A.DAT
    head -c 9000 /dev/urandom >"$teil" && mcopy -i "$a" "$teil" '::SPIELE/Langer Name.exe'
    mkfs.fat -C -F 16 -s 1 -r 16 "$b" 2100 >/dev/null
    mmd -i "$b" ::SPIELE ::SPIELE/TIEF && mcopy -i "$b" "$teil" ::SPIELE/TIEF/PROG.EXE
    [ -d "$fixturen/lzexe" ] && mcopy -i "$a" "$fixturen/lzexe/SETDFLT.EXE" ::SPIELE
    rm -f "$teil"
    "$ziel/fat_fuzz" -max_len=2200000 -max_total_time="$sekunden" "$ziel/korpus" "$ziel/saat" 2>&1 | tail -5
}

for z in "${ziele[@]}"; do
    case $z in
    lzexe | fat) echo "== $z"; "$z" ;;
    *) echo "unknown target: $z (lzexe, fat)"; exit 1 ;;
    esac
done
