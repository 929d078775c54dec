// The command-line companion, run in the test's process on fixtures the tests build.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "befehle.h"
#include "dateinamen.h"
#include "exceptions.h"
#include "fehlerinjektion.h"
#include "fortschritt.h"
#include "korrektur.h"
#include "lz91_packer.h"
#include "ordner.h"
#include "packer.h"
#include "programmbild.h"
#include "strom.h"
#include "testhilfen.h"
#ifdef _WIN32
#include "wine/festhalten.h"
#endif

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

// One line of --json: a flat object of strings, numbers and null, read back.
std::map<std::string, std::string> JsonZeile(const std::string& zeile) {
    // One cursor, i, runs over the line; the helper below holds it by reference and moves it, so
    // the two take turns: the loop reads punctuation and bare values, the helper reads quoted
    // strings. Nothing nested is understood, since the first comma or brace ends a bare value.
    std::map<std::string, std::string> objekt;
    size_t i = 0;
    // Must be entered with i on the opening quote and leaves it one behind the closing quote. The
    // loop stops at nothing else, so the closing quote has to be there.
    const auto text = [&]() {
        std::string s;
        EXPECT_EQ(zeile[i], '"');
        for (++i; zeile[i] != '"'; ++i) {
            if (zeile[i] != '\\') {
                s += zeile[i];
                continue;
            }
            const char c = zeile[++i];
            if (c == 'u') {
                const auto wert =
                    static_cast<uint32_t>(std::stoul(zeile.substr(i + 1, 4), nullptr, 16));
                // This leaves i on the last hex digit; the loop's own step then goes on to the
                // next character.
                i += 4;
                // Control characters; the bytes of a name that is no UTF-8 as U+DC80 to U+DCFF,
                // which turn back into the bytes as Python's os.fsencode does.
                if (wert >= 0xDC80 && wert <= 0xDCFF)
                    s += static_cast<char>(wert & 0xFF);
                else if (wert < 0x20)
                    s += static_cast<char>(wert);
                else
                    ADD_FAILURE() << "unexpected escape " << wert;
            } else {
                s += c;
            }
        }
        ++i;
        return s;
    };
    EXPECT_EQ(zeile.front(), '{');
    EXPECT_EQ(zeile.back(), '}');
    // Behind the opening brace. The helper has to find a quote here, so an object {} skips the
    // loop altogether.
    i = 1;
    while (i < zeile.size() && zeile[i] != '}') {
        const std::string schluessel = text();
        EXPECT_EQ(zeile[i++], ':');
        if (zeile[i] == '"') {
            objekt[schluessel] = text();
        } else {
            // Numbers and null are kept as they are written, which is why the tests compare with
            // "3000" and "null". A key that is absent comes back as an empty string instead, so
            // null and missing stay apart.
            const size_t ende = zeile.find_first_of(",}", i);
            objekt[schluessel] = zeile.substr(i, ende - i);
            i = ende;
        }
        if (zeile[i] == ',')
            ++i;
    }
    return objekt;
}

// Standard input that brings the text in pieces of stueck bytes, as a pipe may.
TNamensliste::TLesen Eingabe(const std::string& text, size_t stueck) {
    auto rest = std::make_shared<std::string>(text);
    return [rest, stueck](char* ziel, size_t groesse, size_t& gelesen, std::string&) {
        gelesen = std::min({stueck, groesse, rest->size()});
        std::memcpy(ziel, rest->data(), gelesen);
        rest->erase(0, gelesen);
        return true;
    };
}

class Cli : public TempOrdnerTest {
protected:
    int Lauf(std::vector<std::string> argumente) {
        std::ostringstream aus, fehler;
        const int code = XelqCli(EinFaden(argumente), aus, fehler, 0);
        Ausgabe = aus.str();
        Fehler = fehler.str();
        return code;
    }
    // The objects of a --json run, by the file's name.
    std::map<std::string, std::map<std::string, std::string>> JsonNachName() const {
        std::map<std::string, std::map<std::string, std::string>> objekte;
        std::istringstream zeilen(Ausgabe);
        for (std::string zeile; std::getline(zeilen, zeile);) {
            auto objekt = JsonZeile(zeile);
            objekte[Weg(objekt["path"]).filename().u8string()] = objekt;
        }
        return objekte;
    }
    std::map<std::string, TBytes> Baum() const { return DateienUnter(Ordner); }
    std::string Ausgabe, Fehler;
};

// A packer's mark and the offset it is planted at. The mark is copied up to its terminating NUL,
// so it cannot contain a zero byte.
struct TPackfall {
    const char* name;
    size_t stelle;
    const char* marke;
};

} // namespace

// One file for each diagnosis that can be had without a packer, plus a path that does not exist.
// The first run checks the fields of the JSON objects, the second the text and its summary.
TEST_F(Cli, JedeDiagnoseUndIhreZeile) {
    DateiSchreiben(Pfad("ANFAELL.EXE"), Dosprogramm());
    DateiSchreiben(Pfad("KORR.EXE"), Dosprogramm(220));
    DateiSchreiben(Pfad("ANDERS.EXE"), Dosprogramm(55, false));
    // Two places make the routine ambiguous, so the file must be neither counted as vulnerable nor
    // offered for correction.
    TBytes zwei = Dosprogramm();
    Pflanzen(zwei, 2000, 55);
    DateiSchreiben(Pfad("ZWEI.EXE"), zwei);
    DateiSchreiben(Pfad("OHNE.EXE"), Fuellbytes(500));
    // A pair as a correction leaves it: the program with 220, and beside it the same bytes with 55
    // under the name with the underscore. The second holds the vulnerable divisor, yet has to be
    // reported as a backup.
    DateiSchreiben(Pfad("GESICHERT.EXE"), Dosprogramm(220));
    DateiSchreiben(Pfad("GESICHERT_.EXE"), Dosprogramm());

    // The missing path alone makes the run incomplete. A vulnerable program is a finding, not a
    // failure: the same folder scanned without that path ends as done further down.
    EXPECT_EQ(Lauf({"scan", "--json", "-r", Ordner, Pfad("FEHLT.EXE")}), NichtAllesErledigt);
    auto objekte = JsonNachName();
    const std::pair<const char*, const char*> erwartet[] = {
        {"ANFAELL.EXE", "vulnerable"}, {"KORR.EXE", "corrected"}, {"ANDERS.EXE", "other-form"},
        {"ZWEI.EXE", "several"},       {"OHNE.EXE", "not-found"}, {"GESICHERT_.EXE", "backup"},
        {"FEHLT.EXE", "unreadable"},
    };
    // Looking up a name with [] adds it when it is not there, so a file missing from the output
    // shows as an empty diagnosis rather than as a crash.
    for (const auto& [name, diagnose] : erwartet)
        EXPECT_EQ(objekte[name]["diagnosis"], diagnose) << name;
    EXPECT_EQ(objekte["ANFAELL.EXE"]["size"], "3000");
    EXPECT_EQ(objekte["ANFAELL.EXE"]["places"], "1");
    EXPECT_EQ(objekte["ANFAELL.EXE"]["first_offset"], "1000");
    EXPECT_EQ(objekte["ANFAELL.EXE"]["divisor"], "55");
    // JSON is UTF-8 on every platform.
    // The bare pattern is not the whole wait form: only its divisor can grow.
    EXPECT_EQ(objekte["ANFAELL.EXE"]["outcome"],
              u8"Aktueller Divisor ist 55; anfällig: teilt durch 55 mit DIV CX, läuft auf "
              u8"schnellen Rechnern über; nur der Divisor korrigierbar, Wartezeiten werden kürzer "
              u8"(Kalibrierung weicht ab)");
    EXPECT_EQ(objekte["ANFAELL.EXE"]["wait_form"], "not-recognised");
    EXPECT_EQ(objekte["OHNE.EXE"]["wait_form"], "null");
    EXPECT_EQ(objekte["KORR.EXE"]["divisor"], "220");
    EXPECT_EQ(objekte["ZWEI.EXE"]["places"], "2");
    EXPECT_EQ(objekte["FEHLT.EXE"]["outcome"], "nicht lesbar: Datei nicht gefunden");
    EXPECT_EQ(objekte["FEHLT.EXE"]["size"], "null");
    // The seven names of the table and GESICHERT.EXE. This catches an object too many; one too few
    // has already failed its own check above.
    EXPECT_EQ(objekte.size(), 8u);

    // The missing path is left out, so seven files remain: 1 vulnerable, 2 corrected (KORR and
    // GESICHERT), 1 other form, 1 ambiguous, 1 without the routine and 1 backup.
    EXPECT_EQ(Lauf({"scan", "-r", Ordner}), Erledigt);
    EXPECT_NE(Ausgabe.find(Pfad("ZWEI.EXE") + ": Routine nicht eindeutig erkannt (2 x gefunden); "
                                              "mehrdeutig, wird nicht korrigiert\n"),
              std::string::npos)
        << Ausgabe;
    // A scan reads only: no count of what was not done, and one backup is one.
    EXPECT_NE(Ausgabe.find(u8"Zusammenfassung: 7 Dateien, 1 anfällig, 2 bereits korrigiert, 1 "
                           "andere Form, 0 gepackt, 1 mehrdeutig, 1 ohne Routine, 0 nicht "
                           "lesbar, 1 Sicherung\n"),
              std::string::npos)
        << Ausgabe;
}

// Every fixture holds the correctable pattern at 1000 in plain sight. If a packer's mark went
// unnoticed, the correction would patch packed data, and the comparison of the folder before and
// after would show it.
TEST_F(Cli, GepackteProgrammeWerdenErkanntUndNichtAngeruehrt) {
    const TPackfall faelle[] = {
        {"LZ09.EXE", 0x1C, "LZ09"},           {"LZ91.EXE", 0x1C, "LZ91"},
        {"PKLITE.EXE", 0x1E, "PKLITE Copr."}, {"PKLITE2.EXE", 0x1E, "PKlite"},
        {"DIET.EXE", 0x1C, "diet"},           {"DIET2.EXE", 0x12, "\x9D\x89"},
        {"EXEPACK.EXE", 0x40 - 2, "RB"},      {"EXEPACK2.EXE", 0x60, "Packed file is corrupt"},
        {"UPX.EXE", 0x200, "UPX!"},
    };
    for (const TPackfall& fall : faelle) {
        TBytes inhalt = Dosprogramm();
        // Written over the finished program: marks in the header land among the zeros that
        // Dosprogramm left there, so no other packer's mark is near.
        std::copy(fall.marke, fall.marke + std::strlen(fall.marke), inhalt.begin() + fall.stelle);
        // This variant is told by two marks together, so the second one is planted as well.
        if (std::string(fall.name) == "DIET2.EXE")
            std::copy_n("dlz", 3, inhalt.begin() + 0x6C);
        // rfind from position 0 can match nowhere but at the start, which makes it a test for a
        // prefix; the tests below use it often in this way. One of the two marks ends exactly at
        // the program's start, at 0x3E and 0x3F before 0x40, the other lies behind it at 0x60.
        if (std::string(fall.name).rfind("EXEPACK", 0) == 0)
            inhalt[0x08] = 4; // the header is 4 paragraphs: execution starts at 0x40
        DateiSchreiben(Pfad(fall.name), inhalt);
    }
    // Taken after the last fixture is written and compared after the run, so a backup or an
    // unpacked file left behind would count as a change too.
    const auto vorher = Baum();
    // Passing over a packed program is the expected outcome of a walk, so the run still ends as
    // done.
    EXPECT_EQ(Lauf({"correct", "--json", "-r", Ordner}), Erledigt);
    auto objekte = JsonNachName();
    ASSERT_EQ(objekte.size(), std::size(faelle));
    for (const TPackfall& fall : faelle) {
        EXPECT_EQ(objekte[fall.name]["diagnosis"], "packed") << fall.name;
        EXPECT_EQ(objekte[fall.name]["action"], "skip") << fall.name;
    }
    // The mark alone is no LZEXE program: inside there is nothing to unpack.
    EXPECT_EQ(objekte["LZ91.EXE"]["outcome"],
              u8"übersprungen: gepackt mit LZEXE 0.91; LZEXE-Daten beschädigt: Programmkopf "
              u8"fehlerhaft");
    EXPECT_EQ(objekte["LZ91.EXE"]["packer"], "LZEXE");
    EXPECT_EQ(objekte["LZ91.EXE"]["divisor"], "null");
    EXPECT_EQ(objekte["UPX.EXE"]["outcome"],
              u8"übersprungen: gepackt mit UPX: die sichtbaren Bytes sind gepackte Daten, erst "
              u8"entpackt lässt es sich untersuchen (mit »upx -d«)");
    EXPECT_EQ(Baum(), vorher);

    // The pattern in the packed bytes is packed data, no divisor: the scan names none.
    EXPECT_EQ(Lauf({"scan", Pfad("PKLITE.EXE"), Pfad("UPX.EXE")}), Erledigt);
    EXPECT_EQ(Ausgabe.find("Divisor"), std::string::npos) << Ausgabe;
    EXPECT_NE(Ausgabe.find(Pfad("PKLITE.EXE") + ": gepackt mit PKLITE: die sichtbaren Bytes sind "
                                                "gepackte Daten"),
              std::string::npos)
        << Ausgabe;
    EXPECT_EQ(Lauf({"scan", "--json", Pfad("UPX.EXE")}), Erledigt);
    EXPECT_EQ(JsonNachName()["UPX.EXE"]["divisor"], "null");
    EXPECT_EQ(JsonNachName()["UPX.EXE"]["size"], "3000");
    EXPECT_EQ(JsonNachName()["UPX.EXE"]["unpacked_size"], "null");
}

