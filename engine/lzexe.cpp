#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "engine_texte.h"
#include "lzexe.h"
#include "quelle.h"

namespace Lzexe {

namespace {

// The loader's first instructions, the same in every version (0.91e has one byte before them).
constexpr uint8_t LaderAnfang[20] = {0x06, 0x0E, 0x1F, 0x8B, 0x0E, 0x0C, 0x00, 0x8B, 0xF1, 0x4E,
                                     0x89, 0xF7, 0x8C, 0xDB, 0x03, 0x1E, 0x0A, 0x00, 0x8E, 0xC3};
constexpr char Autor090[] = "*Fabrice BELLARD*";
constexpr size_t Autor090Abstand = 269; // from the start of execution
constexpr char Autor091[] = "*FAB*";
constexpr size_t Autor091Abstand = 233;
// 0.91's relocation code, right after the author's mark, begins PUSH CS; POP DS; MOV SI, table.
constexpr uint8_t TabellenZeiger091[3] = {0x0E, 0x1F, 0xBE};
constexpr size_t Tabelle091 = 0x158; // offsets in the loader's segment
constexpr size_t Tabelle090 = 0x19D; // as described; no 0.90 file was at hand to check it

constexpr size_t MzKopfLaenge = 0x1C;
constexpr size_t LaderKopfLaenge = 14; // seven words before the loader's code
// DOS runs programs in conventional memory below 640 KB; a bigger image never ran.
constexpr size_t GroesstesBild = 640 * 1024;
// The loader addresses the data through 16-bit offsets within a segment.
constexpr size_t Segmentlaenge = 0x10000;
constexpr size_t GroessteAnzahl = 0xFFFF; // the MZ header counts relocations in a word

struct TBeschaedigt {
    TText Grund;
};

uint16_t Wort(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void WortSetzen(uint8_t* p, size_t wert) {
    p[0] = static_cast<uint8_t>(wert);
    p[1] = static_cast<uint8_t>(wert >> 8);
}

bool Passt(const uint8_t* datei, size_t laenge, size_t pos, const void* muster, size_t n) {
    return pos <= laenge && n <= laenge - pos && std::memcmp(datei + pos, muster, n) == 0;
}

struct TMzKopf {
    uint16_t LetzteSeite, Seiten, Relokationen, Kopfabsaetze, MinZusatz, MaxZusatz, SS, SP,
        Pruefsumme, IP, CS;
};

bool KopfLesen(const uint8_t* datei, size_t laenge, TMzKopf& k) {
    if (laenge < MzKopfLaenge || !MzZeichen(datei[0], datei[1]))
        return false;
    uint16_t* felder[] = {&k.LetzteSeite, &k.Seiten, &k.Relokationen, &k.Kopfabsaetze, &k.MinZusatz,
                          &k.MaxZusatz,   &k.SS,     &k.SP,           &k.Pruefsumme,   &k.IP,
                          &k.CS};
    for (size_t i = 0; i < std::size(felder); ++i)
        *felder[i] = Wort(datei + 2 + 2 * i);
    return true;
}

size_t Absaetze(size_t bytes) {
    return (bytes + 15) / 16;
}

// Where a segment of the header lies, in bytes from the load image's start. DOS adds the load
// segment in 16 bits, so FFF0h to FFFFh wrap to the paragraphs of the PSP just below the image:
// FFF0:0100 is the image's first byte, as in every .COM program converted to an MZ one.
int64_t Versatz(uint16_t segment) {
    return (segment >= 0xFFF0 ? int64_t{segment} - 0x10000 : int64_t{segment}) * 16;
}

// Where the load image ends in the file, by the header's page counts.
size_t Bildende(const TMzKopf& k) {
    return size_t{k.Seiten} * 512 - (k.LetzteSeite ? 512 - k.LetzteSeite : 0);
}

// 0.91's loader code, from its entry to its relocation list, as in every 0.91 program at hand:
// its FNV-1a hash, not its bytes.
constexpr uint64_t Lader091 = 0xf7d5ee946a88dcf2;
constexpr size_t LaderStapel = 0x80; // LZEXE's stack above the loader's copy

uint64_t Fnv(const uint8_t* p, size_t n) {
    uint64_t h = 0xcbf29ce484222325;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3;
    return h;
}

// Where the relocation list starts: 0.91 names it in its code; a changed loader keeps the default.
size_t Tabellenanfang(TVersion v, const uint8_t* datei, size_t laenge, const TMzKopf& k) {
    if (v == TVersion::V090)
        return Tabelle090;
    const size_t zeiger =
        (size_t{k.Kopfabsaetze} + k.CS) * 16 + k.IP + Autor091Abstand + sizeof Autor091 - 1;
    if (Passt(datei, laenge, zeiger, TabellenZeiger091, sizeof TabellenZeiger091) &&
        zeiger + 5 <= laenge)
        return Wort(datei + zeiger + 3);
    return Tabelle091;
}

// Whether the loader's code, from its entry to its relocation list, is 0.91's. The author's
// mark in it is jumped over, never run: it counts as LZEXE wrote it, so that a mark erased by
// hand hides neither the code nor what it does.
bool Code091(const uint8_t* datei, size_t laenge, const TMzKopf& k) {
    const size_t lader = (size_t{k.Kopfabsaetze} + k.CS) * 16;
    const size_t tabelle = Tabellenanfang(TVersion::V091, datei, laenge, k);
    if (tabelle < LaderKopfLaenge + Autor091Abstand + sizeof Autor091 - 1 || lader > laenge ||
        tabelle > laenge - lader)
        return false;
    std::vector<uint8_t> code(datei + lader + LaderKopfLaenge, datei + lader + tabelle);
    std::copy(Autor091, Autor091 + sizeof Autor091 - 1, code.begin() + Autor091Abstand);
    return Fnv(code.data(), code.size()) == Lader091;
}

TVersion NachCode(const uint8_t* datei, size_t laenge, const TMzKopf& k) {
    const size_t start = (size_t{k.Kopfabsaetze} + k.CS) * 16 + k.IP;
    if (Passt(datei, laenge, start, LaderAnfang, sizeof LaderAnfang)) {
        if (Passt(datei, laenge, start + Autor090Abstand, Autor090, sizeof Autor090 - 1))
            return TVersion::V090;
        if (Passt(datei, laenge, start + Autor091Abstand, Autor091, sizeof Autor091 - 1) ||
            Code091(datei, laenge, k))
            return TVersion::V091;
    }
    if (Passt(datei, laenge, start + 1, LaderAnfang, sizeof LaderAnfang) &&
        Passt(datei, laenge, start + Autor091Abstand, Autor091, sizeof Autor091 - 1))
        return TVersion::V091e;
    return TVersion::Keine;
}

// The unpacked bytes, in room that is written before it is read and so is not cleared first.
template <class T> struct TUngeloescht : std::allocator<T> {
    template <class U> struct rebind { using other = TUngeloescht<U>; };
    TUngeloescht() = default;
    template <class U> TUngeloescht(const TUngeloescht<U>&) {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
};
using TBildBytes = std::vector<uint8_t, TUngeloescht<uint8_t>>;

// The compressed stream as the loader reads it: bytes through SI within one segment, and 16
// control bits a word, low bit first, the next word fetched as soon as the last bit is used.
// The bytes go through DI within one segment into room of the size the header promises (the
// loader would overwrite its own code beyond it) and below 640 KB, where DOS runs programs.
// One loop over plain counters: a byte costs a few instructions, not a call and a bounds check
// of a growing vector.
TBildBytes Dekomprimieren(const uint8_t* anfang, size_t laenge, size_t raum) {
    const size_t grenze = std::min(raum, GroesstesBild);
    // Eight bytes of slack: a copy from eight or more bytes back goes eight bytes at a time.
    constexpr size_t Schlupf = 8;
    TBildBytes aus(grenze + Schlupf);
    uint8_t* const bild = aus.data();
    // Each limit is checked once a byte: the stream's end or its segment's, whichever comes
    // first, and the room's end or the output segment's; which one it was is told only when
    // one is met. SI and DI are kept as their distance from the counts of bytes read and
    // written, which a change of segments moves.
    size_t pos = 0;    // bytes of the stream read
    size_t siNull = 0; // pos - SI
    size_t lesenBis = std::min(laenge, Segmentlaenge);
    size_t n = 0;       // bytes written
    int64_t diNull = 0; // DI - n
    size_t schreibenBis = std::min(grenze, Segmentlaenge);

    const auto byte = [&]() -> uint8_t {
        if (pos == lesenBis)
            throw TBeschaedigt{pos == laenge ? Texte::LzexeDatenstromEndetZuFrueh
                                             : Texte::LzexeSegmentgrenze};
        return anfang[pos++];
    };
    const auto wort = [&]() -> uint32_t {
        const uint8_t lo = byte();
        return static_cast<uint32_t>(lo | byte() << 8);
    };
    // The control word above a mark bit: when only the mark is left, the next word comes.
    uint32_t bits = wort() | 0x10000;
    const auto bit = [&]() -> bool {
        const bool b = bits & 1;
        bits >>= 1;
        if (bits == 1)
            bits = wort() | 0x10000;
        return b;
    };
    const auto platz = [&](size_t k) {
        if (n + k > schreibenBis) {
            if (n + k > grenze)
                throw TBeschaedigt{n + k > GroesstesBild ? Texte::LzexeZuGrossFuerDos
                                                         : Texte::LzexeGroesserAlsAngegeben};
            throw TBeschaedigt{Texte::LzexeSegmentgrenze};
        }
    };
    const auto segmentwechsel = [&]() {
        // The loader moves DS on so that SI keeps below 16, and ES with DI set to 2000h and
        // more, so that 8 KB back stay reachable.
        siNull = pos - ((pos - siNull) & 0xF);
        lesenBis = std::min(laenge, siNull + Segmentlaenge);
        const int64_t di = static_cast<int64_t>(n) + diNull;
        diNull = 0x2000 + (di & 0xF) - static_cast<int64_t>(n);
        schreibenBis = std::min(grenze, static_cast<size_t>(int64_t{Segmentlaenge} - diNull));
    };

    for (;;) {
        if (bit()) {
            const uint8_t b = byte();
            platz(1);
            bild[n++] = b;
            continue;
        }
        size_t laengeKopie;
        size_t abstand;
        if (!bit()) {
            const bool hoch = bit();
            const bool tief = bit();
            laengeKopie = 2 + (hoch ? 2 : 0) + (tief ? 1 : 0);
            abstand = 0x100 - byte();
        } else {
            const uint8_t lo = byte();
            const uint8_t hi = byte();
            abstand = 0x2000 - ((size_t{hi} >> 3) << 8 | lo);
            laengeKopie = hi & 7;
            if (laengeKopie != 0) {
                laengeKopie += 2;
            } else {
                const uint8_t z = byte();
                if (z == 0)
                    break;
                if (z == 1) {
                    segmentwechsel();
                    continue;
                }
                laengeKopie = size_t{z} + 1;
            }
        }
        if (abstand > n)
            throw TBeschaedigt{Texte::LzexeVerweisVorAnfang};
        platz(laengeKopie);
        uint8_t* ziel = bild + n;
        const uint8_t* von = ziel - abstand;
        if (abstand >= Schlupf) {
            // Each eight bytes come from bytes written before them.
            for (size_t i = 0; i < laengeKopie; i += Schlupf)
                std::memcpy(ziel + i, von + i, Schlupf);
        } else {
            // A copy from close behind repeats what it has just written.
            for (size_t i = 0; i < laengeKopie; ++i)
                ziel[i] = von[i];
        }
        n += laengeKopie;
    }
    // A stream that ends early was read out of step: what it gave is not the program. The
    // header counts the stream in paragraphs: its end mark lies in the last one.
    if (laenge - pos >= 16)
        throw TBeschaedigt{Texte::LzexeDatenstromKuerzer};
    if (n == 0)
        throw TBeschaedigt{Texte::LzexeLeer};
    aus.resize(n);
    return aus;
}

class TTabelle {
public:
    TTabelle(const uint8_t* anfang, size_t laenge, size_t bild)
        : Anfang(anfang), Laenge(laenge), Bild(bild) {}

    uint8_t Byte() {
        if (Pos == Laenge)
            throw TBeschaedigt{Texte::LzexeTabelleEndetZuFrueh};
        return Anfang[Pos++];
    }
    uint16_t Wort() {
        const uint8_t lo = Byte();
        return static_cast<uint16_t>(lo | Byte() << 8);
    }
    size_t Uebrig() const { return Laenge - Pos; }
    void Eintragen(uint64_t adresse) {
        if (adresse + 2 > Bild)
            throw TBeschaedigt{Texte::LzexeRelokationAusserhalb};
        if (Adressen.size() == GroessteAnzahl)
            throw TBeschaedigt{Texte::LzexeTabelleZuGross};
        Adressen.push_back(static_cast<uint32_t>(adresse));
    }

    std::vector<uint32_t> Adressen; // from the start of the load image

private:
    const uint8_t* Anfang;
    size_t Laenge;
    size_t Pos = 0;
    size_t Bild;
};

// 0.91: steps from the last place, as the loader takes them in DX:DI. A byte is a step; byte 0
// brings a word: 0 moves on by FFF0h without a place, 1 ends, any other is a step.
void Tabelle091Lesen(TTabelle& t) {
    uint64_t segment = 0;
    uint32_t di = 0;
    for (;;) {
        const uint8_t b = t.Byte();
        if (b != 0) {
            di += b;
        } else {
            const uint16_t w = t.Wort();
            if (w == 0) {
                segment += 0xFFF;
                continue;
            }
            if (w == 1)
                return;
            di = (di + w) & 0xFFFF; // ADD DI, AX
        }
        segment += di >> 4;
        di &= 0xF;
        t.Eintragen(segment * 16 + di);
    }
}

// 0.90: for each of the 16 groups of 64 KB a count and as many offsets within the group.
void Tabelle090Lesen(TTabelle& t) {
    for (uint64_t gruppe = 0; gruppe < 16; ++gruppe) {
        const size_t anzahl = t.Wort();
        if (anzahl * 2 > t.Uebrig())
            throw TBeschaedigt{Texte::LzexeTabelleZuGross};
        for (size_t i = 0; i < anzahl; ++i)
            t.Eintragen(gruppe * Segmentlaenge + t.Wort());
    }
}

} // namespace

TVersion Erkennen(const uint8_t* datei, size_t laenge) {
    TMzKopf k;
    if (datei == nullptr || !KopfLesen(datei, laenge, k))
        return TVersion::Keine;
    const TVersion v = NachCode(datei, laenge, k);
    if (v != TVersion::Keine)
        return v;
    if (Passt(datei, laenge, 0x1C, "LZ09", 4))
        return TVersion::V090;
    if (Passt(datei, laenge, 0x1C, "LZ91", 4))
        return TVersion::V091;
    return TVersion::Keine;
}

bool LaderAmStart(const uint8_t* code, size_t laenge) {
    return Passt(code, laenge, 0, LaderAnfang, sizeof LaderAnfang) ||
           Passt(code, laenge, 1, LaderAnfang, sizeof LaderAnfang);
}

std::string Versionstext(TVersion v) {
    switch (v) {
    case TVersion::V090:
        return "0.90";
    case TVersion::V091:
        return "0.91";
    case TVersion::V091e:
        return "0.91e";
    case TVersion::Keine:
        break;
    }
    return "";
}

namespace {

// Where the image of a packed file lies: its header, and the end of its load image.
struct TBildlage {
    TMzKopf Kopf;
    size_t Anfang;   // the header's bytes
    size_t Bildende; // the load image's end, within the file
};

TBildlage BildlageLesen(const uint8_t* datei, size_t laenge) {
    TBildlage b;
    KopfLesen(datei, laenge, b.Kopf);
    const TMzKopf& k = b.Kopf;
    if (k.Seiten == 0 || k.LetzteSeite > 511)
        throw TBeschaedigt{Texte::LzexeKopfFehlerhaft};
    b.Anfang = size_t{k.Kopfabsaetze} * 16;
    b.Bildende = Bildende(k);
    if (b.Anfang < MzKopfLaenge || b.Anfang >= b.Bildende)
        throw TBeschaedigt{Texte::LzexeKopfFehlerhaft};
    if (b.Bildende > laenge)
        throw TBeschaedigt{Texte::LzexeDateiAbgeschnitten};
    return b;
}

// The loader's segment: its seven words, code and relocation list; the stream ends there.
struct TLader {
    const uint8_t* Anfang;
    uint16_t IP, CS, SP, SS;
    size_t StromAbsaetze, Zuwachs, Laenge;
    size_t Tabelle; // where its relocation list begins
};

TLader LaderLesen(const uint8_t* datei, size_t laenge, TVersion version, const TBildlage& b) {
    const size_t lader = b.Anfang + size_t{b.Kopf.CS} * 16;
    if (lader + LaderKopfLaenge > b.Bildende)
        throw TBeschaedigt{Texte::LzexeEntpackerUnvollstaendig};
    TLader l;
    l.Anfang = datei + lader;
    l.IP = Wort(l.Anfang);
    l.CS = Wort(l.Anfang + 2);
    l.SP = Wort(l.Anfang + 4);
    l.SS = Wort(l.Anfang + 6);
    l.StromAbsaetze = Wort(l.Anfang + 8);
    l.Zuwachs = Wort(l.Anfang + 10);
    l.Laenge = Wort(l.Anfang + 12);
    l.Tabelle = Tabellenanfang(version, datei, laenge, b.Kopf);
    if (l.Tabelle < LaderKopfLaenge || l.Laenge < l.Tabelle || lader + l.Laenge > b.Bildende)
        throw TBeschaedigt{Texte::LzexeEntpackerUnvollstaendig};
    if (l.StromAbsaetze == 0)
        throw TBeschaedigt{Texte::LzexeKeinDatenstrom};
    if (l.StromAbsaetze * 16 > lader - b.Anfang)
        throw TBeschaedigt{Texte::LzexeDatenstromZuLang};
    return l;
}

// The extra paragraphs the plain program asks for: DOS gave the packed program its image and
// the extra paragraphs; the plain one asks for the same in all. LZEXE shifted the maximum by as
// much as the minimum.
struct TZusatz {
    size_t Gesamt; // paragraphs the packed program was given
    size_t Min, Max;
};

TZusatz ZusatzBerechnen(const TBildlage& b, size_t entpackt) {
    const TMzKopf& k = b.Kopf;
    const size_t gepackt = Absaetze(b.Bildende - b.Anfang);
    TZusatz z;
    z.Gesamt = gepackt + k.MinZusatz;
    z.Min = z.Gesamt > entpackt ? std::min<size_t>(z.Gesamt - entpackt, 0xFFFF) : 0;
    z.Max = 0xFFFF;
    if (k.MaxZusatz != 0xFFFF) {
        const size_t verschoben = size_t{k.MaxZusatz} + gepackt;
        z.Max = verschoben > entpackt ? std::min<size_t>(verschoben - entpackt, 0xFFFF) : 0;
        z.Max = std::max(z.Max, z.Min);
    }
    return z;
}

// The stack the program starts with lies in the memory DOS gives it (SP 0 is the top of a
// whole segment, which DOS may give beyond the minimum). A .COM program's stack, FFF0:FFFE, is
// the top of the 64 KB from the PSP on, which DOS gives it as far as the maximum it asks for
// reaches.
void StapelPruefen(const TLader& l, const TZusatz& z, size_t entpackt) {
    const int64_t speicher = static_cast<int64_t>(std::max(z.Gesamt, entpackt) * 16);
    const bool comStapel = l.SS == 0xFFF0 && l.SP == 0xFFFE &&
                           Versatz(l.SS) + l.SP <= static_cast<int64_t>((entpackt + z.Max) * 16);
    if (!comStapel && (Versatz(l.SS) >= speicher || Versatz(l.SS) + l.SP > speicher))
        throw TBeschaedigt{Texte::LzexeStapelAusserhalb};
}

// The rebuilt file: the header with the relocation table at 0x1C, padded to a paragraph; the
// load image; then the bytes that followed the packed image.
void ProgrammBauen(const uint8_t* datei, size_t laenge, const TBildlage& b, const TLader& l,
                   const TZusatz& z, const TBildBytes& bild, const TTabelle& t,
                   std::vector<uint8_t>& p) {
    const size_t anzahl = t.Adressen.size();
    const size_t neuerKopf = Absaetze(MzKopfLaenge + 4 * anzahl) * 16;
    const size_t neuesEnde = neuerKopf + bild.size();
    p.assign(neuesEnde + (laenge - b.Bildende), 0);
    p[0] = 'M';
    p[1] = 'Z';
    const size_t felder[] = {neuesEnde % 512,
                             (neuesEnde + 511) / 512,
                             anzahl,
                             neuerKopf / 16,
                             z.Min,
                             z.Max,
                             l.SS,
                             l.SP,
                             0,
                             l.IP,
                             l.CS,
                             MzKopfLaenge,
                             0};
    for (size_t i = 0; i < std::size(felder); ++i)
        WortSetzen(p.data() + 2 + 2 * i, felder[i]);
    for (size_t i = 0; i < anzahl; ++i) {
        // Only the address counts to DOS; it is written as group of 64 KB and offset.
        WortSetzen(p.data() + MzKopfLaenge + 4 * i, t.Adressen[i] & 0xFFFF);
        WortSetzen(p.data() + MzKopfLaenge + 4 * i + 2, (t.Adressen[i] >> 16) * 0x1000);
    }
    std::copy(bild.begin(), bild.end(), p.begin() + neuerKopf);
    std::copy(datei + b.Bildende, datei + laenge, p.begin() + neuesEnde);
}

} // namespace

TInhalt Entpacken(const uint8_t* datei, size_t laenge) {
    TInhalt e;
    e.Version = Erkennen(datei, laenge);
    if (e.Version == TVersion::Keine) {
        e.Fehler = Texte::LzexeKeinLzexe;
        return e;
    }
    try {
        const TBildlage b = BildlageLesen(datei, laenge);
        const TLader l = LaderLesen(datei, laenge, e.Version, b);
        // The loader moves itself to CS + zuwachs before it unpacks; the image must stay below.
        const TBildBytes bild =
            Dekomprimieren(l.Anfang - l.StromAbsaetze * 16, l.StromAbsaetze * 16,
                           (size_t{b.Kopf.CS} + l.Zuwachs) * 16);
        TTabelle t(l.Anfang + l.Tabelle, l.Laenge - l.Tabelle, bild.size());
        if (e.Version == TVersion::V090)
            Tabelle090Lesen(t);
        else
            Tabelle091Lesen(t);
        // The loader's length ends with the table: a list that stops before was misread.
        if (t.Uebrig() != 0)
            throw TBeschaedigt{Texte::LzexeTabelleKuerzer};
        const int64_t start = Versatz(l.CS) + l.IP;
        if (start < 0 || start >= static_cast<int64_t>(bild.size()))
            throw TBeschaedigt{Texte::LzexeStartAusserhalb};
        const size_t entpackt = Absaetze(bild.size());
        const TZusatz z = ZusatzBerechnen(b, entpackt);
        StapelPruefen(l, z, entpackt);
        ProgrammBauen(datei, laenge, b, l, z, bild, t, e.Programm);
        e.Ok = true;
    } catch (const TBeschaedigt& b) {
        e.Programm.clear();
        e.Fehler = Texte::LzexeBeschaedigt + b.Grund;
    }
    return e;
}

std::string WieVonLzexe(const uint8_t* datei, size_t laenge) {
    TMzKopf k;
    if (datei == nullptr || !KopfLesen(datei, laenge, k))
        return Texte::LzexeKeinLzexe;
    const TVersion v = Erkennen(datei, laenge);
    const size_t kopf = size_t{k.Kopfabsaetze} * 16;
    const size_t lader = kopf + size_t{k.CS} * 16;
    if (v != TVersion::V091 || !Code091(datei, laenge, k))
        return Texte::LzexeLaderUnbekannt;
    const uint8_t* l = datei + lader;
    const size_t strom = Wort(l + 8), zuwachs = Wort(l + 10), laderLaenge = Wort(l + 12);
    const size_t bildende = Bildende(k);
    const size_t speicher =
        (Absaetze(bildende > kopf ? bildende - kopf : 0) + size_t{k.MinZusatz}) * 16;
    const bool wieLzexe = laenge >= 0x1C && k.Relokationen == 0 && k.Kopfabsaetze == 2 &&
                          k.Pruefsumme == 0 && k.IP == LaderKopfLaenge && k.CS == strom &&
                          Wort(datei + 0x18) == MzKopfLaenge && Wort(datei + 0x1A) == 0 &&
                          k.SS == size_t{k.CS} + zuwachs + Absaetze(laderLaenge) &&
                          k.SP == LaderStapel && size_t{k.SS} * 16 + k.SP <= speicher;
    return wieLzexe ? std::string() : std::string(Texte::LzexeKopfNichtVonLzexe);
}

} // namespace Lzexe
