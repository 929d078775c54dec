#!/usr/bin/env bash
# Fuzzes the LZEXE decoder and the ZIP library with libFuzzer from Debian's clang, each for
# SEKUNDEN seconds (default 60): the decoder seeded with the real packed programs and with the
# test programs packed by the test packer, the ZIP library with archives that zip and Python's
# zipfile make of the real programs. The test command runs seeded randomized drivers of its
# own for a few seconds instead.
#
#   scripts/fuzz.sh [SEKUNDEN] [lzexe|zip]
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"
sekunden=${1:-60}
wahl=${2:-alle}
command -v clang++ >/dev/null || { echo "clang++ missing: apt-get install clang"; exit 1; }
scripts/bauen.sh --mit-pruefung > /dev/null
fixturen=${XELQ_FIXTUREN:-$wurzel/../shared/fixtures}
flags=(-std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -I. -Iplattform/rtl -Itests)

if [ "$wahl" = alle ] || [ "$wahl" = lzexe ]; then
    ziel=build/fuzz
    mkdir -p "$ziel/saat" "$ziel/korpus"
    clang++ "${flags[@]}" -Iengine tests/lzexe_fuzz.cpp tests/mz_programm.cpp engine/lzexe.cpp \
        plattform/rtl/text.cpp plattform/rtl/zeichen.cpp -o "$ziel/lzexe_fuzz"
    [ -d "$fixturen/lzexe" ] && cp "$fixturen/lzexe"/*.EXE "$ziel/saat/" && chmod u+w "$ziel/saat"/*.EXE
    for p in VERZOEG RELOZ; do
        build/linux-pruefung/e2e/lzexe-werkzeug packen build/linux-pruefung/e2e/$p.EXE "$ziel/saat/$p.LZ.EXE" \
            "$fixturen/lzexe/LODERUN.EXE" 2>/dev/null || true
    done
    "$ziel/lzexe_fuzz" -max_total_time="$sekunden" "$ziel/korpus" "$ziel/saat" 2>&1 | tail -5
fi

if [ "$wahl" = alle ] || [ "$wahl" = zip ]; then
    ziel=build/fuzz-zip
    rm -rf "$ziel/saat"
    mkdir -p "$ziel/saat" "$ziel/korpus"
    clang++ "${flags[@]}" -Ibehaelter tests/zip_fuzz.cpp tests/zip_eingabe.cpp behaelter/zip_*.cpp \
        plattform/rtl/text.cpp plattform/rtl/zeichen.cpp -lz -o "$ziel/zip_fuzz"
    # Small archives of every form the tests know: short members keep the fuzzer fast.
    arbeit=$(mktemp -d)
    trap 'rm -rf "$arbeit"' EXIT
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
        python3 "$wurzel/tests/zip_bauen.py" ohne-signatur "$wurzel/$ziel/saat/ohne-signatur.zip" \
            LIESMICH.TXT P.EXE
        python3 "$wurzel/tests/zip_bauen.py" zipfile "$wurzel/$ziel/saat/zipfile.zip" deflated \
            Kommentar LIESMICH.TXT P.EXE
    )
    "$ziel/zip_fuzz" -max_total_time="$sekunden" "$ziel/korpus" "$ziel/saat" 2>&1 | tail -5
fi
