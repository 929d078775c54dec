#!/usr/bin/env python3
"""Writes the programs' icon: an hourglass (the delay) on a blue tile, drawn from one
description at 16, 32 and 48 pixels in 256 colours and in true colour with alpha, at 256
pixels as PNG, as Windows from XP on picks among them (XP skips the PNG image), and the
classic image of 32 pixels in the 16 standard colours.

    symbol.py ZIEL.ico
"""
import struct
import sys
import zlib

# The colours, straight RGBA.
DURCHSICHTIG = (0, 0, 0, 0)
RAND = (0, 0, 128, 255)
KACHEL = (24, 72, 216, 255)
UMRISS = (40, 40, 48, 255)
GLAS = (236, 244, 255, 255)
SAND = (255, 208, 0, 255)
LEISTE = (192, 192, 192, 255)
LEISTE_RAND = (96, 96, 96, 255)
FLACH = [DURCHSICHTIG, RAND, KACHEL, UMRISS, GLAS, SAND, LEISTE, LEISTE_RAND]

OBEN, HALS, UNTEN = 0.19, 0.5, 0.81  # the glass's top, neck and bottom


def im_rechteck(x, y, x0, y0, x1, y1, r):
    """Inside a rectangle with rounded corners of radius r."""
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    dx = max(x0 + r - x, 0, x - (x1 - r))
    dy = max(y0 + r - y, 0, y - (y1 - r))
    return dx * dx + dy * dy <= r * r


def glasbreite(y, zugabe=0.0):
    """Half the width of the glass at height y (0 outside), widened by zugabe."""
    if not OBEN - zugabe <= y <= UNTEN + zugabe:
        return 0.0
    t = min(abs(y - HALS) / (HALS - OBEN), 1.0)
    return 0.04 + 0.25 * t + zugabe


def farbe(x, y):
    """The colour at a point of the unit square (y downwards)."""
    if im_rechteck(x, y, 0.16, 0.09, 0.84, 0.19, 0.03) or \
            im_rechteck(x, y, 0.16, 0.81, 0.84, 0.91, 0.03):
        innen = im_rechteck(x, y, 0.19, 0.12, 0.81, 0.16, 0.01) or \
            im_rechteck(x, y, 0.19, 0.84, 0.81, 0.88, 0.01)
        return LEISTE if innen else LEISTE_RAND
    abstand = abs(x - 0.5)
    if abstand <= glasbreite(y):
        if y < HALS and y >= 0.34:
            return SAND
        if y >= HALS and (abstand <= 0.025 or y >= 0.62 + 0.6 * abstand):
            return SAND
        return GLAS
    if abstand <= glasbreite(y, 0.045):
        return UMRISS
    if im_rechteck(x, y, 0.06, 0.06, 0.94, 0.94, 0.1):
        return KACHEL
    if im_rechteck(x, y, 0.02, 0.02, 0.98, 0.98, 0.14):
        return RAND
    return DURCHSICHTIG


def zeichnen(groesse):
    """The picture at groesse pixels, rows from the top, each pixel RGBA, edges smoothed."""
    n = 4 if groesse > 64 else 8
    bild = []
    for zeile in range(groesse):
        reihe = []
        for spalte in range(groesse):
            summe = [0, 0, 0, 0]
            for i in range(n):
                for j in range(n):
                    r, g, b, a = farbe((spalte + (j + 0.5) / n) / groesse,
                                       (zeile + (i + 0.5) / n) / groesse)
                    summe[0] += r * a
                    summe[1] += g * a
                    summe[2] += b * a
                    summe[3] += a
            a = summe[3]
            if a == 0:
                reihe.append(DURCHSICHTIG)
            else:
                reihe.append(tuple(round(k / a) for k in summe[:3]) + (round(a / (n * n)),))
        bild.append(reihe)
    return bild


# The 16 colours of the standard VGA palette.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def zeilenlaenge(bytes_je_zeile):
    return (bytes_je_zeile + 3) // 4 * 4


