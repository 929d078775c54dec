// The companion on containers and on what holds the pattern without being a program: ZIP
// archives and js-dos bundles made with Info-ZIP's zip and Python's zipfile from the programs of
// the fixtures, a floppy image made with mkfs.fat and mtools, random bytes, and a program whose
// routine lies outside the code it loads.
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "befehle.h"
#include "begleiter_texte.h"
#include "behaelter_scan.h"
#include "dateinamen.h"
#include "korrektur.h"
#include "testhilfen.h"
#include "unix_befehl.h"
#include "zip.h"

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
    // The files the archives are made of, in quelle/: the vulnerable program twice (once in a
    // folder), a text, a js-dos bundle's settings and an LZEXE-packed program; false when one
    // is missing.
    bool Quelle() {
        if (!Werkzeuge())
            return false;
        const std::string lzexe = Fixturen("lzexe") + "/LODERUN.EXE";
        std::error_code fehler;
        if (!std::filesystem::exists(Weg(lzexe), fehler))
            return Fehlt = "../shared/fixtures/lzexe/LODERUN.EXE is missing", false;
        std::filesystem::create_directories(Weg(Pfad("quelle/SPIELE")));
        std::filesystem::create_directories(Weg(Pfad("quelle/.jsdos")));
        DateiSchreiben(Pfad("quelle/PROG.EXE"), Programm);
        DateiSchreiben(Pfad("quelle/SPIELE/PROG.EXE"), Programm);
        DateiSchreiben(Pfad("quelle/LIES.TXT"), TBytes{'S', 'p', 'i', 'e', 'l', '\r', '\n'});
        DateiSchreiben(Pfad("quelle/.jsdos/dosbox.conf"), TBytes{'[', 'c', 'p', 'u', ']', '\n'});
        DateiSchreiben(Pfad("quelle/LODERUN.EXE"), DateiLesen(lzexe));
        return true;
    }
    std::map<std::string, TBytes> Baum() const { return DateienUnter(Ordner); }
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
// named with the reason. A dry run writes nothing.
TEST_F(CliBehaelter, ScanLiestJedesMitgliedEinesArchivs) {
    if (!Quelle())
        GTEST_SKIP() << Fehlt;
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

    // A dry run writes nothing, and says what would be written; an archive with nothing to
    // correct is skipped.
    DateiSchreiben(Pfad("NUR.ZIP"), DateiLesen(Pfad("WEIT.ZIP")));
    ASSERT_EQ(Befehl("rm NUR.ZIP && echo Text > T.TXT && zip -q NUR.ZIP T.TXT && rm T.TXT"), 0);
    EXPECT_EQ(Lauf({"correct", Pfad("NUR.ZIP")}), Erledigt);
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              Pfad("NUR.ZIP") +
                  u8": übersprungen: ZIP-Archiv mit 1 Mitglied, darin nichts zu korrigieren");
    EXPECT_EQ(Lauf({"correct", "--dry-run", Pfad("A9.ZIP")}), Erledigt);
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              Pfad("A9.ZIP") +
                  u8": ZIP-Archiv würde neu geschrieben werden (2 Mitglieder), "
                  u8"altes Archiv würde als " +
                  Pfad("A9.ZIP_") + " gesichert");
    EXPECT_NE(Ausgabe.find(Pfad("A9.ZIP") + s +
                           u8"SPIELE/PROG.EXE: würde zeitgenau korrigiert werden: Divisor von 55 "
                           u8"auf 1650, Warteroutine mit Faktor 30\n"),
              std::string::npos)
        << Ausgabe;
    // Counted in the members' lines.
    EXPECT_NE(Ausgabe.find(u8"; 2 würden korrigiert werden, 0 nicht erledigt\n"), std::string::npos)
        << Ausgabe;
    EXPECT_EQ(Lauf({"unpack", Pfad("A9.ZIP")}), Erledigt);
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              Pfad("A9.ZIP") +
                  u8": übersprungen: ZIP-Archiv mit 3 Mitgliedern, darin nichts zu entpacken");
    EXPECT_EQ(Lauf({"correct", "--dry-run", "-r", Ordner}), NichtAllesErledigt); // unreadable
    EXPECT_EQ(Lauf({"correct", "--dry-run", "--unpack", "-r", Ordner}), NichtAllesErledigt);
    const auto nachher = Baum();
    ASSERT_EQ(nachher.size(), vorher.size() + 1); // NUR.ZIP
    for (const auto& [name, bytes] : vorher)
        EXPECT_TRUE(GleicheBytes(nachher.at(name), bytes)) << name;
}

