// The companion's own German, word for word; its texts in a terminal's character set; and the
// dialogue of a start from Explorer.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "abwurf.h"
#include "befehle.h"
#include "begleiter_texte.h"
#include "engine_texte.h"
#include "testhilfen.h"
#include "zeichensatz.h"

namespace T = Texte::Cli;

// Each row compares the UTF-8 form of one text with its literal byte for byte, so trailing blanks
// count too. EXPECT keeps going after a mismatch, and wofuer serves only to label the failing row.
TEST(CliTexte, DieEigenenTexte) {
    const struct {
        const char* wofuer;
        TText text;
        // The u8 literals initialise a plain const char*, which compiles only while u8 strings are
        // made of char, as in C++17. With char8_t switched on these tables would no longer build.
        const char* soll;
    } texte[] = {
        {"1 not the window's slip", T::KorrigiertGespeichert, u8"Korrigiertes Programm als "},
        {"2 wurde", T::AbgelehntGeaendert,
         u8"abgelehnt: Programm oder Sicherung wurde während des Vergleichs geändert"},
        {"7 in words", T::WuerdeKorrigieren, u8"würde korrigiert werden: Divisor von 55 auf "},
        {"7 in words", T::WuerdeZeitgenau, u8"würde zeitgenau korrigiert werden: Divisor von "},
        {"7 in words", T::Pfeil, " auf "},
        {"Option", T::UnbekannterSchalter, "unbekannte Option: "},
        {"Option", T::ErstDerBefehl, "erst der Befehl, dann die Optionen"},
        {"13 Wartezeiten", Texte::Takt::Kuerzer, "Wartezeiten werden etwa "},
        {"13 Wartezeiten", Texte::Takt::Unveraendert, u8"Wartezeiten bleiben unverändert"},
        {"9 ©", T::Version,
         u8"xelq-cli " XELQ_VERSION "\nCopyright © 2026 XELQ-Projekt\nMIT-Lizenz: freie Nutzung, "
         u8"Weitergabe und Änderung, ohne Gewährleistung.\n"},
        {"Explorer", T::AbwurfMehrere, " Dateien lassen sich korrigieren. Korrigieren? (J/N) "},
        {"Explorer", T::AbwurfTaste, u8"Eine Taste drücken, um das Fenster zu schließen ..."},
        // The window keeps its own words.
        {"window", Texte::GespeichertAls, "Korrigieres Programm als "},
    };
    for (const auto& t : texte)
        EXPECT_EQ(t.text.Utf8(), t.soll) << t.wofuer;

    // In the help: what it must say, and what it must no longer say.
    const std::string hilfe = T::Hilfe;
    // Some of the strings contain the line break and the indent of the help, so rewrapping a
    // paragraph fails here even if no word changes.
    for (const char* soll :
         {u8"wird es\n      zeitgenau korrigiert", u8"Divisor 55 × K",
          u8"Ein nur im Divisor korrigiertes Programm",
          u8"schreibt es wie\n      das Fenster nur die zwei Divisor-Bytes",
          u8"bis zu einem\n      Zählerstand von 108 Millionen je Tick", u8"»find -print0«",
          u8"aus PROG.EXE wird\nPROG_.EXE", "Standardfehlerausgabe", "/?"})
        EXPECT_NE(hilfe.find(soll), std::string::npos) << soll;
    // A plain, case-sensitive substring search: a single "->" anywhere in the help, or "Schalter"
    // inside a longer word, is enough to fail.
    for (const char* alt : {"wird sie zeitgenau", "zweibytig", "55 x K", "->", "Schalter",
                            "Verzögerung", u8"genannt): die"})
        EXPECT_EQ(hilfe.find(alt), std::string::npos) << alt;
}

