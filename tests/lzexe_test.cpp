// The LZEXE unpacker on real packed programs, on programs the test packer packed with the real
// loader, on damaged files and on random changes of all of them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "engine_texte.h"
#include "lz91_packer.h"
#include "lzexe.h"
#include "mz_programm.h"
#include "packer.h"
#include "testhilfen.h"

namespace {

using Lzexe::TVersion;

std::string FixturOrdner() {
    return Fixturen("lzexe");
}
TBytes Fixtur(const char* name) {
    return DateiLesen(FixturOrdner() + "/" + name);
}

// VERZOEG.EXE and RELOZ.EXE as NASM built them.
TBytes Programm(const char* name) {
    return DateiLesen(DosProgramme() + "/" + name);
}

bool Vorhanden(const std::string& pfad) {
    return std::filesystem::exists(Weg(pfad));
}

#define FIXTUREN_NOETIG()                                                                          \
    do {                                                                                           \
        if (!Vorhanden(FixturOrdner() + "/LODERUN.EXE"))                                           \
            GTEST_SKIP() << "skipped: the real LZEXE programs of " << FixturOrdner()               \
                         << " are not there";                                                      \
    } while (0)

#define PROGRAMME_NOETIG()                                                                         \
    do {                                                                                           \
        if (!Vorhanden(DosProgramme() + "/VERZOEG.EXE") ||                                         \
            !Vorhanden(DosProgramme() + "/RELOZ.EXE"))                                             \
            GTEST_SKIP() << "skipped: VERZOEG.EXE and RELOZ.EXE not built in " << DosProgramme();  \
    } while (0)

Lzexe::TInhalt Entpacken(const TBytes& d) {
    return Lzexe::Entpacken(d.data(), d.size());
}
TVersion Erkennen(const TBytes& d) {
    return Lzexe::Erkennen(d.data(), d.size());
}
std::string Abgelehnt(const TText& grund) {
    return Texte::LzexeBeschaedigt + grund;
}

const TBytes& Lader() {
    static const TBytes lader = Lz91Packer::LaderEntnehmen(Fixtur("LODERUN.EXE"));
    return lader;
}

uint16_t Wort(const TBytes& d, size_t p) {
    return static_cast<uint16_t>(d[p] | d[p + 1] << 8);
}
void WortSetzen(TBytes& d, size_t p, size_t w) {
    d[p] = static_cast<uint8_t>(w);
    d[p + 1] = static_cast<uint8_t>(w >> 8);
}
// The loader's segment in a packed file.
size_t LaderPos(const TBytes& d) {
    return (size_t{Wort(d, 8)} + Wort(d, 0x16)) * 16;
}

size_t Vorkommen(const TBytes& d, const TBytes& muster) {
    size_t n = 0;
    for (auto k = d.begin(); (k = std::search(k, d.end(), muster.begin(), muster.end())) != d.end();
         ++k)
        ++n;
    return n;
}

// A packed file around the fixture's loader with the given stream and relocation list; the
// original program starts at 0000:0000.
TBytes Zusammensetzen(const TBytes& strom, const TBytes& liste = {0, 1, 0},
                      size_t zuwachs = 0x100) {
    const size_t absaetze = (strom.size() + 15) / 16;
    TBytes l = Lader();
    l.insert(l.end(), liste.begin(), liste.end());
    const size_t woerter[] = {0, 0, 0x100, 0, absaetze, zuwachs, l.size()};
    for (size_t i = 0; i < std::size(woerter); ++i)
        WortSetzen(l, 2 * i, woerter[i]);
    TBytes d(0x20 + absaetze * 16, 0);
    std::copy(strom.begin(), strom.end(), d.begin() + 0x20);
    d.insert(d.end(), l.begin(), l.end());
    const size_t n = d.size();
    const size_t kopf[] = {n % 512, (n + 511) / 512, 0,    2, 0x100, 0xFFFF, 0x200, 0x80, 0,
                           0x0E,    absaetze,        0x1C, 0};
    d[0] = 'M';
    d[1] = 'Z';
    for (size_t i = 0; i < std::size(kopf); ++i)
        WortSetzen(d, 2 + 2 * i, kopf[i]);
    std::memcpy(&d[0x1C], "LZ91", 4);
    return d;
}

// Streams written bit by bit: control word, then the bytes of its items.
const TBytes NurEnde = {0x02, 0x00, 0, 0, 0};
const TBytes DreiA = {0x41, 0x00, 'A', 0xFF, 0, 0, 0};                // literal, copy 2 from 1 back
const TBytes ZweiVorAnfang = {0x41, 0x00, 'A', 0xFE, 0, 0, 0};        // copy 2 from 2 back
const TBytes LangVorAnfang = {0x15, 0x00, 'A', 0x00, 0x01, 0, 0, 0};  // copy 3 from 8192 back
const TBytes ZwanzigA = {0x15, 0x00, 'A', 0xFF, 0xF8, 0x12, 0, 0, 0}; // literal, copy 19 from 1
const TBytes MitSegmentwechsel = {0x15, 0x00, 'A', 0x00, 0x00, 0x01, 0, 0, 0};
TBytes SechzehnOhneEnde() {
    TBytes s = {0xFF, 0xFF}; // sixteen literals announced, fourteen bytes there
    s.resize(16, 'x');
    return s;
}

// A plain program of `bild` bytes that starts at its first byte.
TBytes PlainesProgramm(size_t bild) {
    TBytes d(0x20 + bild, 0);
    const size_t n = d.size();
    const size_t kopf[] = {n % 512, (n + 511) / 512, 0, 2, 0x10, 0xFFFF, 0, 0x100, 0, 0, 0, 0x1C,
                           0};
    d[0] = 'M';
    d[1] = 'Z';
    for (size_t i = 0; i < std::size(kopf); ++i)
        WortSetzen(d, 2 + 2 * i, kopf[i]);
    d[0x20] = 0xCB; // RETF
    return d;
}

// A .COM program converted to an MZ one, of `bild` bytes: it starts at FFF0:0100, its first
// byte, with the stack at FFF0:FFFE, both in the PSP's segment, and asks for the 64 KB from
// the PSP on that a .COM program is given.
TBytes ComProgramm(size_t bild) {
    TBytes d = PlainesProgramm(bild);
    for (size_t i = 1; i < bild; ++i)
        d[0x20 + i] = static_cast<uint8_t>(i % 7 == 0 ? i * 13 : i % 5); // some to pack
    WortSetzen(d, 0x0A, (0xFF00 - bild + 15) / 16);
    WortSetzen(d, 0x0E, 0xFFF0);
    WortSetzen(d, 0x10, 0xFFFE);
    WortSetzen(d, 0x14, 0x0100);
    WortSetzen(d, 0x16, 0xFFF0);
    return d;
}

} // namespace