namespace {

struct TKorrekturfall {
    const char* name;
    std::string bauen;                   // the command in the test's folder
    std::vector<std::string> aufruf;     // the command's options before the path
    std::vector<std::string> mitglieder; // the members changed, as a loose program would be
    int code;
    std::string zeile; // the archive's line after its path
};

// The raw bytes of each member (local header to the end of its data) and its method.
std::map<std::string, std::pair<uint16_t, TBytes>> Rohmitglieder(const TBytes& archiv) {
    std::map<std::string, std::pair<uint16_t, TBytes>> roh;
    const Zip::TLesen z = Zip::Lesen(archiv.data(), archiv.size());
    for (const Zip::TMitglied& m : z.Archiv.Mitglieder)
        roh[m.Name] = {m.Methode, TBytes(archiv.begin() + static_cast<ptrdiff_t>(m.Kopf),
                                         archiv.begin() + static_cast<ptrdiff_t>(m.Ende))};
    return roh;
}

} // namespace

// correct and unpack of an archive: the member programs corrected as they would be outside, in
// a new archive that unzip tests clean, every other member's raw bytes as they were, stored
// stored and deflated deflated; the old archive the backup, which restore puts back byte for
// byte.
TEST_F(CliBehaelter, EinArchivWirdNeuGeschriebenUndGehtZurueck) {
    if (!Quelle())
        GTEST_SKIP() << Fehlt;
    if (UnixBefehl("command -v unzip >/dev/null") != 0)
        GTEST_SKIP() << "unzip missing";
    const std::string lzexe = Fixturen("lzexe") + "/LODERUN.EXE";
    std::error_code fehlt;
    std::filesystem::create_directories(Weg(Pfad("lose")));
    const std::string py = std::string("python3 '") + XELQ_ZIP_BAUEN + "' ";
    const std::string s = MitgliedTrenner;
    const std::string zwei =
        "ZIP-Archiv neu geschrieben, 2 Mitglieder korrigiert, altes Archiv als ";
    const std::string eins = "ZIP-Archiv neu geschrieben, 1 Mitglied korrigiert, altes Archiv als ";
    // The stored member LIES.TXT's data changed: its CRC-32 no longer holds.
    const std::string crcLies =
        "cd .. && python3 -c \"d = bytearray(open('CRC2.ZIP', 'rb').read()); "
        "i = d.find(b'Spiel'); d[i] ^= 0x20; open('CRC2.ZIP', 'wb').write(d)\"";
    const std::vector<TKorrekturfall> faelle = {
        {"A0.ZIP",
         "cd quelle && zip -q -0 -r ../A0.ZIP PROG.EXE LIES.TXT SPIELE",
         {},
         {"PROG.EXE", "SPIELE/PROG.EXE"},
         Erledigt,
         zwei},
        {"A9.ZIP",
         "cd quelle && zip -q -9 -r ../A9.ZIP LIES.TXT SPIELE PROG.EXE",
         {},
         {"SPIELE/PROG.EXE", "PROG.EXE"},
         Erledigt,
         zwei},
        {"ZWEI.ZIP",
         "cd quelle && zip -q ../ZWEI.ZIP PROG.EXE LIES.TXT",
         {"--divisor", "440"},
         {"PROG.EXE"},
         Erledigt,
         eins},
        {"PY0.ZIP",
         py + "zipfile PY0.ZIP stored Kommentar quelle/PROG.EXE quelle/LIES.TXT",
         {},
         {"PROG.EXE"},
         Erledigt,
         eins},
        {"PY8.ZIP",
         py + "zipfile PY8.ZIP deflated '' quelle/LIES.TXT quelle/PROG.EXE",
         {"--cycles", "3000000"},
         {"PROG.EXE"},
         Erledigt,
         eins},
        {"STROM.ZIP",
         py + "strom STROM.ZIP quelle/LIES.TXT quelle/PROG.EXE",
         {},
         {"PROG.EXE"},
         Erledigt,
         eins},
        {"OHNE.ZIP",
         py + "ohne-signatur OHNE.ZIP quelle/PROG.EXE quelle/LIES.TXT",
         {},
         {"PROG.EXE"},
         Erledigt,
         eins},
        {"SPIEL.jsdos",
         "cd quelle && zip -q -r ../SPIEL.jsdos .jsdos PROG.EXE",
         {},
         {"PROG.EXE"},
         Erledigt,
         u8"js-dos-Paket neu geschrieben, 1 Mitglied korrigiert, altes Archiv als "},
        {"LZ.ZIP",
         "cd quelle && zip -q ../LZ.ZIP LODERUN.EXE LIES.TXT",
         {"--unpack"},
         {"LODERUN.EXE"},
         Erledigt,
         eins},
        // A member in an archive inside the archive is not corrected; the others are.
        {"AUSSEN.ZIP",
         "cd quelle && zip -q -0 INNEN.ZIP PROG.EXE && zip -q ../AUSSEN.ZIP INNEN.ZIP PROG.EXE "
         "&& rm INNEN.ZIP",
         {},
         {"PROG.EXE"},
         NichtAllesErledigt,
         eins},
        // A member whose CRC-32 is wrong is copied as it is: no program, no failure.
        {"CRC2.ZIP",
         "cd quelle && zip -q -0 ../CRC2.ZIP PROG.EXE LIES.TXT && " + crcLies,
         {},
         {"PROG.EXE"},
         Erledigt,
         eins},
    };
    for (const TKorrekturfall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(Befehl(f.bauen), 0) << f.bauen;
        const std::string pfad = Pfad(f.name);
        const TBytes vorher = DateiLesen(pfad);
        std::vector<std::string> aufruf = {"correct"};
        aufruf.insert(aufruf.end(), f.aufruf.begin(), f.aufruf.end());
        aufruf.push_back(pfad);
        EXPECT_EQ(Lauf(aufruf), f.code) << Ausgabe;
        EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
                  pfad + ": " + f.zeile + Pfad(std::string(f.name) + "_") + " gesichert");
        EXPECT_TRUE(GleicheBytes(DateiLesen(pfad + "_"), vorher));
        const TBytes nachher = DateiLesen(pfad);
        // The member with a wrong CRC-32 stays so: unzip tests the others.
        const bool crc = std::string(f.name) == "CRC2.ZIP";
        EXPECT_EQ(Befehl(std::string("unzip -tqq '") + f.name + "'" + (crc ? " PROG.EXE" : "")), 0);
        if (crc) {
            EXPECT_NE(Befehl("unzip -tqq CRC2.ZIP LIES.TXT >/dev/null"), 0);
        }
        // Each member changed is the program corrected outside with the same options; every
        // other member's raw bytes are as they were; each keeps its method.
        const auto alt = Rohmitglieder(vorher), neu = Rohmitglieder(nachher);
        ASSERT_EQ(alt.size(), neu.size());
        for (const auto& [name, roh] : alt) {
            SCOPED_TRACE(name);
            ASSERT_EQ(neu.count(name), 1u);
            EXPECT_EQ(neu.at(name).first, roh.first);
            const bool geaendert =
                std::find(f.mitglieder.begin(), f.mitglieder.end(), name) != f.mitglieder.end();
            if (!geaendert) {
                EXPECT_TRUE(GleicheBytes(neu.at(name).second, roh.second));
                continue;
            }
            const std::string lose = Pfad("lose/" + name.substr(name.rfind('/') + 1));
            std::filesystem::remove(Weg(Sicherungsname(lose)), fehlt);
            ASSERT_EQ(Befehl("unzip -p '" + std::string(f.name) + "_' '" + name + "' > lose/" +
                             name.substr(name.rfind('/') + 1)),
                      0);
            std::vector<std::string> korrektur = aufruf;
            korrektur.back() = lose;
            ASSERT_EQ(Lauf(korrektur), Erledigt) << Ausgabe;
            ASSERT_EQ(Befehl("unzip -p '" + std::string(f.name) + "' '" + name + "' > lose/HERAUS"),
                      0);
            EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("lose/HERAUS")), DateiLesen(lose)));
            EXPECT_FALSE(GleicheBytes(DateiLesen(lose), DateiLesen(lose + "_")));
        }
        // scan names the backup; restore puts the old archive back byte for byte.
        EXPECT_EQ(Lauf({"scan", pfad + "_"}), Erledigt);
        EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')), pfad + "_: Sicherung von " + pfad);
        EXPECT_EQ(Lauf({"restore", pfad}), Erledigt) << Ausgabe;
        EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
                  pfad + ": wiederhergestellt aus " + pfad + "_");
        EXPECT_TRUE(GleicheBytes(DateiLesen(pfad), vorher));
        EXPECT_FALSE(std::filesystem::exists(Weg(pfad + "_"), fehlt));
    }
    // The lines of the members, for people and for scripts.
    EXPECT_EQ(Lauf({"correct", Pfad("AUSSEN.ZIP")}), NichtAllesErledigt);
    EXPECT_NE(Ausgabe.find(Pfad("AUSSEN.ZIP") + s + "INNEN.ZIP" + s +
                           u8"PROG.EXE: nicht korrigiert: Mitglied eines Archivs im Archiv; erst "
                           u8"das innere Archiv herausnehmen\n"),
              std::string::npos)
        << Ausgabe;
    EXPECT_NE(Ausgabe.find(Pfad("AUSSEN.ZIP") + s +
                           "PROG.EXE: Programm zeitgenau korrigiert (Faktor 30, Divisor 1650)\n"),
              std::string::npos)
        << Ausgabe;
    EXPECT_NE(Ausgabe.find(
                  u8"Zusammenfassung: 4 Dateien, 2 anfällig, 0 bereits korrigiert, 0 andere Form, "
                  u8"0 gepackt, 0 mehrdeutig, 0 ohne Routine, 0 nicht lesbar, 0 Sicherungen, 2 "
                  u8"Archive, 3 in Archiven; 1 korrigiert, 1 nicht erledigt\n"),
              std::string::npos)
        << Ausgabe;
    ASSERT_EQ(Lauf({"restore", Pfad("AUSSEN.ZIP")}), Erledigt) << Ausgabe;
    EXPECT_EQ(Lauf({"correct", "--json", Pfad("PY8.ZIP")}), Erledigt);
    std::istringstream zeilen(Ausgabe);
    std::vector<std::string> json;
    for (std::string zeile; std::getline(zeilen, zeile);)
        json.push_back(zeile);
    ASSERT_EQ(json.size(), 3u) << Ausgabe;
    EXPECT_NE(json[0].find("\"diagnosis\":\"archive\",\"container\":\"zip\",\"archive\":null,"),
              std::string::npos)
        << json[0];
    EXPECT_NE(json[0].find("\"action\":\"correct\","), std::string::npos) << json[0];
    EXPECT_NE(json[0].find("\"result\":\"corrected\","), std::string::npos) << json[0];
    EXPECT_NE(json[1].find("\"member\":\"LIES.TXT\","), std::string::npos) << json[1];
    EXPECT_NE(json[1].find("\"result\":\"skipped\","), std::string::npos) << json[1];
    EXPECT_NE(json[2].find("\"member\":\"PROG.EXE\","), std::string::npos) << json[2];
    EXPECT_NE(json[2].find("\"result\":\"corrected\",\"new_divisor\":1650,\"new_wait_form\":"
                           "\"exact\",\"new_factor\":30}"),
              std::string::npos)
        << json[2];
    ASSERT_EQ(Lauf({"restore", Pfad("PY8.ZIP")}), Erledigt) << Ausgabe;

    // unpack: the LZEXE member unpacked, the other as it was.
    const TBytes lz = DateiLesen(Pfad("LZ.ZIP"));
    EXPECT_EQ(Lauf({"unpack", Pfad("LZ.ZIP")}), Erledigt) << Ausgabe;
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              Pfad("LZ.ZIP") +
                  ": ZIP-Archiv neu geschrieben, 1 Mitglied entpackt, altes Archiv "
                  "als " +
                  Pfad("LZ.ZIP_") + " gesichert");
    EXPECT_EQ(Befehl("unzip -tqq LZ.ZIP"), 0);
    DateiSchreiben(Pfad("lose/LODERUN.EXE"), DateiLesen(lzexe));
    std::filesystem::remove(Weg(Pfad("lose/LODERUN_.EXE")), fehlt);
    ASSERT_EQ(Lauf({"unpack", Pfad("lose/LODERUN.EXE")}), Erledigt);
    ASSERT_EQ(Befehl("unzip -p LZ.ZIP LODERUN.EXE > lose/HERAUS"), 0);
    EXPECT_TRUE(
        GleicheBytes(DateiLesen(Pfad("lose/HERAUS")), DateiLesen(Pfad("lose/LODERUN.EXE"))));
    EXPECT_EQ(Lauf({"restore", Pfad("LZ.ZIP")}), Erledigt) << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("LZ.ZIP")), lz));
}