TEST(Packer, MarkenInDenGehaltenenBytesGanzOderInDenFenstern) {
    // UPX! near the header and the start of execution, in a file held whole and in a reading
    // that kept only the header's 4096 bytes and the 1026 around the start: a mark counts
    // where it begins in the window asked for and its bytes are held. Where the start lies in
    // the header, the windows overlap.
    struct TFall {
        int64_t start, stelle;
        const char* ganz;
        const char* fenster;
    } const faelle[] = {
        {0x2000, 0x200, "UPX", "UPX"},
        {0x2000, 4092, "UPX", "UPX"},
        {0x2000, 4094, "UPX", ""},
        {0x2000, 4096, "", ""},
        {0x2000, 0x2000 + 1020, "UPX", "UPX"},
        {0x2000, 0x2000 + 1022, "UPX", ""},
        {0x2000, 0x2000 + 1024, "", ""},
        {0x200, 0x200 + 1020, "UPX", "UPX"},
        {0xE00, 0xE00 + 1000, "UPX", "UPX"},
        {0xE00, 4094, "UPX", "UPX"},
        {0xE00, 0xE00 + 1024, "", ""},
    };
    for (const TFall& fall : faelle) {
        TBytes inhalt(20000, 0);
        inhalt[0] = 'M';
        inhalt[1] = 'Z';
        inhalt[0x08] = static_cast<uint8_t>(fall.start / 16);
        inhalt[0x09] = static_cast<uint8_t>(fall.start / 16 >> 8);
        // What begins as the mark and is none, on the way to it.
        std::copy_n("UPX?", 4, inhalt.begin() + 0x150);
        std::copy_n("UP", 2, inhalt.begin() + fall.start + 10);
        std::copy_n("UPX!", 4, inhalt.begin() + fall.stelle);
        const TSpeicherQuelle ganz(inhalt.data(), inhalt.size());
        TStromsuche fenster;
        fenster.Fund.Groesse = static_cast<int64_t>(inhalt.size());
        fenster.Kopf.assign(inhalt.begin(), inhalt.begin() + KopfLaenge);
        fenster.StartVon = fall.start - StartDavor;
        fenster.Start.assign(inhalt.begin() + fenster.StartVon,
                             inhalt.begin() + fall.start + StartDanach);
        EXPECT_EQ(Packer(ganz), fall.ganz) << fall.start << " " << fall.stelle;
        EXPECT_EQ(Packer(fenster), fall.fenster) << fall.start << " " << fall.stelle;
    }
}

TEST_F(Cli, KorrigiertMitSicherungUndAchtetDieGrenzenDesDivisors) {
    const TBytes original = Dosprogramm();
    DateiSchreiben(Pfad("A.EXE"), original);
    const auto vorher = Baum();
    for (const char* falsch : {"54", "65536", "0", "abc", "", "-1", "$DC"}) {
        EXPECT_EQ(Lauf({"correct", "--divisor", falsch, Pfad("A.EXE")}), FalscherAufruf) << falsch;
        EXPECT_NE(Fehler.find("--divisor erwartet eine ganze Zahl von 55 bis 65535"),
                  std::string::npos);
        EXPECT_EQ(Ausgabe, "");
    }
    EXPECT_EQ(Lauf({"correct", "--divisor"}), FalscherAufruf);
    EXPECT_EQ(Lauf({"frobnicate", Ordner}), FalscherAufruf);
    EXPECT_EQ(Baum(), vorher);

    for (const auto& [text, lo, hi] : {std::tuple{"55", 0x37, 0x00}, {"65535", 0xFF, 0xFF}}) {
        DateiSchreiben(Pfad("A.EXE"), original);
        fs::remove(Pfad("A_.EXE"));
        EXPECT_EQ(Lauf({"correct", "--divisor=" + std::string(text), Pfad("A.EXE")}), Erledigt);
        TBytes erwartet = original;
        erwartet[1005] = static_cast<uint8_t>(lo);
        erwartet[1006] = static_cast<uint8_t>(hi);
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("A.EXE")), erwartet)) << text;
        if (lo == 0x37) {
            // 55 is taken, and is the divisor in place: nothing to write, no backup.
            EXPECT_FALSE(fs::exists(Pfad("A_.EXE")));
            EXPECT_NE(Ausgabe.find(Pfad("A.EXE") + ": Divisor ist bereits 55, nichts zu tun\n"),
                      std::string::npos)
                << Ausgabe;
            continue;
        }
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("A_.EXE")), original));
        // Why the waits get short.
        EXPECT_NE(Ausgabe.find(Pfad("A.EXE") + ": Programm korrigiert, alte Programm-Datei als " +
                               Pfad("A_.EXE") +
                               u8" gesichert; Wartezeiten werden 1191,5-mal kürzer: "
                               u8"Kalibrierung weicht ab\n"),
                  std::string::npos)
            << Ausgabe;
    }
    // A second correction finds the backup taken and replaces nothing.
    DateiSchreiben(Pfad("A.EXE"), original);
    EXPECT_EQ(Lauf({"correct", Pfad("A.EXE")}), NichtAllesErledigt);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("A.EXE")), original));
    EXPECT_NE(Ausgabe.find(u8"existiert bereits, nichts geändert"), std::string::npos);
}

TEST_F(Cli, ProbelaufAendertNichts) {
    DateiSchreiben(Pfad("A.EXE"), Dosprogramm());
    fs::create_directory(Pfad("sub"));
    DateiSchreiben(Pfad("sub/B.EXE"), Dosprogramm());
    DateiSchreiben(Pfad("sub/C.EXE"), Dosprogramm(300));
    const auto vorher = Baum();
    EXPECT_EQ(Lauf({"correct", "-r", "--dry-run", "--divisor", "300", Ordner}), Erledigt);
    EXPECT_EQ(Baum(), vorher);
    EXPECT_NE(Ausgabe.find(Pfad("sub/B.EXE") +
                           u8": würde korrigiert werden: Divisor von 55 auf 300, alte "
                           u8"Programm-Datei würde als " +
                           Pfad("sub/B_.EXE") +
                           u8" gesichert; Wartezeiten werden 5,5-mal kürzer: Kalibrierung weicht "
                           u8"ab\n"),
              std::string::npos)
        << Ausgabe;
    EXPECT_NE(Ausgabe.find(u8"; 2 würden korrigiert werden, 0 nicht erledigt\n"), std::string::npos)
        << Ausgabe;
    EXPECT_EQ(Lauf({"correct", "--dry-run", Pfad("A.EXE")}), Erledigt);
    EXPECT_NE(Ausgabe.find(u8"; 1 würde korrigiert werden, 0 nicht erledigt\n"), std::string::npos)
        << Ausgabe;
    EXPECT_EQ(Baum(), vorher);
}

// A restore moves the backup back over the program, so it must first be sure that the two belong
// together. One run takes a good pair, a pair whose backup was altered and a program without a
// backup.
TEST_F(Cli, WiederherstellenNurWennSichNurDerDivisorUnterscheidet) {
    const TBytes original = Dosprogramm();
    DateiSchreiben(Pfad("A.EXE"), original);
    DateiSchreiben(Pfad("B.EXE"), original);
    DateiSchreiben(Pfad("OHNE.EXE"), original);
    // An assertion that ends the test, since what follows needs both backups to exist.
    ASSERT_EQ(Lauf({"correct", Pfad("A.EXE"), Pfad("B.EXE")}), Erledigt);

    // B's backup differs in another byte too: refused, both stay.
    TBytes anders = original;
    // A header byte, far from the routine at 1000: no correction would have changed it, so the two
    // files can no longer be taken for one program before and after.
    anders[5] ^= 1;
    DateiSchreiben(Pfad("B_.EXE"), anders);
    // Kept before the restore, to prove that the refusal leaves the corrected program as it is and
    // does not merely keep the backup.
    const TBytes bKorrigiert = DateiLesen(Pfad("B.EXE"));
    // Each path is settled for itself: A goes back although B and OHNE are refused, and the two
    // refusals make the whole run incomplete.
    EXPECT_EQ(Lauf({"restore", Pfad("A.EXE"), Pfad("B.EXE"), Pfad("OHNE.EXE")}),
              NichtAllesErledigt);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("A.EXE")), original));
    EXPECT_FALSE(fs::exists(Pfad("A_.EXE")));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("B.EXE")), bKorrigiert));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("B_.EXE")), anders));
    EXPECT_NE(Ausgabe.find(Pfad("A.EXE") + ": wiederhergestellt aus " + Pfad("A_.EXE")),
              std::string::npos);
    EXPECT_NE(Ausgabe.find(Pfad("B.EXE") + ": abgelehnt: die Sicherung unterscheidet sich nicht "
                                           "nur im Divisor und in der Warteroutine"),
              std::string::npos);
    EXPECT_NE(
        Ausgabe.find(Pfad("OHNE.EXE") + ": abgelehnt: Sicherung " + Pfad("OHNE_.EXE") + " fehlt\n"),
        std::string::npos);

    // On a walk, programs that were never corrected are no failure.
    fs::remove(Pfad("B_.EXE"));
    // No backup is left in the folder now. The same lack made OHNE.EXE a failure when it was
    // named; found on a walk it is not worth one.
    EXPECT_EQ(Lauf({"restore", "-r", Ordner}), Erledigt) << Ausgabe;
}

// A path must come out of the JSON exactly as it went in, so that a script can hand it on to the
// next call. The correction at the end does so with a name that holds blanks and an umlaut.
TEST_F(Cli, NamenMitBlankUndUmlaut) {
    const std::string name = "Mein Spiel \xC3\xA4.EXE"; // "ä" in UTF-8
    DateiSchreiben(Pfad(name), Dosprogramm());
#ifndef _WIN32
    const std::string roh = "roh\xE4.EXE"; // a byte that is no UTF-8
    DateiSchreiben(Pfad(roh), Dosprogramm(220));
#endif
    EXPECT_EQ(Lauf({"scan", "--json", "-r", Ordner}), Erledigt);
    std::istringstream zeilen(Ausgabe);
    std::vector<std::string> pfade;
    for (std::string zeile; std::getline(zeilen, zeile);)
        pfade.push_back(JsonZeile(zeile)["path"]);
#ifdef _WIN32
    ASSERT_EQ(pfade.size(), 1u);
    EXPECT_EQ(pfade[0], Pfad(name));
#else
    ASSERT_EQ(pfade.size(), 2u);
    EXPECT_EQ(pfade[0], Pfad(name));
    EXPECT_EQ(pfade[1], Pfad(roh)); // the odd byte comes back as itself
#endif
    EXPECT_EQ(Lauf({"correct", Pfad(name)}), Erledigt);
    // The underscore goes between the name and its extension, also behind a character of two
    // bytes.
    EXPECT_TRUE(DateiVorhanden(Pfad("Mein Spiel \xC3\xA4_.EXE")));
}

// A conversion through a narrow code page can turn Ω into O and so make the two names one. Each
// step is therefore checked on both files: what happens to the one must leave the other's bytes
// alone.
TEST_F(Cli, NamenInJederSchriftFuehrenZuGenauDieserDatei) {
    // Ωmega.EXE beside Omega.EXE, in a folder in Cyrillic: no name may lead to another file.
    // (The names stay out of the assertions, whose texts the Windows build compiles to
    // Windows-1252.)
    const std::string ordner = Pfad(u8"Игры");
    const std::string omega = Pfad(u8"Игры/Omega.EXE");
    const std::string gross = Pfad(u8"Игры/Ωmega.EXE");
    const std::string sicherung = Pfad(u8"Игры/Ωmega_.EXE");
    fs::create_directory(Weg(ordner));
    const TBytes original = Dosprogramm();
    DateiSchreiben(omega, original);
    DateiSchreiben(gross, original);

    EXPECT_EQ(Lauf({"scan", "--json", "-r", ordner}), Erledigt);
    std::istringstream zeilen(Ausgabe);
    std::vector<std::string> pfade;
    for (std::string zeile; std::getline(zeilen, zeile);)
        pfade.push_back(JsonZeile(zeile)["path"]);
    // Omega comes first because O is the byte 4F and Ω begins with CE in UTF-8.
    EXPECT_EQ(pfade, (std::vector<std::string>{omega, gross}));

    EXPECT_EQ(Lauf({"correct", gross}), Erledigt) << Ausgabe;
    const std::string erwartet =
        gross + ": Programm korrigiert, alte Programm-Datei als " + sicherung + " gesichert";
    EXPECT_NE(Ausgabe.find(erwartet), std::string::npos) << Ausgabe;
    TBytes korrigiert = original;
    // Without --divisor the correction writes 220, which is DC 00. The high byte is already 0 in
    // the original, so a single byte differs.
    korrigiert[1005] = 0xDC;
    EXPECT_TRUE(GleicheBytes(DateiLesen(gross), korrigiert));
    EXPECT_TRUE(GleicheBytes(DateiLesen(sicherung), original));
    EXPECT_TRUE(GleicheBytes(DateiLesen(omega), original));
    // A backup for the neighbour would mean that the correction had gone to the wrong name, even
    // if its bytes were still the same.
    EXPECT_FALSE(EintragVorhanden(Sicherungsname(omega)));

    EXPECT_EQ(Lauf({"restore", gross}), Erledigt) << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(gross), original));
    EXPECT_FALSE(EintragVorhanden(sicherung));
    EXPECT_TRUE(GleicheBytes(DateiLesen(omega), original));
}

