// The companion and the exact wait form: what scan says of each form, what correct writes, and
// that restore gives every original back.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "befehle.h"
#include "dateinamen.h"
#include "fehlerinjektion.h"
#include "fortschritt.h"
#include "korrektur.h"
#include "testhilfen.h"
#include "warteform.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t Muster = 86;    // F7 D0 F7 D2 B9 in WARTEN.EXE
constexpr size_t Routine = 0xEA; // its delay routine

class CliWarten : public TempOrdnerTest {
protected:
    void SetUp() override {
        TempOrdnerTest::SetUp();
        Original = DateiLesen(DosProgramme() + "/WARTEN.EXE");
        const uint8_t muster[] = {0xF7, 0xD0, 0xF7, 0xD2, 0xB9};
        ASSERT_TRUE(std::equal(muster, muster + 5, Original.begin() + Muster));
        Form = Warten::Erkennen(Original.data(), Original.size(), Muster);
        ASSERT_TRUE(Form.Erkannt());
        ASSERT_EQ(Form.Warteroutine, static_cast<int64_t>(Routine));
    }
    int Lauf(std::vector<std::string> argumente) {
        std::ostringstream aus, fehler;
        const int code = XelqCli(EinFaden(argumente), aus, fehler, 0);
        Ausgabe = aus.str();
        return code;
    }
    // The program as the exact correction with factor k writes it, from the original.
    TBytes Zeitgenau(uint16_t k) const { return Eingetragen(Original, k); }
    TBytes Eingetragen(TBytes b, uint16_t k) const {
        Warten::Eintragen(b.data(), Form, k);
        return b;
    }
    TBytes MitDivisor(uint16_t d, TBytes b) const {
        b[Muster + 5] = static_cast<uint8_t>(d & 0xFF);
        b[Muster + 6] = static_cast<uint8_t>(d >> 8);
        return b;
    }
    TBytes MitDivisor(uint16_t d) const { return MitDivisor(d, Original); }
    // Without the delay routine: its bytes are other code.
    TBytes OhneRoutine() const {
        TBytes b = Original;
        std::fill(b.begin() + Routine, b.begin() + Routine + 30, 0x90);
        return b;
    }
    // With mov ax,[cc] in its data as well: an instruction there may read the count too.
    TBytes MitLeser() const {
        TBytes b = Original;
        const size_t an = b.size() - 16; // in the stack's bytes, still in the load image
        b[an] = 0xA1;
        b[an + 1] = static_cast<uint8_t>(Form.Zaehler & 0xFF);
        b[an + 2] = static_cast<uint8_t>(Form.Zaehler >> 8);
        return b;
    }
    bool Enthaelt(const std::string& text) const { return Ausgabe.find(text) != std::string::npos; }
    TBytes Original;
    Warten::TWarteform Form;
    std::string Ausgabe;
};

} // namespace