def maske(bild):
    """The AND mask: 1 where the screen shows through, rows bottom-up, each padded to 4 bytes."""
    groesse = len(bild)
    daten = bytearray()
    for reihe in reversed(bild):
        bits = bytearray(zeilenlaenge((groesse + 7) // 8))
        for spalte, (_, _, _, a) in enumerate(reihe):
            if a < 128:
                bits[spalte // 8] |= 0x80 >> (spalte % 8)
        daten += bits
    return bytes(daten)


def kopf(groesse, bits, farben, laenge):
    return struct.pack("<IiiHHIIiiII", 40, groesse, 2 * groesse, 1, bits, 0, laenge, 0, 0,
                       farben, 0)


def echtfarben(bild):
    """A 32-bit image with alpha, as a DIB with its AND mask."""
    groesse = len(bild)
    pixel = b"".join(bytes((b, g, r, a)) for reihe in reversed(bild) for (r, g, b, a) in reihe)
    rest = maske(bild)
    return kopf(groesse, 32, 0, len(pixel) + len(rest)) + pixel + rest


def palette_fuer(bild):
    """The design's flat colours first, then the smoothed edges' most frequent ones."""
    haeufig = {}
    for reihe in bild:
        for r, g, b, a in reihe:
            if a >= 128:
                haeufig[(r, g, b)] = haeufig.get((r, g, b), 0) + 1
    palette = [f[:3] for f in FLACH]
    for f, _ in sorted(haeufig.items(), key=lambda e: (-e[1], e[0])):
        if len(palette) == 256:
            break
        if f not in palette:
            palette.append(f)
    return palette + [(0, 0, 0)] * (256 - len(palette))


def naechste(palette, f, merk):
    if f not in merk:
        merk[f] = min(range(len(palette)),
                      key=lambda i: sum((palette[i][k] - f[k]) ** 2 for k in range(3)))
    return merk[f]


def zweihundertsechsundfuenfzig(bild):
    """A 256-colour image: a palette, one byte a pixel, the AND mask for what is see-through."""
    groesse = len(bild)
    palette = palette_fuer(bild)
    merk = {}
    pixel = bytearray()
    for reihe in reversed(bild):
        zeile = bytearray(zeilenlaenge(groesse))
        for spalte, (r, g, b, a) in enumerate(reihe):
            zeile[spalte] = naechste(palette, (r, g, b), merk) if a >= 128 else 0
        pixel += zeile
    rest = maske(bild)
    farbtabelle = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    return kopf(groesse, 8, 256, len(pixel) + len(rest)) + farbtabelle + bytes(pixel) + rest


def sechzehn(groesse):
    """The classic image: one sample a pixel, each colour the nearest of the 16."""
    bild = [[farbe((x + 0.5) / groesse, (y + 0.5) / groesse) for x in range(groesse)]
            for y in range(groesse)]
    merk = {}
    pixel = bytearray()
    for reihe in reversed(bild):
        codes = [naechste(VGA, (r, g, b), merk) if a >= 128 else 0 for (r, g, b, a) in reihe]
        zeile = bytearray(codes[i] << 4 | codes[i + 1] for i in range(0, groesse, 2))
        pixel += zeile + bytes(zeilenlaenge(len(zeile)) - len(zeile))
    rest = maske(bild)
    farbtabelle = b"".join(bytes((b, g, r, 0)) for (r, g, b) in VGA)
    return kopf(groesse, 4, 16, len(pixel) + len(rest)) + farbtabelle + bytes(pixel) + rest


def png(bild):
    groesse = len(bild)
    roh = b"".join(b"\0" + b"".join(bytes(p) for p in reihe) for reihe in bild)

    def stueck(art, daten):
        return (struct.pack(">I", len(daten)) + art + daten +
                struct.pack(">I", zlib.crc32(art + daten) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            stueck(b"IHDR", struct.pack(">IIBBBBB", groesse, groesse, 8, 6, 0, 0, 0)) +
            stueck(b"IDAT", zlib.compress(roh, 9)) + stueck(b"IEND", b""))


def icon_bytes():
    bilder = {g: zeichnen(g) for g in (16, 32, 48, 256)}
    eintraege = [(256, 32, png(bilder[256]))]
    eintraege += [(g, 32, echtfarben(bilder[g])) for g in (48, 32, 16)]
    eintraege += [(g, 8, zweihundertsechsundfuenfzig(bilder[g])) for g in (48, 32, 16)]
    eintraege.append((32, 4, sechzehn(32)))
    verzeichnis = struct.pack("<HHH", 0, 1, len(eintraege))
    ort = 6 + 16 * len(eintraege)
    for groesse, bits, daten in eintraege:
        seite = groesse % 256  # 0 stands for 256
        farben = 16 if bits == 4 else 0
        verzeichnis += struct.pack("<BBBBHHII", seite, seite, farben, 0, 1, bits, len(daten),
                                   ort)
        ort += len(daten)
    return verzeichnis + b"".join(daten for _, _, daten in eintraege)


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(icon_bytes())
