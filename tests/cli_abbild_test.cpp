// The companion on FAT disk images made with mkfs.fat and mtools from the programs of the
// fixtures: a 1.44 MB floppy with two vulnerable programs in different folders and a packed
// one, a floppy with a fragmented program, a hard disk with an MBR written here and a FAT16
// partition. Each program corrected in the image as it is outside, nothing else changed,
// fsck.fat clean, restore byte for byte; --unpack refused; damaged images refused untouched.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "befehle.h"
#include "fat.h"
#include "testhilfen.h"
#include "unix_befehl.h"

namespace {

// A JSON string of a path: its backslashes escaped.
std::string Json(const std::string& text) {
    std::string j = "\"";
    for (const char c : text)
        j += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return j + "\"";
}

uint16_t Wort(const TBytes& d, size_t p) {
    return static_cast<uint16_t>(d[p] | d[p + 1] << 8);
}

// An image and where its programs lie in it (DOS path, the fixture they came from).
struct TAbbildFall {
    std::string Name;
    uint64_t Versatz = 0; // where the file system starts
    std::vector<std::pair<std::string, std::string>> Programme;
};

class CliAbbild : public TempOrdnerTest {
protected:
    void SetUp() override {
        TempOrdnerTest::SetUp();
        for (const char* p : {"warten/PENDU.EXE", "warten/HTRUN.EXE", "lzexe/LODERUN.EXE"}) {
            const std::string art(p, std::string(p).find('/'));
            const std::string quelle = Fixturen(art) + std::string(p).substr(art.size());
            std::error_code fehler;
            if (!std::filesystem::exists(Weg(quelle), fehler))
                GTEST_SKIP() << "skipped: " << quelle << " is missing";
            Quellen[p] = quelle;
        }
        if (UnixBefehl("(command -v mkfs.fat && command -v fsck.fat && command -v mcopy) "
                       ">/dev/null") != 0)
            GTEST_SKIP() << "skipped: mkfs.fat, fsck.fat or mcopy missing (dosfstools, mtools)";
    }