#ifndef _WIN32
TEST(CliTexte, HandbuchseiteUndLiesmichSprechenWieDasProgramm) {
    // Binary mode leaves line ends and UTF-8 bytes as they are on disk. A file that cannot be
    // opened gives an empty string, which the caller has to catch.
    const auto lesen = [](const char* name) {
        std::ifstream datei(std::string(XELQ_QUELLEN) + "/" + name, std::ios::binary);
        std::ostringstream inhalt;
        inhalt << datei.rdbuf();
        return inhalt.str();
    };
    const struct {
        const char* datei;
        // All of soll must occur in the file and none of alt may. The pairs pin typography as
        // well: the readme has to say "XELQ @VERSION@ –" with a dash, and the same words with a
        // hyphen are refused. @VERSION@ is searched for literally, as it stands in the source
        // file.
        std::vector<const char*> soll, alt;
    } faelle[] = {
        {"res/xelq-cli.1",
         {u8"zu groß: Das Programm", u8"dann erst tauschen die Namen: Auch ein Absturz",
          u8"(»Runtime error 200«)", u8"als Reserve", u8"bis zu einem Zählerstand von etwa 14",
          u8"95 % der verlangten Zeit", "Wartezeiten", "/usr/share/xelq-cli/XELQTAKT.COM"},
         {"\\(lq", "\\(rq", u8"Verzögerung", u8"schnellere Augenblicke", "genau zwei Bytes",
          "Nur für", "doc/xelq-cli/XELQTAKT", "Schalter"}},
        {"res/LIESMICH.TXT",
         {u8"XELQ @VERSION@ – Delay", u8"xelq-cli kann auch zeitgenau\nkorrigieren",
          u8"zu groß: Das Programm", u8"(mit LZEXE, PKLITE, EXEPACK, DIET oder UPX):\nIhre",
          u8"Jede Pause", u8"Vor ».EXE«", u8"Auch ein Absturz", u8"Von Hand geht es auch: Das",
          u8"Divisor 55 × K", u8"bis zu einem Zählerstand von etwa 14 Millionen je",
          u8"dauert eine Wartezeit 95 %\nder verlangten Zeit", "Standardfehlerausgabe",
          u8"Copyright © 2026 XELQ-Projekt. XELQ", "/usr/share/xelq-cli)"},
         {u8"Verzögerung", "xelq-cli kann es", "\"Wartezeiten\"", "\"Runtime", " 55 x K",
          u8"Zählerstand je Tick von", "0,95", "doc/xelq-cli)", "XELQ @VERSION@ - "}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei);
        const std::string text = lesen(f.datei);
        // On an empty text every search for alt would pass, since nothing is found in it. ASSERT
        // leaves the whole test, so a missing first file also means that the second is not looked
        // at.
        ASSERT_FALSE(text.empty());
        for (const char* soll : f.soll)
            EXPECT_NE(text.find(soll), std::string::npos) << soll;
        for (const char* alt : f.alt)
            EXPECT_EQ(text.find(alt), std::string::npos) << alt;
    }
}
#endif

namespace {

// Latin-1: every character up to U+00FF as its byte.
bool Latin1(uint32_t zeichen, std::string& aus) {
    // False means the character has no byte here, and aus stays untouched. The converter then puts
    // in a substitute: the dash U+2013 lies above 0xFF and comes out as "-", while ä, U+00E4,
    // becomes the single byte E4.
    if (zeichen > 0xFF)
        return false;
    aus += static_cast<char>(zeichen);
    return true;
}

bool Ascii(uint32_t zeichen, std::string& aus) {
    // The smaller range forces the substitutes that Latin-1 never needs, such as ae for ä, x for ×
    // and (c) for ©.
    if (zeichen > 0x7F)
        return false;
    aus += static_cast<char>(zeichen);
    return true;
}

} // namespace