// Refused, with the reason and a failure, and nothing written: encrypted, split, cut short,
// directory and headers that disagree, offsets past the end, a member that claims 4 GB, a
// program member whose CRC-32 is wrong; and a pair whose archives differ otherwise is not
// taken back.
TEST_F(CliBehaelter, EinFremdesOderBeschaedigtesArchivWirdNichtAngeruehrt) {
    if (!Werkzeuge())
        GTEST_SKIP() << Fehlt;
    DateiSchreiben(Pfad("PROG.EXE"), Programm);
    DateiSchreiben(Pfad("LIES.TXT"), TBytes{'S', 'p', 'i', 'e', 'l', '\r', '\n'});
    const auto patch = [](const std::string& name, const std::string& was) {
        return "python3 -c \"import struct; d = bytearray(open('" + name +
               "', 'rb').read()); e = d.rfind(b'PK\\x05\\x06'); c = d.find(b'PK\\x01\\x02'); " +
               was + "; open('" + name + "', 'wb').write(d)\"";
    };
    const std::vector<TArchivfall> faelle = {
        {"GEHEIM.ZIP",
         "zip -q -P geheim GEHEIM.ZIP PROG.EXE",
         {u8"übersprungen: nicht lesbar: ZIP-Archiv abgelehnt: verschlüsseltes Mitglied PROG.EXE"},
         NichtAllesErledigt},
        {"KURZ.ZIP",
         "zip -q -0 GANZ.ZIP PROG.EXE && head -c 20000 GANZ.ZIP > KURZ.ZIP && rm GANZ.ZIP",
         {u8"übersprungen: nicht lesbar: beginnt als ZIP-Archiv, hat aber kein Verzeichnis am Ende "
          u8"(abgeschnitten)"},
         NichtAllesErledigt},
        // One part of a split archive, as zip -s writes it, with the spanning mark at its start.
        {"TEIL.ZIP", "zip -q -s 64k TEIL.ZIP PROG.EXE", {""}, NichtAllesErledigt},
        {"NAME.ZIP",
         "zip -q NAME.ZIP PROG.EXE && " + patch("NAME.ZIP", "d[30] = ord('Q')"),
         {""},
         NichtAllesErledigt},
        {"WEIT.ZIP",
         "zip -q WEIT.ZIP PROG.EXE && " +
             patch("WEIT.ZIP", "struct.pack_into('<I', d, c + 42, len(d) + 100)"),
         {""},
         NichtAllesErledigt},
        {"GROSS.ZIP",
         "zip -q GROSS.ZIP PROG.EXE && " +
             patch("GROSS.ZIP", "struct.pack_into('<I', d, c + 24, 0xFFFFFFF0)"),
         {""},
         NichtAllesErledigt},
        {"CRC.ZIP",
         "zip -q -0 CRC.ZIP PROG.EXE LIES.TXT && python3 -c \"d = bytearray(open('CRC.ZIP', "
         "'rb').read()); d[100] ^= 0xFF; open('CRC.ZIP', 'wb').write(d)\"",
         {""},
         NichtAllesErledigt},
    };
    for (const TArchivfall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(Befehl(f.bauen), 0) << f.bauen;
        const auto vorher = Baum();
        const std::string pfad = Pfad(f.name);
        for (const char* probe : {"--dry-run", "--unpack"}) {
            EXPECT_EQ(Lauf({"correct", probe, pfad}), f.code) << probe << Ausgabe;
            EXPECT_EQ(Baum(), vorher);
        }
        EXPECT_EQ(Lauf({"correct", pfad}), f.code) << Ausgabe;
        const std::string zeile = Ausgabe.substr(0, Ausgabe.find('\n'));
        if (!f.zeilen[0].empty()) {
            EXPECT_EQ(zeile, pfad + ": " + f.zeilen[0]);
        } else if (std::string(f.name) == "CRC.ZIP") {
            EXPECT_NE(Ausgabe.find(pfad + MitgliedTrenner + "PROG.EXE: " + u8"übersprungen: " +
                                   Anfaellig.substr(26) +
                                   u8" (CRC-32 des Mitglieds falsch), unverändert übernommen\n"),
                      std::string::npos)
                << Ausgabe;
        } else {
            EXPECT_EQ(
                zeile.rfind(pfad + u8": übersprungen: nicht lesbar: ZIP-Archiv abgelehnt: ", 0), 0u)
                << zeile;
        }
        EXPECT_EQ(Baum(), vorher);
        std::filesystem::remove(Weg(pfad));
    }
    // A backup that differs in more than members corrected is not taken back.
    ASSERT_EQ(Befehl("zip -q A.ZIP PROG.EXE LIES.TXT && zip -q -0 A.ZIP_ PROG.EXE LIES.TXT"), 0);
    const auto vorher = Baum();
    EXPECT_EQ(Lauf({"restore", Pfad("A.ZIP")}), NichtAllesErledigt);
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              Pfad("A.ZIP") + u8": abgelehnt: die Archive unterscheiden sich nicht nur in "
                              u8"Mitgliedern, die eine Korrektur änderte (Kopf verschieden: "
                              u8"PROG.EXE); nichts geändert")
        << Ausgabe;
    EXPECT_EQ(Baum(), vorher);
}

