#!/usr/bin/env bash
# The walk worked ahead in threads gives what one thread gives, byte for byte: over a tree of
# the real programs of ../shared/fixtures (or $XELQ_FIXTUREN), several copies with a backup
# that is no backup, one without its program, what a killed correction left, a link and a
# FIFO beside them, each step (scan, --json, correct --dry-run, correct --unpack, the scan of
# the corrected tree, correct once more, restore --json, restore) runs on three copies of the
# tree: with -j1, with the default threads and with -j 4. Standard output, standard error,
# exit status and afterwards every file's bytes and mode must be the same.
#
#   tests/vorlauf.sh [--wine] XELQ-CLI [COPIES]
set -euo pipefail
art=nativ
if [ "${1:-}" = --wine ]; then
    art=wine
    shift
fi
cli=$(readlink -f "$1")
kopien=${2:-4}
[ "$kopien" -ge 2 ] || kopien=2
fixturen=${XELQ_FIXTUREN:-$(dirname "$(readlink -f "$0")")/../../shared/fixtures}
if [ ! -d "$fixturen/sammlung" ] || [ ! -d "$fixturen/lzexe" ] || [ ! -d "$fixturen/warten" ]; then
    echo "skipped: the real programs of ../shared/fixtures are not there"
    exit 0
fi
. "$(dirname "$0")/pruefhilfen.sh"
if [ $art = wine ]; then
    # Wine's server must see the files where the program does.
    arbeit=$(mktemp -d /dev/shm/xelq-vorlauf.XXXXXX)
else
    arbeit=$(mktemp -d /tmp/xelq-vorlauf.XXXXXX)
fi
trap 'rm -rf "$arbeit"' EXIT

vorlage=$arbeit/vorlage/baum
for i in $(seq 1 "$kopien"); do
    mkdir -p "$vorlage/K$i"
    for teil in sammlung lzexe warten; do cp -r "$fixturen/$teil" "$vorlage/K$i/"; done
done
chmod -R u+w "$vorlage"
pendu=$vorlage/K1/warten/PENDU.EXE
cp "$pendu" "$vorlage/K1/warten/PENDU_.EXE"          # a backup of the very program: unchanged
cp "$fixturen/warten/HTRUN.EXE" "$vorlage/K2/warten/MEDAMAIT_.EXE" # only the backup's name
cp "$pendu" "$vorlage/K2/warten/WEG_.EXE"            # a backup without its program
head -c 300 "$pendu" > "$vorlage/K2/warten/PENDU.EXE.xelq-0badf00d" # a killed correction's
if [ $art = nativ ]; then
    ln -s ../lzexe/LODERUN.EXE "$vorlage/K1/warten/LINK.EXE"
    mkfifo "$vorlage/K1/warten/ROHR"
fi
varianten=(j1 standard j4)
schalter() {
    case $1 in
    j1) echo -j1 ;;
    j4) echo -j 4 ;;
    esac
}
for v in "${varianten[@]}"; do
    mkdir -p "$arbeit/$v"
    cp -a "$vorlage" "$arbeit/$v/"
done

# One step on each copy: its output, errors and status in $arbeit/NAME.VARIANT.
schritt() {
    local name=$1 v
    shift
    for v in "${varianten[@]}"; do
        local rc=0
        # shellcheck disable=SC2046
        if [ $art = wine ]; then
            (cd "$arbeit/$v" && wine "$cli" "$1" $(schalter $v) "${@:2}" baum \
                > "$arbeit/$name.$v.aus" 2> "$arbeit/$name.$v.roh") || rc=$?
            # Wine's own complaints are not the program's.
            grep -v '^[0-9a-f]*:\(err\|fixme\|warn\):' "$arbeit/$name.$v.roh" | tr -d '\r' \
                > "$arbeit/$name.$v.fehler" || true
            tr -d '\r' < "$arbeit/$name.$v.aus" > "$arbeit/$name.$v.aus2"
            mv "$arbeit/$name.$v.aus2" "$arbeit/$name.$v.aus"
        else
            (cd "$arbeit/$v" && "$cli" "$1" $(schalter $v) "${@:2}" baum \
                > "$arbeit/$name.$v.aus" 2> "$arbeit/$name.$v.fehler") || rc=$?
        fi
        echo "$rc" > "$arbeit/$name.$v.status"
    done
    for v in standard j4; do
        pruefen "$name, $v: standard output as with -j1" \
            "$(cmp -s "$arbeit/$name.j1.aus" "$arbeit/$name.$v.aus"; echo $?)"
        pruefen "$name, $v: standard error as with -j1" \
            "$(cmp -s "$arbeit/$name.j1.fehler" "$arbeit/$name.$v.fehler"; echo $?)"
        pruefen "$name, $v: exit status as with -j1 ($(cat "$arbeit/$name.j1.status"))" \
            "$(cmp -s "$arbeit/$name.j1.status" "$arbeit/$name.$v.status"; echo $?)"
    done
}
# Every file of a copy: name, mode and bytes.
bestand() {
    (cd "$arbeit/$1" && find baum -type f -printf '%p %m\n' | LC_ALL=C sort &&
        find baum -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
dateien_gleich() {
    bestand j1 > "$arbeit/bestand.j1"
    for v in standard j4; do
        bestand $v > "$arbeit/bestand.$v"
        pruefen "$1, $v: the files as with -j1" \
            "$(cmp -s "$arbeit/bestand.j1" "$arbeit/bestand.$v"; echo $?)"
    done
}

schritt scan scan -r
pruefen "scan: the tree was scanned ($(wc -l < "$arbeit/scan.j1.aus") lines)" \
    "$(grep -q 'anfällig' "$arbeit/scan.j1.aus"; echo $?)"
schritt json scan -r --json
schritt probe correct -r --dry-run
schritt korrektur correct -r --unpack
pruefen "correct: programs were corrected" \
    "$(grep -q "zeitgenau korrigiert" "$arbeit/korrektur.j1.aus"; echo $?)"
dateien_gleich "correct -r --unpack"
schritt korrigiert scan -r
schritt nochmals correct -r --json
dateien_gleich "correct -r once more"
schritt restore_json restore -r --json
pruefen "restore: programs were restored" \
    "$(grep -q '"result":"restored"' "$arbeit/restore_json.j1.aus"; echo $?)"
dateien_gleich "restore -r --json"
schritt restore restore -r
dateien_gleich "restore -r"
exit $fehler