TEST(CliTexte, ImZeichensatzDesTerminals) {
    const TZeichensatz latin1(Latin1), ascii(Ascii);
    const struct {
        const char* text;
        // A hex escape takes in every hex digit that follows. Größe and Übel are therefore split
        // into several literals: "\xDF" directly followed by e would be read as one escape too
        // large for a char.
        const char* latin1;
        const char* ascii;
    } faelle[] = {
        {u8"anfällig", "anf\xE4llig", "anfaellig"},
        {u8"Größe Übel",
         "Gr\xF6\xDF"
         "e \xDC"
         "bel",
         "Groesse Uebel"},
        {u8"XELQ 1.0.0 – Delay", "XELQ 1.0.0 - Delay", "XELQ 1.0.0 - Delay"},
        {u8"einlesen …", "einlesen ...", "einlesen ..."},
        {u8"55 × K", "55 \xD7 K", "55 x K"},
        {u8"»upx -d«", "\xBBupx -d\xAB", "\"upx -d\""},
        {u8"Copyright ©", "Copyright \xA9", "Copyright (c)"},
        {"Roh\xE4", "Roh\xE4", "Roh\xE4"}, // no UTF-8: the bytes as they came
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(latin1.Text(f.text), f.latin1) << f.text;
        EXPECT_EQ(ascii.Text(f.text), f.ascii) << f.text;
    }
    // A name inside a text stays its bytes, the text around it is converted.
    const std::string name = u8"spiele/Spaß/PROG.EXE";
    // The second argument lists the names to leave alone. Both occurrences of the name keep the
    // two UTF-8 bytes of ß, while the ä between them turns into E4.
    EXPECT_EQ(latin1.Text(name + u8": anfällig, " + name, {name}), name + ": anf\xE4llig, " + name);
}

namespace {

class CliAbwurf : public TempOrdnerTest {
protected:
    // The dialogue with the keys given, its output.
    int Abwerfen(const std::vector<std::string>& pfade, const std::string& tasten) {
        std::ostringstream aus, fehler;
        // Standard input is replaced by a reader that delivers zero bytes and returns true, so no
        // test waits for real input. What goes to fehler is dropped; only aus reaches Ausgabe.
        const TKonsole konsole{aus, fehler, 0, false,
                               [](char*, size_t, size_t& gelesen, std::string&) {
                                   gelesen = 0;
                                   return true;
                               }};
        size_t i = 0;
        Gedrueckt = 0;
        const int code = Abwurf(pfade, konsole, [&]() {
            // Counts every request for a key, including those after the script has run out, so the
            // tests can tell exactly how often the dialogue waited.
            ++Gedrueckt;
            // The cast keeps a key byte such as 0xFF from turning into -1, which here stands for
            // the end of the keys. Antwort takes -1 as a no, so a script that is too short does
            // not leave the question open.
            return i < tasten.size() ? static_cast<unsigned char>(tasten[i++]) : -1;
        });
        Ausgabe = aus.str();
        return code;
    }
    std::string Ausgabe;
    int Gedrueckt = 0;
};

} // namespace

