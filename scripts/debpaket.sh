#!/usr/bin/env bash
# Puts the Debian package of the companion together: xelq-cli in /usr/bin, its German manual
# page, its bash completion, XELQTAKT.COM in /usr/share/xelq-cli (what a user runs is no
# document), and beside the docs LIESMICH.TXT, the changelog (debian/changelog as it is, its
# version the project's) and the copyright file; the dependencies as dpkg-shlibdeps finds them.
#
#   scripts/debpaket.sh ZIEL.deb VERSION XELQ-CLI XELQTAKT.COM [BETREUER]
#
# The files' times are SOURCE_DATE_EPOCH when set, else the changelog's date: the same sources
# make the same package.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
ziel=$1 version=$2 programm=$3 takt=$4
betreuer=${5:-XELQ-Projekt <xelq@example.org>}
aenderungen="$wurzel/debian/changelog"
# The version comes from one place, CMakeLists.txt; the changelog must name it.
vermerkt=$(dpkg-parsechangelog -l "$aenderungen" -S Version)
if [ "$vermerkt" != "$version" ]; then
    echo "debian/changelog names $vermerkt, the project is $version: add its entry" >&2
    exit 1
fi
zeit=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$aenderungen" -S Timestamp)}
arbeit=$(mktemp -d /tmp/xelq-deb.XXXXXX)
trap 'rm -rf "$arbeit"' EXIT

# dpkg-shlibdeps looks for debian/control and the package's files below debian/.
paket="$arbeit/debian/xelq-cli"
doc="$paket/usr/share/doc/xelq-cli"
daten="$paket/usr/share/xelq-cli"
install -d -m 0755 "$paket/DEBIAN" "$paket/usr/bin" "$paket/usr/share/man/man1" \
    "$paket/usr/share/bash-completion/completions" "$doc" "$daten"
install -m 0755 "$programm" "$paket/usr/bin/xelq-cli"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$paket/usr/bin/xelq-cli"
sed "s/@VERSION@/$version/g" "$wurzel/res/xelq-cli.1" | gzip -9n > "$paket/usr/share/man/man1/xelq-cli.1.gz"
install -m 0644 "$wurzel/res/xelq-cli.bash-completion" \
    "$paket/usr/share/bash-completion/completions/xelq-cli"
install -m 0644 "$takt" "$daten/XELQTAKT.COM"
sed "s/@VERSION@/$version/g" "$wurzel/res/LIESMICH.TXT" > "$doc/LIESMICH.TXT"
{
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: XELQ"
    echo
    echo "Files: *"
    echo "Copyright: 2026 XELQ-Projekt"
    echo "License: MIT"
    echo
    echo "License: MIT"
    # The licence's text, each line indented, an empty one as " ."
    sed -e 's/^$/./' -e 's/^/ /' "$wurzel/LIZENZ"
} > "$doc/copyright"
gzip -9n < "$aenderungen" > "$doc/changelog.gz"
chmod 0644 "$doc"/* "$daten"/* "$paket/usr/share/man/man1/xelq-cli.1.gz"

printf 'Source: xelq\n\nPackage: xelq-cli\nArchitecture: any\n' > "$arbeit/debian/control"
# (Its warning that the program is not yet installed in its package is about a build tree.)
abhaengig=$(cd "$arbeit" && dpkg-shlibdeps -O -e debian/xelq-cli/usr/bin/xelq-cli 2>"$arbeit/warnung" |
    sed -n 's/^shlibs:Depends=//p') || { cat "$arbeit/warnung" >&2; exit 1; }
[ -n "$abhaengig" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }
(cd "$paket" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$paket/DEBIAN/md5sums"
chmod 0644 "$paket/DEBIAN/md5sums"
cat > "$paket/DEBIAN/control" <<STEUER
Package: xelq-cli
Version: $version
Architecture: $(dpkg --print-architecture)
Maintainer: $betreuer
Installed-Size: $(du -sk --exclude=DEBIAN "$paket" | cut -f1)
Depends: $abhaengig
Suggests: dosbox
Section: utils
Priority: optional
Description: fixes the delay-loop divisor that makes old DOS programs abort
 Many DOS programs built with Turbo Pascal measure the machine's speed at
 start and divide the result by 55; on fast machines, in DOSBox or a DOS VM
 they abort at once with "Runtime error 200". xelq-cli finds that routine in
 whole collections of programs, also inside LZEXE-packed ones, and corrects
 it: in the exact form that keeps the program's waits as long as they were
 meant to be, or in the two divisor bytes alone, keeping the old file under a
 backup name. It tells the divisor a machine or a DOSBox speed needs, and
 undoes a correction. Its texts are German.
 .
 The package also holds XELQTAKT.COM, a small DOS program that measures in
 DOSBox, a DOS VM or under DOS what those programs measure and names the
 divisor needed there.
STEUER
chmod 0644 "$paket/DEBIAN/control"
find "$paket" -exec touch -h -d "@$zeit" {} +
mkdir -p "$(dirname "$ziel")"
SOURCE_DATE_EPOCH=$zeit dpkg-deb --root-owner-group -Zxz --build "$paket" "$ziel.neu" >/dev/null
mv "$ziel.neu" "$ziel"
echo "$ziel ($(stat -c %s "$ziel") bytes), SHA-256 $(sha256sum "$ziel" | cut -d' ' -f1)"
