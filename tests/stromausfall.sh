#!/usr/bin/env bash
# The power fails right after a correction reported success. The correction runs on an ext4
# file system in an image file, mounted through a loop device with a journal that commits only
# when asked (commit=600; the system writes dirty pages back only after 10 minutes): what a
# program does not sync stays in memory. The image file is copied while it is still mounted:
# the copy holds what reached the disk, as after a cut of the power. Mounted again, with its
# journal replayed, it must hold the corrected program under its name, the original under the
# backup name, and no work file. Every second round the program is read-only (mode 0444, under
# Wine the read-only attribute): both files must be so after the cut.
#   stromausfall.sh native PATH/xelq-cli
#   stromausfall.sh wine PATH/xelq-cli.exe   (Wine's environment set, as the test command does)
# Loop devices need root; the mounts live in a private mount namespace. Elsewhere it skips and
# says so.
set -euo pipefail
art=$1
cli=$2
runden=${XELQ_STROMAUSFALL_RUNDEN:-3}

if [ "${3:-}" != --innen ]; then
    if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null || [ ! -e /dev/loop-control ] ||
        ! command -v mkfs.ext4 >/dev/null; then
        echo "skipped: no root, private mount namespace, loop device or mkfs.ext4 here"
        exit 0
    fi
    wurzel=$(mktemp -d /tmp/xelq-strom.XXXXXX)
    status=0
    unshare -m --propagation private "$0" "$art" "$cli" --innen "$wurzel" || status=$?
    rm -rf "$wurzel"
    exit $status
fi
wurzel=$4

if [ "$art" = wine ]; then
    # A Wine server of this namespace's own, which sees its mounts (see echte_fehler.sh).
    for ort in /tmp/.wine-* /tmp/wine-*; do
        [ -d "$ort" ] && mount -t tmpfs -o mode=0700 tmpfs "$ort"
    done
    unset DISPLAY
fi

ordner="$wurzel/platte"
mkdir -p "$ordner" "$wurzel/danach"
aufraeumen() {
    [ "$art" = wine ] && { wineserver -k 2>/dev/null || true; }
    umount "$wurzel/danach" 2>/dev/null || true
    umount "$ordner" 2>/dev/null || true
}
trap aufraeumen EXIT

fehler=0
for runde in $(seq 1 "$runden"); do
    truncate -s 32M "$wurzel/bild"
    mkfs.ext4 -q -F "$wurzel/bild"
    mount -o loop,commit=600 "$wurzel/bild" "$ordner"
    python3 - "$ordner/PROG.EXE" <<'PY'
import sys
data = bytearray((i * 7 + 3) % 251 for i in range(30000))
data = bytearray(b if b != 0xF7 else 0x90 for b in data)
data[5000:5009] = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
open(sys.argv[1], "wb").write(data)
PY
    cp "$ordner/PROG.EXE" "$wurzel/original"
    modus=644
    if [ $((runde % 2)) = 0 ]; then
        modus=444
        chmod $modus "$ordner/PROG.EXE"
    fi
    sync -f "$ordner" # the program itself is on the disk before the correction starts

    if [ "$art" = wine ]; then
        ausgabe=$(wine "$cli" correct "Z:${ordner//\//\\}\\PROG.EXE" 2>&1 | tr -d '\r')
    else
        ausgabe=$("$cli" correct "$ordner/PROG.EXE" 2>&1)
    fi
    # The power fails: what reached the disk is what the image file holds now.
    cp --sparse=always "$wurzel/bild" "$wurzel/danach.bild"
    case $ausgabe in
    *"Programm korrigiert, alte Programm-Datei als "*) ;;
    *) echo "FAILED: round $runde: the correction did not report success: $ausgabe"; fehler=1 ;;
    esac
    [ "$art" = wine ] && { wineserver -k 2>/dev/null || true; }
    umount "$ordner"

    mount -o loop "$wurzel/danach.bild" "$wurzel/danach"
    stand="round $runde ($art, mode $modus), after the cut: $(cd "$wurzel/danach" && ls | grep -v lost+found | tr '\n' ' ')"
    python3 - "$wurzel/original" "$wurzel/danach/PROG.EXE" "$wurzel/danach/PROG_.EXE" <<'PY' ||
import sys
original = open(sys.argv[1], "rb").read()
korrigiert = bytearray(original)
korrigiert[5005:5007] = b"\xdc\x00"
try:
    programm = open(sys.argv[2], "rb").read()
    sicherung = open(sys.argv[3], "rb").read()
except OSError as e:
    sys.exit(f"missing: {e.filename}")
if programm != korrigiert:
    sys.exit("PROG.EXE is not the corrected program")
if sicherung != original:
    sys.exit("PROG_.EXE is not the original")
PY
        { echo "FAILED: $stand"; fehler=1; }
    if [ $modus = 444 ] && [ "$(stat -c %a "$wurzel/danach/PROG.EXE" "$wurzel/danach/PROG_.EXE" 2>&1 |
        tr '\n' ' ')" != "444 444 " ]; then
        echo "FAILED: $stand: program and backup are not both read-only"
        fehler=1
    fi
    if ls "$wurzel/danach" | grep -q '\.xelq-'; then
        echo "FAILED: $stand: a work file is left"
        fehler=1
    fi
    [ $fehler = 0 ] && echo "ok: $stand"
    umount "$wurzel/danach"
    rm -f "$wurzel/bild" "$wurzel/danach.bild"
done
exit $fehler