    int Lauf(std::vector<std::string> argumente) {
        std::ostringstream aus, fehler;
        const int code = XelqCli(argumente, aus, fehler, 0);
        Ausgabe = aus.str();
        Fehler = fehler.str();
        return code;
    }
    ::testing::AssertionResult Befehl(const std::string& befehl) {
        const int status = UnixBefehl(befehl);
        if (status == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "exit status " << status << ": " << befehl;
    }
    std::map<std::string, TBytes> Baum() const { return DateienUnter(Ordner); }
    TBytes Herausholen(const std::string& abbild, const std::string& pfad, uint64_t versatz) {
        const std::string ziel = Pfad("heraus.bin");
        std::string dos = "::" + pfad;
        std::replace(dos.begin(), dos.end(), '\\', '/');
        EXPECT_TRUE(Befehl(Mtools("mcopy -n -o", abbild, versatz) + "'" + dos + "' " + Q(ziel)));
        TBytes bytes = DateiLesen(ziel);
        std::filesystem::remove(Weg(ziel));
        return bytes;
    }
    // fsck.fat finds nothing in the file system from versatz on.
    ::testing::AssertionResult Sauber(const std::string& abbild, uint64_t versatz) {
        std::string pruefling = abbild;
        if (versatz != 0) {
            const TBytes d = DateiLesen(abbild);
            pruefling = Pfad("partition.bin");
            DateiSchreiben(pruefling,
                           TBytes(d.begin() + static_cast<std::ptrdiff_t>(versatz), d.end()));
        }
        auto ok = Befehl("fsck.fat -n " + Q(pruefling) + " >/dev/null");
        if (versatz != 0)
            std::filesystem::remove(Weg(pruefling));
        return ok;
    }
    // The program corrected outside any image with the same options, in a folder of its own.
    TBytes AussenKorrigiert(const std::string& quelle, const std::vector<std::string>& optionen) {
        const std::string ordner = Pfad("aussen");
        std::filesystem::create_directories(Weg(ordner));
        const std::string programm = ordner + "/PROG.EXE";
        DateiSchreiben(programm, DateiLesen(quelle));
        std::vector<std::string> aufruf{"correct"};
        aufruf.insert(aufruf.end(), optionen.begin(), optionen.end());
        aufruf.push_back(programm);
        EXPECT_EQ(Lauf(aufruf), Erledigt) << Ausgabe;
        TBytes bytes = DateiLesen(programm);
        std::filesystem::remove_all(Weg(ordner));
        return bytes;
    }

    // The floppy: SPIELE\PENDU.EXE and TOOLS\HTRUN.EXE vulnerable, LODERUN.EXE packed.
    TAbbildFall Diskette() {
        TAbbildFall f{"SPIELE.IMG", 0, {}};
        const std::string a = Pfad(f.Name);
        EXPECT_TRUE(Befehl("mkfs.fat -C -n XELQ " + Q(a) + " 1440 >/dev/null"));
        EXPECT_TRUE(Befehl(Mtools("mmd", a) + "::SPIELE ::TOOLS"));
        EXPECT_TRUE(Befehl(Mtools("mcopy", a) + Q(Quellen["lzexe/LODERUN.EXE"]) + " ::"));
        EXPECT_TRUE(Befehl(Mtools("mcopy", a) + Q(Quellen["warten/PENDU.EXE"]) + " ::SPIELE"));
        EXPECT_TRUE(Befehl(Mtools("mcopy", a) + Q(Quellen["warten/HTRUN.EXE"]) + " ::TOOLS"));
        f.Programme = {{"SPIELE\\PENDU.EXE", "warten/PENDU.EXE"},
                       {"TOOLS\\HTRUN.EXE", "warten/HTRUN.EXE"}};
        return f;
    }
    // Three files, the middle one deleted, then a larger program: it fills the gap and goes
    // on behind the third.
    TAbbildFall Zerstueckelt() {
        TAbbildFall f{"FRAG.IMA", 0, {{"HTRUN.EXE", "warten/HTRUN.EXE"}}};
        const std::string a = Pfad(f.Name);
        EXPECT_TRUE(Befehl("mkfs.fat -C -F 12 " + Q(a) + " 1440 >/dev/null"));
        for (const char* name : {"A.DAT", "B.DAT", "C.DAT"}) {
            const std::string quelle = Pfad(name);
            DateiSchreiben(quelle, Fuellbytes(10000, static_cast<uint32_t>(name[0])));
            EXPECT_TRUE(Befehl(Mtools("mcopy", a) + Q(quelle) + " ::"));
            std::filesystem::remove(Weg(quelle));
        }
        EXPECT_TRUE(Befehl(Mtools("mdel", a) + "::B.DAT"));
        EXPECT_TRUE(Befehl(Mtools("mcopy", a) + Q(Quellen["warten/HTRUN.EXE"]) + " ::"));
        return f;
    }
    // A hard disk: an MBR written here, a FAT16 partition at sector 2048, a Linux one behind.
    TAbbildFall Festplatte() {
        const uint32_t anfang = 2048, sektoren = 16384;
        TAbbildFall f{"PLATTE.VHD", uint64_t{anfang} * 512, {}};
        TBytes platte((anfang + sektoren + 2048) * size_t{512}, 0);
        const auto partition = [&](int i, uint8_t status, uint8_t typ, uint32_t lba,
                                   uint32_t anzahl) {
            const size_t e = 446 + 16 * static_cast<size_t>(i);
            platte[e] = status;
            platte[e + 4] = typ;
            for (int k = 0; k < 4; ++k) {
                platte[e + 8 + k] = static_cast<uint8_t>(lba >> (8 * k));
                platte[e + 12 + k] = static_cast<uint8_t>(anzahl >> (8 * k));
            }
        };
        partition(0, 0x80, 0x06, anfang, sektoren);
        partition(1, 0x00, 0x83, anfang + sektoren, 2048);
        platte[510] = 0x55;
        platte[511] = 0xAA;
        const std::string a = Pfad(f.Name);
        DateiSchreiben(a, platte);
        EXPECT_TRUE(Befehl("mkfs.fat -F 16 -s 2 --offset=" + std::to_string(anfang) + " " + Q(a) +
                           " " + std::to_string(sektoren / 2) + " >/dev/null"));
        EXPECT_TRUE(Befehl(Mtools("mmd", a, f.Versatz) + "::DOS"));
        EXPECT_TRUE(
            Befehl(Mtools("mcopy", a, f.Versatz) + Q(Quellen["warten/PENDU.EXE"]) + " ::DOS"));
        f.Programme = {{"DOS\\PENDU.EXE", "warten/PENDU.EXE"}};
        return f;
    }

    std::map<std::string, std::string> Quellen;
    std::string Ausgabe, Fehler;
};

} // namespace

// Every program of the image corrected as it is outside, in the exact form and in two bytes;
// every other byte of the image as it was; the old image the backup; restore byte for byte.
TEST_F(CliAbbild, KorrigiertJedesProgrammWieAussenUndSonstNichts) {
    for (int welches = 0; welches < 3; ++welches) {
        for (const std::vector<std::string>& optionen :
             {std::vector<std::string>{}, std::vector<std::string>{"--divisor", "440"},
              std::vector<std::string>{"--unpack"}}) {
            // With --unpack an image without a packed program to unpack is corrected as
            // without it; the floppy holds one (below).
            if (welches == 0 && !optionen.empty() && optionen.front() == "--unpack")
                continue;
            const TAbbildFall f = welches == 0   ? Diskette()
                                  : welches == 1 ? Zerstueckelt()
                                                 : Festplatte();
            std::string genannt = f.Name;
            for (const std::string& o : optionen)
                genannt += " " + o;
            SCOPED_TRACE(genannt);
            const std::string abbild = Pfad(f.Name);
            const TBytes original = DateiLesen(abbild);
            const Fat::TAbbild liste = Fat::Lesen(original.data(), original.size());
            ASSERT_TRUE(liste.Ok()) << liste.Fehler;
            if (welches == 1) {
                ASSERT_EQ(liste.Dateien.size(), 3u);
                EXPECT_GE(liste.Dateien[1].Bereiche.size(), 2u) << "not fragmented";
            }

            // scan: a line for the image and one for each of its files.
            EXPECT_EQ(Lauf({"scan", abbild}), Erledigt) << Ausgabe;
            const std::string art = welches == 2 ? "Festplattenabbild" : "Diskettenabbild";
            EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
                      abbild + ": " + art + " mit " + std::to_string(liste.Dateien.size()) +
                          (liste.Dateien.size() == 1 ? " Datei" : " Dateien"));
            for (const auto& [dos, quelle] : f.Programme)
                EXPECT_NE(Ausgabe.find("\n" + abbild + "::" + dos +
                                       u8": Aktueller Divisor ist 55; anfällig"),
                          std::string::npos)
                    << Ausgabe;
            EXPECT_NE(Ausgabe.find(", 1 Abbild, " + std::to_string(liste.Dateien.size()) +
                                   " in Abbildern\n"),
                      std::string::npos)
                << Ausgabe;
            EXPECT_EQ(Lauf({"scan", "--json", abbild}), Erledigt);
            EXPECT_NE(Ausgabe.find("\"diagnosis\":\"archive\",\"container\":\"" +
                                   std::string(welches == 2 ? "disk-image" : "floppy-image") +
                                   "\",\"archive\":null,\"member\":null"),
                      std::string::npos)
                << Ausgabe;
            EXPECT_NE(Ausgabe.find("\"diagnosis\":\"vulnerable\",\"container\":null,\"archive\":" +
                                   Json(abbild) + ",\"member\":" + Json(f.Programme.front().first)),
                      std::string::npos)
                << Ausgabe;

            // --dry-run names what it would do and writes nothing.
            const auto vorher = Baum();
            std::vector<std::string> probe{"correct", "--dry-run"};
            probe.insert(probe.end(), optionen.begin(), optionen.end());
            probe.push_back(abbild);
            EXPECT_EQ(Lauf(probe), Erledigt) << Ausgabe;
            EXPECT_EQ(
                Ausgabe.substr(0, Ausgabe.find('\n')),
                abbild + u8": würde " +
                    (f.Programme.size() == 1 ? std::string("1 Programm")
                                             : std::to_string(f.Programme.size()) + " Programme") +
                    u8" im Abbild korrigieren, altes Abbild würde als " + abbild + "_ gesichert");
            EXPECT_EQ(Baum(), vorher);

            std::vector<std::string> aufruf{"correct"};
            aufruf.insert(aufruf.end(), optionen.begin(), optionen.end());
            aufruf.push_back(abbild);
            ASSERT_EQ(Lauf(aufruf), Erledigt) << Ausgabe << Fehler;
            EXPECT_NE(
                Ausgabe.find("im Abbild korrigiert, altes Abbild als " + abbild + "_ gesichert\n"),
                std::string::npos)
                << Ausgabe;
            EXPECT_NE(Ausgabe.find("; " + std::to_string(f.Programme.size()) +
                                   " korrigiert, 0 nicht erledigt\n"),
                      std::string::npos)
                << Ausgabe;
            EXPECT_TRUE(GleicheBytes(DateiLesen(abbild + "_"), original));
            const TBytes korrigiert = DateiLesen(abbild);
            ASSERT_EQ(korrigiert.size(), original.size());
            EXPECT_TRUE(Sauber(abbild, f.Versatz));
            // Each program as its correction outside; with those put into the original, the
            // corrected image: not a byte else changed.
            TBytes erwartet = original;
            for (const auto& [dos, quelle] : f.Programme) {
                const TBytes aussen = AussenKorrigiert(Quellen[quelle], optionen);
                EXPECT_FALSE(aussen == DateiLesen(Quellen[quelle]));
                EXPECT_TRUE(GleicheBytes(Herausholen(abbild, dos, f.Versatz), aussen)) << dos;
                for (const Fat::TDateiImAbbild& d : liste.Dateien) {
                    if (d.Pfad == dos) {
                        EXPECT_EQ(Fat::DateiSchreiben(erwartet, d, aussen.data(), aussen.size()),
                                  "");
                    }
                }
            }
            EXPECT_TRUE(GleicheBytes(korrigiert, erwartet));

            // The backup is named so, and restore gives the image back byte for byte.
            EXPECT_EQ(Lauf({"scan", abbild + "_"}), Erledigt);
            EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')), abbild + "_: Sicherung von " + abbild);
            EXPECT_EQ(Lauf({"restore", abbild}), Erledigt) << Ausgabe;
            EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
                      abbild + ": wiederhergestellt aus " + abbild + "_");
            EXPECT_NE(Ausgabe.find(", 1 Abbild; 1 wiederhergestellt, 0 nicht erledigt\n"),
                      std::string::npos)
                << Ausgabe;
            EXPECT_TRUE(GleicheBytes(DateiLesen(abbild), original));
            EXPECT_FALSE(std::filesystem::exists(Weg(abbild + "_")));
            std::filesystem::remove(Weg(abbild));
        }
    }
}

