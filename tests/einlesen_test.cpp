/*
 * Checks how a program file is read into TProgrammBild in blocks of 10240 bytes and what the image
 * holds after success, refusal or failure. Most tests write a file into the temporary folder, read
 * it with Bild.Einlesen, and compare the filled slots, Laenge and the texts recorded in Anzeige.
 * Errors in reading, allocating and closing are set through the shared Fehlerinjektion() before
 * the call. Anzeige goes on collecting across reads, so a test that reads more than once clears it
 * before looking at its texts.
 */
#include <cstring>
#include <filesystem>

#include "engine_texte.h"
#include "exceptions.h"
#include "fehlerinjektion.h"
#include "programmbild.h"
#include "testhilfen.h"

namespace {

class Einlesen : public TempOrdnerTest {
protected:
    // Writes a file of that many filler bytes and reads it into the image.
    TBytes LiesDatei(size_t groesse) {
        TBytes inhalt = Fuellbytes(groesse);
        DateiSchreiben(Pfad("p.exe"), inhalt);
        EXPECT_TRUE(Bild.Einlesen(Pfad("p.exe"), Anzeige));
        return inhalt;
    }

    // The start text comes first, then one progress text per number: {10, 20} gives three texts.
    std::vector<std::string> Erwartet(std::initializer_list<int64_t> kilobyte) {
        std::vector<std::string> texte = {Texte::Einlesen};
        for (int64_t kb : kilobyte)
            texte.push_back(Fortschritt(Texte::EinlesenFortschritt, kb));
        return texte;
    }

    // BildSpeicher has to stay declared before Bild: members are initialised in this order, and
    // the reference is bound to the object it owns.
    std::unique_ptr<TProgrammBild> BildSpeicher = std::make_unique<TProgrammBild>();
    TProgrammBild& Bild = *BildSpeicher;
    TProtokoll Anzeige;
};

// The initializer_list does not own its numbers. They live as long as the table that is
// initialised in place with braces, so a copy must not outlive that table.
struct TLesefall {
    size_t groesse;
    std::initializer_list<int64_t> kilobyte; // one progress number per read
};

} // namespace

TEST_F(Einlesen, EinBlockJeLesungBisZurLeerenLesung) {
    // Reading goes on until a read yields nothing, and that read also takes a slot and reports
    // progress. 25000 bytes come as 10240, 10240, 4520 and 0, which makes 10, 20, 24 and 24 whole
    // kB.
    const TLesefall faelle[] = {
        {0, {0}},
        {1, {0, 0}},
        {10240, {10, 10}},
        {25000, {10, 20, 24, 24}},
    };
    for (const TLesefall& fall : faelle) {
        SCOPED_TRACE(fall.groesse);
        Anzeige = TProtokoll();
        const TBytes inhalt = LiesDatei(fall.groesse);
        const int32_t lesungen = static_cast<int32_t>(fall.kilobyte.size());
        EXPECT_EQ(Anzeige.Texte, Erwartet(fall.kilobyte));
        EXPECT_EQ(Anzeige.Verarbeitungen, lesungen);
        EXPECT_EQ(Bild.Laenge, static_cast<int32_t>(fall.groesse));
        EXPECT_EQ(BelegteSlots(Bild), lesungen);
        // ASSERT stops here on an empty slot, because the next loop dereferences them.
        for (int32_t b = 0; b < lesungen; ++b)
            ASSERT_NE(Bild.Puffer[b], nullptr);
        for (size_t p = 0; p < fall.groesse; ++p)
            ASSERT_EQ(Bild.Puffer[p / 10240][p % 10240], inhalt[p]) << p;
    }
}

TEST_F(Einlesen, VorschauKopiertDenAnfangDesFolgeblocks) {
    const TBytes inhalt = LiesDatei(25000);
    // Each block has six more bytes behind its 10240, holding the start of the next block: bytes
    // 10240 to 10245 for block 0, 20480 to 20485 for block 1.
    EXPECT_EQ(0, std::memcmp(Bild.Puffer[0].get() + 10240, &inhalt[10240], 6));
    EXPECT_EQ(0, std::memcmp(Bild.Puffer[1].get() + 10240, &inhalt[20480], 6));
}

TEST_F(Einlesen, ZweiteAuswertungGibtDieErsteFrei) {
    LiesDatei(25000);
    EXPECT_EQ(BelegteSlots(Bild), 4);
    LiesDatei(1);
    // One slot for the single byte and one for the empty read; the four of the first image are
    // gone.
    EXPECT_EQ(BelegteSlots(Bild), 2);
    EXPECT_EQ(Bild.Laenge, 1);

    // The release comes before the open: a missing file leaves nothing behind.
    LiesDatei(25000);
    Anzeige = TProtokoll();
    EXPECT_THROW(Bild.Einlesen(Pfad("fehlt.exe"), Anzeige), EInOutError);
    EXPECT_EQ(BelegteSlots(Bild), 0);
    EXPECT_EQ(Bild.Laenge, 0);
    EXPECT_EQ(Anzeige.Texte, std::vector<std::string>{Texte::Einlesen});
}

TEST_F(Einlesen, GroessteDateiFuelltAlleSlots) {
    DateiSchreiben(Pfad("p.exe"), {});
    // Growing the file by resizing avoids building its content in memory. 102400000 bytes are
    // 10000 full blocks, and the empty read takes slot 10001.
    std::filesystem::resize_file(Pfad("p.exe"), 102400000);
    ASSERT_TRUE(Bild.Einlesen(Pfad("p.exe"), Anzeige));
    EXPECT_EQ(BelegteSlots(Bild), 10001);
    EXPECT_EQ(Bild.Laenge, 102400000);
    EXPECT_EQ(Anzeige.Letzter(), Fortschritt(Texte::EinlesenFortschritt, 100000));
}

