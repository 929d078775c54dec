#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "fund.h"
#include "lzexe.h"
#include "testhilfen.h"
#include "warteform.h"

namespace {

using Warten::TAbweichung;
using Warten::TRoutine;

// The routines as real programs have them, written out here apart from the engine: ss, cc
// and rr are the fields, dd the divisor, kk the factor.
const char* const Kalibrierung =
    "8E 06 ss ss BF 6C 00 26 8A 1D 26 3A 1D 74 FB 26 8A 1D B8 E4 FF 99 E8 rr rr "
    "F7 D0 F7 D2 B9 dd dd F7 F1 A3 cc cc";
const char* const Schleife = "2D 01 00 83 DA 00 72 05 26 3A 1D 74 F3 C3";
const char* const Warteroutine =
    "8B DC 36 8B 4F 04 E3 13 8E 06 ss ss 33 FF 26 8A 1D A1 cc cc 33 D2 E8 05 00 E2 F6 CA 02 00";
// pop ax; pop dx; pop cx; push dx; push ax; jcxz; mov es,[ss]; xor di,di; mov bl,es:[di];
// mov ax,[cc]; mov dx,kk; mul dx; call the loop; loop; retf
const char* const Zeitgenau =
    "58 5A 59 52 50 E3 16 8E 06 ss ss 33 FF 26 8A 1D A1 cc cc BA kk kk F7 E2 E8 03 00 E2 F3 CB";

TBytes Hex(const std::string& text, const std::map<std::string, uint16_t>& felder) {
    TBytes b;
    std::istringstream s(text);
    std::string t;
    std::map<std::string, int> gesehen;
    while (s >> t) {
        const auto f = felder.find(t);
        if (f == felder.end()) {
            b.push_back(static_cast<uint8_t>(std::stoi(t, nullptr, 16)));
            continue;
        }
        // the first of the two is the low byte
        b.push_back(
            static_cast<uint8_t>(gesehen[t]++ % 2 == 0 ? f->second & 0xFF : f->second >> 8));
    }
    return b;
}

void Legen(TBytes& d, size_t p, const TBytes& was) {
    ASSERT_LE(p + was.size(), d.size());
    std::copy(was.begin(), was.end(), d.begin() + static_cast<std::ptrdiff_t>(p));
}

void Wort(TBytes& d, size_t p, uint32_t w) {
    d[p] = static_cast<uint8_t>(w & 0xFF);
    d[p + 1] = static_cast<uint8_t>(w >> 8 & 0xFF);
}

// Code as a linker leaves it: the calibration, somewhere else the delay routine and the loop
// right behind it, or behind filler bytes. Positions are from the code's start.
struct TCodeplan {
    uint16_t Bda = 0x04B6, Zaehler = 0xDC9E, Divisor = 55;
    size_t Laenge = 0x800;
    size_t Kalibrierung = 0x100;
    size_t Schleife = 0x400;
    bool MitRoutine = true;
    std::string Fuellung; // the bytes between routine and loop, in hex
    int Ruf = -1;         // the routine's call displacement; -1: the one that reaches the loop

    size_t Muster() const { return Kalibrierung + 25; }
    size_t Fuellbytes() const { return Hex(Fuellung, {}).size(); }
    size_t Routine() const { return Schleife - 30 - Fuellbytes(); }
    uint16_t Aufruf() const { return static_cast<uint16_t>(Schleife - (Kalibrierung + 25)); }
    TBytes Bytes() const {
        // Filled with nop, the filler's own byte, would hide filler that is too long.
        TBytes d(Laenge, Fuellung.empty() ? 0x90 : 0xF4);
        Legen(
            d, Kalibrierung,
            Hex(::Kalibrierung, {{"ss", Bda}, {"rr", Aufruf()}, {"dd", Divisor}, {"cc", Zaehler}}));
        Legen(d, Schleife, Hex(::Schleife, {}));
        if (MitRoutine) {
            TBytes r = Hex(Warteroutine, {{"ss", Bda}, {"cc", Zaehler}});
            r[23] = static_cast<uint8_t>(Ruf < 0 ? 5 + Fuellbytes() : static_cast<size_t>(Ruf));
            const TBytes fuellung = Hex(Fuellung, {});
            r.insert(r.end(), fuellung.begin(), fuellung.end());
            Legen(d, Routine(), r);
        }
        return d;
    }
};

// An MZ program around the code: a 64-byte header, its relocation table at 1Ch.
constexpr size_t MzKopf = 0x40;
TBytes MzProgramm(const TBytes& code,
                  const std::vector<std::pair<uint16_t, uint16_t>>& relokationen = {},
                  size_t dahinter = 0) {
    TBytes d(MzKopf, 0);
    d[0] = 'M';
    d[1] = 'Z';
    const size_t bild = MzKopf + code.size();
    Wort(d, 2, bild % 512);
    Wort(d, 4, static_cast<uint32_t>((bild + 511) / 512));
    Wort(d, 6, static_cast<uint32_t>(relokationen.size()));
    Wort(d, 8, MzKopf / 16);
    Wort(d, 0x18, 0x1C);
    EXPECT_LE(0x1C + 4 * relokationen.size(), MzKopf);
    for (size_t i = 0; i < relokationen.size(); ++i) {
        Wort(d, 0x1C + 4 * i, relokationen[i].second);
        Wort(d, 0x1C + 4 * i + 2, relokationen[i].first);
    }
    d.insert(d.end(), code.begin(), code.end());
    d.insert(d.end(), dahinter, 0x90);
    return d;
}

Warten::TWarteform Erkennen(const TBytes& d, size_t muster) {
    return Warten::Erkennen(d.data(), d.size(), static_cast<int64_t>(muster));
}

// Which bytes of two equally long files differ.
std::vector<size_t> Unterschiede(const TBytes& a, const TBytes& b) {
    std::vector<size_t> u;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            u.push_back(i);
    return u;
}

} // namespace