TEST_F(CliWarten, ScanSagtDieFormen) {
    TBytes fremd = Original;
    fremd[Routine + 27] = 0xCB; // retf instead of retf 2: not the routine, yet it reads the count
    const struct {
        const char* name;
        TBytes bytes;
        const char* form;
        const char* faktor;
        const char* text;
    } faelle[] = {
        {"ORIG.EXE", Original, "original", "null", u8"über; zeitgenau korrigierbar\",\"result\""},
        {"ZWEI.EXE", MitDivisor(220), "short", "null",
         u8"(Divisor 220; hält bis 14417919 je Tick, in DOSBox bis 1312516 Zyklen); Wartezeiten "
         "4-mal zu kurz (zeitgenau korrigierbar)"},
        {"SCHNELL.EXE", MitDivisor(1006), "short", "null", "; Wartezeiten 18,3-mal zu kurz"},
        {"GENAU.EXE", Zeitgenau(30), "exact", "30",
         u8"; zeitgenau korrigiert (Faktor 30, Divisor 1650; hält bis 108134399 je Tick, in DOSBox "
         u8"bis 9843881 Zyklen)\",\"result\""},
        {"LANG.EXE", MitDivisor(220, Zeitgenau(30)), "short", "30",
         "; Wartezeiten 7,5-mal zu lang (zeitgenau korrigierbar)"},
        {"OHNE.EXE", OhneRoutine(), "no-delay-routine", "null", u8"über; ohne Warteroutine"},
        {"FREMD.EXE", fremd, "not-recognised", "null",
         u8"; nur der Divisor korrigierbar, Wartezeiten werden kürzer (Warteroutine weicht ab)"},
        {"LESER.EXE", MitLeser(), "not-recognised", "null",
         u8"; nur der Divisor korrigierbar, Wartezeiten werden kürzer (Zählerstand wird auch "
         u8"anderswo gelesen)"},
        // written exactly by a version that did not look for other readers
        {"LESERG.EXE", Eingetragen(MitLeser(), 30), "not-recognised", "null",
         u8"; Wartezeiten 30-mal zu kurz (Zählerstand wird auch anderswo gelesen)"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        DateiSchreiben(Pfad(f.name), f.bytes);
        EXPECT_EQ(Lauf({"scan", "--json", Pfad(f.name)}), Erledigt);
        EXPECT_TRUE(
            Enthaelt(std::string("\"wait_form\":\"") + f.form + "\",\"factor\":" + f.faktor))
            << Ausgabe;
        EXPECT_TRUE(Enthaelt(f.text)) << Ausgabe;
    }
}

TEST_F(CliWarten, KorrigiertZeitgenauWoDieFormGanzIst) {
    TBytes fremd = Original;
    fremd[Routine + 27] = 0xCB;
    const struct {
        const char* name;
        TBytes vorher;
        std::vector<std::string> schalter;
        TBytes nachher;
        std::string text;
    } faelle[] = {
        {"ORIG.EXE",
         Original,
         {},
         Zeitgenau(30),
         "Programm zeitgenau korrigiert (Faktor 30, Divisor 1650), alte Programm-Datei als "},
        {"MASCHINE.EXE",
         Original,
         {"--cycles", "3000000"},
         Zeitgenau(19),
         "(Faktor 19, Divisor 1045)"},
        {"LANGSAM.EXE", Original, {"--count=32973"}, Zeitgenau(2), "(Faktor 2, Divisor 110)"},
        {"OHNE.EXE",
         OhneRoutine(),
         {},
         MitDivisor(65535, OhneRoutine()),
         "Programm korrigiert (ohne Warteroutine, Divisor 65535), alte Programm-Datei als "},
        {"FREMD.EXE",
         fremd,
         {},
         MitDivisor(220, fremd),
         u8" gesichert; Wartezeiten werden 4-mal kürzer: Warteroutine weicht ab"},
        {"LESER.EXE",
         MitLeser(),
         {},
         MitDivisor(220, MitLeser()),
         u8" gesichert; Wartezeiten werden 4-mal kürzer: Zählerstand wird auch anderswo gelesen"},
        // Only the two bytes, for a machine named: the divisor recommended for it.
        {"FREMDSCHNELL.EXE",
         fremd,
         {"--cycles", "3000000"},
         MitDivisor(1006, fremd),
         u8" gesichert; Divisor 1006, für diesen Rechner empfohlen; Wartezeiten werden "
         u8"18,3-mal kürzer: Warteroutine weicht ab"},
        {"FREMDZAEHLER.EXE",
         fremd,
         {"--count", "5492484"},
         MitDivisor(168, fremd),
         u8" gesichert; Divisor 168, für diesen Rechner empfohlen; Wartezeiten werden 3,1-mal "
         u8"kürzer: Warteroutine weicht ab"},
        {"GENANNT.EXE",
         Original,
         {"--divisor", "440"},
         MitDivisor(440),
         u8" gesichert; Wartezeiten werden 8-mal kürzer (ohne --divisor zeitgenau)"},
        // corrected in two bytes by hand, without a backup: the backup is that file
        {"VONHAND.EXE", MitDivisor(220), {}, Zeitgenau(30), "(Faktor 30, Divisor 1650)"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        DateiSchreiben(Pfad(f.name), f.vorher);
        std::vector<std::string> aufruf = {"correct"};
        aufruf.insert(aufruf.end(), f.schalter.begin(), f.schalter.end());
        aufruf.push_back(Pfad(f.name));
        EXPECT_EQ(Lauf(aufruf), Erledigt) << Ausgabe;
        EXPECT_TRUE(Enthaelt(f.text)) << Ausgabe;
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad(f.name)), f.nachher));
        const std::string sicherung = Sicherungsname(Pfad(f.name));
        EXPECT_TRUE(GleicheBytes(DateiLesen(sicherung), f.vorher));
        // And back: the program as it was, the backup gone.
        EXPECT_EQ(Lauf({"restore", Pfad(f.name)}), Erledigt) << Ausgabe;
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad(f.name)), f.vorher));
        EXPECT_FALSE(fs::exists(sicherung));
    }
}