TEST(LzexeFixturen, EntpackenWieGemessen) {
    FIXTUREN_NOETIG();
    struct TFall {
        const char* name;
        size_t bild; // the load image alone; HERKUNFT.md counts it without the header
        size_t relokationen;
        uint16_t cs, ip, ss, sp;
        size_t routinen; // places of F7 D0 F7 D2 B9 37 00 F7 F1
    };
    const TFall faelle[] = {
        {"LODERUN.EXE", 39360, 1035, 0, 0x7D, 0x0C65, 0x4000, 1},
        {"SETDFLT.EXE", 15184, 347, 0, 0x7C, 0x03E4, 0x4000, 0},
        {"SETSTICK.EXE", 17472, 419, 0, 0xD7, 0x0473, 0x4000, 0},
    };
    const TBytes routine = {0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1};
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const TBytes d = Fixtur(f.name);
        EXPECT_EQ(Erkennen(d), TVersion::V091);
        const Lzexe::TInhalt e = Entpacken(d);
        ASSERT_TRUE(e.Ok) << e.Fehler;
        EXPECT_EQ(e.Version, TVersion::V091);
        EXPECT_EQ(Erkennen(e.Programm), TVersion::Keine);
        TMzProgramm p;
        std::string warum;
        ASSERT_TRUE(MzZerlegen(e.Programm, p, warum)) << warum;
        EXPECT_EQ(p.Bild.size(), f.bild);
        EXPECT_GT(e.Programm.size(), f.bild);
        EXPECT_EQ(p.Adressen.size(), f.relokationen);
        EXPECT_EQ(Relokationspaare(p.Adressen).size(), f.relokationen);
        EXPECT_EQ(p.CS, f.cs);
        EXPECT_EQ(p.IP, f.ip);
        EXPECT_EQ(p.SS, f.ss);
        EXPECT_EQ(p.SP, f.sp);
        EXPECT_EQ(Vorkommen(p.Bild, routine), f.routinen);
        EXPECT_EQ(Vorkommen(p.Bild, {0xF7, 0xD0, 0xF7, 0xD2, 0xB9}), f.routinen);
        EXPECT_TRUE(p.Rest.empty());
        // The same memory in all, and the maximum as far above the minimum as it was.
        const size_t gepackt = (d.size() - 0x20 + 15) / 16;
        EXPECT_EQ((p.Bild.size() + 15) / 16 + p.MinZusatz, gepackt + Wort(d, 0x0A));
        EXPECT_EQ(p.MaxZusatz - p.MinZusatz, Wort(d, 0x0C) - Wort(d, 0x0A));
    }
}

