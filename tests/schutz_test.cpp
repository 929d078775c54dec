// What a write-back refuses so that no program is moved out of its folder, misnamed or
// replaced by stale bytes: a name that is a symbolic link, a file changed since the analysis
// with its times put back, a rename that would replace an entry.
#include <filesystem>
#include <fstream>

#include "dateinamen.h"
#include "dateischicht.h"
#include "engine_texte.h"
#include "korrektur.h"
#include "programmbild.h"
#include "testhilfen.h"
#include "untypisierte_datei.h"

namespace fs = std::filesystem;

namespace {

class Schutz : public TempOrdnerTest {
protected:
    void SetUp() override {
        TempOrdnerTest::SetUp();
        Original = Fuellbytes(25000);
        Pflanzen(Original, 20000, 55);
    }

    // Reads and searches the program, and puts 220 into the image.
    void Auswerten(const std::string& pfad) {
        ASSERT_TRUE(Bild.Einlesen(pfad, Anzeige)) << Anzeige.Letzter();
        Bild.Durchsuchen(Anzeige);
        ASSERT_EQ(Bild.Anzahl, 1);
        Bild.Eintragen(220);
        Anzeige = TProtokoll();
    }

    // Puts the times of the analysis back, to the system's last digit.
    void ZeitZuruecksetzen(const std::string& pfad) {
        TDatei datei;
        datei.Oeffnen(pfad);
        datei.Uebernehmen(Bild.Kennung);
        datei.Schliessen();
    }

    std::vector<std::string> NamenIn(const std::string& ordner) const {
        std::vector<std::string> namen;
        for (const auto& e : fs::directory_iterator(Weg(Pfad(ordner))))
            namen.push_back(e.path().filename().u8string());
        std::sort(namen.begin(), namen.end());
        return namen;
    }

    // The status line refuses the link and names the file it leads to.
    void ErwarteVerknuepfungAuf(const std::string& ziel) const {
        const std::string anfang = Texte::Verknuepfung;
        const std::string ende = Texte::VerknuepfungEnde;
        const std::string& text = Anzeige.Letzter();
        ASSERT_GT(text.size(), anfang.size() + ende.size()) << text;
        EXPECT_EQ(text.substr(0, anfang.size()), anfang) << text;
        EXPECT_EQ(text.substr(text.size() - ende.size()), ende) << text;
        const std::string genannt =
            text.substr(anfang.size(), text.size() - anfang.size() - ende.size());
        TDateiKennung soll, ist;
        ASSERT_TRUE(KennungNachName(ziel, soll));
        ASSERT_TRUE(KennungNachName(genannt, ist)) << genannt;
        EXPECT_TRUE(ist.SelbeDatei(soll)) << genannt;
    }

    std::unique_ptr<TProgrammBild> BildSpeicher = std::make_unique<TProgrammBild>();
    TProgrammBild& Bild = *BildSpeicher;
    TProtokoll Anzeige;
    TBytes Original;
};

// games/PROG.EXE -> ../shared/REAL.EXE: the real program beside the link's folder.
class SchutzVerknuepfung : public Schutz {
protected:
    void SetUp() override {
        Schutz::SetUp();
        fs::create_directories(Weg(Pfad("games")));
        fs::create_directories(Weg(Pfad("shared")));
        Echt = Pfad("shared/REAL.EXE");
        Link = Pfad("games/PROG.EXE");
        DateiSchreiben(Echt, Original);
        if (!VerknuepfungAnlegen("../shared/REAL.EXE", Link))
            GTEST_SKIP() << "no symbolic links here";
    }

    void ErwarteNichtsBewegt() const {
        EXPECT_EQ(NamenIn("games"), std::vector<std::string>{"PROG.EXE"});
        EXPECT_EQ(NamenIn("shared"), std::vector<std::string>{"REAL.EXE"});
        std::string ziel;
        EXPECT_TRUE(IstVerknuepfung(Link, ziel)); // still the link, not a file in its place
        EXPECT_TRUE(GleicheBytes(DateiLesen(Echt), Original));
        EXPECT_TRUE(GleicheBytes(DateiLesen(Link), Original));
    }

    std::string Echt, Link;
};

} // namespace

TEST_F(SchutzVerknuepfung, WirdNichtEingelesenUndNenntDasZiel) {
    EXPECT_FALSE(Bild.Einlesen(Link, Anzeige));
    ErwarteVerknuepfungAuf(Echt);
    EXPECT_EQ(BelegteSlots(Bild), 0);
    ErwarteNichtsBewegt();
}