TEST(CliAbwurfEntscheidung, AlleinAufDerKonsoleUndKeinBefehl) {
    const struct {
        // Only exactly 1 counts as a start from Explorer, and even then a command or an option as
        // the first argument rules it out. Both conditions have rows that fail on that one alone.
        unsigned prozesse;
        std::vector<std::string> argumente;
        bool explorer;
    } faelle[] = {
        {1, {}, true},
        {1, {"C:\\SPIELE\\PROG.EXE"}, true},
        {1, {"C:\\SPIELE", "C:\\DOS\\A.EXE"}, true},
        {2, {}, false},                       // typed into cmd.exe
        {2, {"C:\\SPIELE\\PROG.EXE"}, false}, // the same
        {0, {}, false},                       // no console at all
        {1, {"scan", "C:\\SPIELE"}, false},   // a command: as typed
        {1, {"--help"}, false},
        {1, {"/?"}, false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(VomExplorer(f.prozesse, f.argumente), f.explorer)
            << f.prozesse << " " << f.argumente.size();
}

TEST(CliAbwurfEntscheidung, JKorrigiertNNicht) {
    // There are three outcomes: yes, no, and an empty optional for a key that decides nothing. An
    // empty optional does not equal false, so the checks for no also prove that a decision was
    // made. Escape (27) and the end of the keys (-1) count as no.
    EXPECT_EQ(Antwort('J'), true);
    EXPECT_EQ(Antwort('j'), true);
    EXPECT_EQ(Antwort('N'), false);
    EXPECT_EQ(Antwort('n'), false);
    EXPECT_EQ(Antwort(27), false);
    EXPECT_EQ(Antwort(-1), false);
    EXPECT_EQ(Antwort('x'), std::nullopt);
    EXPECT_EQ(Antwort('\r'), std::nullopt);
}

TEST_F(CliAbwurf, OhneDateienDieHilfeUndWarten) {
    // Without paths no question is asked, so the x is already the key that closes the window.
    EXPECT_EQ(Abwerfen({}, "x"), Erledigt);
    EXPECT_EQ(Ausgabe, std::string(T::Hilfe) + "\n" + T::AbwurfTaste + "\n");
    EXPECT_EQ(Gedrueckt, 1);
}

TEST_F(CliAbwurf, JKorrigiertWieCorrect) {
    std::filesystem::create_directory(Pfad("sub"));
    DateiSchreiben(Pfad("sub/A.EXE"), Dosprogramm());
    DateiSchreiben(Pfad("B.EXE"), Dosprogramm());
    // An unknown key first, then J; then the key that closes the window.
    EXPECT_EQ(Abwerfen({Pfad("sub"), Pfad("B.EXE")}, "xjq"), Erledigt) << Ausgabe;
    EXPECT_EQ(Gedrueckt, 3);
    // The folder as with -r, then the question, the correction, the wait.
    const std::string frage = std::string("\n2") + T::AbwurfMehrere.Utf8() + "J\n";
    const size_t gefragt = Ausgabe.find(frage);
    // Has to stop the test: with npos as the position, the order check below would hold for any
    // message that was found.
    ASSERT_NE(gefragt, std::string::npos) << Ausgabe;
    // Checks presence as well as order, because a message that is missing gives npos, the largest
    // value, and fails the comparison.
    EXPECT_LT(Ausgabe.find(Pfad("sub/A.EXE") + ": Aktueller Divisor ist 55"), gefragt);
    // The search starts at the question, so a correction reported before the answer would not be
    // found.
    EXPECT_NE(Ausgabe.find(Pfad("B.EXE") + u8": Programm korrigiert, alte Programm-Datei als " +
                               Pfad("B_.EXE") + " gesichert",
                           gefragt),
              std::string::npos)
        << Ausgabe;
    EXPECT_NE(Ausgabe.find("; 2 korrigiert, 0 nicht erledigt\n\n" + T::AbwurfTaste.Utf8() + "\n"),
              std::string::npos)
        << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("sub/A_.EXE")), Dosprogramm()));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("B_.EXE")), Dosprogramm()));
    const TBytes b = DateiLesen(Pfad("B.EXE"));
    // The divisor is a 16-bit word with the low byte first: DC 00 gives 220, four times the 55
    // reported by the scan.
    EXPECT_EQ(b[1005] | b[1006] << 8, 220); // as a plain correct: no wait form here, 220
}

TEST_F(CliAbwurf, NLaesstAllesWieEsWar) {
    DateiSchreiben(Pfad("B.EXE"), Dosprogramm());
    // The n answers the question and the blank closes the window. A refusal still returns
    // Erledigt, not an error.
    EXPECT_EQ(Abwerfen({Pfad("B.EXE")}, "n "), Erledigt);
    EXPECT_NE(Ausgabe.find(std::string("\n") + T::AbwurfEine.Utf8() + "N\n" + T::AbwurfNein.Utf8() +
                           "\n\n" + T::AbwurfTaste.Utf8() + "\n"),
              std::string::npos)
        << Ausgabe;
    EXPECT_EQ(Gedrueckt, 2);
    // The folder holds nothing but the program, so neither a backup B_.EXE nor a temporary file
    // was left behind.
    EXPECT_EQ(Namen(), std::vector<std::string>{"B.EXE"});
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("B.EXE")), Dosprogramm()));
}