TEST_F(CliWarten, ZweibytigKorrigiertWirdZeitgenauUndDieSicherungBleibtDasOriginal) {
    DateiSchreiben(Pfad("P.EXE"), Original);
    ASSERT_EQ(Lauf({"correct", "--divisor", "220", Pfad("P.EXE")}), Erledigt);
    ASSERT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), MitDivisor(220)));

    const auto vorher = Namen();
    EXPECT_EQ(Lauf({"correct", "--dry-run", Pfad("P.EXE")}), Erledigt);
    EXPECT_TRUE(
        Enthaelt(u8"würde zeitgenau korrigiert werden: Divisor von 220 auf 1650, Warteroutine "
                 u8"mit Faktor 30, die Sicherung " +
                 Pfad("P_.EXE") + " bliebe das Original"))
        << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), MitDivisor(220)));

    EXPECT_EQ(Lauf({"correct", Pfad("P.EXE")}), Erledigt);
    EXPECT_TRUE(Enthaelt("Programm zeitgenau korrigiert (Faktor 30, Divisor 1650), Sicherung " +
                         Pfad("P_.EXE") + " bleibt das Original"))
        << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), Zeitgenau(30)));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P_.EXE")), Original));
    EXPECT_EQ(Namen(), vorher); // no file left beside them

    // Once exact, it stays as it is.
    EXPECT_EQ(Lauf({"correct", Pfad("P.EXE")}), Erledigt);
    EXPECT_TRUE(Enthaelt(u8"übersprungen: zeitgenau korrigiert (Faktor 30")) << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), Zeitgenau(30)));
    // With --divisor the window's form goes only where the program is still vulnerable.
    EXPECT_EQ(Lauf({"correct", "--divisor", "220", Pfad("P.EXE")}), Erledigt);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), Zeitgenau(30)));

    EXPECT_EQ(Lauf({"scan", "-r", Ordner}), Erledigt);
    EXPECT_TRUE(Enthaelt(Pfad("P_.EXE") + ": Sicherung von " + Pfad("P.EXE"))) << Ausgabe;
    EXPECT_EQ(Lauf({"restore", Pfad("P.EXE")}), Erledigt);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), Original));
    EXPECT_FALSE(fs::exists(Pfad("P_.EXE")));
}

// A backup name that is a link to the original is no backup: the exact form is not written
// over the program (its backup would be the link), as restore does not take the pair.
TEST_F(CliWarten, EineSicherungDieEinLinkAufDasOriginalIstWirdAbgelehnt) {
    DateiSchreiben(Pfad("P.EXE"), MitDivisor(220));
    DateiSchreiben(Pfad("ORIGINAL.EXE"), Original);
    if (!VerknuepfungAnlegen("ORIGINAL.EXE", Pfad("P_.EXE")))
        GTEST_SKIP() << "no symbolic links here";
    const auto vorher = Namen();
    const std::string abgelehnt =
        "abgelehnt: " + Pfad("P_.EXE") + u8" ist keine gewöhnliche Datei; nichts geändert";
    const std::vector<std::string> aufrufe[] = {{"correct", "--dry-run", Pfad("P.EXE")},
                                                {"correct", Pfad("P.EXE")},
                                                {"correct", "--count", "5000000", Pfad("P.EXE")},
                                                {"restore", Pfad("P.EXE")}};
    for (const auto& aufruf : aufrufe) {
        EXPECT_EQ(Lauf(aufruf), NichtAllesErledigt) << aufruf[1];
        EXPECT_EQ(Ausgabe.rfind(Pfad("P.EXE") + ": " + abgelehnt + "\n", 0), 0u) << Ausgabe;
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), MitDivisor(220)));
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("ORIGINAL.EXE")), Original));
        EXPECT_EQ(Namen(), vorher);
        std::string ziel;
        EXPECT_TRUE(IstVerknuepfung(Pfad("P_.EXE"), ziel));
    }
    // Under Wine the folder's removal stalls on a link whose target went before it: the link
    // goes first.
    std::error_code egal;
    fs::remove(Weg(Pfad("P_.EXE")), egal);
}

