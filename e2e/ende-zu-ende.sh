#!/usr/bin/env bash
# The whole job, end to end: a DOS program that aborts in DOSBox is corrected with the real
# xelq.exe under Wine, driven from outside as a user would, and then runs.
#
#   e2e/ende-zu-ende.sh BUILD   (BUILD: the Windows build folder; Wine and DISPLAY set up)
set -euo pipefail
e2e=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
fern="$build/e2e/xelq-fern.exe"
original="$build/e2e/VERZOEG.EXE"

arbeit=$(mktemp -d /tmp/xelq-e2e.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
. "$e2e/../tests/pruefhilfen.sh"
fern_() { unter_wine "$arbeit/fern.txt" "$fern" "$@"; }

# The place of the routine: where the divisor bytes are.
stelle=$(python3 -c "import sys; d=open(sys.argv[1],'rb').read(); \
print(d.find(bytes([0xF7,0xD0,0xF7,0xD2,0xB9])))" "$original")

lauf() { "$e2e/dosbox-lauf.sh" "$1" "${XELQ_ZYKLEN:-500000}"; }

echo "== the program as it was"
cp "$original" "$arbeit/PROG.EXE"
set +e; ausgabe=$(lauf "$arbeit/PROG.EXE"); rc=$?; set -e
echo "   $ausgabe"
pruefen "the original aborts in DOSBox" "$([ $rc = 1 ] && [[ $ausgabe == *"Division overflow"* ]]; echo $?)"

echo "== correcting it through the window with 220"
antwort=$(fern_ korrigieren "$(windows "$arbeit/PROG.EXE")" 220)
echo "$antwort" | sed 's/^/   /'
pruefen "verdict" "$(grep -qx $'Urteil\tAktueller Divisor ist 55' <<<"$antwort"; echo $?)"
pruefen "closing text" "$(grep -qxF "$(printf 'Ergebnis\tProgramm korrigiert, alte Programm-Datei als %s gesichert' "$(windows "$arbeit/PROG_.EXE")")" <<<"$antwort"; echo $?)"
pruefen "exit code 0 after closing" "$(grep -qx $'Exitcode\t0' <<<"$antwort"; echo $?)"

# cmp -l lists every differing byte: 1-based offset, old and new value in octal.
unterschiede=$(cmp -l "$original" "$arbeit/PROG.EXE" || true)
erwartet=$(printf '%d %o %o\n%d %o %o' $((stelle + 6)) 55 220 $((stelle + 7)) 0 0 | awk '$2 != $3')
pruefen "only the two divisor bytes changed (37 00 -> DC 00)" \
    "$([ "$(echo "$unterschiede" | awk '{print $1, $2, $3}')" = "$erwartet" ]; echo $?)"
pruefen "the backup is the original, byte for byte" "$(cmp -s "$original" "$arbeit/PROG_.EXE"; echo $?)"

set +e; ausgabe=$(lauf "$arbeit/PROG.EXE"); rc=$?; set -e
echo "   $ausgabe"
pruefen "the corrected program runs" "$([ $rc = 0 ] && [[ $ausgabe == "ran: OK"* ]]; echo $?)"

echo "== a divisor still too small for this machine: 60"
mkdir "$arbeit/klein"
cp "$original" "$arbeit/klein/PROG.EXE"
fern_ korrigieren "$(windows "$arbeit/klein/PROG.EXE")" 60 | sed 's/^/   /'
set +e; ausgabe=$(lauf "$arbeit/klein/PROG.EXE"); rc=$?; set -e
echo "   $ausgabe"
pruefen "it aborts again" "$([ $rc = 1 ]; echo $?)"

exit $fehler