TEST(Warteform, DasEigeneDosProgrammHatSie) {
    const TBytes d = DateiLesen(DosProgramme() + "/WARTEN.EXE");
    const uint8_t muster5[] = {0xF7, 0xD0, 0xF7, 0xD2, 0xB9};
    const auto gefunden = std::search(d.begin(), d.end(), std::begin(muster5), std::end(muster5));
    ASSERT_NE(gefunden, d.end());
    const auto muster = static_cast<size_t>(gefunden - d.begin());
    const auto w = Erkennen(d, muster);
    EXPECT_TRUE(w.Erkannt());
    EXPECT_EQ(w.Routine, TRoutine::Original);
    EXPECT_TRUE(w.Zeitgenau());
    EXPECT_EQ(w.Divisor, 55);
    EXPECT_EQ(w.Schleife, w.Warteroutine + 30);
    EXPECT_EQ(w.Kalibrierung, static_cast<int64_t>(muster) - 25);
}

TEST(Warteform, JedesFeldDarfVariieren) {
    struct TFall {
        const char* name;
        uint16_t bda, zaehler, divisor;
        size_t kalibrierung, schleife; // the call's displacement follows from these
    };
    const TFall faelle[] = {
        {"wie PENDU", 0x04B6, 0xDC9E, 55, 0x100, 0x33C},
        {"andere Variablen", 0x0000, 0xFFFF, 55, 0x100, 0x400},
        {"Variablen gleich", 0x1234, 0x1234, 55, 0x100, 0x400},
        {"Schleife davor", 0x02DA, 0x1E16, 55, 0x600, 0x100},
        {"Schleife gleich dahinter", 0x02DA, 0x1E16, 55, 0x100, 0x125 + 30},
        {"zweibytig korrigiert", 0x02DA, 0x1E16, 220, 0x100, 0x400},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        TCodeplan plan;
        plan.Bda = f.bda;
        plan.Zaehler = f.zaehler;
        plan.Divisor = f.divisor;
        plan.Kalibrierung = f.kalibrierung;
        plan.Schleife = f.schleife;
        const TBytes d = MzProgramm(plan.Bytes());
        const auto w = Erkennen(d, MzKopf + plan.Muster());
        EXPECT_EQ(w.Abweichung, TAbweichung::Keine);
        EXPECT_EQ(w.Routine, TRoutine::Original);
        EXPECT_EQ(w.Bda, f.bda);
        EXPECT_EQ(w.Zaehler, f.zaehler);
        EXPECT_EQ(w.Divisor, f.divisor);
        EXPECT_EQ(w.Zeitgenau(), f.divisor == 55);
        EXPECT_EQ(w.Schleife, static_cast<int64_t>(MzKopf + f.schleife));
        EXPECT_EQ(w.Warteroutine, static_cast<int64_t>(MzKopf + f.schleife - 30));
    }
}

TEST(Warteform, JedesFesteByteZaehlt) {
    const TCodeplan plan;
    const TBytes gut = MzProgramm(plan.Bytes());
    ASSERT_TRUE(Erkennen(gut, MzKopf + plan.Muster()).Erkannt());
    // Each byte of the three routines that is no field, changed: never the form.
    struct TTeil {
        const char* name;
        const char* bytes;
        size_t an;
        TAbweichung erwartet;
    };
    const TTeil teile[] = {
        {"Kalibrierung", Kalibrierung, plan.Kalibrierung, TAbweichung::Kalibrierung},
        {"Schleife", Schleife, plan.Schleife, TAbweichung::Schleife},
        {"Warteroutine", Warteroutine, plan.Routine(), TAbweichung::Warteroutine},
    };
    for (const TTeil& t : teile) {
        std::istringstream s(t.bytes);
        std::string b;
        for (size_t i = 0; s >> b; ++i) {
            if (b == "ss" || b == "cc" || b == "rr" || b == "dd")
                continue;
            for (const uint8_t x : {uint8_t{0x01}, uint8_t{0x80}}) {
                TBytes d = gut;
                d[MzKopf + t.an + i] ^= x;
                SCOPED_TRACE(std::string(t.name) + " byte " + std::to_string(i));
                const auto w = Erkennen(d, MzKopf + plan.Muster());
                if (t.erwartet == TAbweichung::Warteroutine && i == 17) {
                    // The routine's own mov ax,[cc] changed: then nothing reads the count.
                    EXPECT_TRUE(w.Erkannt());
                    EXPECT_EQ(w.Routine, TRoutine::Fehlt);
                    continue;
                }
                EXPECT_FALSE(w.Erkannt());
                EXPECT_EQ(w.Abweichung, t.erwartet);
            }
        }
    }
}

TEST(Warteform, DieWarteroutineLiestDieVariablenDerKalibrierung) {
    // Another BIOS-segment variable: the routine is not ours to rewrite.
    const TCodeplan plan;
    TBytes d = MzProgramm(plan.Bytes());
    d[MzKopf + plan.Routine() + 10] ^= 0x01;
    EXPECT_EQ(Erkennen(d, MzKopf + plan.Muster()).Abweichung, TAbweichung::Warteroutine);
    // Another count variable: then nothing reads the calibration's count, which may grow.
    d = MzProgramm(plan.Bytes());
    d[MzKopf + plan.Routine() + 18] ^= 0x01;
    const auto w = Erkennen(d, MzKopf + plan.Muster());
    EXPECT_TRUE(w.Erkannt());
    EXPECT_EQ(w.Routine, TRoutine::Fehlt);
}

