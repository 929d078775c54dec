#!/usr/bin/env bash
# The companion in a terminal whose locale is not UTF-8: its texts in the locale's character
# set (ISO-8859-1 has the umlauts and ×, plain ASCII gets stand-ins), a name as its bytes,
# --json in UTF-8. The locales are made for the test with localedef, in a folder of its own.
#
#   tests/zeichensatz.sh XELQ-CLI
set -euo pipefail
cli=$(readlink -f "$1")
arbeit=$(mktemp -d /tmp/xelq-zeichensatz.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
. "$(dirname "$0")/pruefhilfen.sh"
export LOCPATH="$arbeit/orte"
mkdir -p "$LOCPATH"
if ! localedef -i de_DE -f ISO-8859-1 "$LOCPATH/de_DE.ISO-8859-1" 2>/dev/null ||
    ! localedef -i de_DE -f ANSI_X3.4-1968 "$LOCPATH/de_DE.ASCII" 2>/dev/null; then
    echo "SKIPPED: localedef cannot make the locales (Debian's locales package)"
    exit 0
fi
mkdir "$arbeit/spiele"
# A name in UTF-8 with an umlaut, and a file without the routine.
printf 'MZ nichts' > "$arbeit/spiele/Größe.TXT"

latin1=$(cd "$arbeit" && LC_ALL=de_DE.ISO-8859-1 "$cli" scan -r spiele | od -An -tx1 | tr -d ' \n')
erwartet=$(printf 'spiele/Größe.TXT: Routine nicht gefunden\nZusammenfassung: 1 Datei, 0 anf\xe4llig, ' | od -An -tx1 | tr -d ' \n')
pruefen "ISO-8859-1: the umlaut of the text as E4, the name's as its UTF-8 bytes" \
    "$([ "${latin1:0:${#erwartet}}" = "$erwartet" ]; echo $?)"
hilfe=$(LC_ALL=de_DE.ISO-8859-1 "$cli" --help | iconv -f ISO-8859-1 -t UTF-8)
pruefen "ISO-8859-1: the help as the locale reads it, × and » included" \
    "$([ "$hilfe" = "$(LC_ALL=C.UTF-8 "$cli" --help)" ]; echo $?)"
ascii=$(LC_ALL=de_DE.ASCII "$cli" --version)
pruefen "ASCII: plain stand-ins (© as (c), ä as ae)" "$(grep -q '^Copyright (c) 2026 XELQ-Projekt$' <<<"$ascii" &&
    grep -q 'Aenderung, ohne Gewaehrleistung' <<<"$ascii" && ! LC_ALL=C grep -q '[^ -~]' <<<"$ascii"; echo $?)"
ascii=$(LC_ALL=de_DE.ASCII "$cli" divisor --cycles 3000000)
pruefen "ASCII: the advice on the divisor" "$(grep -q '^Kleinster Divisor ohne Ueberlauf: 503$' <<<"$ascii"; echo $?)"
json=$(cd "$arbeit" && LC_ALL=de_DE.ISO-8859-1 "$cli" scan --json spiele/Größe.TXT)
pruefen "--json stays UTF-8" "$(grep -q '"path":"spiele/Größe.TXT"' <<<"$json" &&
    python3 -c 'import json, sys; json.loads(sys.stdin.buffer.read().decode("utf-8"))' <<<"$json"; echo $?)"
utf8=$(cd "$arbeit" && LC_ALL=C.UTF-8 "$cli" scan -r spiele)
pruefen "UTF-8 and the C locale: UTF-8 as before" "$(grep -q 'anfällig' <<<"$utf8" &&
    [ "$(cd "$arbeit" && LC_ALL=C "$cli" scan -r spiele)" = "$utf8" ]; echo $?)"
exit $fehler
