#!/usr/bin/env bash
# The power fails right after a correction reported success. The correction runs on an ext4
# file system in an image file, mounted through a loop device with a journal that commits only
# when asked (commit=600; the system writes dirty pages back only after 10 minutes): what a
# program does not sync stays in memory. The image file is copied while it is still mounted:
# the copy holds what reached the disk, as after a cut of the power. Mounted again, with its
# journal replayed, it must hold each corrected program under its name, the original under the
# backup name, and no work file. Two programs each round: one with the bare pattern, corrected in
# the window's two bytes, and one with the whole wait form, its delay routine behind filler
# bytes in front of the loop, corrected exactly. Every second round the first is read-only
# (mode 0444, under Wine the read-only attribute): both its files must be so after the cut.
# Beside them the upgrade of an unpacked program, where the real LZEXE program of
# ../shared/fixtures/lzexe (or $XELQ_FIXTUREN/lzexe) is there: unpacked (or unpacked and
# corrected in two bytes) and on the disk, then corrected exactly in its place; after the cut it
# is the exact program, its backup the packed original. Then restore -r of what the cut left, and
# the power fails again right after it reported success: each program must be its original
# again. Every other round corrects the folder with -r and restores it with its files read ahead
# in threads (-j 4); the others correct each program by its name and restore with -j1.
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
mkdir -p "$ordner" "$wurzel/danach" "$wurzel/vorbild"
# The companion on a file: begleiter ARGUMENTS... PATH
begleiter() {
    local pfad=${*: -1}
    if [ "$art" = wine ]; then
        wine "$cli" "${@:1:$#-1}" "Z:${pfad//\//\\}" 2>&1 | tr -d '\r'
    else
        "$cli" "${@:1:$#-1}" "$pfad" 2>&1
    fi
}
gepackt=${XELQ_FIXTUREN:-$(dirname "$(readlink -f "$0")")/../../shared/fixtures}/lzexe/LODERUN.EXE
if [ -f "$gepackt" ]; then
    # What correct --unpack writes at once: what the upgrade must end with.
    cp "$gepackt" "$wurzel/vorbild/LODERUN.EXE"
    chmod u+w "$wurzel/vorbild/LODERUN.EXE"
    begleiter correct --unpack "$wurzel/vorbild/LODERUN.EXE" > /dev/null
else
    echo "the upgrade of an unpacked program is left out: $gepackt is not there"
fi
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
    python3 - "$ordner/PROG.EXE" "$ordner/FUELL.EXE" <<'PY'
import sys
data = bytearray((i * 7 + 3) % 251 for i in range(30000))
data = bytearray(b if b != 0xF7 else 0x90 for b in data)
data[5000:5009] = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
# An MZ header that loads the whole file, no relocations: the routine lies in its code.
data[0:6] = b"MZ" + (len(data) % 512).to_bytes(2, "little") + ((len(data) + 511) // 512).to_bytes(2, "little")
data[6:0x1A] = bytes(0x14)
open(sys.argv[1], "wb").write(data)
# A header that loads the whole file, no relocations; the calibration, and 200 bytes behind it
# the loop, the delay routine in front of it with xchg bx,bx between them.
data[0:2] = b"MZ"
data[2:10] = bytes([30000 % 512 & 0xFF, 30000 % 512 >> 8, (30000 + 511) // 512, 0, 0, 0, 2, 0])
data[0x18:0x1A] = bytes([0x1C, 0])
data[4975:5012] = bytes.fromhex("8E06B604BF6C00268A1D263A1D74FB268A1DB8E4FF99E8C800"
                                "F7D0F7D2B93700F7F1A39EDC")
data[5168:5214] = bytes.fromhex("8BDC368B4F04E3138E06B60433FF268A1DA19EDC33D2E80700E2F6CA0200"
                                "87DB" "2D010083DA00720526" "3A1D74F3C3")
open(sys.argv[2], "wb").write(data)
PY
    cp "$ordner/PROG.EXE" "$wurzel/original"
    cp "$ordner/FUELL.EXE" "$wurzel/fuellung"
    modus=644
    if [ $((runde % 2)) = 0 ]; then
        modus=444
        chmod $modus "$ordner/PROG.EXE"
    fi
    if [ -f "$gepackt" ]; then
        cp "$gepackt" "$ordner/LODERUN.EXE"
        chmod u+w "$ordner/LODERUN.EXE"
        if [ $((runde % 2)) = 1 ]; then
            begleiter unpack "$ordner/LODERUN.EXE" > /dev/null
        else
            begleiter correct --unpack --divisor 220 "$ordner/LODERUN.EXE" > /dev/null
        fi
    fi
    sync -f "$ordner" # the programs themselves are on the disk before the correction starts

    # Every other round the folder with -r, its files read ahead in threads.
    if [ $((runde % 2)) = 1 ]; then
        ausgabe=$(begleiter correct -r -j 4 "$ordner" || true)
    else
        ausgabe=$(begleiter correct "$ordner/PROG.EXE")
        ausgabe+=$'\n'$(begleiter correct "$ordner/FUELL.EXE")
        [ -f "$gepackt" ] && ausgabe+=$'\n'$(begleiter correct "$ordner/LODERUN.EXE")
    fi
    # The power fails: what reached the disk is what the image file holds now.
    cp --sparse=always "$wurzel/bild" "$wurzel/danach.bild"
    case $ausgabe in
    *"PROG.EXE: Programm korrigiert, alte Programm-Datei als "*) ;;
    *) echo "FAILED: round $runde: the correction did not report success: $ausgabe"; fehler=1 ;;
    esac
    case $ausgabe in
    *"FUELL.EXE: Programm zeitgenau korrigiert (Faktor 30, Divisor 1650), alte Programm-Datei als "*) ;;
    *) echo "FAILED: round $runde: the exact correction did not report success: $ausgabe"; fehler=1 ;;
    esac
    if [ -f "$gepackt" ] &&
        ! grep -q 'LODERUN.EXE: Programm zeitgenau korrigiert (Faktor 30, Divisor 1650), Sicherung .*LODERUN_.EXE bleibt das Original' <<<"$ausgabe"; then
        echo "FAILED: round $runde: the upgrade of the unpacked program did not report success: $ausgabe"
        fehler=1
    fi
    [ "$art" = wine ] && { wineserver -k 2>/dev/null || true; }
    umount "$ordner"

    mount -o loop,commit=600 "$wurzel/danach.bild" "$wurzel/danach"
    stand="round $runde ($art, mode $modus), after the cut: $(cd "$wurzel/danach" && ls | grep -v lost+found | tr '\n' ' ')"
    python3 - "$wurzel/original" "$wurzel/fuellung" "$wurzel/danach" <<'PY' ||