TEST(Warteform, DieSchleifeFindetDerAufruf) {
    // The call leads elsewhere than the usual distance; a decoy loop lies at that distance, with
    // a delay routine of another count in front of it.
    TCodeplan plan;
    plan.Schleife = 0x600;
    TBytes code = plan.Bytes();
    Legen(code, 0x33C - 30,
          Hex(Warteroutine,
              {{"ss", plan.Bda}, {"cc", static_cast<uint16_t>(plan.Zaehler ^ 0x0101)}}));
    Legen(code, 0x33C, Hex(Schleife, {}));
    TBytes d = MzProgramm(code);
    auto w = Erkennen(d, MzKopf + plan.Muster());
    EXPECT_TRUE(w.Erkannt());
    EXPECT_EQ(w.Schleife, static_cast<int64_t>(MzKopf + 0x600));

    // The call's target is no loop, though one lies at the usual distance: not the form.
    Wort(d, MzKopf + plan.Kalibrierung + 23, 0x33C - plan.Muster() + 1);
    w = Erkennen(d, MzKopf + plan.Muster());
    EXPECT_EQ(w.Abweichung, TAbweichung::Schleife);
    // A call beyond the code.
    Wort(d, MzKopf + plan.Kalibrierung + 23, 0x7FFF);
    EXPECT_EQ(Erkennen(d, MzKopf + plan.Muster()).Abweichung, TAbweichung::Schleife);
}

TEST(Warteform, OhneWarteroutine) {
    TCodeplan plan;
    plan.MitRoutine = false;
    TBytes d = MzProgramm(plan.Bytes());
    auto w = Erkennen(d, MzKopf + plan.Muster());
    EXPECT_TRUE(w.Erkannt());
    EXPECT_EQ(w.Routine, TRoutine::Fehlt);
    EXPECT_EQ(w.Warteroutine, -1);
    EXPECT_EQ(Warten::ZielDivisor(w, 30), 65535);
    TBytes neu = d;
    Warten::Eintragen(neu.data(), w, 30);
    EXPECT_EQ(Unterschiede(d, neu),
              (std::vector<size_t>{MzKopf + plan.Muster() + 5, MzKopf + plan.Muster() + 6}));
    EXPECT_EQ(neu[MzKopf + plan.Muster() + 5], 0xFF);
    EXPECT_EQ(neu[MzKopf + plan.Muster() + 6], 0xFF);
    w = Erkennen(neu, MzKopf + plan.Muster());
    EXPECT_EQ(w.Routine, TRoutine::Fehlt);
    EXPECT_EQ(w.Divisor, 65535);

    // The count's address as a bare word in data reads nothing; mov ax,[cc] anywhere in the
    // loaded bytes, even in data, may.
    Wort(d, MzKopf + 0x10, plan.Zaehler);
    EXPECT_EQ(Erkennen(d, MzKopf + plan.Muster()).Routine, TRoutine::Fehlt);
    d[MzKopf + 0x0F] = 0xA1;
    w = Erkennen(d, MzKopf + plan.Muster());
    EXPECT_FALSE(w.Erkannt());
    EXPECT_EQ(w.Abweichung, TAbweichung::Warteroutine);
    EXPECT_EQ(w.Leser, static_cast<int64_t>(MzKopf + 0x0F));
}