TEST_F(CliAbwurf, NichtsZuKorrigierenFragtNicht) {
    DateiSchreiben(Pfad("T.TXT"), Fuellbytes(100));
    // The j would agree to a correction if the question came up. Here it merely ends the wait.
    EXPECT_EQ(Abwerfen({Pfad("T.TXT")}, "j"), Erledigt);
    EXPECT_NE(Ausgabe.find(Pfad("T.TXT") + ": Routine nicht gefunden\n"), std::string::npos)
        << Ausgabe;
    EXPECT_NE(
        Ausgabe.find(std::string("\n") + T::AbwurfNichts.Utf8() + "\n\n" + T::AbwurfTaste.Utf8()),
        std::string::npos)
        << Ausgabe;
    EXPECT_EQ(Gedrueckt, 1); // only the closing key
    EXPECT_EQ(Namen(), std::vector<std::string>{"T.TXT"});
}

class CliZeichensatz : public TempOrdnerTest {};

TEST_F(CliZeichensatz, ZeilenImZeichensatzNamenUndJsonWieSieSind) {
    const std::string name = Pfad(u8"Spaß.EXE");
    DateiSchreiben(name, Dosprogramm());
    const TZeichensatz latin1(Latin1);
    std::ostringstream aus, fehler;
    // The character set is attached to a stream by address. latin1 is declared before all the
    // streams of this test and so outlives them.
    ZeichensatzSetzen(aus, &latin1);
    ZeichensatzSetzen(fehler, &latin1);
    EXPECT_EQ(XelqCli({"scan", name}, aus, fehler, 0), Erledigt);
    // rfind with position 0 tests for a prefix: the output must begin with this line. The name
    // keeps its UTF-8 bytes, so it still matches the file on disk, while the text after it is
    // Latin-1.
    EXPECT_EQ(aus.str().rfind(name + ": Aktueller Divisor ist 55; anf\xE4llig: teilt durch 55 "
                                     "mit DIV CX, l\xE4uft auf schnellen Rechnern \xFC"
                                     "ber; ",
                              0),
              0u)
        << aus.str();
    EXPECT_NE(aus.str().find(", 1 anf\xE4llig, "), std::string::npos) << aus.str();

    std::ostringstream json;
    // Set on purpose although JSON must stay UTF-8: the output has to ignore it, in the name as
    // well as in the message.
    ZeichensatzSetzen(json, &latin1);
    EXPECT_EQ(XelqCli({"scan", "--json", name}, json, fehler, 0), Erledigt);
    EXPECT_NE(json.str().find(u8"Spaß.EXE\",\"size\""), std::string::npos) << json.str();
    EXPECT_NE(json.str().find(u8"; anfällig: teilt"), std::string::npos) << json.str();

    std::ostringstream nichts, falsch;
    ZeichensatzSetzen(falsch, &latin1);
    EXPECT_EQ(XelqCli({"divisor", "--count", "5", name}, nichts, falsch, 0), FalscherAufruf);
    // The error line also carries the path unconverted, and it goes to the second stream, the only
    // one given a character set here.
    EXPECT_EQ(falsch.str(), "xelq-cli: divisor nimmt keinen Pfad: " + name + "\nxelq-cli --help\n");
    std::ostringstream hilfe;
    ZeichensatzSetzen(hilfe, &latin1);
    EXPECT_EQ(XelqCli({"--help"}, hilfe, fehler, 0), Erledigt);
    EXPECT_EQ(hilfe.str(), latin1.Text(std::string(T::Hilfe)));
    // The comparison above uses the same converter on both sides. This one checks against a fixed
    // byte that × really was converted.
    EXPECT_NE(hilfe.str().find("55 \xD7 K"), std::string::npos);
}