// Unpacked, a program would be larger than its clusters: refused, nothing written.
TEST_F(CliAbbild, EntpackenImAbbildWirdAbgelehnt) {
    const TAbbildFall f = Diskette();
    const std::string abbild = Pfad(f.Name);
    const auto vorher = Baum();
    for (const std::vector<std::string>& aufruf :
         {std::vector<std::string>{"correct", "--unpack", abbild},
          std::vector<std::string>{"unpack", abbild}}) {
        SCOPED_TRACE(aufruf.front());
        EXPECT_EQ(Lauf(aufruf), NichtAllesErledigt) << Ausgabe;
        EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
                  abbild + u8": nicht entpackt: Diskettenabbild mit 3 Dateien; im Abbild wird "
                           u8"nichts entpackt, da sich die Größe des Programms änderte: das "
                           u8"Programm zuerst aus dem Abbild herausnehmen");
        EXPECT_NE(Fehler.find(abbild), std::string::npos);
        EXPECT_EQ(Baum(), vorher);
    }
}

// Restore takes back only a pair that differs in programs corrected by us: a byte changed
// outside them, or in a program otherwise than a correction writes, and nothing moves.
TEST_F(CliAbbild, WiederherstellenNurUnsererKorrektur) {
    const TAbbildFall f = Diskette();
    const std::string abbild = Pfad(f.Name);
    ASSERT_EQ(Lauf({"correct", abbild}), Erledigt) << Ausgabe;
    const TBytes korrigiert = DateiLesen(abbild);
    const TBytes sicherung = DateiLesen(abbild + "_");
    const Fat::TAbbild liste = Fat::Lesen(sicherung.data(), sicherung.size());
    ASSERT_TRUE(liste.Ok());
    // A byte of the boot sector's label, and one at the start of a program.
    const size_t programm = static_cast<size_t>(liste.Dateien[1].Bereiche[0].Anfang);
    for (const size_t stelle : {size_t{43}, programm + 40}) {
        SCOPED_TRACE(stelle);
        TBytes anders = sicherung;
        anders[stelle] ^= 0x21;
        DateiSchreiben(abbild + "_", anders);
        const auto vorher = Baum();
        EXPECT_EQ(Lauf({"restore", abbild}), NichtAllesErledigt) << Ausgabe;
        EXPECT_NE(Ausgabe.find(abbild + ": abgelehnt: Abbild und Sicherung unterscheiden sich "
                                        "nicht nur in Programmen, die XELQ korrigiert hat ("),
                  std::string::npos)
            << Ausgabe;
        EXPECT_EQ(Baum(), vorher);
        EXPECT_EQ(Lauf({"scan", abbild + "_"}), Erledigt);
        EXPECT_EQ(Ausgabe.find(abbild + "_: Sicherung von"), std::string::npos) << Ausgabe;
    }
    DateiSchreiben(abbild + "_", sicherung);
    EXPECT_TRUE(GleicheBytes(DateiLesen(abbild), korrigiert));
    // A killed correction's new file, cut short, beside the image it was made of, is ours.
    const std::string neu = abbild + ".xelq-0000beef";
    ASSERT_EQ(Lauf({"restore", abbild}), Erledigt) << Ausgabe;
    DateiSchreiben(neu, TBytes(korrigiert.begin(), korrigiert.begin() + 700000));
    EXPECT_EQ(Lauf({"restore", abbild}), Erledigt) << Ausgabe;
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              abbild + u8": unterbrochene Korrektur aufgeräumt, Programm unverändert; entfernt: " +
                  neu);
    EXPECT_TRUE(GleicheBytes(DateiLesen(abbild), sicherung));
    // Killed between its renames: the image moved to the backup name, the new one whole.
    std::filesystem::rename(Weg(abbild), Weg(abbild + "_"));
    DateiSchreiben(neu, korrigiert);
    EXPECT_EQ(Lauf({"restore", abbild}), Erledigt) << Ausgabe;
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              abbild + ": wiederhergestellt aus " + abbild +
                  "_ (nach einer unterbrochenen Korrektur); entfernt: " + neu);
    EXPECT_TRUE(GleicheBytes(DateiLesen(abbild), sicherung));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"SPIELE.IMG"}));
    // Killed inside the first rename where a rename is a link and a deletion (Wine): the
    // image under both names, the new one whole.
    std::filesystem::create_hard_link(Weg(abbild), Weg(abbild + "_"));
    DateiSchreiben(neu, korrigiert);
    EXPECT_EQ(Lauf({"restore", abbild}), Erledigt) << Ausgabe;
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              abbild + u8": unterbrochene Korrektur aufgeräumt, Programm unverändert; entfernt: " +
                  abbild + "_; entfernt: " + neu);
    EXPECT_TRUE(GleicheBytes(DateiLesen(abbild), sicherung));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"SPIELE.IMG"}));
}