TEST(Warteform, AndereLeserDesZaehlers) {
    // Bytes put at 0x10 of the code, the count's offset as cc; with the shipped delay routine
    // and without one.
    struct TFall {
        const char* name;
        const char* bytes;
        int leser; // from the code's start, -1: none
    };
    const TFall faelle[] = {
        {"mov ax,[cc]", "A1 cc cc", 0x10},
        {"mit DS-Praefix", "3E A1 cc cc", 0x11},
        {"mov ax,[cc] lang", "8B 06 cc cc", 0x10},
        {"mov di,[cc]", "8B 3E cc cc", 0x10},
        {"add dx,[cc]", "03 16 cc cc", 0x10},
        {"sub cx,[cc]", "2B 0E cc cc", 0x10},
        {"cmp bx,[cc]", "3B 1E cc cc", 0x10},
        {"push [cc]", "FF 36 cc cc", 0x10},
        {"mov si,[cc] mit DS-Praefix", "3E 8B 36 cc cc", 0x11},
        {"die Zahl allein", "cc cc", -1},
        {"mov [cc],ax schreibt", "A3 cc cc", -1},
        {"mov word [cc],0 schreibt", "C7 06 cc cc 00 00", -1},
        {"mov ax,[bx+cc]", "8B 87 cc cc", -1},
        {"mov ax,[bp+disp8]", "8B 46 cc cc", -1},
        {"inc word [cc]", "FF 06 cc cc", -1},
        {"mov ax,[cc+1]", "A1 cd cd", -1},
    };
    for (const bool mitRoutine : {true, false}) {
        for (const TFall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (mitRoutine ? "" : ", ohne Warteroutine"));
            TCodeplan plan;
            plan.MitRoutine = mitRoutine;
            TBytes code = plan.Bytes();
            Legen(code, 0x10,
                  Hex(f.bytes,
                      {{"cc", plan.Zaehler}, {"cd", static_cast<uint16_t>(plan.Zaehler + 1)}}));
            const auto w = Erkennen(MzProgramm(code), MzKopf + plan.Muster());
            if (f.leser < 0) {
                EXPECT_TRUE(w.Erkannt());
                EXPECT_EQ(w.Leser, -1);
                continue;
            }
            EXPECT_FALSE(w.Erkannt());
            EXPECT_EQ(w.Leser, static_cast<int64_t>(MzKopf + static_cast<size_t>(f.leser)));
            if (mitRoutine) {
                // The form is there, the exact correction would make the other reader's waits
                // too short.
                EXPECT_EQ(w.Abweichung, TAbweichung::Zweitleser);
                EXPECT_TRUE(w.Gefunden());
                EXPECT_EQ(w.Routine, TRoutine::Original);
                EXPECT_EQ(w.Warteroutine, static_cast<int64_t>(MzKopf + plan.Routine()));
                EXPECT_EQ(Warten::Abweichungstext(w.Abweichung),
                          u8"Zählerstand wird auch anderswo gelesen");
            } else {
                EXPECT_EQ(w.Abweichung, TAbweichung::Warteroutine);
                EXPECT_FALSE(w.Gefunden());
            }
        }
    }

    // A second copy of routine and loop; and our routine written over the first of them.
    TCodeplan plan;
    TBytes code = plan.Bytes();
    Legen(code, 0x600 - 30, Hex(Warteroutine, {{"ss", plan.Bda}, {"cc", plan.Zaehler}}));
    Legen(code, 0x600, Hex(Schleife, {}));
    TBytes d = MzProgramm(code);
    auto w = Erkennen(d, MzKopf + plan.Muster());
    EXPECT_EQ(w.Abweichung, TAbweichung::Zweitleser);
    EXPECT_EQ(w.Leser, static_cast<int64_t>(MzKopf + 0x600 - 30 + 17));
    Warten::Eintragen(d.data(), w, 30);
    w = Erkennen(d, MzKopf + plan.Muster());
    EXPECT_EQ(w.Abweichung, TAbweichung::Zweitleser);
    EXPECT_EQ(w.Routine, TRoutine::Zeitgenau);
    EXPECT_FALSE(w.Zeitgenau());

    // Only the loaded bytes count: the same read behind the image is no code of the program.
    const TBytes hinten = Hex("A1 cc cc", {{"cc", plan.Zaehler}});
    d = MzProgramm(plan.Bytes(), {}, 16);
    Legen(d, d.size() - 8, hinten);
    EXPECT_TRUE(Erkennen(d, MzKopf + plan.Muster()).Erkannt());
    // A read that begins in front of the form and ends in it counts: A1 before the
    // calibration's first bytes 8E 06 reads [068E].
    TCodeplan vorn;
    vorn.Zaehler = 0x068E;
    code = vorn.Bytes();
    code[vorn.Kalibrierung - 1] = 0xA1;
    w = Erkennen(MzProgramm(code), MzKopf + vorn.Muster());
    EXPECT_EQ(w.Abweichung, TAbweichung::Zweitleser);
    EXPECT_EQ(w.Leser, static_cast<int64_t>(MzKopf + vorn.Kalibrierung - 1));
}

TEST(Warteform, FuellbytesZwischenRoutineUndSchleife) {
    struct TFall {
        const char* name;
        const char* fuellung;
        int ruf; // the routine's call displacement, -1: the one that reaches the loop
        bool erkannt;
    };
    const TFall faelle[] = {
        {"xchg bx,bx, wie ein echtes Programm", "87 DB", -1, true},
        {"nop", "90", -1, true},
        {"zwei xchg bx,bx", "87 DB 87 DB", -1, true},
        {"gemischt", "90 87 DB 90", -1, true},
        {"vier nop", "90 90 90 90", -1, true},
        {"zu viele", "90 90 90 90 90", -1, false},
        {"zu viele xchg", "87 DB 87 DB 87 DB", -1, false},
        {"andere Bytes", "CC CC", -1, false},
        {"xchg bx,cx", "87 D9", -1, false},
        {"halbes xchg", "90 87", -1, false},
        {"Aufruf in die Fuellung", "87 DB", 5, false},
        {"Aufruf hinter die Schleife", "87 DB", 8, false},
        {"Aufruf wie mit Fuellung, ohne sie", "", 7, false},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        TCodeplan plan;
        plan.Fuellung = f.fuellung;
        plan.Ruf = f.ruf;
        const TBytes alt = MzProgramm(plan.Bytes());
        const auto w = Erkennen(alt, MzKopf + plan.Muster());
        if (!f.erkannt) {
            EXPECT_EQ(w.Abweichung, TAbweichung::Warteroutine);
            continue;
        }
        ASSERT_EQ(w.Abweichung, TAbweichung::Keine);
        EXPECT_EQ(w.Routine, TRoutine::Original);
        EXPECT_EQ(w.Fuellung, static_cast<int32_t>(plan.Fuellbytes()));
        EXPECT_EQ(w.Warteroutine, static_cast<int64_t>(MzKopf + plan.Routine()));
        EXPECT_EQ(w.Schleife, static_cast<int64_t>(MzKopf + plan.Schleife));
        EXPECT_TRUE(w.Zeitgenau());
        // Written exactly: the divisor and our 30 bytes, whose call still reaches the loop;
        // the filler stays.
        TBytes neu = alt;
        Warten::Eintragen(neu.data(), w, 30);
        TBytes soll = alt;
        Legen(soll, MzKopf + plan.Muster() + 5, Hex("dd dd", {{"dd", 1650}}));
        TBytes unsere = Hex(Zeitgenau, {{"ss", plan.Bda}, {"cc", plan.Zaehler}, {"kk", 30}});
        unsere[25] = static_cast<uint8_t>(3 + plan.Fuellbytes());
        Legen(soll, MzKopf + plan.Routine(), unsere);
        EXPECT_TRUE(GleicheBytes(neu, soll));
        const auto z = Erkennen(neu, MzKopf + plan.Muster());
        EXPECT_TRUE(z.Zeitgenau());
        EXPECT_EQ(z.Routine, TRoutine::Zeitgenau);
        EXPECT_EQ(z.Fuellung, w.Fuellung);
        EXPECT_EQ(z.Warteroutine, w.Warteroutine);
        // Again with another factor, and our routine whose call misses the loop is not ours.
        TBytes wieder = neu;
        Warten::Eintragen(wieder.data(), z, 7);
        EXPECT_EQ(Erkennen(wieder, MzKopf + plan.Muster()).Faktor, 7);
        wieder[MzKopf + plan.Routine() + 25] ^= 0x01;
        EXPECT_EQ(Erkennen(wieder, MzKopf + plan.Muster()).Abweichung, TAbweichung::Warteroutine);
    }
}

