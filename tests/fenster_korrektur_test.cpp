// The correction through the window: the divisor text, the offer of "Korrigieren" and what
// lands on disk.
#include <cerrno>
#include <optional>

#include "dateinamen.h"
#include "engine_texte.h"
#include "fehlerinjektion.h"
#include "fenster_hilfen.h"
#include "korrektur.h"
#include "texte.h"

namespace {

class FensterKorrektur : public Fenster {
protected:
    // A fresh program with the routine once, analysed in the window.
    void Bereit(const std::string& name = "p.exe") {
        Datei = Programm(name);
        Original = DateiLesen(Datei);
        Sicherung = Sicherungsname(Datei);
        Analysieren(Datei);
        ASSERT_TRUE(F->Korrigier->Enabled());
    }

    void Korrigieren(const std::string& divisor) {
        Headless::Tippen(*F->Divisor, divisor);
        Headless::Klicken(*F->Korrigier);
    }

    TBytes Mit(uint8_t lo, uint8_t hi) const {
        TBytes b = Original;
        b[5005] = lo;
        b[5006] = hi;
        return b;
    }

    std::string Datei, Sicherung;
    TBytes Original;
};

enum class TUrteil { Geschrieben, Abgelehnt, KeineZahl };

struct TDivisorfall {
    const char* text;
    TUrteil urteil;
    uint8_t lo, hi;
};

} // namespace

TEST_F(FensterKorrektur, DivisortexteUndDieGeschriebenenBytes) {
    const TDivisorfall faelle[] = {
        {"220", TUrteil::Geschrieben, 0xDC, 0x00},
        {"55", TUrteil::Geschrieben, 0x37, 0x00},
        {"54", TUrteil::Abgelehnt, 0, 0},
        {"500", TUrteil::Geschrieben, 0xF4, 0x01},
        {"501", TUrteil::Geschrieben, 0xF5, 0x01},
        {"65535", TUrteil::Geschrieben, 0xFF, 0xFF},
        {"65536", TUrteil::Abgelehnt, 0, 0},
        {"65591", TUrteil::Geschrieben, 0x37, 0x00},
        {"-1", TUrteil::Geschrieben, 0xFF, 0xFF},
        {"0", TUrteil::Abgelehnt, 0, 0},
        {"  220", TUrteil::Geschrieben, 0xDC, 0x00},
        {"$DC", TUrteil::Geschrieben, 0xDC, 0x00},
        {"220 ", TUrteil::KeineZahl, 0, 0},
        {"", TUrteil::KeineZahl, 0, 0},
        {"abc", TUrteil::KeineZahl, 0, 0},
    };
    int n = 0;
    for (const TDivisorfall& fall : faelle) {
        SCOPED_TRACE(std::string("'") + fall.text + "'");
        Headless::Fehlerboxen().clear();
        Bereit("p" + std::to_string(++n) + ".exe");
        Korrigieren(fall.text);
        switch (fall.urteil) {
        case TUrteil::Geschrieben:
            EXPECT_TRUE(GleicheBytes(DateiLesen(Datei), Mit(fall.lo, fall.hi)));
            EXPECT_TRUE(GleicheBytes(DateiLesen(Sicherung), Original));
            EXPECT_EQ(F->ErgLabel->Caption(),
                      "Programm korrigiert, alte Programm-Datei als " + Sicherung + " gesichert");
            EXPECT_FALSE(F->Korrigier->Enabled());
            EXPECT_EQ(F->Bild.Laenge, 0);
            break;
        case TUrteil::Abgelehnt:
            EXPECT_EQ(F->ErgLabel->Caption(), u8"Unzulässiger Divisor");
            EXPECT_TRUE(F->Korrigier->Enabled());
            break;
        case TUrteil::KeineZahl:
            ASSERT_EQ(Headless::Fehlerboxen().size(), 1u);
            EXPECT_EQ(Headless::Fehlerboxen()[0].Text,
                      std::string("'") + fall.text + u8"' ist kein gültiger Integerwert.");
            EXPECT_EQ(F->ErgLabel->Caption(), "Aktueller Divisor ist 55");
            EXPECT_TRUE(F->Korrigier->Enabled());
            break;
        }
        if (fall.urteil != TUrteil::Geschrieben) {
            EXPECT_TRUE(GleicheBytes(DateiLesen(Datei), Original));
            EXPECT_FALSE(EintragVorhanden(Sicherung));
            EXPECT_EQ(F->Bild.Laenge, 30000);
        }
        EXPECT_TRUE(F->Auswertung->Enabled());
        EXPECT_EQ(F->Divisor->Text(), fall.text);
    }
}

