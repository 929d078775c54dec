// The main window on the headless class library: the user's actions are dispatched as the
// message loop would, also in the middle of a running analysis.
#include <filesystem>
#include <sys/stat.h>

#include "engine_texte.h"
#include "exceptions.h"
#include "fenster_hilfen.h"
#include "texte.h"

namespace {

struct TEntwurfsfall {
    const char* name;
    const char* text;
    int left, top, width, height;
    int schrift; // 0: the window's
    int tab;
};

} // namespace

TEST_F(Fenster, KomponentenWieEntworfen) {
    EXPECT_EQ(F->Caption, "XELQ - Delay Schleifen Korrektur");
    EXPECT_EQ(F->ClassName, "TXELQdelay");
    EXPECT_EQ(std::make_pair(F->Left, F->Top), std::make_pair(304, 202));
    EXPECT_EQ(std::make_pair(F->Width, F->Height), std::make_pair(597, 182));
    EXPECT_EQ(F->PixelsPerInch, 120);
    EXPECT_EQ(F->TextHeight, 20);
    EXPECT_EQ(F->Font.Name, "MS Sans Serif");
    EXPECT_EQ(F->Font.Height, -17);
    EXPECT_TRUE(F->Font.Bold);
    EXPECT_EQ(F->Color, TColor::clBtnFace);

    const TEntwurfsfall erwartet[] = {
        {"PName", "", 112, 20, 337, 28, 0, 0},
        {"Label1", "Programm:", 16, 24, 97, 20, 0, -1},
        {"Auswertung", "Auswertung", 112, 66, 161, 25, 0, 1},
        {"Korrigier", "Korrigieren", 112, 112, 161, 25, -17, 2},
        {"Label2", "Delay- Initialisierungs- Routine", 11, 77, 113, 57, -13, -1},
        {"ErgLabel", "Ergebnis", 288, 67, 289, 37, -13, -1},
        {"Divisor", "220", 432, 112, 57, 28, 0, 3},
        {"Label4", "Neuer Divisor:", 288, 114, 137, 20, 0, -1},
        {"Label5", u8"zulässig.:      55 - 500", 503, 114, 76, 34, -12, -1},
        {"BitBtn3", u8"Öffnen", 464, 24, 113, 25, 0, 4},
    };
    const auto& komponenten = F->Components();
    ASSERT_EQ(komponenten.size(), 11u);
    for (size_t i = 0; i < std::size(erwartet); ++i) {
        const TEntwurfsfall& e = erwartet[i];
        SCOPED_TRACE(e.name);
        auto* c = dynamic_cast<TControl*>(komponenten[i].get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Name, e.name);
        EXPECT_EQ((std::array{c->Left, c->Top, c->Width, c->Height}),
                  (std::array{e.left, e.top, e.width, e.height}));
        EXPECT_EQ(c->TabOrder, e.tab);
        EXPECT_EQ(c->ParentFont, e.schrift == 0);
        EXPECT_EQ(c->WirksameSchrift().Height, e.schrift == 0 ? -17 : e.schrift);
        EXPECT_TRUE(c->WirksameSchrift().Bold);
        std::string text;
        if (auto* edit = dynamic_cast<TEdit*>(c))
            text = edit->Text();
        else if (auto* label = dynamic_cast<TLabel*>(c))
            text = label->Caption();
        else if (auto* knopf = dynamic_cast<TBitBtn*>(c))
            text = knopf->Caption;
        EXPECT_EQ(text, e.text);
    }
    // Each member is bound to the component of its name.
    const std::pair<const TComponent*, const char*> glieder[] = {
        {F->PName, "PName"},         {F->Label1, "Label1"},           {F->Auswertung, "Auswertung"},
        {F->Korrigier, "Korrigier"}, {F->Label2, "Label2"},           {F->ErgLabel, "ErgLabel"},
        {F->Divisor, "Divisor"},     {F->Label4, "Label4"},           {F->Label5, "Label5"},
        {F->BitBtn3, "BitBtn3"},     {F->OpenDialog1, "OpenDialog1"},
    };
    for (size_t i = 0; i < std::size(glieder); ++i)
        EXPECT_EQ(komponenten[i].get(), glieder[i].first) << glieder[i].second;
    EXPECT_TRUE(F->Label2->WordWrap);
    EXPECT_TRUE(F->ErgLabel->WordWrap);
    EXPECT_TRUE(F->Label5->WordWrap);
    EXPECT_FALSE(F->Label4->WordWrap);
    EXPECT_EQ(komponenten[10]->Name, "OpenDialog1");
}