// Damaged and hostile images: refused with the reason, nothing written, no crash.
TEST_F(CliAbbild, BeschaedigteAbbilderBleibenUnberuehrt) {
    const TAbbildFall f = Diskette();
    const std::string abbild = Pfad(f.Name);
    const TBytes gut = DateiLesen(abbild);
    const Fat::TAbbild liste = Fat::Lesen(gut.data(), gut.size());
    ASSERT_TRUE(liste.Ok());
    struct TSchaden {
        const char* Name;
        std::string Grund;
        TBytes Bytes;
    };
    std::vector<TSchaden> faelle;
    // The first cluster of PENDU.EXE points at itself in the FAT.
    {
        TBytes d = gut;
        const size_t fat = size_t{Wort(d, 14)} * Wort(d, 11);
        const auto e = std::search(d.begin(), d.end(), "PENDU   EXE", "PENDU   EXE" + 11);
        ASSERT_NE(e, d.end());
        const uint32_t n = Wort(d, static_cast<size_t>(e - d.begin()) + 26);
        const size_t p = fat + n + n / 2;
        const uint32_t paar = Wort(d, p), wert = n;
        const uint32_t neu = n % 2 == 0 ? (paar & 0xF000) | wert : (paar & 0x000F) | wert << 4;
        d[p] = static_cast<uint8_t>(neu);
        d[p + 1] = static_cast<uint8_t>(neu >> 8);
        faelle.push_back({"KREIS.IMG", u8"Abbild beschädigt: Clusterkette läuft im Kreis", d});
    }
    faelle.push_back({"HALB.IMG", u8"Abbild beschädigt: Abbild kürzer als im Bootsektor angegeben",
                      TBytes(gut.begin(), gut.begin() + gut.size() / 2)});
    // A hard disk whose partition lies past its end.
    {
        TBytes d(64 * 512, 0);
        d[446] = 0x80;
        d[446 + 4] = 0x06;
        d[446 + 8] = 0x00;
        d[446 + 9] = 0x08; // LBA 2048
        d[446 + 12] = 0x00;
        d[446 + 13] = 0x40;
        d[510] = 0x55;
        d[511] = 0xAA;
        std::copy(gut.begin(), gut.begin() + 512, d.begin() + 512); // something to read there
        faelle.push_back(
            {"WEIT.IMG", u8"Abbild beschädigt: Partition reicht über das Ende des Abbilds", d});
    }
    std::filesystem::remove(Weg(abbild));
    for (const TSchaden& s : faelle)
        DateiSchreiben(Pfad(s.Name), s.Bytes);
    const auto vorher = Baum();
    for (const TSchaden& s : faelle) {
        SCOPED_TRACE(s.Name);
        const std::string pfad = Pfad(s.Name);
        EXPECT_EQ(Lauf({"scan", pfad}), NichtAllesErledigt);
        EXPECT_EQ(
            Ausgabe.substr(0, Ausgabe.find('\n')).rfind(pfad + ": nicht lesbar: " + s.Grund, 0), 0u)
            << Ausgabe;
        EXPECT_EQ(Lauf({"correct", pfad}), NichtAllesErledigt) << Ausgabe;
        EXPECT_EQ(Lauf({"restore", pfad}), NichtAllesErledigt) << Ausgabe;
    }
    EXPECT_EQ(Baum(), vorher);
}