TEST_F(Cli, UnlesbareDateiMittenImDurchlaufHaeltIhnNichtAuf) {
    for (const char* name : {"A.EXE", "B.EXE", "C.EXE"})
        DateiSchreiben(Pfad(name), Dosprogramm());
#ifdef _WIN32
    const int endeGesondert = 1; // Windows tells the end with a read of nothing
    Fehlerinjektion().Code = 23; // ERROR_CRC
    const std::string meldung = "E/A-Fehler 23";
#else
    const int endeGesondert = 0;    // Linux tells it with the last bytes
    Fehlerinjektion().Code = EIO;
    const std::string meldung = u8"E/A-Fehler 5 (Lesefehler des Datenträgers)";
#endif
    // The first read of B: A took one as long as the size the system told, and one when its
    // write-back compared it before the move, with one more where the end is told apart.
    Fehlerinjektion().Lesen.Bei = 3 + endeGesondert;
    EXPECT_EQ(Lauf({"correct", "--json", "-r", Ordner}), NichtAllesErledigt);
    auto objekte = JsonNachName();
    EXPECT_EQ(objekte["B.EXE"]["diagnosis"], "unreadable");
    EXPECT_EQ(objekte["B.EXE"]["outcome"], u8"übersprungen: nicht lesbar: " + meldung);
    EXPECT_EQ(objekte["A.EXE"]["action"], "correct");
    EXPECT_EQ(objekte["C.EXE"]["action"], "correct");
    EXPECT_TRUE(fs::exists(Pfad("C_.EXE")));
    EXPECT_FALSE(fs::exists(Pfad("B_.EXE")));
}

TEST_F(Cli, LesefehlerBeimVergleichVorDemVerschiebenIstEinEAFehler) {
    DateiSchreiben(Pfad("A.EXE"), Dosprogramm());
    const TBytes original = DateiLesen(Pfad("A.EXE"));
#ifdef _WIN32
    Fehlerinjektion().Code = 23; // ERROR_CRC
    const std::string meldung = "E/A-Fehler 23";
#else
    Fehlerinjektion().Code = EIO;
    const std::string meldung = u8"E/A-Fehler 5 (Lesefehler des Datenträgers)";
#endif
    // The analysis reads the program once; the next read is the comparison's.
    Fehlerinjektion().Lesen.Bei = 2;
    EXPECT_EQ(Lauf({"correct", "--json", Pfad("A.EXE")}), NichtAllesErledigt);
    EXPECT_EQ(JsonNachName()["A.EXE"]["outcome"], "Programm erneut lesen: " + meldung) << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("A.EXE")), original));
    EXPECT_EQ(Namen(), std::vector<std::string>{"A.EXE"});
}

TEST_F(Cli, VonEinemAnderenProgrammGehaltenesProgrammIstKeinGeaendertes) {
#ifdef _WIN32
    // Another program opens it while the corrected program is written, and shares it with
    // nobody: the sharing violation, as the analysis would have met it.
    DateiSchreiben(Pfad("A.EXE"), Dosprogramm());
    const TBytes original = DateiLesen(Pfad("A.EXE"));
    std::optional<TFestgehalten> fremd;
    Fehlerinjektion().AktionBeiSchreiben = Fehlerinjektion().Schreiben.Anzahl + 1;
    Fehlerinjektion().Aktion = [&] { fremd.emplace(Pfad("A.EXE")); };
    EXPECT_EQ(Lauf({"correct", "--json", Pfad("A.EXE")}), NichtAllesErledigt);
    ASSERT_TRUE(fremd && fremd->Gehalten());
    fremd.reset();
    EXPECT_EQ(JsonNachName()["A.EXE"]["outcome"], "Programm erneut lesen: E/A-Fehler 32")
        << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("A.EXE")), original));
    EXPECT_EQ(Namen(), std::vector<std::string>{"A.EXE"});
#else
    GTEST_SKIP() << "POSIX has no share modes that keep others from reading";
#endif
}

TEST_F(Cli, HaengenderLinkAlsSicherungsnameIstEineVorhandeneSicherung) {
    DateiSchreiben(Pfad("A.EXE"), Dosprogramm());
    const TBytes original = DateiLesen(Pfad("A.EXE"));
    if (!VerknuepfungAnlegen("nirgends.exe", Pfad("A_.EXE")))
        GTEST_SKIP() << "no symbolic link could be made here";
    EXPECT_EQ(Lauf({"correct", "--json", Pfad("A.EXE")}), NichtAllesErledigt);
    EXPECT_EQ(JsonNachName()["A.EXE"]["outcome"],
              "Sicherung " + Pfad("A_.EXE") + u8" existiert bereits, nichts geändert")
        << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("A.EXE")), original));
    EXPECT_EQ(NeueDateienVon(Pfad("A.EXE")), std::vector<std::string>{});
}

TEST_F(Cli, EinLesefehlerNachDemErstenBlockMachtDieDateiUnlesbar) {
    // A file of three blocks: whichever read fails, the file is not judged on a part of it.
    for (int lesung : {2, 3}) {
        SCOPED_TRACE(lesung);
        DateiSchreiben(Pfad("G.EXE"), Dosprogramm(55, true, 300000));
        Fehlerinjektion().Lesen.Bei = lesung;
        Fehlerinjektion().Code = EIO;
        EXPECT_EQ(Lauf({"scan", "--json", Pfad("G.EXE")}), NichtAllesErledigt);
        auto objekte = JsonNachName();
        EXPECT_EQ(objekte["G.EXE"]["diagnosis"], "unreadable");
        EXPECT_EQ(objekte["G.EXE"]["places"], "null");
        Fehlerinjektion() = {};
    }
}

// A stream whose file takes nothing: a full disk, a pipe closed by its reader.
class TVollerStrom : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(Cli, ErgebnisseDieIhrZielNichtErreichenSindKeinErfolg) {
    DateiSchreiben(Pfad("A.EXE"), Dosprogramm());
    for (const std::vector<std::string>& aufruf :
         {std::vector<std::string>{"scan", Pfad("A.EXE")},
          std::vector<std::string>{"scan", "--json", Pfad("A.EXE")},
          std::vector<std::string>{"--help"},
          std::vector<std::string>{"divisor", "--count", "9000"}}) {
        SCOPED_TRACE(aufruf.front());
        TVollerStrom voll;
        std::ostream aus(&voll);
        std::ostringstream fehler;
        EXPECT_EQ(XelqCli(aufruf, aus, fehler, 0), NichtAllesErledigt);
        EXPECT_EQ(fehler.str(), u8"xelq-cli: Ausgabe nicht vollständig geschrieben\n");
    }
    // A usage error keeps its own code.
    TVollerStrom voll;
    std::ostream aus(&voll);
    std::ostringstream fehler;
    EXPECT_EQ(XelqCli({"scan"}, aus, fehler, 0), FalscherAufruf);
    EXPECT_EQ(Lauf({"scan", Pfad("A.EXE")}), Erledigt);
    EXPECT_EQ(Fehler, "");
}

TEST_F(Cli, OrdnerOhneRUndHilfe) {
    // A folder named without -r is said, and no failure.
    EXPECT_EQ(Lauf({"scan", Ordner}), Erledigt);
    EXPECT_NE(Ausgabe.find(Ordner + ": ist ein Ordner (mit -r durchsuchen)\n"), std::string::npos);
    // The folder itself is the one entry counted, and the word for it is in the singular.
    EXPECT_NE(Ausgabe.find("Zusammenfassung: 1 Datei, "), std::string::npos) << Ausgabe;
    EXPECT_EQ(Lauf({"--help"}), Erledigt);
    // Parts of the usage text rather than the whole of it, so its wording may change as long as
    // each command with its switches is still named.
    for (const char* befehl : {"scan [-r]", "correct [-r] [--divisor N | --count N | --cycles C]",
                               "unpack [-r]", "restore [-r]", "divisor --count N | --cycles C",
                               "Beispiel:  xelq-cli restore", "os.fsencode"})
        EXPECT_NE(Ausgabe.find(befehl), std::string::npos) << befehl;
}

TEST_F(Cli, VersionUndWasAmAufrufFalschIst) {
    for (const char* frage : {"--version", "-V"}) {
        EXPECT_EQ(Lauf({frage}), Erledigt);
        EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')), "xelq-cli " XELQ_VERSION) << frage;
        EXPECT_NE(Ausgabe.find("MIT-Lizenz"), std::string::npos);
        EXPECT_EQ(Fehler, "");
    }
    EXPECT_EQ(Lauf({"scan", "-V", "gibtsnicht"}), Erledigt);
    EXPECT_EQ(Ausgabe.rfind("xelq-cli " XELQ_VERSION "\n", 0), 0u) << Ausgabe;

    // Each usage error says what is wrong, and nothing is done.
    const std::pair<std::vector<std::string>, std::string> faelle[] = {
        {{"scan", "--divisor", "300", Ordner}, u8"--divisor gilt nur für correct"},
        {{"restore", "--dry-run", Ordner}, u8"--dry-run gilt nur für correct"},
        {{"scan", "--cycles=5", Ordner}, u8"--cycles gilt nur für correct und divisor"},
        {{"divisor", "-r", "--count", "5"},
         u8"--recursive gilt nur für scan, correct, unpack und "
         "restore"},
        {{"scan", "--frob", Ordner}, "unbekannte Option: --frob"},
        {{"frobnicate", Ordner},
         "unbekannter Befehl: frobnicate (scan, correct, unpack, restore oder divisor)"},
        {{"-r", "scan", Ordner},
         "erst der Befehl, dann die Optionen (scan, correct, unpack, "
         "restore oder divisor)"},
        {{"divisor", "--count", "5", "PFAD"}, "divisor nimmt keinen Pfad: PFAD"},
        {{"divisor", "--count", "x"}, "--count erwartet eine ganze Zahl ab 0"},
        {{"scan", "--files0-from"}, "--files0-from erwartet eine Datei oder -"},
        {{"scan", "--threads", "0", Ordner}, "--threads erwartet eine ganze Zahl von 1 bis 1024"},
        {{"scan", "-jx", Ordner}, "--threads erwartet eine ganze Zahl von 1 bis 1024"},
        {{"scan", "-j"}, "--threads erwartet eine ganze Zahl von 1 bis 1024"},
        {{"divisor", "-j", "2", "--count", "5"},
         u8"--threads gilt nur für scan, correct, unpack und restore"},
        {{}, "kein Befehl angegeben"},
        {{"scan"}, "kein Pfad angegeben"},
    };
    for (const auto& [argumente, grund] : faelle) {
        EXPECT_EQ(Lauf(argumente), FalscherAufruf) << grund;
        EXPECT_EQ(Fehler.rfind("xelq-cli: " + grund, 0), 0u) << Fehler;
        EXPECT_EQ(Ausgabe, "");
    }
    // The threads as -j N, -jN or --threads=N change nothing of what is said.
    ASSERT_EQ(Lauf({"scan", Ordner}), Erledigt);
    const std::string ohne = Ausgabe;
    for (const std::vector<std::string>& argumente :
         {std::vector<std::string>{"scan", "-j", "3", Ordner},
          std::vector<std::string>{"scan", "-j3", Ordner},
          std::vector<std::string>{"scan", "--threads=3", Ordner},
          std::vector<std::string>{"scan", "--threads", "1024", Ordner}}) {
        EXPECT_EQ(Lauf(argumente), Erledigt) << argumente[1];
        EXPECT_EQ(Ausgabe, ohne);
        EXPECT_EQ(Fehler, "");
    }
}