TEST_F(Fenster, JedesFeldWirdDirektNachSeinerBeschriftungErzeugt) {
    // The system names a field by the label made just before it (what a screen reader reads
    // out); the controls that take the focus keep their tab order, the labels take none.
    EXPECT_EQ(F->Label1->FocusControl, F->PName);
    EXPECT_EQ(F->Label4->FocusControl, F->Divisor);
    for (const TLabel* label : {F->Label2, F->ErgLabel, F->Label5})
        EXPECT_EQ(label->FocusControl, nullptr) << label->Name;
    std::vector<std::string> folge;
    for (const TControl* c : F->Erzeugungsfolge())
        folge.push_back(c->Name);
    EXPECT_EQ(folge,
              (std::vector<std::string>{"Label1", "PName", "Auswertung", "Korrigier", "Label4",
                                        "Divisor", "BitBtn3", "Label2", "ErgLabel", "Label5"}));
}

TEST_F(Fenster, StartzustandNachFormShow) {
    EXPECT_EQ(F->PName->Text(), "");
    EXPECT_EQ(F->Divisor->Text(), "220");
    EXPECT_EQ(F->ErgLabel->Caption(), "Ergebnis");
    EXPECT_FALSE(F->Auswertung->Enabled());
    EXPECT_FALSE(F->Korrigier->Enabled());
    EXPECT_TRUE(F->BitBtn3->Enabled());
    EXPECT_FALSE(F->PName->ReadOnly());
    EXPECT_EQ(BelegteSlots(F->Bild), 0);
    EXPECT_EQ(F->Bild.Laenge, 0);
}

TEST_F(Fenster, VorDemZeigenGeltenDieLadetexte) {
    TXELQdelay* zweites = nullptr;
    Application->CreateForm(zweites);
    EXPECT_EQ(zweites->PName->Text(), "PName");
    EXPECT_EQ(zweites->Divisor->Text(), "Divisor");
    EXPECT_TRUE(zweites->Auswertung->Enabled());
    zweites->Show();
    EXPECT_EQ(zweites->PName->Text(), "");
    EXPECT_FALSE(zweites->Auswertung->Enabled());
}

TEST_F(Fenster, AuswertungNurFuerVorhandeneDatei) {
    DateiSchreiben(Pfad("p.ex"), {1});
    DateiSchreiben(Pfad("p.exe"), {1});
    std::filesystem::create_directory(Pfad("ordner"));
    ASSERT_EQ(::mkfifo(Pfad("rohr").c_str(), 0600), 0);
    const std::pair<std::string, bool> eingaben[] = {
        {Pfad("p.e"), false},
        // only ordinary files: a device or a pipe would be read for ever
        {"/dev/null", false},
        {"/dev/zero", false},
        {Pfad("rohr"), false},
        {Pfad("p.ex"), true},
        {Pfad("p.exe"), true},
        {Pfad("p.exe1"), false},
        {Pfad("ordner"), false},
        {Pfad("fehlt/p.exe"), false},
        {"", false},
        {" " + Pfad("p.exe"), false},
    };
    for (const auto& [text, verfuegbar] : eingaben) {
        Headless::Tippen(*F->PName, text);
        EXPECT_EQ(F->Auswertung->Enabled(), verfuegbar) << "'" << text << "'";
        EXPECT_FALSE(F->Korrigier->Enabled());
    }
    EXPECT_EQ(F->ErgLabel->Caption(), "Ergebnis");
}

