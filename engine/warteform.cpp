#include "warteform.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine_texte.h"
#include "paarsuche.h"
#include "quelle.h"

namespace Warten {

namespace {

// A byte of a form that may take any value.
constexpr int Frei = -1;

// The calibration, from 25 bytes before F7 D0 F7 D2 B9: ss ss at 2, rr rr at 23, the divisor
// at 30, cc cc at 35.
constexpr int Kalibrierungsbytes[KalibrierungLaenge] = {
    0x8E, 0x06, Frei, Frei,             // mov es,[ss]
    0xBF, 0x6C, 0x00,                   // mov di,006Ch
    0x26, 0x8A, 0x1D,                   // mov bl,es:[di]
    0x26, 0x3A, 0x1D,                   // cmp bl,es:[di]
    0x74, 0xFB,                         // je back to the compare
    0x26, 0x8A, 0x1D,                   // mov bl,es:[di]
    0xB8, 0xE4, 0xFF,                   // mov ax,-28
    0x99,                               // cwd
    0xE8, Frei, Frei,                   // call the loop
    0xF7, 0xD0, 0xF7, 0xD2, 0xB9, Frei, // not ax; not dx; mov cx,divisor
    Frei, 0xF7, 0xF1,                   // div cx
    0xA3, Frei, Frei,                   // mov [cc],ax
};
constexpr int AnBda = 2, AnAufruf = 23, AnDivisor = 30, AnZaehler = 35;

constexpr uint8_t Schleifenbytes[SchleifeLaenge] = {
    0x2D, 0x01, 0x00, // sub ax,1
    0x83, 0xDA, 0x00, // sbb dx,0
    0x72, 0x05,       // jc out
    0x26, 0x3A, 0x1D, // cmp bl,es:[di]
    0x74, 0xF3,       // je back to the sub
    0xC3,             // ret
};

constexpr uint8_t Tief(uint16_t w) {
    return static_cast<uint8_t>(w & 0xFF);
}
constexpr uint8_t Hoch(uint16_t w) {
    return static_cast<uint8_t>(w >> 8);
}

// Our delay routine with the factor's bytes open.
constexpr int ZeitgenauAnFaktor = 20;

struct TDatei {
    const uint8_t* d;
    int64_t n;
    int Byte(int64_t p) const { return p < 0 || p >= n ? -1 : d[p]; }
    int64_t Wort(int64_t p) const {
        const int a = Byte(p), b = Byte(p + 1);
        return a < 0 || b < 0 ? -1 : a | b << 8;
    }
    int64_t Doppelwort(int64_t p) const {
        const int64_t a = Wort(p), b = Wort(p + 2);
        return a < 0 || b < 0 ? -1 : a | b << 16;
    }
    bool Gleich(int64_t p, const uint8_t* bytes, size_t anzahl) const {
        if (p < 0 || p + static_cast<int64_t>(anzahl) > n)
            return false;
        return std::equal(bytes, bytes + anzahl, d + p);
    }
};

// The bytes the loader changes: position and width.
struct TFixup {
    int64_t Von;
    int64_t Breite;
};

// A run of the file's bytes, [Von, Bis).
struct TBereich {
    int64_t Von, Bis;
};

// Where the code around the calibration is loaded from, what the loader changes in it, and
// how a near call reaches its target.
struct TCode {
    int64_t Von = 0, Bis = 0;   // the bytes of the file that are loaded as this code
    int64_t Segment = -1;       // file position of offset 0 of a known 64 KB segment
    std::vector<TFixup> Fixups; // of an NE segment, from its records
    // Of an MZ program, its relocation table, read where it lies when a place is asked for:
    // a program holds thousands, and only the form's few bytes are asked for.
    int64_t Tabelle = 0, Relokationen = 0;
    std::vector<TBereich> Geladen; // all the code that is loaded, where others may read the count
    TAbweichung Fehler = TAbweichung::Keine;

