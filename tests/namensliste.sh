#!/usr/bin/env bash
# The names of --files0-from as they come: from a pipe of the shell (<(find … -print0)) and
# from a named FIFO whose writer comes later, the companion waits for the data; a list without
# end (names, then /dev/zero; a name without end) is worked through as it comes, in bounded
# memory: the companion runs with its memory limited (the address space, or under
# AddressSanitizer its resident memory) and is stopped after a time bound, by which it must
# have reported the files of the stream and still be running.
#
#   tests/namensliste.sh XELQ-CLI
set -uo pipefail
cli=$(readlink -f "$1")
arbeit=$(mktemp -d /tmp/xelq-liste.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
. "$(dirname "$0")/pruefhilfen.sh"

# A vulnerable program: MZ, the routine with divisor 55 and DIV CX at 1000.
programm() {
    python3 - "$1" <<'PY'
import sys
daten = bytearray(3000)
daten[0:2] = b"MZ"
# pages: the header loads the whole file, the routine lies in its code
daten[2:6] = (3000 % 512).to_bytes(2, "little") + ((3000 + 511) // 512).to_bytes(2, "little")
daten[1000:1009] = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
open(sys.argv[1], "wb").write(daten)
PY
}
mkdir "$arbeit/spiele"
programm "$arbeit/spiele/A.EXE"
programm "$arbeit/spiele/B.EXE"
zeile_a="$arbeit/spiele/A.EXE: Aktueller Divisor ist 55; anfällig"
zeile_b="$arbeit/spiele/B.EXE: Aktueller Divisor ist 55; anfällig"

# A pipe of the shell whose writer is slow to begin: the companion waits for it.
antwort=$(timeout 20 "$cli" scan --files0-from <(sleep 1; find "$arbeit/spiele" -name '*.EXE' -print0 | sort -z) 2>&1)
rc=$?
ergebnis=$([ $rc = 0 ] && grep -qF "$zeile_a" <<<"$antwort" && grep -qF "$zeile_b" <<<"$antwort" &&
    grep -q '^Zusammenfassung: 2 Dateien, 2 anfällig' <<<"$antwort"; echo $?)
pruefen "<(find -print0): both programs, one summary, exit 0" "$ergebnis"
[ "$ergebnis" = 0 ] || echo "   $antwort"

# A named FIFO opened before anybody writes into it, the names coming one by one.
mkfifo "$arbeit/fifo"
timeout 20 bash -c 'sleep 1; exec > "$1"; printf "%s\0" "$2"; sleep 1; printf "%s\0" "$3"' \
    schreiber "$arbeit/fifo" "$arbeit/spiele/A.EXE" "$arbeit/spiele/B.EXE" &
schreiber=$!
antwort=$(timeout 20 "$cli" scan --files0-from "$arbeit/fifo" 2>&1)
rc=$?
# A reader that gave up leaves the writer waiting for one.
kill "$schreiber" 2>/dev/null
wait "$schreiber" 2>/dev/null
ergebnis=$([ $rc = 0 ] && grep -qF "$zeile_a" <<<"$antwort" && grep -qF "$zeile_b" <<<"$antwort" &&
    grep -q '^Zusammenfassung: 2 Dateien' <<<"$antwort"; echo $?)
pruefen "a named FIFO: the companion waits for its writer and its names" "$ergebnis"
[ "$ergebnis" = 0 ] || echo "   $antwort"

# The companion under a memory limit, its list from the command given, stopped after three
# seconds; prints its exit status (143 for the stop) and its peak resident memory in kB.
begrenzt() {
    local erzeuger=$1 pid hoechstens=0 i
    shift
    (
        if grep -q __asan_init "$cli"; then
            export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8:hard_rss_limit_mb=256"
        else
            ulimit -v 262144
        fi
        exec "$cli" "$@" --files0-from - < <($erzeuger) > "$arbeit/aus" 2> "$arbeit/fehler"
    ) &
    pid=$!
    for i in $(seq 30); do
        sleep 0.1
        hoechstens=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo "$hoechstens")
    done
    # Ended by the signal (143) only when it was still at work: a crash leaves its own status.
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo "$? $hoechstens"
}
zwei_dann_nullen() { printf '%s\0' "$arbeit/spiele/A.EXE" "$arbeit/spiele/B.EXE"; cat /dev/zero; }
name_ohne_ende() { printf '%s\0' "$arbeit/spiele/A.EXE"; tr '\0' a < /dev/zero; }

read -r stand kb <<<"$(begrenzt zwei_dann_nullen scan)"
echo "   names then /dev/zero: status $stand, peak resident ${kb} kB, $(wc -l < "$arbeit/aus") lines"
pruefen "names then /dev/zero: still at work after 3 s, the programs reported as they came" \
    "$([ "$stand" = 143 ] && grep -qF "$zeile_a" "$arbeit/aus" && grep -qF "$zeile_b" "$arbeit/aus"; echo $?)"
# An empty name is no path: each is an entry that cannot be read, reported, as du and wc do.
pruefen "names then /dev/zero: every empty name reported, also on standard error" \
    "$([ "$(grep -c '^: nicht lesbar: leerer Name in der Namensliste$' "$arbeit/aus")" -gt 1000 ] &&
    [ "$(grep -c '^xelq-cli: : nicht lesbar: leerer Name in der Namensliste$' "$arbeit/fehler")" -gt 1000 ]; echo $?)"
pruefen "names then /dev/zero: peak resident memory below 64 MB" "$([ "${kb:-0}" -gt 0 ] && [ "$kb" -lt 65536 ]; echo $?)"

read -r stand kb <<<"$(begrenzt name_ohne_ende correct)"
echo "   a name without end: status $stand, peak resident ${kb} kB"
pruefen "a name without end: the program before it corrected, the name refused at once, still at work" \
    "$([ "$stand" = 143 ] && grep -q "^$arbeit/spiele/A.EXE: Programm korrigiert" "$arbeit/aus" &&
    grep -qE '^a{60}\.\.\.: übersprungen: nicht lesbar: zu langer Name in der Namensliste \(mehr als [0-9]+ Bytes\)$' "$arbeit/aus"; echo $?)"
pruefen "a name without end: peak resident memory below 64 MB" "$([ "${kb:-0}" -gt 0 ] && [ "$kb" -lt 65536 ]; echo $?)"

exit $fehler