TEST(LzexeErkennen, NachCodeUndSignatur) {
    FIXTUREN_NOETIG();
    const TBytes l = Fixtur("LODERUN.EXE");
    const size_t start = LaderPos(l) + 0x0E;
    struct TFall {
        const char* name;
        std::function<TBytes()> datei;
        TVersion version;
    };
    const TFall faelle[] = {
        {"wie gepackt", [&] { return l; }, TVersion::V091},
        {"ohne Signatur",
         [&] {
             TBytes d = l;
             std::memset(&d[0x1C], 0, 4);
             return d;
         },
         TVersion::V091},
        {"Signatur LZ09, Code von 0.91",
         [&] {
             TBytes d = l;
             std::memcpy(&d[0x1C], "LZ09", 4);
             return d;
         },
         TVersion::V091},
        {"Code verändert, Signatur da",
         [&] {
             TBytes d = l;
             d[start] = 0x90;
             return d;
         },
         TVersion::V091},
        {"ohne Signatur und ohne das Zeichen des Autors",
         [&] {
             TBytes d = l;
             std::memset(&d[0x1C], 0, 4);
             std::memset(&d[start + 233], 0, 5);
             return d;
         },
         TVersion::V091},
        {"ohne Signatur und Zeichen, Code hinter dem Zeichen verändert",
         [&] {
             TBytes d = l;
             std::memset(&d[0x1C], 0, 4);
             std::memset(&d[start + 233], 0, 5);
             d[start + 260] ^= 0x01;
             return d;
         },
         TVersion::Keine},
        {"Code verändert, ohne Signatur",
         [&] {
             TBytes d = l;
             d[start] = 0x90;
             std::memset(&d[0x1C], 0, 4);
             return d;
         },
         TVersion::Keine},
        {"Zeichen der 0.91e: ein Byte vor dem Code",
         [&] {
             TBytes d = l;
             std::memmove(&d[start + 1], &d[start], 20);
             d[start] = 0x90;
             std::memset(&d[0x1C], 0, 4);
             return d;
         },
         TVersion::V091e},
        {"Autor der 0.90",
         [&] {
             TBytes d = l;
             std::memcpy(&d[start + 269], "*Fabrice BELLARD*", 17);
             std::memset(&d[0x1C], 0, 4);
             return d;
         },
         TVersion::V090},
        {"ZM statt MZ",
         [&] {
             TBytes d = l;
             d[0] = 'Z';
             d[1] = 'M';
             return d;
         },
         TVersion::V091},
        {"Startadresse hinter dem Dateiende",
         [&] {
             TBytes d = l;
             WortSetzen(d, 0x16, 0xFFFF);
             return d;
         },
         TVersion::V091},
        {"kein MZ",
         [&] {
             TBytes d = l;
             d[0] = 'X';
             return d;
         },
         TVersion::Keine},
        {"nur der Kopf bis zur Signatur", [&] { return TBytes(l.begin(), l.begin() + 0x20); },
         TVersion::V091},
        {"kürzer als der Kopf", [&] { return TBytes(l.begin(), l.begin() + 0x1B); },
         TVersion::Keine},
        {"leer", [] { return TBytes(); }, TVersion::Keine},
        {"ungepacktes Programm", [] { return PlainesProgramm(100); }, TVersion::Keine},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const TBytes d = f.datei();
        EXPECT_EQ(Erkennen(d), f.version);
        const Lzexe::TInhalt e = Entpacken(d);
        EXPECT_EQ(e.Version, f.version);
        if (f.version == TVersion::Keine) {
            EXPECT_EQ(e.Fehler, Texte::LzexeKeinLzexe);
        }
    }
    EXPECT_EQ(Lzexe::Erkennen(nullptr, 100), TVersion::Keine);

    // The marks erased by hand: it unpacks as before, and its loader is still 0.91's, which
    // LZEXE wrote.
    TBytes ohneZeichen = l;
    std::memset(&ohneZeichen[0x1C], 0, 4);
    std::memset(&ohneZeichen[start + 233], 0, 5);
    const Lzexe::TInhalt z = Entpacken(ohneZeichen);
    ASSERT_TRUE(z.Ok) << z.Fehler;
    EXPECT_TRUE(GleicheBytes(z.Programm, Entpacken(l).Programm));
    EXPECT_EQ(Lzexe::WieVonLzexe(ohneZeichen.data(), ohneZeichen.size()), "");
    ohneZeichen[start + 260] ^= 0x01;
    EXPECT_EQ(Lzexe::WieVonLzexe(ohneZeichen.data(), ohneZeichen.size()),
              Texte::LzexeLaderUnbekannt);

    // The loader with one byte before its code unpacks as 0.91 does.
    TBytes e091e = l;
    std::memmove(&e091e[start + 1], &e091e[start], 20);
    e091e[start] = 0x90;
    const Lzexe::TInhalt a = Entpacken(l), b = Entpacken(e091e);
    ASSERT_TRUE(b.Ok) << b.Fehler;
    EXPECT_EQ(b.Version, TVersion::V091e);
    EXPECT_TRUE(GleicheBytes(b.Programm, a.Programm));
}

TEST(LzexeErkennen, DerLaderAmStartNenntDenPackerAuchOhneSignatur) {
    FIXTUREN_NOETIG();
    TBytes d = Fixtur("LODERUN.EXE");
    std::memset(&d[0x1C], 0, 4);
    EXPECT_EQ(Packer(TSpeicherQuelle(d.data(), d.size())), "LZEXE");
    d[LaderPos(d) + 0x0E] = 0x90;
    EXPECT_EQ(Packer(TSpeicherQuelle(d.data(), d.size())), "");
}

TEST(LzexeErkennen, Versionstexte) {
    EXPECT_EQ(Lzexe::Versionstext(TVersion::V090), "0.90");
    EXPECT_EQ(Lzexe::Versionstext(TVersion::V091), "0.91");
    EXPECT_EQ(Lzexe::Versionstext(TVersion::V091e), "0.91e");
    EXPECT_EQ(Lzexe::Versionstext(TVersion::Keine), "");
}