TEST_F(Fenster, AuswertungMitEinemFundBietetKorrigierenAn) {
    Analysieren(Programm("p.exe"));
    EXPECT_EQ(F->ErgLabel->Caption(), "Aktueller Divisor ist 55");
    EXPECT_TRUE(F->Korrigier->Enabled());
    EXPECT_TRUE(F->Auswertung->Enabled());
    EXPECT_FALSE(F->PName->ReadOnly());
    EXPECT_TRUE(Headless::Fehlerboxen().empty());

    // The same text again is no change.
    F->PName->SetText(Pfad("p.exe"));
    EXPECT_TRUE(F->Korrigier->Enabled());

    // Another path withdraws the offer; the status line keeps the verdict.
    Headless::Tippen(*F->PName, Programm("q.exe"));
    EXPECT_TRUE(F->Auswertung->Enabled());
    EXPECT_FALSE(F->Korrigier->Enabled());
    EXPECT_EQ(F->ErgLabel->Caption(), "Aktueller Divisor ist 55");
}

TEST_F(Fenster, KeinOderMehrfacherFundNimmtDasAngebotZurueck) {
    for (int stellen : {0, 2}) {
        Analysieren(Programm("eins.exe"));
        ASSERT_TRUE(F->Korrigier->Enabled());
        Analysieren(Programm("p.exe", stellen));
        EXPECT_FALSE(F->Korrigier->Enabled()) << stellen;
    }
    EXPECT_EQ(F->ErgLabel->Caption(), "Routine nicht eindeutig erkannt (2 x gefunden)");
}

TEST_F(Fenster, FehlgeschlageneAuswertungZeigtDieFehlerbox) {
    Analysieren(Programm("p.exe"));
    ASSERT_TRUE(F->Korrigier->Enabled());
    const std::string pfad = Programm("weg.exe");
    Headless::Tippen(*F->PName, pfad);
    std::filesystem::remove(pfad);
    Headless::Klicken(*F->Auswertung);

    ASSERT_EQ(Headless::Fehlerboxen().size(), 1u);
    EXPECT_EQ(Headless::Fehlerboxen()[0].Titel, "Xelq");
    EXPECT_EQ(Headless::Fehlerboxen()[0].Text, "Datei nicht gefunden.");
    EXPECT_EQ(F->ErgLabel->Caption(), "Programm-Datei einlesen ...");
    EXPECT_TRUE(F->Auswertung->Enabled());
    EXPECT_FALSE(F->Korrigier->Enabled());
    EXPECT_FALSE(F->PName->ReadOnly());
    EXPECT_EQ(BelegteSlots(F->Bild), 0);
    EXPECT_EQ(F->PName->Text(), pfad);
}

// A read-only program may not be written, so the window, which opens it for writing, does not
// analyse it: also where the system would let its user write it (root).
TEST_F(Fenster, SchreibgeschuetztesProgrammZeigtDieFehlerbox) {
    const std::string pfad = Programm("nurlesen.exe");
    ASSERT_EQ(::chmod(pfad.c_str(), 0444), 0);
    Headless::Tippen(*F->PName, pfad);
    Headless::Klicken(*F->Auswertung);

    ASSERT_EQ(Headless::Fehlerboxen().size(), 1u);
    EXPECT_EQ(Headless::Fehlerboxen()[0].Text, "Dateizugriff verweigert.");
    EXPECT_EQ(F->ErgLabel->Caption(), "Programm-Datei einlesen ...");
    EXPECT_TRUE(F->Auswertung->Enabled());
    EXPECT_FALSE(F->Korrigier->Enabled());
    EXPECT_EQ(BelegteSlots(F->Bild), 0);
}