TEST(Warteform, KeineRelokationInDerForm) {
    const TCodeplan plan;
    struct TFall {
        const char* name;
        size_t an; // from the code's start, as segment 0
        bool erkannt;
    };
    const TFall faelle[] = {
        {"weit weg", 0x10, true},
        {"gleich vor der Kalibrierung", plan.Kalibrierung - 2, true},
        {"erstes Byte der Kalibrierung", plan.Kalibrierung - 1, false},
        {"im Divisor", plan.Muster() + 5, false},
        {"im Zaehler", plan.Kalibrierung + 35, false},
        {"gleich hinter der Kalibrierung", plan.Kalibrierung + 37, true},
        {"gleich vor der Routine", plan.Routine() - 2, true},
        {"in der Routine", plan.Routine() + 10, false},
        {"letztes Byte der Routine", plan.Routine() + 29, false},
        {"in der Schleife", plan.Schleife + 12, false},
        {"gleich hinter der Schleife", plan.Schleife + 14, true},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Segment and offset as a linker writes them: the same place two ways; and two ways
        // whose segment wraps in the loader's 16-bit addition, landing there modulo 1 MB.
        for (const auto& so :
             {std::pair<uint16_t, uint16_t>{0, static_cast<uint16_t>(f.an)},
              std::pair<uint16_t, uint16_t>{static_cast<uint16_t>(f.an >> 4),
                                            static_cast<uint16_t>(f.an & 15)},
              std::pair<uint16_t, uint16_t>{0xFFFF, static_cast<uint16_t>(f.an + 0x10)},
              std::pair<uint16_t, uint16_t>{0xFF00, static_cast<uint16_t>(f.an + 0x1000)}}) {
            SCOPED_TRACE(std::to_string(so.first) + ":" + std::to_string(so.second));
            const TBytes d = MzProgramm(plan.Bytes(), {{1, 2}, so});
            const auto w = Erkennen(d, MzKopf + plan.Muster());
            EXPECT_EQ(w.Abweichung, f.erkannt ? TAbweichung::Keine : TAbweichung::Relokation);
        }
    }
}

TEST(Warteform, NurImGeladenenBild) {
    const TCodeplan plan;
    TBytes d = MzProgramm(plan.Bytes());
    // The image ends before the loop: the rest is an overlay, loaded by no one we know.
    const size_t bild = MzKopf + plan.Schleife + 10;
    Wort(d, 2, bild % 512);
    Wort(d, 4, static_cast<uint32_t>((bild + 511) / 512));
    EXPECT_EQ(Erkennen(d, MzKopf + plan.Muster()).Abweichung, TAbweichung::Schleife);
    // A header whose table lies beyond the file.
    d = MzProgramm(plan.Bytes());
    Wort(d, 6, 0xFFFF);
    Wort(d, 0x18, 0xFFF0);
    EXPECT_EQ(Erkennen(d, MzKopf + plan.Muster()).Abweichung, TAbweichung::Programmkopf);
    // The pattern too near the start for a calibration, and a file that ends inside it.
    TBytes kurz = Hex("F7 D0 F7 D2 B9 37 00 F7 F1", {});
    EXPECT_EQ(Erkennen(kurz, 0).Abweichung, TAbweichung::Kalibrierung);
    TBytes ohneKopf = plan.Bytes();
    ohneKopf.resize(plan.Kalibrierung + 30);
    EXPECT_EQ(Erkennen(ohneKopf, plan.Muster()).Abweichung, TAbweichung::Kalibrierung);
    // Without a header the whole file is the code (a COM program).
    EXPECT_TRUE(Erkennen(plan.Bytes(), plan.Muster()).Erkannt());
}

namespace {

// A protected-mode program: a DOS stub, the NE header at 80h, a data segment at 200h and the
// code segment at 400h, its relocation records behind its data.
struct TNePlan {
    TCodeplan Code;
    uint16_t CodeFlags = 0x0100;                      // relocations follow
    std::vector<std::array<uint8_t, 8>> Relokationen; // the records as written
    std::vector<std::pair<size_t, uint16_t>> Worte;   // words put into the code