TEST_F(Cli, PfadeAusEinerListeMitNullbytes) {
#ifdef _WIN32
    const std::string seltsam = "mit Blank.EXE";
#else
    const std::string seltsam = "mit\nZeilenende.EXE"; // a newline is a name's byte like any
#endif
    DateiSchreiben(Pfad("A.EXE"), Dosprogramm());
    DateiSchreiben(Pfad(seltsam), Dosprogramm(220));
    fs::create_directory(Pfad("sub"));
    DateiSchreiben(Pfad("sub/B.EXE"), Dosprogramm());
    // As find -print0 writes it: every name ended by a NUL.
    const std::string liste = Pfad("A.EXE") + '\0' + Pfad(seltsam) + '\0' + Pfad("sub") + '\0';
    DateiSchreiben(Pfad("liste"), TBytes(liste.begin(), liste.end()));
    EXPECT_EQ(Lauf({"scan", "--files0-from", Pfad("liste")}), Erledigt);
    EXPECT_EQ(Ausgabe, Pfad("A.EXE") +
                           u8": Aktueller Divisor ist 55; anfällig: teilt durch 55 mit DIV CX, "
                           u8"läuft auf schnellen Rechnern über; nur der Divisor korrigierbar, "
                           u8"Wartezeiten werden kürzer (Kalibrierung weicht ab)\n" +
                           Pfad(seltsam) +
                           u8": Aktueller Divisor ist 220; bereits korrigiert (Divisor 220; hält "
                           u8"bis 14417919 je Tick, in DOSBox bis 1312516 Zyklen); Wartezeiten "
                           u8"4-mal zu kurz (Kalibrierung weicht ab)\n" +
                           Pfad("sub") +
                           u8": ist ein Ordner (mit -r durchsuchen)\n"
                           u8"Zusammenfassung: 3 Dateien, 1 anfällig, 1 bereits korrigiert, 0 "
                           u8"andere Form, 0 gepackt, 0 mehrdeutig, 0 ohne Routine, 0 nicht "
                           u8"lesbar, 0 Sicherungen, 1 nicht untersucht\n");

    // From standard input, with -r, beside a path of the command line, the last name without
    // its NUL; an empty name is an entry that cannot be read.
    std::ostringstream aus, fehler;
    const std::string eingabe = Pfad("sub") + '\0' + '\0' + Pfad("A.EXE");
    const TKonsole konsole{aus, fehler, 0, false, Eingabe(eingabe, 5)};
    EXPECT_EQ(XelqCli(EinFaden({"correct", "-r", "--files0-from=-", Pfad(seltsam)}), konsole),
              NichtAllesErledigt);
    const std::string a = aus.str();
    EXPECT_NE(a.find(Pfad("sub/B.EXE") + ": Programm korrigiert"), std::string::npos) << a;
    EXPECT_NE(a.find(Pfad("A.EXE") + ": Programm korrigiert"), std::string::npos) << a;
    EXPECT_NE(a.find(u8": übersprungen: nicht lesbar: leerer Name in der Namensliste\n"),
              std::string::npos)
        << a;
    EXPECT_NE(a.find("Zusammenfassung: 4 Dateien"), std::string::npos) << a;
    EXPECT_TRUE(fs::exists(Pfad("sub/B_.EXE")));
    EXPECT_TRUE(fs::exists(Pfad("A_.EXE")));

    // A list that cannot be read: said, nothing done.
    EXPECT_EQ(Lauf({"correct", "--files0-from", Pfad("keine-liste")}), NichtAllesErledigt);
    EXPECT_EQ(Ausgabe, "");
    EXPECT_EQ(Fehler, "xelq-cli: Namensliste nicht lesbar: " + Pfad("keine-liste") +
                          ": Datei nicht gefunden\n");
    // An empty list is an empty collection.
    DateiSchreiben(Pfad("leer"), TBytes());
    EXPECT_EQ(Lauf({"scan", "--files0-from", Pfad("leer")}), Erledigt);
    EXPECT_EQ(Ausgabe.rfind("Zusammenfassung: 0 Dateien, ", 0), 0u) << Ausgabe;
}

// The list is taken as it comes, in pieces: a name longer than the system takes is refused at
// once, whatever follows it, and the names after it are worked on.
TEST_F(Cli, EinNameLaengerAlsDasSystemNimmtWirdAbgelehnt) {
    DateiSchreiben(Pfad("A.EXE"), Dosprogramm());
    const size_t grenze = Namensgrenze.Hoechstens;
    const std::string abgelehnt =
        u8"...: übersprungen: nicht lesbar: zu langer Name in der Namensliste (mehr als " +
        std::to_string(grenze) + (Namensgrenze.Utf16 ? " Zeichen)" : " Bytes)");
    std::string umlaute;
    for (size_t i = 0; i < grenze; ++i)
        umlaute += u8"ä"; // two bytes, one unit of UTF-16
    struct TFall {
        std::string name;
        bool zuLang;
        std::string gezeigt; // its beginning, as the refusal shows it
    };
    const TFall faelle[] = {
        {std::string(grenze, 'a'), false, ""},
        {std::string(grenze + 1, 'a'), true, std::string(60, 'a')},
        {std::string(5 * grenze, 'b'), true, std::string(60, 'b')},
        // Windows counts in UTF-16 units, POSIX in bytes; not cut inside a character.
        {umlaute, !Namensgrenze.Utf16, umlaute.substr(0, 60)},
    };
    for (const TFall& f : faelle) {
        std::ostringstream aus, fehler;
        const std::string eingabe = f.name + '\0' + Pfad("A.EXE") + '\0';
        const TKonsole konsole{aus, fehler, 0, false, Eingabe(eingabe, 4093)};
        EXPECT_EQ(XelqCli(EinFaden({"correct", "--dry-run", "--files0-from", "-"}), konsole),
                  NichtAllesErledigt);
        const std::string a = aus.str();
        const std::string erste = a.substr(0, a.find('\n'));
        EXPECT_EQ(erste == f.gezeigt + abgelehnt, f.zuLang) << erste.substr(0, 200);
        if (!f.zuLang) { // the system's own answer to a name it cannot open
            EXPECT_NE(erste.find(u8": übersprungen: nicht lesbar: "), std::string::npos)
                << erste.substr(0, 200);
        }
        EXPECT_NE(a.find("\n" + Pfad("A.EXE") + u8": würde korrigiert werden"), std::string::npos)
            << a.substr(0, 200);
        EXPECT_NE(a.find("Zusammenfassung: 2 Dateien"), std::string::npos);
        EXPECT_EQ(fehler.str().rfind("xelq-cli: " + erste + "\n", 0), 0u)
            << fehler.str().substr(0, 200);
    }
}

// A list that breaks off: what came was worked on, a name cut off is not taken for another,
// and the failure is said.
TEST_F(Cli, EineListeDieAbbrichtWirdBisDahinAbgearbeitet) {
    DateiSchreiben(Pfad("A.EXE"), Dosprogramm());
    DateiSchreiben(Pfad("A"), Dosprogramm()); // what the cut-off name would name
    std::ostringstream aus, fehler;
    auto teile = std::make_shared<int>(0);
    const std::string erstes = Pfad("A.EXE") + '\0' + Pfad("A");
    const TKonsole konsole{aus, fehler, 0, false,
                           [&, teile](char* ziel, size_t, size_t& gelesen, std::string& grund) {
                               if ((*teile)++ > 0) {
                                   grund = "-: E/A-Fehler 5";
                                   return false;
                               }
                               std::memcpy(ziel, erstes.data(), erstes.size());
                               gelesen = erstes.size();
                               return true;
                           }};
    EXPECT_EQ(XelqCli(EinFaden({"correct", "--files0-from", "-"}), konsole), NichtAllesErledigt);
    EXPECT_EQ(aus.str(), Pfad("A.EXE") + ": Programm korrigiert, alte Programm-Datei als " +
                             Pfad("A_.EXE") +
                             u8" gesichert; Wartezeiten werden 4-mal kürzer: Kalibrierung weicht "
                             u8"ab\nZusammenfassung: 1 Datei, 1 anfällig, 0 bereits korrigiert, 0 "
                             u8"andere Form, 0 gepackt, 0 mehrdeutig, 0 ohne Routine, 0 nicht "
                             u8"lesbar, 0 Sicherungen; 1 korrigiert, 0 nicht erledigt\n");
    EXPECT_EQ(fehler.str(), "xelq-cli: Namensliste nicht lesbar: -: E/A-Fehler 5\n");
    EXPECT_FALSE(fs::exists(Pfad("A_")));
}

// The divisor in place, named once more, changes nothing and makes no backup, so that a
// correction and restore stay possible afterwards.
TEST_F(Cli, DerDivisorDerSchonEingetragenIstAendertNichts) {
    const TBytes original = Dosprogramm();
    DateiSchreiben(Pfad("P.EXE"), original);
    const std::string text = u8"Divisor ist bereits 55, nichts zu tun";
    for (const bool probe : {false, true}) {
        for (const bool json : {false, true}) {
            std::vector<std::string> argumente = {"correct", "--divisor", "55"};
            if (probe)
                argumente.push_back("--dry-run");
            if (json)
                argumente.push_back("--json");
            argumente.push_back(Pfad("P.EXE"));
            EXPECT_EQ(Lauf(argumente), Erledigt) << probe << json;
            if (json) {
                auto objekt = JsonNachName()["P.EXE"];
                EXPECT_EQ(objekt["action"], "skip");
                EXPECT_EQ(objekt["outcome"], text);
            } else {
                EXPECT_EQ(Ausgabe, Pfad("P.EXE") + ": " + text +
                                       u8"\nZusammenfassung: 1 Datei, 1 anfällig, 0 bereits "
                                       u8"korrigiert, 0 andere Form, 0 gepackt, 0 mehrdeutig, 0 "
                                       u8"ohne Routine, 0 nicht lesbar, 0 Sicherungen; 0 nicht "
                                       u8"erledigt\n");
            }
            EXPECT_EQ(Fehler, "");
            EXPECT_EQ(DateiLesen(Pfad("P.EXE")), original);
            EXPECT_FALSE(fs::exists(Pfad("P_.EXE")));
        }
    }
    EXPECT_EQ(Lauf({"correct", "--divisor", "220", Pfad("P.EXE")}), Erledigt);
    EXPECT_EQ(Ausgabe.rfind(Pfad("P.EXE") + ": Programm korrigiert", 0), 0u) << Ausgabe;
    EXPECT_EQ(DateiLesen(Pfad("P_.EXE")), original);
    EXPECT_EQ(Lauf({"restore", Pfad("P.EXE")}), Erledigt) << Ausgabe;
    EXPECT_EQ(DateiLesen(Pfad("P.EXE")), original);
}

// restore of a folder named without -r is refused as for any name that is no program; with -r
// the folder is walked.
TEST_F(Cli, RestoreEinesOrdnersOhneRWirdAbgelehnt) {
    fs::create_directory(Weg(Pfad("sub")));
    const TBytes original = Dosprogramm();
    DateiSchreiben(Pfad("sub/P.EXE"), Dosprogramm(220));
    DateiSchreiben(Pfad("sub/P_.EXE"), original);
    const std::string text = u8"abgelehnt: ist ein Ordner (mit -r durchsuchen)";
    EXPECT_EQ(Lauf({"restore", Pfad("sub")}), NichtAllesErledigt);
    EXPECT_EQ(Ausgabe, Pfad("sub") + ": " + text +
                           u8"\nZusammenfassung: 1 Datei, 0 anfällig, 0 bereits korrigiert, 0 "
                           u8"andere Form, 0 gepackt, 0 mehrdeutig, 0 ohne Routine, 0 nicht "
                           u8"lesbar, 0 Sicherungen, 1 nicht untersucht; 1 nicht erledigt\n");
    EXPECT_EQ(Fehler, "xelq-cli: " + Pfad("sub") + ": " + text + "\n");
    EXPECT_EQ(Lauf({"restore", "--json", Pfad("sub")}), NichtAllesErledigt);
    auto objekt = JsonNachName()["sub"];
    EXPECT_EQ(objekt["action"], "restore");
    EXPECT_EQ(objekt["outcome"], text);
    EXPECT_EQ(DateiLesen(Pfad("sub/P.EXE")), Dosprogramm(220));
    EXPECT_TRUE(fs::exists(Pfad("sub/P_.EXE")));
    // A scan and a correction only list it.
    EXPECT_EQ(Lauf({"scan", Pfad("sub")}), Erledigt);
    EXPECT_EQ(Lauf({"correct", Pfad("sub")}), Erledigt);
    EXPECT_EQ(Ausgabe.rfind(Pfad("sub") + u8": übersprungen: ist ein Ordner", 0), 0u) << Ausgabe;

    EXPECT_EQ(Lauf({"restore", "-r", Pfad("sub")}), Erledigt) << Ausgabe;
    EXPECT_EQ(Ausgabe.rfind(Pfad("sub/P.EXE") + ": wiederhergestellt aus " + Pfad("sub/P_.EXE"), 0),
              0u)
        << Ausgabe;
    EXPECT_EQ(DateiLesen(Pfad("sub/P.EXE")), original);
}

// The three paths are a refusal, a missing file and a success. The error output must name the
// first two, in the order of the call, and say nothing of the third.
TEST_F(Cli, WasNichtErledigtWurdeStehtAuchAufDerFehlerausgabe) {
    DateiSchreiben(Pfad("A.EXE"), Dosprogramm());
    DateiSchreiben(Pfad("A_.EXE"), Dosprogramm());
    DateiSchreiben(Pfad("B.EXE"), Dosprogramm());
    // The error output is compared in full in both rounds: --json changes standard output and
    // leaves the messages for people as they are.
    for (const bool json : {false, true}) {
        std::vector<std::string> argumente = {"correct", Pfad("A.EXE"), Pfad("FEHLT.EXE"),
                                              Pfad("B.EXE")};
        if (json)
            argumente.push_back("--json");
        // The first round corrects B and leaves a backup, which would make the second round refuse
        // it. The program is written anew for the same reason.
        fs::remove(Pfad("B_.EXE"));
        DateiSchreiben(Pfad("B.EXE"), Dosprogramm());
        EXPECT_EQ(Lauf(argumente), NichtAllesErledigt);
        EXPECT_EQ(Fehler, "xelq-cli: " + Pfad("A.EXE") + ": Sicherung " + Pfad("A_.EXE") +
                              u8" existiert bereits, nichts geändert\n"
                              "xelq-cli: " +
                              Pfad("FEHLT.EXE") +
                              u8": übersprungen: nicht lesbar: Datei nicht gefunden\n")
            << json;
        if (json)
            EXPECT_EQ(JsonNachName()["B.EXE"]["action"], "correct");
        else
            EXPECT_NE(Ausgabe.find(Pfad("B.EXE") + ": Programm korrigiert"), std::string::npos);
    }
    // A scan names the file it cannot read, and what it reads it does not.
    EXPECT_EQ(Lauf({"scan", Pfad("B.EXE"), Pfad("FEHLT.EXE")}), NichtAllesErledigt);
    EXPECT_EQ(Fehler, "xelq-cli: " + Pfad("FEHLT.EXE") + ": nicht lesbar: Datei nicht gefunden\n");
}

