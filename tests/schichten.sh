#!/usr/bin/env bash
# The layers of the project, as the folders draw them: only the Win32 backends (and the test
# drivers of the real window) speak to Windows, only the POSIX backends to POSIX, and every
# library includes only its own headers and those of the libraries below it:
#   program and window -> room for program files -> engine, class library -> run-time library
#   companion          -> room for program files -> engine; container library -> run-time library
#   container library  -> run-time library
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
source tests/pruefhilfen.sh

quellen=$(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's#^\./##')
windows=$(grep -l '#include <windows.h>' $quellen | grep -v -e '/win32/' -e '^tests/wine/' -e '^e2e/' || true)
[ -z "$windows" ] || melden 1 "windows.h outside a win32 folder" "$windows"
posix=$(grep -l -E '#include <(unistd|fcntl|dirent)\.h>|#include <sys/' $quellen |
    grep -v -e '/posix/' -e '^tests/' -e '^bench/' || true)
[ -z "$posix" ] || melden 1 "POSIX headers outside a posix folder" "$posix"

# Each library, its files and the include roots it may use (its own first).
pruefe_bibliothek() {
    local name=$1 dateien=$2
    shift 2
    local datei kopf wurzel gefunden
    for datei in $dateien; do
        for kopf in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(.*\)".*/\1/p' "$datei"); do
            case $kopf in
            */../* | ../*) melden 1 "$datei climbs out of its folder: $kopf" ; continue ;;
            esac
            gefunden=
            [ -e "$(dirname "$datei")/$kopf" ] && gefunden=ja
            for wurzel in "$@"; do
                [ -n "$gefunden" ] && break
                [ -e "$wurzel/$kopf" ] && gefunden=ja
            done
            # A top-level file finds everything below it by a path: only the named roots count.
            if [ "$(dirname "$datei")" = . ] && [[ $kopf == */* ]]; then
                gefunden=
                for wurzel in "$@"; do [ "$wurzel" != . ] && [ -e "$wurzel/$kopf" ] && gefunden=ja; done
                [[ " $* " == *" ${kopf%%/*} "* ]] && gefunden=ja
            fi
            [ -n "$gefunden" ] || melden 1 "$datei ($name) includes $kopf from outside the layers below it"
        done
    done
}
dateien_von() { find "$@" \( -name '*.cpp' -o -name '*.h' \) -print; }

pruefe_bibliothek rtl "$(dateien_von plattform/rtl)" plattform/rtl
pruefe_bibliothek vcl "$(dateien_von plattform/vcl)" plattform/vcl plattform/rtl
pruefe_bibliothek engine "$(dateien_von engine)" engine plattform/rtl
pruefe_bibliothek ablage "$(dateien_von ablage)" ablage engine plattform/rtl
pruefe_bibliothek behaelter "$(dateien_von behaelter)" behaelter plattform/rtl
pruefe_bibliothek cli "$(dateien_von cli)" cli ablage engine behaelter plattform/rtl
pruefe_bibliothek fenster "$(ls ./*.cpp ./*.h | sed 's#^\./##')" . ablage engine plattform/vcl plattform/rtl
# The companion reads no program file itself: the room for program files does (the list of
# names it reads is no program).
liest=$(grep -l -E 'OeffnenZumLesen|\bOeffnen\(|BlockLesen|Abbilden|TAbbild' $(dateien_von cli) || true)
[ -z "$liest" ] || melden 1 "the companion reads program files itself" "$liest"

# Above the platform no file calls back into one that includes it: a source and its header are
# one unit, and the units' includes form no circle.
einheiten() {
    local datei kopf ort
    for datei in $(dateien_von ablage engine cli behaelter) $(ls ./*.cpp ./*.h | sed 's#^\./##'); do
        for kopf in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(.*\)".*/\1/p' "$datei"); do
            for ort in "$(dirname "$datei")" ablage engine cli behaelter; do
                if [ -e "$ort/$kopf" ]; then
                    [ "${datei%.*}" = "$ort/${kopf%.*}" ] || echo "${datei%.*} $ort/${kopf%.*}"
                    break
                fi
            done
        done
    done
}
kreis=$(einheiten | sed 's#^\./##; s# \./# #' | tsort 2>&1 >/dev/null | grep -v 'contains a loop' | sed -n 's/^tsort: //p' || true)
[ -z "$kreis" ] || melden 1 "the includes form a circle" "$kreis"
[ $fehler = 0 ] && echo "ok: the layers hold"
exit $fehler
