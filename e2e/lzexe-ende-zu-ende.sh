#!/usr/bin/env bash
# LZEXE-packed programs, end to end. In a headless DOSBox every unpacked program must end as
# its packed form does, and every program the test packer packed with LZEXE's own loader as
# the original does, one made from a .COM program (start FFF0:0100) among them. The companion unpacks and corrects the real LODERUN.EXE, which aborts at
# 500000 cycles: corrected it runs, its backup is the packed original byte for byte, and
# restore brings that back. A damaged packed program is refused, nothing is written, and it
# counts as not done.
#
#   e2e/lzexe-ende-zu-ende.sh BUILD          the native companion of BUILD
#   e2e/lzexe-ende-zu-ende.sh BUILD --wine   the Windows console program under Wine
#
# The real programs are ../shared/fixtures/lzexe (or $XELQ_FIXTUREN/lzexe); without them the
# run is skipped. FRIST: seconds after which a program that keeps running counts as such.
set -euo pipefail
e2e=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
fixturen=${XELQ_FIXTUREN:-$e2e/../../shared/fixtures}/lzexe
if [ ! -f "$fixturen/LODERUN.EXE" ]; then
    echo "skipped: the real LZEXE programs of $fixturen are not there"
    exit 0
fi
# The test packer and the unpacker as a tool: from the native build beside this one.
werkzeug=$build/e2e/lzexe-werkzeug
[ -x "$werkzeug" ] || werkzeug=$e2e/../build/linux-pruefung/e2e/lzexe-werkzeug
lauf=$e2e/dosbox-lauf.sh
frist=${FRIST:-8}
parallel=$(nproc)

