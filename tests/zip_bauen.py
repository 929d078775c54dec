#!/usr/bin/env python3
"""Builds the ZIP archives of the container tests that Info-ZIP's zip does not make.

  zip_bauen.py zipfile ZIEL stored|deflated KOMMENTAR DATEI...   Python's zipfile, seekable
  zip_bauen.py strom ZIEL DATEI...        zipfile into a stream: data descriptors with signature
  zip_bauen.py ohne-signatur ZIEL DATEI... by hand: data descriptors without their signature
  zip_bauen.py gross ZIEL                 one deflated member of 17 MB of zeros
"""
import os
import struct
import sys
import zipfile
import zlib


class Strom:
    """A file that can only be written to, as a pipe is: zipfile writes data descriptors."""

    def __init__(self, datei):
        self.datei = datei

    def write(self, bytes_):
        return self.datei.write(bytes_)

    def flush(self):
        self.datei.flush()


def ohne_signatur(ziel, dateien):
    aus, verzeichnis = bytearray(), bytearray()
    for pfad in dateien:
        name = os.path.basename(pfad).encode("ascii")
        inhalt = open(pfad, "rb").read()
        packer = zlib.compressobj(6, zlib.DEFLATED, -15)
        gepackt = packer.compress(inhalt) + packer.flush()
        crc = zlib.crc32(inhalt)
        kopf = len(aus)
        aus += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 8, 8, 0, 0x21, 0, 0, 0, len(name), 0)
        aus += name + gepackt + struct.pack("<III", crc, len(gepackt), len(inhalt))
        verzeichnis += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 8, 8, 0, 0x21, crc,
                                   len(gepackt), len(inhalt), len(name), 0, 0, 0, 0, 0, kopf)
        verzeichnis += name
    ende = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(dateien), len(dateien),
                       len(verzeichnis), len(aus), 0)
    open(ziel, "wb").write(aus + verzeichnis + ende)


def main():
    art, ziel = sys.argv[1], sys.argv[2]
    if art == "zipfile":
        methode = zipfile.ZIP_STORED if sys.argv[3] == "stored" else zipfile.ZIP_DEFLATED
        with zipfile.ZipFile(ziel, "w", methode) as z:
            z.comment = sys.argv[4].encode("ascii")
            for pfad in sys.argv[5:]:
                z.write(pfad, os.path.basename(pfad))
    elif art == "strom":
        with open(ziel, "wb") as datei, zipfile.ZipFile(Strom(datei), "w",
                                                         zipfile.ZIP_DEFLATED) as z:
            for pfad in sys.argv[3:]:
                z.write(pfad, os.path.basename(pfad))
    elif art == "ohne-signatur":
        ohne_signatur(ziel, sys.argv[3:])
    elif art == "gross":
        with zipfile.ZipFile(ziel, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("NULLEN.DAT", bytes(17 * 1024 * 1024))
    else:
        sys.exit("unknown kind: " + art)


if __name__ == "__main__":
    main()