TEST_F(FensterKorrektur, AbgelehnterDivisorDarfNachgebessertWerden) {
    Bereit();
    Korrigieren("54");
    ASSERT_TRUE(F->Korrigier->Enabled());
    Korrigieren("220");
    EXPECT_TRUE(GleicheBytes(DateiLesen(Datei), Mit(0xDC, 0x00)));
}

TEST_F(FensterKorrektur, JedeKorrekturBrauchtEineNeueAuswertung) {
    Bereit();
    Korrigieren("220");
    ASSERT_FALSE(F->Korrigier->Enabled());
    F->KorrigierClick(nullptr); // even a call past the button writes nothing
    EXPECT_TRUE(GleicheBytes(DateiLesen(Sicherung), Original));

    // The corrected program, analysed anew, shows its new divisor; its backup is taken now.
    Headless::Klicken(*F->Auswertung);
    EXPECT_EQ(F->ErgLabel->Caption(), "Aktueller Divisor ist 220");
    Korrigieren("300");
    EXPECT_EQ(F->ErgLabel->Caption(),
              "Sicherung " + Sicherung + u8" existiert bereits, nichts geändert");
    EXPECT_FALSE(F->Korrigier->Enabled());
    EXPECT_TRUE(GleicheBytes(DateiLesen(Datei), Mit(0xDC, 0x00)));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Sicherung), Original));
}

TEST_F(FensterKorrektur, FehlerBeimSchreibenLaesstDieDateienWieVorher) {
    Bereit();
    Fehlerinjektion().Schreiben.Bei = Fehlerinjektion().Schreiben.Anzahl + 2;
    Fehlerinjektion().Code = 29;
    Korrigieren("220");
    ASSERT_EQ(Headless::Fehlerboxen().size(), 1u);
    EXPECT_EQ(Headless::Fehlerboxen()[0].Text, "E/A-Fehler 29.");
    EXPECT_EQ(F->ErgLabel->Caption(), "Programm-Datei schreiben ... 0 kB");
    EXPECT_FALSE(F->Korrigier->Enabled());
    EXPECT_TRUE(F->Auswertung->Enabled());
    EXPECT_TRUE(GleicheBytes(DateiLesen(Datei), Original));
    EXPECT_FALSE(EintragVorhanden(Sicherung));
}

TEST_F(FensterKorrektur, LesefehlerVorDemVerschiebenZeigtDieFehlerbox) {
    // The disk fails while the program is read once more before the move: an input/output
    // failure, not a change, and nothing of the correction stays.
    Bereit();
    Fehlerinjektion().Lesen.Bei = Fehlerinjektion().Lesen.Anzahl + 1;
    Fehlerinjektion().Code = EIO;
    Korrigieren("220");
    ASSERT_EQ(Headless::Fehlerboxen().size(), 1u);
    EXPECT_EQ(Headless::Fehlerboxen()[0].Text, "E/A-Fehler 5.");
    EXPECT_EQ(F->ErgLabel->Caption(), "Programm-Datei schreiben ... 20 kB");
    EXPECT_FALSE(F->Korrigier->Enabled());
    EXPECT_TRUE(F->Auswertung->Enabled());
    EXPECT_TRUE(GleicheBytes(DateiLesen(Datei), Original));
    EXPECT_EQ(Namen(), std::vector<std::string>{"p.exe"});
}