TEST_F(SchutzVerknuepfung, DieAuswertungDesZielsKorrigiertNichtDenLink) {
    // The link's target was analysed; the write-back is then asked for the link's name.
    Auswerten(Echt);
    EXPECT_EQ(Bild.Zurueckschreiben(Link, Anzeige), TRueckschreibung::Verknuepfung);
    ErwarteVerknuepfungAuf(Echt);
    ErwarteNichtsBewegt();
}

TEST_F(SchutzVerknuepfung, EinVerknuepfterOrdnerAufDemWegIstKeinLink) {
    // Through a linked folder the name still lies in the folder it names: the backup goes
    // beside the program.
    if (!VerknuepfungAnlegen("shared", Pfad("umweg")))
        GTEST_SKIP() << "no symbolic links here";
    const std::string programm = Pfad("umweg/REAL.EXE");
    std::string ziel;
    EXPECT_FALSE(IstVerknuepfung(programm, ziel));
    Auswerten(programm);
    EXPECT_EQ(Bild.Zurueckschreiben(programm, Anzeige), TRueckschreibung::Gesichert)
        << Anzeige.Letzter();
    EXPECT_EQ(NamenIn("shared"), (std::vector<std::string>{"REAL.EXE", "REAL_.EXE"}));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("shared/REAL_.EXE")), Original));
    EXPECT_EQ(NamenIn("games"), std::vector<std::string>{"PROG.EXE"});
}

TEST_F(Schutz, GeaenderterInhaltMitZurueckgesetzterZeitWirdErkannt) {
    // Bytes rewritten in place and the time put back, as copy tools and unpackers do: at the
    // first byte, in the middle of a block, in the last block, and the divisor itself (another
    // tool corrected it meanwhile).
    const std::pair<size_t, uint8_t> faelle[] = {
        {0, 0x4D}, {5000, 0x11}, {24999, 0x00}, {20005, 0xDC}};
    for (const auto& [stelle, wert] : faelle) {
        SCOPED_TRACE(stelle);
        const std::string programm = Pfad("p" + std::to_string(stelle) + ".exe");
        DateiSchreiben(programm, Original);
        Auswerten(programm);
        {
            std::fstream datei(Weg(programm), std::ios::in | std::ios::out | std::ios::binary);
            datei.seekp(static_cast<std::streamoff>(stelle));
            datei.put(static_cast<char>(wert == Original[stelle] ? wert ^ 1 : wert));
        }
        ZeitZuruecksetzen(programm);
        TBytes geaendert = DateiLesen(programm);
        // Identity, size and time all say "unchanged": only the content tells.
        TDateiKennung jetzt;
        ASSERT_TRUE(KennungNachName(programm, jetzt));
        ASSERT_TRUE(jetzt.Unveraendert(Bild.Kennung));

        EXPECT_EQ(Bild.Zurueckschreiben(programm, Anzeige), TRueckschreibung::Geaendert);
        EXPECT_EQ(Anzeige.Letzter(), Texte::SeitAuswertungGeaendert);
        EXPECT_TRUE(GleicheBytes(DateiLesen(programm), geaendert));
        EXPECT_FALSE(EintragVorhanden(Sicherungsname(programm)));
        EXPECT_EQ(NeueDateienVon(programm), std::vector<std::string>{});
    }
}

TEST_F(Schutz, UnveraendertesProgrammWirdNachDemVergleichKorrigiert) {
    const std::string programm = Pfad("p.exe");
    DateiSchreiben(programm, Original);
    Auswerten(programm);
    EXPECT_EQ(Bild.Zurueckschreiben(programm, Anzeige), TRueckschreibung::Gesichert);
    TBytes korrigiert = Original;
    korrigiert[20005] = 0xDC;
    EXPECT_TRUE(GleicheBytes(DateiLesen(programm), korrigiert));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Sicherungsname(programm)), Original));
}

