// The companion on containers and on what holds the pattern without being a program: ZIP
// archives and js-dos bundles made with Info-ZIP's zip and Python's zipfile from the programs of
// the fixtures, a floppy image made with mkfs.fat and mtools, random bytes, and a program whose
// routine lies outside the code it loads.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "befehle.h"
#include "begleiter_texte.h"
#include "behaelter_scan.h"
#include "dateisystem.h"
#include "korrektur.h"
#include "testhilfen.h"
#include "unix_befehl.h"

namespace T = Texte::Cli;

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
    const bool werkzeuge =
        Werkzeuge() && UnixBefehl("(command -v mkfs.fat && command -v mcopy) >/dev/null") == 0;
    if (werkzeuge) {
        // A disk image is opened and its files judged (cli_abbild_test.cpp); one whose files
        // are unreadable to it stays bytes that are no program: a FAT32 volume.
        DateiSchreiben(Pfad("PROG.EXE"), Programm);
        ASSERT_EQ(Befehl("mkfs.fat -C -F 32 -n XELQ F.IMG 34000 >/dev/null && mcopy -i F.IMG "
                         "PROG.EXE :: && rm PROG.EXE"),
                  0);
        faelle.push_back({"F.IMG",
                          "kein DOS-Programm (Diskettenabbild), wird nicht korrigiert (FAT32 "
                          u8"wird nicht unterstützt)",
                          "not-a-program", "\"floppy-image\""});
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
    const std::string zahlen = werkzeuge ? "2 kein DOS-Programm, 1 nicht im geladenen Code"
                                         : "1 kein DOS-Programm, 1 nicht im geladenen Code";
    EXPECT_NE(Ausgabe.find(zahlen + "; 0 nicht erledigt\n"), std::string::npos) << Ausgabe;
    if (!werkzeuge)
        GTEST_SKIP() << "the disk image left out: "
                     << (Fehlt.empty() ? "no mkfs.fat or mcopy" : Fehlt);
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

namespace {

const std::string Anfaellig = u8"Aktueller Divisor ist 55; anfällig: teilt durch 55 mit DIV CX, "
                              u8"läuft auf schnellen Rechnern über; zeitgenau korrigierbar";

struct TArchivfall {
    const char* name;
    std::string bauen;               // the command in the test's folder
    std::vector<std::string> zeilen; // what follows the folder's path in scan's lines
    int code;
};

} // namespace

// scan reads every member of an archive, stored or deflated, as it reads a file, and names it
// ARCHIV::MITGLIED; archives in an archive are opened one level deep; what cannot be read is
// named with the reason. correct and unpack write nothing into an archive.
TEST_F(CliBehaelter, ScanLiestJedesMitgliedEinesArchivs) {
    if (!Werkzeuge())
        GTEST_SKIP() << Fehlt;
    const std::string lzexe = Fixturen("lzexe") + "/LODERUN.EXE";
    std::error_code fehlt;
    if (!std::filesystem::exists(Weg(lzexe), fehlt))
        GTEST_SKIP() << "../shared/fixtures/lzexe/LODERUN.EXE is missing";
    std::filesystem::create_directories(Weg(Pfad("quelle/SPIELE")));
    std::filesystem::create_directories(Weg(Pfad("quelle/.jsdos")));
    DateiSchreiben(Pfad("quelle/PROG.EXE"), Programm);
    DateiSchreiben(Pfad("quelle/SPIELE/PROG.EXE"), Programm);
    DateiSchreiben(Pfad("quelle/LIES.TXT"), TBytes{'S', 'p', 'i', 'e', 'l', '\r', '\n'});
    DateiSchreiben(Pfad("quelle/.jsdos/dosbox.conf"), TBytes{'[', 'c', 'p', 'u', ']', '\n'});
    DateiSchreiben(Pfad("quelle/LODERUN.EXE"), DateiLesen(lzexe));
    TBytes stub = Fuellbytes(600, 9);
    GanzesMzProgramm(stub);
    DateiSchreiben(Pfad("quelle/STUB.EXE"), stub);
    const std::string py = std::string("python3 '") + XELQ_ZIP_BAUEN + "' ";
    const std::string s = MitgliedTrenner;
    const std::vector<TArchivfall> faelle = {
        {"A0.ZIP",
         "cd quelle && zip -q -0 -r ../A0.ZIP PROG.EXE LIES.TXT SPIELE",
         {"A0.ZIP: ZIP-Archiv mit 3 Mitgliedern", "A0.ZIP" + s + "PROG.EXE: " + Anfaellig,
          "A0.ZIP" + s + "LIES.TXT: Routine nicht gefunden",
          "A0.ZIP" + s + "SPIELE/PROG.EXE: " + Anfaellig},
         Erledigt},
        {"A9.ZIP",
         "cd quelle && zip -q -9 -r ../A9.ZIP PROG.EXE LIES.TXT SPIELE",
         {"A9.ZIP: ZIP-Archiv mit 3 Mitgliedern", "A9.ZIP" + s + "PROG.EXE: " + Anfaellig,
          "A9.ZIP" + s + "LIES.TXT: Routine nicht gefunden",
          "A9.ZIP" + s + "SPIELE/PROG.EXE: " + Anfaellig},
         Erledigt},
        {"PY0.ZIP",
         py + "zipfile PY0.ZIP stored Kommentar quelle/PROG.EXE",
         {"PY0.ZIP: ZIP-Archiv mit 1 Mitglied", "PY0.ZIP" + s + "PROG.EXE: " + Anfaellig},
         Erledigt},
        {"PY8.ZIP",
         py + "zipfile PY8.ZIP deflated '' quelle/PROG.EXE",
         {"PY8.ZIP: ZIP-Archiv mit 1 Mitglied", "PY8.ZIP" + s + "PROG.EXE: " + Anfaellig},
         Erledigt},
        {"STROM.ZIP",
         py + "strom STROM.ZIP quelle/LIES.TXT quelle/PROG.EXE",
         {"STROM.ZIP: ZIP-Archiv mit 2 Mitgliedern",
          "STROM.ZIP" + s + "LIES.TXT: Routine nicht gefunden",
          "STROM.ZIP" + s + "PROG.EXE: " + Anfaellig},
         Erledigt},
        {"SPIEL.jsdos",
         "cd quelle && zip -q -r ../SPIEL.jsdos .jsdos PROG.EXE",
         {u8"SPIEL.jsdos: js-dos-Paket mit 2 Mitgliedern",
          "SPIEL.jsdos" + s + ".jsdos/dosbox.conf: Routine nicht gefunden",
          "SPIEL.jsdos" + s + "PROG.EXE: " + Anfaellig},
         Erledigt},
        {"LZ.ZIP",
         "cd quelle && zip -q ../LZ.ZIP LODERUN.EXE",
         {"LZ.ZIP: ZIP-Archiv mit 1 Mitglied",
          "LZ.ZIP" + s +
              u8"LODERUN.EXE: gepackt mit LZEXE 0.91; entpackt: Aktueller Divisor ist 55, "
              u8"anfällig (mit --unpack korrigierbar)"},
         Erledigt},
        {"AUSSEN.ZIP",
         "cd quelle && zip -q TIEF.ZIP PROG.EXE && zip -q -0 MITTE.ZIP TIEF.ZIP LIES.TXT && "
         "zip -q ../AUSSEN.ZIP MITTE.ZIP PROG.EXE && rm TIEF.ZIP MITTE.ZIP",
         {"AUSSEN.ZIP: ZIP-Archiv mit 2 Mitgliedern",
          "AUSSEN.ZIP" + s + "MITTE.ZIP: ZIP-Archiv mit 2 Mitgliedern",
          "AUSSEN.ZIP" + s + "MITTE.ZIP" + s +
              u8"TIEF.ZIP: ZIP-Archiv mit 1 Mitglied, in einem Archiv im Archiv nicht geöffnet",
          "AUSSEN.ZIP" + s + "MITTE.ZIP" + s + "LIES.TXT: Routine nicht gefunden",
          "AUSSEN.ZIP" + s + "PROG.EXE: " + Anfaellig},
         Erledigt},
        // An archive behind an MZ program, which extracts it: the program keeps its own line,
        // and the stored member's routine is not its code.
        {"SFX.EXE",
         "cd quelle && zip -q -0 S.ZIP PROG.EXE && cat STUB.EXE S.ZIP > ../SFX.EXE && rm S.ZIP"
         " && zip -q -A ../SFX.EXE",
         {"SFX.EXE: Aktueller Divisor ist 55; Routine nicht im geladenen Code des Programms "
          "(ZIP-Archiv), wird nicht korrigiert",
          "SFX.EXE" + s + "PROG.EXE: " + Anfaellig},
         Erledigt},
        // The stored member's bytes changed in the middle: its CRC-32 no longer holds.
        {"CRC.ZIP",
         "cd quelle && zip -q -0 ../CRC.ZIP PROG.EXE && cd .. && python3 -c \"import sys; "
         "d = bytearray(open('CRC.ZIP', 'rb').read()); d[100] ^= 0xFF; "
         "open('CRC.ZIP', 'wb').write(d)\"",
         {"CRC.ZIP: ZIP-Archiv mit 1 Mitglied",
          "CRC.ZIP" + s + "PROG.EXE: " + Anfaellig + " (CRC-32 des Mitglieds falsch)"},
         Erledigt},
        {"GEHEIM.ZIP",
         "cd quelle && zip -q -P geheim ../GEHEIM.ZIP PROG.EXE",
         {u8"GEHEIM.ZIP: nicht lesbar: ZIP-Archiv abgelehnt: verschlüsseltes Mitglied PROG.EXE"},
         NichtAllesErledigt},
        {"KURZ.ZIP",
         "cd quelle && zip -q -0 ../GANZ.ZIP PROG.EXE && cd .. && head -c 20000 GANZ.ZIP > "
         "KURZ.ZIP && rm GANZ.ZIP",
         {"KURZ.ZIP: nicht lesbar: beginnt als ZIP-Archiv, hat aber kein Verzeichnis am Ende "
          "(abgeschnitten)"},
         NichtAllesErledigt},
        // The end record's offset of the directory points past the end.
        {"WEIT.ZIP",
         "cd quelle && zip -q ../WEIT.ZIP LIES.TXT && cd .. && python3 -c \"import struct; "
         "d = bytearray(open('WEIT.ZIP', 'rb').read()); e = d.rfind(b'PK\\x05\\x06'); "
         "struct.pack_into('<I', d, e + 16, len(d) + 100); open('WEIT.ZIP', 'wb').write(d)\"",
         {u8"WEIT.ZIP: nicht lesbar: ZIP-Archiv abgelehnt: Verzeichnis liegt außerhalb der "
          u8"Datei"},
         NichtAllesErledigt},
    };
    for (const TArchivfall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(Befehl(f.bauen), 0) << f.bauen;
        const std::string pfad = Pfad(f.name);
        const TBytes vorher = DateiLesen(pfad);
        EXPECT_EQ(Lauf({"scan", pfad}), f.code) << Ausgabe;
        // The folder's path as the system names it; a member's name keeps its '/'.
        const std::string ordner = Pfad("X").substr(0, Pfad("X").size() - 1);
        std::string soll;
        for (const std::string& zeile : f.zeilen)
            soll += ordner + zeile + "\n";
        EXPECT_EQ(Ausgabe.substr(0, Ausgabe.rfind("Zusammenfassung")), soll);
        EXPECT_TRUE(GleicheBytes(DateiLesen(pfad), vorher));
    }
    // Members count as entries, and are counted as members: thirteen files, nineteen members of
    // them, eleven archives (two inside others), three refused.
    std::filesystem::remove_all(Weg(Pfad("quelle")));
    const auto vorher = Baum();
    EXPECT_EQ(Lauf({"scan", "-r", Ordner}), NichtAllesErledigt);
    EXPECT_NE(Ausgabe.find(u8"Zusammenfassung: 32 Dateien, 11 anfällig, 0 bereits korrigiert, 0 "
                           u8"andere Form, 1 gepackt, 0 mehrdeutig, 5 ohne Routine, 3 nicht "
                           u8"lesbar, 0 Sicherungen, 1 nicht im geladenen Code, 11 Archive, 19 in "
                           u8"Archiven\n"),
              std::string::npos)
        << Ausgabe;

    // For scripts: the member's own fields, and the archive and its name in it.
    EXPECT_EQ(Lauf({"scan", "--json", Pfad("A9.ZIP")}), Erledigt);
    std::istringstream zeilen(Ausgabe);
    std::vector<std::string> json;
    for (std::string zeile; std::getline(zeilen, zeile);)
        json.push_back(zeile);
    ASSERT_EQ(json.size(), 4u) << Ausgabe;
    // As JSON writes it: a backslash of a Windows path doubled.
    std::string archiv;
    for (const char c : Pfad("A9.ZIP"))
        archiv += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_NE(json[0].find("\"diagnosis\":\"archive\",\"container\":\"zip\",\"archive\":null,"
                           "\"member\":null,"),
              std::string::npos)
        << json[0];
    EXPECT_NE(json[0].find("\"wait_form\":null,"), std::string::npos) << json[0];
    EXPECT_NE(json[3].find("\"path\":\"" + archiv + s +
                           "SPIELE/PROG.EXE\",\"size\":" + std::to_string(Programm.size()) + ","),
              std::string::npos)
        << json[3];
    EXPECT_NE(json[3].find("\"diagnosis\":\"vulnerable\",\"container\":null,\"archive\":\"" +
                           archiv + "\",\"member\":\"SPIELE/PROG.EXE\","),
              std::string::npos)
        << json[3];
    EXPECT_NE(json[3].find("\"wait_form\":\"original\","), std::string::npos) << json[3];

    // Nothing is written into an archive: correct names what a user can do, and counts an
    // archive with a vulnerable program in it as not done.
    DateiSchreiben(Pfad("NUR.ZIP"), DateiLesen(Pfad("WEIT.ZIP")));
    ASSERT_EQ(Befehl("rm NUR.ZIP && echo Text > T.TXT && zip -q NUR.ZIP T.TXT && rm T.TXT"), 0);
    const std::string selbst = T::ArchivSelbst.Utf8();
    EXPECT_EQ(Lauf({"correct", Pfad("NUR.ZIP")}), Erledigt);
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              Pfad("NUR.ZIP") + u8": übersprungen: ZIP-Archiv mit 1 Mitglied" + selbst);
    for (const char* probe : {"--dry-run", "--unpack"}) {
        EXPECT_EQ(Lauf({"correct", probe, Pfad("A9.ZIP")}), NichtAllesErledigt) << probe;
        EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
                  Pfad("A9.ZIP") +
                      u8": nicht korrigiert: ZIP-Archiv mit 3 Mitgliedern, darin 2 anfällige "
                      u8"Programme" +
                      selbst)
            << probe;
    }
    EXPECT_EQ(Lauf({"unpack", Pfad("LZ.ZIP")}), Erledigt);
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              Pfad("LZ.ZIP") + u8": übersprungen: ZIP-Archiv mit 1 Mitglied" + selbst);
    EXPECT_EQ(Lauf({"correct", "-r", Ordner}), NichtAllesErledigt);
    EXPECT_EQ(Lauf({"unpack", "-r", Ordner}), NichtAllesErledigt); // the unreadable ones
    const auto nachher = Baum();
    ASSERT_EQ(nachher.size(), vorher.size() + 1); // NUR.ZIP
    for (const auto& [name, bytes] : vorher)
        EXPECT_TRUE(GleicheBytes(nachher.at(name), bytes)) << name;
}