TEST_F(Fenster, OeffnenDialogMitSeinenEinstellungen) {
    const std::string p = Programm("p.exe");
    const std::string q = Programm("q.exe");
    Headless::DialogAntworten() = {{true, p, 2}, {false, "", 1}, {true, q, 1}};

    Headless::Klicken(*F->BitBtn3);
    EXPECT_EQ(F->PName->Text(), p);
    EXPECT_TRUE(F->Auswertung->Enabled());
    Headless::Klicken(*F->BitBtn3); // cancelled
    EXPECT_EQ(F->PName->Text(), p);
    Headless::Klicken(*F->BitBtn3);
    EXPECT_EQ(F->PName->Text(), q);

    const auto& aufrufe = Headless::DialogAufrufe();
    ASSERT_EQ(aufrufe.size(), 3u);
    EXPECT_EQ(aufrufe[0].Title, u8"Programm-Datei wählen");
    EXPECT_EQ(aufrufe[0].Filter, "Programme|*.EXE|Alle Dateien|*.*");
    EXPECT_EQ(aufrufe[0].DefaultExt, "EXE");
    EXPECT_EQ(aufrufe[0].InitialDir, "C:\\");
    EXPECT_EQ(aufrufe[0].Options,
              uint32_t{ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing});
    EXPECT_EQ(aufrufe[0].FileName, "");
    EXPECT_EQ(aufrufe[0].FilterIndex, 1);
    // The next opening starts from the choice and its filter; a cancel changes neither.
    EXPECT_EQ(aufrufe[1].FileName, p);
    EXPECT_EQ(aufrufe[1].FilterIndex, 2);
    EXPECT_EQ(aufrufe[2].FileName, p);
    EXPECT_EQ(aufrufe[2].FilterIndex, 2);
}

TEST_F(Fenster, DialogMitDemGehaltenenPfadAendertNichts) {
    const std::string p = Programm("p.exe");
    Analysieren(p);
    ASSERT_TRUE(F->Korrigier->Enabled());
    Headless::DialogAntworten() = {{true, p, 1}, {false, "", 1}};
    Headless::Klicken(*F->BitBtn3);
    EXPECT_TRUE(F->Korrigier->Enabled());
    Headless::Klicken(*F->BitBtn3);
    EXPECT_TRUE(F->Korrigier->Enabled());
    EXPECT_EQ(F->ErgLabel->Caption(), "Aktueller Divisor ist 55");
}

TEST_F(Fenster, WaehrendDerAuswertungStartetNichtsUndDasBildBleibt) {
    const std::string p = Programm("p.exe");
    Analysieren(Programm("vorher.exe"));
    Headless::Tippen(*F->PName, p);
    int schliessungen = 0;
    BeimSchliessen([&] { ++schliessungen; });

    // What the user does while the file is read: the input makes the controls unavailable
    // before it is dispatched.
    std::vector<std::string> beobachtet;
    Headless::Eingabe([&] {
        beobachtet.push_back(F->ErgLabel->Caption());
        EXPECT_FALSE(F->Auswertung->Enabled());
        EXPECT_FALSE(F->Korrigier->Enabled());
        EXPECT_FALSE(F->BitBtn3->Enabled());
        EXPECT_TRUE(F->PName->ReadOnly());
        EXPECT_TRUE(F->Divisor->ReadOnly());
        Headless::Klicken(*F->Auswertung);
        Headless::Klicken(*F->Korrigier);
        Headless::Klicken(*F->BitBtn3);
        Headless::Tippen(*F->PName, Pfad("anders.exe"));
        Headless::Tippen(*F->Divisor, "300");
        F->AuswertungClick(nullptr); // even a call that bypasses the button starts nothing
        Headless::SchliessenAnfordern(*F);
    });
    Headless::Klicken(*F->Auswertung);

    EXPECT_EQ(beobachtet, std::vector<std::string>{"Programm-Datei einlesen ..."});
    EXPECT_TRUE(Headless::DialogAufrufe().empty());
    EXPECT_EQ(F->PName->Text(), p);
    EXPECT_EQ(F->Divisor->Text(), "220");
    EXPECT_EQ(F->ErgLabel->Caption(), "Aktueller Divisor ist 55");
    EXPECT_EQ(schliessungen, 0);
    EXPECT_EQ(BelegteSlots(F->Bild), 4);
    EXPECT_TRUE(F->Korrigier->Enabled());

    // The held-back close comes once the analysis has ended.
    Application->ProcessMessages();
    EXPECT_EQ(schliessungen, 1);
    EXPECT_EQ(BelegteSlots(F->Bild), 0);
    EXPECT_TRUE(Application->Terminated);
    EXPECT_FALSE(F->Visible());
}

