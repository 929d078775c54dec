#include <cerrno>
#include <filesystem>

#include "dateinamen.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "fehlerinjektion.h"
#include "korrektur.h"
#include "neue_datei.h"
#include "programmbild.h"
#include "testhilfen.h"
#ifdef _WIN32
#include "wine/festhalten.h"
#endif

namespace fs = std::filesystem;

namespace {

class Korrektur : public TempOrdnerTest {
protected:
    // Writes the program file, analyses it, and expects exactly one place.
    void Vorbereiten(size_t groesse, size_t stelle, const std::string& name = "p.exe") {
        Original = Fuellbytes(groesse);
        Pflanzen(Original, stelle, 55);
        Programm = Pfad(name);
        Sicherung = Sicherungsname(Programm);
        DateiSchreiben(Programm, Original);
        ASSERT_TRUE(Bild.Einlesen(Programm, Anzeige));
        Bild.Durchsuchen(Anzeige);
        ASSERT_EQ(Bild.Anzahl, 1);
        Anzeige = TProtokoll();
        Stelle = stelle;
    }

    TBytes Korrigiert(uint16_t divisor) const {
        TBytes erwartet = Original;
        erwartet[Stelle + 5] = static_cast<uint8_t>(divisor & 0xFF);
        erwartet[Stelle + 6] = static_cast<uint8_t>(divisor >> 8);
        return erwartet;
    }

    // The folder holds the program, unchanged, and nothing else of ours.
    void ErwarteUnveraendert() const {
        EXPECT_TRUE(GleicheBytes(DateiLesen(Programm), Original));
        EXPECT_FALSE(EintragVorhanden(Sicherung));
        EXPECT_EQ(NeueDateienVon(Programm), std::vector<std::string>{});
        EXPECT_EQ(Bild.Aufraeumung.Stand, TAufraeumung::TStand::Sauber);
    }

    std::string Geschrieben(int64_t kb) const { return Fortschritt(Texte::Schreiben, kb); }

    std::unique_ptr<TProgrammBild> BildSpeicher = std::make_unique<TProgrammBild>();
    TProgrammBild& Bild = *BildSpeicher;
    TProtokoll Anzeige;
    TBytes Original;
    std::string Programm, Sicherung;
    size_t Stelle = 0;
};

} // namespace

TEST(Sicherungsname, UnterstrichVorEinemEndendenExe) {
    const std::pair<const char*, const char*> faelle[] = {
        {"C:\\SPIEL\\PROG.EXE", "C:\\SPIEL\\PROG_.EXE"},
        {"c:\\spiel\\prog.exe", "c:\\spiel\\prog_.exe"},
        {"C:\\SPIEL\\PROG.Exe", "C:\\SPIEL\\PROG.Exe_"},
        {"C:\\SPIEL\\PROG.COM", "C:\\SPIEL\\PROG.COM_"},
        {"C:\\SPIEL\\PROG", "C:\\SPIEL\\PROG_"},
        {"C:\\SPIEL\\PROG.EXE.BAK", "C:\\SPIEL\\PROG.EXE.BAK_"},
        {"C:\\ALT.EXE\\PROG.EXE", "C:\\ALT.EXE\\PROG.EXE_"},
        {"C:\\ALT.exe\\PROG.EXE", "C:\\ALT.exe\\PROG_.EXE"},
        {"C:\\ALT.EXE\\prog.exe", "C:\\ALT.EXE\\prog.exe_"},
        {".EXE", "_.EXE"},
        {"", "_"},
    };
    for (const auto& [name, sicherung] : faelle)
        EXPECT_EQ(Sicherungsname(name), sicherung) << name;
}

TEST_F(Korrektur, DivisorLandetHinterDemMusterUndSonstBleibtJedesByte) {
    // Places whose divisor bytes lie in one block, across two, or wholly in the next.
    for (size_t stelle :
         {size_t{100}, size_t{10233}, size_t{10234}, size_t{10239}, size_t{2 * 10240 + 5000}}) {
        SCOPED_TRACE(stelle);
        Vorbereiten(40000, stelle);
        Bild.Eintragen(0x1234);
        if (stelle >= 10234 && stelle < 10240) {
            // The high byte lies in block 1; block 0's look-ahead keeps the byte as read.
            EXPECT_EQ(Bild.Puffer[1][stelle + 6 - 10240], 0x12);
            EXPECT_EQ(Bild.Puffer[0][stelle + 6], Original[stelle + 6]);
        }
        EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::Gesichert);
        EXPECT_TRUE(GleicheBytes(DateiLesen(Programm), Korrigiert(0x1234)));
        EXPECT_TRUE(GleicheBytes(DateiLesen(Sicherung), Original));
        ASSERT_TRUE(DateiLoeschen(Sicherung));
    }
}

