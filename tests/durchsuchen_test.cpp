/*
 * Tests the search for the byte sequence F7 D0 F7 D2 B9 and the two divisor bytes behind it, in a
 * program held in blocks of 10240 bytes. The fixture writes a file, reads it into an image and
 * searches it; the tests then look at the count, the first place as block and position, the
 * divisor and the displayed texts. Fixed cases cover block borders and the end of the file. Random
 * inputs are checked against simple byte-by-byte scans, once through the whole image and once
 * through Suche::Stellen alone.
 */
#include <random>

#include <array>
#include <cstring>

#include "engine_texte.h"
#include "konvertierung.h"
#include "programmbild.h"
#include "suche.h"
#include "testhilfen.h"

namespace {

// One image serves all calls within a test, so results of an earlier search can show through in a
// later one; some tests depend on exactly that.
class Durchsuchen : public TempOrdnerTest {
protected:
    // Reading has to come before searching. The display is emptied again in between, so that the
    // texts, offers and message rounds counted afterwards belong to the search alone. A failed
    // ASSERT here leaves this helper, not the calling test.
    void Analysieren(const TBytes& inhalt) {
        Anzeige = TProtokoll();
        DateiSchreiben(Pfad("p.exe"), inhalt);
        ASSERT_TRUE(Bild.Einlesen(Pfad("p.exe"), Anzeige));
        Anzeige = TProtokoll();
        Bild.Durchsuchen(Anzeige);
    }

    std::unique_ptr<TProgrammBild> BildSpeicher = std::make_unique<TProgrammBild>();
    // Bound to the object above, so BildSpeicher must be declared first: members are initialised
    // in the order of their declaration.
    TProgrammBild& Bild = *BildSpeicher;
    TProtokoll Anzeige;
};

struct TSuchfall {
    const char* name;
    size_t groesse;
    std::vector<std::pair<size_t, uint16_t>> stellen; // position, divisor
    int32_t anzahl;
    int32_t fundBlock;
    // Counted within the block: file position 20479 is block 1, position 10239.
    int32_t fundPos;
    uint16_t divisor;
};

// Places in a file, by a plain scan of all of it.
std::vector<size_t> Referenz(const TBytes& inhalt) {
    std::vector<size_t> stellen;
    // A place counts when all seven bytes fit. Adding 7 on the left avoids the underflow that
    // size() - 7 would give for shorter input.
    for (size_t p = 0; p + 7 <= inhalt.size(); ++p)
        if (inhalt[p] == 0xF7 && inhalt[p + 1] == 0xD0 && inhalt[p + 2] == 0xF7 &&
            inhalt[p + 3] == 0xD2 && inhalt[p + 4] == 0xB9)
            stellen.push_back(p);
    return stellen;
}

} // namespace

