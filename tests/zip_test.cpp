// The ZIP library on archives made by Info-ZIP's zip and Python's zipfile from real DOS
// programs, checked by taking the members out again and with unzip; and on damaged and hostile
// archives, which it refuses with its reason.
#include <algorithm>
#include <functional>
#include <random>

#include "behaelter_texte.h"
#include "testhilfen.h"
#include "unix_befehl.h"
#include "zip.h"
#include "zip_eingabe.h"

namespace {

uint32_t L32(const TBytes& b, size_t p) {
    return b[p] | b[p + 1] << 8 | b[p + 2] << 16 | static_cast<uint32_t>(b[p + 3]) << 24;
}
uint16_t L16(const TBytes& b, size_t p) {
    return static_cast<uint16_t>(b[p] | b[p + 1] << 8);
}
void S32(TBytes& b, size_t p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[p + i] = static_cast<uint8_t>(v >> (8 * i));
}
void S16(TBytes& b, size_t p, uint16_t v) {
    b[p] = static_cast<uint8_t>(v);
    b[p + 1] = static_cast<uint8_t>(v >> 8);
}

// The records of an archive without prefix and comment, found by the tests themselves.
struct TOrte {
    size_t Ende = 0, Verzeichnis = 0;
    std::vector<size_t> Eintraege, Koepfe;
};
TOrte Orte(const TBytes& b) {
    TOrte o;
    o.Ende = b.size() - 22;
    o.Verzeichnis = L32(b, o.Ende + 16);
    if (o.Verzeichnis == 0xFFFFFFFF) // ZIP64: the offset in the ZIP64 end record
        o.Verzeichnis = L32(b, L32(b, o.Ende - 20 + 8) + 48);
    for (size_t p = o.Verzeichnis; L32(b, p) == 0x02014b50;
         p += 46 + L16(b, p + 28) + L16(b, p + 30) + L16(b, p + 32)) {
        o.Eintraege.push_back(p);
        o.Koepfe.push_back(L32(b, p + 42));
    }
    return o;
}
size_t DatenAnfang(const TBytes& b, size_t kopf) {
    return kopf + 30 + L16(b, kopf + 26) + L16(b, kopf + 28);
}

std::vector<std::string> Mitgliedernamen(const Zip::TArchiv& a) {
    std::vector<std::string> namen;
    for (const Zip::TMitglied& m : a.Mitglieder)
        namen.push_back(m.Name);
    return namen;
}

class ZipTest : public TempOrdnerTest {
protected:
    void SetUp() override {
        TempOrdnerTest::SetUp();
        const std::string warten = Fixturen("warten"), lzexe = Fixturen("lzexe");
        A = DateiLesenWennDa(warten + "/HTRUN.EXE");
        B = DateiLesenWennDa(warten + "/PENDU.EXE");
        Stub = DateiLesenWennDa(lzexe + "/SETDFLT.EXE");
        if (A.empty() || B.empty() || Stub.empty())
            GTEST_SKIP() << "the DOS programs of ../shared/fixtures (warten, lzexe) are missing";
        const int werkzeuge =
            UnixBefehl("(command -v zip && command -v unzip && command -v python3) >/dev/null");
        ASSERT_NE(werkzeuge, -1) << "no Unix shell to run zip in";
        if (werkzeuge != 0)
            GTEST_SKIP() << "zip, unzip or python3 missing";
        Text = TBytes{'S', 'p', 'i', 'e', 'l', 'e', '\r', '\n'};
        DateiSchreiben(Pfad("A.EXE"), A);
        DateiSchreiben(Pfad("B.EXE"), B);
        DateiSchreiben(Pfad("STUB.EXE"), Stub);
        DateiSchreiben(Pfad("LIESMICH.TXT"), Text);
    }
    static TBytes DateiLesenWennDa(const std::string& pfad) {
        std::error_code fehler;
        return std::filesystem::exists(Weg(pfad), fehler) ? DateiLesen(pfad) : TBytes{};
    }
    // A command in the test's folder.
    int Befehl(const std::string& befehl) {
        return UnixBefehl("cd '" + UnixPfad(Ordner) + "' && " + befehl);
    }
    TBytes Archiv(const std::string& befehl, const std::string& name = "a.zip") {
        EXPECT_EQ(Befehl(befehl), 0) << befehl;
        return DateiLesenWennDa(Pfad(name));
    }
    // What a member holds: the file it was made from.
    const TBytes& Quelle(const std::string& name) const {
        if (name == "A.EXE")
            return A;
        if (name == "LIESMICH.TXT")
            return Text;
        return B; // B.EXE, or "-" for zip's standard input
    }
    static std::string Zip() { return std::string("python3 '") + XELQ_ZIP_BAUEN + "' "; }