// The name with the underscore proves nothing by itself. Which of the two files has 55 and which a
// larger divisor, and how much else differs, decides whether it is a backup, a corrected copy or
// another program.
TEST_F(Cli, EineSicherungErkenntManAmInhalt) {
    const TBytes original = Dosprogramm();
    const TBytes korrigiert = Dosprogramm(220);
    TBytes fremd = Dosprogramm();
    // The changed bytes, 1200 to 1243, lie well behind the routine at 1000, which stays
    // recognisable and vulnerable. It is the distance between the files that rules out a backup.
    for (size_t k = 1200; k < 1244; ++k)
        fremd[k] ^= 0x5A; // 44 bytes apart: an independent program
    // A program, the file under its backup name, and what the scan must call the latter. D has the
    // same bytes twice: that still counts as a backup.
    struct TFall {
        const char* name;
        TBytes programm, sicherung;
        const char* diagnose;
        const char* text; // what scan says of the file under the backup name
    };
    const TFall faelle[] = {
        {"A", korrigiert, original, "backup", "Sicherung von "},
        {"B", original, korrigiert, "corrected-copy", "korrigierte Kopie von "},
        {"C", original, fremd, "vulnerable",
         u8"anfällig: teilt durch 55 mit DIV CX, läuft auf schnellen Rechnern über; nur der "
         u8"Divisor korrigierbar, Wartezeiten werden kürzer (Kalibrierung weicht ab) (Name einer "
         u8"Sicherung, aber nicht die Sicherung von "},
        {"D", original, original, "backup", "Sicherung von "},
    };
    for (const TFall& f : faelle) {
        DateiSchreiben(Pfad(std::string(f.name) + ".EXE"), f.programm);
        DateiSchreiben(Pfad(std::string(f.name) + "_.EXE"), f.sicherung);
    }
    EXPECT_EQ(Lauf({"scan", "--json", "-r", Ordner}), Erledigt);
    auto objekte = JsonNachName();
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string sicherung = std::string(f.name) + "_.EXE";
        EXPECT_EQ(objekte[sicherung]["diagnosis"], f.diagnose);
        // The text is joined with the program's path, so it is also checked that the backup is
        // tied to the right program.
        EXPECT_NE(objekte[sicherung]["outcome"].find(f.text + Pfad(std::string(f.name) + ".EXE")),
                  std::string::npos)
            << objekte[sicherung]["outcome"];
    }
    EXPECT_EQ(objekte["B_.EXE"]["program"], Pfad("B.EXE"));

    // restore puts back only an original; the corrected copy under the backup name is refused.
    const auto vorher = Baum();
    // B must not be restored because that would put the corrected copy over the original, C
    // because the file is a different program. Both are refused without a change to either file.
    EXPECT_EQ(Lauf({"restore", Pfad("B.EXE"), Pfad("C.EXE")}), NichtAllesErledigt);
    EXPECT_EQ(Baum(), vorher);
    EXPECT_NE(Ausgabe.find(Pfad("B.EXE") + ": abgelehnt: " + Pfad("B_.EXE") +
                           u8" ist die korrigierte Kopie, das Programm selbst ist das Original; "
                           u8"nichts geändert\n"),
              std::string::npos)
        << Ausgabe;
    EXPECT_EQ(Lauf({"restore", Pfad("D.EXE")}), Erledigt);
    EXPECT_NE(Ausgabe.find("Programm und Sicherung sind gleich, nichts zu tun"), std::string::npos);
    // A is the one true pair, and the restore uses up its backup: the file is moved back, so its
    // old name is gone.
    EXPECT_EQ(Lauf({"restore", Pfad("A.EXE")}), Erledigt);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("A.EXE")), original));
    EXPECT_FALSE(EintragVorhanden(Pfad("A_.EXE")));
}

// A correction writes the new file beside the program under a name with an appended mark, then
// renames the program to its backup and the new file into place. The fixtures are the states in
// which it can be cut off, and one file that merely has such a name.
TEST_F(Cli, WasEineAbgebrocheneKorrekturHinterliessWirdGenanntUndAufgeraeumt) {
    const TBytes original = Dosprogramm();
    TBytes korrigiert = original;
    korrigiert[1005] = 0xDC;
    // Killed while writing: the program as it was, and the beginning of the new file.
    DateiSchreiben(Pfad("A.EXE"), original);
    DateiSchreiben(Pfad("A.EXE.xelq-0badf00d"),
                   TBytes(korrigiert.begin(), korrigiert.begin() + 1500));
    // Killed between the two renames: the original under the backup name, the new file whole.
    DateiSchreiben(Pfad("B_.EXE"), original);
    // At this point there is no B.EXE at all. The original exists under the backup name alone, so
    // the clean-up has to move it back before it may count the other file as superfluous.
    DateiSchreiben(Pfad("B.EXE.xelq-12345678"), korrigiert);
    // A file of that form that is no part of a correction stays.
    DateiSchreiben(Pfad("C.EXE"), original);
    // The content has nothing in common with C.EXE. Deleting by name alone would destroy a file
    // that belongs to someone else.
    DateiSchreiben(Pfad("C.EXE.xelq-87654321"), Fuellbytes(900, 4));

    EXPECT_EQ(Lauf({"scan", "--json", "-r", Ordner}), Erledigt);
    auto objekte = JsonNachName();
    // In this state B_.EXE is not reported as an ordinary backup, since the program it belongs to
    // is not there.
    for (const char* name : {"A.EXE.xelq-0badf00d", "B_.EXE", "B.EXE.xelq-12345678"})
        EXPECT_EQ(objekte[name]["diagnosis"], "interrupted") << name;
    EXPECT_EQ(objekte["A.EXE.xelq-0badf00d"]["outcome"],
              "unterbrochene Korrektur von " + Pfad("A.EXE") +
                  u8": unvollständige neue Datei, »xelq-cli restore« räumt sie auf");
    EXPECT_EQ(objekte["B_.EXE"]["outcome"],
              "unterbrochene Korrektur von " + Pfad("B.EXE") +
                  u8": das Original liegt hier, »xelq-cli restore« stellt es zurück");
    EXPECT_EQ(Lauf({"scan", "-r", Ordner}), Erledigt);
    EXPECT_NE(Ausgabe.find(", 4 unterbrochen\n"), std::string::npos) << Ausgabe;

    // A and B are put in order, but the remnant beside C is left for the user to decide, and so
    // the run does not count as complete.
    EXPECT_EQ(Lauf({"restore", "-r", Ordner}), NichtAllesErledigt);
    // The exact list of names: the two remnants and B_.EXE are gone, B.EXE is back, and the
    // unrelated file is still there.
    EXPECT_EQ(Namen(),
              (std::vector<std::string>{"A.EXE", "B.EXE", "C.EXE", "C.EXE.xelq-87654321"}));
    for (const char* name : {"A.EXE", "B.EXE", "C.EXE"})
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad(name)), original)) << name;
    EXPECT_NE(Ausgabe.find(Pfad("A.EXE") +
                           u8": unterbrochene Korrektur aufgeräumt, Programm "
                           u8"unverändert; entfernt: " +
                           Pfad("A.EXE.xelq-0badf00d") + "\n"),
              std::string::npos)
        << Ausgabe;
    EXPECT_NE(Ausgabe.find(Pfad("B.EXE") + ": wiederhergestellt aus " + Pfad("B_.EXE") +
                           " (nach einer unterbrochenen Korrektur); entfernt: " +
                           Pfad("B.EXE.xelq-12345678") + "\n"),
              std::string::npos)
        << Ausgabe;
    EXPECT_NE(
        Ausgabe.find(Pfad("C.EXE.xelq-87654321") + " ist keine Datei dieser Korrektur und bleibt"),
        std::string::npos)
        << Ausgabe;
}

TEST_F(Cli, KorrigiertMitRatschlagUndSagtWieWeitDerDivisorHaelt) {
    DateiSchreiben(Pfad("K.EXE"), Dosprogramm(220));
    EXPECT_EQ(Lauf({"scan", Pfad("K.EXE")}), Erledigt);
    EXPECT_NE(Ausgabe.find(u8"bereits korrigiert (Divisor 220; hält bis 14417919 je Tick, in "
                           u8"DOSBox bis 1312516 Zyklen)"),
              std::string::npos)
        << Ausgabe;

    EXPECT_EQ(Lauf({"divisor", "--count", "5492484"}), Erledigt);
    EXPECT_EQ(Ausgabe,
              u8"Zählerstand je Tick: 5492484\nKleinster Divisor ohne Überlauf: 84\n"
              u8"Empfohlener Divisor: 168\nWartezeiten werden etwa 3,1-mal kürzer\n"
              "Zeitgenaue Korrektur: Faktor 4, Divisor 220, Wartezeiten bleiben richtig\n");
    EXPECT_EQ(Lauf({"divisor", "--cycles=3000000"}), Erledigt);
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              "DOSBox mit cycles=fixed 3000000 (normaler Kern):");
    EXPECT_NE(Ausgabe.find("Empfohlener Divisor: 1006\n"), std::string::npos) << Ausgabe;
    for (const std::vector<std::string>& falsch : {std::vector<std::string>{"divisor"},
                                                   {"divisor", "--count", "-1"},
                                                   {"divisor", "--count", "1e9"},
                                                   {"divisor", "--cycles", "0"},
                                                   {"divisor", "--count", "5", "--cycles", "5"},
                                                   {"divisor", "--count", "5", "PFAD"}})
        EXPECT_EQ(Lauf(falsch), FalscherAufruf) << falsch.back();
}

#ifndef _WIN32
TEST_F(Cli, VerknuepfungenGeraeteUndPipesWerdenAufgefuehrtUndNieGelesen) {
    DateiSchreiben(Pfad("A.EXE"), Dosprogramm());
    fs::create_directory(Pfad("sub"));
    fs::create_symlink(Pfad("A.EXE"), Pfad("LINK.EXE"));
    fs::create_directory_symlink(Pfad("sub"), Pfad("ringsum"));
    ASSERT_EQ(::mkfifo(Pfad("ROHR.EXE").c_str(), 0600), 0);
    EXPECT_EQ(Lauf({"correct", "--json", "-r", Ordner}), Erledigt);
    auto objekte = JsonNachName();
    EXPECT_EQ(objekte.size(), 4u);
    EXPECT_EQ(objekte["LINK.EXE"]["outcome"], u8"übersprungen: symbolischer Link, nicht verfolgt");
    EXPECT_EQ(objekte["ringsum"]["diagnosis"], "link");
    EXPECT_EQ(objekte["ROHR.EXE"]["outcome"], u8"übersprungen: keine gewöhnliche Datei");
    EXPECT_EQ(objekte["A.EXE"]["action"], "correct");
    EXPECT_EQ(Lauf({"scan", "-r", Ordner}), Erledigt);
    EXPECT_NE(Ausgabe.find("Zusammenfassung: 5 Dateien, "), std::string::npos) << Ausgabe;
    EXPECT_NE(Ausgabe.find(", 3 nicht untersucht\n"), std::string::npos) << Ausgabe;

    // Named, a pipe or a device is never read: were it, this would wait for ever.
    EXPECT_EQ(Lauf({"scan", Pfad("ROHR.EXE"), "/dev/zero", "/dev/null"}), Erledigt);
    EXPECT_NE(Ausgabe.find(Pfad("ROHR.EXE") + u8": keine gewöhnliche Datei\n"), std::string::npos)
        << Ausgabe;
    EXPECT_NE(Ausgabe.find(u8"/dev/zero: keine gewöhnliche Datei\n"), std::string::npos);
}
#endif

// A correction replaces the file by a new one, which would by itself get the current time and
// default rights. Both have to be carried over from the program.
TEST_F(Cli, KorrigiertesProgrammBehaeltRechteUndZeiten) {
    DateiSchreiben(Pfad("A.EXE"), Dosprogramm());
    // A moment long past, counted from the file clock's own epoch. That epoch differs between
    // libraries, so the test compares file with file and names no calendar date.
    const auto alt = fs::file_time_type(std::chrono::seconds(1000000000));
    fs::last_write_time(Weg(Pfad("A.EXE")), alt);
#ifndef _WIN32
    // A mode that a newly created file would not get by default, so rights that were not copied
    // would show.
    fs::permissions(Weg(Pfad("A.EXE")), fs::perms(0751));
#endif
    ASSERT_EQ(Lauf({"correct", Pfad("A.EXE")}), Erledigt) << Ausgabe;
    // The backup is the program moved: its time is the program's, and so is the new file's.
    EXPECT_EQ(fs::last_write_time(Weg(Pfad("A.EXE"))), fs::last_write_time(Weg(Pfad("A_.EXE"))));
    EXPECT_NE(fs::last_write_time(Weg(Pfad("A.EXE"))), fs::file_time_type::clock::now());
#ifndef _WIN32
    EXPECT_EQ(fs::status(Weg(Pfad("A.EXE"))).permissions(), fs::perms(0751));
#endif
    EXPECT_EQ(DateiLesen(Pfad("A.EXE"))[1005], 0xDC);
}