TEST_F(Korrektur, FortschrittJeBlockUndSchlusstext) {
    const std::pair<size_t, std::vector<int64_t>> faelle[] = {
        {10240, {0}}, {10241, {0, 10}}, {25000, {0, 10, 20}}};
    for (const auto& [groesse, kilobyte] : faelle) {
        SCOPED_TRACE(groesse);
        Vorbereiten(groesse, 3);
        Bild.Eintragen(220);
        EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::Gesichert);
        std::vector<std::string> erwartet;
        for (int64_t kb : kilobyte)
            erwartet.push_back(Geschrieben(kb));
        erwartet.push_back("Programm korrigiert, alte Programm-Datei als " + Sicherung +
                           " gesichert");
        EXPECT_EQ(Anzeige.Texte, erwartet);
        // Once per block written, and once per read of the comparison before the move (the
        // same blocks and the final empty read).
        EXPECT_EQ(Anzeige.Verarbeitungen, 2 * static_cast<int>(kilobyte.size()) + 1);
        EXPECT_EQ(Bild.Laenge, 0);
        EXPECT_TRUE(GleicheBytes(DateiLesen(Programm), Korrigiert(220)));
        ASSERT_TRUE(DateiLoeschen(Sicherung));
    }
}

TEST_F(Korrektur, NichtVerschiebbaresProgrammGehtUnterDenSicherungsnamen) {
    Vorbereiten(25000, 20000);
    Bild.Eintragen(220);
    Fehlerinjektion().Umbenennen.Bei = 1; // the system refuses the move
    EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::Gespeichert);
    EXPECT_EQ(Anzeige.Letzter(), "Korrigieres Programm als " + Sicherung + " gespeichert");
    EXPECT_TRUE(GleicheBytes(DateiLesen(Programm), Original));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Sicherung), Korrigiert(220)));
}

TEST_F(Korrektur, VorhandeneSicherungWirdNieErsetzt) {
    Vorbereiten(25000, 20000);
    const TBytes alteSicherung = Fuellbytes(500, 3);
    DateiSchreiben(Sicherung, alteSicherung);
    Bild.Eintragen(220);
    EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::SicherungVorhanden);
    EXPECT_EQ(Anzeige.Texte, std::vector<std::string>{"Sicherung " + Sicherung +
                                                      u8" existiert bereits, nichts geändert"});
    EXPECT_TRUE(GleicheBytes(DateiLesen(Programm), Original));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Sicherung), alteSicherung));
}

TEST_F(Korrektur, InEinemZugGeschriebenWieBlockweise) {
    // The companion's write-back: the same bytes and texts, the last block's progress only,
    // the messages once for the write and once per block compared.
    const std::pair<size_t, int64_t> faelle[] = {{10240, 0}, {10241, 10}, {25000, 20}};
    for (const auto& [groesse, kilobyte] : faelle) {
        SCOPED_TRACE(groesse);
        Vorbereiten(groesse, 3);
        Bild.InEinemZug = true;
        Bild.Eintragen(220);
        EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::Gesichert);
        EXPECT_EQ(Anzeige.Texte,
                  (std::vector<std::string>{Geschrieben(kilobyte),
                                            "Programm korrigiert, alte Programm-Datei als " +
                                                Sicherung + " gesichert"}));
        EXPECT_EQ(Anzeige.Verarbeitungen, 1 + static_cast<int>(kilobyte / 10 + 1) + 1);
        EXPECT_EQ(Bild.Laenge, 0);
        EXPECT_TRUE(GleicheBytes(DateiLesen(Programm), Korrigiert(220)));
        ASSERT_TRUE(DateiLoeschen(Sicherung));
    }
}