    TBytes A, B, Stub, Text;
};

struct TWerkzeugFall {
    const char* Name;
    std::string Befehl;
    const char* Archiv;
    std::vector<std::string> Mitglieder;
    std::string Ersetzt; // the member that gets new bytes
};

// Every member comes out as it went in; one replaced, the new archive passes unzip -t, gives
// the new bytes back to unzip and to us, and holds every other member's raw entry unchanged.
TEST_F(ZipTest, ArchiveDerWerkzeugeGelesenUndNeuGeschrieben) {
    const std::vector<std::string> drei{"A.EXE", "B.EXE", "LIESMICH.TXT"};
    const std::vector<TWerkzeugFall> faelle{
        {"zip gespeichert", "zip -q -0 a.zip A.EXE B.EXE LIESMICH.TXT", "a.zip", drei, "B.EXE"},
        {"zip deflate", "zip -q a.zip A.EXE B.EXE LIESMICH.TXT", "a.zip", drei, "A.EXE"},
        {"zip Datendeskriptor", "zip -q -fd a.zip A.EXE B.EXE LIESMICH.TXT", "a.zip", drei,
         "A.EXE"},
        {"zip gespeichert mit Datendeskriptor", "zip -q -0 -fd a.zip A.EXE B.EXE LIESMICH.TXT",
         "a.zip", drei, "A.EXE"},
        {"zip in einen Strom", "zip -q - A.EXE B.EXE LIESMICH.TXT | cat > a.zip", "a.zip", drei,
         "B.EXE"},
        {"zip aus der Standardeingabe (ZIP64-Kopf)",
         "zip -q - - < B.EXE | cat > a.zip",
         "a.zip",
         {"-"},
         "-"},
        {"zip ZIP64", "zip -q -fz a.zip A.EXE B.EXE LIESMICH.TXT", "a.zip", drei, "A.EXE"},
        {"zip mit Kommentar",
         "zip -q a.zip A.EXE B.EXE LIESMICH.TXT && echo 'Spiele 1996' | zip -q -z a.zip", "a.zip",
         drei, "A.EXE"},
        {"Selbstentpacker", "zip -q a.zip A.EXE B.EXE LIESMICH.TXT && cat STUB.EXE a.zip > a.exe",
         "a.exe", drei, "A.EXE"},
        {"Selbstentpacker, Offsets angepasst",
         "zip -q a.zip A.EXE B.EXE LIESMICH.TXT && cat STUB.EXE a.zip > a.exe && zip -q -A a.exe",
         "a.exe", drei, "B.EXE"},
        {"js-dos",
         "mkdir .jsdos && printf '[cpu]\\ncycles=fixed 3000\\n' > .jsdos/dosbox.conf && "
         "zip -q -r a.jsdos .jsdos A.EXE",
         "a.jsdos",
         {".jsdos/", ".jsdos/dosbox.conf", "A.EXE"},
         "A.EXE"},
        {"zipfile gespeichert", Zip() + "zipfile a.zip stored Kommentar A.EXE B.EXE LIESMICH.TXT",
         "a.zip", drei, "B.EXE"},
        {"zipfile deflate", Zip() + "zipfile a.zip deflated Kommentar A.EXE B.EXE LIESMICH.TXT",
         "a.zip", drei, "A.EXE"},
        {"zipfile in einen Strom", Zip() + "strom a.zip A.EXE B.EXE LIESMICH.TXT", "a.zip", drei,
         "A.EXE"},
        {"Datendeskriptor ohne Signatur", Zip() + "ohne-signatur a.zip A.EXE B.EXE LIESMICH.TXT",
         "a.zip", drei, "A.EXE"},
    };
    for (const TWerkzeugFall& f : faelle) {
        SCOPED_TRACE(f.Name);
        Befehl("rm -rf a.zip a.exe a.jsdos neu .jsdos");
        const TBytes alt = Archiv(f.Befehl, f.Archiv);
        const Zip::TLesen l = Zip::Lesen(alt.data(), alt.size());
        ASSERT_TRUE(l.Ok) << l.Fehler;
        ASSERT_EQ(Mitgliedernamen(l.Archiv), f.Mitglieder);
        const bool sfx = std::string(f.Archiv) == "a.exe";
        const bool angepasst = std::string(f.Name).find("angepasst") != std::string::npos;
        EXPECT_EQ(l.Archiv.Anfang, sfx && !angepasst ? Stub.size() : 0u);
        size_t ersetzt = 0;
        for (size_t i = 0; i < l.Archiv.Mitglieder.size(); ++i) {
            const Zip::TMitglied& m = l.Archiv.Mitglieder[i];
            if (m.Name == f.Ersetzt)
                ersetzt = i;
            if (m.Name.rfind(".jsdos", 0) == 0)
                continue;
            const Zip::TAuspacken e = Zip::Auspacken(alt.data(), alt.size(), m);
            ASSERT_EQ(e.Status, Zip::TAuspackStatus::Ok) << m.Name << ": " << e.Fehler;
            EXPECT_TRUE(GleicheBytes(e.Inhalt, Quelle(m.Name))) << m.Name;
        }

        // Longer by some bytes, so that every member behind it moves.
        TBytes inhalt = Quelle(f.Ersetzt);
        inhalt[inhalt.size() / 2] ^= 0x5A;
        inhalt.insert(inhalt.end(), 37, 0x90);
        const Zip::TNeuschreiben n =
            Zip::Neuschreiben(alt.data(), alt.size(), l.Archiv, {{ersetzt, inhalt}});
        ASSERT_TRUE(n.Ok) << n.Fehler;
        const std::string neuName = std::string("neu") + (sfx ? ".exe" : ".zip");
        DateiSchreiben(Pfad(neuName), n.Archiv);
        // unzip warns of a prefix its writer did not count in, for the old archive as well.
        const int unzipAlt = Befehl(std::string("unzip -tq ") + f.Archiv + " >/dev/null 2>&1");
        EXPECT_EQ(unzipAlt, sfx && !angepasst ? 1 : 0);
        EXPECT_EQ(Befehl("unzip -tq " + neuName + " >/dev/null 2>&1"), unzipAlt);
        if (f.Ersetzt != "-") {
            EXPECT_EQ(Befehl("unzip -p " + neuName + " " + f.Ersetzt + " > ausgepackt 2>/dev/null"),
                      unzipAlt);
            EXPECT_TRUE(GleicheBytes(DateiLesen(Pfad("ausgepackt")), inhalt));
        }

        const Zip::TLesen l2 = Zip::Lesen(n.Archiv.data(), n.Archiv.size());
        ASSERT_TRUE(l2.Ok) << l2.Fehler;
        ASSERT_EQ(Mitgliedernamen(l2.Archiv), f.Mitglieder);
        EXPECT_EQ(l2.Archiv.Anfang, l.Archiv.Anfang);
        // The prefix and the comment as they were.
        const size_t erster = l.Archiv.Mitglieder.front().Kopf;
        EXPECT_TRUE(std::equal(alt.begin(), alt.begin() + erster, n.Archiv.begin()));
        const size_t schluss = alt.size() - l.Archiv.Ende;
        EXPECT_TRUE(std::equal(alt.end() - schluss + 22, alt.end(), n.Archiv.end() - schluss + 22));
        for (size_t i = 0; i < l.Archiv.Mitglieder.size(); ++i) {
            const Zip::TMitglied& x = l.Archiv.Mitglieder[i];
            const Zip::TMitglied& y = l2.Archiv.Mitglieder[i];
            EXPECT_EQ(y.Methode, x.Methode);
            if (i == ersetzt) {
                EXPECT_FALSE(y.Deskriptor());
                const Zip::TAuspacken e = Zip::Auspacken(n.Archiv.data(), n.Archiv.size(), y);
                ASSERT_EQ(e.Status, Zip::TAuspackStatus::Ok) << e.Fehler;
                EXPECT_TRUE(GleicheBytes(e.Inhalt, inhalt));
                // Name, times and extra fields of its local header as they were, but for the
                // sizes in a ZIP64 field.
                EXPECT_TRUE(std::equal(alt.begin() + x.Kopf + 10, alt.begin() + x.Kopf + 14,
                                       n.Archiv.begin() + y.Kopf + 10));
                EXPECT_EQ(y.Daten - y.Kopf, x.Daten - x.Kopf);
                const bool zip64 = L32(alt, x.Kopf + 22) == 0xFFFFFFFF;
                EXPECT_EQ(L32(n.Archiv, y.Kopf + 22) == 0xFFFFFFFF, zip64);
                const size_t bis = zip64 ? 30 + x.Name.size() : x.Daten - x.Kopf;
                EXPECT_TRUE(std::equal(alt.begin() + x.Kopf + 26, alt.begin() + x.Kopf + bis,
                                       n.Archiv.begin() + y.Kopf + 26));
            } else {
                EXPECT_TRUE(
                    GleicheBytes(TBytes(n.Archiv.begin() + y.Kopf, n.Archiv.begin() + y.Ende),
                                 TBytes(alt.begin() + x.Kopf, alt.begin() + x.Ende)))
                    << x.Name;
            }
        }
        const Zip::TVergleich v = Zip::Vergleichen(alt.data(), alt.size(), l.Archiv,
                                                   n.Archiv.data(), n.Archiv.size(), l2.Archiv);
        EXPECT_TRUE(v.Ok) << v.Fehler;
        EXPECT_EQ(v.Verschieden, std::vector<size_t>{ersetzt});
    }
}

struct TFeindFall {
    const char* Name;
    std::string Befehl; // the archive it starts from (a.zip)
    std::function<void(TBytes&, const TOrte&)> Aendern;
    std::string Fehler; // what Lesen says
};

// Damaged and hostile archives: refused with the reason, whatever lies in them.
TEST_F(ZipTest, FeindlicheArchiveAbgelehnt) {
    namespace T = Texte::Zip;
    const std::string ab = T::Abgelehnt;
    const std::string gespeichert = "zip -q -0 a.zip A.EXE B.EXE",
                      gepackt = "zip -q a.zip A.EXE B.EXE";
    const std::vector<TFeindFall> faelle{
        {"Verzeichnis kürzer als angegeben", gespeichert,
         [](TBytes& b, const TOrte& o) { b.erase(b.begin() + o.Eintraege[1], b.begin() + o.Ende); },
         ab + T::VerzeichnisAusserhalb},
        {"Verzeichnis abgeschnitten, Größe passend", gespeichert,
         [](TBytes& b, const TOrte& o) {
             S32(b, o.Ende + 12, L32(b, o.Ende + 12) - 10);
             b.erase(b.begin() + o.Ende - 10, b.begin() + o.Ende);
         },
         ab + T::VerzeichnisAbgeschnitten},
        {"ein Mitglied mehr angegeben", gespeichert,
         [](TBytes& b, const TOrte& o) {
             S16(b, o.Ende + 8, 3);
             S16(b, o.Ende + 10, 3);
         },
         ab + T::VerzeichnisAbgeschnitten},
        {"viel mehr Mitglieder angegeben", gespeichert,
         [](TBytes& b, const TOrte& o) {
             S16(b, o.Ende + 8, 0xFFFF);
             S16(b, o.Ende + 10, 0xFFFF);
         },
         ab + T::AnzahlFalsch},
        {"weniger Mitglieder angegeben", gespeichert,
         [](TBytes& b, const TOrte& o) {
             S16(b, o.Ende + 8, 1);
             S16(b, o.Ende + 10, 1);
         },
         ab + T::AnzahlFalsch},
        {"Offset hinter dem Ende", gespeichert,
         [](TBytes& b, const TOrte& o) { S32(b, o.Eintraege[0] + 42, 0x7FFFFFF0); },
         ab + T::KopfAusserhalb + "A.EXE"},
        {"Mitglied von 4 GB", gespeichert,
         [](TBytes& b, const TOrte& o) {
             for (size_t feld :
                  {o.Eintraege[0] + 20, o.Eintraege[0] + 24, o.Koepfe[0] + 18, o.Koepfe[0] + 22})
                 S32(b, feld, 0xFFFFFFF0);
         },
         ab + T::UeberDasEnde + "A.EXE"},
        {"gepacktes Mitglied, das 4 GB ergäbe", gepackt,
         [](TBytes& b, const TOrte& o) {
             S32(b, o.Eintraege[0] + 24, 0xFFFFFFF0);
             S32(b, o.Koepfe[0] + 22, 0xFFFFFFF0);
         },
         ab + T::GroesseGelogen + "A.EXE"},
        {"Name in Kopf und Verzeichnis verschieden", gespeichert,
         [](TBytes& b, const TOrte& o) { b[o.Koepfe[1] + 30] = 'Q'; },
         ab + T::NameUneins + "B.EXE"},
        {"Verfahren verschieden", gespeichert,
         [](TBytes& b, const TOrte& o) { S16(b, o.Koepfe[0] + 8, 8); },
         ab + T::MethodeUneins + "A.EXE"},
        {"Größe im Kopf verschieden", gespeichert,
         [](TBytes& b, const TOrte& o) { S32(b, o.Koepfe[0] + 18, L32(b, o.Koepfe[0] + 18) + 1); },
         ab + T::GroessenUneins + "A.EXE"},
        {"zwei Einträge auf denselben Bytes", gespeichert,
         [](TBytes& b, const TOrte& o) {
             const TBytes eintrag(b.begin() + o.Eintraege[0], b.begin() + o.Eintraege[1]);
             S16(b, o.Ende + 8, 3);
             S16(b, o.Ende + 10, 3);
             S32(b, o.Ende + 12, L32(b, o.Ende + 12) + static_cast<uint32_t>(eintrag.size()));
             b.insert(b.begin() + o.Ende, eintrag.begin(), eintrag.end());
         },
         ab + T::Ueberlappend + "A.EXE" + T::Und + "A.EXE"},
        {"Datendeskriptor falsch", "zip -q -fd a.zip A.EXE B.EXE",
         [](TBytes& b, const TOrte& o) {
             const size_t deskriptor = DatenAnfang(b, o.Koepfe[0]) + L32(b, o.Eintraege[0] + 20);
             b[deskriptor + 4] ^= 1; // its CRC, behind the signature
         },
         ab + T::DeskriptorUneins + "A.EXE"},
        {"verschlüsselt", "zip -q -P geheim a.zip A.EXE B.EXE", nullptr,
         ab + T::Verschluesselt + "A.EXE"},
        {"geteilt von zip", "zip -q -0 -s 64k a.zip A.EXE B.EXE", nullptr, ab + T::Geteilt},
        {"Nummer der Platte", gespeichert, [](TBytes& b, const TOrte& o) { S16(b, o.Ende + 4, 1); },
         ab + T::Geteilt},
        {"Signatur der Teilung am Anfang", gespeichert,
         [](TBytes& b, const TOrte& o) {
             b.insert(b.begin(), {0x50, 0x4b, 0x07, 0x08});
             S32(b, o.Ende + 4 + 16, L32(b, o.Ende + 4 + 16) + 4);
             for (size_t e : o.Eintraege)
                 S32(b, e + 4 + 42, L32(b, e + 4 + 42) + 4);
         },
         ab + T::Geteilt},
        {"ZIP64-Zeiger falsch", "zip -q -fz a.zip A.EXE B.EXE",
         [](TBytes& b, const TOrte& o) { S32(b, o.Ende - 20 + 8, L32(b, o.Ende - 20 + 8) + 1); },
         ab + T::Zip64Beschaedigt},
        {"Ende abgeschnitten", gespeichert, [](TBytes& b, const TOrte&) { b.resize(b.size() - 5); },
         T::KeinZip},
    };
    for (const TFeindFall& f : faelle) {
        SCOPED_TRACE(f.Name);
        Befehl("rm -f a.zip a.z01");
        TBytes b = Archiv(f.Befehl);
        if (f.Aendern)
            f.Aendern(b, Orte(b));
        const Zip::TLesen l = Zip::Lesen(b.data(), b.size());
        EXPECT_FALSE(l.Ok);
        EXPECT_EQ(l.Erkannt, !(f.Fehler == T::KeinZip));
        EXPECT_EQ(l.Fehler, f.Fehler);
    }
}

// No prefix of an archive reads as one, and none crashes; nor any file that is no archive.
TEST_F(ZipTest, AbgeschnitteneArchiveNieGelesen) {
    const TBytes b = Archiv("zip -q -fd a.zip LIESMICH.TXT A.EXE");
    for (size_t n = 0; n < b.size(); ++n)
        ASSERT_FALSE(Zip::Lesen(b.data(), n).Ok) << n;
    const Zip::TLesen l = Zip::Lesen(A.data(), A.size());
    EXPECT_FALSE(l.Erkannt);
    EXPECT_EQ(l.Fehler, Texte::Zip::KeinZip);
}

// A member whose bytes are not those of its CRC is told apart, comes out as it is, and is
// copied as it is when another member is replaced.
TEST_F(ZipTest, FalscheCrcGemeldetUndUnveraendertKopiert) {
    TBytes b = Archiv("zip -q -0 a.zip A.EXE B.EXE");
    const TOrte o = Orte(b);
    b[DatenAnfang(b, o.Koepfe[0]) + 100] ^= 0xFF;
    const Zip::TLesen l = Zip::Lesen(b.data(), b.size());
    ASSERT_TRUE(l.Ok) << l.Fehler;
    const Zip::TAuspacken a = Zip::Auspacken(b.data(), b.size(), l.Archiv.Mitglieder[0]);
    EXPECT_EQ(a.Status, Zip::TAuspackStatus::CrcFalsch);
    EXPECT_EQ(a.Fehler, Texte::Zip::CrcFalsch);
    TBytes kaputt = A;
    kaputt[100] ^= 0xFF;
    EXPECT_TRUE(GleicheBytes(a.Inhalt, kaputt));

    const Zip::TNeuschreiben n = Zip::Neuschreiben(b.data(), b.size(), l.Archiv, {{1, Text}});
    ASSERT_TRUE(n.Ok) << n.Fehler;
    const Zip::TLesen l2 = Zip::Lesen(n.Archiv.data(), n.Archiv.size());
    ASSERT_TRUE(l2.Ok) << l2.Fehler;
    const Zip::TMitglied& x = l.Archiv.Mitglieder[0];
    EXPECT_TRUE(GleicheBytes(TBytes(n.Archiv.begin() + l2.Archiv.Mitglieder[0].Kopf,
                                    n.Archiv.begin() + l2.Archiv.Mitglieder[0].Ende),
                             TBytes(b.begin() + x.Kopf, b.begin() + x.Ende)));
    EXPECT_EQ(Zip::Auspacken(n.Archiv.data(), n.Archiv.size(), l2.Archiv.Mitglieder[0]).Status,
              Zip::TAuspackStatus::CrcFalsch);
    const Zip::TAuspacken t =
        Zip::Auspacken(n.Archiv.data(), n.Archiv.size(), l2.Archiv.Mitglieder[1]);
    EXPECT_EQ(t.Status, Zip::TAuspackStatus::Ok);
    EXPECT_TRUE(GleicheBytes(t.Inhalt, Text));
}

// What cannot be taken out, and why.
TEST_F(ZipTest, AuspackenAbgelehnt) {
    ASSERT_EQ(Befehl(Zip() + "gross gross.zip"), 0);
    const TBytes gross = DateiLesen(Pfad("gross.zip"));
    const Zip::TLesen g = Zip::Lesen(gross.data(), gross.size());
    ASSERT_TRUE(g.Ok) << g.Fehler;
    const Zip::TAuspacken zuGross =
        Zip::Auspacken(gross.data(), gross.size(), g.Archiv.Mitglieder[0]);
    EXPECT_EQ(zuGross.Status, Zip::TAuspackStatus::Fehler);
    EXPECT_EQ(zuGross.Fehler, Texte::Zip::ZuGross);

    TBytes b = Archiv("zip -q a.zip A.EXE");
    b[DatenAnfang(b, Orte(b).Koepfe[0])] = 0xFF; // a block of the reserved type
    const Zip::TLesen l = Zip::Lesen(b.data(), b.size());
    ASSERT_TRUE(l.Ok) << l.Fehler;
    const Zip::TAuspacken kaputt = Zip::Auspacken(b.data(), b.size(), l.Archiv.Mitglieder[0]);
    EXPECT_EQ(kaputt.Status, Zip::TAuspackStatus::Fehler);
    EXPECT_EQ(kaputt.Fehler, Texte::Zip::Kaputt);
    EXPECT_TRUE(kaputt.Inhalt.empty());

    TBytes anders = Archiv("zip -q -Z bzip2 b.zip A.EXE", "b.zip");
    const Zip::TLesen bz = Zip::Lesen(anders.data(), anders.size());
    ASSERT_TRUE(bz.Ok) << bz.Fehler;
    EXPECT_EQ(Zip::Auspacken(anders.data(), anders.size(), bz.Archiv.Mitglieder[0]).Fehler,
              Texte::Zip::VerfahrenUnbekannt + std::string("12"));
}

// What cannot be written: no such member, one twice, a method that is neither stored nor
// deflate; and nothing but the reason comes back.
TEST_F(ZipTest, NeuschreibenAbgelehnt) {
    namespace T = Texte::Zip;
    const TBytes b = Archiv("zip -q a.zip A.EXE && zip -q -Z bzip2 a.zip B.EXE");
    const Zip::TLesen l = Zip::Lesen(b.data(), b.size());
    ASSERT_TRUE(l.Ok) << l.Fehler;
    ASSERT_EQ(l.Archiv.Mitglieder[1].Methode, 12);
    const std::vector<std::pair<std::vector<Zip::TErsatz>, std::string>> faelle{
        {{{2, Text}}, T::Abgelehnt + T::ErsatzUngueltig},
        {{{0, Text}, {0, A}}, T::Abgelehnt + T::ErsatzUngueltig},
        {{{1, Text}}, T::Abgelehnt + T::VerfahrenUnbekannt + "12"},
    };
    for (const auto& [ersatz, fehler] : faelle) {
        const Zip::TNeuschreiben n = Zip::Neuschreiben(b.data(), b.size(), l.Archiv, ersatz);
        EXPECT_FALSE(n.Ok);
        EXPECT_EQ(n.Fehler, fehler);
        EXPECT_TRUE(n.Archiv.empty());
    }
    const Zip::TNeuschreiben kopie = Zip::Neuschreiben(b.data(), b.size(), l.Archiv, {{0, Text}});
    ASSERT_TRUE(kopie.Ok) << kopie.Fehler;
    DateiSchreiben(Pfad("neu.zip"), kopie.Archiv);
    EXPECT_EQ(Befehl("unzip -tq neu.zip >/dev/null"), 0); // the bzip2 member copied as it was
}

struct TVergleichFall {
    const char* Name;
    std::function<TBytes(const TBytes&, const Zip::TArchiv&)> Neu;
    bool Ok;
    std::string Fehler;
    std::vector<size_t> Verschieden;
};

// The comparison names the members with other bytes and refuses a pair that differs in more.
TEST_F(ZipTest, VergleichNenntNurAndereInhalte) {
    namespace T = Texte::Zip;
    const TBytes alt = Archiv("zip -q -0 -fd a.zip A.EXE B.EXE LIESMICH.TXT");
    const Zip::TLesen l = Zip::Lesen(alt.data(), alt.size());
    ASSERT_TRUE(l.Ok) << l.Fehler;
    auto ersetzt = [](std::vector<Zip::TErsatz> ersatz) {
        return [ersatz](const TBytes& b, const Zip::TArchiv& a) {
            return Zip::Neuschreiben(b.data(), b.size(), a, ersatz).Archiv;
        };
    };
    TBytes anderesB = B;
    anderesB[7] ^= 1;
    const TBytes kommentar = Archiv("cp a.zip k.zip && echo anders | zip -q -z k.zip", "k.zip");
    const std::vector<TVergleichFall> faelle{
        {"dasselbe Archiv", [](const TBytes& b, const Zip::TArchiv&) { return b; }, true, "", {}},
        {"ein Mitglied ersetzt", ersetzt({{1, anderesB}}), true, "", {1}},
        {"zwei Mitglieder ersetzt", ersetzt({{2, B}, {0, anderesB}}), true, "", {0, 2}},
        {"gleicher Inhalt, anders geschrieben",
         ersetzt({{0, A}}),
         false,
         std::string(T::AndersGepackt) + "A.EXE",
         {}},
        {"anderer Kommentar",
         [&kommentar](const TBytes&, const Zip::TArchiv&) { return kommentar; },
         false,
         T::AndererRahmen,
         {}},
        {"Mitglied umbenannt",
         [](const TBytes& b, const Zip::TArchiv& a) {
             TBytes n = b;
             n[a.Mitglieder[2].Kopf + 30] = 'l';
             n[a.Mitglieder[2].Eintrag + 46] = 'l';
             return n;
         },
         false,
         T::AndereMitglieder,
         {}},
        {"Zeit eines ersetzten Mitglieds geändert",
         [&anderesB](const TBytes& b, const Zip::TArchiv& a) {
             TBytes n = Zip::Neuschreiben(b.data(), b.size(), a, {{1, anderesB}}).Archiv;
             const Zip::TLesen l2 = Zip::Lesen(n.data(), n.size());
             n[l2.Archiv.Mitglieder[1].Kopf + 10] ^= 1;
             return n;
         },
         false,
         std::string(T::AndererKopf) + "B.EXE",
         {}},
    };
    for (const TVergleichFall& f : faelle) {
        SCOPED_TRACE(f.Name);
        const TBytes neu = f.Neu(alt, l.Archiv);
        const Zip::TLesen l2 = Zip::Lesen(neu.data(), neu.size());
        ASSERT_TRUE(l2.Ok) << l2.Fehler;
        const Zip::TVergleich v =
            Zip::Vergleichen(alt.data(), alt.size(), l.Archiv, neu.data(), neu.size(), l2.Archiv);
        EXPECT_EQ(v.Ok, f.Ok);
        EXPECT_EQ(v.Fehler, f.Fehler);
        EXPECT_EQ(v.Verschieden, f.Verschieden);
    }
}

// Names as text: UTF-8 where flag bit 11 says so, else DOS's code page 437, also in reasons.
TEST_F(ZipTest, NamenAlsText) {
    const TBytes utf8 = Archiv("python3 -c \"import zipfile; z = zipfile.ZipFile('u.zip', 'w'); "
                               "z.writestr('Spiel-\\u00fc.EXE', b'MZ'); z.close()\"",
                               "u.zip");
    const Zip::TLesen u = Zip::Lesen(utf8.data(), utf8.size());
    ASSERT_TRUE(u.Ok) << u.Fehler;
    EXPECT_TRUE(u.Archiv.Mitglieder[0].Utf8);
    EXPECT_EQ(Zip::Anzeigename(u.Archiv.Mitglieder[0]), "Spiel-\xC3\xBC.EXE");

    TBytes dos = Archiv("zip -q -0 a.zip A.EXE");
    const TOrte o = Orte(dos);
    for (size_t name : {o.Koepfe[0] + 30, o.Eintraege[0] + 46}) {
        dos[name] = 0x8E;     // Ä
        dos[name + 1] = 0xE1; // ß
    }
    const Zip::TLesen d = Zip::Lesen(dos.data(), dos.size());
    ASSERT_TRUE(d.Ok) << d.Fehler;
    EXPECT_FALSE(d.Archiv.Mitglieder[0].Utf8);
    EXPECT_EQ(d.Archiv.Mitglieder[0].Name, "\x8E\xE1"
                                           "EXE");
    EXPECT_EQ(Zip::Anzeigename(d.Archiv.Mitglieder[0]), "\xC3\x84\xC3\x9F"
                                                        "EXE");
    S16(dos, o.Eintraege[0] + 8, L16(dos, o.Eintraege[0] + 8) | 1);
    EXPECT_EQ(Zip::Lesen(dos.data(), dos.size()).Fehler, Texte::Zip::Abgelehnt +
                                                             Texte::Zip::Verschluesselt +
                                                             "\xC3\x84\xC3\x9F"
                                                             "EXE");
}

// Archives of every kind with random bytes changed, inserted or cut off, as the fuzzer does
// at length: nothing crashes, and whatever is accepted is what it says.
TEST_F(ZipTest, ZufaelligVeraenderteArchive) {
    const std::vector<TBytes> saat{Archiv("zip -q -0 a.zip LIESMICH.TXT A.EXE"),
                                   Archiv("zip -q -fd b.zip LIESMICH.TXT A.EXE", "b.zip"),
                                   Archiv("zip -q -fz c.zip LIESMICH.TXT A.EXE", "c.zip"),
                                   Archiv("cat STUB.EXE a.zip > d.exe", "d.exe")};
    std::mt19937 zufall(2027);
    for (int runde = 0; runde < 3000; ++runde) {
        TBytes b = saat[runde % saat.size()];
        for (int mal = 1 + zufall() % 4; mal > 0; --mal) {
            const size_t p = zufall() % b.size();
            switch (zufall() % 4) {
            case 0:
                b[p] = static_cast<uint8_t>(zufall());
                break;
            case 1: // a field of the directory or a header set to a boundary value
                b[p] = zufall() % 2 ? 0xFF : 0x00;
                break;
            case 2:
                b.insert(b.begin() + p, static_cast<uint8_t>(zufall()));
                break;
            default:
                b.erase(b.begin() + p);
            }
        }
        ASSERT_EQ(ZipEingabePruefen(b.data(), b.size()), "") << "round " << runde;
    }
    for (const TBytes& b : saat)
        EXPECT_EQ(ZipEingabePruefen(b.data(), b.size()), "");
}

} // namespace