TEST_F(CliWarten, RestoreNurFuerDieFormWieWirSieSchreiben) {
    // Each pair differs in the divisor and the delay routine; only ours over the shipped one,
    // with its divisor, is undone.
    TBytes fremdeRoutine = Zeitgenau(30);
    fremdeRoutine[Routine + 29] = 0xCA; // not our routine
    TBytes anderswo = Zeitgenau(30);
    anderswo[Routine - 1] ^= 0x01; // one byte beside the routine
    const struct {
        const char* name;
        TBytes programm, sicherung;
        bool wiederhergestellt;
    } faelle[] = {
        {"A", Zeitgenau(30), Original, true},
        {"B", Zeitgenau(30), MitDivisor(220), true},
        {"C", MitDivisor(220, Zeitgenau(30)), Original, false},
        {"D", fremdeRoutine, Original, false},
        {"E", anderswo, Original, false},
        {"F", Original, Zeitgenau(30), false}, // the backup is the corrected copy
        // exact, though something else reads the count: what an earlier version wrote
        {"G", Eingetragen(MitLeser(), 30), MitLeser(), true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        DateiSchreiben(Pfad(std::string(f.name) + ".EXE"), f.programm);
        DateiSchreiben(Pfad(std::string(f.name) + "_.EXE"), f.sicherung);
        Lauf({"restore", Pfad(std::string(f.name) + ".EXE")});
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad(std::string(f.name) + ".EXE")),
                                 f.wiederhergestellt ? f.sicherung : f.programm))
            << Ausgabe;
        EXPECT_EQ(fs::exists(Pfad(std::string(f.name) + "_.EXE")), !f.wiederhergestellt);
    }
}

TEST_F(CliWarten, AufrufDerMaschine) {
    DateiSchreiben(Pfad("P.EXE"), Original);
    const auto vorher = Namen();
    EXPECT_EQ(Lauf({"correct", "--divisor", "220", "--count", "5", Pfad("P.EXE")}), FalscherAufruf);
    EXPECT_EQ(Lauf({"correct", "--cycles", "3000", "--count", "5", Pfad("P.EXE")}), FalscherAufruf);
    // No factor holds a count beyond 65505 x 65536.
    EXPECT_EQ(Lauf({"correct", "--count", "4293263360", Pfad("P.EXE")}), FalscherAufruf);
    EXPECT_EQ(Namen(), vorher);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), Original));
}

TEST_F(CliWarten, WasEineAbgebrocheneZeitgenaueKorrekturHinterliess) {
    // The beginning of the exactly corrected program beside the original, as a kill leaves it:
    // ours, so restore removes it; beside the program corrected in two bytes as well.
    const TBytes genau = Zeitgenau(30);
    for (const bool zweibytig : {false, true}) {
        SCOPED_TRACE(zweibytig);
        DateiSchreiben(Pfad("P.EXE"), zweibytig ? MitDivisor(220) : Original);
        if (zweibytig)
            DateiSchreiben(Pfad("P_.EXE"), Original);
        const std::string rest = Pfad("P.EXE.xelq-0000beef");
        DateiSchreiben(rest, TBytes(genau.begin(), genau.begin() + Routine + 20));
        EXPECT_EQ(Lauf({"restore", Pfad("P.EXE")}), Erledigt) << Ausgabe;
        EXPECT_TRUE(Enthaelt("; entfernt: " + rest)) << Ausgabe;
        EXPECT_FALSE(fs::exists(rest));
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), Original));
        EXPECT_FALSE(fs::exists(Pfad("P_.EXE")));
    }
    // A file of that name that differs anywhere else is not ours and stays.
    DateiSchreiben(Pfad("P.EXE"), Original);
    TBytes fremd(genau.begin(), genau.end());
    fremd[Routine - 3] ^= 0x01;
    const std::string rest = Pfad("P.EXE.xelq-0000cafe");
    DateiSchreiben(rest, fremd);
    EXPECT_NE(Lauf({"restore", Pfad("P.EXE")}), Erledigt);
    EXPECT_TRUE(fs::exists(rest));
}