// The width is 12, and one column stays free so that the terminal does not wrap: "[1/2] lang/" is
// the eleven characters that fit. Every drawing is wiped by writing blanks over its length between
// two carriage returns.
TEST(Fortschritt, EineZeileDieSichSelbstLoeschtUndNieUmbricht) {
    std::ostringstream terminal;
    int64_t jetzt = 0;
    {
        // The clock is a function that reads jetzt, so the test decides how time passes. The true
        // says that results share the terminal. The block ends the object's life, as its
        // destructor does the last wiping.
        TFortschritt f(&terminal, 12, true, [&] { return jetzt; });
        f.Zeigen("[1/2] lang/und/laenger.exe");
        f.VorErgebnis();
        terminal << "Ergebnis\n";
        // Without this step the second line would come too soon after the first and not be drawn.
        // Its length is counted in characters: "[2/2] ä" has eight bytes but is wiped with seven
        // blanks.
        jetzt += TFortschritt::Abstand;
        f.Zeigen(u8"[2/2] ä");
    }
    // At most eleven characters, then blanks over them, no escape sequence anywhere.
    EXPECT_EQ(terminal.str(), std::string("\r[1/2] lang/") + "\r" + std::string(11, ' ') +
                                  "\rErgebnis\n\r" + u8"[2/2] ä" + "\r" + std::string(7, ' ') +
                                  "\r");
    std::ostringstream pipe;
    // Without a terminal there is no stream to draw on; showing progress must then simply do
    // nothing.
    TFortschritt keiner(nullptr, 0);
    keiner.Zeigen("x");
    EXPECT_EQ(pipe.str(), "");
}

TEST(Fortschritt, HoechstensFuenfmalJeSekundeWieSchnellDieDateienAuchKommen) {
    // 20000 entries in two seconds, their results to a file: the line is drawn ten times,
    // the first entry at once, and it stays, with no clearing, until the end.
    std::ostringstream terminal;
    int64_t jetzt = 0;
    {
        TFortschritt f(&terminal, 80, false, [&] { return jetzt; });
        for (int i = 0; i < 20000; ++i) {
            // i runs to 19999 and the clock to 1999 ms. At five drawings a second they fall on 0,
            // 200 and so on up to 1800 ms, which is ten; the last one comes at i = 18000 and so
            // shows entry 18001.
            jetzt = i / 10; // a tenth of a millisecond each
            f.Zeigen("[" + std::to_string(i + 1) + "/20000] SPIEL.EXE");
            f.VorErgebnis();
        }
    }
    const std::string t = terminal.str();
    // Each drawing begins with one carriage return, and the single clearing at the end has two.
    // The results go elsewhere here, so announcing one must not wipe the line.
    EXPECT_EQ(std::count(t.begin(), t.end(), '\r'), 10 + 2) << t; // ten drawings, one clearing
    EXPECT_EQ(t.rfind("\r[1/20000] SPIEL.EXE", 0), 0u) << t;
    EXPECT_NE(t.find("\r[18001/20000] SPIEL.EXE"), std::string::npos) << t;
    EXPECT_LT(t.size(), 400u);

    // The results on the same terminal: the line makes way for each, and comes back no more
    // often.
    std::ostringstream gemeinsam;
    {
        // A result every millisecond for one second. Each needs the line out of its way, but
        // putting it back after each would write a thousand lines, so the limit of five a second
        // holds here as well.
        TFortschritt f(&gemeinsam, 80, true, [&] { return jetzt; });
        for (int i = 0; i < 1000; ++i) {
            jetzt = i;
            f.Zeigen("x");
            f.VorErgebnis();
            gemeinsam << "Ergebnis\n";
        }
    }
    const std::string g = gemeinsam.str();
    // The progress text is a single x, a letter the results do not contain, so counting it counts
    // the drawings.
    EXPECT_EQ(std::count(g.begin(), g.end(), 'x'), 5) << g;
    EXPECT_EQ(g.find("x\n"), std::string::npos); // never a result on the line
}

// Reads the file as a walk does: by its name in its folder, held open.
bool AufDemWeg(TStromleser& leser, const std::string& ordner, const std::string& name,
               TStromsuche& s) {
    TOrdnerInhalt inhalt;
    std::string fehler;
    TOrdnerZugang zugang;
    if (!OrdnerLesen(ordner, inhalt, fehler, zugang))
        throw std::runtime_error(fehler);
    return leser.Durchsuchen(ordner + "/" + name, s, zugang.Handle(), name.c_str());
}

TEST_F(Cli, DieStromsucheFindetWasDieBildsucheFindet) {
    // The companion's reading in blocks of 128 KB, through a window of one block, with the
    // file kept whole and as a scan's walk reads it (the identity asked only once a block
    // fills), and the window's in blocks of 10240 bytes, on random files with places at and
    // across the boundaries of both; the first rounds of one block and around it.
    std::mt19937 zufall(1234);
    TStromleser fenster(TStromleser::TGanz::MzProgramme, 1 << 24); // these are no MZ programs
    TStromleser ganz(TStromleser::TGanz::Alle, 1 << 24);
    TStromleser weg(TStromleser::TGanz::MzProgramme, 1 << 24, TStromleser::TKennung::Spaeter);
    auto bild = std::make_unique<TProgrammBild>();
    for (int runde = 0; runde < 40; ++runde) {
        const std::array<size_t, 4> zuerst = {131072, 131073, 131071, 1};
        const size_t groesse = runde < 4 ? zuerst[runde] : zufall() % (3 * 131072);
        TBytes inhalt(groesse);
        for (uint8_t& b : inhalt)
            b = std::array<uint8_t, 6>{0xF7, 0xD0, 0xD2, 0xB9, 0xF1, 0x37}[zufall() % 6];
        for (int k = 0; k < 3 && groesse > 0; ++k) {
            const size_t grenze = (zufall() % 2 == 0 ? 131072 : 10240) * (1 + zufall() % 3);
            const size_t p = grenze + zufall() % 20 - 10;
            if (p < groesse)
                Pflanzen(inhalt, p, static_cast<uint16_t>(zufall()));
        }
        DateiSchreiben(Pfad("z.exe"), inhalt);
        TProtokoll anzeige;
        ASSERT_TRUE(bild->Einlesen(Pfad("z.exe"), anzeige));
        bild->Durchsuchen(anzeige);
        SCOPED_TRACE(runde);
        for (TStromleser* leser : {&fenster, &ganz, &weg}) {
            TStromsuche strom;
            ASSERT_TRUE(leser == &weg ? AufDemWeg(*leser, Ordner, "z.exe", strom)
                                      : leser->Durchsuchen(Pfad("z.exe"), strom));
            const TFund& f = strom.Fund;
            EXPECT_EQ(f.Groesse, static_cast<int64_t>(groesse));
            EXPECT_EQ(strom.Kennung.Groesse, static_cast<int64_t>(groesse));
            ASSERT_EQ(f.Anzahl, bild->Anzahl);
            if (f.Anzahl > 0) {
                EXPECT_EQ(f.Stelle, bild->FundStelle());
                EXPECT_EQ(f.Divisor, bild->AltDivisorWert());
                for (int i = 0; i < 2; ++i)
                    EXPECT_EQ(f.Folge[i], bild->Byte(bild->FundStelle() + 7 + i));
            }
            // A file of one block stays whole whatever the reader keeps.
            ASSERT_EQ(leser->Ganz(), leser == &ganz || groesse <= 131072);
            if (leser->Ganz()) {
                EXPECT_TRUE(GleicheBytes(
                    TBytes(leser->GanzDaten(), leser->GanzDaten() + leser->GanzLaenge()), inhalt));
            }
        }
    }
}

TEST_F(Cli, EinUebergebenerPufferBehaeltDieDateiUndDerLeserLiestWeiter) {
    // The bytes of a whole file go with the buffer, and the reader reads the next files into
    // the room it got in exchange, or into a new one where it got none.
    const TBytes a = Dosprogramm(55, true, 40000), b = Dosprogramm(1650, true, 300000);
    DateiSchreiben(Pfad("a.exe"), a);
    DateiSchreiben(Pfad("b.exe"), b);
    TStromleser leser(TStromleser::TGanz::MzProgramme, 1 << 20);
    TStromleser::TPuffer erster, zweiter;
    TStromsuche s;
    ASSERT_TRUE(leser.Durchsuchen(Pfad("a.exe"), s));
    ASSERT_TRUE(leser.GanzUebergeben(erster));
    EXPECT_FALSE(leser.Ganz());
    EXPECT_FALSE(leser.GanzUebergeben(zweiter)); // it holds no file now
    ASSERT_TRUE(leser.Durchsuchen(Pfad("b.exe"), s));
    ASSERT_TRUE(leser.Ganz());
    EXPECT_TRUE(GleicheBytes(TBytes(leser.GanzDaten(), leser.GanzDaten() + leser.GanzLaenge()), b));
    ASSERT_TRUE(leser.GanzUebergeben(erster)); // a takes b's room, the reader a's
    EXPECT_TRUE(GleicheBytes(TBytes(erster.Daten(), erster.Daten() + erster.Laenge()), b));
    ASSERT_TRUE(leser.Durchsuchen(Pfad("a.exe"), s));
    EXPECT_EQ(s.Fund.Divisor, 55);
    EXPECT_TRUE(GleicheBytes(TBytes(leser.GanzDaten(), leser.GanzDaten() + leser.GanzLaenge()), a));
}

// An MZ program of more than two mapped windows, with places at the ends of the windows,
// across them and at the end of the file.
TBytes GrossesProgramm() {
    constexpr size_t f = TStromleser::Abbildfenster;
    TBytes inhalt = Dosprogramm(55, true, 2 * f + 5000);
    // The first place ends exactly with its window, the second and third are split 2 + 5 and 1 +
    // 6, and the last ends with the file. The second overwrites the last two bytes of the first,
    // which are its divisor, so both are still found. With the one at 1000 there are five.
    for (const size_t p : {f - 7, f - 2, 2 * f - 1, inhalt.size() - 7})
        Pflanzen(inhalt, p, static_cast<uint16_t>(p));
    return inhalt;
}

TEST_F(Cli, EineGrosseDateiAbgebildetDurchsuchtGibtWasGelesenGibt) {
    // Searched through mapped windows, the file gives the finding and the kept bytes that
    // reading it in blocks gives (the fault layer maps only where a test allows it).
    const TBytes inhalt = GrossesProgramm();
    DateiSchreiben(Pfad("gross.exe"), inhalt);
    TStromleser leser(TStromleser::TGanz::MzProgramme, 1 << 20); // not kept whole
    TStromsuche abgebildet, gelesen;
    FehlerschichtEinsetzen();
    Fehlerinjektion() = {};
    Fehlerinjektion().AbbildenErlaubt = true;
    ASSERT_TRUE(leser.Durchsuchen(Pfad("gross.exe"), abgebildet));
    const TFehlerInjektion abbildend = Fehlerinjektion();
    Fehlerinjektion() = {};
    ASSERT_TRUE(leser.Durchsuchen(Pfad("gross.exe"), gelesen));
    const TFehlerInjektion lesend = Fehlerinjektion();
    FehlerschichtEntfernen();
#ifdef _WIN32
    EXPECT_EQ(abbildend.Abbildungen, 0); // the Windows program reads
#else
    EXPECT_EQ(abbildend.Abbildungen, 3);
    EXPECT_EQ(abbildend.Lesen.Anzahl, 0);
#endif
    EXPECT_EQ(lesend.Abbildungen, 0);
    EXPECT_GE(lesend.Lesen.Anzahl, static_cast<int>(inhalt.size() / (128 * 1024)));
    for (const TStromsuche* s : {&abgebildet, &gelesen}) {
        EXPECT_EQ(s->Fund.Groesse, static_cast<int64_t>(inhalt.size()));
        EXPECT_EQ(s->Fund.Anzahl, 5);
        EXPECT_EQ(s->Fund.Stelle, 1000);
        EXPECT_EQ(s->Fund.Divisor, 55);
        EXPECT_EQ(s->Fund.Folge[0], 0xF7);
        EXPECT_EQ(s->Fund.Folge[1], 0xF1);
    }
    EXPECT_EQ(abgebildet.Kopf, gelesen.Kopf);
    EXPECT_EQ(abgebildet.StartVon, gelesen.StartVon);
    EXPECT_EQ(abgebildet.Start, gelesen.Start);
    EXPECT_FALSE(leser.Ganz());
}

