#!/usr/bin/env bash
# A correction killed at any instant damages no program. A batch of programs of mixed sizes on
# a tmpfs is corrected, and the companion is killed with SIGKILL at random moments. After every
# kill each program must be the original without backup, or completely corrected with its
# backup equal to the original, or moved away under its backup name; what a kill left (a new
# file, a moved-away original) must be named by scan, and restore must bring every original
# back. Every fourth program carries the whole wait form and is corrected exactly (divisor and
# delay routine); the rest carry the bare pattern and get the window's two bytes. Every third
# is read-only, as files copied from a CD-ROM are: program and backup keep that, and restore
# gives each original back with its mode. With --wine the Windows companion is killed under
# Wine, whose renames are a link and a deletion, with the read-only attribute taken off for
# the deletion.
#
#   tests/abbruch.sh [--wine] XELQ-CLI [TRIALS] [PROGRAMS]
set -euo pipefail
art=nativ
if [ "${1:-}" = --wine ]; then
    art=wine
    shift
fi
cli=$(readlink -f "$1")
versuche=${2:-20}
anzahl=${3:-100}
. "$(dirname "$0")/pruefhilfen.sh"
# The companion on a folder, as each kind names it.
begleiter() {
    local befehl=$1 ordner=$2
    if [ $art = wine ]; then
        wine "$cli" "$befehl" -r "$(windows "$ordner")" | tr -d '\r'
    else
        "$cli" "$befehl" -r "$ordner"
    fi
}

if [ $art = wine ]; then
    # Wine's server must see the files where the program does: no namespace of its own.
    wurzel=$(mktemp -d /dev/shm/xelq-abbruch.XXXXXX)
elif [ "${XELQ_ABBRUCH_INNEN:-}" != 1 ]; then
    # A tmpfs of our own in a private mount namespace, where that is allowed.
    if unshare -rm true 2>/dev/null; then
        exec unshare -rm env XELQ_ABBRUCH_INNEN=1 "$0" "$cli" "$versuche" "$anzahl"
    fi
    echo "abbruch: no private mount namespace; the batch goes to /dev/shm"
    wurzel=$(mktemp -d /dev/shm/xelq-abbruch.XXXXXX)
else
    wurzel=$(mktemp -d /tmp/xelq-abbruch.XXXXXX)
    mount -t tmpfs -o size=2g tmpfs "$wurzel"
fi
trap 'umount "$wurzel" 2>/dev/null || true; rm -rf "$wurzel"' EXIT

