#include <gtest/gtest.h>

#include <limits>

#include "engine_texte.h"
#include "takt.h"

namespace {

constexpr uint64_t K = 65536;
constexpr uint64_t Max64 = std::numeric_limits<uint64_t>::max();

struct TRatfall {
    const char* name;
    uint64_t zaehler;
    uint32_t kleinster;
    uint16_t empfohlen; // 0: none fits
    const char* letzteZeile;
};

// A run of XELQTAKT.COM in DOSBox 0.74, normal core, cycles=fixed C, and the smallest divisor
// with which VERZOEG.EXE (the same loop) ran there, found by runs with it and the one below.
struct TMessung {
    uint64_t zyklen;
    uint64_t zaehler;
    uint16_t schwelle;
};

const TMessung Messungen[] = {
    {300000, 3295498, 51},    {500000, 5492484, 84},    {1000000, 10984951, 168},
    {2000000, 21969884, 336}, {3000000, 32954818, 503},
};

} // namespace

TEST(Ratschlag, GrenzenDesDivisors) {
    const TRatfall faelle[] = {
        {"nichts gezaehlt", 0, 1, 55, u8"Wartezeiten bleiben unverändert"},
        {"eins", 1, 1, 55, u8"Wartezeiten bleiben unverändert"},
        {"65535 x 1", 65535, 1, 55, u8"Wartezeiten bleiben unverändert"},
        {"65536 x 1", K, 2, 55, u8"Wartezeiten bleiben unverändert"},
        {"zweimal 27 noch 55", 27 * K - 1, 27, 55, u8"Wartezeiten bleiben unverändert"},
        {"zweimal 28 schon 56", 27 * K, 28, 56, u8"Wartezeiten werden etwa 1,0-mal kürzer"},
        {"aufgerundet", 28 * K, 29, 58, u8"Wartezeiten werden etwa 1,1-mal kürzer"},
        {"65535 x 55", 65535 * 55, 55, 110, u8"Wartezeiten werden etwa 2,0-mal kürzer"},
        {"65535 x 55 + 1", 65535 * 55 + 1, 55, 110, u8"Wartezeiten werden etwa 2,0-mal kürzer"},
        {"65536 x 55 - 1", 55 * K - 1, 55, 110, u8"Wartezeiten werden etwa 2,0-mal kürzer"},
        {"65536 x 55", 55 * K, 56, 112, u8"Wartezeiten werden etwa 2,0-mal kürzer"},
        {"65535 x 220", 65535 * 220, 220, 440, u8"Wartezeiten werden etwa 8,0-mal kürzer"},
        {"65536 x 220 - 1", 220 * K - 1, 220, 440, u8"Wartezeiten werden etwa 8,0-mal kürzer"},
        {"65536 x 220", 220 * K, 221, 442, u8"Wartezeiten werden etwa 8,0-mal kürzer"},
        {"DOSBox 300000", 3295498, 51, 102, u8"Wartezeiten werden etwa 1,9-mal kürzer"},
        {"doppelt noch 16 Bit", 32766 * K, 32767, 65534,
         u8"Wartezeiten werden etwa 1191,5-mal kürzer"},
        {"doppelt zu gross", 32767 * K, 32768, 65535,
         u8"Wartezeiten werden etwa 1191,5-mal kürzer"},
        {"65535 x 65535", (K - 1) * 65535, 65535, 65535,
         u8"Wartezeiten werden etwa 1191,5-mal kürzer"},
        {"65536 x 65535 - 1", 65535 * K - 1, 65535, 65535,
         u8"Wartezeiten werden etwa 1191,5-mal kürzer"},
        {"65536 x 65535", 65535 * K, 65536, 0,
         u8"Kein Divisor bis 65535 genügt auf diesem Rechner"},
        {"32-Bit-Grenze", 0xFFFFFFFF, 65536, 0,
         u8"Kein Divisor bis 65535 genügt auf diesem Rechner"},
        {"Zaehler ausgelaufen", Max64, 65536, 0,
         u8"Kein Divisor bis 65535 genügt auf diesem Rechner"},
    };
    for (const TRatfall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const TRatschlag r = RatschlagFuerZaehler(fall.zaehler);
        EXPECT_EQ(r.Zaehler, fall.zaehler);
        EXPECT_EQ(r.KleinsterDivisor, fall.kleinster);
        EXPECT_EQ(r.Moeglich, fall.empfohlen != 0);
        EXPECT_EQ(r.Empfohlen, fall.empfohlen);
        EXPECT_DOUBLE_EQ(r.Verkuerzung, fall.empfohlen / 55.0);
        // The smallest is what the DIV allows: its quotient fits 16 bits, the one below's not.
        if (r.Moeglich) {
            EXPECT_LE(fall.zaehler / r.KleinsterDivisor, 65535u);
            EXPECT_LE(fall.zaehler, GroessterZaehler(static_cast<uint16_t>(r.KleinsterDivisor)));
        }
        if (r.KleinsterDivisor > 1) {
            EXPECT_GT(fall.zaehler / (r.KleinsterDivisor - 1), 65535u);
        }
        const std::vector<std::string> zeilen = RatschlagZeilen(r);
        ASSERT_FALSE(zeilen.empty());
        // the two-byte form's last line; the exact form's line follows
        EXPECT_EQ(zeilen[zeilen.size() - (r.Moeglich ? 2 : 1)], fall.letzteZeile);
        // Below 55 no divisor is told: 55 holds.
        EXPECT_EQ(zeilen.size() > 1 && zeilen[1] == u8"Divisor 55 hält auf diesem Rechner",
                  r.Moeglich && r.KleinsterDivisor <= 55);
    }
}

