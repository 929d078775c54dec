#!/usr/bin/env bash
# The Debian package as a new user on Debian meets it: its control data and its files with
# their modes, unpacked into a throwaway root (dpkg-deb -x) and used from there: --version, the
# manual page as man shows it, the bash completion, and a collection whose names
# find -print0 hands over, scanned and corrected.
#
#   e2e/deb-test.sh BUILD DEB   (BUILD: the native release build, with e2e/VERZOEG.EXE)
set -euo pipefail
e2e=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
deb=$2
arbeit=$(mktemp -d /tmp/xelq-deb-test.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT
. "$e2e/../tests/pruefhilfen.sh"
export LC_ALL=C.UTF-8

version=$(dpkg-deb -f "$deb" Version)
pruefen "control: xelq-cli $version for $(dpkg --print-architecture), depending on libc6 ($(dpkg-deb -f "$deb" Depends))" \
    "$([ "$(dpkg-deb -f "$deb" Package)" = xelq-cli ] && [ -n "$version" ] &&
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] &&
    grep -q '^libc6 (>= [0-9.]*)' <<<"$(dpkg-deb -f "$deb" Depends)"; echo $?)"
dateien=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3 | tr '\n' ';')
pruefen "the files, owned by root, programs 0755 and the rest 0644" "$([ "$dateien" = \
"-rwxr-xr-x root/root ./usr/bin/xelq-cli;\
-rw-r--r-- root/root ./usr/share/bash-completion/completions/xelq-cli;\
-rw-r--r-- root/root ./usr/share/doc/xelq-cli/LIESMICH.TXT;\
-rw-r--r-- root/root ./usr/share/doc/xelq-cli/changelog.gz;\
-rw-r--r-- root/root ./usr/share/doc/xelq-cli/copyright;\
-rw-r--r-- root/root ./usr/share/man/man1/xelq-cli.1.gz;\
-rw-r--r-- root/root ./usr/share/xelq-cli/XELQTAKT.COM;" ]; echo $?)"
# Debian's own checker, all its tags down to the pedantic ones, and no overrides.
if command -v lintian >/dev/null; then
    befund=$(lintian --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
    sed 's/^/   /' <<<"$befund"
    pruefen "lintian --pedantic finds nothing" "$([ -z "$befund" ] &&
        ! dpkg-deb -c "$deb" | grep -q lintian/overrides; echo $?)"
else
    echo "SKIPPED: lintian is not installed (scripts/pakete.sh installs it)"
fi

wurzel="$arbeit/wurzel"
dpkg-deb -x "$deb" "$wurzel"
cli="$wurzel/usr/bin/xelq-cli"
doc="$wurzel/usr/share/doc/xelq-cli"
pruefen "the md5sums match the files" "$(dpkg-deb -e "$deb" "$arbeit/steuer" &&
    (cd "$wurzel" && md5sum --status -c "$arbeit/steuer/md5sums"); echo $?)"
for frage in --version -V; do
    pruefen "xelq-cli $frage: the version, then the licence" "$(a=$("$cli" $frage) &&
        [ "$(head -1 <<<"$a")" = "xelq-cli $version" ] && grep -q MIT-Lizenz <<<"$a"; echo $?)"
done
pruefen "XELQTAKT.COM in /usr/share/xelq-cli is the built one" "$(cmp -s "$wurzel/usr/share/xelq-cli/XELQTAKT.COM" "$build/XELQTAKT.COM"; echo $?)"
aenderungen="$e2e/../debian/changelog"
pruefen "the changelog is debian/changelog, gzip-compressed, in Debian's format, of this version" \
    "$(zcat "$doc/changelog.gz" > "$arbeit/changelog" && cmp -s "$arbeit/changelog" "$aenderungen" &&
    [ "$(dpkg-parsechangelog -l "$arbeit/changelog" -S Version)" = "$version" ] &&
    [ "$(dpkg-parsechangelog -l "$arbeit/changelog" -S Source)" = xelq-cli ] &&
    [ "$(gzip -l "$doc/changelog.gz" | awk 'NR == 2 { print $2 }')" = "$(stat -c %s "$aenderungen")" ]; echo $?)"
seitentext=$(zcat "$wurzel/usr/share/man/man1/xelq-cli.1.gz")
pruefen "the manual page and LIESMICH.TXT send users to /usr/share/xelq-cli for XELQTAKT.COM" \
    "$(grep -q '^\.B mount c /usr/share/xelq-cli$' <<<"$seitentext" &&
    grep -q '^\.I /usr/share/xelq-cli/XELQTAKT.COM$' <<<"$seitentext" &&
    ! grep -q 'doc/xelq-cli/XELQTAKT' <<<"$seitentext" &&
    grep -q '/usr/share/xelq-cli)' "$doc/LIESMICH.TXT"; echo $?)"
pruefen "copyright: machine-readable, MIT, the licence's text" "$(grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" &&
    grep -q '^License: MIT$' "$doc/copyright" && grep -q '^ THE SOFTWARE IS PROVIDED "AS IS"' "$doc/copyright"; echo $?)"

# The manual page, as man shows it where the package put it, and without a warning of groff.
seite=$(MANWIDTH=80 MANPATH="$wurzel/usr/share/man" man xelq-cli 2>&1)
pruefen "man xelq-cli: German, named, with its sections and version" "$(grep -q '^BEZEICHNUNG$' <<<"$seite" &&
    grep -q 'xelq-cli - findet und korrigiert die Delay-Schleife alter DOS-Programme' <<<"$seite" &&
    for kopf in ÜBERSICHT BEFEHLE OPTIONEN AUSGABE SICHERUNG EXIT-STATUS BEISPIELE DATEIEN; do
        grep -q "^$kopf" <<<"$seite" || exit 1
    done && grep -q "^xelq-cli $version " <<<"$seite"; echo $?)"