TEST(LzexeRundreise, GepacktUndEntpacktWieDasOriginal) {
    FIXTUREN_NOETIG();
    PROGRAMME_NOETIG();
    struct TFall {
        const char* name;
        const char* datei;
        Lz91Packer::TOptionen optionen;
        TBytes anhang; // overlay data behind the image
        TVersion version;
        bool segmentwechsel; // expected in the stream
        bool sprung;         // a step over FFF0h in the relocation list
    };
    const TFall faelle[] = {
        {"verzoeg", "VERZOEG.EXE", {}, {}, TVersion::V091, false, false},
        {"verzoeg mit Overlay",
         "VERZOEG.EXE",
         {},
         {'O', 'V', 'L', 0, 1, 2, 0xFF},
         TVersion::V091,
         false,
         false},
        {"reloz", "RELOZ.EXE", {}, {}, TVersion::V091, true, true},
        {"reloz, Segmentwechsel ab 3000h",
         "RELOZ.EXE",
         {0x3000, false},
         {},
         TVersion::V091,
         true,
         true},
        {"reloz im Aufbau der 0.90", "RELOZ.EXE", {0xC000, true}, {}, TVersion::V090, true, false},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        TBytes original = Programm(f.datei);
        original.insert(original.end(), f.anhang.begin(), f.anhang.end());
        const Lz91Packer::TGepackt g = Lz91Packer::Packen(original, Lader(), f.optionen);
        EXPECT_EQ(Erkennen(g.Datei), f.version);
        EXPECT_LT(g.Datei.size(), original.size());

        // Every kind of item in the stream.
        const Lz91Packer::TStatistik& st = g.Statistik;
        EXPECT_GT(st.Literale, 0u);
        EXPECT_GT(st.Kurz, 0u);
        EXPECT_GT(st.Lang, 0u);
        EXPECT_GT(st.Erweitert, 0u);
        EXPECT_EQ(st.Segmentwechsel > 0, f.segmentwechsel);
        EXPECT_EQ(st.Spruenge > 0, f.sprung);
        if (f.sprung) {
            EXPECT_GT(st.Byteschritte, 0u);
            EXPECT_GT(st.Wortschritte, 0u);
        }

        const Lzexe::TInhalt e = Entpacken(g.Datei);
        ASSERT_TRUE(e.Ok) << e.Fehler;
        EXPECT_EQ(e.Version, f.version);
        TMzProgramm soll, ist;
        std::string warum;
        ASSERT_TRUE(MzZerlegen(original, soll, warum)) << warum;
        ASSERT_TRUE(MzZerlegen(e.Programm, ist, warum)) << warum;
        EXPECT_TRUE(GleicheBytes(ist.Bild, soll.Bild));
        EXPECT_EQ(ist.Adressen.size(), soll.Adressen.size());
        EXPECT_EQ(Relokationspaare(ist.Adressen), Relokationspaare(soll.Adressen));
        EXPECT_EQ(ist.CS, soll.CS);
        EXPECT_EQ(ist.IP, soll.IP);
        EXPECT_EQ(ist.SS, soll.SS);
        EXPECT_EQ(ist.SP, soll.SP);
        EXPECT_EQ(ist.MinZusatz, soll.MinZusatz);
        EXPECT_EQ(ist.MaxZusatz, soll.MaxZusatz);
        EXPECT_EQ(ist.Rest, f.anhang);
    }
}

TEST(LzexeRundreise, EinInEinMzProgrammGewandeltesComProgramm) {
    // Start FFF0:0100 and stack FFF0:FFFE, in 16 bits the image's first byte and the top of
    // the PSP's 64 KB: unpacked as they were.
    FIXTUREN_NOETIG();
    // Also as converters write it that ask for no memory beyond the image: DOS gives a
    // program all there is when it asks for FFFFh paragraphs at most. (The packed file then
    // asks for the room its loader needs, and so does the unpacked one.)
    const struct {
        size_t bild;
        bool reserviert; // the 64 KB from the PSP on asked for
    } faelle[] = {{20, true}, {3000, true}, {0xF000, true}, {3000, false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.bild) + (f.reserviert ? " mit 64 KB" : " ohne Zusatz"));
        TBytes com = ComProgramm(f.bild);
        if (!f.reserviert)
            WortSetzen(com, 0x0A, 0);
        const Lz91Packer::TGepackt g = Lz91Packer::Packen(com, Lader());
        const Lzexe::TInhalt e = Entpacken(g.Datei);
        ASSERT_TRUE(e.Ok) << e.Fehler;
        EXPECT_EQ(Lzexe::WieVonLzexe(g.Datei.data(), g.Datei.size()), "");
        TMzProgramm soll, ist;
        std::string warum;
        ASSERT_TRUE(MzZerlegen(com, soll, warum)) << warum;
        ASSERT_TRUE(MzZerlegen(e.Programm, ist, warum)) << warum;
        EXPECT_TRUE(GleicheBytes(ist.Bild, soll.Bild));
        EXPECT_EQ(ist.CS, 0xFFF0);
        EXPECT_EQ(ist.IP, 0x0100);
        EXPECT_EQ(ist.SS, 0xFFF0);
        EXPECT_EQ(ist.SP, 0xFFFE);
        EXPECT_EQ(Startversatz(ist), 0);
        if (f.reserviert) {
            EXPECT_EQ(ist.MinZusatz, soll.MinZusatz);
        }
        EXPECT_EQ(ist.MaxZusatz, soll.MaxZusatz);
    }
}