TEST_F(Fenster, EineKurzeAuswertungOhneEingabeLaesstDieKontrollenStehen) {
    Headless::Tippen(*F->PName, Programm("p.exe"));
    Headless::Umschaltungen().clear();
    // Another program's messages while the file is read, no input of the user: they change
    // no control and start nothing.
    bool gesehen = false;
    Headless::Spaeter([&] {
        gesehen = true;
        EXPECT_TRUE(Headless::Umschaltungen().empty());
        EXPECT_TRUE(F->Auswertung->Enabled());
        EXPECT_FALSE(F->PName->ReadOnly());
        Headless::Klicken(*F->Auswertung);
        Headless::Klicken(*F->BitBtn3);
        F->KorrigierClick(nullptr);
    });
    Headless::Klicken(*F->Auswertung);
    EXPECT_TRUE(gesehen);
    EXPECT_TRUE(Headless::DialogAufrufe().empty());
    EXPECT_EQ(F->ErgLabel->Caption(), "Aktueller Divisor ist 55");
    // All that reached the window system is what the verdict changes.
    EXPECT_EQ(Headless::Umschaltungen(), std::vector<std::string>{"Korrigier an"});
}

TEST_F(Fenster, EineLangeAuswertungZeigtDassSieLaeuft) {
    const std::vector<std::string> gesperrt = {
        "PName nur lesen", "Divisor nur lesen",  "Auswertung aus",
        "BitBtn3 aus",     "PName beschreibbar", "Divisor beschreibbar",
        "Auswertung an",   "Korrigier an",       "BitBtn3 an"};
    const struct {
        uint32_t dauer; // how long the first block takes
        std::vector<std::string> umschaltungen;
    } faelle[] = {
        {TXELQdelay::SperreNach - 1, {"Korrigier an"}},
        {TXELQdelay::SperreNach, gesperrt},
        {60000, gesperrt},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.dauer);
        Headless::Tippen(*F->PName, Programm("p" + std::to_string(fall.dauer) + ".exe"));
        Headless::Umschaltungen().clear();
        Headless::Spaeter([&] { Headless::Vergehen(fall.dauer); });
        Headless::Klicken(*F->Auswertung);
        EXPECT_EQ(F->ErgLabel->Caption(), "Aktueller Divisor ist 55");
        EXPECT_EQ(Headless::Umschaltungen(), fall.umschaltungen);
    }
}

TEST_F(Fenster, EinKlickWaehrendEinerLangenAuswertungBleibtWirkungslos) {
    const std::string p = Programm("p.exe");
    Analysieren(p);
    int schliessungen = 0;
    BeimSchliessen([&] { ++schliessungen; });
    // The first block takes long; the user clicks while the next ones are read.
    std::vector<std::string> beobachtet;
    Headless::Spaeter([&] {
        Headless::Vergehen(TXELQdelay::SperreNach);
        Headless::Eingabe([&] {
            beobachtet = Headless::Umschaltungen();
            beobachtet.push_back(F->ErgLabel->Caption());
            Headless::Klicken(*F->Auswertung);
            Headless::Klicken(*F->Korrigier);
            Headless::Klicken(*F->BitBtn3);
            Headless::Tippen(*F->PName, Pfad("anders.exe"));
            Headless::SchliessenAnfordern(*F);
        });
    });
    Headless::Umschaltungen().clear();
    Headless::Klicken(*F->Auswertung);

    EXPECT_EQ(beobachtet,
              (std::vector<std::string>{"PName nur lesen", "Divisor nur lesen", "Auswertung aus",
                                        "Korrigier aus", "BitBtn3 aus",
                                        "Programm-Datei einlesen ... 10 kB"}));
    EXPECT_TRUE(Headless::DialogAufrufe().empty());
    EXPECT_EQ(F->PName->Text(), p);
    EXPECT_EQ(F->ErgLabel->Caption(), "Aktueller Divisor ist 55");
    EXPECT_TRUE(F->Korrigier->Enabled());
    EXPECT_EQ(schliessungen, 0);
    Application->ProcessMessages();
    EXPECT_EQ(schliessungen, 1);
}