pruefen "the manual page renders without a warning" \
    "$([ -z "$(zcat "$wurzel/usr/share/man/man1/xelq-cli.1.gz" | groff -man -ww -z -K utf8 2>&1)" ]; echo $?)"
pruefen "man -l renders it too" "$(man -l "$wurzel/usr/share/man/man1/xelq-cli.1.gz" 2>/dev/null | grep -q EXIT-STATUS; echo $?)"

# The completion, as bash calls it.
vervollstaendigung="$wurzel/usr/share/bash-completion/completions/xelq-cli"
angebot() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _xelq_cli
             echo "${COMPREPLY[*]}"' - "$vervollstaendigung" "$@"
}
pruefen "completion: the commands, each one's options" "$([ "$(angebot xelq-cli "")" = \
    "scan correct unpack restore divisor --help --version" ] &&
    [ "$(angebot xelq-cli correct --d)" = "--divisor --dry-run" ] && [ "$(angebot xelq-cli correct --c)" = "--count --cycles" ] && [ -z "$(angebot xelq-cli scan --d)" ] &&
    [ "$(angebot xelq-cli divisor --c)" = "--count --cycles" ] &&
    bash -c 'source "$1"; complete -p xelq-cli' - "$vervollstaendigung" | grep -q -- '-F _xelq_cli'; echo $?)"
# Every option of the help is in the manual page and the completion, and every option the
# completion offers a command is one that command takes.
hilfe=$("$cli" --help)
fehlt=""
for schalter in $(grep -o -- '--[a-z0-9][a-z0-9-]*' <<<"$hilfe" | sort -u); do
    grep -q -- "$schalter" <<<"$seite" || fehlt+=" $schalter (man)"
    grep -q -- "$schalter" "$vervollstaendigung" || fehlt+=" $schalter (completion)"
done
wert() { case $1 in --divisor) echo 220 ;; --files0-from) echo /dev/null ;; --count | --cycles) echo 5 ;; esac; }
for befehl in scan correct unpack restore divisor; do
    for schalter in $(angebot xelq-cli "$befehl" -); do
        [ "$befehl" = divisor ] && pfad=() || pfad=("$arbeit/nichts")
        meldung=$("$cli" "$befehl" "$schalter" $(wert "$schalter") "${pfad[@]}" 2>&1 >/dev/null || true)
        ! grep -q -e 'gilt nur für' -e 'unbekannte Option' <<<"$meldung" || fehlt+=" $befehl $schalter"
    done
done
pruefen "help, manual page and completion know the same options${fehlt:+:$fehlt}" "$([ -z "$fehlt" ]; echo $?)"

# A collection, its names as find -print0 hands them over: one with a blank, one with a line
# end in it, which xargs or a shell loop would split.
sammlung="$arbeit/sammlung"
mkdir -p "$sammlung/Mein Spiel" "$sammlung/zwei" "$sammlung/texte"
cp "$build/e2e/VERZOEG.EXE" "$sammlung/Mein Spiel/PROG.EXE"
cp "$build/e2e/VERZOEG.EXE" "$sammlung/zwei/WARTE.EXE"
cp "$build/e2e/VERZOEG.EXE" "$sammlung/zwei/Zeilen"$'\n'"ende.EXE"
echo "keine Routine" > "$sammlung/texte/NOTIZ.TXT"
antwort=$(cd "$arbeit" && find sammlung -type f -print0 | sort -z | "$cli" scan --files0-from -)
sed 's/^/   /' <<<"$antwort"
pruefen "find -print0 | xelq-cli scan --files0-from -: each file once, one summary" "$([ "$(wc -l <<<"$antwort")" = 6 ] &&
    grep -q '^sammlung/Mein Spiel/PROG.EXE: Aktueller Divisor ist 55; anfällig' <<<"$antwort" &&
    grep -q '^sammlung/texte/NOTIZ.TXT: Routine nicht gefunden$' <<<"$antwort" &&
    grep -q '^sammlung/zwei/Zeilen$' <<<"$antwort" && grep -q '^ende.EXE: Aktueller Divisor ist 55; anfällig' <<<"$antwort" &&
    grep -q '^Zusammenfassung: 4 Dateien, 3 anfällig, 0 bereits korrigiert, 0 andere Form, 0 gepackt, 0 mehrdeutig, 1 ohne Routine, 0 nicht lesbar, 0 Sicherungen$' <<<"$antwort"; echo $?)"
set +e
antwort=$(find "$sammlung" -iname '*.exe' -print0 | "$cli" correct --divisor 440 --files0-from - 2>&1); rc=$?
set -e
pruefen "... | xelq-cli correct --files0-from -: three corrected, their backups the originals" "$([ $rc = 0 ] &&
    grep -q '; 3 korrigiert, 0 nicht erledigt$' <<<"$antwort" &&
    cmp -s "$build/e2e/VERZOEG.EXE" "$sammlung/Mein Spiel/PROG_.EXE" &&
    cmp -s "$build/e2e/VERZOEG.EXE" "$sammlung/zwei/Zeilen"$'\n'"ende_.EXE" &&
    [ "$(cmp -l "$sammlung/zwei/WARTE_.EXE" "$sammlung/zwei/WARTE.EXE" | wc -l)" = 2 ]; echo $?)"
exit $fehler