    static constexpr size_t Ne = 0x80, Daten = 0x200, CodeAn = 0x400;
    TBytes Bytes() const {
        TBytes d(CodeAn, 0);
        d[0] = 'M';
        d[1] = 'Z';
        Wort(d, 2, 0x80);
        Wort(d, 4, 1);
        Wort(d, 8, 4);
        Wort(d, 0x18, 0x40);
        Wort(d, 0x3C, Ne);
        d[Ne] = 'N';
        d[Ne + 1] = 'E';
        Wort(d, Ne + 0x1C, 2);
        Wort(d, Ne + 0x22, 0x40);
        Wort(d, Ne + 0x32, 4);
        const size_t t = Ne + 0x40;
        Wort(d, t, Daten >> 4);
        Wort(d, t + 2, 0x100);
        Wort(d, t + 4, 0x0001);
        Wort(d, t + 8, CodeAn >> 4);
        Wort(d, t + 10, static_cast<uint32_t>(Code.Laenge));
        Wort(d, t + 12, CodeFlags);
        TBytes code = Code.Bytes();
        for (const auto& [an, w] : Worte)
            Wort(code, an, w);
        d.insert(d.end(), code.begin(), code.end());
        const size_t r = d.size();
        d.resize(r + 2);
        Wort(d, r, static_cast<uint32_t>(Relokationen.size()));
        for (const auto& rec : Relokationen)
            d.insert(d.end(), rec.begin(), rec.end());
        return d;
    }
};

std::array<uint8_t, 8> NeRecord(uint8_t typ, uint8_t art, uint16_t versatz) {
    return {
        typ, art, static_cast<uint8_t>(versatz & 0xFF), static_cast<uint8_t>(versatz >> 8), 1, 0,
        0,   0};
}

} // namespace

TEST(Warteform, InEinemNeCodesegment) {
    struct TFall {
        const char* name;
        std::vector<std::array<uint8_t, 8>> relokationen;
        std::vector<std::pair<size_t, uint16_t>> worte;
        TAbweichung erwartet;
    };
    const TCodeplan c;
    const TFall faelle[] = {
        {"ohne Relokation", {}, {}, TAbweichung::Keine},
        {"additiv, weit weg", {NeRecord(3, 4, 0x10)}, {}, TAbweichung::Keine},
        {"Kette weit weg",
         {NeRecord(5, 0, 0x20)},
         {{0x20, 0x30}, {0x30, 0xFFFF}},
         TAbweichung::Keine},
        {"additiv in der Routine",
         {NeRecord(5, 4, static_cast<uint16_t>(c.Routine() + 10))},
         {},
         TAbweichung::Relokation},
        {"Segment und Versatz reichen in die Kalibrierung",
         {NeRecord(3, 4, static_cast<uint16_t>(c.Kalibrierung - 3))},
         {},
         TAbweichung::Relokation},
        {"ein Byte gleich davor",
         {NeRecord(0, 4, static_cast<uint16_t>(c.Kalibrierung - 1))},
         {},
         TAbweichung::Keine},
        // the chain's second link is the loop's first word (2D 01: 012Dh), which links on
        {"Kette durch die Schleife",
         {NeRecord(5, 0, 0x20)},
         {{0x20, static_cast<uint16_t>(c.Schleife)}, {0x12D, 0xFFFF}},
         TAbweichung::Relokation},
        {"Kette aus dem Segment",
         {NeRecord(5, 0, 0x20)},
         {{0x20, 0x7FF0}},
         TAbweichung::Programmkopf},
        {"unbekannte Art", {NeRecord(7, 4, 0x10)}, {}, TAbweichung::Programmkopf},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        TNePlan ne;
        ne.Relokationen = f.relokationen;
        ne.Worte = f.worte;
        const TBytes d = ne.Bytes();
        const auto w = Erkennen(d, TNePlan::CodeAn + c.Muster());
        EXPECT_EQ(w.Abweichung, f.erwartet);
        if (f.erwartet == TAbweichung::Keine) {
            EXPECT_EQ(w.Routine, TRoutine::Original);
            EXPECT_EQ(w.Schleife, static_cast<int64_t>(TNePlan::CodeAn + c.Schleife));
        }
    }
    // The call wraps within the segment's 64 KB as the processor does it.
    TNePlan ne;
    ne.Code.Laenge = 0x1000;
    ne.Code.Kalibrierung = 0xF00;
    ne.Code.Schleife = 0x100;
    TBytes d = ne.Bytes();
    Wort(d, TNePlan::CodeAn + 0xF00 + 23, static_cast<uint16_t>(0x100 - (0xF00 + 25)));
    EXPECT_TRUE(Erkennen(d, TNePlan::CodeAn + 0xF00 + 25).Erkannt());
    // mov ax,[cc] in the data segment is no instruction; in the code segment it may be one.
    ne = TNePlan();
    d = ne.Bytes();
    Legen(d, TNePlan::Daten + 0x10, Hex("A1 cc cc", {{"cc", ne.Code.Zaehler}}));
    EXPECT_TRUE(Erkennen(d, TNePlan::CodeAn + c.Muster()).Erkannt());
    Legen(d, TNePlan::CodeAn + 0x10, Hex("A1 cc cc", {{"cc", ne.Code.Zaehler}}));
    EXPECT_EQ(Erkennen(d, TNePlan::CodeAn + c.Muster()).Abweichung, TAbweichung::Zweitleser);
    // The same bytes in a data segment, or in an iterated code segment: not code we can read.
    ne = TNePlan();
    ne.CodeFlags = 0x0001;
    EXPECT_EQ(Erkennen(ne.Bytes(), TNePlan::CodeAn + c.Muster()).Abweichung,
              TAbweichung::Ausserhalb);
    ne.CodeFlags = 0x0008;
    EXPECT_EQ(Erkennen(ne.Bytes(), TNePlan::CodeAn + c.Muster()).Abweichung,
              TAbweichung::Programmkopf);
}

