// Read-only programs, as files copied from a CD-ROM are: the window does not analyse them,
// since it opens its program for writing; the companion corrects them, and program and backup
// keep the attribute (on Windows the attribute, elsewhere the mode without write bits). A
// rename killed between its link and the deletion of the old name leaves one file under both
// names, and restore clears that up.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "befehle.h"
#include "dateinamen.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "korrektur.h"
#include "meldungen.h"
#include "programmbild.h"
#include "testhilfen.h"
#include "warteform.h"

namespace fs = std::filesystem;

namespace {

constexpr fs::perms Schreibbits =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// On Windows the run-time's chmod sets the read-only attribute, and its stat tells it.
void Schreibschuetzen(const std::string& pfad) {
    std::error_code fehler;
    fs::permissions(Weg(pfad), Schreibbits, fs::perm_options::remove, fehler);
    ASSERT_FALSE(fehler) << pfad;
}

bool Schreibgeschuetzt(const std::string& pfad) {
    std::error_code fehler;
    const fs::perms p = fs::status(Weg(pfad), fehler).permissions();
    return !fehler && (p & Schreibbits) == fs::perms::none;
}

// Two names of one file.
bool EineDatei(const std::string& a, const std::string& b) {
    TDateiKennung x, y;
    return KennungNachName(a, x) && KennungNachName(b, y) && x.SelbeDatei(y);
}

class Schreibschutz : public TempOrdnerTest {
protected:
    void TearDown() override {
        // Windows deletes no read-only file: the folder goes only without the attribute.
        std::error_code egal;
        for (const auto& e : fs::recursive_directory_iterator(Weg(Ordner), egal))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, egal);
        TempOrdnerTest::TearDown();
    }
    int Lauf(std::vector<std::string> argumente) {
        std::ostringstream aus, fehler;
        const int code = XelqCli(EinFaden(argumente), aus, fehler, 0);
        Ausgabe = aus.str();
        return code;
    }
    bool Enthaelt(const std::string& text) const { return Ausgabe.find(text) != std::string::npos; }
    // The backup the original, and program and backup two files, each read-only.
    void ErwarteGeschuetztesPaar(const TBytes& original) {
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P_.EXE")), original));
        EXPECT_FALSE(EineDatei(Pfad("P.EXE"), Pfad("P_.EXE")));
        EXPECT_TRUE(Schreibgeschuetzt(Pfad("P.EXE")));
        EXPECT_TRUE(Schreibgeschuetzt(Pfad("P_.EXE")));
        EXPECT_EQ(Namen(), (std::vector<std::string>{"P.EXE", "P_.EXE"}));
    }
    // Undone, the original is read-only under its name again, and alone.
    void ErwarteGeschuetztZurueck(const TBytes& original) {
        EXPECT_EQ(Lauf({"restore", Pfad("P.EXE")}), Erledigt) << Ausgabe;
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), original));
        EXPECT_TRUE(Schreibgeschuetzt(Pfad("P.EXE")));
        EXPECT_EQ(Namen(), std::vector<std::string>{"P.EXE"});
    }
    std::string Ausgabe;
};

} // namespace

TEST_F(Schreibschutz, DasFensterWertetKeinGeschuetztesProgrammAus) {
    DateiSchreiben(Pfad("P.EXE"), Dosprogramm());
    Schreibschuetzen(Pfad("P.EXE"));
    auto bild = std::make_unique<TProgrammBild>();
    TProtokoll anzeige;
    std::string meldung;
    try {
        bild->Einlesen(Pfad("P.EXE"), anzeige);
    } catch (const EInOutError& e) {
        meldung = e.Message();
    }
    EXPECT_EQ(meldung, std::string(Meldungen::ZugriffVerweigert));
    EXPECT_EQ(anzeige.Texte, std::vector<std::string>{Texte::Einlesen});
    EXPECT_EQ(BelegteSlots(*bild), 0);
    // The companion reads it all the same.
    EXPECT_TRUE(bild->Einlesen(Pfad("P.EXE"), anzeige, TProgrammBild::TZugriff::NurLesen));
    EXPECT_EQ(bild->Laenge, 3000);
}

TEST_F(Schreibschutz, DerBegleiterKorrigiertEsUndBeideBleibenGeschuetzt) {
    const TBytes original = Dosprogramm();
    DateiSchreiben(Pfad("P.EXE"), original);
    Schreibschuetzen(Pfad("P.EXE"));

    EXPECT_EQ(Lauf({"correct", Pfad("P.EXE")}), Erledigt) << Ausgabe;
    EXPECT_TRUE(Enthaelt(Pfad("P.EXE") + ": Programm korrigiert, alte Programm-Datei als " +
                         Pfad("P_.EXE") + " gesichert"))
        << Ausgabe;
    TBytes korrigiert = original;
    korrigiert[1005] = 0xDC;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), korrigiert));
    ErwarteGeschuetztesPaar(original);
    ErwarteGeschuetztZurueck(original);
}

TEST_F(Schreibschutz, AusZweiBytenWirdZeitgenauUndBeideBleibenGeschuetzt) {
    const TBytes original = DateiLesen(DosProgramme() + "/WARTEN.EXE");
    DateiSchreiben(Pfad("P.EXE"), original);
    ASSERT_EQ(Lauf({"correct", "--divisor", "220", Pfad("P.EXE")}), Erledigt) << Ausgabe;
    Schreibschuetzen(Pfad("P.EXE"));
    Schreibschuetzen(Pfad("P_.EXE"));

    EXPECT_EQ(Lauf({"correct", Pfad("P.EXE")}), Erledigt) << Ausgabe;
    EXPECT_TRUE(Enthaelt("Programm zeitgenau korrigiert (Faktor 30, Divisor 1650), Sicherung " +
                         Pfad("P_.EXE") + " bleibt das Original"))
        << Ausgabe;
    ErwarteGeschuetztesPaar(original);
    // The backup replaces a read-only program too.
    ErwarteGeschuetztZurueck(original);
}

