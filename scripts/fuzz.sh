#!/usr/bin/env bash
# Fuzzes with libFuzzer from Debian's clang, for SEKUNDEN seconds each (default 60):
# - lzexe: the LZEXE decoder, seeded with the real packed programs and with the test programs
#   packed by the test packer;
# - zip: the ZIP library, seeded with archives that zip and Python's zipfile make of the real
#   programs;
# - fat: the FAT image reader, seeded with small images made by mkfs.fat and mtools from them,
#   one of them behind a master boot record.
# The test command runs seeded randomized drivers of its own for a few seconds instead.
#
#   scripts/fuzz.sh [SEKUNDEN] [lzexe|zip|fat ...]
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"
sekunden=${1:-60}
shift || true
ziele=("$@")
[ ${#ziele[@]} -gt 0 ] || ziele=(lzexe zip fat)
command -v clang++ >/dev/null || { echo "clang++ missing: apt-get install clang"; exit 1; }
scripts/bauen.sh --mit-pruefung > /dev/null
fixturen=${XELQ_FIXTUREN:-$wurzel/../shared/fixtures}
flags=(-std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -I. -Iplattform/rtl -Itests)

lzexe() {
    local ziel=build/fuzz
    mkdir -p "$ziel/saat" "$ziel/korpus"
    clang++ "${flags[@]}" -Iengine tests/lzexe_fuzz.cpp tests/mz_programm.cpp engine/lzexe.cpp \
        plattform/rtl/text.cpp plattform/rtl/zeichen.cpp -o "$ziel/lzexe_fuzz"
    [ -d "$fixturen/lzexe" ] && cp "$fixturen/lzexe"/*.EXE "$ziel/saat/" && chmod u+w "$ziel/saat"/*.EXE
    for p in VERZOEG RELOZ; do
        build/linux-pruefung/e2e/lzexe-werkzeug packen build/linux-pruefung/e2e/$p.EXE "$ziel/saat/$p.LZ.EXE" \
            "$fixturen/lzexe/LODERUN.EXE" 2>/dev/null || true
    done
    "$ziel/lzexe_fuzz" -max_total_time="$sekunden" "$ziel/korpus" "$ziel/saat" 2>&1 | tail -5
}

zip_ziel() {
    local ziel=build/fuzz-zip
    rm -rf "$ziel/saat"
    mkdir -p "$ziel/saat" "$ziel/korpus"
    clang++ "${flags[@]}" -Ibehaelter tests/zip_fuzz.cpp tests/zip_eingabe.cpp behaelter/zip_*.cpp \
        plattform/rtl/text.cpp plattform/rtl/zeichen.cpp -lz -o "$ziel/zip_fuzz"
    # Small archives of every form the tests know: short members keep the fuzzer fast.
    local arbeit programm
    arbeit=$(mktemp -d)
    # Expanded now: the function's variable is gone when the script ends.
    trap "rm -rf '$arbeit'" EXIT
    printf 'Spiele\r\n' > "$arbeit/LIESMICH.TXT"
    programm="$fixturen/lzexe/SETDFLT.EXE"
    [ -f "$programm" ] || programm=build/linux-pruefung/e2e/VERZOEG.EXE
    cp "$programm" "$arbeit/P.EXE" && chmod u+w "$arbeit/P.EXE"
    (
        cd "$arbeit"
        zip -q -0 "$wurzel/$ziel/saat/gespeichert.zip" LIESMICH.TXT P.EXE
        zip -q "$wurzel/$ziel/saat/deflate.zip" LIESMICH.TXT P.EXE
        zip -q -fd "$wurzel/$ziel/saat/deskriptor.zip" LIESMICH.TXT P.EXE
        zip -q -fz "$wurzel/$ziel/saat/zip64.zip" LIESMICH.TXT P.EXE
        zip -q - - < LIESMICH.TXT | cat > "$wurzel/$ziel/saat/strom.zip"
        cat P.EXE "$wurzel/$ziel/saat/gespeichert.zip" > "$wurzel/$ziel/saat/sfx.exe"
        # One part as zip -s writes it (the spanning mark first), and a js-dos bundle.
        zip -q -s 64k "$wurzel/$ziel/saat/geteilt.zip" LIESMICH.TXT P.EXE
        mkdir .jsdos && printf '[cpu]\ncycles=fixed 3000\n' > .jsdos/dosbox.conf
        zip -q -r "$wurzel/$ziel/saat/spiel.jsdos" .jsdos P.EXE
        python3 "$wurzel/tests/zip_bauen.py" ohne-signatur "$wurzel/$ziel/saat/ohne-signatur.zip" \
            LIESMICH.TXT P.EXE
        python3 "$wurzel/tests/zip_bauen.py" zipfile "$wurzel/$ziel/saat/zipfile.zip" deflated \
            Kommentar LIESMICH.TXT P.EXE
    )
    "$ziel/zip_fuzz" -max_total_time="$sekunden" "$ziel/korpus" "$ziel/saat" 2>&1 | tail -5
}

fat() {
    local ziel=build/fuzz-fat
    mkdir -p "$ziel/saat" "$ziel/korpus"
    clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -Ibehaelter -Iplattform/rtl \
        tests/fat_fuzz.cpp behaelter/fat_*.cpp plattform/rtl/text.cpp plattform/rtl/zeichen.cpp \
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
    # A hard disk: a master boot record whose one entry, of type 06, holds the FAT16 volume.
    python3 - "$b" "$ziel/saat/platte.img" <<'PY'
import sys
volume = open(sys.argv[1], "rb").read()
mbr = bytearray(512)
mbr[446] = 0x80
mbr[450] = 0x06
mbr[454:458] = (1).to_bytes(4, "little")
mbr[458:462] = (len(volume) // 512).to_bytes(4, "little")
mbr[510:512] = b"\x55\xaa"
open(sys.argv[2], "wb").write(bytes(mbr) + volume)
PY
    rm -f "$teil"
    "$ziel/fat_fuzz" -max_len=2200000 -max_total_time="$sekunden" "$ziel/korpus" "$ziel/saat" 2>&1 | tail -5
}

for z in "${ziele[@]}"; do
    case $z in
    lzexe | fat) echo "== $z"; "$z" ;;
    zip) echo "== $z"; zip_ziel ;;
    *) echo "unknown target: $z (lzexe, zip, fat)"; exit 1 ;;
    esac
done