TEST_F(Schutz, EinAusgepacktesBildWirdAmGepacktenInhaltGemessen) {
    // The image came from memory (an unpacked program); the file on disk is the packed one.
    const std::string programm = Pfad("g.exe");
    const TBytes gepackt = Fuellbytes(3000, 7);
    for (bool aendern : {false, true}) {
        SCOPED_TRACE(aendern);
        DateiSchreiben(programm, gepackt);
        TDateiKennung kennung;
        ASSERT_TRUE(KennungNachName(programm, kennung));
        Bild.Uebernehmen(Original, kennung);
        Bild.DateiInhaltMerken(gepackt.data(), gepackt.size());
        Bild.Durchsuchen(Anzeige);
        ASSERT_EQ(Bild.Anzahl, 1);
        Bild.Eintragen(220);
        TBytes stand = gepackt;
        if (aendern) {
            stand[1500] ^= 0x80;
            DateiSchreiben(programm, stand);
            ZeitZuruecksetzen(programm);
        }
        EXPECT_EQ(Bild.Zurueckschreiben(programm, Anzeige),
                  aendern ? TRueckschreibung::Geaendert : TRueckschreibung::Gesichert);
        if (aendern) {
            EXPECT_TRUE(GleicheBytes(DateiLesen(programm), stand));
            EXPECT_FALSE(EintragVorhanden(Sicherungsname(programm)));
        } else {
            EXPECT_TRUE(GleicheBytes(DateiLesen(Sicherungsname(programm)), gepackt));
            ASSERT_TRUE(DateiLoeschen(Sicherungsname(programm)));
        }
    }
}

TEST_F(Schutz, UmbenennenErsetztNieEinenEintrag) {
    // Also no dangling link, which a look before the rename would not see as a file.
    const std::string alt = Pfad("a.exe");
    const std::string belegt = Pfad("b.exe");
    const std::string haengend = Pfad("c.exe");
    DateiSchreiben(alt, Original);
    DateiSchreiben(belegt, Fuellbytes(10, 2));
    const bool link = VerknuepfungAnlegen("nirgends.exe", haengend);
    EXPECT_FALSE(DateiUmbenennen(alt, belegt));
    EXPECT_TRUE(GleicheBytes(DateiLesen(belegt), Fuellbytes(10, 2)));
    if (link) {
        EXPECT_FALSE(DateiUmbenennen(alt, haengend));
        EXPECT_TRUE(fs::is_symlink(Weg(haengend)) ||
                    fs::symlink_status(Weg(haengend)).type() == fs::file_type::not_found);
    }
    EXPECT_TRUE(GleicheBytes(DateiLesen(alt), Original));

    EXPECT_TRUE(DateiUmbenennen(alt, Pfad("d.exe")));
    EXPECT_FALSE(EintragVorhanden(alt));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("d.exe")), Original));
}

TEST(SystemName, WindowsNamenOhnePunktUndLeerzeichenAmEnde) {
#ifdef _WIN32
    const std::string ordner = SystemName(".");
    const std::pair<std::string, std::string> faelle[] = {
        {"PROG.EXE.", ordner + "\\PROG.EXE"},
        {"PLAIN.EXE ", ordner + "\\PLAIN.EXE"},
        {"PLAIN.EXE . .", ordner + "\\PLAIN.EXE"},
        {"C:\\SPIEL\\PROG.EXE", "C:\\SPIEL\\PROG.EXE"},
        {"C:/SPIEL/./PROG.EXE", "C:\\SPIEL\\PROG.EXE"},
        {"C:\\SPIEL.\\PROG.EXE..", "C:\\SPIEL\\PROG.EXE"},
    };
    for (const auto& [name, system] : faelle) {
        EXPECT_EQ(SystemName(name), system) << name;
        EXPECT_EQ(Sicherungsname(SystemName(name)).substr(system.size() - 4), "_.EXE") << name;
    }
    // Given relative, kept relative where it lies in or below the current folder.
    const std::pair<std::string, std::string> gegeben[] = {
        {"spiele/PROG.EXE.", "spiele\\PROG.EXE"},
        {"PLAIN.EXE ", "PLAIN.EXE"},
        {"spiele\\PROG.EXE", "spiele\\PROG.EXE"},
        {"C:\\SPIEL\\PROG.EXE.", "C:\\SPIEL\\PROG.EXE"},
        {"..\\PROG.EXE", SystemName("..\\PROG.EXE")},
    };
    for (const auto& [name, gemeint] : gegeben)
        EXPECT_EQ(GemeinterName(name), gemeint) << name;
#else
    // Dots and blanks at the end are part of a POSIX name.
    for (const char* name : {"PROG.EXE.", "PLAIN.EXE ", "a/./b/PROG.EXE"}) {
        EXPECT_EQ(SystemName(name), name);
        EXPECT_EQ(GemeinterName(name), name);
    }
#endif
}