TEST(Ratschlag, ZeilenWieXelqtakt) {
    EXPECT_EQ(RatschlagZeilen(RatschlagFuerZaehler(32954818)),
              (std::vector<std::string>{
                  u8"Zählerstand je Tick: 32954818", u8"Kleinster Divisor ohne Überlauf: 503",
                  "Empfohlener Divisor: 1006", u8"Wartezeiten werden etwa 18,3-mal kürzer",
                  "Zeitgenaue Korrektur: Faktor 19, Divisor 1045, Wartezeiten bleiben richtig"}));
    EXPECT_EQ(RatschlagZeilen(RatschlagFuerZaehler(32973)),
              (std::vector<std::string>{
                  u8"Zählerstand je Tick: 32973", u8"Divisor 55 hält auf diesem Rechner",
                  "Empfohlener Divisor: 55", u8"Wartezeiten bleiben unverändert",
                  "Zeitgenaue Korrektur: Faktor 2, Divisor 110, Wartezeiten bleiben richtig"}));
    EXPECT_EQ(RatschlagZeilen(RatschlagFuerZaehler(65510 * K)),
              (std::vector<std::string>{
                  u8"Zählerstand je Tick: 4293263360", u8"Kleinster Divisor ohne Überlauf: 65511",
                  "Empfohlener Divisor: 65535", u8"Wartezeiten werden etwa 1191,5-mal kürzer",
                  u8"Zeitgenaue Korrektur: kein Faktor genügt"}));
    EXPECT_EQ(RatschlagZeilen(RatschlagFuerZaehler(0xFFFFFFFF)),
              (std::vector<std::string>{u8"Zählerstand je Tick: 4294967295",
                                        u8"Kein Divisor bis 65535 genügt auf diesem Rechner"}));
    EXPECT_EQ(RatschlagZeilen(RatschlagFuerZaehler(uint64_t{1} << 32)),
              (std::vector<std::string>{u8"Zählerstand je Tick: über 4294967295",
                                        u8"Kein Divisor bis 65535 genügt auf diesem Rechner"}));
}

