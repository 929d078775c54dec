#!/usr/bin/env python3
"""Puts the release package together: a zip with one folder xelq-VERSION holding the two
Windows programs, the DOS measuring program, the German LIESMICH.TXT (Windows-1252, CR LF, as
Notepad of every Windows version reads it) and SHA256SUM.TXT; beside the zip its own sum.

    paket.py ZIP VERSION LIESMICH DATEI...
"""
import hashlib
import os
import sys
import time
import zipfile


def main():
    ziel, version, liesmich, *dateien = sys.argv[1:]
    ordner = f"xelq-{version}"
    # The files' time: the build's, or the one the caller fixes for a reproducible zip.
    zeit = time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", time.time())))[:6]

    inhalt = []
    for pfad in dateien:
        with open(pfad, "rb") as f:
            inhalt.append((os.path.basename(pfad), f.read()))
    with open(liesmich, encoding="utf-8") as f:
        text = f.read().replace("@VERSION@", version)
    inhalt.append(("LIESMICH.TXT", text.replace("\n", "\r\n").encode("cp1252")))
    summen = "".join(f"{hashlib.sha256(daten).hexdigest()} *{name}\r\n" for name, daten in inhalt)
    inhalt.append(("SHA256SUM.TXT", summen.encode("ascii")))

    vorlaeufig = ziel + ".neu"
    with zipfile.ZipFile(vorlaeufig, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        # Unix modes beside the MS-DOS attributes: Info-ZIP's unzip gives the files the usual
        # modes (programs executable), Windows' own unpacker reads the attributes.
        verzeichnis = zipfile.ZipInfo(f"{ordner}/", date_time=zeit)
        verzeichnis.create_system = 3
        verzeichnis.external_attr = (0o40755 << 16) | 0x10  # folder
        z.writestr(verzeichnis, b"")
        for name, daten in inhalt:
            eintrag = zipfile.ZipInfo(f"{ordner}/{name}", date_time=zeit)
            eintrag.compress_type = zipfile.ZIP_DEFLATED
            eintrag.create_system = 3
            programm = name.lower().endswith((".exe", ".com"))
            eintrag.external_attr = ((0o100755 if programm else 0o100644) << 16) | 0x20  # archive
            z.writestr(eintrag, daten)
    os.replace(vorlaeufig, ziel)
    with open(ziel, "rb") as f:
        summe = hashlib.sha256(f.read()).hexdigest()
    with open(ziel + ".sha256", "w", encoding="ascii") as f:
        f.write(f"{summe}  {os.path.basename(ziel)}\n")
    print(f"{ziel} ({os.path.getsize(ziel)} bytes), SHA-256 {summe}")


if __name__ == "__main__":
    main()
