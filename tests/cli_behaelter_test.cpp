// The companion on what holds the pattern without being a program: ZIP archives and js-dos
// bundles made with Info-ZIP's zip and Python's zipfile from the programs of the fixtures,
// random bytes, and a program whose routine lies outside the code it loads.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "befehle.h"
#include "dateisystem.h"
#include "korrektur.h"
#include "testhilfen.h"
#include "unix_befehl.h"

namespace {

class CliBehaelter : public TempOrdnerTest {
protected:
    int Lauf(std::vector<std::string> argumente) {
        std::ostringstream aus, fehler;
        const int code = XelqCli(argumente, aus, fehler, 0);
        Ausgabe = aus.str();
        return code;
    }
    // A command in the test's folder.
    int Befehl(const std::string& befehl) {
        return UnixBefehl("cd '" + UnixPfad(Ordner) + "' && " + befehl);
    }
    // The fixture's vulnerable program and the tools to pack it; false when one is missing.
    bool Werkzeuge() {
        const std::string quelle = Fixturen("warten") + "/HTRUN.EXE";
        std::error_code fehler;
        if (!std::filesystem::exists(Weg(quelle), fehler))
            return Fehlt = "../shared/fixtures/warten/HTRUN.EXE is missing", false;
        if (UnixBefehl("(command -v zip && command -v python3) >/dev/null") != 0)
            return Fehlt = "zip or python3 missing", false;
        Programm = DateiLesen(quelle);
        return true;
    }
    // Every file below the folder with its bytes.
    std::map<std::string, TBytes> Baum() const {
        std::map<std::string, TBytes> baum;
        for (const auto& e : std::filesystem::recursive_directory_iterator(Weg(Ordner)))
            if (e.is_regular_file())
                baum[e.path().u8string()] = DateiLesen(e.path().u8string());
        return baum;
    }
    std::string Ausgabe;
    std::string Fehlt;
    TBytes Programm;
};

// Random bytes with the pattern, divisor 55 and DIV CX behind it: no program at all.
TBytes Zufallsbytes() {
    TBytes inhalt = Fuellbytes(3000, 5);
    inhalt[0] = 'X';
    Pflanzen(inhalt, 1000, 55);
    inhalt[1007] = 0xF7;
    inhalt[1008] = 0xF1;
    return inhalt;
}

// An MZ program whose header loads 512 bytes: the routine at 1000 lies behind its code.
TBytes HinterDemCode() {
    TBytes inhalt = Zufallsbytes();
    GanzesMzProgramm(inhalt);
    inhalt[2] = 0;
    inhalt[3] = 0;
    inhalt[4] = 1;
    inhalt[5] = 0;
    return inhalt;
}

struct TFall {
    const char* name;
    const char* zeile; // what follows "NAME: " in scan's line, and "übersprungen: " in correct's
    const char* diagnose;
    const char* behaelter;
};

} // namespace