TEST_F(CliWarten, FuellbytesVorDerSchleife) {
    // WARTENF.EXE: the delay routine, two filler bytes xchg bx,bx, the loop; the routine's call
    // reaches over them.
    const TBytes f = DateiLesen(DosProgramme() + "/WARTENF.EXE");
    ASSERT_EQ(f.size(), Original.size());
    ASSERT_TRUE(
        std::equal(Original.begin() + Muster, Original.begin() + Muster + 7, f.begin() + Muster));
    const TBytes fuellung = {0x87, 0xDB};
    ASSERT_TRUE(std::equal(fuellung.begin(), fuellung.end(), f.begin() + Routine + 30));
    ASSERT_EQ(f[Routine + 23], 0x07);
    // Ours in its place, with the program's own variables, calling 5 bytes on.
    TBytes genau = f;
    genau[Muster + 5] = 1650 & 0xFF;
    genau[Muster + 6] = 1650 >> 8;
    const TBytes unsere = {0x58, 0x5A,           0x59,           0x52, 0x50, 0xE3, 0x16, 0x8E,
                           0x06, f[Muster - 23], f[Muster - 22], 0x33, 0xFF, 0x26, 0x8A, 0x1D,
                           0xA1, f[Muster + 10], f[Muster + 11], 0xBA, 0x1E, 0x00, 0xF7, 0xE2,
                           0xE8, 0x05,           0x00,           0xE2, 0xF3, 0xCB};
    std::copy(unsere.begin(), unsere.end(), genau.begin() + Routine);

    DateiSchreiben(Pfad("P.EXE"), f);
    EXPECT_EQ(Lauf({"scan", Pfad("P.EXE")}), Erledigt);
    EXPECT_TRUE(Enthaelt("; zeitgenau korrigierbar")) << Ausgabe;
    EXPECT_EQ(Lauf({"correct", Pfad("P.EXE")}), Erledigt);
    EXPECT_TRUE(Enthaelt("Programm zeitgenau korrigiert (Faktor 30, Divisor 1650)")) << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), genau));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P_.EXE")), f));
    EXPECT_EQ(Lauf({"scan", "--json", Pfad("P.EXE")}), Erledigt);
    EXPECT_TRUE(Enthaelt("\"wait_form\":\"exact\",\"factor\":30")) << Ausgabe;
    EXPECT_EQ(Lauf({"restore", Pfad("P.EXE")}), Erledigt);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), f));
    EXPECT_FALSE(fs::exists(Pfad("P_.EXE")));

    // In two bytes first, then exact: the backup stays the original, and comes back.
    ASSERT_EQ(Lauf({"correct", "--divisor", "220", Pfad("P.EXE")}), Erledigt);
    EXPECT_EQ(Lauf({"correct", Pfad("P.EXE")}), Erledigt);
    EXPECT_TRUE(Enthaelt(" bleibt das Original")) << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), genau));
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P_.EXE")), f));
    EXPECT_EQ(Lauf({"restore", Pfad("P.EXE")}), Erledigt);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), f));
    EXPECT_FALSE(fs::exists(Pfad("P_.EXE")));
}

TEST_F(CliWarten, NurZweibytigAufEinemRechnerDemDer55HaeltBleibtEsWieEsIst) {
    // The advice for that machine is 55: nothing to write, and the output says why.
    TBytes fremd = Original;
    fremd[Routine + 27] = 0xCB;
    DateiSchreiben(Pfad("P.EXE"), fremd);
    for (const char* schalter : {"--dry-run", "--json"}) {
        SCOPED_TRACE(schalter);
        EXPECT_EQ(Lauf({"correct", "--count", "1000", schalter, Pfad("P.EXE")}), Erledigt);
        EXPECT_TRUE(Enthaelt(u8"übersprungen: ")) << Ausgabe;
        EXPECT_TRUE(Enthaelt(u8"; Divisor 55 hält auf diesem Rechner")) << Ausgabe;
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), fremd));
        EXPECT_FALSE(fs::exists(Sicherungsname(Pfad("P.EXE"))));
    }
}