TEST(LzexeRundreise, HandgeschriebeneStroeme) {
    FIXTUREN_NOETIG();
    struct TFall {
        const char* name;
        TBytes strom;
        TBytes liste;
        size_t zuwachs;
        TBytes bild;
        std::set<std::pair<uint32_t, uint32_t>> relokationen;
    };
    const TBytes a20(20, 'A');
    const TFall faelle[] = {
        {"Kopie aus 1 zurück", DreiA, {0, 1, 0}, 0x100, {'A', 'A', 'A'}, {}},
        {"erweiterte Länge", ZwanzigA, {0, 1, 0}, 1, a20, {}},
        {"Segmentwechsel", MitSegmentwechsel, {0, 1, 0}, 0x100, {'A'}, {}},
        {"Relokation als Byte", ZwanzigA, {5, 0, 1, 0}, 1, a20, {{0, 5}}},
        {"Relokation auf den letzten zwei Bytes", ZwanzigA, {18, 0, 1, 0}, 1, a20, {{0, 18}}},
        {"Relokation als Wort", ZwanzigA, {0, 18, 0, 0, 1, 0}, 1, a20, {{0, 18}}},
        {"zwei Relokationen", ZwanzigA, {3, 12, 0, 1, 0}, 1, a20, {{0, 3}, {0, 15}}},
        {"Sprung ohne Relokation", ZwanzigA, {0, 0, 0, 0, 1, 0}, 1, a20, {}},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Lzexe::TInhalt e = Entpacken(Zusammensetzen(f.strom, f.liste, f.zuwachs));
        ASSERT_TRUE(e.Ok) << e.Fehler;
        TMzProgramm p;
        std::string warum;
        ASSERT_TRUE(MzZerlegen(e.Programm, p, warum)) << warum;
        EXPECT_EQ(p.Bild, f.bild);
        EXPECT_EQ(Relokationspaare(p.Adressen), f.relokationen);
        EXPECT_EQ(e.Programm.size(),
                  ((0x1C + 4 * f.relokationen.size() + 15) / 16) * 16 + f.bild.size());
    }
}

