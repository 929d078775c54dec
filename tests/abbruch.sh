#!/usr/bin/env bash
# A correction killed at any instant damages no program. A batch of programs of mixed sizes on
# a tmpfs is corrected, and the companion is killed with SIGKILL at random moments. After every
# kill each program must be the original without backup, or completely corrected with its
# backup equal to the original, or moved away under its backup name; what a kill left (a new
# file, a moved-away original) must be named by scan, and restore must bring every original
# back. Every fourth program carries the whole wait form and is corrected exactly (divisor and
# delay routine), every other of them with filler bytes between its delay routine and its loop;
# the rest carry the bare pattern and get the window's two bytes. Every third is read-only, as
# files copied from a CD-ROM are: program and backup keep that, and restore gives each original
# back with its mode. The rounds alternate between threads that read ahead (-j 4) and one
# (-j1), in the correction killed and in scan and restore. With --wine the Windows companion is
# killed under Wine, whose renames are a link and a deletion, with the read-only attribute taken
# off for the deletion.
# Then the same for ZIP archives of those programs, corrected inside (natively and under Wine),
# and for the upgrade of unpacked programs: the real vulnerable LZEXE programs of
# ../shared/fixtures/sammlung (or $XELQ_FIXTUREN/sammlung), unpacked, or unpacked and corrected
# in two bytes, are corrected exactly in place of the unpacked ones while their packed
# originals stay the backups; after every kill each program is the unpacked one or the exact
# one, its backup the packed original, and restore brings every packed original back (natively).
# And the same for FAT disk images made with mkfs.fat and mtools from ../shared/fixtures/warten:
# the programs inside corrected in a copy of each image, natively and under Wine.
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
# The companion on a folder, as each kind names it, with the threads of this round: the
# rounds alternate between threads that read ahead (-j 4, whatever the machine has) and one.
faeden=(-j 4)
begleiter() {
    local befehl=$1 ordner=$2
    if [ $art = wine ]; then
        wine "$cli" "$befehl" -r "${faeden[@]}" "$(windows "$ordner")" | tr -d '\r'
    else
        "$cli" "$befehl" -r "${faeden[@]}" "$ordner"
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
    # no F7, no chance pattern; no 9E, no chance reader of the count at DC9E
    daten = bytearray(random.randbytes(groesse).replace(b"\xf7", b"\x90").replace(b"\x9e", b"\x90"))
    daten[0:2] = b"MZ"
    # A header that loads the whole file, no relocations: the routine lies in its code.
    daten[2:10] = bytes([groesse % 512 & 0xFF, groesse % 512 >> 8,
                         (groesse + 511) // 512 & 0xFF, (groesse + 511) // 512 >> 8, 0, 0, 2, 0])
    daten[0x18:0x1A] = bytes([0x1C, 0])
    if i % 4 == 0:
        # The calibration, and 200 bytes behind it the loop, the delay routine in front of it,
        # or in front of xchg bx,bx.
        stelle = random.randrange(128, groesse - 300)
        schleife = stelle + 200
        daten[stelle - 25:stelle + 12] = bytes.fromhex(
            "8E06B604BF6C00268A1D263A1D74FB268A1DB8E4FF99E8") + (200).to_bytes(2, "little") + \
            bytes.fromhex("F7D0F7D2B93700F7F1A39EDC")
        fuellung = bytes.fromhex("87DB") if i % 8 == 4 else b""
        daten[schleife - 30 - len(fuellung):schleife + 14] = bytes.fromhex(
            "8BDC368B4F04E3138E06B60433FF268A1DA19EDC33D2E8%02X00E2F6CA0200" % (5 + len(fuellung))) + \
            fuellung + bytes.fromhex("2D010083DA00720526 3A1D74F3C3".replace(" ", ""))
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

# toeten VORLAGE: a copy of it corrected in arbeit, killed after a random moment of a whole
# run's $dauer ms (in $warten), and scanned into scan.txt.
toeten() {
    if [ "${faeden[*]}" = -j1 ]; then faeden=(-j 4); else faeden=(-j1); fi
    rm -rf "$wurzel/arbeit"
    cp -a "$1" "$wurzel/arbeit"
    warten=$(( (RANDOM * 32768 + RANDOM) % (dauer > 0 ? dauer : 1) ))
    if [ $art = wine ]; then
        # Wine's loader becomes the program itself: the kill meets the companion.
        wine "$cli" correct -r "${faeden[@]}" "$(windows "$wurzel/arbeit")" > /dev/null 2>&1 &
    else
        "$cli" correct -r "${faeden[@]}" "$wurzel/arbeit" > /dev/null 2>&1 &
    fi
    local pid=$!
    sleep "$(awk -v ms="$warten" 'BEGIN { printf "%.3f", ms / 1000 }')"
    kill -9 $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    begleiter scan "$wurzel/arbeit" > "$wurzel/scan.txt" || true
}
# zurueck ORIGINALE: restore of arbeit ends with 0 and gives every original back, with its mode.
zurueck() {
    if ! begleiter restore "$wurzel/arbeit" > "$wurzel/restore.txt"; then
        echo "   FAILED: restore did not end with 0"; tail -3 "$wurzel/restore.txt"; fehler=1
    fi
    if ! diff -r "$1" "$wurzel/arbeit" > /dev/null; then
        echo "   FAILED: after restore the programs are not the originals"
        diff -r "$1" "$wurzel/arbeit" | head -5
        fehler=1
    fi
    # Under Wine a read-only program killed inside a rename, in the instant its attribute was
    # off for the deletion of the old name, keeps its bytes but not the attribute (README):
    # those the kill met there are left out of the modes compared.
    local ausgenommen=$wurzel/im_umbenennen.txt
    [ $art = wine ] && [ -f "$ausgenommen" ] || : > "$ausgenommen"
    modi_verglichen() { modi "$1" | awk 'NR == FNR { aus[$1] = 1; next } !($2 in aus)' "$ausgenommen" -; }
    if ! diff <(modi_verglichen "$1") <(modi_verglichen "$wurzel/arbeit") > /dev/null; then
        echo "   FAILED: after restore the programs do not have their modes"
        diff <(modi_verglichen "$1") <(modi_verglichen "$wurzel/arbeit") | head -5
        fehler=1
    fi
    rm -f "$ausgenommen"
}

fehler=0
for versuch in $(seq "$versuche"); do
    toeten "$wurzel/vorlage"
    if ! python3 - "$wurzel/vorlage" "$wurzel/arbeit" "$wurzel/scan.txt" "$versuch" "$warten" \
        "$art" <<'PY'
import os, re, stat, sys
vorlage, arbeit, scan, versuch, warten, art = sys.argv[1:]
zeilen = open(scan, encoding="utf-8").read()
# A path as the companion names it.
genannt = (lambda pfad: "Z:" + pfad.replace("/", "\\")) if art == "wine" else (lambda pfad: pfad)
stand = {"original": 0, "korrigiert": 0, "verschoben": 0, "zwei Namen": 0, "neue Datei": 0}
kaputt = []
umbenennend = []  # read-only programs the kill met inside a rename
for ordner, _, namen in os.walk(vorlage):
    for name in namen:
        o = open(os.path.join(ordner, name), "rb").read()
        stelle = o.find(bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9]))
        k = bytearray(o)
        if o[stelle - 25:stelle - 23] == bytes([0x8E, 0x06]):
            # the exact form, K = 30: divisor 1650 and our delay routine, calling over the
            # filler, which stays
            f = 2 if o[stelle + 198:stelle + 200] == bytes([0x87, 0xDB]) else 0
            k[stelle + 5:stelle + 7] = (1650).to_bytes(2, "little")
            k[stelle + 170 - f:stelle + 200 - f] = bytes.fromhex(
                "585A595250E3168E06B60433FF268A1DA19EDCBA1E00F7E2E8%02X00E2F3CB" % (3 + f))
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
            if nurlesen:
                umbenennend.append(p)
            if "unterbrochene Korrektur von " + genannt(p) + ": das Original liegt hier" not in zeilen:
                kaputt.append(p + ": moved away, but scan does not say so")
        elif pp == o and bb == o and os.path.samefile(p, b) and neue:
            # Killed between the link and the deletion of the first rename (Wine).
            stand["zwei Namen"] += 1
            if nurlesen:
                umbenennend.append(p)
        else:
            kaputt.append(p + ": damaged")
        for n in neue:
            stand["neue Datei"] += 1
            rest = open(os.path.join(hier, n), "rb").read()
            if not k.startswith(rest):
                kaputt.append(n + ": a new file that is no beginning of the corrected program")
            if "unterbrochene Korrektur von " + genannt(p) not in zeilen:
                kaputt.append(n + ": left behind, but scan does not say so")
with open(os.path.join(os.path.dirname(arbeit), "im_umbenennen.txt"), "w") as liste:
    for p in umbenennend:
        liste.write("./" + os.path.relpath(p, arbeit) + "\n")
print("trial %s (kill after %s ms): %s" % (versuch, warten,
      ", ".join("%d %s" % (v, k) for k, v in stand.items())))
for k in kaputt:
    print("   FAILED:", k)
sys.exit(1 if kaputt else 0)
PY
    then
        fehler=1
    fi
    zurueck "$wurzel/vorlage"
done
[ $fehler = 0 ] && echo "ok: $versuche kills, no program damaged, every original back after restore"

# After a kill in the correction of the containers in $wurzel/$1 (their corrected forms in
# $wurzel/$1-fertig): each name holds the old container, or the complete new one with the old
# one as its backup, or the old one lies under its backup name; a new file is a beginning of
# the new one; the scan before restore (scan.txt) names what the kill left. $2 names the kind.
behaelter_pruefen() {
    python3 - "$wurzel" "$wurzel/scan.txt" "$versuch" "$warten" "$art" "$1" "$2" <<'PY'
import os, re, sys
wurzel, scan, versuch, warten, art, ordner, welche = sys.argv[1:]
zeilen = open(scan, encoding="utf-8").read()
genannt = (lambda pfad: "Z:" + pfad.replace("/", "\\")) if art == "wine" else (lambda pfad: pfad)
lies = lambda pfad: open(pfad, "rb").read() if os.path.exists(pfad) else None
stand = {"alt": 0, "neu": 0, "verschoben": 0, "zwei Namen": 0, "neue Datei": 0}
kaputt = []
for name in sorted(os.listdir(os.path.join(wurzel, ordner))):
    o = lies(os.path.join(wurzel, ordner, name))
    k = lies(os.path.join(wurzel, ordner + "-fertig", name))
    p = os.path.join(wurzel, "arbeit", name)
    pp, bb = lies(p), lies(p + "_")
    neue = [n for n in os.listdir(os.path.dirname(p))
            if re.fullmatch(re.escape(name) + r"\.xelq-[0-9a-f]{8}", n)]
    if pp == o and bb is None:
        stand["alt"] += 1
    elif pp == k and bb == o:
        stand["neu"] += 1
    elif pp is None and bb == o:
        stand["verschoben"] += 1
        if "unterbrochene Korrektur von " + genannt(p) + ": das Original liegt hier" not in zeilen:
            kaputt.append(p + ": moved away, but scan does not say so")
    elif pp == o and bb == o and os.path.samefile(p, p + "_") and neue:
        stand["zwei Namen"] += 1
    else:
        kaputt.append(p + ": damaged")
    for n in neue:
        stand["neue Datei"] += 1
        if not k.startswith(lies(os.path.join(os.path.dirname(p), n))):
            kaputt.append(n + ": a new file that is no beginning of the new one")
        if "unterbrochene Korrektur von " + genannt(p) not in zeilen:
            kaputt.append(n + ": left behind, but scan does not say so")
print("%s trial %s (kill after %s ms): %s" % (welche, versuch, warten,
      ", ".join("%d %s" % (v, k) for k, v in stand.items())))
for k in kaputt:
    print("   FAILED:", k)
sys.exit(1 if kaputt else 0)
PY
}

# ZIP archives of those programs, stored and deflated, beside a text member: a correction
# writes each anew. After every kill each archive's name holds the old archive or the complete
# new one (with the old one as its backup), or the old one lies under its backup name; a new
# file is a beginning of the new archive; scan names what a kill left, and restore brings every
# old archive back.
rm -rf "$wurzel/archive" "$wurzel/archive-fertig"
python3 - "$wurzel/vorlage" "$wurzel/archive" <<'PY'
import os, sys, zipfile
vorlage, ziel = sys.argv[1:]
programme = sorted(os.path.join(o, n) for o, _, namen in os.walk(vorlage) for n in namen)
os.makedirs(ziel)
for i in range(min(8, len(programme) // 3)):
    methode = zipfile.ZIP_STORED if i % 2 else zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(os.path.join(ziel, "S%02d.ZIP" % i), "w", methode) as z:
        z.writestr("LIES.TXT", "Spiel %d\r\n" % i)
        for p in programme[3 * i:3 * i + 3]:
            z.write(p, "SPIEL/" + os.path.basename(p))
PY
cp -a "$wurzel/archive" "$wurzel/archive-fertig"
von=$(date +%s%N)
if ! begleiter correct "$wurzel/archive-fertig" > "$wurzel/fertig.txt"; then
    echo "FAILED: the correction of the archives, uninterrupted:"; tail -3 "$wurzel/fertig.txt"
    exit 1
fi
dauer=$(( ($(date +%s%N) - von) / 1000000 ))
echo "the correction of $(ls "$wurzel/archive" | wc -l) archives takes $dauer ms"
for versuch in $(seq "$versuche"); do
    toeten "$wurzel/archive"
    if ! behaelter_pruefen archive archive; then
        fehler=1
    fi
    zurueck "$wurzel/archive"
done
[ $fehler = 0 ] && echo "ok: $versuche kills in the correction of archives, none damaged, every old archive back after restore"

# Disk images: the programs inside corrected in a copy of each image, which takes the image's
# place as a program's correction does. After every kill each image is the original without
# backup, or the corrected one with the original as its backup, or moved away under its backup
# name; a new file is a beginning of the corrected image; restore gives every image back.
fixturen=${XELQ_FIXTUREN:-$(dirname "$(readlink -f "$0")")/../../shared/fixtures}
if ! command -v mkfs.fat > /dev/null || ! command -v mcopy > /dev/null ||
    [ ! -f "$fixturen/warten/PENDU.EXE" ] || [ ! -f "$fixturen/warten/HTRUN.EXE" ]; then
    echo "skipped the disk images: no mkfs.fat or mcopy, or no $fixturen/warten"
else
    rm -rf "$wurzel/abbilder" "$wurzel/abbilder-fertig"
    mkdir -p "$wurzel/abbilder"
    for i in $(seq 0 11); do
        bild="$wurzel/abbilder/D$i.IMG"
        mkfs.fat -C -n "XELQ$i" "$bild" 1440 > /dev/null
        MTOOLS_SKIP_CHECK=1 mmd -i "$bild" ::SPIELE ::TOOLS
        MTOOLS_SKIP_CHECK=1 mcopy -i "$bild" "$fixturen/warten/PENDU.EXE" ::SPIELE
        MTOOLS_SKIP_CHECK=1 mcopy -i "$bild" "$fixturen/warten/HTRUN.EXE" ::TOOLS
    done
    cp -a "$wurzel/abbilder" "$wurzel/abbilder-fertig"
    von=$(date +%s%N)
    begleiter correct "$wurzel/abbilder-fertig" > /dev/null
    dauer=$(( ($(date +%s%N) - von) / 1000000 ))
    rm -f "$wurzel"/abbilder-fertig/*_
    echo "a correction of 12 disk images takes $dauer ms"
    for versuch in $(seq "$versuche"); do
        toeten "$wurzel/abbilder"
        if ! behaelter_pruefen abbilder image; then
            fehler=1
        fi
        zurueck "$wurzel/abbilder"
    done
    [ $fehler = 0 ] && echo "ok: $versuche kills in the correction of disk images, none damaged, every image back after restore"
fi

# The upgrade of unpacked programs, natively.
[ $art = wine ] && exit $fehler
sammlung=${XELQ_FIXTUREN:-$(dirname "$(readlink -f "$0")")/../../shared/fixtures}/sammlung
mapfile -t gepackte < <("$cli" scan -r --json "$sammlung" 2>/dev/null | python3 -c '
import json, sys
for zeile in sys.stdin:
    o = json.loads(zeile)
    if o["packer"] == "LZEXE" and o["unpacked"] == "vulnerable":
        print(o["path"])')
if [ ${#gepackte[@]} = 0 ]; then
    echo "skipped the upgrade of unpacked programs: no packed programs in $sammlung"
    exit $fehler
fi
rm -rf "$wurzel/gepackt" "$wurzel/vorlage"
for i in $(seq 0 59); do
    ordner="$wurzel/gepackt/$((i / 20))"
    mkdir -p "$ordner"
    cp "${gepackte[i % ${#gepackte[@]}]}" "$ordner/P$i.EXE"
    chmod u+w "$ordner/P$i.EXE"
done
# Half of them unpacked, half unpacked and corrected in two bytes.
cp -a "$wurzel/gepackt" "$wurzel/vorlage"
for datei in "$wurzel"/vorlage/*/P*[02468].EXE; do "$cli" unpack "$datei" > /dev/null; done
for datei in "$wurzel"/vorlage/*/P*[13579].EXE; do
    "$cli" correct --unpack --divisor 220 "$datei" > /dev/null
done
cp -a "$wurzel/vorlage" "$wurzel/fertig"
von=$(date +%s%N)
if ! "$cli" correct -r "$wurzel/fertig" > "$wurzel/fertig.txt" ||
    [ "$(grep -c 'Programm zeitgenau korrigiert (Faktor 30, Divisor 1650), Sicherung .* bleibt das Original' "$wurzel/fertig.txt")" != 60 ]; then
    echo "FAILED: the upgrade of the unpacked programs, uninterrupted:"; tail -3 "$wurzel/fertig.txt"
    exit 1
fi
dauer=$(( ($(date +%s%N) - von) / 1000000 ))
echo "the upgrade of 60 unpacked programs (${#gepackte[@]} real ones) takes $dauer ms"
for versuch in $(seq "$versuche"); do
    toeten "$wurzel/vorlage"
    if ! python3 - "$wurzel" "$wurzel/scan.txt" "$versuch" "$warten" <<'PY'
import os, re, sys
wurzel, scan, versuch, warten = sys.argv[1:]
zeilen = open(scan, encoding="utf-8").read()
lies = lambda pfad: open(pfad, "rb").read() if os.path.exists(pfad) else None
stand = {"entpackt": 0, "zeitgenau": 0, "neue Datei": 0}
kaputt = []
for ordner, _, namen in os.walk(os.path.join(wurzel, "gepackt")):
    for name in namen:
        teil = os.path.relpath(os.path.join(ordner, name), os.path.join(wurzel, "gepackt"))
        gepackt, vorher, fertig = (lies(os.path.join(wurzel, art, teil)) for art in ("gepackt", "vorlage", "fertig"))
        p = os.path.join(wurzel, "arbeit", teil)
        pp, bb = lies(p), lies(p[:-4] + "_.EXE")
        if bb != gepackt:
            kaputt.append(p + ": the backup is not the packed original")
        elif pp == vorher:
            stand["entpackt"] += 1
        elif pp == fertig:
            stand["zeitgenau"] += 1
        else:
            kaputt.append(p + ": damaged")
        hier = os.path.dirname(p)
        for n in os.listdir(hier):
            if re.fullmatch(re.escape(name) + r"\.xelq-[0-9a-f]{8}", n):
                stand["neue Datei"] += 1
                if not fertig.startswith(lies(os.path.join(hier, n))):
                    kaputt.append(n + ": a new file that is no beginning of the exact program")
                if "unterbrochene Korrektur von " + p not in zeilen:
                    kaputt.append(n + ": left behind, but scan does not say so")
print("upgrade trial %s (kill after %s ms): %s" % (versuch, warten,
      ", ".join("%d %s" % (v, k) for k, v in stand.items())))
for k in kaputt:
    print("   FAILED:", k)
sys.exit(1 if kaputt else 0)
PY
    then
        fehler=1
    fi
    zurueck "$wurzel/gepackt"
done
[ $fehler = 0 ] && echo "ok: $versuche kills in the upgrade of unpacked programs, none damaged, every packed original back after restore"
exit $fehler