TEST_F(FensterKorrektur, GeaenderteDateiWirdNichtAngeruehrt) {
    // The user reinstalled the game after the analysis.
    Bereit();
    const TBytes neu = Fuellbytes(30000, 5);
    DateiSchreiben(Datei + ".neu", neu);
    ASSERT_TRUE(DateiLoeschen(Datei));
    ASSERT_TRUE(DateiUmbenennen(Datei + ".neu", Datei));
    Korrigieren("220");
    EXPECT_EQ(F->ErgLabel->Caption(),
              u8"Programm-Datei wurde seit der Auswertung geändert, nichts geändert");
    EXPECT_FALSE(F->Korrigier->Enabled());
    EXPECT_TRUE(GleicheBytes(DateiLesen(Datei), neu));
    EXPECT_FALSE(EintragVorhanden(Sicherung));
    EXPECT_EQ(Namen(), std::vector<std::string>{"p.exe"});
    EXPECT_TRUE(Headless::Fehlerboxen().empty());
}

TEST_F(FensterKorrektur, SchliessenWaehrendEinerScheiterndenKorrekturWartetAufDieFehlerbox) {
    Bereit();
    std::vector<std::string> ablauf;
    BeimSchliessen([&] {
        ablauf.push_back(Headless::FehlerboxOffen() ? "geschlossen, Fehlerbox offen"
                                                    : "geschlossen");
    });
    Headless::Spaeter([&] { Headless::SchliessenAnfordern(*F); });
    Fehlerinjektion().Schreiben.Bei = Fehlerinjektion().Schreiben.Anzahl + 2;
    Fehlerinjektion().Code = 29;
    Korrigieren("220");
    ablauf.push_back(Headless::Fehlerboxen().size() == 1 ? "Fehlerbox gezeigt" : "keine Fehlerbox");
    Application->ProcessMessages();
    EXPECT_EQ(ablauf, (std::vector<std::string>{"Fehlerbox gezeigt", "geschlossen"}));
    EXPECT_TRUE(Application->Terminated);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Datei), Original));
}

TEST_F(FensterKorrektur, WaehrendDesSchreibensBleibtDasBild) {
    Bereit();
    int schliessungen = 0;
    BeimSchliessen([&] { ++schliessungen; });
    Headless::Eingabe([&] { // the user's input while the file is written
        EXPECT_FALSE(F->Auswertung->Enabled());
        EXPECT_FALSE(F->Korrigier->Enabled());
        EXPECT_FALSE(F->BitBtn3->Enabled());
        F->AuswertungClick(nullptr);
        F->KorrigierClick(nullptr);
        Headless::Tippen(*F->PName, "anders");
        Headless::SchliessenAnfordern(*F);
        EXPECT_EQ(schliessungen, 0);
    });
    Korrigieren("220");
    EXPECT_TRUE(GleicheBytes(DateiLesen(Datei), Mit(0xDC, 0x00)));
    EXPECT_EQ(F->PName->Text(), Datei);
    EXPECT_EQ(schliessungen, 0);
    Application->ProcessMessages();
    EXPECT_EQ(schliessungen, 1);
    EXPECT_TRUE(Application->Terminated);
}

TEST_F(FensterKorrektur, EineKurzeKorrekturAendertNurDasAngebot) {
    Bereit();
    Headless::Tippen(*F->Divisor, "220");
    Headless::Umschaltungen().clear();
    Headless::Klicken(*F->Korrigier);
    EXPECT_EQ(F->ErgLabel->Caption(),
              "Programm korrigiert, alte Programm-Datei als " + Sicherung + " gesichert");
    EXPECT_EQ(Headless::Umschaltungen(), std::vector<std::string>{"Korrigier aus"});
}