TEST(Ratschlag, FaktorDerZeitgenauenForm) {
    const struct {
        uint64_t zaehler;
        uint16_t faktor;
    } faelle[] = {
        {0, 2},
        {27 * K - 1, 2},           // 55 holds twice over: 2, the least that guards a doubling
        {55 * K - 1, 2},           // the smallest 55, the recommended 110
        {55 * K, 3},               // the smallest 56, the recommended 112
        {55 * K * 30 / 2 - 1, 30}, // twice the smallest is just 1650
        {55 * K * 30 / 2, 31},
        {32954818, 19},        // DOSBox at 3000000 cycles: recommended 1006, 55 x 19 = 1045
        {32767 * K - 1, 1191}, // recommended 65534: 1192 would not fit 16 bits
        {65505 * K - 1, 1191}, // 65505 = 55 x 1191 still holds, though not twice
        {65505 * K, 0},        // the smallest 65506 is beyond every factor
        {65535 * K, 0},        // nothing holds
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zaehler);
        const TRatschlag r = RatschlagFuerZaehler(f.zaehler);
        EXPECT_EQ(r.Faktor, f.faktor);
        EXPECT_EQ(r.ZeitgenauerDivisor, 55 * f.faktor);
        if (f.faktor != 0) {
            // It holds, and the count may at least double while it does, where 16 bits allow.
            EXPECT_LE(f.zaehler / r.ZeitgenauerDivisor, 65535u);
            if (f.faktor < 1191) {
                EXPECT_LE(2 * f.zaehler / r.ZeitgenauerDivisor, 65535u);
            }
        }
    }
}

TEST(Zyklen, WieInDosboxGemessen) {
    for (const TMessung& m : Messungen) {
        SCOPED_TRACE(m.zyklen);
        EXPECT_EQ(ZaehlerFuerZyklen(m.zyklen), m.zaehler);
        EXPECT_EQ(RatschlagFuerZaehler(m.zaehler).KleinsterDivisor, m.schwelle);
        EXPECT_GE(GroessteZyklen(m.schwelle), m.zyklen);
        EXPECT_LT(GroessteZyklen(m.schwelle - 1), m.zyklen);
    }
}

TEST(Zyklen, WasDieEndeZuEndeTestsVoraussetzen) {
    // VERZOEG at 500000 cycles: 55 and 60 overflow, 220 runs.
    EXPECT_LT(GroessteZyklen(55), 500000u);
    EXPECT_LT(GroessteZyklen(60), 500000u);
    EXPECT_GE(GroessteZyklen(220), 500000u);
}

TEST(Zyklen, GroessteZyklenIstDieGrenze) {
    const struct {
        uint16_t divisor;
        uint64_t zaehler;
        uint64_t zyklen;
    } faelle[] = {
        {0, 0, 0},
        {1, 65535, 5964},
        {55, 55 * K - 1, 328127},
        {60, 60 * K - 1, 357957},
        {220, 220 * K - 1, 1312516},
        {5000, 5000 * K - 1, 29829947},
        {50720, 50720 * K - 1, 302594999}, // one more: C * 82387 / 7500 is whole, just too many
        {65535, 65535 * K - 1, 390981138},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.divisor);
        EXPECT_EQ(GroessterZaehler(fall.divisor), fall.zaehler);
        EXPECT_EQ(GroessteZyklen(fall.divisor), fall.zyklen);
        if (fall.divisor == 0)
            continue;
        EXPECT_LE(ZaehlerFuerZyklen(fall.zyklen), fall.zaehler);
        EXPECT_GT(ZaehlerFuerZyklen(fall.zyklen + 1), fall.zaehler);
        EXPECT_EQ(RatschlagFuerZaehler(ZaehlerFuerZyklen(fall.zyklen)).KleinsterDivisor,
                  fall.divisor);
    }
}

TEST(Zyklen, GrosseWerte) {
    EXPECT_EQ(ZaehlerFuerZyklen(0), 18u);
    EXPECT_EQ(ZaehlerFuerZyklen(1000000000000000), 10984933333333351u);
    EXPECT_EQ(ZaehlerFuerZyklen(Max64), Max64);
    EXPECT_FALSE(RatschlagFuerZaehler(ZaehlerFuerZyklen(GroessteZyklen(65535) + 1)).Moeglich);
}