// What a killed correction of an archive leaves is cleaned up by restore: a new archive cut
// anywhere, or whole with the old archive under its backup name; a file of that name that is
// no beginning of the new archive stays.
TEST_F(CliBehaelter, EineUnterbrocheneKorrekturEinesArchivsWirdAufgeraeumt) {
    if (!Quelle())
        GTEST_SKIP() << Fehlt;
    ASSERT_EQ(Befehl("cd quelle && zip -q -9 -r ../A.ZIP LIES.TXT SPIELE PROG.EXE"), 0);
    const TBytes alt = DateiLesen(Pfad("A.ZIP"));
    ASSERT_EQ(Lauf({"correct", Pfad("A.ZIP")}), Erledigt) << Ausgabe;
    const TBytes neu = DateiLesen(Pfad("A.ZIP"));
    const std::string rest = Pfad("A.ZIP.xelq-0000abcd");
    for (const size_t laenge : {size_t{0}, size_t{10}, size_t{31}, size_t{200}, neu.size() / 2,
                                neu.size() - 1, neu.size()}) {
        SCOPED_TRACE(laenge);
        DateiSchreiben(Pfad("A.ZIP"), alt);
        std::filesystem::remove(Weg(Pfad("A.ZIP_")));
        DateiSchreiben(rest, TBytes(neu.begin(), neu.begin() + static_cast<ptrdiff_t>(laenge)));
        EXPECT_EQ(Lauf({"scan", rest}), Erledigt);
        EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
                  rest + ": unterbrochene Korrektur von " + Pfad("A.ZIP") +
                      u8": unvollständige neue Datei, »xelq-cli restore« räumt sie auf");
        EXPECT_EQ(Lauf({"restore", Pfad("A.ZIP")}), Erledigt) << Ausgabe;
        EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
                  Pfad("A.ZIP") +
                      u8": unterbrochene Korrektur aufgeräumt, Programm unverändert; "
                      u8"entfernt: " +
                      rest);
        EXPECT_EQ(Namen(), (std::vector<std::string>{"A.ZIP", "quelle"}));
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("A.ZIP")), alt));
    }
    // Killed after the old archive went to its backup name.
    std::filesystem::rename(Weg(Pfad("A.ZIP")), Weg(Pfad("A.ZIP_")));
    DateiSchreiben(rest, neu);
    EXPECT_EQ(Lauf({"restore", Pfad("A.ZIP")}), Erledigt) << Ausgabe;
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              Pfad("A.ZIP") + ": wiederhergestellt aus " + Pfad("A.ZIP_") +
                  " (nach einer unterbrochenen Korrektur); entfernt: " + rest);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("A.ZIP")), alt));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"A.ZIP", "quelle"}));
    // Not ours: the new archive with a byte changed past the first member it writes anew, and
    // another archive.
    TBytes fremd = neu;
    fremd[neu.size() / 2] ^= 0x55;
    ASSERT_EQ(Befehl("cd quelle && zip -q -0 ../B.ZIP LIES.TXT"), 0);
    for (const TBytes& inhalt : {fremd, DateiLesen(Pfad("B.ZIP"))}) {
        DateiSchreiben(rest, inhalt);
        EXPECT_EQ(Lauf({"restore", Pfad("A.ZIP")}), NichtAllesErledigt) << Ausgabe;
        EXPECT_TRUE(GleicheBytes(DateiLesen(rest), inhalt));
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("A.ZIP")), alt));
    }
}