// Where a place lies for the loader, as the companion asks before it corrects: in an MZ
// image, behind it, in an NE code or data segment, in a file that is no program.
TEST(Warteform, OrtDerStelle) {
    const TCodeplan plan;
    TBytes mz = MzProgramm(plan.Bytes());
    const int64_t stelle = static_cast<int64_t>(MzKopf + plan.Muster());
    EXPECT_EQ(Warten::Ort(mz.data(), mz.size(), stelle, 7), Warten::TOrt::ImCode);
    // In the header, before the image.
    EXPECT_EQ(Warten::Ort(mz.data(), mz.size(), 2, 7), Warten::TOrt::Ausserhalb);
    const size_t bild = MzKopf + plan.Muster() + 3; // the image ends inside the divisor
    Wort(mz, 2, bild % 512);
    Wort(mz, 4, static_cast<uint32_t>((bild + 511) / 512));
    EXPECT_EQ(Warten::Ort(mz.data(), mz.size(), stelle, 7), Warten::TOrt::Ausserhalb);
    Wort(mz, 8, 0xFFFF); // an image that starts past its end
    EXPECT_EQ(Warten::Ort(mz.data(), mz.size(), stelle, 7), Warten::TOrt::Programmkopf);
    TNePlan ne;
    const int64_t imCode = static_cast<int64_t>(TNePlan::CodeAn + plan.Muster());
    TBytes d = ne.Bytes();
    EXPECT_EQ(Warten::Ort(d.data(), d.size(), imCode, 7), Warten::TOrt::ImCode);
    ne.CodeFlags = 0x0001; // a data segment
    d = ne.Bytes();
    EXPECT_EQ(Warten::Ort(d.data(), d.size(), imCode, 7), Warten::TOrt::Ausserhalb);
    const TBytes roh = plan.Bytes();
    EXPECT_EQ(Warten::Ort(roh.data(), roh.size(), plan.Muster(), 7), Warten::TOrt::KeinProgramm);
}

TEST(Warteform, ZeitgenauGeschrieben) {
    for (const uint16_t k : {uint16_t{1}, uint16_t{2}, uint16_t{30}, uint16_t{1191}}) {
        SCOPED_TRACE(k);
        TCodeplan plan;
        plan.Divisor = k == 2 ? 220 : 55; // corrected before in the two-byte form, or not
        const TBytes alt = MzProgramm(plan.Bytes());
        TBytes neu = alt;
        const auto w = Erkennen(alt, MzKopf + plan.Muster());
        ASSERT_TRUE(w.Erkannt());
        Warten::Eintragen(neu.data(), w, k);
        // Only the divisor and the delay routine, to our bytes.
        TBytes soll = alt;
        Legen(soll, MzKopf + plan.Muster() + 5,
              Hex("dd dd", {{"dd", static_cast<uint16_t>(55 * k)}}));
        Legen(soll, MzKopf + plan.Routine(),
              Hex(Zeitgenau, {{"ss", plan.Bda}, {"cc", plan.Zaehler}, {"kk", k}}));
        EXPECT_TRUE(GleicheBytes(neu, soll));
        for (const size_t p : Unterschiede(alt, neu))
            EXPECT_TRUE((p >= MzKopf + plan.Muster() + 5 && p < MzKopf + plan.Muster() + 7) ||
                        (p >= MzKopf + plan.Routine() && p < MzKopf + plan.Schleife))
                << p;
        const auto z = Erkennen(neu, MzKopf + plan.Muster());
        EXPECT_TRUE(z.Erkannt());
        EXPECT_EQ(z.Routine, TRoutine::Zeitgenau);
        EXPECT_EQ(z.Faktor, k);
        EXPECT_EQ(z.Divisor, 55 * k);
        EXPECT_TRUE(z.Zeitgenau());
        // Written again with another factor: the same place, the same kind of bytes.
        TBytes wieder = neu;
        Warten::Eintragen(wieder.data(), z, 7);
        EXPECT_EQ(Erkennen(wieder, MzKopf + plan.Muster()).Faktor, 7);
    }
    // Our routine behind a divisor that does not belong to its factor: waits are off.
    TCodeplan plan;
    TBytes d = MzProgramm(plan.Bytes());
    Warten::Eintragen(d.data(), Erkennen(d, MzKopf + plan.Muster()), 30);
    Wort(d, MzKopf + plan.Muster() + 5, 220);
    const auto w = Erkennen(d, MzKopf + plan.Muster());
    EXPECT_TRUE(w.Erkannt());
    EXPECT_FALSE(w.Zeitgenau());
    // Factor 0 or beyond 1191 is no routine of ours.
    for (const uint16_t k : {uint16_t{0}, uint16_t{1192}}) {
        Wort(d, MzKopf + plan.Routine() + 20, k);
        EXPECT_EQ(Erkennen(d, MzKopf + plan.Muster()).Abweichung, TAbweichung::Warteroutine);
    }
}

TEST(Warteform, DieDreiProgrammeDerFixturen) {
    const std::string ordner = Fixturen("warten");
    struct TFall {
        const char* name;
        int64_t muster, routine, schleife;
    };
    const TFall faelle[] = {
        {"PENDU.EXE", 0xa56a, 0xa788, 0xa7a6},
        {"HTRUN.EXE", 0x62fa, 0x6518, 0x6536},
        {"MEDAMAIT.EXE", 0x876a, 0x8988, 0x89a6},
    };
    int gelesen = 0;
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string pfad = ordner + "/" + f.name;
        if (std::FILE* da = std::fopen(pfad.c_str(), "rb"))
            std::fclose(da);
        else
            continue;
        ++gelesen;
        const TBytes d = DateiLesen(pfad);
        const auto w = Erkennen(d, static_cast<size_t>(f.muster));
        EXPECT_TRUE(w.Erkannt());
        EXPECT_EQ(w.Routine, TRoutine::Original);
        EXPECT_EQ(w.Warteroutine, f.routine);
        EXPECT_EQ(w.Schleife, f.schleife);
        EXPECT_EQ(w.Divisor, 55);
    }
    if (gelesen == 0)
        GTEST_SKIP() << "skipped: the fixtures in " << ordner << " are missing";
}