    bool Enthaelt(int64_t von, int64_t laenge) const { return von >= Von && von + laenge <= Bis; }
    // The target of a near call whose next instruction is at nach.
    int64_t Ziel(int64_t nach, uint16_t verschiebung) const {
        if (Segment < 0)
            return nach + static_cast<int16_t>(verschiebung);
        return Segment + ((nach - Segment + verschiebung) & 0xFFFF);
    }
};

// An NE program's segment records, from its public format description: sector, length (0 for
// 64 KB), flags, minimum allocation; the relocations follow the segment's data.
constexpr int64_t NeDaten = 0x0001, NeIteriert = 0x0008, NeRelokationen = 0x0100;
constexpr int64_t NeAdditiv = 0x04;

int64_t NeBreite(int quelltyp) {
    switch (quelltyp) {
    case 0: // low byte
        return 1;
    case 2: // segment
    case 5: // offset
        return 2;
    case 3:  // segment and offset
    case 13: // 32-bit offset
        return 4;
    case 11: // segment and 32-bit offset
        return 6;
    default:
        return -1;
    }
}

TCode NeCode(const TDatei& f, int64_t ne, int64_t stelle) {
    TCode c;
    c.Fehler = TAbweichung::Programmkopf;
    const int64_t anzahl = f.Wort(ne + 0x1C), tabelle = f.Wort(ne + 0x22),
                  schieben = f.Wort(ne + 0x32);
    if (anzahl < 0 || tabelle < 0 || schieben < 0 || schieben > 15)
        return c;
    // Every code segment's bytes: any of them may read the count through DS.
    for (int64_t i = 0; i < anzahl; ++i) {
        const int64_t e = ne + tabelle + 8 * i;
        const int64_t sektor = f.Wort(e), laenge = f.Wort(e + 2), flags = f.Wort(e + 4);
        if (sektor < 0 || laenge < 0 || flags < 0)
            return c;
        const int64_t von = sektor << schieben;
        if (sektor != 0 && (flags & NeDaten) == 0 && von < f.n)
            c.Geladen.push_back({von, std::min(von + (laenge == 0 ? 65536 : laenge), f.n)});
    }
    for (int64_t i = 0; i < anzahl; ++i) {
        const int64_t e = ne + tabelle + 8 * i;
        const int64_t sektor = f.Wort(e), laenge = f.Wort(e + 2), flags = f.Wort(e + 4);
        if (sektor < 0 || laenge < 0 || flags < 0)
            return c;
        const int64_t von = sektor << schieben, groesse = laenge == 0 ? 65536 : laenge;
        if (sektor == 0 || stelle < von || stelle >= von + groesse)
            continue;
        if ((flags & NeDaten) != 0) {
            c.Fehler = TAbweichung::Ausserhalb;
            return c;
        }
        if ((flags & NeIteriert) != 0 || von + groesse > f.n)
            return c;
        c.Von = c.Segment = von;
        c.Bis = von + groesse;
        if ((flags & NeRelokationen) != 0) {
            const int64_t r = von + groesse, zahl = f.Wort(r);
            if (zahl < 0)
                return c;
            for (int64_t k = 0; k < zahl; ++k) {
                const int64_t s = r + 2 + 8 * k;
                const int typ = f.Byte(s), art = f.Byte(s + 1);
                const int64_t versatz = f.Wort(s + 2);
                const int64_t breite = typ < 0 ? -1 : NeBreite(typ);
                if (art < 0 || versatz < 0 || breite < 0 || f.Byte(s + 7) < 0)
                    return c;
                if ((art & NeAdditiv) != 0) {
                    c.Fixups.push_back({von + versatz, breite});
                    continue;
                }
                // A chain: each place holds the offset of the next, FFFF ends it.
                int64_t ort = versatz;
                for (int64_t schritt = 0; ort != 0xFFFF; ++schritt) {
                    if (schritt > 65536 || ort + breite > groesse)
                        return c;
                    c.Fixups.push_back({von + ort, breite});
                    ort = f.Wort(von + ort);
                    if (ort < 0)
                        return c;
                }
            }
        }
        c.Fehler = TAbweichung::Keine;
        return c;
    }
    c.Fehler = TAbweichung::Ausserhalb;
    return c;
}

TCode Code(const TDatei& f, int64_t stelle) {
    TCode c;
    if (!MzZeichen(f.Byte(0), f.Byte(1))) {
        c.Bis = f.n;
        c.Geladen.push_back({c.Von, c.Bis});
        return c;
    }
    c.Fehler = TAbweichung::Programmkopf;
    const int64_t letzte = f.Wort(2), seiten = f.Wort(4), relokationen = f.Wort(6),
                  kopf = f.Wort(8), tabelle = f.Wort(0x18);
    if (letzte < 0 || seiten < 0 || relokationen < 0 || kopf < 0 || tabelle < 0)
        return c;
    // A new header behind a DOS stub: the code is in its segments.
    if (tabelle >= 0x40) {
        const int64_t ne = f.Doppelwort(0x3C);
        if (ne > 0 && f.Byte(ne) == 'N' && f.Byte(ne + 1) == 'E')
            return NeCode(f, ne, stelle);
    }
    const int64_t ende = seiten * 512 - (letzte == 0 ? 0 : 512 - (letzte & 511));
    c.Von = kopf * 16;
    c.Bis = std::min(ende, f.n);
    if (c.Von > c.Bis)
        return c;
    c.Geladen.push_back({c.Von, c.Bis});
    // Every entry of the table within the file.
    if (tabelle + 4 * relokationen > f.n)
        return c;
    c.Tabelle = tabelle;
    c.Relokationen = relokationen;
    c.Fehler = TAbweichung::Keine;
    return c;
}

// Whether the loader changes a byte of the runs: one pass over what it patches.
bool Beruehrt(const TDatei& f, const TCode& c, std::initializer_list<TBereich> laeufe) {
    // Most places lie far from all of them: the span that holds the runs is asked first.
    int64_t von = INT64_MAX, bis = INT64_MIN;
    for (const TBereich& l : laeufe)
        if (l.Von < l.Bis) {
            von = std::min(von, l.Von);
            bis = std::max(bis, l.Bis);
        }
    const auto trifft = [&](int64_t ort, int64_t breite) {
        if (ort >= bis || ort + breite <= von)
            return false;
        for (const TBereich& l : laeufe)
            if (l.Von < l.Bis && ort < l.Bis && ort + breite > l.Von)
                return true;
        return false;
    };
    // The table lies within the file (Code): its entries are read as they are.
    const uint8_t* const tabelle = f.d + c.Tabelle;
    // The loader adds the load segment to the entry's segment in 16 bits and patches the
    // word at that segment and the offset: a place that wraps lands at the entry's address
    // modulo 1 MB from the image's start (FFFF:0010 is its first byte).
    const auto adresse = [tabelle](int64_t i) -> uint32_t {
        const uint8_t* e = tabelle + 4 * i;
        // Read as one word of offset and segment, which a compiler loads at once.
        const uint32_t eintrag = static_cast<uint32_t>(e[0]) | static_cast<uint32_t>(e[1]) << 8 |
                                 static_cast<uint32_t>(e[2]) << 16 |
                                 static_cast<uint32_t>(e[3]) << 24;
        return ((eintrag >> 16) * 16 + (eintrag & 0xFFFF)) & 0xFFFFF;
    };
    // A word the loader patches at c.Von + a meets the span when a lies in [unten, oben).
    // A program's table holds a thousand entries and more, nearly all far from the form:
    // a block of entries is asked at once, without a branch an entry, and only a block with
    // an address in that range is looked at entry by entry.
    const int64_t unten = von < bis ? std::max<int64_t>(von - 1 - c.Von, 0) : 0,
                  oben = von < bis ? std::min<int64_t>(bis - c.Von, 0x100000) : 0;
    if (unten < oben) {
        const auto u = static_cast<uint32_t>(unten), spanne = static_cast<uint32_t>(oben - unten);
        constexpr int64_t Block = 64;
        for (int64_t von_i = 0; von_i < c.Relokationen; von_i += Block) {
            const int64_t bis_i = std::min(von_i + Block, c.Relokationen);
            uint32_t nahe = 0;
            for (int64_t i = von_i; i < bis_i; ++i)
                nahe |= static_cast<uint32_t>(adresse(i) - u < spanne);
            if (nahe == 0)
                continue;
            for (int64_t i = von_i; i < bis_i; ++i)
                if (trifft(c.Von + adresse(i), 2))
                    return true;
        }
    }
    return std::any_of(c.Fixups.begin(), c.Fixups.end(),
                       [&](const TFixup& x) { return trifft(x.Von, x.Breite); });
}

// Whether the bytes [von, von + anzahl) are filler: xchg bx,bx (87 DB) and nop (90).
bool Fuellbytes(const TDatei& f, int64_t von, int32_t anzahl) {
    const int64_t bis = von + anzahl;
    for (int64_t p = von; p < bis;) {
        if (f.Byte(p) == 0x90)
            p += 1;
        else if (f.Byte(p) == 0x87 && f.Byte(p + 1) == 0xDB && p + 2 <= bis)
            p += 2;
        else
            return false;
    }
    return true;
}

// Whether the bytes at q, q + 1 of the loaded run b are the count's offset as the
// displacement of an instruction that may read the word there through DS: mov ax,[cc] (A1),
// mov, add, sub or cmp of a register with [cc] (8B, 03, 2B, 3B with ModRM mod 00 r/m 110) and
// push [cc] (FF 36), a DS prefix before them or not; outside the form's own bytes. The
// instruction's first byte, or -1. Only the bytes from q - 2 to q + 1 are read.
int64_t LeserBei(const TDatei& f, const TBereich& b, int64_t q, uint16_t zaehler,
                 const std::vector<TBereich>& form) {
    if (q < b.Von + 1 || q + 2 > b.Bis || f.d[q] != Tief(zaehler) || f.d[q + 1] != Hoch(zaehler))
        return -1;
    const int vor = f.d[q - 1], vorvor = q - 2 >= b.Von ? f.d[q - 2] : -1;
    int64_t von = -1;
    if (vor == 0xA1)
        von = q - 1;
    else if ((vor & 0xC7) == 0x06 &&
             (vorvor == 0x8B || vorvor == 0x03 || vorvor == 0x2B || vorvor == 0x3B))
        von = q - 2;
    else if (vor == 0x36 && vorvor == 0xFF)
        von = q - 2;
    if (von < 0 || std::any_of(form.begin(), form.end(),
                               [&](const TBereich& x) { return von >= x.Von && q + 2 <= x.Bis; }))
        return -1;
    return von;
}

// The first instruction in the loaded code, outside the form's own bytes, that may read the
// count (LeserBei). Without decoding the program, such bytes in data count as well; -1 for
// none.
int64_t AndererLeser(const TDatei& f, const TCode& c, uint16_t zaehler,
                     const std::vector<TBereich>& form) {
    for (const TBereich& b : c.Geladen) {
        // q is the displacement's first byte, the instruction begins one or two before it.
        // The pair search finds the places of the count's offset many positions at once.
        for (int64_t q = b.Von + 1; q + 2 <= b.Bis; ++q) {
            q += static_cast<int64_t>(Paarsuche::Erstes(f.d + q, static_cast<size_t>(b.Bis - 1 - q),
                                                        Tief(zaehler), Hoch(zaehler)));
            if (q + 2 > b.Bis)
                break;
            const int64_t von = LeserBei(f, b, q, zaehler, form);
            if (von >= 0)
                return von;
        }
    }
    return -1;
}

// A program known to differ from the one being judged only at a few positions, with its
// wait form around the same place.
struct TVorlage {
    TDatei Datei;
    const TWarteform& Form;
    const std::vector<int64_t>& Unterschiede; // every position where the two differ
};

// Whether what the loader does and where another instruction reads the count are the
// vorlage's, for the form k, schleife, r (-1 for no delay routine) found in f with code c:
// then the other reader is the vorlage's (leser), and the loader touches no byte of the form,
// as in the vorlage, whose form was found. Else the whole code is to be looked through.
// Exact: the reader test at q reads only the bytes q - 2 to q + 1, and the relocation test
// only the table and the form's runs, so a position where the two differ changes nothing
// unless the test at one of the four q around it comes out otherwise, which is asked.
bool WieDieVorlage(const TDatei& f, const TCode& c, const TVorlage& v, int64_t stelle, int64_t k,
                   int64_t schleife, int64_t r, uint16_t zaehler, const std::vector<TBereich>& form,
                   int64_t& leser) {
    const TWarteform& w = v.Form;
    if (v.Datei.n != f.n || !w.Gefunden() || w.Kalibrierung != k || w.Schleife != schleife ||
        w.Warteroutine != r || w.Zaehler != zaehler || c.Segment >= 0 || !c.Fixups.empty() ||
        c.Geladen.size() != 1)
        return false;
    const TCode cv = Code(v.Datei, stelle);
    if (cv.Fehler != c.Fehler || cv.Von != c.Von || cv.Bis != c.Bis || cv.Segment >= 0 ||
        !cv.Fixups.empty() || cv.Tabelle != c.Tabelle || cv.Relokationen != c.Relokationen ||
        cv.Geladen.size() != 1 || cv.Geladen[0].Von != c.Geladen[0].Von ||
        cv.Geladen[0].Bis != c.Geladen[0].Bis)
        return false;
    // The positions ascend, and mostly lie together: each q is asked once.
    int64_t gefragt = INT64_MIN;
    for (const int64_t d : v.Unterschiede) {
        if (d >= c.Tabelle && d < c.Tabelle + 4 * c.Relokationen)
            return false;
        for (int64_t q = std::max(d - 1, gefragt + 1); q <= d + 2; ++q)
            if (LeserBei(f, c.Geladen[0], q, zaehler, form) !=
                LeserBei(v.Datei, c.Geladen[0], q, zaehler, form))
                return false;
        gefragt = std::max(gefragt, d + 2);
    }
    leser = w.Leser;
    return true;
}

} // namespace

TOrt Ort(const uint8_t* datei, size_t laenge, int64_t stelle, int64_t anzahl) {
    const TDatei f{datei, static_cast<int64_t>(laenge)};
    if (!MzZeichen(f.Byte(0), f.Byte(1)))
        return TOrt::KeinProgramm;
    const TCode c = Code(f, stelle);
    switch (c.Fehler) {
    case TAbweichung::Keine:
        return c.Enthaelt(stelle, anzahl) ? TOrt::ImCode : TOrt::Ausserhalb;
    case TAbweichung::Ausserhalb:
        return TOrt::Ausserhalb;
    default:
        return TOrt::Programmkopf;
    }
}

// clang-format off
std::array<uint8_t, RoutineLaenge> OriginaleRoutine(uint16_t bda, uint16_t zaehler,
                                                    int32_t fuellung) {
    const auto ruf = static_cast<uint8_t>(5 + fuellung);
    return {0x8B, 0xDC,                          // mov bx,sp
            0x36, 0x8B, 0x4F, 0x04,              // mov cx,ss:[bx+4]: the milliseconds
            0xE3, 0x13,                          // jcxz to the return
            0x8E, 0x06, Tief(bda), Hoch(bda),    // mov es,[ss]
            0x33, 0xFF,                          // xor di,di
            0x26, 0x8A, 0x1D,                    // mov bl,es:[di]
            0xA1, Tief(zaehler), Hoch(zaehler),  // each millisecond: mov ax,[cc]
            0x33, 0xD2,                          // xor dx,dx
            0xE8, ruf, 0x00,                     // call the loop
            0xE2, 0xF6,                          // loop to the mov ax
            0xCA, 0x02, 0x00};                   // retf 2
}

std::array<uint8_t, RoutineLaenge> ZeitgenaueRoutine(uint16_t bda, uint16_t zaehler, uint16_t k,
                                                     int32_t fuellung) {
    // The milliseconds come off the stack from under the return address, which goes back, so
    // a plain far return ends it; the bytes this saves carry the multiplication.
    const auto ruf = static_cast<uint8_t>(3 + fuellung);
    return {0x58,                                // pop ax: return offset
            0x5A,                                // pop dx: return segment
            0x59,                                // pop cx: the milliseconds
            0x52,                                // push dx
            0x50,                                // push ax
            0xE3, 0x16,                          // jcxz to the return
            0x8E, 0x06, Tief(bda), Hoch(bda),    // mov es,[ss]
            0x33, 0xFF,                          // xor di,di
            0x26, 0x8A, 0x1D,                    // mov bl,es:[di]
            0xA1, Tief(zaehler), Hoch(zaehler),  // each millisecond: mov ax,[cc]
            0xBA, Tief(k), Hoch(k),              // mov dx,k
            0xF7, 0xE2,                          // mul dx: DX:AX = count x k
            0xE8, ruf, 0x00,                     // call the loop
            0xE2, 0xF3,                          // loop to the mov ax
            0xCB};                               // retf
}
// clang-format on

namespace {

TWarteform Erkennen(const TDatei& f, int64_t stelle, const TVorlage* vorlage) {
    TWarteform w;
    const int64_t k = stelle - VorDemMuster;
    for (int i = 0; i < KalibrierungLaenge; ++i)
        if (f.Byte(k + i) < 0 ||
            (Kalibrierungsbytes[i] != Frei && f.Byte(k + i) != Kalibrierungsbytes[i]))
            return w;
    w.Kalibrierung = k;
    w.Bda = static_cast<uint16_t>(f.Wort(k + AnBda));
    w.Zaehler = static_cast<uint16_t>(f.Wort(k + AnZaehler));
    w.Divisor = static_cast<uint16_t>(f.Wort(k + AnDivisor));

    const TCode c = Code(f, stelle);
    w.Abweichung = c.Fehler;
    if (c.Fehler != TAbweichung::Keine)
        return w;
    w.Abweichung = TAbweichung::Ausserhalb;
    if (!c.Enthaelt(k, KalibrierungLaenge))
        return w;

    w.Abweichung = TAbweichung::Schleife;
    const int64_t schleife = c.Ziel(k + AnAufruf + 2, static_cast<uint16_t>(f.Wort(k + AnAufruf)));
    if (!c.Enthaelt(schleife, SchleifeLaenge) ||
        !f.Gleich(schleife, Schleifenbytes, SchleifeLaenge))
        return w;
    w.Schleife = schleife;

    // The delay routine is the one whose own call reaches the loop: right in front of it, or
    // with a few filler bytes between them.
    int64_t r = -1;
    for (int32_t fuellung = 0; fuellung <= HoechstensFuellung && r < 0; ++fuellung) {
        const int64_t von = schleife - RoutineLaenge - fuellung;
        if (!c.Enthaelt(von, RoutineLaenge + fuellung) ||
            !Fuellbytes(f, von + RoutineLaenge, fuellung))
            continue;
        const auto original = OriginaleRoutine(w.Bda, w.Zaehler, fuellung);
        const auto faktor = static_cast<uint16_t>(f.Wort(von + ZeitgenauAnFaktor));
        const auto unsere = ZeitgenaueRoutine(w.Bda, w.Zaehler, faktor, fuellung);
        if (f.Gleich(von, original.data(), RoutineLaenge)) {
            w.Routine = TRoutine::Original;
        } else if (faktor >= 1 && faktor <= GroessterFaktor &&
                   f.Gleich(von, unsere.data(), RoutineLaenge)) {
            w.Routine = TRoutine::Zeitgenau;
            w.Faktor = faktor;
        } else {
            continue;
        }
        r = von;
        w.Fuellung = fuellung;
    }
    // Whatever else reads the count would wait too short once the divisor grows.
    std::vector<TBereich> form{{k, k + KalibrierungLaenge}, {schleife, schleife + SchleifeLaenge}};
    if (r >= 0)
        form.push_back({r, schleife});
    // Beside a program that differs only in a few bytes, the whole code is looked through
    // only where those bytes may change the answer.
    const bool wieVorlage = vorlage != nullptr && WieDieVorlage(f, c, *vorlage, stelle, k, schleife,
                                                                r, w.Zaehler, form, w.Leser);
    if (!wieVorlage)
        w.Leser = AndererLeser(f, c, w.Zaehler, form);
    if (w.Routine == TRoutine::Fremd) {
        w.Abweichung = TAbweichung::Warteroutine;
        if (w.Leser >= 0)
            return w;
        w.Routine = TRoutine::Fehlt;
    } else {
        w.Warteroutine = r;
    }

    // The loader must find nothing to change in any byte of the form.
    w.Abweichung = TAbweichung::Relokation;
    if (!wieVorlage && Beruehrt(f, c,
                                {{k, k + KalibrierungLaenge},
                                 {schleife, schleife + SchleifeLaenge},
                                 {w.Warteroutine >= 0 ? w.Warteroutine : schleife, schleife}}))
        return w;
    w.Abweichung = w.Leser >= 0 ? TAbweichung::Zweitleser : TAbweichung::Keine;
    return w;
}

} // namespace

TWarteform Erkennen(const uint8_t* datei, size_t laenge, int64_t stelle) {
    return Erkennen(TDatei{datei, static_cast<int64_t>(laenge)}, stelle, nullptr);
}

TWarteform Erkennen(const uint8_t* datei, size_t laenge, int64_t stelle, const uint8_t* vorlage,
                    const TWarteform& vorlageForm, const std::vector<int64_t>& unterschiede) {
    const TVorlage v{{vorlage, static_cast<int64_t>(laenge)}, vorlageForm, unterschiede};
    return Erkennen(TDatei{datei, static_cast<int64_t>(laenge)}, stelle, &v);
}

uint16_t ZielDivisor(const TWarteform& form, uint16_t k) {
    return form.Routine == TRoutine::Fehlt ? GroessterDivisor
                                           : static_cast<uint16_t>(AusgelieferterDivisor * k);
}

std::vector<TAenderung> Aenderungen(const TWarteform& form, uint16_t k) {
    const uint16_t d = ZielDivisor(form, k);
    std::vector<TAenderung> a{{form.Kalibrierung + AnDivisor, {Tief(d), Hoch(d)}}};
    if (form.Warteroutine >= 0) {
        const auto routine = ZeitgenaueRoutine(form.Bda, form.Zaehler, k, form.Fuellung);
        a.push_back({form.Warteroutine, std::vector<uint8_t>(routine.begin(), routine.end())});
    }
    std::sort(a.begin(), a.end(),
              [](const TAenderung& x, const TAenderung& y) { return x.Stelle < y.Stelle; });
    return a;
}

void Eintragen(uint8_t* datei, const TWarteform& form, uint16_t k) {
    for (const TAenderung& a : Aenderungen(form, k))
        std::copy(a.Bytes.begin(), a.Bytes.end(), datei + a.Stelle);
}

std::string Abweichungstext(TAbweichung a) {
    namespace T = Texte::Warteformgrund;
    switch (a) {
    case TAbweichung::Keine:
        return "";
    case TAbweichung::Kalibrierung:
        return T::Kalibrierung;
    case TAbweichung::Ausserhalb:
        return T::Ausserhalb;
    case TAbweichung::Schleife:
        return T::Schleife;
    case TAbweichung::Warteroutine:
        return T::Warteroutine;
    case TAbweichung::Relokation:
        return T::Relokation;
    case TAbweichung::Programmkopf:
        return T::Programmkopf;
    case TAbweichung::Zweitleser:
        return T::Zweitleser;
    }
    return "";
}

} // namespace Warten