TEST_F(Einlesen, ZuGrosseDateiWirdVorDemLesenAbgelehnt) {
    LiesDatei(100);
    Bild.Anzahl = 1;
    DateiSchreiben(Pfad("gross.exe"), {});
    // One byte above the largest accepted size. The earlier image is released even though the new
    // file is refused.
    std::filesystem::resize_file(Pfad("gross.exe"), 102400001);
    Anzeige = TProtokoll();
    EXPECT_FALSE(Bild.Einlesen(Pfad("gross.exe"), Anzeige));
    EXPECT_EQ(Anzeige.Texte, (std::vector<std::string>{Texte::Einlesen, Texte::ZuGross}));
    EXPECT_EQ(BelegteSlots(Bild), 0);
    EXPECT_EQ(Bild.Laenge, 0);
    EXPECT_EQ(Anzeige.Verarbeitungen, 0);
}

TEST_F(Einlesen, LesefehlerLaesstDieBisherigenBloeckeStehen) {
    DateiSchreiben(Pfad("p.exe"), Fuellbytes(50000));
    Fehlerinjektion().Lesen.Bei = 3;
    Fehlerinjektion().Code = 23;
    EXPECT_THROW(Bild.Einlesen(Pfad("p.exe"), Anzeige), EInOutError);
    EXPECT_EQ(BelegteSlots(Bild), 3); // the block of the failed read stays
    // Two full reads count, 2 * 10240 = 20480, and the third adds nothing.
    EXPECT_EQ(Bild.Laenge, 20480);
    EXPECT_EQ(Anzeige.Texte, Erwartet({10, 20}));

    // The file was closed: it can be replaced at once, also on Windows.
    Fehlerinjektion() = {};
    DateiSchreiben(Pfad("p.exe"), Fuellbytes(10));
    LiesDatei(10);
}

TEST_F(Einlesen, ErsterLesefehlerZeigtNurDenAnfangstext) {
    DateiSchreiben(Pfad("p.exe"), Fuellbytes(500));
    Fehlerinjektion().Lesen.Bei = 1;
    Fehlerinjektion().Code = 23;
    EXPECT_THROW(Bild.Einlesen(Pfad("p.exe"), Anzeige), EInOutError);
    EXPECT_EQ(Anzeige.Texte, std::vector<std::string>{Texte::Einlesen});
    EXPECT_EQ(Bild.Laenge, 0);
}

TEST_F(Einlesen, SpeichermangelZaehltJedesGeleseneByte) {
    DateiSchreiben(Pfad("p.exe"), Fuellbytes(50000));
    Fehlerinjektion().Speicher.Bei = 3;
    try {
        Bild.Einlesen(Pfad("p.exe"), Anzeige);
        // Without this, a call that throws nothing would skip the catch block and its check
        // unnoticed.
        ADD_FAILURE() << "no failure";
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ(e.Message(), "Zu wenig Arbeitsspeicher");
    }
    // The third allocation fails, so unlike after a failed read there is no third slot.
    EXPECT_EQ(BelegteSlots(Bild), 2);
    EXPECT_EQ(Bild.Laenge, 20480);
}

TEST_F(Einlesen, SchliessfehlerNachVollstaendigemBild) {
    DateiSchreiben(Pfad("p.exe"), Fuellbytes(12000));
    Fehlerinjektion().Schliessen.Bei = 1;
    Fehlerinjektion().Code = 6;
    EXPECT_THROW(Bild.Einlesen(Pfad("p.exe"), Anzeige), EInOutError);
    EXPECT_EQ(Bild.Laenge, 12000);
    // Slots for 10240, 1760 and 0 bytes: closing fails after the image is complete, and the image
    // stays.
    EXPECT_EQ(BelegteSlots(Bild), 3);
}

TEST_F(Einlesen, FreigebenLeertAlleSlotsUndLaesstDieZahlen) {
    LiesDatei(25000);
    Bild.Anzahl = 1;
    Bild.Freigeben();
    EXPECT_EQ(BelegteSlots(Bild), 0);
    EXPECT_EQ(Bild.Laenge, 25000);
    EXPECT_EQ(Bild.Anzahl, 1);
}

TEST_F(Einlesen, BildAusDemSpeicherGleichtDemGelesenen) {
    for (size_t groesse : {size_t{0}, size_t{1}, size_t{10240}, size_t{10241}, size_t{25000}}) {
        SCOPED_TRACE(groesse);
        const TBytes inhalt = LiesDatei(groesse);
        auto ausSpeicher = std::make_unique<TProgrammBild>();
        TDateiKennung kennung;
        kennung.Nummer = 42;
        ausSpeicher->Uebernehmen(inhalt, kennung);
        EXPECT_EQ(ausSpeicher->Laenge, Bild.Laenge);
        EXPECT_EQ(BelegteSlots(*ausSpeicher), BelegteSlots(Bild));
        EXPECT_EQ(ausSpeicher->Kennung.Nummer, 42u);
        // The last slot belongs to the empty read and is left out. For 10241 bytes, block 0
        // compares 10241 bytes, one of them look-ahead, and block 1 compares 1.
        for (int32_t b = 0; b + 1 < BelegteSlots(Bild); ++b) {
            // The data the file has in the block, and the look-ahead where it copies file bytes.
            const size_t n = std::min<size_t>(10240 + 6, groesse - size_t(b) * 10240);
            EXPECT_EQ(0, std::memcmp(ausSpeicher->Puffer[b].get(), Bild.Puffer[b].get(), n)) << b;
        }
    }
}