TEST_F(Cli, EinScanAufDemWegFragtNurWasEineDateiBrauchtNachIhrerKennung) {
    // A file of less than a block is read to its end and no more (where the read itself meets
    // the end); one that fills a block is asked for its size, and one large enough to be mapped is
    // opened anew and mapped. A failure after the first block is met.
    DateiSchreiben(Pfad("klein.exe"), Dosprogramm(55, true, 5000));
    DateiSchreiben(Pfad("mittel.exe"), Dosprogramm(55, true, 200000));
    DateiSchreiben(Pfad("gross.exe"), GrossesProgramm());
    TStromleser leser(TStromleser::TGanz::MzProgramme, 1 << 20, TStromleser::TKennung::Spaeter);
    FehlerschichtEinsetzen();
    const auto lesen = [&](const std::string& name, TStromsuche& s) {
        Fehlerinjektion() = {};
        Fehlerinjektion().AbbildenErlaubt = true;
        EXPECT_TRUE(AufDemWeg(leser, Ordner, name, s)) << name;
        return Fehlerinjektion();
    };
    TStromsuche klein, mittel, gross;
    const TFehlerInjektion k = lesen("klein.exe", klein);
    const bool kleinGanz = leser.Ganz();
    const TFehlerInjektion m = lesen("mittel.exe", mittel);
    const TFehlerInjektion g = lesen("gross.exe", gross);
#ifdef _WIN32
    const int code = 23; // ERROR_CRC: a bad medium
#else
    const int code = EIO;
#endif
    Fehlerinjektion() = {};
    Fehlerinjektion().Lesen.Bei = 2;
    Fehlerinjektion().Code = code;
    int gemeldet = 0;
    try {
        TStromsuche fehler;
        AufDemWeg(leser, Ordner, "mittel.exe", fehler);
    } catch (const EInOutError& e) {
        gemeldet = e.ErrorCode();
    }
    FehlerschichtEntfernen();

#ifdef _WIN32
    EXPECT_EQ(k.Kennungen, 1); // the end of a file is told by a read of nothing, not by a short one
#else
    EXPECT_EQ(k.Kennungen, 0);
#endif
    EXPECT_EQ(k.Lesen.Anzahl, 1);
    EXPECT_EQ(klein.Fund.Groesse, 5000);
    EXPECT_EQ(klein.Kennung.Groesse, 5000);
    EXPECT_TRUE(kleinGanz);
    EXPECT_EQ(m.Kennungen, 1);
    EXPECT_EQ(m.Lesen.Anzahl, 2);
    EXPECT_EQ(mittel.Fund.Groesse, 200000);
    for (const TStromsuche* s : {&klein, &mittel}) {
        EXPECT_EQ(s->Fund.Anzahl, 1);
        EXPECT_EQ(s->Fund.Stelle, 1000);
        EXPECT_EQ(s->Fund.Divisor, 55);
    }
#ifndef _WIN32
    EXPECT_EQ(g.Abbildungen, 3);
    EXPECT_EQ(g.Lesen.Anzahl, 1); // the first block, before it is opened anew
#endif
    EXPECT_EQ(gross.Fund.Groesse, static_cast<int64_t>(GrossesProgramm().size()));
    EXPECT_EQ(gross.Fund.Anzahl, 5);
    EXPECT_EQ(gross.Fund.Stelle, 1000);
    EXPECT_EQ(gemeldet, code);
}

TEST_F(Cli, EineBeimDurchsuchenGekuerzteDateiWirdNeuGelesen) {
#ifdef _WIN32
    GTEST_SKIP() << "the Windows program reads files and maps none";
#else
    // Another program shortens the file once its first window is mapped: the search meets the
    // pages that are gone without a crash, gives up what it saw and reads the file as it is.
    DateiSchreiben(Pfad("gross.exe"), GrossesProgramm());
    TStromleser leser(TStromleser::TGanz::MzProgramme, 1 << 20);
    TStromsuche s;
    FehlerschichtEinsetzen();
    Fehlerinjektion() = {};
    Fehlerinjektion().AbbildenErlaubt = true;
    Fehlerinjektion().NachAbbilden = [&] {
        if (Fehlerinjektion().Abbildungen == 1)
            fs::resize_file(Weg(Pfad("gross.exe")), 20000);
    };
    const bool gelesen = leser.Durchsuchen(Pfad("gross.exe"), s);
    const TFehlerInjektion danach = Fehlerinjektion();
    FehlerschichtEntfernen();
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(danach.Abbildungen, 1);
    EXPECT_GT(danach.Lesen.Anzahl, 0);
    EXPECT_EQ(s.Fund.Groesse, 20000);
    EXPECT_EQ(s.Fund.Anzahl, 1);
    EXPECT_EQ(s.Fund.Stelle, 1000);
#endif
}

// Correcting through a link would rename the link as the backup and put a new file in its place,
// while the real program stayed as it was. Hence the refusal, and the hint to correct the target
// itself.
TEST_F(Cli, SymbolischerLinkWirdNichtKorrigiertUndNichtVerfolgt) {
    // games/PROG.EXE -> ../shared/REAL.EXE: named, it is refused with its target; on a walk it
    // is listed and not followed, under Wine too, where it looks like a file.
    fs::create_directories(Weg(Pfad("games")));
    fs::create_directories(Weg(Pfad("shared")));
    const TBytes original = Dosprogramm();
    DateiSchreiben(Pfad("shared/REAL.EXE"), original);
    // The target is written relative to the folder of the link, not to the working directory.
    if (!VerknuepfungAnlegen("../shared/REAL.EXE", Pfad("games/PROG.EXE")))
        GTEST_SKIP() << "no symbolic links here";
    // Sorted, because the order in which a folder is iterated is not specified.
    const auto namen = [&](const std::string& ordner) {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(Weg(Pfad(ordner))))
            n.push_back(e.path().filename().u8string());
        std::sort(n.begin(), n.end());
        return n;
    };

    // A link the user names is a request that cannot be met, so the run is incomplete. The same
    // link met on the walk below is only listed, and that run ends as done.
    EXPECT_EQ(Lauf({"correct", "--json", Pfad("games/PROG.EXE")}), NichtAllesErledigt);
    auto objekte = JsonNachName();
    const std::string text = objekte["PROG.EXE"]["outcome"];
    EXPECT_EQ(text.rfind("Programm-Datei ist ein symbolischer Link auf ", 0), 0u) << text;
    EXPECT_NE(text.find("REAL.EXE; das Ziel selbst korrigieren"), std::string::npos) << text;
    EXPECT_EQ(namen("games"), std::vector<std::string>{"PROG.EXE"});
    EXPECT_EQ(namen("shared"), std::vector<std::string>{"REAL.EXE"});
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("shared/REAL.EXE")), original));

    EXPECT_EQ(Lauf({"correct", "--json", "-r", Ordner}), Erledigt) << Ausgabe;
    objekte = JsonNachName();
    EXPECT_EQ(objekte["PROG.EXE"]["diagnosis"], "link");
    EXPECT_EQ(objekte["REAL.EXE"]["action"], "correct");
    EXPECT_EQ(namen("games"), std::vector<std::string>{"PROG.EXE"});
    // The real program was corrected once, where it lies, with its backup beside it. A walk that
    // followed the link would have left traces in games as well.
    EXPECT_EQ(namen("shared"), (std::vector<std::string>{"REAL.EXE", "REAL_.EXE"}));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("shared/REAL_.EXE")), original));
}

// If the name were taken as typed, the backup's name and the messages would be built from a
// spelling that the file does not have, and a later restore would look for another backup.
TEST_F(Cli, PunktOderLeerzeichenAmEndeMeintDieselbeDatei) {
#ifndef _WIN32
    GTEST_SKIP() << "on POSIX a dot or blank at the end is part of the name";
#else
    // Windows opens PROG.EXE for "PROG.EXE." and "PROG.EXE ": the companion names the file,
    // and its backup, as the system means them.
    const TBytes original = Dosprogramm();
    DateiSchreiben(Pfad("PROG.EXE"), original);
    EXPECT_EQ(Lauf({"correct", Pfad("PROG.EXE.")}), Erledigt) << Ausgabe;
    EXPECT_NE(Ausgabe.find(Pfad("PROG.EXE") + ": Programm korrigiert, alte Programm-Datei als " +
                           Pfad("PROG_.EXE") + " gesichert"),
              std::string::npos)
        << Ausgabe;
    // Given with a blank where the correction was given with a dot: both spellings have to lead to
    // the same program and the same backup.
    EXPECT_EQ(Lauf({"restore", Pfad("PROG.EXE ")}), Erledigt) << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("PROG.EXE")), original));
    EXPECT_FALSE(EintragVorhanden(Pfad("PROG_.EXE")));
#endif
}

namespace {

// Where the loader of an LZEXE-packed file begins: the header's paragraphs and CS.
size_t LaderIn(const TBytes& d) {
    // Both values are 16-bit words, low byte first, and count paragraphs of 16 bytes. CS is
    // relative to the end of the header, so the two are added: with a header of 2 paragraphs and
    // CS 0x100 the loader starts at (2 + 256) * 16 = 4128. The file must have at least 0x18 bytes.
    return (size_t{d[8]} + 256 * size_t{d[9]} + d[0x16] + 256 * size_t{d[0x17]}) * 16;
}

} // namespace

// With the program gone there is nothing to compare the backup with, so its own content has to
// prove that it is an original. Whatever fails this must stay where it is, and nothing may appear
// under the program's name.
TEST_F(Cli, OhneProgrammKommtNurEinUnveraendertesOriginalZurueck) {
    // The program is missing; under its backup name lies one of these. Only an original, the
    // routine once with divisor 55, itself or packed as LZEXE writes it, is renamed into place.
    TBytes zweimal = Dosprogramm();
    Pflanzen(zweimal, 2000, 55);
    const std::string lodeRun = Fixturen("lzexe") + "/LODERUN.EXE";
    // The real packed program is not in every checkout. Without it the two cases that need it are
    // passed over and the others still run.
    const bool gepackt = fs::exists(Weg(lodeRun));
    struct TFall {
        std::string name;
        std::function<bool(const std::string&)> anlegen; // false: not here
        bool zurueck;
    };
    // Returns a function that is called later in the loop. The bytes are captured by value, since
    // the argument is mostly a temporary that is gone by then.
    const auto datei = [](const TBytes& inhalt) {
        return [inhalt](const std::string& pfad) {
            DateiSchreiben(pfad, inhalt);
            return true;
        };
    };
    const auto loderun = [&](bool aendern) {
        // Captured by copy for the same reason: the parameter aendern ends with the outer call,
        // long before the returned function runs.
        return [=](const std::string& pfad) {
            if (!gepackt)
                return false;
            TBytes d = DateiLesen(lodeRun);
            if (aendern)
                d[LaderIn(d) + 14 + 100] ^= 0x01; // a byte of the loader's code
            DateiSchreiben(pfad, d);
            return true;
        };
    };
    const TFall faelle[] = {
        {"das Original", datei(Dosprogramm()), true},
        {"eine korrigierte Kopie", datei(Dosprogramm(220)), false},
        {"eine andere Form", datei(Dosprogramm(55, false)), false},
        {"zwei Stellen", datei(zweimal), false},
        {"ein Ordner", [](const std::string& pfad) { return fs::create_directory(Weg(pfad)); },
         false},
#ifndef _WIN32
        {"eine Pipe", [](const std::string& pfad) { return ::mkfifo(pfad.c_str(), 0600) == 0; },
         false},
#endif
        {"ein Link auf ein Original",
         [&](const std::string& pfad) {
             // The target is a perfect original, so the refusal can come from nothing but the
             // entry being a link. It lies one level above the case's own folder, which the
             // relative path relies on.
             DateiSchreiben(Pfad("anderswo.exe"), Dosprogramm());
             return VerknuepfungAnlegen("../anderswo.exe", pfad);
         },
         false},
        {"das gepackte Original", loderun(false), true},
        {"das gepackte Original mit einem anderen Byte im Lader", loderun(true), false},
    };
    int nummer = 0;
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A folder of its own for each: under Wine, deleting a link deletes its target.
        const std::string ordner = "f" + std::to_string(++nummer);
        fs::create_directory(Weg(Pfad(ordner)));
        const std::string programm = Pfad(ordner + "/PROG.EXE");
        const std::string sicherung = Pfad(ordner + "/PROG_.EXE");
        // The case cannot be set up here, so it is left out without a failure.
        if (!f.anlegen(sicherung))
            continue;
        // Taken once the fixture is in place, so the link's target is in it too.
        const auto vorher = Baum();
        EXPECT_EQ(Lauf({"restore", "--json", programm}), f.zurueck ? Erledigt : NichtAllesErledigt)
            << Ausgabe;
        const std::string ausgang = JsonNachName()["PROG.EXE"]["outcome"];
        if (f.zurueck) {
            EXPECT_EQ(ausgang.rfind("wiederhergestellt aus " + sicherung, 0), 0u) << ausgang;
            // Compared with the bytes the backup had before, because the file under the backup
            // name no longer exists. at() throws when the path is missing, where [] would quietly
            // compare with nothing.
            EXPECT_EQ(DateiLesen(programm), vorher.at(Weg(sicherung).u8string()));
            EXPECT_FALSE(EintragVorhanden(sicherung));
        } else {
            EXPECT_EQ(ausgang.find("wiederhergestellt"), std::string::npos) << ausgang;
            EXPECT_FALSE(EintragVorhanden(programm));
            // Asks for an entry of any kind, so that it also holds for the folder, the pipe and
            // the link.
            EXPECT_TRUE(EintragVorhanden(sicherung));
            EXPECT_EQ(Baum(), vorher);
        }
    }
}