TEST_F(CliBehaelter, NurEinProgrammWirdKorrigiert) {
    DateiSchreiben(Pfad("ROH.BIN"), Zufallsbytes());
    DateiSchreiben(Pfad("HINTEN.EXE"), HinterDemCode());
    std::vector<TFall> faelle = {
        {"ROH.BIN", "kein DOS-Programm, wird nicht korrigiert", "not-a-program", "null"},
        {"HINTEN.EXE", "Routine nicht im geladenen Code des Programms, wird nicht korrigiert",
         "not-in-code", "null"},
    };
    const bool werkzeuge = Werkzeuge();
    if (werkzeuge) {
        DateiSchreiben(Pfad("PROG.EXE"), Programm);
        std::filesystem::create_directories(Weg(Pfad(".jsdos")));
        DateiSchreiben(Pfad(".jsdos/dosbox.conf"), TBytes{'[', 'c', 'p', 'u', ']', '\n'});
        ASSERT_EQ(Befehl("zip -q -0 SPIEL.ZIP PROG.EXE && zip -q -0 -r SPIEL.jsdos .jsdos PROG.EXE"
                         " && python3 '" XELQ_ZIP_BAUEN "' zipfile PY.ZIP stored '' PROG.EXE"
                         " && rm -r PROG.EXE .jsdos"),
                  0);
        faelle.push_back({"SPIEL.ZIP", "kein DOS-Programm (ZIP-Archiv), wird nicht korrigiert",
                          "not-a-program", "\"zip\""});
        faelle.push_back({"PY.ZIP", "kein DOS-Programm (ZIP-Archiv), wird nicht korrigiert",
                          "not-a-program", "\"zip\""});
        faelle.push_back({"SPIEL.jsdos",
                          u8"kein DOS-Programm (js-dos-Paket), wird nicht korrigiert",
                          "not-a-program", "\"jsdos\""});
    }
    const auto vorher = Baum();
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string pfad = Pfad(f.name);
        EXPECT_EQ(Lauf({"scan", pfad}), Erledigt);
        EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
                  pfad + ": Aktueller Divisor ist 55; " + f.zeile);
        EXPECT_EQ(Lauf({"scan", "--json", pfad}), Erledigt);
        EXPECT_NE(Ausgabe.find(std::string(",\"diagnosis\":\"") + f.diagnose +
                               "\",\"container\":" + f.behaelter + ","),
                  std::string::npos)
            << Ausgabe;
        // Refused, nothing written, as any other file that is no vulnerable program: a skip.
        for (const char* probe : {"--dry-run", "--divisor"}) {
            std::vector<std::string> aufruf = {"correct", probe};
            if (std::string(probe) == "--divisor")
                aufruf.push_back("440");
            aufruf.push_back(pfad);
            EXPECT_EQ(Lauf(aufruf), Erledigt) << probe;
            EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')), pfad + u8": übersprungen: " + f.zeile)
                << probe;
        }
        EXPECT_EQ(Lauf({"correct", "--json", pfad}), Erledigt);
        EXPECT_NE(Ausgabe.find("\"result\":\"skipped\""), std::string::npos) << Ausgabe;
        EXPECT_EQ(Lauf({"unpack", pfad}), Erledigt);
    }
    EXPECT_EQ(Baum(), vorher);
    EXPECT_EQ(Lauf({"correct", "-r", Ordner}), Erledigt);
    EXPECT_EQ(Baum(), vorher);
    // Counted for what they are.
    const std::string zahlen = werkzeuge ? "4 kein DOS-Programm, 1 nicht im geladenen Code"
                                         : "1 kein DOS-Programm, 1 nicht im geladenen Code";
    EXPECT_NE(Ausgabe.find(zahlen + "; 0 nicht erledigt\n"), std::string::npos) << Ausgabe;
    if (!werkzeuge)
        GTEST_SKIP() << "archives left out: " << Fehlt;
}

// An archive corrected in place by an earlier version differs from its backup in the divisor
// alone: that pair is ours, and restore still takes it back.
TEST_F(CliBehaelter, EinFrueherKorrigiertesArchivGehtZurueck) {
    if (!Werkzeuge())
        GTEST_SKIP() << Fehlt;
    DateiSchreiben(Pfad("PROG.EXE"), Programm);
    ASSERT_EQ(Befehl("zip -q -0 SPIEL.ZIP PROG.EXE && rm PROG.EXE"), 0);
    const TBytes original = DateiLesen(Pfad("SPIEL.ZIP"));
    EXPECT_EQ(Lauf({"scan", "--json", Pfad("SPIEL.ZIP")}), Erledigt);
    const size_t an = Ausgabe.find("\"first_offset\":");
    ASSERT_NE(an, std::string::npos) << Ausgabe;
    const size_t stelle = std::stoul(Ausgabe.substr(an + 15));
    TBytes alt = original;
    alt[stelle + 5] = 220;
    DateiSchreiben(Pfad("SPIEL.ZIP"), alt);
    DateiSchreiben(Pfad("SPIEL.ZIP_"), original);
    EXPECT_EQ(Lauf({"scan", Pfad("SPIEL.ZIP_")}), Erledigt);
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              Pfad("SPIEL.ZIP_") + ": Sicherung von " + Pfad("SPIEL.ZIP"));
    EXPECT_EQ(Lauf({"restore", Pfad("SPIEL.ZIP")}), Erledigt) << Ausgabe;
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              Pfad("SPIEL.ZIP") + ": wiederhergestellt aus " + Pfad("SPIEL.ZIP_"));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("SPIEL.ZIP")), original));
    EXPECT_EQ(Namen(), std::vector<std::string>{"SPIEL.ZIP"});
}