TEST_F(Durchsuchen, UrteilUndErsteStelle) {
    // The cases circle the block border at 10240 and the file's end. A place at 10239 has one byte
    // in block 0 and six in block 1, yet belongs to block 0. In 1000 bytes, 993 + 7 just fits and
    // 994 + 7 does not. "zweimal" plants the later place first, so the first one by position must
    // win, not the first one planted.
    const TSuchfall faelle[] = {
        {"einmal 220", 30000, {{100, 220}}, 1, 0, 100, 220},
        {"vorzeichenlos 32768", 30000, {{100, 0x8000}}, 1, 0, 100, 32768},
        {"vorzeichenlos 65535", 30000, {{100, 0xFFFF}}, 1, 0, 100, 65535},
        {"am Dateianfang", 7, {{0, 55}}, 1, 0, 0, 55},
        {"Rest in der Vorschau", 30000, {{10238, 0x1234}}, 1, 0, 10238, 0x1234},
        {"Divisor in der Vorschau", 30000, {{10239, 0xABCD}}, 1, 0, 10239, 0xABCD},
        {"Anfang des zweiten Blocks", 30000, {{10240, 77}}, 1, 1, 0, 77},
        {"sieben vor dem Ende", 1000, {{993, 4321}}, 1, 0, 993, 4321},
        {"sechs vor dem Ende", 1000, {{994, 4321}}, 0, 0, 0, 0},
        {"fuenf vor dem Ende", 1000, {{995, 4321}}, 0, 0, 0, 0},
        {"leere Datei", 0, {}, 0, 0, 0, 0},
        {"sechs Bytes", 6, {{0, 55}}, 0, 0, 0, 0},
        {"zweimal", 60000, {{40000, 300}, {20479, 55}}, 2, 1, 10239, 55},
        {"dreimal ueber Blockgrenzen", 60000, {{20470, 1}, {10234, 2}, {50000, 3}}, 3, 0, 10234, 2},
    };
    for (const TSuchfall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TBytes inhalt = Fuellbytes(fall.groesse);
        for (const auto& [p, d] : fall.stellen)
            Pflanzen(inhalt, p, d);
        // A search without a hit leaves these fields as they were. Without the reset, "sechs vor
        // dem Ende" would still show position 993 and divisor 4321 of the case before it.
        Bild.FundBlock = Bild.FundPos = 0;
        Bild.AltDivisor[0] = Bild.AltDivisor[1] = 0;
        Analysieren(inhalt);

        EXPECT_EQ(Bild.Anzahl, fall.anzahl);
        EXPECT_EQ(Bild.FundBlock, fall.fundBlock);
        EXPECT_EQ(Bild.FundPos, fall.fundPos);
        EXPECT_EQ(Bild.AltDivisorWert(), fall.divisor);
        EXPECT_EQ(Anzeige.Texte.front(), Texte::Durchsuchen);
        std::string urteil = Texte::NichtGefunden;
        if (fall.anzahl == 1)
            urteil = Texte::AktuellerDivisor + IntToStr(fall.divisor);
        else if (fall.anzahl > 1)
            urteil = Texte::NichtEindeutig + IntToStr(fall.anzahl) + Texte::NichtEindeutigEnde;
        // Compares the whole list, so an extra or repeated text fails as well.
        EXPECT_EQ(Anzeige.Texte, (std::vector<std::string>{Texte::Durchsuchen, urteil}));
        // A correction is offered for exactly one place; none or several must not lead to an
        // offer.
        EXPECT_EQ(Anzeige.Angebote, fall.anzahl == 1 ? 1 : 0);
    }
}

TEST_F(Durchsuchen, TexteWieDerBenutzerSieLiest) {
    TBytes zwei = Fuellbytes(100);
    Pflanzen(zwei, 10, 220);
    Pflanzen(zwei, 50, 220);
    Analysieren(zwei);
    // Spelled out here because the table above builds its expectation from the Texte constants and
    // would not notice a change in their wording. Two places with the same divisor still count as
    // ambiguous.
    EXPECT_EQ(Anzeige.Letzter(), "Routine nicht eindeutig erkannt (2 x gefunden)");
    TBytes eins = Fuellbytes(100);
    Pflanzen(eins, 10, 220);
    Analysieren(eins);
    EXPECT_EQ(Anzeige.Letzter(), "Aktueller Divisor ist 220");
}

TEST_F(Durchsuchen, NurDieBytesDerGeradeGelesenenDateiZaehlen) {
    TBytes lang = Fuellbytes(30000);
    Pflanzen(lang, 20000, 1234);
    Analysieren(lang);
    ASSERT_EQ(Bild.Anzahl, 1);

    // The freed blocks may come back from the heap with the old bytes still in them.
    TBytes kurz = Fuellbytes(19000, 7);
    Analysieren(kurz);
    EXPECT_EQ(Bild.Anzahl, 0);
    EXPECT_EQ(Anzeige.Letzter(), Texte::NichtGefunden);
    // With no hit, place and divisor keep the values of the previous search, so they mean
    // something only together with Anzahl.
    EXPECT_EQ(Bild.FundBlock, 1);
    EXPECT_EQ(Bild.FundPos, 20000 - 10240);
    EXPECT_EQ(Bild.AltDivisorWert(), 1234);
}

TEST_F(Durchsuchen, VerarbeitetNachrichtenEinmalJeDurchsuchtemBlock) {
    Analysieren(Fuellbytes(25000)); // blocks 0, 1, 2 hold starts; the empty block 3 does not
    EXPECT_EQ(Anzeige.Verarbeitungen, 3);
    Analysieren(Fuellbytes(10246)); // the last start 10239 lies in block 0
    EXPECT_EQ(Anzeige.Verarbeitungen, 1);
    // One byte more makes 10240 the last possible start, and that is the first position of block
    // 1, so a second block is searched.
    Analysieren(Fuellbytes(10247));
    EXPECT_EQ(Anzeige.Verarbeitungen, 2);
}