TEST(LzexeBeschaedigt, WirdAbgelehnt) {
    FIXTUREN_NOETIG();
    PROGRAMME_NOETIG();
    const TBytes l = Fixtur("LODERUN.EXE");
    const size_t lader = LaderPos(l);
    const TBytes reloz = Programm("RELOZ.EXE");
    auto geaendert = [](TBytes d, const std::function<void(TBytes&)>& aendern) {
        aendern(d);
        return d;
    };
    auto gekuerzt = [](const TBytes& d, size_t n) { return TBytes(d.begin(), d.begin() + n); };
    // Twenty bytes unpacked, started at IP:CS with the stack at SS:SP, as the loader's words.
    auto gestartet = [&](size_t ip, size_t cs, size_t sp, size_t ss) {
        return geaendert(Zusammensetzen(ZwanzigA, {0, 1, 0}, 1), [=](TBytes& d) {
            const size_t woerter[] = {ip, cs, sp, ss};
            for (size_t i = 0; i < std::size(woerter); ++i)
                WortSetzen(d, LaderPos(d) + 2 * i, woerter[i]);
        });
    };
    const TBytes loderun090 = Lz91Packer::Packen(reloz, Lader(), {0xC000, true}).Datei;
    const size_t tabelle090 = LaderPos(loderun090) + 0x19D;

    struct TFall {
        const char* name;
        TBytes datei;
        TText grund;
    };
    const TFall faelle[] = {
        {"gekürzt auf den Kopf", gekuerzt(l, 0x20), Texte::LzexeDateiAbgeschnitten},
        {"gekürzt im Datenstrom", gekuerzt(l, 0x1000), Texte::LzexeDateiAbgeschnitten},
        {"gekürzt in der Entpackroutine", gekuerzt(l, lader + 7), Texte::LzexeDateiAbgeschnitten},
        {"ein Byte zu kurz", gekuerzt(l, l.size() - 1), Texte::LzexeDateiAbgeschnitten},
        {"keine Seiten", geaendert(l, [](TBytes& d) { WortSetzen(d, 4, 0); }),
         Texte::LzexeKopfFehlerhaft},
        {"letzte Seite über 511", geaendert(l, [](TBytes& d) { WortSetzen(d, 2, 512); }),
         Texte::LzexeKopfFehlerhaft},
        {"Kopf größer als die Datei", geaendert(l, [](TBytes& d) { WortSetzen(d, 8, 0xFFFF); }),
         Texte::LzexeKopfFehlerhaft},
        {"Entpackroutine hinter dem Ende",
         geaendert(l, [](TBytes& d) { WortSetzen(d, 0x16, 0xFFFF); }),
         Texte::LzexeEntpackerUnvollstaendig},
        {"Entpackroutine länger als die Datei",
         geaendert(l, [&](TBytes& d) { WortSetzen(d, lader + 12, 0x581); }),
         Texte::LzexeEntpackerUnvollstaendig},
        {"Datenstrom der Länge 0", geaendert(l, [&](TBytes& d) { WortSetzen(d, lader + 8, 0); }),
         Texte::LzexeKeinDatenstrom},
        {"ohne Datenstrom", Zusammensetzen({}), Texte::LzexeKeinDatenstrom},
        {"Datenstrom vor dem Programmanfang",
         geaendert(l, [&](TBytes& d) { WortSetzen(d, lader + 8, Wort(d, 0x16) + 1); }),
         Texte::LzexeDatenstromZuLang},
        {"umgekipptes Steuerbit am Anfang", geaendert(l, [](TBytes& d) { d[0x20] ^= 1; }),
         Texte::LzexeVerweisVorAnfang},
        {"kurzer Verweis vor den Anfang", Zusammensetzen(ZweiVorAnfang),
         Texte::LzexeVerweisVorAnfang},
        {"langer Verweis vor den Anfang", Zusammensetzen(LangVorAnfang),
         Texte::LzexeVerweisVorAnfang},
        {"Datenstrom endet zu früh", Zusammensetzen(SechzehnOhneEnde()),
         Texte::LzexeDatenstromEndetZuFrueh},
        {"nur das Endezeichen", Zusammensetzen(NurEnde), Texte::LzexeLeer},
        {"Ausgabe über die verschobene Routine", Zusammensetzen(ZwanzigA, {0, 1, 0}, 0),
         Texte::LzexeGroesserAlsAngegeben},
        {"LODERUN ohne Platz für sein Programm",
         geaendert(l, [&](TBytes& d) { WortSetzen(d, lader + 10, 0); }),
         Texte::LzexeGroesserAlsAngegeben},
        {"über 64 KB ohne Segmentwechsel", Lz91Packer::Packen(reloz, Lader(), {0, false}).Datei,
         Texte::LzexeSegmentgrenze},
        {"640 KB und 16 Bytes", Lz91Packer::Packen(PlainesProgramm(640 * 1024 + 16), Lader()).Datei,
         Texte::LzexeZuGrossFuerDos},
        {"Start hinter dem Programm",
         geaendert(Zusammensetzen(ZwanzigA, {0, 1, 0}, 1), [](TBytes& d) { d[0x30] = 20; }),
         Texte::LzexeStartAusserhalb},
        {"Start FFF0:00FF, im PSP vor dem Programm", gestartet(0x00FF, 0xFFF0, 0x100, 0),
         Texte::LzexeStartAusserhalb},
        {"Start FFF0:0114, hinter dem Programm", gestartet(0x0114, 0xFFF0, 0x100, 0),
         Texte::LzexeStartAusserhalb},
        {"Start FFEF:0110, nicht im PSP", gestartet(0x0110, 0xFFEF, 0x100, 0),
         Texte::LzexeStartAusserhalb},
        {"Stapel FFF0:FFFE, höchstens 8 KB verlangt",
         geaendert(gestartet(0, 0, 0xFFFE, 0xFFF0), [](TBytes& d) { WortSetzen(d, 0x0C, 0x200); }),
         Texte::LzexeStapelAusserhalb},
        {"Stapel FFF0:FFFC über den Mindestspeicher", gestartet(0, 0, 0xFFFC, 0xFFF0),
         Texte::LzexeStapelAusserhalb},
        {"Relokation über das Ende", Zusammensetzen(ZwanzigA, {19, 0, 1, 0}, 1),
         Texte::LzexeRelokationAusserhalb},
        {"Relokation als Wort über das Ende", Zusammensetzen(ZwanzigA, {0, 19, 0, 0, 1, 0}, 1),
         Texte::LzexeRelokationAusserhalb},
        {"Relokation hinter einem Sprung", Zusammensetzen(ZwanzigA, {0, 0, 0, 5, 0, 1, 0}, 1),
         Texte::LzexeRelokationAusserhalb},
        {"Relokationsliste ohne Ende", Zusammensetzen(ZwanzigA, {5}, 1),
         Texte::LzexeTabelleEndetZuFrueh},
        {"LODERUN ohne das Ende seiner Liste",
         geaendert(l, [&](TBytes& d) { WortSetzen(d, lader + 12, Wort(d, lader + 12) - 3); }),
         Texte::LzexeTabelleEndetZuFrueh},
        {"Endezeichen vor dem letzten Absatz des Datenstroms",
         [] {
             TBytes s = DreiA;
             s.resize(s.size() + 16, 0);
             return Zusammensetzen(s);
         }(),
         Texte::LzexeDatenstromKuerzer},
        {"Liste endet vor der Länge der Entpackroutine",
         Zusammensetzen(ZwanzigA, {3, 12, 0, 1, 0, 0x55}, 1), Texte::LzexeTabelleKuerzer},
        {"LODERUN mit einem Byte mehr in der Entpackroutine",
         geaendert(l,
                   [&](TBytes& d) {
                       WortSetzen(d, lader + 12, Wort(d, lader + 12) + 1);
                       d.push_back(0);
                       WortSetzen(d, 2, d.size() % 512);
                       WortSetzen(d, 4, (d.size() + 511) / 512);
                   }),
         Texte::LzexeTabelleKuerzer},
        {"Stapelsegment hinter dem Speicher",
         geaendert(Zusammensetzen(ZwanzigA, {0, 1, 0}, 1),
                   [](TBytes& d) { WortSetzen(d, LaderPos(d) + 6, 0xF000); }),
         Texte::LzexeStapelAusserhalb},
        {"Stapelzeiger über das Ende des Speichers",
         geaendert(Zusammensetzen(ZwanzigA, {0, 1, 0}, 1),
                   [](TBytes& d) {
                       // No extra memory: DOS gives the packed image's paragraphs, no more.
                       WortSetzen(d, 0x0A, 0);
                       WortSetzen(d, LaderPos(d) + 4, (d.size() - 0x20 + 15) / 16 * 16 + 1);
                   }),
         Texte::LzexeStapelAusserhalb},
        {"0.90: Anzahl FFFFh",
         geaendert(loderun090, [&](TBytes& d) { WortSetzen(d, tabelle090, 0xFFFF); }),
         Texte::LzexeTabelleZuGross},
        {"0.90: Zähler abgeschnitten",
         geaendert(loderun090, [&](TBytes& d) { WortSetzen(d, LaderPos(d) + 12, 0x19D + 31); }),
         Texte::LzexeTabelleEndetZuFrueh},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Lzexe::TInhalt e = Entpacken(f.datei);
        EXPECT_FALSE(e.Ok);
        EXPECT_NE(e.Version, TVersion::Keine);
        EXPECT_EQ(e.Fehler, Abgelehnt(f.grund));
        EXPECT_TRUE(e.Programm.empty());
    }

    // The edges of these refusals, taken.
    const TBytes genau640 = Lz91Packer::Packen(PlainesProgramm(640 * 1024), Lader()).Datei;
    const TBytes zuwachsEins = Zusammensetzen(ZwanzigA, {0, 1, 0}, 1);
    TBytes startAmEnde = zuwachsEins;
    startAmEnde[0x30] = 19; // the original IP: the last of 20 bytes
    TBytes stapelAmEnde = zuwachsEins;
    WortSetzen(stapelAmEnde, 0x0A, 0);
    WortSetzen(stapelAmEnde, LaderPos(stapelAmEnde) + 4,
               (stapelAmEnde.size() - 0x20 + 15) / 16 * 16);
    // In the PSP's segment: the image's first and last byte, and a stack at the memory's end.
    const TBytes comStart = gestartet(0x0100, 0xFFF0, 0x100, 0);
    // A .COM program's stack beyond the minimum, within the maximum: DOS gives it all there is.
    const TBytes comStapel = gestartet(0x0100, 0xFFF0, 0xFFFE, 0xFFF0);
    TBytes comEnde =
        gestartet(0x0113, 0xFFF0, 0x100 + (zuwachsEins.size() - 0x20 + 15) / 16 * 16, 0xFFF0);
    WortSetzen(comEnde, 0x0A, 0);
    for (const TBytes& d :
         {genau640, zuwachsEins, startAmEnde, stapelAmEnde, comStart, comEnde, comStapel}) {
        const Lzexe::TInhalt e = Entpacken(d);
        EXPECT_TRUE(e.Ok) << e.Fehler;
    }
}

