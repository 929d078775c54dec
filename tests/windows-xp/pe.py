"""Reads what the loader of Windows reads in a PE32 program: the versions in its header and the
functions it imports, by name or by ordinal, plainly or delay-loaded."""
import struct


class PeFehler(Exception):
    pass


class Programm:
    def __init__(self, daten):
        self.daten = daten
        if daten[:2] != b"MZ":
            raise PeFehler("no MZ header")
        pe = struct.unpack_from("<I", daten, 0x3C)[0]
        if daten[pe:pe + 4] != b"PE\0\0":
            raise PeFehler("no PE signature")
        self.maschine, abschnitte, _, _, _, optional_laenge, _ = struct.unpack_from(
            "<HHIIIHH", daten, pe + 4)
        self.optional = pe + 24
        if struct.unpack_from("<H", daten, self.optional)[0] != 0x10B:
            raise PeFehler("not PE32")
        # Offsets within the PE32 optional header.
        self.system = struct.unpack_from("<HH", daten, self.optional + 40)
        self.subsystem_version = struct.unpack_from("<HH", daten, self.optional + 48)
        self.subsystem = struct.unpack_from("<H", daten, self.optional + 68)[0]
        anzahl = struct.unpack_from("<I", daten, self.optional + 92)[0]
        self.verzeichnisse = [struct.unpack_from("<II", daten, self.optional + 96 + 8 * i)
                              for i in range(anzahl)]
        tabelle = self.optional + optional_laenge
        self.abschnitte = []
        for i in range(abschnitte):
            _, vgroesse, vadresse, rgroesse, roffset = struct.unpack_from(
                "<8sIIII", daten, tabelle + 40 * i)
            self.abschnitte.append((vadresse, max(vgroesse, rgroesse), roffset, rgroesse))

    def offset(self, rva):
        for vadresse, groesse, roffset, rgroesse in self.abschnitte:
            if vadresse <= rva < vadresse + groesse and rva - vadresse < rgroesse:
                return roffset + rva - vadresse
        raise PeFehler(f"RVA {rva:#x} lies in no section")

    def name(self, rva):
        anfang = self.offset(rva)
        return self.daten[anfang:self.daten.index(b"\0", anfang)].decode("ascii")

    def _thunks(self, rva):
        """The entries of one lookup table: (name or None, ordinal, file offset of the name)."""
        stelle = self.offset(rva)
        while True:
            wert = struct.unpack_from("<I", self.daten, stelle)[0]
            if wert == 0:
                return
            if wert & 0x80000000:
                yield None, wert & 0xFFFF, None
            else:
                yield self.name(wert + 2), None, self.offset(wert + 2)
            stelle += 4

    def importe(self):
        """Every imported function: (DLL, name or None, ordinal, file offset of the name)."""
        ergebnis = []
        if len(self.verzeichnisse) > 1 and self.verzeichnisse[1][0]:
            stelle = self.offset(self.verzeichnisse[1][0])
            while True:
                lookup, _, _, name, first = struct.unpack_from("<IIIII", self.daten, stelle)
                if name == 0:
                    break
                dll = self.name(name)
                for funktion, ordinal, ort in self._thunks(lookup or first):
                    ergebnis.append((dll, funktion, ordinal, ort))
                stelle += 20
        if len(self.verzeichnisse) > 13 and self.verzeichnisse[13][0]:
            stelle = self.offset(self.verzeichnisse[13][0])
            while True:
                art, name, _, _, namen = struct.unpack_from("<IIIII", self.daten, stelle)
                if name == 0:
                    break
                if not art & 1:
                    raise PeFehler("delay imports of the old form (addresses, not RVAs)")
                dll = self.name(name)
                for funktion, ordinal, ort in self._thunks(namen):
                    ergebnis.append((dll, funktion, ordinal, ort))
                stelle += 32
        return ergebnis
