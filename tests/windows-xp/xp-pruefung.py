#!/usr/bin/env python3
"""Whether Windows XP SP3 loads the programs: every function they import is one that XP has
(erlaubt.txt, each checked against its documented minimum version before it went in), none is
one of the calls that came later (spaeter.txt), nothing is imported by ordinal, and the header
asks for Windows 5.1 (XP) as operating system and subsystem version.

    xp-pruefung.py PROGRAMM...        checks the programs
    xp-pruefung.py --gegenprobe PROGRAMM
                                      puts a later call and a wrong version into a copy and
                                      expects the check to find both
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pe import PeFehler, Programm  # noqa: E402

XP = (5, 1)


def liste(name):
    pfad = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with open(pfad, encoding="ascii") as f:
        return {z.split("#")[0].strip().lower() for z in f if z.split("#")[0].strip()}


def fehler_von(name, daten, erlaubt, spaeter):
    """The faults of one program, as lines of text."""
    try:
        programm = Programm(daten)
        importe = programm.importe()
    except (PeFehler, struct.error, ValueError) as e:
        return [f"{name}: unreadable: {e}"]
    fehler = []
    if programm.maschine != 0x14C:
        fehler.append(f"{name}: not an i386 program (machine {programm.maschine:#x})")
    for feld, wert in (("operating system version", programm.system),
                       ("subsystem version", programm.subsystem_version)):
        if tuple(wert) != XP:
            fehler.append(f"{name}: {feld} {wert[0]}.{wert[1]}, not {XP[0]}.{XP[1]} (XP)")
    if not importe:
        fehler.append(f"{name}: no imports found")
    for dll, funktion, ordinal, _ in importe:
        if funktion is None:
            fehler.append(f"{name}: {dll} #{ordinal} imported by ordinal")
            continue
        eintrag = f"{dll}!{funktion}".lower()
        if eintrag in spaeter:
            fehler.append(f"{name}: {dll}!{funktion} came after Windows XP")
        elif eintrag not in erlaubt:
            fehler.append(f"{name}: {dll}!{funktion} is not on the list of calls checked "
                          "for Windows XP (tests/windows-xp/erlaubt.txt)")
    return fehler


def gegenprobe(pfad, erlaubt, spaeter):
    with open(pfad, "rb") as f:
        daten = bytearray(f.read())
    programm = Programm(bytes(daten))
    spaet = "InitOnceComplete"  # Vista
    # The name of some import at least as long, overwritten in place.
    dll, funktion, _, ort = next(i for i in programm.importe()
                                 if i[1] is not None and len(i[1]) >= len(spaet))
    daten[ort:ort + len(funktion)] = spaet.encode("ascii") + bytes(len(funktion) - len(spaet))
    struct.pack_into("<HH", daten, programm.optional + 40, 4, 0)
    gefunden = fehler_von(os.path.basename(pfad), bytes(daten), erlaubt, spaeter)
    erwartet = [f"{dll}!{spaet} came after Windows XP", "operating system version 4.0"]
    fehlt = [e for e in erwartet if not any(e in zeile for zeile in gefunden)]
    for zeile in gefunden:
        print(f"   found: {zeile}")
    if fehlt:
        print(f"FAILED: the check misses {fehlt} in a copy of {pfad}")
        return 1
    print(f"ok: the check finds a later call ({funktion} -> {spaet}) and the version 4.0")
    return 0


def main():
    erlaubt, spaeter = liste("erlaubt.txt"), liste("spaeter.txt")
    beides = sorted(erlaubt & spaeter)
    if beides:
        print(f"FAILED: on both lists: {', '.join(beides)}")
        return 1
    if sys.argv[1] == "--gegenprobe":
        return gegenprobe(sys.argv[2], erlaubt, spaeter)
    ergebnis = 0
    for pfad in sys.argv[1:]:
        with open(pfad, "rb") as f:
            daten = f.read()
        fehler = fehler_von(os.path.basename(pfad), daten, erlaubt, spaeter)
        for zeile in fehler:
            print(f"FAILED: {zeile}")
        if fehler:
            ergebnis = 1
        else:
            anzahl = len(Programm(daten).importe())
            print(f"ok: {os.path.basename(pfad)}: {anzahl} imports, each one Windows XP has; "
                  f"header version {XP[0]}.{XP[1]}")
    return ergebnis


if __name__ == "__main__":
    sys.exit(main())