TEST(LzexeZufall, VeraenderteDateienOhneAbsturz) {
    FIXTUREN_NOETIG();
    std::vector<TBytes> quellen = {Fixtur("LODERUN.EXE"), Fixtur("SETDFLT.EXE"),
                                   Fixtur("SETSTICK.EXE"),
                                   Zusammensetzen(ZwanzigA, {3, 12, 0, 1, 0}, 1),
                                   Lz91Packer::Packen(ComProgramm(3000), Lader()).Datei};
    if (Vorhanden(DosProgramme() + "/RELOZ.EXE")) {
        for (const char* name : {"VERZOEG.EXE", "RELOZ.EXE"}) {
            quellen.push_back(Lz91Packer::Packen(Programm(name), Lader()).Datei);
            quellen.push_back(Lz91Packer::Packen(Programm(name), Lader(), {0x3000, true}).Datei);
        }
    }
    std::mt19937 zufall(0x4C5A3931);
    auto bis = [&](size_t n) { return n == 0 ? 0 : zufall() % n; };
    // Words the parser reads: the MZ header's and the loader's.
    auto wichtigeStelle = [&](const TBytes& d) {
        if (d.size() >= 0x20 && bis(2) == 0) {
            const size_t lader = LaderPos(d);
            if (lader + 14 <= d.size())
                return lader + 2 * bis(7);
        }
        return 2 + 2 * bis(13);
    };
    auto veraendern = [&](TBytes& d) {
        switch (bis(7)) {
        case 0:
            if (!d.empty())
                d[bis(d.size())] ^= static_cast<uint8_t>(1 << bis(8));
            break;
        case 1:
            if (!d.empty())
                d[bis(d.size())] = static_cast<uint8_t>(zufall());
            break;
        case 2:
            d.resize(bis(d.size() + 1));
            break;
        case 3: {
            const size_t p = wichtigeStelle(d);
            const uint16_t werte[] = {0, 1, 0xFFFF, 0x8000, static_cast<uint16_t>(zufall())};
            if (p + 2 <= d.size())
                WortSetzen(d, p, bis(2) == 0 ? werte[bis(5)] : Wort(d, p) + bis(3) - 1);
            break;
        }
        case 4: {
            const size_t p = bis(d.size() + 1);
            for (size_t n = 1 + bis(16); n-- > 0;)
                d.insert(d.begin() + p, static_cast<uint8_t>(zufall()));
            break;
        }
        case 5: {
            const size_t p = bis(d.size() + 1);
            d.erase(d.begin() + p, d.begin() + std::min(d.size(), p + 1 + bis(64)));
            break;
        }
        default: {
            const size_t n = 1 + bis(32);
            if (d.size() > n) {
                const size_t von = bis(d.size() - n), nach = bis(d.size() - n);
                std::memmove(&d[nach], &d[von], n);
            }
        }
        }
    };
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    size_t runden = 0, angenommen = 0;
    while (std::chrono::steady_clock::now() < ende) {
        TBytes d = quellen[bis(quellen.size())];
        for (size_t n = 1 + bis(4); n-- > 0;)
            veraendern(d);
        const TVersion v = Lzexe::Erkennen(d.data(), d.size());
        const Lzexe::TInhalt e = Lzexe::Entpacken(d.data(), d.size());
        ASSERT_EQ(e.Version, v);
        if (e.Ok) {
            TMzProgramm p;
            std::string warum;
            ASSERT_NE(v, TVersion::Keine);
            ASSERT_TRUE(MzZerlegen(e.Programm, p, warum)) << warum;
            ++angenommen;
        } else {
            ASSERT_TRUE(e.Programm.empty());
            ASSERT_TRUE(e.Fehler == Texte::LzexeKeinLzexe ||
                        e.Fehler.rfind(Texte::LzexeBeschaedigt, 0) == 0)
                << e.Fehler;
        }
        ++runden;
    }
    RecordProperty("Runden", std::to_string(runden));
    RecordProperty("Angenommen", std::to_string(angenommen));
}