python3 - "$wurzel/vorlage" "$anzahl" <<'PY'
import math, os, random, sys
ziel, anzahl = sys.argv[1], int(sys.argv[2])
random.seed(7)
os.makedirs(ziel)
for i in range(anzahl):
    # 20 KB to 3 MB, evenly on a log scale: many small programs, some large ones
    groesse = int(math.exp(random.uniform(math.log(20_000), math.log(3_000_000))))
    daten = bytearray(random.randbytes(groesse).replace(b"\xf7", b"\x90"))
    daten[0:2] = b"MZ"
    if i % 4 == 0:
        # A header that loads the whole file, no relocations; the calibration, and 200 bytes
        # behind it the delay routine with the loop right after it.
        daten[2:10] = bytes([groesse % 512 & 0xFF, groesse % 512 >> 8,
                             (groesse + 511) // 512 & 0xFF, (groesse + 511) // 512 >> 8, 0, 0, 2, 0])
        daten[0x18:0x1A] = bytes([0x1C, 0])
        stelle = random.randrange(128, groesse - 300)
        schleife = stelle + 200
        daten[stelle - 25:stelle + 12] = bytes.fromhex(
            "8E06B604BF6C00268A1D263A1D74FB268A1DB8E4FF99E8") + (200).to_bytes(2, "little") + \
            bytes.fromhex("F7D0F7D2B93700F7F1A39EDC")
        daten[schleife - 30:schleife + 14] = bytes.fromhex(
            "8BDC368B4F04E3138E06B60433FF268A1DA19EDC33D2E80500E2F6CA0200"
            "2D010083DA00720526 3A1D74F3C3".replace(" ", ""))
    else:
        stelle = random.randrange(64, groesse - 16)
        daten[stelle:stelle + 9] = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1])
    ordner = os.path.join(ziel, "%02d" % (i // 25))
    os.makedirs(ordner, exist_ok=True)
    open(os.path.join(ordner, "P%03d.EXE" % i), "wb").write(daten)
    if i % 3 == 1:
        os.chmod(os.path.join(ordner, "P%03d.EXE" % i), 0o444)
PY
# Each file's mode and name, to be compared after restore.
modi() { (cd "$1" && find . -type f -printf '%m %p\n' | sort); }

# How long a whole run takes, so that the kills fall anywhere in it.
cp -a "$wurzel/vorlage" "$wurzel/probe"
von=$(date +%s%N)
begleiter correct "$wurzel/probe" > /dev/null
dauer=$(( ($(date +%s%N) - von) / 1000000 ))
rm -rf "$wurzel/probe"
echo "a whole run of $anzahl programs takes $dauer ms"

fehler=0
for versuch in $(seq "$versuche"); do
    rm -rf "$wurzel/arbeit"
    cp -a "$wurzel/vorlage" "$wurzel/arbeit"
    warten=$(( RANDOM * 32768 + RANDOM ))
    warten=$(( warten % (dauer > 0 ? dauer : 1) ))
    if [ $art = wine ]; then
        # Wine's loader becomes the program itself: the kill meets the companion.
        wine "$cli" correct -r "$(windows "$wurzel/arbeit")" > /dev/null 2>&1 &
    else
        "$cli" correct -r "$wurzel/arbeit" > /dev/null 2>&1 &
    fi
    pid=$!
    sleep "$(awk -v ms="$warten" 'BEGIN { printf "%.3f", ms / 1000 }')"
    kill -9 $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    begleiter scan "$wurzel/arbeit" > "$wurzel/scan.txt" || true
    if ! python3 - "$wurzel/vorlage" "$wurzel/arbeit" "$wurzel/scan.txt" "$versuch" "$warten" \
        "$art" <<'PY'
import os, re, stat, sys
vorlage, arbeit, scan, versuch, warten, art = sys.argv[1:]
zeilen = open(scan, encoding="utf-8").read()
# A path as the companion names it.
genannt = (lambda pfad: "Z:" + pfad.replace("/", "\\")) if art == "wine" else (lambda pfad: pfad)
stand = {"original": 0, "korrigiert": 0, "verschoben": 0, "zwei Namen": 0, "neue Datei": 0}
kaputt = []
for ordner, _, namen in os.walk(vorlage):
    for name in namen:
        o = open(os.path.join(ordner, name), "rb").read()
        stelle = o.find(bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9]))
        k = bytearray(o)
        if o[stelle - 25:stelle - 23] == bytes([0x8E, 0x06]):
            # the exact form, K = 30: divisor 1650 and our delay routine
            k[stelle + 5:stelle + 7] = (1650).to_bytes(2, "little")
            k[stelle + 170:stelle + 200] = bytes.fromhex(
                "585A595250E3168E06B60433FF268A1DA19EDCBA1E00F7E2E80300E2F3CB")
        else:
            k[stelle + 5] = 0xDC
        k = bytes(k)
        hier = os.path.join(arbeit, os.path.relpath(ordner, vorlage))
        p, b = os.path.join(hier, name), os.path.join(hier, name[:-4] + "_.EXE")
        inhalt = lambda pfad: open(pfad, "rb").read() if os.path.exists(pfad) else None
        pp, bb = inhalt(p), inhalt(b)
        neue = [n for n in os.listdir(hier) if re.fullmatch(re.escape(name) + r"\.xelq-[0-9a-f]{8}", n)]
        nurlesen = not os.stat(os.path.join(ordner, name)).st_mode & 0o222
        if pp == o and bb is None:
            stand["original"] += 1
        elif pp == k and bb == o:
            stand["korrigiert"] += 1
            # Natively the mode goes onto the new file before any name points at it.
            if art != "wine" and nurlesen and (os.stat(p).st_mode & 0o222 or os.stat(b).st_mode & 0o222):
                kaputt.append(p + ": corrected, but program or backup no longer read-only")
        elif pp is None and bb == o:
            stand["verschoben"] += 1
            if "unterbrochene Korrektur von " + genannt(p) + ": das Original liegt hier" not in zeilen:
                kaputt.append(p + ": moved away, but scan does not say so")
        elif pp == o and bb == o and os.path.samefile(p, b) and neue:
            # Killed between the link and the deletion of the first rename (Wine).
            stand["zwei Namen"] += 1
        else:
            kaputt.append(p + ": damaged")
        for n in neue:
            stand["neue Datei"] += 1
            rest = open(os.path.join(hier, n), "rb").read()
            if not k.startswith(rest):
                kaputt.append(n + ": a new file that is no beginning of the corrected program")
            if "unterbrochene Korrektur von " + genannt(p) not in zeilen:
                kaputt.append(n + ": left behind, but scan does not say so")
print("trial %s (kill after %s ms): %s" % (versuch, warten,
      ", ".join("%d %s" % (v, k) for k, v in stand.items())))
for k in kaputt:
    print("   FAILED:", k)
sys.exit(1 if kaputt else 0)
PY
    then
        fehler=1
    fi
    if ! begleiter restore "$wurzel/arbeit" > "$wurzel/restore.txt"; then
        echo "   FAILED: restore did not end with 0"; tail -3 "$wurzel/restore.txt"; fehler=1
    fi
    if ! diff -r "$wurzel/vorlage" "$wurzel/arbeit" > /dev/null; then
        echo "   FAILED: after restore the programs are not the originals"
        diff -r "$wurzel/vorlage" "$wurzel/arbeit" | head -5
        fehler=1
    fi
    if ! diff <(modi "$wurzel/vorlage") <(modi "$wurzel/arbeit") > /dev/null; then
        echo "   FAILED: after restore the programs do not have their modes"
        diff <(modi "$wurzel/vorlage") <(modi "$wurzel/arbeit") | head -5
        fehler=1
    fi
done
[ $fehler = 0 ] && echo "ok: $versuche kills, no program damaged, every original back after restore"
exit $fehler