// A hard disk with files in two FAT partitions: each file's name says which; both programs are
// corrected in the one image, and restore gives it back.
TEST_F(CliAbbild, ZweiPartitionenImNamen) {
    const uint32_t erste = 2048, zweite = 2048 + 8192, sektoren = 8192;
    TBytes platte((zweite + sektoren) * size_t{512}, 0);
    for (int i = 0; i < 2; ++i) {
        const size_t e = 446 + 16 * static_cast<size_t>(i);
        const uint32_t lba = i == 0 ? erste : zweite;
        platte[e + 4] = 0x06;
        for (int k = 0; k < 4; ++k) {
            platte[e + 8 + k] = static_cast<uint8_t>(lba >> (8 * k));
            platte[e + 12 + k] = static_cast<uint8_t>(sektoren >> (8 * k));
        }
    }
    platte[510] = 0x55;
    platte[511] = 0xAA;
    const std::string abbild = Pfad("ZWEI.HDD");
    DateiSchreiben(abbild, platte);
    for (const uint32_t lba : {erste, zweite})
        ASSERT_TRUE(Befehl("mkfs.fat -F 16 -s 1 --offset=" + std::to_string(lba) + " " + Q(abbild) +
                           " " + std::to_string(sektoren / 2) + " >/dev/null"));
    ASSERT_TRUE(Befehl(Mtools("mcopy", abbild, uint64_t{erste} * 512) +
                       Q(Quellen["warten/PENDU.EXE"]) + " ::"));
    ASSERT_TRUE(Befehl(Mtools("mcopy", abbild, uint64_t{zweite} * 512) +
                       Q(Quellen["warten/HTRUN.EXE"]) + " ::"));
    const TBytes original = DateiLesen(abbild);
    EXPECT_EQ(Lauf({"scan", abbild}), Erledigt) << Ausgabe;
    EXPECT_NE(Ausgabe.find("\n" + abbild + u8"::1:PENDU.EXE: Aktueller Divisor ist 55; anfällig"),
              std::string::npos)
        << Ausgabe;
    EXPECT_NE(Ausgabe.find("\n" + abbild + u8"::2:HTRUN.EXE: Aktueller Divisor ist 55; anfällig"),
              std::string::npos)
        << Ausgabe;
    EXPECT_EQ(Lauf({"scan", "--json", abbild}), Erledigt);
    EXPECT_NE(Ausgabe.find("\"archive\":" + Json(abbild) + ",\"member\":\"2:HTRUN.EXE\""),
              std::string::npos)
        << Ausgabe;
    ASSERT_EQ(Lauf({"correct", abbild}), Erledigt) << Ausgabe;
    EXPECT_EQ(Ausgabe.substr(0, Ausgabe.find('\n')),
              abbild + ": 2 Programme im Abbild korrigiert, altes Abbild als " + abbild +
                  "_ gesichert");
    EXPECT_TRUE(GleicheBytes(Herausholen(abbild, "HTRUN.EXE", uint64_t{zweite} * 512),
                             AussenKorrigiert(Quellen["warten/HTRUN.EXE"], {})));
    EXPECT_EQ(Lauf({"restore", abbild}), Erledigt) << Ausgabe;
    EXPECT_TRUE(GleicheBytes(DateiLesen(abbild), original));
}