import os, sys
original, fuellung, danach = sys.argv[1:]
korrigiert = bytearray(open(original, "rb").read())
korrigiert[5005:5007] = b"\xdc\x00"
# the exact form: divisor 1650, our delay routine calling over the filler, which stays
genau = bytearray(open(fuellung, "rb").read())
genau[5005:5007] = (1650).to_bytes(2, "little")
genau[5168:5198] = bytes.fromhex("585A595250E3168E06B60433FF268A1DA19EDCBA1E00F7E2E80500E2F3CB")
for name, vorher, nachher in (("PROG", original, korrigiert), ("FUELL", fuellung, genau)):
    try:
        programm = open(os.path.join(danach, name + ".EXE"), "rb").read()
        sicherung = open(os.path.join(danach, name + "_.EXE"), "rb").read()
    except OSError as e:
        sys.exit(f"missing: {e.filename}")
    if programm != nachher:
        sys.exit(f"{name}.EXE is not the corrected program")
    if sicherung != open(vorher, "rb").read():
        sys.exit(f"{name}_.EXE is not the original")
PY
        { echo "FAILED: $stand"; fehler=1; }
    if [ $modus = 444 ] && [ "$(stat -c %a "$wurzel/danach/PROG.EXE" "$wurzel/danach/PROG_.EXE" 2>&1 |
        tr '\n' ' ')" != "444 444 " ]; then
        echo "FAILED: $stand: program and backup are not both read-only"
        fehler=1
    fi
    if [ -f "$gepackt" ]; then
        cmp -s "$wurzel/danach/LODERUN.EXE" "$wurzel/vorbild/LODERUN.EXE" ||
            { echo "FAILED: $stand: LODERUN.EXE is not the exact program"; fehler=1; }
        cmp -s "$wurzel/danach/LODERUN_.EXE" "$gepackt" ||
            { echo "FAILED: $stand: LODERUN_.EXE is not the packed original"; fehler=1; }
    fi
    if ls "$wurzel/danach" | grep -q '\.xelq-'; then
        echo "FAILED: $stand: a work file is left"
        fehler=1
    fi
    [ $fehler = 0 ] && echo "ok: $stand"

    # Then restore -r of what the cut left, in threads every other round, and the power fails
    # again right after it reported success: each program is its original again (the packed
    # one for the unpacked program), with its mode, and no backup or work file is left.
    if [ $((runde % 2)) = 1 ]; then faeden=(-j 4); else faeden=(-j1); fi
    ausgabe=$(begleiter restore -r "${faeden[@]}" "$wurzel/danach" || true)
    cp --sparse=always "$wurzel/danach.bild" "$wurzel/zurueck.bild"
    [ "$art" = wine ] && { wineserver -k 2>/dev/null || true; }
    umount "$wurzel/danach"
    mount -o loop "$wurzel/zurueck.bild" "$wurzel/danach"
    stand="round $runde ($art, mode $modus, restore ${faeden[*]}), after the second cut: $(cd "$wurzel/danach" && ls | grep -v lost+found | tr '\n' ' ')"
    for name in PROG FUELL; do
        case $ausgabe in
        *"$name.EXE: wiederhergestellt aus "*) ;;
        *) echo "FAILED: $stand: restore did not report $name.EXE restored: $ausgabe"; fehler=1 ;;
        esac
    done
    cmp -s "$wurzel/danach/PROG.EXE" "$wurzel/original" ||
        { echo "FAILED: $stand: PROG.EXE is not the original"; fehler=1; }
    cmp -s "$wurzel/danach/FUELL.EXE" "$wurzel/fuellung" ||
        { echo "FAILED: $stand: FUELL.EXE is not the original"; fehler=1; }
    if [ -f "$gepackt" ]; then
        cmp -s "$wurzel/danach/LODERUN.EXE" "$gepackt" ||
            { echo "FAILED: $stand: LODERUN.EXE is not the packed original"; fehler=1; }
    fi
    if [ "$(stat -c %a "$wurzel/danach/PROG.EXE" 2>&1)" != $modus ]; then
        echo "FAILED: $stand: PROG.EXE lost its mode $modus"
        fehler=1
    fi
    if ls "$wurzel/danach" | grep -q '_\.EXE$\|\.xelq-'; then
        echo "FAILED: $stand: a backup or a work file is left"
        fehler=1
    fi
    [ $fehler = 0 ] && echo "ok: $stand"
    umount "$wurzel/danach"
    rm -f "$wurzel/bild" "$wurzel/danach.bild" "$wurzel/zurueck.bild"
done
exit $fehler