TEST_F(Korrektur, KurzesSchreibenInEinemZugStelltDieDateienWiederHer) {
    Vorbereiten(25000, 20000);
    Bild.InEinemZug = true;
    Bild.Eintragen(220);
    Fehlerinjektion().SchreibenKurzBei = 2; // the second block
    EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::Kurzgeschrieben);
    EXPECT_EQ(Anzeige.Texte, std::vector<std::string>{"Fehler beim Schreiben !"});
    EXPECT_EQ(Bild.Laenge, 0);
    ErwarteUnveraendert();
}

TEST_F(Korrektur, KurzesSchreibenStelltDieDateienWiederHer) {
    Vorbereiten(25000, 20000);
    Bild.Eintragen(220);
    Fehlerinjektion().SchreibenKurzBei = 3; // the last block
    EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::Kurzgeschrieben);
    EXPECT_EQ(Anzeige.Texte, (std::vector<std::string>{Geschrieben(0), Geschrieben(10),
                                                       "Fehler beim Schreiben !"}));
    EXPECT_EQ(Bild.Laenge, 0);
    ErwarteUnveraendert();
}

TEST_F(Korrektur, SystemfehlerBeimSchreibenStelltDieDateienWiederHer) {
    Vorbereiten(25000, 20000);
    Bild.Eintragen(220);
    Fehlerinjektion().Schreiben.Bei = 2;
    Fehlerinjektion().Code = 29; // a write fault of the medium
    try {
        Bild.Zurueckschreiben(Programm, Anzeige);
        ADD_FAILURE() << "no failure";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "E/A-Fehler 29");
    }
    EXPECT_EQ(Anzeige.Texte, std::vector<std::string>{Geschrieben(0)});
    EXPECT_EQ(Bild.Laenge, 25000 - 10240); // the failed block is not counted
    ErwarteUnveraendert();
}

TEST_F(Korrektur, ErzeugenOderSchliessenScheitertOhneSpuren) {
    for (bool erzeugen : {true, false}) {
        SCOPED_TRACE(erzeugen ? "create" : "close");
        Vorbereiten(25000, 20000);
        Bild.Eintragen(220);
        Fehlerinjektion() = {};
        (erzeugen ? Fehlerinjektion().Erzeugen.Bei : Fehlerinjektion().Schliessen.Bei) = 1;
        Fehlerinjektion().Code = 5;
        EXPECT_THROW(Bild.Zurueckschreiben(Programm, Anzeige), EInOutError);
        EXPECT_EQ(Bild.Laenge, erzeugen ? 25000 : 0);
        ErwarteUnveraendert();
        Fehlerinjektion() = {};
    }
}

TEST_F(Korrektur, ScheiterndesAufraeumenSagtWoDasOriginalIst) {
    // The incomplete new file cannot be deleted: the program was never touched.
    Vorbereiten(25000, 20000);
    Bild.Eintragen(220);
    Fehlerinjektion().SchreibenKurzBei = 1;
    Fehlerinjektion().Loeschen.Bei = 1;
    Fehlerinjektion().Loeschen.Bis = 100;
    EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::Kurzgeschrieben);
    const std::vector<std::string> reste = NeueDateienVon(Programm);
    ASSERT_EQ(reste.size(), 1u);
    EXPECT_EQ(Bild.Aufraeumung.Stand, TAufraeumung::TStand::RestGeblieben);
    EXPECT_EQ(Bild.Aufraeumung.Rest, Pfad(reste[0]));
    EXPECT_EQ(Bild.Aufraeumung.Original, Programm);
    EXPECT_EQ(Anzeige.Letzter(),
              u8"Unvollständige Datei " + Pfad(reste[0]) +
                  u8" konnte nicht gelöscht werden, Original unverändert unter " + Programm);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Programm), Original));
    EXPECT_EQ(DateiLesen(Pfad(reste[0])).size(), 10239u);
    EXPECT_FALSE(EintragVorhanden(Sicherung));

    // The program moved to the backup name cannot go back: the status line names it.
    Vorbereiten(25000, 20000, "q.exe");
    Bild.Eintragen(220);
    Fehlerinjektion() = {};
    Fehlerinjektion().Umbenennen.Bei = 2; // the new file to the program's name
    Fehlerinjektion().Umbenennen.Bis = 100;
    EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::NichtAbgeschlossen);
    EXPECT_EQ(Anzeige.Letzter(),
              u8"Original liegt als " + Sicherung + u8" vor, Zurückbenennen fehlgeschlagen");
    EXPECT_EQ(Bild.Aufraeumung.Stand, TAufraeumung::TStand::OriginalVerschoben);
    EXPECT_EQ(Bild.Aufraeumung.Original, Sicherung);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Sicherung), Original));
    EXPECT_FALSE(EintragVorhanden(Programm));
    EXPECT_EQ(NeueDateienVon(Programm), std::vector<std::string>{});
}

