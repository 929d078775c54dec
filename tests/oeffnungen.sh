#!/usr/bin/env bash
# Each command reads each file once for its judgement, plus the one re-read of the program that
# the check before a rename makes: counted by strace in the opens of the files by name.
#   tests/oeffnungen.sh XELQ-CLI
# Uses DEMIN.EXE and LODERUN.EXE of ../shared/fixtures (or $XELQ_FIXTUREN).
set -euo pipefail
cli=$(readlink -f "$1")
hier=$(dirname "$(readlink -f "$0")")
source "$hier/pruefhilfen.sh"
fixturen=${XELQ_FIXTUREN:-$hier/../../shared/fixtures}
programm=$fixturen/sammlung/Demineur/release/DEMIN.EXE
gepackt=$fixturen/lzexe/LODERUN.EXE
if ! command -v strace >/dev/null; then
    echo "skipped: strace is not installed"
    exit 0
fi
if [ ! -f "$programm" ] || [ ! -f "$gepackt" ]; then
    echo "skipped: no DEMIN.EXE or LODERUN.EXE in $fixturen"
    exit 0
fi
if ! strace -o /dev/null true 2>/dev/null; then
    echo "skipped: strace may not trace here"
    exit 0
fi
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
cd "$arbeit"
# The leak check of a sanitized build cannot run under a tracer.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# How often the command opened each of the names: "NAME=COUNT ...".
oeffnungen() {
    local spur=$arbeit/spur name
    strace -f -qq -e trace=open,openat,openat2 -o "$spur" "$cli" "${@:2}" >"$arbeit/ausgabe" 2>&1 ||
        { cat "$arbeit/ausgabe"; return 1; }
    for name in $1; do
        printf '%s=%s ' "$name" "$(grep -c -E "[\"/]$name\"" "$spur" || true)"
    done
}
hoechstens() { # ZAEHLUNG NAME GRENZE
    local n
    n=$(tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p")
    [ -n "$n" ] && [ "$n" -le "$3" ] && [ "$n" -ge 1 ]
}

cp "$programm" DEMIN.EXE
"$cli" correct DEMIN.EXE >/dev/null
z=$(oeffnungen "DEMIN.EXE DEMIN_.EXE" restore DEMIN.EXE) || z=
echo "restore: $z"
pruefen "restore puts the original back" "$(cmp -s DEMIN.EXE "$programm"; echo $?)"
pruefen "restore opens the program at most twice" "$(hoechstens "$z" DEMIN.EXE 2; echo $?)"
pruefen "restore opens the backup once" "$(hoechstens "$z" DEMIN_.EXE 1; echo $?)"

cp "$gepackt" LODERUN.EXE
z=$(oeffnungen "LODERUN.EXE LODERUN_.EXE" correct --unpack LODERUN.EXE) || z=
echo "correct --unpack: $z"
pruefen "correct --unpack keeps the packed original as backup" "$(cmp -s LODERUN_.EXE "$gepackt"; echo $?)"
pruefen "correct --unpack opens the packed program at most twice" "$(hoechstens "$z" LODERUN.EXE 2; echo $?)"
z=$(oeffnungen "LODERUN.EXE LODERUN_.EXE" restore LODERUN.EXE) || z=
echo "restore of an unpacked program: $z"
pruefen "restore puts the packed original back" "$(cmp -s LODERUN.EXE "$gepackt"; echo $?)"
pruefen "restore of an unpacked program opens it at most twice" "$(hoechstens "$z" LODERUN.EXE 2; echo $?)"
pruefen "restore of an unpacked program opens the backup once" "$(hoechstens "$z" LODERUN_.EXE 1; echo $?)"

"$cli" correct DEMIN.EXE >/dev/null
z=$(oeffnungen "DEMIN.EXE DEMIN_.EXE" scan DEMIN.EXE DEMIN_.EXE) || z=
echo "scan of a program and its backup: $z"
pruefen "scan tells the backup" "$(grep -q '^DEMIN_.EXE: Sicherung von DEMIN.EXE' "$arbeit/ausgabe"; echo $?)"
pruefen "scan opens the program at most twice" "$(hoechstens "$z" DEMIN.EXE 2; echo $?)"
pruefen "scan opens the backup at most twice" "$(hoechstens "$z" DEMIN_.EXE 2; echo $?)"

# On a walk the program's bytes read at its own turn judge its backup with the backup's.
mkdir baum
mv DEMIN.EXE DEMIN_.EXE baum/
z=$(oeffnungen "DEMIN.EXE DEMIN_.EXE" scan -r -j1 baum) || z=
echo "scan -r -j1 of a program and its backup: $z"
pruefen "scan -r tells the backup" "$(grep -q '^baum/DEMIN_.EXE: Sicherung von baum/DEMIN.EXE' "$arbeit/ausgabe"; echo $?)"
pruefen "scan -r -j1 opens the program once" "$(hoechstens "$z" DEMIN.EXE 1; echo $?)"
pruefen "scan -r -j1 opens the backup once" "$(hoechstens "$z" DEMIN_.EXE 1; echo $?)"
exit $fehler