TEST_F(Durchsuchen, BlockweiseSucheGleichtDerDurchgehenden) {
    // A fixed seed repeats the same rounds in every run, so a round number in a failure message
    // can be reproduced.
    std::mt19937 zufall(4711);
    for (int runde = 0; runde < 150; ++runde) {
        const size_t groesse = zufall() % 45000;
        TBytes inhalt(groesse);
        for (uint8_t& b : inhalt) // dense in the pattern's bytes, so near-misses abound
            b = static_cast<uint8_t>(
                std::array<uint8_t, 6>{0xF7, 0xD0, 0xD2, 0xB9, 0, 0xF7}[zufall() % 6]);
        for (int k = 0; k < 6 && groesse > 0; ++k) {
            // Aims at the block borders, from 8 bytes before to 8 after: block 1 with an offset of
            // 0 gives 10232. Positions before the file or past its end are dropped below.
            const int64_t p = int64_t{10240} * (zufall() % 5) + int64_t(zufall() % 17) - 8;
            if (p >= 0 && static_cast<size_t>(p) < groesse)
                Pflanzen(inhalt, static_cast<size_t>(p), static_cast<uint16_t>(zufall()));
        }
        // Taken after all planting, since plantings may overwrite one another and the random bytes
        // may form places of their own.
        const std::vector<size_t> stellen = Referenz(inhalt);
        Analysieren(inhalt);
        ASSERT_EQ(Bild.Anzahl, static_cast<int32_t>(stellen.size())) << "Runde " << runde;
        // Skipped without a hit, because the image then still holds the place of an earlier round.
        if (!stellen.empty()) {
            const size_t p = stellen.front();
            ASSERT_EQ(int64_t{Bild.FundBlock} * 10240 + Bild.FundPos, static_cast<int64_t>(p));
            // The low byte comes first, and the shift binds tighter than the or: DC 00 reads as
            // 220.
            ASSERT_EQ(Bild.AltDivisorWert(), inhalt[p + 5] | inhalt[p + 6] << 8);
        }
    }
}

TEST(Suche, JedeStelleWieDerEinfacheVergleich) {
    // Dense in the pattern's bytes, at every alignment and length around the widths the
    // processor compares at once: every place, no more.
    // Every other round sparse, so that the rounds of many positions run on without a hit and
    // a place may straddle two of them.
    std::mt19937 zufall(815);
    for (int runde = 0; runde < 4000; ++runde) {
        const size_t versatz = zufall() % 64;
        const size_t anzahl = zufall() % (runde % 2 == 0 ? 300 : 1500);
        // anzahl counts possible starts, not bytes. Six more bytes follow so that a place
        // beginning at the last start still lies wholly inside the buffer.
        TBytes puffer(versatz + anzahl + 6);
        for (uint8_t& b : puffer)
            b = runde % 2 == 0 ? std::array<uint8_t, 5>{0xF7, 0xD0, 0xD2, 0xB9, 0x37}[zufall() % 5]
                               : static_cast<uint8_t>(zufall() % 256 == 0 ? 0xF7 : zufall());
        for (int k = 0; k < 3 && anzahl > 0; ++k)
            Pflanzen(puffer, versatz + zufall() % anzahl, 55);
        const uint8_t* anfang = puffer.data() + versatz;
        std::vector<size_t> erwartet;
        // Starts up to anzahl - 1 count even though their bytes reach beyond anzahl; the extra six
        // bytes cover this comparison.
        for (size_t p = 0; p < anzahl; ++p)
            if (std::memcmp(anfang + p, "\xF7\xD0\xF7\xD2\xB9", 5) == 0)
                erwartet.push_back(p);
        std::vector<size_t> gefunden;
        // Positions come back relative to anfang. Comparing the vectors also demands ascending
        // order and no position reported twice.
        Suche::Stellen(anfang, anzahl, [&](size_t k) { gefunden.push_back(k); });
        ASSERT_EQ(gefunden, erwartet) << "Runde " << runde;
    }
}