TEST_F(Korrektur, EinKurzGehaltenesProgrammWirdAbgewartet) {
    // A virus scanner holds the new file or the program for a moment: a few tries later the
    // undo goes through.
    Vorbereiten(25000, 20000);
    Bild.Eintragen(220);
    Fehlerinjektion().SchreibenKurzBei = 2;
    Fehlerinjektion().Loeschen.Bei = 1;
    Fehlerinjektion().Loeschen.Bis = 2;
    EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::Kurzgeschrieben);
    EXPECT_EQ(Anzeige.Letzter(), "Fehler beim Schreiben !");
    ErwarteUnveraendert();

    Vorbereiten(25000, 20000, "q.exe");
    Bild.Eintragen(220);
    Fehlerinjektion() = {};
    Fehlerinjektion().Umbenennen.Bei = 2; // the new file to the program's name, and
    Fehlerinjektion().Umbenennen.Bis = 4; // the first two tries to move the program back
    EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::NichtAbgeschlossen);
    EXPECT_EQ(Anzeige.Letzter(), "Korrigiertes Programm konnte nicht gespeichert werden, nichts " +
                                     std::string(u8"geändert"));
    ErwarteUnveraendert();
}

TEST_F(Korrektur, NurDieAusgewerteteDateiWirdKorrigiert) {
    // Replaced, written to, or gone between the analysis and the correction: nothing is
    // moved, nothing written, and the status line says why.
    enum class TAenderung { Ersetzt, Beschrieben, Geloescht, WaehrendDesSchreibensErsetzt };
    for (TAenderung aenderung : {TAenderung::Ersetzt, TAenderung::Beschrieben,
                                 TAenderung::Geloescht, TAenderung::WaehrendDesSchreibensErsetzt}) {
        SCOPED_TRACE(static_cast<int>(aenderung));
        Vorbereiten(25000, 20000, "p" + std::to_string(static_cast<int>(aenderung)) + ".exe");
        Bild.Eintragen(220);
        TBytes jetzt = Fuellbytes(25000, 9);
        const auto ersetzen = [&] {
            DateiSchreiben(Programm + ".neu", jetzt);
            ASSERT_TRUE(DateiLoeschen(Programm));
            ASSERT_TRUE(DateiUmbenennen(Programm + ".neu", Programm));
        };
        switch (aenderung) {
        case TAenderung::Ersetzt:
            ersetzen();
            break;
        case TAenderung::Beschrieben:
            jetzt = Original;
            jetzt[7] ^= 1;
            jetzt.push_back(0); // in place, a byte longer
            DateiSchreiben(Programm, jetzt);
            break;
        case TAenderung::Geloescht:
            ASSERT_TRUE(DateiLoeschen(Programm));
            break;
        case TAenderung::WaehrendDesSchreibensErsetzt:
            Fehlerinjektion().AktionBeiSchreiben = Fehlerinjektion().Schreiben.Anzahl + 2;
            Fehlerinjektion().Aktion = ersetzen;
            break;
        }
        EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::Geaendert);
        EXPECT_EQ(Anzeige.Letzter(),
                  u8"Programm-Datei wurde seit der Auswertung geändert, nichts geändert");
        if (aenderung == TAenderung::Geloescht)
            EXPECT_FALSE(EintragVorhanden(Programm));
        else
            EXPECT_TRUE(GleicheBytes(DateiLesen(Programm), jetzt));
        EXPECT_FALSE(EintragVorhanden(Sicherung));
        EXPECT_EQ(NeueDateienVon(Programm), std::vector<std::string>{});
        Fehlerinjektion() = {};
    }
}