TEST(LzexeKipp, EinzelneBitsImDatenstromHaltenJedesVersprechenDesKopfes) {
    // Single bits flipped in the compressed stream: each result is refused, with nothing of
    // it, or keeps every promise of the packed header: the stream used to its last paragraph,
    // the relocation list to the loader's length, the image within the room the loader leaves
    // it, entry point and stack where they were. (The format holds no sum and no length of the
    // unpacked image: a flipped literal, or a copy's length, stays unseen.)
    FIXTUREN_NOETIG();
    std::vector<std::pair<std::string, TBytes>> quellen = {{"LODERUN", Fixtur("LODERUN.EXE")},
                                                           {"SETDFLT", Fixtur("SETDFLT.EXE")}};
    if (Vorhanden(DosProgramme() + "/VERZOEG.EXE"))
        quellen.push_back({"VERZOEG", Lz91Packer::Packen(Programm("VERZOEG.EXE"), Lader()).Datei});
    // A .COM program made an MZ one: start and stack in the PSP's segment, wrapping in 16 bits.
    quellen.push_back({"COM", Lz91Packer::Packen(ComProgramm(6000), Lader()).Datei});
    for (const auto& [name, d] : quellen) {
        SCOPED_TRACE(name);
        const Lzexe::TInhalt wahr = Entpacken(d);
        ASSERT_TRUE(wahr.Ok) << wahr.Fehler;
        TMzProgramm soll;
        std::string warum;
        ASSERT_TRUE(MzZerlegen(wahr.Programm, soll, warum)) << warum;
        const size_t lader = LaderPos(d);
        const size_t stromAbsaetze = Wort(d, lader + 8);
        const size_t strom = lader - stromAbsaetze * 16;
        const size_t raum = (size_t{Wort(d, 0x16)} + Wort(d, lader + 10)) * 16;
        size_t abgelehnt = 0, andereLaenge = 0;
        std::mt19937 zufall(0x4B495050);
        for (int mal = 0; mal < 300; ++mal) {
            TBytes k = d;
            const size_t stelle = strom + zufall() % (stromAbsaetze * 16);
            k[stelle] ^= static_cast<uint8_t>(1 << (zufall() % 8));
            const Lzexe::TInhalt e = Entpacken(k);
            if (!e.Ok) {
                ASSERT_TRUE(e.Programm.empty()) << stelle;
                ASSERT_EQ(e.Fehler.rfind(Texte::LzexeBeschaedigt, 0), 0u) << e.Fehler;
                ++abgelehnt;
                continue;
            }
            TMzProgramm ist;
            ASSERT_TRUE(MzZerlegen(e.Programm, ist, warum)) << stelle << ": " << warum;
            ASSERT_LE(ist.Bild.size(), raum) << stelle;
            ASSERT_GE(Startversatz(ist), 0) << stelle;
            ASSERT_LT(Startversatz(ist), static_cast<int64_t>(ist.Bild.size())) << stelle;
            EXPECT_EQ(ist.CS, soll.CS);
            EXPECT_EQ(ist.IP, soll.IP);
            EXPECT_EQ(ist.SS, soll.SS);
            EXPECT_EQ(ist.SP, soll.SP);
            EXPECT_EQ(Relokationspaare(ist.Adressen), Relokationspaare(soll.Adressen)) << stelle;
            for (uint32_t a : ist.Adressen)
                ASSERT_LE(a + 2, ist.Bild.size()) << stelle;
            andereLaenge += ist.Bild.size() != soll.Bild.size();
        }
        // Most flips change the stream's structure; a refusal is the rule for those that leave
        // it out of step with the header.
        EXPECT_GT(abgelehnt, 0u);
        RecordProperty(name + "_abgelehnt", std::to_string(abgelehnt));
        RecordProperty(name + "_andere_laenge", std::to_string(andereLaenge));
    }
}