TEST_F(Cli, GleicheGepackteBytesWerdenEinmalEntpacktUndAndereNeu) {
    // A scan judges the same packed bytes once: three copies of a real LZEXE program, and one
    // of the same size whose loader names no stream, each with its own verdict, whatever the
    // order.
    const std::string lodeRun = Fixturen("lzexe") + "/LODERUN.EXE";
    if (!fs::exists(Weg(lodeRun)))
        GTEST_SKIP() << "skipped: the real LZEXE programs are not there";
    const TBytes original = DateiLesen(lodeRun);
    TBytes ohneStrom = original;
    const size_t lader = (size_t{ohneStrom[8]} | size_t{ohneStrom[9]} << 8) * 16 +
                         (size_t{ohneStrom[0x16]} | size_t{ohneStrom[0x17]} << 8) * 16;
    ohneStrom[lader + 8] = 0; // the stream's paragraphs
    ohneStrom[lader + 9] = 0;
    for (const char* name : {"A.EXE", "C.EXE", "D.EXE"})
        DateiSchreiben(Pfad(name), original);
    DateiSchreiben(Pfad("B.EXE"), ohneStrom);
    ASSERT_EQ(Lauf({"scan", Pfad("A.EXE"), Pfad("B.EXE"), Pfad("C.EXE"), Pfad("D.EXE")}), Erledigt);
    const std::string gut =
        u8": gepackt mit LZEXE 0.91; entpackt: Aktueller Divisor ist 55, anfällig";
    for (const char* name : {"A.EXE", "C.EXE", "D.EXE"})
        EXPECT_NE(Ausgabe.find(Pfad(name) + gut), std::string::npos) << name << "\n" << Ausgabe;
    EXPECT_NE(Ausgabe.find(Pfad("B.EXE") + u8": gepackt mit LZEXE 0.91; LZEXE-Daten beschädigt: "
                                           u8"kein Datenstrom"),
              std::string::npos)
        << Ausgabe;
}

// Here the program is present but unpacked, so it cannot be compared with its backup byte by byte.
// A comparison of the unpacked contents would miss changes in the parts that unpacking does not
// use, and those are the ones altered here.
TEST_F(Cli, VeraenderteGepackteSicherungWirdNichtZurueckgestellt) {
    // An unpacked and corrected LZEXE program, its packed original the backup: a byte of the
    // backup's loader or header changed, it would still unpack to the program, but it would
    // not run as it unpacks. Only the unchanged one goes back.
    const std::string lodeRun = Fixturen("lzexe") + "/LODERUN.EXE";
    if (!fs::exists(Weg(lodeRun)))
        GTEST_SKIP() << "skipped: the real LZEXE programs are not there";
    const TBytes original = DateiLesen(lodeRun);
    const std::string programm = Pfad("LODERUN.EXE"), sicherung = Pfad("LODERUN_.EXE");
    DateiSchreiben(programm, original);
    // Puts the unpacked and corrected program in place and moves the packed file to the backup
    // name. The next assertion makes sure of the latter, as the rest of the test builds on it.
    ASSERT_EQ(Lauf({"correct", "--unpack", programm}), Erledigt) << Ausgabe;
    const TBytes korrigiert = DateiLesen(programm);
    ASSERT_TRUE(GleicheBytes(DateiLesen(sicherung), original));
    const size_t lader = LaderIn(original);
    // One byte of loader code and three fields of the header, each given by its offset in the
    // file.
    const std::pair<const char*, size_t> faelle[] = {
        {"ein Byte des Laders", lader + 14 + 100},
        {"der Stapelzeiger des Laders", 0x10},
        {"die Prüfsumme des Kopfes", 0x12},
        {"die Relokationszahl des Kopfes", 0x06},
    };
    for (const auto& [name, stelle] : faelle) {
        SCOPED_TRACE(name);
        // Each round starts from the unchanged original, so a single bit is wrong at a time and a
        // refusal can be put down to that place.
        TBytes veraendert = original;
        veraendert[stelle] ^= 0x04;
        DateiSchreiben(sicherung, veraendert);
        EXPECT_EQ(Lauf({"restore", programm}), NichtAllesErledigt) << Ausgabe;
        EXPECT_NE(Ausgabe.find("abgelehnt"), std::string::npos) << Ausgabe;
        // Neither file may have moved. This also gives the next round the same corrected program
        // to start with.
        EXPECT_TRUE(GleicheBytes(DateiLesen(programm), korrigiert));
        EXPECT_TRUE(GleicheBytes(DateiLesen(sicherung), veraendert));
    }
    // The counter-check: with the same program and the right backup the restore goes through, so
    // the refusals above came from the altered bytes.
    DateiSchreiben(sicherung, original);
    EXPECT_EQ(Lauf({"restore", programm}), Erledigt) << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(programm), original));
    EXPECT_FALSE(EintragVorhanden(sicherung));
}

TEST_F(Cli, EinEntpacktesProgrammWirdSpaeterKorrigiertUndDasGepackteOriginalBleibtDieSicherung) {
    // Every vulnerable LZEXE program of a real collection: unpacked, or unpacked and corrected
    // in two bytes, then corrected. The result is what correct --unpack writes at once, the
    // packed original stays the backup, and restore puts it back.
    const std::string sammlung = Fixturen("sammlung");
    if (!fs::exists(Weg(sammlung)))
        GTEST_SKIP() << "skipped: the collection " << sammlung << " is not there";
    ASSERT_EQ(Lauf({"scan", "-r", "--json", sammlung}), Erledigt) << Ausgabe;
    std::vector<std::string> gepackte;
    std::istringstream zeilen(Ausgabe);
    for (std::string zeile; std::getline(zeilen, zeile);) {
        auto o = JsonZeile(zeile);
        if (o["packer"] == "LZEXE" && o["unpacked"] == "vulnerable")
            gepackte.push_back(o["path"]);
    }
    EXPECT_EQ(gepackte.size(), 5u);
    using TSchritte = std::vector<std::vector<std::string>>;
    struct TFall {
        const char* name;
        TSchritte vorher;
        std::vector<std::string> korrigieren;
        bool zeitgenau;
    };
    const TFall faelle[] = {
        {"zweibytig entpackt, dann zeitgenau",
         {{"correct", "--unpack", "--divisor", "220"}},
         {"correct"},
         true},
        {"entpackt, dann zeitgenau", {{"unpack"}}, {"correct"}, true},
        {"entpackt, dann zweibytig", {{"unpack"}}, {"correct", "--divisor", "300"}, false},
    };
    for (const std::string& quelle : gepackte) {
        SCOPED_TRACE(quelle);
        const TBytes original = DateiLesen(quelle);
        const std::string programm = Pfad("PROG.EXE"), sicherung = Pfad("PROG_.EXE");
        DateiSchreiben(programm, original);
        ASSERT_EQ(Lauf({"correct", "--unpack", programm}), Erledigt) << Ausgabe;
        const TBytes zeitgenau = DateiLesen(programm);
        ASSERT_EQ(Lauf({"restore", programm}), Erledigt) << Ausgabe;
        for (const TFall& f : faelle) {
            SCOPED_TRACE(f.name);
            ASSERT_TRUE(GleicheBytes(DateiLesen(programm), original));
            ASSERT_FALSE(EintragVorhanden(sicherung));
            for (std::vector<std::string> schritt : f.vorher) {
                schritt.push_back(programm);
                ASSERT_EQ(Lauf(schritt), Erledigt) << Ausgabe;
            }
            const TBytes davor = DateiLesen(programm);
            std::vector<std::string> probe = f.korrigieren;
            probe.insert(probe.end(), {"--dry-run", programm});
            EXPECT_EQ(Lauf(probe), Erledigt) << Ausgabe;
            EXPECT_NE(Ausgabe.find(", die Sicherung " + sicherung + " bliebe das Original"),
                      std::string::npos)
                << Ausgabe;
            std::vector<std::string> aufruf = f.korrigieren;
            aufruf.push_back(programm);
            EXPECT_EQ(Lauf(aufruf), Erledigt) << Ausgabe;
            EXPECT_NE(Ausgabe.find(std::string(f.zeitgenau ? "Programm zeitgenau korrigiert"
                                                           : "Programm korrigiert (Divisor 300)") +
                                   (f.zeitgenau ? " (Faktor 30, Divisor 1650)" : "") +
                                   ", Sicherung " + sicherung + " bleibt das Original"),
                      std::string::npos)
                << Ausgabe;
            EXPECT_TRUE(GleicheBytes(DateiLesen(sicherung), original));
            const TBytes nachher = DateiLesen(programm);
            if (f.zeitgenau) {
                EXPECT_TRUE(GleicheBytes(nachher, zeitgenau));
            } else {
                // Only the divisor: 55 becomes 300 (2C 01).
                ASSERT_EQ(nachher.size(), davor.size());
                std::vector<size_t> anders;
                for (size_t i = 0; i < davor.size(); ++i)
                    if (davor[i] != nachher[i])
                        anders.push_back(i);
                ASSERT_EQ(anders.size(), 2u);
                EXPECT_EQ(nachher[anders[0]], 0x2C);
                EXPECT_EQ(nachher[anders[1]], 0x01);
            }
            EXPECT_EQ(Namen(), (std::vector<std::string>{"PROG.EXE", "PROG_.EXE"}));
            EXPECT_EQ(Lauf({"restore", programm}), Erledigt) << Ausgabe;
            EXPECT_NE(Ausgabe.find("wiederhergestellt aus " + sicherung), std::string::npos)
                << Ausgabe;
        }
        EXPECT_TRUE(GleicheBytes(DateiLesen(programm), original));
        EXPECT_FALSE(EintragVorhanden(sicherung));
    }
}

TEST_F(Cli, GepackteProgrammeAusComProgrammenUndOhneZeichenWerdenEntpacktUndKorrigiert) {
    // LZEXE programs as collections hold them: made from a .COM program (start FFF0:0100,
    // stack FFF0:FFFE), and one with the signature and the author's mark erased.
    const std::string lodeRun = Fixturen("lzexe") + "/LODERUN.EXE";
    if (!fs::exists(Weg(lodeRun)))
        GTEST_SKIP() << "skipped: the real LZEXE programs are not there";
    const TBytes loderun = DateiLesen(lodeRun);
    TBytes com = Dosprogramm(55, true, 3000);
    const size_t kopf[] = {(3000 % 512),
                           (3000 + 511) / 512,
                           0,
                           2,
                           (0xFF00 - 2968 + 15) / 16,
                           0xFFFF,
                           0xFFF0,
                           0xFFFE,
                           0,
                           0x0100,
                           0xFFF0,
                           0x1C,
                           0};
    for (size_t i = 0; i < std::size(kopf); ++i) {
        com[2 + 2 * i] = static_cast<uint8_t>(kopf[i]);
        com[3 + 2 * i] = static_cast<uint8_t>(kopf[i] >> 8);
    }
    TBytes ohneZeichen = loderun;
    const size_t start = LaderIn(loderun) + 14;
    std::memset(&ohneZeichen[0x1C], 0, 4);
    std::memset(&ohneZeichen[start + 233], 0, 5);
    const std::pair<const char*, TBytes> faelle[] = {
        {"aus einem .COM-Programm",
         Lz91Packer::Packen(com, Lz91Packer::LaderEntnehmen(loderun)).Datei},
        {"ohne Signatur und Zeichen des Autors", ohneZeichen},
    };
    const std::string programm = Pfad("PROG.EXE"), sicherung = Pfad("PROG_.EXE");
    for (const auto& [name, gepackt] : faelle) {
        SCOPED_TRACE(name);
        DateiSchreiben(programm, gepackt);
        EXPECT_EQ(Lauf({"scan", programm}), Erledigt) << Ausgabe;
        EXPECT_NE(Ausgabe.find(u8"gepackt mit LZEXE 0.91; entpackt: Aktueller Divisor ist 55, "
                               u8"anfällig (mit --unpack korrigierbar)"),
                  std::string::npos)
            << Ausgabe;
        EXPECT_EQ(Lauf({"unpack", programm}), Erledigt) << Ausgabe;
        EXPECT_NE(Ausgabe.find("entpackt, gepacktes Original als " + sicherung + " gesichert"),
                  std::string::npos)
            << Ausgabe;
        EXPECT_TRUE(GleicheBytes(DateiLesen(sicherung), gepackt));
        EXPECT_EQ(Lauf({"restore", programm}), Erledigt) << Ausgabe;
        EXPECT_EQ(Lauf({"correct", "--unpack", programm}), Erledigt) << Ausgabe;
        EXPECT_NE(Ausgabe.find(", gepacktes Original als " + sicherung + " gesichert"),
                  std::string::npos)
            << Ausgabe;
        EXPECT_TRUE(GleicheBytes(DateiLesen(sicherung), gepackt));
        EXPECT_EQ(Lauf({"restore", programm}), Erledigt) << Ausgabe;
        EXPECT_TRUE(GleicheBytes(DateiLesen(programm), gepackt));
        EXPECT_FALSE(EintragVorhanden(sicherung));
    }
}