TEST_F(CliWarten, JsonSagtWasGeschahUndWasGeschriebenWurde) {
    // result, and what was written: the exact form, the two bytes, nothing.
    const struct {
        const char* fall;
        std::vector<std::string> vorher; // the files, before
        std::vector<std::string> aufruf;
        int code;
        const char* felder; // the line's end, from "action"
    } faelle[] = {
        {"scan", {"P.EXE"}, {"scan"}, Erledigt, "\"result\":\"scanned\",\"new_divisor\":null"},
        {"zeitgenau",
         {"P.EXE"},
         {"correct"},
         Erledigt,
         "\"result\":\"corrected\",\"new_divisor\":1650,\"new_wait_form\":\"exact\","
         "\"new_factor\":30}"},
        {"probelauf",
         {"P.EXE"},
         {"correct", "--dry-run", "--cycles", "3000000"},
         Erledigt,
         "\"result\":\"would-correct\",\"new_divisor\":1045,\"new_wait_form\":\"exact\","
         "\"new_factor\":19}"},
        {"zwei Bytes",
         {"P.EXE"},
         {"correct", "--divisor", "440"},
         Erledigt,
         "\"result\":\"corrected\",\"new_divisor\":440,\"new_wait_form\":\"short\","
         "\"new_factor\":null}"},
        {"Sicherung vorhanden",
         {"P.EXE", "P_.EXE"},
         {"correct"},
         NichtAllesErledigt,
         "\"result\":\"failed\",\"new_divisor\":null,\"new_wait_form\":null,\"new_factor\":null}"},
        {"nicht gepackt",
         {"P.EXE"},
         {"unpack"},
         Erledigt,
         "\"result\":\"skipped\",\"new_divisor\":null"},
        {"nichts zurückzunehmen",
         {"P.EXE"},
         {"restore", "-r"},
         Erledigt,
         "\"result\":\"unchanged\",\"new_divisor\":null"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        for (const std::string& name : Namen())
            std::filesystem::remove(Pfad(name));
        for (const std::string& name : f.vorher)
            DateiSchreiben(Pfad(name), Original);
        std::vector<std::string> argumente = f.aufruf;
        argumente.push_back("--json");
        argumente.push_back(f.aufruf[0] == "restore" ? Ordner : Pfad("P.EXE"));
        EXPECT_EQ(Lauf(argumente), f.code) << Ausgabe;
        EXPECT_EQ(Ausgabe.rfind("{\"schema\":1,\"path\":", 0), 0u) << Ausgabe;
        EXPECT_TRUE(Enthaelt(f.felder)) << Ausgabe;
    }
    // Written is what the line says: the exact form with 30.
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), Original));
    DateiSchreiben(Pfad("Q.EXE"), Original);
    ASSERT_EQ(Lauf({"correct", "--json", Pfad("Q.EXE")}), Erledigt);
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("Q.EXE")), Zeitgenau(30)));
    ASSERT_EQ(Lauf({"restore", "--json", Pfad("Q.EXE")}), Erledigt);
    EXPECT_TRUE(Enthaelt("\"result\":\"restored\"")) << Ausgabe;
}

TEST_F(CliWarten, EinGrossesProgrammWirdImGanzenBeurteilt) {
    // Larger than the block a scan keeps whole as it streams by (an overlay of 300 KB behind
    // the load image): taken whole once more, it is judged as a small one is, mapped where
    // the system maps files and read where it does not (the fault layer maps only where a
    // test allows it). So is an LZEXE program with such an overlay, unpacked.
    TBytes gross = Original;
    gross.resize(Original.size() + 300 * 1024, 0x90);
    DateiSchreiben(Pfad("GROSS.EXE"), gross);
    const std::string lodeRun = Fixturen("lzexe") + "/LODERUN.EXE";
    const bool gepackt = std::filesystem::exists(Weg(lodeRun));
    if (gepackt) {
        TBytes packt = DateiLesen(lodeRun);
        packt.resize(packt.size() + 300 * 1024, 0x90);
        DateiSchreiben(Pfad("PACKT.EXE"), packt);
    }
    for (const bool abbilden : {true, false}) {
        SCOPED_TRACE(abbilden ? "mapped" : "read");
        FehlerschichtEinsetzen();
        Fehlerinjektion() = {};
        Fehlerinjektion().AbbildenErlaubt = abbilden;
        EXPECT_EQ(Lauf({"scan", "--json", Pfad("GROSS.EXE")}), Erledigt);
        const int abbildungen = Fehlerinjektion().Abbildungen;
        EXPECT_TRUE(Enthaelt("\"diagnosis\":\"vulnerable\"")) << Ausgabe;
        EXPECT_TRUE(Enthaelt("\"wait_form\":\"original\"")) << Ausgabe;
        if (gepackt) {
            EXPECT_EQ(Lauf({"scan", Pfad("PACKT.EXE")}), Erledigt);
            EXPECT_TRUE(Enthaelt(u8": gepackt mit LZEXE 0.91; entpackt: Aktueller Divisor ist 55, "
                                 u8"anfällig"))
                << Ausgabe;
        }
        FehlerschichtEntfernen();
#ifndef _WIN32
        EXPECT_EQ(abbildungen, abbilden ? 1 : 0);
#else
        EXPECT_EQ(abbildungen, 0); // the Windows program reads
#endif
    }
    if (!gepackt)
        GTEST_SKIP() << lodeRun << " is not there: the packed case left out";
}