TEST(Warteform, JedesAnfaelligeProgrammDerFixturenBehaeltSie) {
    // The search for other readers of the count finds none in real programs, though it takes
    // a match in data for one: every vulnerable program keeps its whole form, the LZEXE ones
    // unpacked.
    namespace fs = std::filesystem;
    const std::string ordner = Fixturen("");
    std::error_code fehler;
    if (!fs::is_directory(ordner, fehler))
        GTEST_SKIP() << "skipped: the fixtures in " << ordner << " are missing";
    int anfaellig = 0;
    for (const auto& e : fs::recursive_directory_iterator(ordner, fehler)) {
        if (!e.is_regular_file())
            continue;
        SCOPED_TRACE(e.path().string());
        TBytes d = DateiLesen(e.path().string());
        if (Lzexe::Erkennen(d.data(), d.size()) != Lzexe::TVersion::Keine) {
            Lzexe::TInhalt innen = Lzexe::Entpacken(d.data(), d.size());
            if (!innen.Ok)
                continue;
            d = std::move(innen.Programm);
        }
        const TFund f = FundImSpeicher(d);
        if (!f.Anfaellig())
            continue;
        ++anfaellig;
        ASSERT_TRUE(f.Warteform);
        EXPECT_EQ(f.Warteform->Abweichung, TAbweichung::Keine);
        EXPECT_EQ(f.Warteform->Leser, -1);
        EXPECT_TRUE(f.Warteform->Zeitgenau());
    }
    if (anfaellig == 0)
        GTEST_SKIP() << "skipped: no vulnerable program in " << ordner;
}

TEST(Warteform, NebenDemProgrammDasselbe) {
    // A program and its corrected copy, each judged beside the other: the same form as judged
    // alone, also where a difference makes or unmakes another reader of the count, or the
    // other file's table is not this one's.
    const auto gleich = [](const Warten::TWarteform& a, const Warten::TWarteform& b) {
        EXPECT_EQ(a.Abweichung, b.Abweichung);
        EXPECT_EQ(a.Routine, b.Routine);
        EXPECT_EQ(a.Kalibrierung, b.Kalibrierung);
        EXPECT_EQ(a.Schleife, b.Schleife);
        EXPECT_EQ(a.Warteroutine, b.Warteroutine);
        EXPECT_EQ(a.Fuellung, b.Fuellung);
        EXPECT_EQ(a.Leser, b.Leser);
        EXPECT_EQ(a.Zaehler, b.Zaehler);
        EXPECT_EQ(a.Divisor, b.Divisor);
        EXPECT_EQ(a.Faktor, b.Faktor);
    };
    struct TFall {
        const char* name;
        uint16_t zaehler;
        const char* davor; // the bytes right in front of the delay routine, in hex
        const char* vorn;  // bytes at 0x10 of the code
        std::vector<std::pair<uint16_t, uint16_t>> relokationen;
        bool tabelleAnders; // the other file's table points into the routine
        int64_t leser;      // of the original, from the code's start; -1: none
    };
    const TCodeplan plan;
    const std::vector<TFall> faelle = {
        {"allein", 0xDC9E, "", "", {}, false, -1},
        {"ein Leser weit weg", 0xDC9E, "", "A1 cc cc", {}, false, 0x10},
        // A1 in front of the shipped routine's first bytes 8B DC reads [DC8B]; ours begins
        // 58 5A.
        {"ein Leser an der Routine",
         0xDC8B,
         "A1",
         "",
         {},
         false,
         static_cast<int64_t>(plan.Routine() - 1)},
        {"eine Relokation weit weg", 0xDC9E, "", "", {{0, 0x10}}, false, -1},
        {"die andere Tabelle trifft die Routine", 0xDC9E, "", "", {{0, 0x10}}, true, -1},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        TCodeplan p = plan;
        p.Zaehler = f.zaehler;
        TBytes code = p.Bytes();
        const TBytes davor = Hex(f.davor, {});
        Legen(code, p.Routine() - davor.size(), davor);
        Legen(code, 0x10, Hex(f.vorn, {{"cc", p.Zaehler}}));
        const TBytes original = MzProgramm(code, f.relokationen);
        const size_t muster = MzKopf + p.Muster();
        const auto wo = Erkennen(original, muster);
        ASSERT_TRUE(wo.Gefunden());
        EXPECT_EQ(wo.Leser, f.leser < 0 ? -1 : static_cast<int64_t>(MzKopf) + f.leser);
        TBytes kopie = original;
        Warten::Eintragen(kopie.data(), wo, 30);
        if (f.tabelleAnders)
            Wort(kopie, 0x1C, static_cast<uint32_t>(p.Routine() + 4));
        const auto wk = Erkennen(kopie, muster);
        std::vector<int64_t> u;
        for (const size_t i : Unterschiede(original, kopie))
            u.push_back(static_cast<int64_t>(i));
        ASSERT_FALSE(u.empty());
        for (const bool kopieNeben : {false, true}) {
            SCOPED_TRACE(kopieNeben ? "die Kopie neben dem Original"
                                    : "das Original neben der Kopie");
            const TBytes& d = kopieNeben ? kopie : original;
            const TBytes& v = kopieNeben ? original : kopie;
            const auto& wv = kopieNeben ? wo : wk;
            gleich(
                Warten::Erkennen(d.data(), d.size(), static_cast<int64_t>(muster), v.data(), wv, u),
                kopieNeben ? wk : wo);
        }
    }
}
