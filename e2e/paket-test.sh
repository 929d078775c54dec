#!/usr/bin/env bash
# The release package as a user gets it: unpacked with Info-ZIP's unzip into an empty folder,
# with the usual modes (programs executable), its sums checked, the
# LIESMICH.TXT as Notepad reads it, and both programs run from there under Wine on a copy of
# the DOS test program, which ends up differing in the two divisor bytes only.
#
#   e2e/paket-test.sh BUILD ZIP   (BUILD: the Windows build folder; Wine and DISPLAY set up)
set -euo pipefail
build=$(cd "$1" && pwd)
zip=$2
version=$(basename "$zip" | sed -E 's/^xelq-(.*)-win32\.zip$/\1/')
arbeit=$(mktemp -d /tmp/xelq-paket.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
. "$(dirname "$0")/../tests/pruefhilfen.sh"
# Which bytes differ (1-based offset, old and new, octal), one pair per line.
unterschied() { cmp -l "$1" "$2" | awk '{ print $1, $2, $3 }' || true; }

pruefen "the zip's own sum" "$(cd "$(dirname "$zip")" && sha256sum --status -c "$zip.sha256"; echo $?)"
unzip -q "$zip" -d "$arbeit"
paket="$arbeit/xelq-$version"
modi=$(cd "$arbeit" && find . -mindepth 1 -printf '%m %P\n' | sort -k2 | tr '\n' ' ')
pruefen "the modes as unzip sets them: folder and programs 755, texts 644 ($modi)" "$([ "$modi" = \
"755 xelq-$version 644 xelq-$version/LIESMICH.TXT 644 xelq-$version/SHA256SUM.TXT \
755 xelq-$version/XELQTAKT.COM 755 xelq-$version/xelq-cli.exe 755 xelq-$version/xelq.exe " ]; echo $?)"
inhalt=$(cd "$arbeit" && find . -type f | sort | tr '\n' ' ')
pruefen "one folder with the five files ($inhalt)" "$([ "$inhalt" = "./xelq-$version/LIESMICH.TXT \
./xelq-$version/SHA256SUM.TXT ./xelq-$version/XELQTAKT.COM ./xelq-$version/xelq-cli.exe \
./xelq-$version/xelq.exe " ]; echo $?)"
pruefen "SHA256SUM.TXT matches every other file" \
    "$(cd "$paket" && tr -d '\r' < SHA256SUM.TXT | sha256sum --status -c && [ "$(wc -l < SHA256SUM.TXT)" = 4 ]; echo $?)"
pruefen "the programs are the built ones" "$(cmp -s "$paket/xelq.exe" "$build/xelq.exe" &&
    cmp -s "$paket/xelq-cli.exe" "$build/xelq-cli.exe" && cmp -s "$paket/XELQTAKT.COM" "$build/XELQTAKT.COM"; echo $?)"

liesmich="$paket/LIESMICH.TXT"
pruefen "LIESMICH.TXT: every line ends in CR LF" \
    "$(python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.exit(not (d.endswith(b"\r\n") and d.count(b"\n") == d.count(b"\r\n")))' "$liesmich"; echo $?)"
pruefen "LIESMICH.TXT: Windows-1252 (Ö of Öffnen is D6, ü of für is FC), no UTF-8" \
    "$(grep -q $'\xD6ffnen' "$liesmich" && grep -q $'f\xFCr' "$liesmich" && ! grep -q $'\xC3' "$liesmich"; echo $?)"
pruefen "LIESMICH.TXT names the version, the three programs, the backup and the undo" \
    "$(t=$(iconv -f CP1252 -t UTF-8 "$liesmich") && grep -q "^XELQ $version " <<<"$t" &&
    grep -q 'xelq.exe' <<<"$t" && grep -q 'xelq-cli.exe' <<<"$t" && grep -q 'XELQTAKT.COM' <<<"$t" &&
    grep -q 'PROG.EXE wird PROG_.EXE' <<<"$t" && grep -q 'xelq-cli restore' <<<"$t"; echo $?)"
pruefen "LIESMICH.TXT tells the divisor the companion recommends, XELQTAKT in DOSBox, the exit codes, the oldest Windows and the licence" \
    "$(t=$(iconv -f CP1252 -t UTF-8 "$liesmich" | tr -d '\r') && grep -q 'das empfiehlt 1006' <<<"$t" &&
    grep -q 'nimmt aber jeden Divisor von' <<<"$t" && grep -q '^  mount c ' <<<"$t" &&
    grep -q '^  XELQTAKT$' <<<"$t" && grep -q '^Exit-Status von xelq-cli' <<<"$t" &&
    grep -q 'ab Windows XP mit Service Pack 3' <<<"$t" && grep -q '^MIT License$' <<<"$t" &&
    grep -q 'Zählerstand je Tick' <<<"$t" && ! grep -q -e 'Zählschritte' -e '55 bis 500' <<<"$t"; echo $?)"

echo "== the companion from the unpacked folder"
cp "$build/e2e/VERZOEG.EXE" "$arbeit/CLI.EXE"
rc=0
antwort=$(unter_wine "$arbeit/aus.txt" "$paket/xelq-cli.exe" correct --divisor 440 "$(windows "$arbeit/CLI.EXE")") || rc=$?
sed 's/^/   /' <<<"$antwort"
pruefen "xelq-cli.exe corrects, exit 0" "$([ $rc = 0 ]; echo $?)"
pruefen "its backup is the original" "$(cmp -s "$build/e2e/VERZOEG.EXE" "$arbeit/CLI_.EXE"; echo $?)"
pruefen "the program differs in the divisor only: 55 -> 440 (37 00 -> B8 01)" \
    "$(unterschied "$arbeit/CLI_.EXE" "$arbeit/CLI.EXE" | awk '{ print $2, $3 }' | tr '\n' ' ' |
        grep -qx '67 270 0 1 '; echo $?)"

echo "== the window from the unpacked folder"
mkdir "$paket/fern"
cp "$build/e2e/xelq-fern.exe" "$paket/fern/" # drives ..\xelq.exe, the unpacked one
cp "$build/e2e/VERZOEG.EXE" "$arbeit/FENSTER.EXE"
antwort=$(unter_wine "$arbeit/aus.txt" "$paket/fern/xelq-fern.exe" korrigieren "$(windows "$arbeit/FENSTER.EXE")" 330 || true)
sed 's/^/   /' <<<"$antwort"
pruefen "xelq.exe: verdict, closing text, exit code 0" "$([ "$antwort" = "Urteil	Aktueller Divisor ist 55
Ergebnis	Programm korrigiert, alte Programm-Datei als $(windows "$arbeit/FENSTER_.EXE") gesichert
Exitcode	0" ]; echo $?)"
pruefen "its backup is the original" "$(cmp -s "$build/e2e/VERZOEG.EXE" "$arbeit/FENSTER_.EXE"; echo $?)"
pruefen "the program differs in the divisor only: 55 -> 330 (37 00 -> 4A 01)" \
    "$(unterschied "$arbeit/FENSTER_.EXE" "$arbeit/FENSTER.EXE" | awk '{ print $2, $3 }' | tr '\n' ' ' |
        grep -qx '67 112 0 1 '; echo $?)"
exit $fehler