// Killed between the link and the deletion of the old name: the program untouched under both
// names, and a complete new file beside it. restore takes the backup name and the new file away.
TEST_F(Schreibschutz, RestoreRaeumtZweiNamenEinerDateiAuf) {
    const TBytes original = Dosprogramm();
    TBytes korrigiert = original;
    korrigiert[1005] = 0xDC;
    for (const bool geschuetzt : {false, true}) {
        for (const std::string& name : Namen())
            DateiLoeschen(Pfad(name));
        DateiSchreiben(Pfad("P.EXE"), original);
        DateiSchreiben(Pfad("P.EXE.xelq-0badcafe"), korrigiert);
        if (geschuetzt) {
            Schreibschuetzen(Pfad("P.EXE"));
            Schreibschuetzen(Pfad("P.EXE.xelq-0badcafe"));
        }
        fs::create_hard_link(Weg(Pfad("P.EXE")), Weg(Pfad("P_.EXE")));
        ASSERT_TRUE(EineDatei(Pfad("P.EXE"), Pfad("P_.EXE")));

        EXPECT_EQ(Lauf({"scan", "-r", Ordner}), Erledigt) << Ausgabe;
        EXPECT_TRUE(Enthaelt(u8"unterbrochene Korrektur von " + Pfad("P.EXE"))) << Ausgabe;

        EXPECT_EQ(Lauf({"restore", Pfad("P.EXE")}), Erledigt) << geschuetzt << Ausgabe;
        EXPECT_TRUE(Enthaelt(Pfad("P.EXE") +
                             u8": unterbrochene Korrektur aufgeräumt, Programm unverändert; "
                             u8"entfernt: " +
                             Pfad("P_.EXE") + "; entfernt: " + Pfad("P.EXE.xelq-0badcafe") + "\n"))
            << Ausgabe;
        EXPECT_EQ(Namen(), std::vector<std::string>{"P.EXE"}) << geschuetzt;
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), original));
        EXPECT_EQ(Schreibgeschuetzt(Pfad("P.EXE")), geschuetzt);

        // And the program can be corrected again.
        EXPECT_EQ(Lauf({"correct", Pfad("P.EXE")}), Erledigt) << Ausgabe;
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), korrigiert));
        EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P_.EXE")), original));
    }
}

namespace {

// The system's file calls, but a rename that makes its link and then fails, leaving the link.
class THalbeUmbenennung : public TDateiOs {
public:
    int Oeffnen(const std::string& n, THandle& h) override { return S.Oeffnen(n, h); }
    int OeffnenZumLesen(const std::string& n, THandle& h) override {
        return S.OeffnenZumLesen(n, h);
    }
    int Erzeugen(const std::string& n, THandle& h) override { return S.Erzeugen(n, h); }
    int Lesen(THandle h, void* z, int32_t a, int32_t& g, bool& e) override {
        return S.Lesen(h, z, a, g, e);
    }
    int Schreiben(THandle h, const void* q, int32_t a, int32_t& g) override {
        return S.Schreiben(h, q, a, g);
    }
    int Kennung(THandle h, TDateiKennung& k) override { return S.Kennung(h, k); }
    int Sichern(THandle h) override { return S.Sichern(h); }
    int Uebernehmen(THandle h, const TDateiKennung& v) override { return S.Uebernehmen(h, v); }
    int Schliessen(THandle h) override { return S.Schliessen(h); }
    int Umbenennen(const std::string& a, const std::string& n) override {
        return S.Umbenennen(a, n);
    }
    int UmbenennenVorab(const std::string& a, const std::string& n) override {
        std::error_code egal;
        fs::create_hard_link(Weg(a), Weg(n), egal);
        return 5;
    }
    int Loeschen(const std::string& n) override { return S.Loeschen(n); }

private:
    TDateiOs& S = SystemDateiOs();
};

} // namespace

// The rename of the program failed but left its link: the program stays under its one name,
// and no message speaks of a backup that was not there before.
TEST_F(Schreibschutz, EinLinkDerGescheitertenUmbenennungWirdZurueckgenommen) {
    const TBytes original = Dosprogramm();
    DateiSchreiben(Pfad("P.EXE"), original);
    auto bild = std::make_unique<TProgrammBild>();
    TProtokoll anzeige;
    ASSERT_TRUE(bild->Einlesen(Pfad("P.EXE"), anzeige));
    bild->Durchsuchen(anzeige);
    bild->Eintragen(220);
    THalbeUmbenennung schicht;
    DateiOsSetzen(&schicht);
    const TRueckschreibung r = bild->Zurueckschreiben(Pfad("P.EXE"), anzeige);
    DateiOsSetzen(nullptr);

    EXPECT_EQ(r, TRueckschreibung::Gespeichert);
    EXPECT_EQ(anzeige.Letzter(), "Korrigieres Programm als " + Pfad("P_.EXE") + " gespeichert");
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P.EXE")), original));
    TBytes korrigiert = original;
    korrigiert[1005] = 0xDC;
    EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("P_.EXE")), korrigiert));
    EXPECT_FALSE(EineDatei(Pfad("P.EXE"), Pfad("P_.EXE")));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"P.EXE", "P_.EXE"}));
}
