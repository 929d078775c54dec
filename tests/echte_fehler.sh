#!/usr/bin/env bash
# Runs a test program with real faults of the file system at hand, as the tests expect them
# in these environment variables:
#   XELQ_NURLESEN  a folder on a read-only mount, holding p.exe (12000 bytes, the routine once
#                  with divisor 55 and DIV CX)
#   XELQ_VOLL      an empty folder on a tmpfs of 64 KiB, where writes fail with "disk full"
#   XELQ_INODES    an empty folder on a tmpfs with room for one file only: a second one
#                  cannot be created
#   XELQ_GEBUNDEN  a folder holding p.exe (empty), mounted onto itself: it can be read and
#                  written, but not renamed
#   XELQ_SAMMLUNG  a folder of programs: A.EXE, then the read-only folder as M/, then Z.EXE
# The mounts live in a private mount namespace, so this needs no rights beyond a user
# namespace. Where that is not allowed the tests skip and say why.
set -euo pipefail

if [ "${1:-}" != "--innen" ]; then
    if ! unshare -rm true 2>/dev/null; then
        echo "echte_fehler: no private mount namespace here; tests skip" >&2
        exec "$@"
    fi
    wurzel=$(mktemp -d /tmp/xelq-fehler.XXXXXX)
    status=0
    unshare -rm "$0" --innen "$wurzel" "$@" || status=$?
    rm -rf "$wurzel"
    exit $status
fi
wurzel=$2
shift 2

# Wine opens files in its server: give this namespace a server of its own, which sees the
# mounts below, instead of one that may be running outside. Empty folders over the places
# of the servers' sockets hide the outside ones.
if [ "${1:-}" = "wine" ]; then
    for ort in /tmp/.wine-* /tmp/wine-*; do
        [ -d "$ort" ] && mount -t tmpfs -o mode=0700 tmpfs "$ort"
    done
    unset DISPLAY
fi

mkdir -p "$wurzel/nurlesen" "$wurzel/voll"
mount -t tmpfs -o size=1m tmpfs "$wurzel/nurlesen"
python3 - "$wurzel/nurlesen/p.exe" <<'PY'
import sys
data = bytearray((i * 7 + 3) % 251 for i in range(12000))
data = bytearray(b if b != 0xF7 else 0x90 for b in data)
data[5000:5009] = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
# An MZ header that loads the whole file, no relocations: the routine lies in its code.
data[0:6] = b"MZ" + (len(data) % 512).to_bytes(2, "little") + ((len(data) + 511) // 512).to_bytes(2, "little")
data[6:0x1A] = bytes(0x14)
open(sys.argv[1], "wb").write(data)
PY
mount -o remount,ro "$wurzel/nurlesen"
mount -t tmpfs -o size=64k tmpfs "$wurzel/voll"
mkdir -p "$wurzel/inodes" "$wurzel/gebunden"
mount -t tmpfs -o size=1m,nr_inodes=2 tmpfs "$wurzel/inodes"
mount -t tmpfs -o size=1m tmpfs "$wurzel/gebunden"
: > "$wurzel/gebunden/p.exe"
mount --bind "$wurzel/gebunden/p.exe" "$wurzel/gebunden/p.exe"
mkdir -p "$wurzel/sammlung/M"
cp "$wurzel/nurlesen/p.exe" "$wurzel/sammlung/A.EXE"
cp "$wurzel/nurlesen/p.exe" "$wurzel/sammlung/Z.EXE"
mount --bind "$wurzel/nurlesen" "$wurzel/sammlung/M"

export XELQ_NURLESEN="$wurzel/nurlesen" XELQ_VOLL="$wurzel/voll"
export XELQ_INODES="$wurzel/inodes" XELQ_GEBUNDEN="$wurzel/gebunden"
export XELQ_SAMMLUNG="$wurzel/sammlung"
status=0
"$@" || status=$?
[ "${1:-}" = "wine" ] && { wineserver -k 2>/dev/null || true; }
exit $status