arbeit=$(mktemp -d /tmp/xelq-lzexe.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
. "$e2e/../tests/pruefhilfen.sh"
. "$e2e/begleiter-aufruf.sh"
begleiter_waehlen "${2:-}"
feld() { grep -o "\"$1\":[^,}]*" <<<"$2" | head -1 | cut -d: -f2- | tr -d '"'; }

# The companion on the real program.
mkdir "$arbeit/spiel"
cp "$fixturen/LODERUN.EXE" "$arbeit/spiel/LODERUN.EXE"
chmod u+w "$arbeit/spiel/LODERUN.EXE"
antwort=$(cli scan --json "$(pfad "$arbeit/spiel/LODERUN.EXE")")
if [ "$(feld packer "$antwort") $(feld packer_version "$antwort") $(feld unpacked "$antwort") $(feld divisor "$antwort")" = "LZEXE 0.91 vulnerable 55" ]; then
    melden ok "scan looks inside: LZEXE 0.91, vulnerable, divisor 55 inside"
else
    melden FAILED "scan: $antwort"
fi
groesse=$(stat -c %s "$arbeit/spiel/LODERUN.EXE")
if [ "$(feld size "$antwort")" = "$groesse" ] && [ "$(feld unpacked_size "$antwort")" -gt "$groesse" ]; then
    melden ok "size is the file's ($groesse bytes), unpacked_size the program's inside ($(feld unpacked_size "$antwort"))"
else
    melden FAILED "sizes: $antwort"
fi
set +e; antwort=$(cli correct -r "$(pfad "$arbeit/spiel")"); rc=$?; set -e
if [ $rc = 0 ] && grep -q 'übersprungen: gepackt mit LZEXE 0.91; entpackt: Aktueller Divisor ist 55, anfällig (mit --unpack korrigierbar)' <<<"$antwort" &&
   cmp -s "$fixturen/LODERUN.EXE" "$arbeit/spiel/LODERUN.EXE"; then
    melden ok "without --unpack the packed program is skipped with the hint"
else
    melden FAILED "correct without --unpack: $antwort"
fi
set +e; antwort=$(cli correct --unpack "$(pfad "$arbeit/spiel/LODERUN.EXE")"); rc=$?; set -e
echo "   $antwort" | head -1
# Inside it is a Turbo Pascal program with the whole wait form: it is corrected exactly.
if [ $rc = 0 ] && grep -q 'entpackt und zeitgenau korrigiert (Faktor 30, Divisor 1650), gepacktes Original als .*LODERUN_.EXE gesichert' <<<"$antwort" &&
   cmp -s "$fixturen/LODERUN.EXE" "$arbeit/spiel/LODERUN_.EXE"; then
    melden ok "correct --unpack: unpacked and corrected exactly, the backup is the packed original byte for byte"
else
    melden FAILED "correct --unpack: $antwort"
fi
cp "$arbeit/spiel/LODERUN.EXE" "$arbeit/LODERUN.KORR.EXE"
antwort=$(cli scan "$(pfad "$arbeit/spiel/LODERUN_.EXE")")
grep -q 'Sicherung von .*LODERUN.EXE (gepacktes Original)' <<<"$antwort" &&
    melden ok "scan calls the packed original the backup" || melden FAILED "scan of the backup: $antwort"
set +e; antwort=$(cli restore "$(pfad "$arbeit/spiel/LODERUN.EXE")"); rc=$?; set -e
if [ $rc = 0 ] && cmp -s "$fixturen/LODERUN.EXE" "$arbeit/spiel/LODERUN.EXE" && [ ! -e "$arbeit/spiel/LODERUN_.EXE" ]; then
    melden ok "restore puts the packed original back"
else
    melden FAILED "restore: $antwort"
fi
cp "$fixturen/SETDFLT.EXE" "$arbeit/spiel/SETDFLT.EXE"
chmod u+w "$arbeit/spiel/SETDFLT.EXE"
set +e; antwort=$(cli unpack "$(pfad "$arbeit/spiel/SETDFLT.EXE")"); rc=$?; set -e
if [ $rc = 0 ] && grep -q 'entpackt, gepacktes Original als' <<<"$antwort"; then
    melden ok "unpack: the plain program, the packed one kept"
    cp "$arbeit/spiel/SETDFLT.EXE" "$arbeit/SETDFLT.UN.EXE"
else
    melden FAILED "unpack: $antwort"
fi
# Damaged: cut in its compressed data. Refused, nothing written, and not done: exit code 1,
# named on standard error as well.
head -c 6000 "$fixturen/LODERUN.EXE" > "$arbeit/spiel/KAPUTT.EXE"
vorher=$(ls "$arbeit/spiel" | sort)
for befehl in "correct --unpack" unpack; do
    set +e; antwort=$(cli $befehl "$(pfad "$arbeit/spiel/KAPUTT.EXE")" 2>"$arbeit/fehler.txt"); rc=$?; set -e
    if [ $rc = 1 ] && grep -q 'KAPUTT.EXE: nicht entpackt: LZEXE-Daten beschädigt: Datei kürzer als im Programmkopf angegeben' <<<"$antwort" &&
       grep -q '; 1 nicht erledigt$' <<<"$antwort" &&
       grep -q '^xelq-cli: .*KAPUTT.EXE: nicht entpackt: LZEXE-Daten beschädigt' "$arbeit/fehler.txt" &&
       [ "$(ls "$arbeit/spiel" | sort)" = "$vorher" ]; then
        melden ok "$befehl: a damaged packed program is refused, nothing written, exit code 1"
    else
        melden FAILED "$befehl, damaged (exit code $rc): $antwort $(cat "$arbeit/fehler.txt")"
    fi
done

# The test packer with the real loader, and the unpacker as a tool.
if [ ! -x "$werkzeug" ]; then
    melden FAILED "no lzexe-werkzeug (build the native build first)"
    exit 1
fi
"$werkzeug" entpacken "$fixturen/LODERUN.EXE" "$arbeit/LODERUN.UN.EXE"
"$werkzeug" entpacken "$fixturen/SETSTICK.EXE" "$arbeit/SETSTICK.UN.EXE"
for p in VERZOEG RELOZ COMFORM; do
    cp "$build/e2e/$p.EXE" "$arbeit/$p.EXE"
    "$werkzeug" packen "$arbeit/$p.EXE" "$arbeit/$p.LZ.EXE" "$fixturen/LODERUN.EXE"
    "$werkzeug" entpacken "$arbeit/$p.LZ.EXE" "$arbeit/$p.UN.EXE"
    if ausgabe=$("$werkzeug" vergleichen "$arbeit/$p.EXE" "$arbeit/$p.UN.EXE"); then
        melden ok "$p packed and unpacked is the original ($ausgabe)"
    else
        melden FAILED "$p packed and unpacked differs from the original ($ausgabe)"
    fi
done
# The vulnerable test program, packed, corrected by the companion with --unpack.
mkdir "$arbeit/eigen"
cp "$arbeit/VERZOEG.LZ.EXE" "$arbeit/eigen/VERZOEG.EXE"
set +e; antwort=$(cli correct --unpack "$(pfad "$arbeit/eigen/VERZOEG.EXE")"); rc=$?; set -e
[ $rc = 0 ] || melden FAILED "correct --unpack of the packed test program: $antwort"
cp "$arbeit/eigen/VERZOEG.EXE" "$arbeit/VERZOEG.KORR.EXE"
# A .COM program made an MZ one (start FFF0:0100, stack FFF0:FFFE), packed: the companion
# unpacks it, and it runs as it did.
cp "$arbeit/COMFORM.LZ.EXE" "$arbeit/eigen/COMFORM.EXE"
set +e; antwort=$(cli unpack "$(pfad "$arbeit/eigen/COMFORM.EXE")"); rc=$?; set -e
if [ $rc = 0 ] && cmp -s "$arbeit/COMFORM.LZ.EXE" "$arbeit/eigen/COMFORM_.EXE" &&
    "$werkzeug" vergleichen "$arbeit/COMFORM.EXE" "$arbeit/eigen/COMFORM.EXE" > /dev/null; then
    melden ok "unpack of a packed .COM program: the program as it was, the packed one kept"
else
    melden FAILED "unpack of the packed .COM program: $antwort"
fi

# Each run: NAME FILE CYCLES; all at once, as many as there are cores.
starten() {
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
    (
        rc=0
        XELQ_DOSBOX_FRIST=$frist "$lauf" "$2" "$3" >"$arbeit/$1.out" 2>&1 || rc=$?
        echo "$rc" >"$arbeit/$1.rc"
    ) &
}
ergebnis() {
    if grep -q "did not finish" "$arbeit/$1.out"; then
        echo "still running"
    elif [ "$(cat "$arbeit/$1.rc")" = 2 ]; then
        echo "no exit code"
    else
        sed -n '1s/:.*//p' "$arbeit/$1.out"
    fi
}
gesamt=$(date +%s%N)
starten setstick.gepackt "$fixturen/SETSTICK.EXE" 30000
starten setstick.entpackt "$arbeit/SETSTICK.UN.EXE" 30000
starten setdflt.gepackt "$fixturen/SETDFLT.EXE" 30000
starten setdflt.entpackt "$arbeit/SETDFLT.UN.EXE" 30000
for z in 30000 500000; do
    starten "loderun.gepackt.$z" "$fixturen/LODERUN.EXE" $z
    starten "loderun.entpackt.$z" "$arbeit/LODERUN.UN.EXE" $z
    for p in VERZOEG RELOZ; do
        starten "$p.original.$z" "$arbeit/$p.EXE" $z
        starten "$p.gepackt.$z" "$arbeit/$p.LZ.EXE" $z
        starten "$p.entpackt.$z" "$arbeit/$p.UN.EXE" $z
    done
done
starten comform.original "$arbeit/COMFORM.EXE" 30000
starten comform.gepackt "$arbeit/COMFORM.LZ.EXE" 30000
starten comform.entpackt "$arbeit/COMFORM.UN.EXE" 30000
starten comform.begleiter "$arbeit/eigen/COMFORM.EXE" 30000
starten loderun.korrigiert "$arbeit/LODERUN.KORR.EXE" 500000
starten verzoeg.korrigiert "$arbeit/VERZOEG.KORR.EXE" 500000
wait

# gleich SOLL NAME...: every run named ended with the outcome SOLL.
gleich() {
    local soll=$1 name ist
    shift
    for name in "$@"; do
        ist=$(ergebnis "$name")
        if [ "$ist" != "$soll" ]; then
            melden FAILED "$name: '$ist' instead of '$soll' ($(cat "$arbeit/$name.out"))"
            return
        fi
    done
    melden ok "$soll: $*"
}
gleich "aborted (exit code 1)" loderun.gepackt.30000 loderun.entpackt.30000
gleich "aborted (exit code 200)" loderun.gepackt.500000 loderun.entpackt.500000
gleich "ran" setdflt.gepackt setdflt.entpackt
gleich "still running" setstick.gepackt setstick.entpackt
for p in VERZOEG RELOZ; do
    gleich "ran" "$p.original.30000" "$p.gepackt.30000" "$p.entpackt.30000"
done
gleich "aborted (exit code 200)" VERZOEG.original.500000 VERZOEG.gepackt.500000 VERZOEG.entpackt.500000
gleich "ran" RELOZ.original.500000 RELOZ.gepackt.500000 RELOZ.entpackt.500000
gleich "ran" comform.original comform.gepackt comform.entpackt comform.begleiter
for name in RELOZ.original.30000 RELOZ.gepackt.30000 RELOZ.entpackt.30000; do
    grep -q "all fixups right" "$arbeit/$name.out" || melden FAILED "$name: $(cat "$arbeit/$name.out")"
done
ist=$(ergebnis loderun.korrigiert)
if [ "$ist" != "still running" ] && [ "$ist" != "aborted (exit code 200)" ]; then
    melden ok "LODERUN unpacked and corrected by the companion no longer aborts at 500000 cycles: $ist"
else
    melden FAILED "LODERUN corrected at 500000 cycles: $ist"
fi
gleich "ran" verzoeg.korrigiert
echo "   DOSBox runs: $((($(date +%s%N) - gesamt) / 1000000)) ms with up to $parallel at once"
exit "$fehler"