TEST_F(Korrektur, LesefehlerBeimVergleichVorDemVerschiebenIstEinEAFehler) {
    // A failing disk while the program is read once more: no change was seen, the failure is
    // the system's. Whichever read fails, nothing of the write-back stays.
#ifdef _WIN32
    const int code = 23; // ERROR_CRC
#else
    const int code = EIO;
#endif
    for (int lesung : {1, 2}) {
        SCOPED_TRACE(lesung);
        Vorbereiten(300000, 20000, "p" + std::to_string(lesung) + ".exe");
        Bild.Eintragen(220);
        Fehlerinjektion().Lesen.Bei = Fehlerinjektion().Lesen.Anzahl + lesung;
        Fehlerinjektion().Code = code;
        std::string meldung;
        int fehlercode = 0;
        try {
            Bild.Zurueckschreiben(Programm, Anzeige);
        } catch (const EInOutError& e) {
            meldung = e.Message();
            fehlercode = e.ErrorCode();
        }
        EXPECT_EQ(meldung, "E/A-Fehler " + std::to_string(code));
        EXPECT_EQ(fehlercode, code);
        EXPECT_EQ(Bild.Aufraeumung.Schritt, TAufraeumung::TSchritt::Nachlesen);
        EXPECT_EQ(Anzeige.Letzter(), Geschrieben(290));
        ErwarteUnveraendert();
        Fehlerinjektion() = {};
    }
}

TEST_F(Korrektur, VonEinemAnderenProgrammGehaltenesProgrammIstKeinGeaendertes) {
#ifdef _WIN32
    // Held open after the analysis and shared with nobody: reading it again fails with the
    // sharing violation, the code the analysis would have met.
    Vorbereiten(25000, 20000);
    Bild.Eintragen(220);
    TFestgehalten fremd(Programm);
    ASSERT_TRUE(fremd.Gehalten());
    std::string meldung;
    try {
        Bild.Zurueckschreiben(Programm, Anzeige);
    } catch (const EInOutError& e) {
        meldung = e.Message();
    }
    fremd.Loslassen();
    EXPECT_EQ(meldung, "E/A-Fehler 32");
    EXPECT_EQ(Anzeige.Letzter(), Geschrieben(20));
    ErwarteUnveraendert();
#else
    GTEST_SKIP() << "POSIX has no share modes that keep others from reading";
#endif
}

TEST_F(Korrektur, HaengenderLinkAlsSicherungsnameIstEineVorhandeneSicherung) {
    // Wine shows a dangling link as no file at all; the rename that replaces nothing meets it.
    Vorbereiten(25000, 20000);
    if (!VerknuepfungAnlegen("nirgends.exe", Sicherung))
        GTEST_SKIP() << "no symbolic link could be made here";
    Bild.Eintragen(220);
    EXPECT_EQ(Bild.Zurueckschreiben(Programm, Anzeige), TRueckschreibung::SicherungVorhanden);
    EXPECT_EQ(Anzeige.Letzter(),
              "Sicherung " + Sicherung + u8" existiert bereits, nichts geändert");
    EXPECT_TRUE(GleicheBytes(DateiLesen(Programm), Original));
    EXPECT_EQ(NeueDateienVon(Programm), std::vector<std::string>{});
    EXPECT_EQ(Bild.Aufraeumung.Stand, TAufraeumung::TStand::Sauber);
    // Still the link: Wine shows it as nothing, a file in its place it would show.
    EXPECT_TRUE(fs::is_symlink(Weg(Sicherung)) ||
                fs::symlink_status(Weg(Sicherung)).type() == fs::file_type::not_found)
        << "the link was replaced";
}

TEST_F(Korrektur, NeueDateiTraegtDenNamenDesProgramms) {
    EXPECT_EQ(NeuerDateiname("C:\\SPIEL\\PROG.EXE", 0x1a2b3c4d),
              "C:\\SPIEL\\PROG.EXE.xelq-1a2b3c4d");
    const std::pair<const char*, std::optional<std::string>> faelle[] = {
        {"C:\\SPIEL\\PROG.EXE.xelq-1a2b3c4d", "C:\\SPIEL\\PROG.EXE"},
        {"/a/b.xelq-00000000", "/a/b"},
        {"/a/b.xelq-1A2B3C4D", std::nullopt}, // not one of ours: ours are written in lower case
        {"/a/b.xelq-1a2b3c4", std::nullopt},
        {"/a/b.xelq-1a2b3c4dd", std::nullopt},
        {".xelq-1a2b3c4d", std::nullopt},
        {"/a/b.xelq_1a2b3c4d", std::nullopt},
    };
    for (const auto& [name, programm] : faelle)
        EXPECT_EQ(ProgrammDerNeuenDatei(name), programm) << name;
}