TEST_F(Fenster, SchliessenOhneLaufendeArbeitGibtDasBildFrei) {
    Analysieren(Programm("p.exe"));
    Headless::Spaeter([&] { Headless::SchliessenAnfordern(*F); });
    Application->Run();
    EXPECT_TRUE(Application->Terminated);
    EXPECT_EQ(BelegteSlots(F->Bild), 0);
    EXPECT_EQ(F->Bild.Laenge, 30000); // the count stays
}

TEST(Fehlerbox, PunktNachZeichenUeberDemPunkt) {
    const std::pair<std::string, std::string> faelle[] = {
        {"Datei nicht gefunden", "Datei nicht gefunden."},
        {"E/A-Fehler 32", "E/A-Fehler 32."},
        {u8"'' ist kein gültiger Integerwert", u8"'' ist kein gültiger Integerwert."},
        {"Fehler beim Schreiben !", "Fehler beim Schreiben !"},
        {"Ende.", "Ende."},
        {"(Klammer)", "(Klammer)"},
        {"a,", "a,"},
        {"a-", "a-"},
        {"a'", "a'"},
        {"a ", "a "},
        {"a/", "a/."},
        {"a:", "a:."},
        {"a0", "a0."},
        {u8"Ü", u8"Ü."},
        {"", ""},
    };
    for (const auto& [meldung, text] : faelle)
        EXPECT_EQ(FehlerboxText(meldung), text) << "'" << meldung << "'";
}

TEST(Fehlerbox, TitelAusDemProgrammnamen) {
    const std::pair<const char*, const char*> faelle[] = {
        {"C:\\XELQ\\XELQ.EXE", "Xelq"},
        {"C:\\Tools\\Delay.V2.exe", "Delay"},
        {"Z:\\a.b\\PROG", "Prog"},
        {"C:xelq.exe", "xelq"},
        {"/usr/bin/XeLQ", "Xelq"},
        {"xELQ.exe", "xelq"},
        // every upper-case letter of Windows-1252, Š Œ Ž Ÿ among them
        {u8"C:\\ÄÖÜŠŒŽŸÀÞ×.EXE", u8"Äöüšœžÿàþ×"},
        {u8"C:\\ÉTÉ.exe", u8"Été"},
    };
    for (const auto& [pfad, titel] : faelle)
        EXPECT_EQ(TitelAusProgrammname(pfad), titel) << pfad;
}

TEST(Fehlerbox, AusnahmenEinesHandlersEndenInDerBox) {
    Headless::Zuruecksetzen();
    Headless::Programmpfad() = "C:\\Spiele\\Delay.V2.exe";
    TApplication anwendung;
    anwendung.Behandeln([] { throw EConvertError(u8"'abc' ist kein gültiger Integerwert"); });
    anwendung.Behandeln([] { throw std::bad_alloc(); });
    ASSERT_EQ(Headless::Fehlerboxen().size(), 2u);
    EXPECT_EQ(Headless::Fehlerboxen()[0].Titel, "Delay");
    EXPECT_EQ(Headless::Fehlerboxen()[0].Text, u8"'abc' ist kein gültiger Integerwert.");
    EXPECT_EQ(Headless::Fehlerboxen()[1].Text, "Zu wenig Arbeitsspeicher.");
    Headless::Zuruecksetzen();
}
