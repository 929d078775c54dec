#!/usr/bin/env bash
# The command-line companion on the job, end to end: the DOS test program is scanned as
# vulnerable, corrected, runs in DOSBox, is restored and aborts again; a copy that carries
# the LZEXE mark is refused and stays as it was. The Windows program expands wildcards itself,
# as the console leaves them to it; natively the shell does.
#
#   e2e/cli-ende-zu-ende.sh BUILD          the native xelq-cli of BUILD
#   e2e/cli-ende-zu-ende.sh BUILD --wine   the Windows console program under Wine
set -euo pipefail
e2e=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
original="$build/e2e/VERZOEG.EXE"

arbeit=$(mktemp -d /tmp/xelq-cli-e2e.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
. "$e2e/../tests/pruefhilfen.sh"
. "$e2e/begleiter-aufruf.sh"
begleiter_waehlen "${2:-}"
diagnose() { grep -o '"diagnosis":"[^"]*"' <<<"$1" | cut -d'"' -f4 | tr '\n' ' ' | sed 's/ $//'; }
lauf() { "$e2e/dosbox-lauf.sh" "$1" "${XELQ_ZYKLEN:-500000}"; }

mkdir "$arbeit/spiele"
cp "$original" "$arbeit/spiele/PROG.EXE"
python3 - "$original" "$arbeit/spiele/PACKED.EXE" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[0x1C:0x20] = b"LZ91"
open(sys.argv[2], "wb").write(data)
PY
cp "$arbeit/spiele/PACKED.EXE" "$arbeit/PACKED.ORIGINAL"

antwort=$(cli scan --json -r "$(pfad "$arbeit/spiele")")
pruefen "scan: packed and vulnerable" "$([ "$(diagnose "$antwort")" = "packed vulnerable" ]; echo $?)"

set +e; antwort=$(cli correct --json -r "$(pfad "$arbeit/spiele")"); rc=$?; set -e
pruefen "correct ends with 0" "$([ $rc = 0 ]; echo $?)"
pruefen "the packed copy is skipped" "$(grep -q '"path":"[^"]*PACKED.EXE".*"action":"skip"' <<<"$antwort"; echo $?)"
# Its calibration is not the whole wait form: the window's two bytes, and why waits get short.
pruefen "PROG.EXE corrected with the window's closing text, and why its waits get short" \
    "$(grep -q '"action":"correct","outcome":"Programm korrigiert, alte Programm-Datei als [^"]*PROG_.EXE gesichert; Wartezeiten werden 4-mal kürzer: Kalibrierung weicht ab"' <<<"$antwort"; echo $?)"
pruefen "the packed copy is unchanged" "$(cmp -s "$arbeit/PACKED.ORIGINAL" "$arbeit/spiele/PACKED.EXE"; echo $?)"
set +e; ausgabe=$(lauf "$arbeit/spiele/PROG.EXE"); rc=$?; set -e
echo "   $ausgabe"
pruefen "the corrected program runs in DOSBox" "$([ $rc = 0 ]; echo $?)"

set +e; antwort=$(cli restore "$(pfad "$arbeit/spiele/PROG.EXE")"); rc=$?; set -e
echo "   $antwort" | head -1
pruefen "restore ends with 0" "$([ $rc = 0 ]; echo $?)"
pruefen "the program is the original again, its backup gone" \
    "$(cmp -s "$original" "$arbeit/spiele/PROG.EXE" && [ ! -e "$arbeit/spiele/PROG_.EXE" ]; echo $?)"
set +e; ausgabe=$(lauf "$arbeit/spiele/PROG.EXE"); rc=$?; set -e
echo "   $ausgabe"
pruefen "the restored program aborts again" "$([ $rc = 1 ]; echo $?)"

if [ "${2:-}" = --wine ]; then
    mkdir -p "$arbeit/karten/sub"
    for name in A.EXE b.exe C.EXE sub/D.EXE; do cp "$original" "$arbeit/karten/$name"; done
    echo notiz > "$arbeit/karten/NOTIZ.TXT"
    set +e; antwort=$(cd "$arbeit/karten" && cli scan '*.EXE' 'sub\*.exe'); rc=$?; set -e
    sed 's/^/   /' <<<"$antwort"
    pruefen "scan *.EXE sub\\*.exe: each file, in name order, the folder as typed" "$([ $rc = 0 ] &&
        [ "$(cut -d: -f1 <<<"$antwort" | head -4 | tr '\n' ' ')" = 'A.EXE b.exe C.EXE sub\D.EXE ' ] &&
        grep -q '^A.EXE: Aktueller Divisor ist 55; anfällig' <<<"$antwort" &&
        grep -q '^Zusammenfassung: 4 Dateien, 4 anfällig' <<<"$antwort"; echo $?)"
    set +e; antwort=$(cd "$arbeit/karten" && cli scan '*.XYZ' 2>/dev/null); rc=$?; set -e
    pruefen "a pattern nothing matches is named as it is, exit code 1 ($antwort)" \
        "$([ $rc = 1 ] && grep -q '^\*\.XYZ: nicht lesbar' <<<"$antwort"; echo $?)"

    # A Unix name that is no UTF-8 (Latin-1 here): Wine shows its byte as U+FFFD, and a file
    # made under the name shown would have another. Refused before anything is made.
    mkdir "$arbeit/latin1"
    latin1="SPI"$'\xc4'"L.EXE"
    cp "$original" "$arbeit/latin1/$latin1"
    for befehl in "correct" "correct --dry-run" "restore"; do
        # restore has something to do: a backup beside the program.
        [ "$befehl" = restore ] && cp "$original" "$arbeit/latin1/SPI"$'\xc4'"L_.EXE"
        vorher=$(ls "$arbeit/latin1")
        set +e; antwort=$(cd "$arbeit/latin1" && cli $befehl 'SPI?L.EXE' 2>/dev/null); rc=$?; set -e
        pruefen "$befehl of a name that is no UTF-8: refused, exit code 1, nothing made ($antwort)" \
            "$([ $rc = 1 ] && grep -q 'Name der Programm-Datei ist kein UTF-8: .*; Datei erst umbenennen, nichts geändert' <<<"$antwort" &&
            [ "$(ls "$arbeit/latin1")" = "$vorher" ] && cmp -s "$original" "$arbeit/latin1/$latin1"; echo $?)"
    done

    # /? as Windows programs take it, for the program and after each command.
    hilfe=$(cli --help)
    for aufruf in "/?" "scan /?" "correct /?" "unpack /?" "restore /?" "divisor /?"; do
        set +e -f; antwort=$(cli $aufruf); rc=$?; set -e +f
        pruefen "xelq-cli.exe $aufruf: the help, exit code 0" "$([ $rc = 0 ] && [ "$antwort" = "$hilfe" ] &&
            grep -q '^  xelq-cli correct \[-r\]' <<<"$antwort"; echo $?)"
    done
fi
exit $fehler