// A js-dos bundle whose settings fix DOSBox's cycles is corrected for that machine, as
// --cycles would correct it; --count, --cycles or --divisor given, or cycles not fixed, as
// without the settings.
TEST_F(CliBehaelter, EinJsdosPaketWirdFuerSeinenTaktKorrigiert) {
    if (!Werkzeuge())
        GTEST_SKIP() << Fehlt;
    struct TTakt {
        std::string conf;
        std::vector<std::string> aufruf, lose; // the options for the bundle, and outside
        std::string zusatz;                    // after the archive's line
    };
    const std::string fest = u8"; für DOSBox mit cycles=fixed 3000000 aus .jsdos/dosbox.conf";
    const std::vector<TTakt> faelle = {
        {"[cpu]\r\ncore=normal\r\ncycles = fixed 3000000\r\n", {}, {"--cycles", "3000000"}, fest},
        {"[sdl]\ncycles=fixed 20000000\n[cpu]\n# cycles=max\nCycles=3000000\n",
         {},
         {"--cycles", "3000000"},
         fest},
        {"[cpu]\ncycles=fixed 3000000\n", {"--count", "400000"}, {"--count", "400000"}, ""},
        {"[cpu]\ncycles=fixed 3000000\n", {"--divisor", "440"}, {"--divisor", "440"}, ""},
        {"[cpu]\ncycles=auto\n", {}, {}, ""},
        {"[cpu]\ncycles=fixed 0\n", {}, {}, ""},
    };
    std::filesystem::create_directories(Weg(Pfad("quelle/.jsdos")));
    std::filesystem::create_directories(Weg(Pfad("lose")));
    DateiSchreiben(Pfad("quelle/PROG.EXE"), Programm);
    for (const TTakt& f : faelle) {
        SCOPED_TRACE(f.conf);
        DateiSchreiben(Pfad("quelle/.jsdos/dosbox.conf"), TBytes(f.conf.begin(), f.conf.end()));
        ASSERT_EQ(Befehl("rm -f S.jsdos S.jsdos_ && cd quelle && zip -q -r ../S.jsdos .jsdos "
                         "PROG.EXE"),
                  0);
        std::vector<std::string> aufruf = {"correct"};
        aufruf.insert(aufruf.end(), f.aufruf.begin(), f.aufruf.end());
        aufruf.push_back(Pfad("S.jsdos"));
        ASSERT_EQ(Lauf(aufruf), Erledigt) << Ausgabe;
        EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
                  Pfad("S.jsdos") +
                      u8": js-dos-Paket neu geschrieben, 1 Mitglied korrigiert, altes Archiv als " +
                      Pfad("S.jsdos_") + " gesichert" + f.zusatz);
        DateiSchreiben(Pfad("lose/PROG.EXE"), Programm);
        std::filesystem::remove(Weg(Pfad("lose/PROG_.EXE")));
        std::vector<std::string> lose = {"correct"};
        lose.insert(lose.end(), f.lose.begin(), f.lose.end());
        lose.push_back(Pfad("lose/PROG.EXE"));
        ASSERT_EQ(Lauf(lose), Erledigt) << Ausgabe;
        ASSERT_EQ(Befehl("unzip -p S.jsdos PROG.EXE > lose/HERAUS"), 0);
        EXPECT_TRUE(
            GleicheBytes(DateiLesen(Pfad("lose/HERAUS")), DateiLesen(Pfad("lose/PROG.EXE"))));
    }
}
