#!/usr/bin/env bash
# The companion as a user without rights, as on a shared collection: read-only files in a
# read-only folder scan cleanly; a folder the user may list but not enter makes each of its
# entries unreadable, with exit status 1; a correction says what would stop it, and changes
# nothing.
#
#   tests/fremder-nutzer.sh XELQ-CLI
set -euo pipefail
cli=$(readlink -f "$1")
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
    echo "skipped: becoming another user needs root and setpriv"
    exit 0
fi
arbeit=$(mktemp -d /tmp/xelq-fremd.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
chmod 755 "$arbeit"
. "$(dirname "$0")/pruefhilfen.sh"
als_nobody() {
    (cd "$arbeit" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env ASAN_OPTIONS=detect_leaks=0 "$cli" "$@")
}

mkdir -p "$arbeit/sammlung/spiel" "$arbeit/geschlossen"
python3 - "$arbeit" <<'PY'
import sys
wurzel = sys.argv[1]
daten = bytearray(3000)
daten[0:2] = b"MZ"
# pages: the header loads the whole file, the routine lies in its code
daten[2:6] = (3000 % 512).to_bytes(2, "little") + ((3000 + 511) // 512).to_bytes(2, "little")
daten[1000:1009] = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
for name in ("sammlung/A.EXE", "sammlung/spiel/B.EXE", "geschlossen/C.EXE"):
    open(f"{wurzel}/{name}", "wb").write(daten)
PY
chmod 444 "$arbeit/sammlung/A.EXE" "$arbeit/sammlung/spiel/B.EXE"
chmod 555 "$arbeit/sammlung/spiel" "$arbeit/sammlung"
chmod 744 "$arbeit/geschlossen"
vorher=$(cd "$arbeit" && find . -type f -exec sha256sum {} + | sort)

set +e
aus=$(als_nobody scan -r sammlung); rc=$?
set -e
echo "$aus" | sed 's/^/   /'
pruefen "a read-only collection scans cleanly" \
    "$([ $rc = 0 ] && grep -q '^sammlung/spiel/B.EXE: Aktueller Divisor ist 55; anfällig' <<<"$aus" &&
       grep -q ', 0 nicht lesbar,' <<<"$aus"; echo $?)"

set +e
aus=$(als_nobody scan -r geschlossen); rc=$?
set -e
echo "$aus" | sed 's/^/   /'
pruefen "an entry that cannot be examined is listed and makes the exit status 1" \
    "$([ $rc = 1 ] && grep -qx 'geschlossen/C.EXE: nicht lesbar: Dateizugriff verweigert' <<<"$aus" &&
       grep -q '^Zusammenfassung: 1 Datei, .* 1 nicht lesbar' <<<"$aus"; echo $?)"

set +e
aus=$(als_nobody correct --dry-run -r sammlung); rc=$?
set -e
echo "$aus" | sed 's/^/   /'
pruefen "the dry run says what would stop the real run" \
    "$([ $rc = 1 ] && grep -qx 'sammlung/A.EXE: würde scheitern: neue Datei anlegen: Dateizugriff verweigert' <<<"$aus"; echo $?)"

set +e
aus=$(als_nobody correct -r sammlung); rc=$?
set -e
echo "$aus" | sed 's/^/   /'
pruefen "the real run names the step that failed" \
    "$([ $rc = 1 ] && grep -qx 'sammlung/spiel/B.EXE: neue Datei anlegen: Dateizugriff verweigert' <<<"$aus"; echo $?)"
nachher=$(cd "$arbeit" && find . -type f -exec sha256sum {} + | sort)
pruefen "nothing changed" "$([ "$vorher" = "$nachher" ]; echo $?)"
chmod -R u+w "$arbeit"
exit $fehler
