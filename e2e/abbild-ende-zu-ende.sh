#!/usr/bin/env bash
# A floppy image end to end: the DOS test program VERZOEG.EXE and the real HTRUN.EXE, in two
# folders of an image made with mkfs.fat and mtools, both abort with runtime error 200 when
# started from the image (imgmount) in a headless DOSBox at 3,000,000 cycles. The companion
# corrects both inside the image for that machine: fsck.fat finds nothing, the backup is the
# old image, and started from the corrected image VERZOEG runs to its end and HTRUN no longer
# aborts; restore gives the image back byte for byte.
#
#   e2e/abbild-ende-zu-ende.sh BUILD          the native companion of BUILD
#   e2e/abbild-ende-zu-ende.sh BUILD --wine   the Windows console program under Wine
#
# Skipped, and saying so, without mkfs.fat, mtools, DOSBox or ../shared/fixtures/warten.
set -euo pipefail
e2e=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
fixturen=${XELQ_FIXTUREN:-$e2e/../../shared/fixtures}/warten
for werkzeug in mkfs.fat fsck.fat mcopy mmd dosbox; do
    if ! command -v "$werkzeug" > /dev/null; then
        echo "skipped: $werkzeug is missing"
        exit 0
    fi
done
if [ ! -f "$fixturen/HTRUN.EXE" ]; then
    echo "skipped: $fixturen/HTRUN.EXE is not there"
    exit 0
fi
zyklen=3000000
frist=${FRIST:-20}
arbeit=$(mktemp -d /tmp/xelq-abbild.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
. "$e2e/../tests/pruefhilfen.sh"
. "$e2e/begleiter-aufruf.sh"
. "$e2e/dosbox-sitzung.sh"
begleiter_waehlen "${2:-}"
export MTOOLS_SKIP_CHECK=1

bild=$arbeit/SPIELE.IMG
mkfs.fat -C -n SPIELE "$bild" 1440 > /dev/null
mmd -i "$bild" ::SPIELE ::TOOLS
mcopy -i "$bild" "$build/e2e/VERZOEG.EXE" ::SPIELE
mcopy -i "$bild" "$fixturen/HTRUN.EXE" ::TOOLS
cp "$bild" "$arbeit/ORIGINAL.IMG"

# starten NAME IMAGE PROGRAM: the program started from a copy of the image mounted as A:; its
# outcome in $arbeit/NAME.erg: the exit code, or "still running".
starten() {
    local ordner=$arbeit/$1
    mkdir -p "$ordner"
    cp "$2" "$ordner/DISK.IMG"
    if DOSBOX_VORHER="imgmount a \"$ordner/DISK.IMG\" -t floppy" \
        dosbox_sitzung "$ordner" "$zyklen" "$frist" "$3"; then
        echo "$(cat "$ordner/1.EL" 2>/dev/null): $(tr '\n' ' ' < "$ordner/1.OUT" 2>/dev/null)" \
            > "$arbeit/$1.erg"
    else
        echo "still running" > "$arbeit/$1.erg"
    fi
}
ergebnis() { cut -d: -f1 < "$arbeit/$1.erg"; }

starten verzoeg.vorher "$bild" 'A:\SPIELE\VERZOEG.EXE' &
starten htrun.vorher "$bild" 'A:\TOOLS\HTRUN.EXE' &
wait
if [ "$(ergebnis verzoeg.vorher)" = 200 ] && [ "$(ergebnis htrun.vorher)" = 200 ]; then
    melden ok "from the image at $zyklen cycles both abort with runtime error 200"
else
    melden FAILED "before the correction: VERZOEG $(cat "$arbeit/verzoeg.vorher.erg"), HTRUN $(cat "$arbeit/htrun.vorher.erg")"
fi

set +e; antwort=$(cli correct --cycles "$zyklen" "$(pfad "$bild")"); rc=$?; set -e
echo "$antwort" | head -3 | sed 's/^/   /'
if [ $rc = 0 ] && grep -q '^.*SPIELE.IMG: 2 Programme im Abbild korrigiert, altes Abbild als .*SPIELE.IMG_ gesichert$' <<<"$antwort" &&
    cmp -s "$arbeit/ORIGINAL.IMG" "$bild"_ && [ "$(stat -c %s "$bild")" = 1474560 ]; then
    melden ok "correct --cycles $zyklen: both programs corrected inside the image, the old image the backup"
else
    melden FAILED "correct (exit code $rc): $antwort"
fi
if fsck.fat -n "$bild" > "$arbeit/fsck.txt" 2>&1; then
    melden ok "fsck.fat -n finds nothing in the corrected image"
else
    melden FAILED "fsck.fat -n: $(cat "$arbeit/fsck.txt")"
fi

starten verzoeg.nachher "$bild" 'A:\SPIELE\VERZOEG.EXE' &
FRIST=8 starten htrun.nachher "$bild" 'A:\TOOLS\HTRUN.EXE' &
wait
if [ "$(ergebnis verzoeg.nachher)" = 0 ]; then
    melden ok "VERZOEG started from the corrected image runs to its end: $(cat "$arbeit/verzoeg.nachher.erg")"
else
    melden FAILED "VERZOEG from the corrected image: $(cat "$arbeit/verzoeg.nachher.erg")"
fi
if [ "$(ergebnis htrun.nachher)" != 200 ] && [ -n "$(ergebnis htrun.nachher)" ]; then
    melden ok "HTRUN started from the corrected image no longer aborts: $(cat "$arbeit/htrun.nachher.erg")"
else
    melden FAILED "HTRUN from the corrected image: $(cat "$arbeit/htrun.nachher.erg")"
fi

set +e; antwort=$(cli restore "$(pfad "$bild")"); rc=$?; set -e
if [ $rc = 0 ] && cmp -s "$arbeit/ORIGINAL.IMG" "$bild" && [ ! -e "$bild"_ ]; then
    melden ok "restore gives the image back byte for byte"
else
    melden FAILED "restore (exit code $rc): $antwort"
fi
exit "$fehler"
