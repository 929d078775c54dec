// FAT12/16 disk images: made with mkfs.fat and mtools from real programs, read, written back
// and checked with fsck.fat and mcopy; damaged and hostile images refused.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>

#include "fat.h"
#include "fat_texte.h"
#include "testhilfen.h"
#include "unix_befehl.h"

namespace {

namespace T = Texte::Fat;

// A whole file at once: images are megabytes, read many times.
TBytes Einlesen(const std::string& pfad) {
    // Opened at its end, so that tellg gives the size before seeking back to the start.
    std::ifstream ein(Weg(pfad), std::ios::binary | std::ios::ate);
    TBytes inhalt(ein ? static_cast<size_t>(ein.tellg()) : 0);
    ein.seekg(0);
    ein.read(reinterpret_cast<char*>(inhalt.data()), static_cast<std::streamsize>(inhalt.size()));
    // A file that cannot be read gives the same empty result as an empty file; Vorhanden relies on
    // this.
    return ein ? inhalt : TBytes();
}

// Little-endian, as FAT and MBR fields are stored. The caller makes sure that p + 1 lies inside
// the data.
uint16_t Wort(const TBytes& d, size_t p) {
    return static_cast<uint16_t>(d[p] | d[p + 1] << 8);
}
void WortSetzen(TBytes& d, size_t p, uint32_t wert) {
    d[p] = static_cast<uint8_t>(wert);
    d[p + 1] = static_cast<uint8_t>(wert >> 8);
}
void DoppelwortSetzen(TBytes& d, size_t p, uint32_t wert) {
    // The low word goes first, so the four bytes end up little-endian.
    WortSetzen(d, p, wert & 0xFFFF);
    WortSetzen(d, p + 2, wert >> 16);
}

// The first FAT of a FAT12 volume at offset 0, read and written by the test itself.
size_t FatAnfang(const TBytes& d) {
    // Reserved sectors (offset 14) times bytes per sector (offset 11): one reserved sector of 512
    // bytes puts the FAT at 512.
    return size_t{Wort(d, 14)} * Wort(d, 11);
}
// Two 12-bit entries share three bytes, so entry n starts at byte n * 3 / 2. Entry 2 is the low 12
// bits of the word at 3, entry 3 the high 12 bits of the word at 4.
uint32_t Fat12(const TBytes& d, uint32_t n) {
    const uint32_t paar = Wort(d, FatAnfang(d) + n + n / 2);
    return n % 2 == 0 ? paar & 0xFFF : paar >> 4;
}
// Keeps the four bits of the word that belong to the neighbouring entry. The value must fit in 12
// bits, or it would spill into them. Further copies of the FAT keep their old value.
void Fat12Setzen(TBytes& d, uint32_t n, uint32_t wert) {
    const size_t p = FatAnfang(d) + n + n / 2;
    const uint32_t paar = Wort(d, p);
    WortSetzen(d, p, n % 2 == 0 ? (paar & 0xF000) | wert : (paar & 0x000F) | wert << 4);
}

// The directory entry of an 8.3 name as it stands in the entry ("PENDU   EXE").
size_t Eintrag(const TBytes& d, const char* name) {
    // Searches the whole image and takes the first hit, so the name must be padded to 11
    // characters without a dot. A missing name records a failure and returns 0, and the caller
    // goes on with that offset.
    const auto p = std::search(d.begin(), d.end(), name, name + 11);
    EXPECT_NE(p, d.end()) << name;
    return p == d.end() ? 0 : static_cast<size_t>(p - d.begin());
}
uint32_t ErsterCluster(const TBytes& d, const char* name) {
    // Offset 26 of a directory entry holds the first cluster; the size follows at 28.
    return Wort(d, Eintrag(d, name) + 26);
}
std::vector<uint32_t> Kette12(const TBytes& d, const char* name) {
    std::vector<uint32_t> kette;
    // Values from 0xFF8 mark the end of a chain, and those below 2 name no data cluster. The limit
    // of 5000 ends a chain that runs in a circle; a 1440 kB floppy has just 2880 sectors, so a
    // sound chain stays below it.
    for (uint32_t n = ErsterCluster(d, name); n >= 2 && n < 0xFF8 && kette.size() < 5000;
         n = Fat12(d, n))
        kette.push_back(n);
    return kette;
}

// Looks for the short path, with backslashes between folders. The pointer leads into a.Dateien, so
// the image listing must outlive it; nullptr means that the path is not listed.
const Fat::TDateiImAbbild* Datei(const Fat::TAbbild& a, const std::string& pfad) {
    for (const Fat::TDateiImAbbild& d : a.Dateien)
        if (d.Pfad == pfad)
            return &d;
    return nullptr;
}

// Keeps the order of the listing, so a comparison with it checks the order as well as the names.
std::vector<std::string> Pfade(const Fat::TAbbild& a) {
    std::vector<std::string> pfade;
    for (const Fat::TDateiImAbbild& d : a.Dateien)
        pfade.push_back(d.Pfad);
    return pfade;
}

// A program of the fixtures: its folder and name there.
struct TProgramm {
    // The folder of the fixtures that holds the program; Quelle joins it with Name.
    const char* Art;
    const char* Name;
};
constexpr TProgramm Pendu{"warten", "PENDU.EXE"}, Htrun{"warten", "HTRUN.EXE"},
    Medamait{"warten", "MEDAMAIT.EXE"}, Loderun{"lzexe", "LODERUN.EXE"};

class FatTest : public TempOrdnerTest {
protected:
    void SetUp() override {
        // The temporary folder is set up before any check can leave this method by skipping.
        TempOrdnerTest::SetUp();
        if (!Vorhanden(Quelle(Pendu)) || !Vorhanden(Quelle(Loderun)))
            GTEST_SKIP() << "skipped: the programs of " << Fixturen("") << " are not there";
        // A nonzero exit status means that one of the commands was not found; the && chain stops
        // at the first such one.
        if (UnixBefehl(
                "(command -v mkfs.fat && command -v fsck.fat && command -v mcopy) >/dev/null"))
            GTEST_SKIP() << "skipped: mkfs.fat, fsck.fat or mcopy missing (dosfstools, mtools)";
    }

    static std::string Quelle(const TProgramm& p) { return Fixturen(p.Art) + "/" + p.Name; }
    // An empty file counts as missing too, since Einlesen returns no bytes for either.
    static bool Vorhanden(const std::string& pfad) { return !Einlesen(pfad).empty(); }

    ::testing::AssertionResult Befehl(const std::string& befehl) {
        // The failed command line and its status go into the result, so that the calling assertion
        // shows them.
        const int status = UnixBefehl(befehl);
        if (status == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "exit status " << status << ": " << befehl;
    }

    // The floppy or volume that the tests below take apart: PENDU.EXE in the root,
    // SPIELE\LODERUN.EXE, SPIELE\TIEF\HTRUN.EXE and MEDAMAIT.EXE under a long name, a label.
    ::testing::AssertionResult Fuellen(const std::string& abbild, uint64_t versatz = 0) {
        // The folders must exist before files are copied into them. The copy order also fixes the
        // order of the directory entries, which the expected path lists follow: LODERUN.EXE before
        // MEDAIL~1.EXE. The first failing command ends the filling.
        for (const std::string& befehl :
             {Mtools("mmd", abbild, versatz) + "::SPIELE ::SPIELE/TIEF",
              Mtools("mcopy", abbild, versatz) + Q(Quelle(Pendu)) + " ::",
              Mtools("mcopy", abbild, versatz) + Q(Quelle(Loderun)) + " ::SPIELE",
              Mtools("mcopy", abbild, versatz) + Q(Quelle(Medamait)) +
                  " '::SPIELE/Medaillon des Maitres.exe'",
              Mtools("mcopy", abbild, versatz) + Q(Quelle(Htrun)) + " ::SPIELE/TIEF"}) {
            auto ok = Befehl(befehl);
            if (!ok)
                return ok;
        }
        return ::testing::AssertionSuccess();
    }

    // mcopy's copy of a file in the image.
    TBytes Herausholen(const std::string& abbild, const std::string& pfad, uint64_t versatz = 0) {
        const std::string ziel = Pfad("heraus");
        // The listing separates folders with backslashes, while the mtools path is given with
        // slashes.
        std::string dos = "::" + pfad;
        std::replace(dos.begin(), dos.end(), '\\', '/');
        // The target file is the same for each call, and -n lets mcopy overwrite it without
        // asking.
        EXPECT_TRUE(Befehl(Mtools("mcopy -n -o", abbild, versatz) + "'" + dos + "' " + Q(ziel)));
        return Einlesen(ziel);
    }

    // Writes a changed copy of the file back into a copy of the image at abbild (its file
    // system from versatz on): fsck.fat finds nothing, mcopy gives the changed bytes, and no
    // other byte of the image changed.
    void ZurueckschreibenPruefen(const std::string& abbild, const Fat::TDateiImAbbild& datei,
                                 uint64_t versatz = 0) {
        // The image at abbild itself stays untouched: changes go into copies in memory and into
        // new files, so a test can go on using it. The file must not be empty, since at least one
        // of its bytes gets changed.
        const TBytes alt = Einlesen(abbild);
        std::string warum;
        TBytes neu = Fat::DateiLesen(alt.data(), alt.size(), datei, warum);
        ASSERT_EQ(neu.size(), datei.Groesse) << warum;
        // The first and last byte of every range, and one in the middle of the file.
        std::vector<size_t> stellen{neu.size() / 2};
        size_t p = 0;
        for (const Fat::TBereich& b : datei.Bereiche) {
            stellen.push_back(p);
            stellen.push_back(p + b.Laenge - 1);
            p += b.Laenge;
        }
        std::sort(stellen.begin(), stellen.end());
        // Each position may occur just once: a second XOR with the same value would restore the
        // byte, and the count of changed bytes below would be wrong. A range of one byte has the
        // same first and last position.
        stellen.erase(std::unique(stellen.begin(), stellen.end()), stellen.end());
        for (size_t s : stellen)
            neu[s] ^= 0x5A;

        TBytes kopie = alt;
        EXPECT_EQ(Fat::DateiSchreiben(kopie, datei, neu.data(), neu.size()), "");
        // Counting over the whole image also finds bytes changed outside the file, in the FAT or a
        // directory for example. XOR with a nonzero value changes each chosen byte, so the count
        // must equal the number of positions.
        size_t anders = 0;
        for (size_t i = 0; i < kopie.size(); ++i)
            anders += kopie[i] != alt[i];
        EXPECT_EQ(anders, stellen.size());
        const std::string geschrieben = Pfad("geschrieben.img");
        DateiSchreiben(geschrieben, kopie);
        EXPECT_TRUE(GleicheBytes(Herausholen(geschrieben, datei.Pfad, versatz), neu));
        // fsck.fat reads a file system from the start of its file.
        std::string pruefling = geschrieben;
        // For a partition, the image from versatz to its end goes into a file of its own; mtools
        // above gets the offset instead.
        if (versatz != 0) {
            pruefling = Pfad("partition.img");
            DateiSchreiben(pruefling, TBytes(kopie.begin() + static_cast<std::ptrdiff_t>(versatz),
                                             kopie.end()));
        }
        EXPECT_TRUE(Befehl("fsck.fat -n " + Q(pruefling)));

        // Another size is refused, and nothing written.
        TBytes laenger = neu;
        // One byte more than the file has. The expected error text and the unchanged copy together
        // show that the size is checked before anything is written.
        laenger.push_back(0);
        TBytes unberuehrt = alt;
        EXPECT_EQ(Fat::DateiSchreiben(unberuehrt, datei, laenger.data(), laenger.size()),
                  T::GroesseAnders.Utf8());
        EXPECT_TRUE(GleicheBytes(unberuehrt, alt));
    }

    // Every program in the image read as it was copied in, and as mcopy takes it out.
    void InhaltPruefen(const std::string& abbild, const Fat::TAbbild& a, uint64_t versatz = 0) {
        const TBytes d = Einlesen(abbild);
        // Short paths as the listing gives them. MEDAIL~1.EXE is the 8.3 name of the file that
        // Fuellen copies in under its long name.
        const std::pair<const char*, TProgramm> soll[] = {{"PENDU.EXE", Pendu},
                                                          {"SPIELE\\LODERUN.EXE", Loderun},
                                                          {"SPIELE\\MEDAIL~1.EXE", Medamait},
                                                          {"SPIELE\\TIEF\\HTRUN.EXE", Htrun}};
        // Comparing with the source and with mcopy's copy separates two causes: if the source
        // differs but mcopy agrees, the image was filled wrongly rather than read wrongly.
        for (const auto& [pfad, programm] : soll) {
            const Fat::TDateiImAbbild* datei = Datei(a, pfad);
            ASSERT_NE(datei, nullptr) << pfad;
            std::string warum;
            const TBytes inhalt = Fat::DateiLesen(d.data(), d.size(), *datei, warum);
            EXPECT_EQ(warum, "");
            EXPECT_TRUE(GleicheBytes(inhalt, Einlesen(Quelle(programm)))) << pfad;
            EXPECT_TRUE(GleicheBytes(Herausholen(abbild, pfad, versatz), inhalt)) << pfad;
        }
    }
};

// The floppies, a FAT16 volume and one of 4096-byte sectors, as mkfs.fat makes them.
struct TFormat {
    // Names the image file and is also passed to mkfs.fat as the size in kB, behind the options in
    // Mkfs.
    const char* Name;
    const char* Mkfs; // options and size in kB
    bool Fat12;
};
const TFormat Formate[] = {{"1440", "-F 12 -n XELQTEST", true},
                           {"720", "-F 12 -f 2", true},
                           {"8192", "-F 16 -s 2 -n XELQTEST", false},
                           {"2048", "-F 12 -S 4096", true}};

TEST_F(FatTest, DiskettenUndVolumesVonMkfs) {
    for (const TFormat& f : Formate) {
        SCOPED_TRACE(f.Name);
        const std::string abbild = Pfad(std::string("d") + f.Name + ".img");
        ASSERT_TRUE(Befehl("mkfs.fat -C " + std::string(f.Mkfs) + " " + Q(abbild) + " " + f.Name));
        ASSERT_TRUE(Fuellen(abbild));
        const TBytes d = Einlesen(abbild);
        // The type text starts at offset 0x36 of the boot sector, and its fifth character tells
        // the two apart. This confirms what mkfs.fat really made before the reader is judged by
        // it.
        EXPECT_EQ(d[0x36 + 4], f.Fat12 ? '2' : '6'); // "FAT12   " or "FAT16   "
        const Fat::TAbbild a = Fat::Lesen(d.data(), d.size());
        ASSERT_TRUE(a.Ok()) << a.Fehler;
        // A file system that starts at the first byte counts as Diskette whatever its size,
        // including the FAT16 volume of 8192 kB.
        EXPECT_EQ(a.Art, Fat::TArt::Diskette);
        // The root's files first, then each folder's, depth first; no label, no dot entries.
        EXPECT_EQ(Pfade(a),
                  (std::vector<std::string>{"PENDU.EXE", "SPIELE\\LODERUN.EXE",
                                            "SPIELE\\MEDAIL~1.EXE", "SPIELE\\TIEF\\HTRUN.EXE"}));
        // Pfad keeps the short name, while LangerPfad uses the long one where there is one.
        // Without a long name, both are the same, as the next check shows.
        EXPECT_EQ(Datei(a, "SPIELE\\MEDAIL~1.EXE")->LangerPfad,
                  "SPIELE\\Medaillon des Maitres.exe");
        EXPECT_EQ(Datei(a, "SPIELE\\TIEF\\HTRUN.EXE")->LangerPfad, "SPIELE\\TIEF\\HTRUN.EXE");
        // 0 stands for an image without a partition table; the hard disk test expects 1 for its
        // first partition.
        for (const Fat::TDateiImAbbild& datei : a.Dateien)
            EXPECT_EQ(datei.Partition, 0);
        InhaltPruefen(abbild, a);
        ZurueckschreibenPruefen(abbild, *Datei(a, "SPIELE\\LODERUN.EXE"));
    }
}

TEST_F(FatTest, ZerstueckelteDatei) {
    // Three files, the middle one deleted, then a larger one: it fills the gap and goes on
    // behind the third.
    const std::string abbild = Pfad("frag.img");
    ASSERT_TRUE(Befehl("mkfs.fat -C -F 12 " + Q(abbild) + " 1440"));
    for (const char* name : {"A.DAT", "B.DAT", "C.DAT"}) {
        const std::string quelle = Pfad(name);
        // Each file is filled from its own seed, the letter of its name. 10000 bytes take 20
        // clusters of 512 bytes, the last one partly used.
        DateiSchreiben(quelle, Fuellbytes(10000, static_cast<uint32_t>(name[0])));
        ASSERT_TRUE(Befehl(Mtools("mcopy", abbild) + Q(quelle) + " ::"));
    }
    ASSERT_TRUE(Befehl(Mtools("mdel", abbild) + "::B.DAT"));
    ASSERT_TRUE(Befehl(Mtools("mcopy", abbild) + Q(Quelle(Pendu)) + " ::"));
    const TBytes d = Einlesen(abbild);
    const Fat::TAbbild a = Fat::Lesen(d.data(), d.size());
    ASSERT_TRUE(a.Ok()) << a.Fehler;
    // PENDU.EXE comes second because it takes over the directory entry that deleting B.DAT set
    // free.
    EXPECT_EQ(Pfade(a), (std::vector<std::string>{"A.DAT", "PENDU.EXE", "C.DAT"}));
    const Fat::TDateiImAbbild& pendu = *Datei(a, "PENDU.EXE");
    // Neighbouring clusters are joined into one range, so the chain gives two ranges: the gap left
    // by B.DAT and the part behind C.DAT.
    ASSERT_EQ(pendu.Bereiche.size(), 2u);
    EXPECT_EQ(pendu.Bereiche[0].Laenge, 10240u); // B's 20 clusters of 512 bytes
    // Strictly greater, because the clusters of C.DAT lie between the two parts.
    EXPECT_GT(pendu.Bereiche[1].Anfang, pendu.Bereiche[0].Anfang + 10240);
    std::string warum;
    EXPECT_TRUE(
        GleicheBytes(Fat::DateiLesen(d.data(), d.size(), pendu, warum), Einlesen(Quelle(Pendu))));
    EXPECT_TRUE(GleicheBytes(Herausholen(abbild, "PENDU.EXE"), Einlesen(Quelle(Pendu))));
    ZurueckschreibenPruefen(abbild, pendu);
}

// A folder of 40 entries spans three clusters of 512 bytes, each taken when it filled up, so
// that the files' clusters lie between them.
TEST_F(FatTest, OrdnerUeberMehrereCluster) {
    const std::string abbild = Pfad("viele.img");
    ASSERT_TRUE(Befehl("mkfs.fat -C -F 12 " + Q(abbild) + " 1440"));
    ASSERT_TRUE(Befehl(Mtools("mmd", abbild) + "::VIELE"));
    std::string quellen;
    for (uint32_t i = 1; i <= 40; ++i) {
        const std::string name = Pfad("D" + std::to_string(i) + ".DAT");
        // 600 bytes take two clusters, and the seed i gives each file its own content, so files
        // that were mixed up would be noticed.
        DateiSchreiben(name, Fuellbytes(600, i));
        quellen += " " + Q(name);
    }
    ASSERT_TRUE(Befehl(Mtools("mcopy", abbild) + quellen + " ::VIELE"));
    const TBytes d = Einlesen(abbild);
    const std::vector<uint32_t> kette = Kette12(d, "VIELE      ");
    // 40 files and the two dot entries are 42 entries of 32 bytes, 1344 bytes in all: too many for
    // two clusters (1024), but fitting in three (1536).
    ASSERT_EQ(kette.size(), 3u);
    // Makes sure that the folder really is split; in a contiguous one, a reader that ignored the
    // chain would pass as well.
    EXPECT_NE(kette[1], kette[0] + 1);
    const Fat::TAbbild a = Fat::Lesen(d.data(), d.size());
    ASSERT_TRUE(a.Ok()) << a.Fehler;
    ASSERT_EQ(a.Dateien.size(), 40u);
    for (uint32_t i = 1; i <= 40; ++i) {
        const Fat::TDateiImAbbild* datei = Datei(a, "VIELE\\D" + std::to_string(i) + ".DAT");
        ASSERT_NE(datei, nullptr) << i;
        std::string warum;
        EXPECT_TRUE(
            GleicheBytes(Fat::DateiLesen(d.data(), d.size(), *datei, warum), Fuellbytes(600, i)));
    }
}

// A hard disk: an MBR written here, a FAT16 partition at sector 2048 and a Linux one behind it.
TEST_F(FatTest, FestplatteMitPartitionstabelle) {
    const uint32_t anfang = 2048, sektoren = 16384;
    // 2048 sectors before the partition, 16384 in it and 2048 for the one behind: 20480 sectors,
    // or 10 MB.
    TBytes platte((anfang + sektoren + 2048) * size_t{512}, 0);
    auto partition = [&](int i, uint8_t status, uint8_t typ, uint32_t lba, uint32_t anzahl) {
        // The table starts at byte 446 of the first sector with 16 bytes per entry: status at 0,
        // type at 4, first sector at 8, sector count at 12. The cylinder, head and sector fields
        // stay zero.
        const size_t e = 446 + 16 * static_cast<size_t>(i);
        platte[e] = status;
        platte[e + 4] = typ;
        DoppelwortSetzen(platte, e + 8, lba);
        DoppelwortSetzen(platte, e + 12, anzahl);
    };
    partition(0, 0x80, 0x06, anfang, sektoren);
    partition(1, 0x00, 0x83, anfang + sektoren, 2048);
    // The signature at the end of the first sector, without which it would not count as a
    // partition table.
    platte[510] = 0x55;
    platte[511] = 0xAA;
    const std::string abbild = Pfad("platte.img");
    // The file must exist at its full size before mkfs.fat runs, because without -C it formats an
    // existing file. The offset is given in sectors but the size in kB: 16384 / 2 = 8192.
    DateiSchreiben(abbild, platte);
    ASSERT_TRUE(Befehl("mkfs.fat -F 16 -s 2 --offset=" + std::to_string(anfang) + " " + Q(abbild) +
                       " " + std::to_string(sektoren / 2)));
    // mtools and the file ranges count in bytes: 2048 * 512 = 1048576.
    const uint64_t versatz = uint64_t{anfang} * 512;
    ASSERT_TRUE(Fuellen(abbild, versatz));
    const TBytes d = Einlesen(abbild);
    const Fat::TAbbild a = Fat::Lesen(d.data(), d.size());
    ASSERT_TRUE(a.Ok()) << a.Fehler;
    EXPECT_EQ(a.Art, Fat::TArt::Festplatte);
    // The four files of the FAT16 partition; the Linux partition is passed over without making the
    // image refused.
    ASSERT_EQ(a.Dateien.size(), 4u);
    for (const Fat::TDateiImAbbild& datei : a.Dateien) {
        EXPECT_EQ(datei.Partition, 1);
        // Ranges count from the start of the image and not of the partition, so DateiSchreiben can
        // use them directly on the whole disk.
        EXPECT_GE(datei.Bereiche.front().Anfang, versatz);
    }
    InhaltPruefen(abbild, a, versatz);
    ZurueckschreibenPruefen(abbild, *Datei(a, "SPIELE\\TIEF\\HTRUN.EXE"), versatz);
}

// Names as DOS shows them: code page 850, and 05 for a first byte E5.
TEST_F(FatTest, KurzeNamenInCodeseite850) {
    const std::string abbild = Pfad("namen.img");
    ASSERT_TRUE(Befehl("mkfs.fat -C -F 12 " + Q(abbild) + " 1440"));
    ASSERT_TRUE(Fuellen(abbild));
    const TBytes d = Einlesen(abbild);
    // A first byte of E5 marks a deleted entry, so a name that really starts with it is stored
    // with 05. In code page 850, E5 is Õ.
    const struct {
        uint8_t Erstes;
        const char* Pfad;
    } faelle[] = {// UTF-8 in every build
                  {0x9A, u8"ÜENDU.EXE"},
                  {0x05, u8"ÕENDU.EXE"},
                  {0xE1, u8"ßENDU.EXE"}};
    for (const auto& f : faelle) {
        // A fresh copy for each case: the patch destroys the name that Eintrag searches for.
        TBytes b = d;
        b[Eintrag(b, "PENDU   EXE")] = f.Erstes;
        const Fat::TAbbild a = Fat::Lesen(b.data(), b.size());
        ASSERT_TRUE(a.Ok()) << a.Fehler;
        // PENDU.EXE was copied first into the root, so it leads the listing whatever its first
        // letter becomes.
        EXPECT_EQ(a.Dateien.front().Pfad, f.Pfad);
    }
}

// A refusal: what the image is and why it is refused, and no file listed.
struct TAbgelehnt {
    const char* Name;
    // Damages a copy of the sound image in place; it may also shorten it.
    std::function<void(TBytes&)> Aendern;
    Fat::TArt Art;
    std::string Fehler;
};

// Builds the whole expected message: the common beginning, the reason, then the path of the file
// or folder. Reasons that concern the whole image have no path.
std::string Kaputt(const TText& grund, const std::string& pfad = "") {
    return T::Beschaedigt + grund + pfad;
}

TEST_F(FatTest, BeschaedigteUndFeindlicheAbbilderAbgelehnt) {
    const std::string abbild = Pfad("basis.img");
    ASSERT_TRUE(Befehl("mkfs.fat -C -F 12 " + Q(abbild) + " 1440"));
    ASSERT_TRUE(Fuellen(abbild));
    const TBytes basis = Einlesen(abbild);
    // The undamaged image must be accepted, or the refusals below would say nothing about the
    // single change each case makes.
    ASSERT_TRUE(Fat::Lesen(basis.data(), basis.size()).Ok());
    // Offsets and chains are taken once from the basis and hold for each copy, since the cases
    // change bytes in place or cut off the end.
    const size_t pendu = Eintrag(basis, "PENDU   EXE"), tief = Eintrag(basis, "TIEF       ");
    const size_t lode = Eintrag(basis, "LODERUN EXE");
    const std::vector<uint32_t> kette = Kette12(basis, "PENDU   EXE");
    // The cases use chain positions up to 5. "Kette zu lang" sets the size to 5000 bytes, which
    // needs 10 clusters of 512, so the chain must have more than that.
    ASSERT_GT(kette.size(), 10u);
    const uint32_t spiele = ErsterCluster(basis, "SPIELE     ");
    using A = Fat::TArt;

    // Boot sector fields changed here: 11 bytes per sector, 13 sectors per cluster, 14 reserved
    // sectors, 16 number of FATs, 17 root entries, 19 total sectors, 22 sectors per FAT. The
    // floppy has 2880 sectors, so 2881 reaches one past its end. One FAT sector of 512 bytes holds
    // 341 entries of 12 bits, far fewer than the floppy has clusters. In directory entries, 26 is
    // the first cluster and 28 the size.
    const TAbgelehnt faelle[] = {
        {"Kette im Kreis", [&](TBytes& d) { Fat12Setzen(d, kette.back(), kette[3]); }, A::Diskette,
         Kaputt(T::KetteImKreis, "PENDU.EXE")},
        {"Kette zu kurz", [&](TBytes& d) { Fat12Setzen(d, kette[5], 0xFFF); }, A::Diskette,
         Kaputt(T::KetteZuKurz, "PENDU.EXE")},
        {"Kette zu lang", [&](TBytes& d) { DoppelwortSetzen(d, pendu + 28, 5000); }, A::Diskette,
         Kaputt(T::KetteZuLang, "PENDU.EXE")},
        {"Größe ohne Cluster", [&](TBytes& d) { WortSetzen(d, pendu + 26, 0); }, A::Diskette,
         Kaputt(T::KetteZuKurz, "PENDU.EXE")},
        {"Cluster außerhalb", [&](TBytes& d) { Fat12Setzen(d, kette[2], 0xFF0); }, A::Diskette,
         Kaputt(T::ClusterAusserhalb, "PENDU.EXE")},
        {"erster Cluster 1", [&](TBytes& d) { WortSetzen(d, pendu + 26, 1); }, A::Diskette,
         Kaputt(T::ClusterAusserhalb, "PENDU.EXE")},
        {"freier Cluster", [&](TBytes& d) { Fat12Setzen(d, kette[2], 0); }, A::Diskette,
         Kaputt(T::ClusterFrei, "PENDU.EXE")},
        {"defekter Cluster", [&](TBytes& d) { Fat12Setzen(d, kette[2], 0xFF7); }, A::Diskette,
         Kaputt(T::ClusterDefekt, "PENDU.EXE")},
        {"Cluster zweimal belegt",
         [&](TBytes& d) {
             // PENDU.EXE is read first and claims these clusters, so the clash is reported for
             // LODERUN.EXE, although its own entry is unchanged.
             std::memcpy(&d[pendu + 26], &d[lode + 26], 6); // its first cluster and size
         },
         A::Diskette, Kaputt(T::ClusterDoppelt, "SPIELE\\LODERUN.EXE")},
        {"Ordner in sich selbst", [&](TBytes& d) { WortSetzen(d, tief + 26, spiele); }, A::Diskette,
         Kaputt(T::OrdnerImKreis, "SPIELE\\TIEF")},
        {"Ordner ohne Cluster", [&](TBytes& d) { WortSetzen(d, tief + 26, 0); }, A::Diskette,
         Kaputt(T::OrdnerOhneCluster, "SPIELE\\TIEF")},
        {"4 GB", [&](TBytes& d) { DoppelwortSetzen(d, pendu + 28, 0xFFFFFFFF); }, A::Diskette,
         Kaputt(T::DateiZuGross, "PENDU.EXE")},
        {"ungültiger Name", [&](TBytes& d) { d[pendu + 2] = '*'; }, A::Diskette,
         Kaputt(T::NameUngueltig, "\\")},
        {"abgeschnitten", [](TBytes& d) { d.resize(d.size() / 2); }, A::Diskette,
         Kaputt(T::Abgeschnitten)},
        {"Sektoren über das Ende", [](TBytes& d) { WortSetzen(d, 19, 2881); }, A::Diskette,
         Kaputt(T::Abgeschnitten)},
        {"Wurzel über das Ende", [](TBytes& d) { WortSetzen(d, 17, 0xFFF0); }, A::Diskette,
         Kaputt(T::BootsektorWiderspruechlich)},
        {"FAT zu klein", [](TBytes& d) { WortSetzen(d, 22, 1); }, A::Diskette,
         Kaputt(T::FatZuKlein)},
        {"FAT32-Bootsektor", [](TBytes& d) { WortSetzen(d, 22, 0); }, A::Diskette, T::Fat32.Utf8()},
        {"ohne Signatur", [](TBytes& d) { d[511] = 0; }, A::KeinAbbild, ""},
        {"ohne Sprung", [](TBytes& d) { d[0] = 0x90; }, A::KeinAbbild, ""},
        {"Sektorgröße 768", [](TBytes& d) { WortSetzen(d, 11, 768); }, A::KeinAbbild, ""},
        {"Sektorgröße 8192", [](TBytes& d) { WortSetzen(d, 11, 8192); }, A::KeinAbbild, ""},
        {"3 Sektoren je Cluster", [](TBytes& d) { d[13] = 3; }, A::KeinAbbild, ""},
        {"kein reservierter Sektor", [](TBytes& d) { WortSetzen(d, 14, 0); }, A::KeinAbbild, ""},
        {"keine FAT", [](TBytes& d) { d[16] = 0; }, A::KeinAbbild, ""},
        {"kürzer als ein Sektor", [](TBytes& d) { d.resize(511); }, A::KeinAbbild, ""},
    };
    for (const TAbgelehnt& f : faelle) {
        SCOPED_TRACE(f.Name);
        TBytes d = basis;
        f.Aendern(d);
        const Fat::TAbbild a = Fat::Lesen(d.data(), d.size());
        EXPECT_EQ(a.Art, f.Art);
        EXPECT_EQ(a.Fehler, f.Fehler);
        // Checked apart from the message: with KeinAbbild, Fehler is empty and the image still is
        // not Ok.
        EXPECT_FALSE(a.Ok());
        EXPECT_TRUE(a.Dateien.empty());
    }
}

// Images built here byte by byte: partition tables, a DOS 1 floppy, no image at all.
TEST(FatAbbild, PartitionstabellenUndAndereDateienAbgelehnt) {
    auto platte = [](std::vector<std::array<uint32_t, 3>> eintraege) { // type, first, count
        // 4096 sectors of 512 bytes, with zeros outside the table and the signature. A partition
        // listed here therefore has no boot sector, and the table takes at most four entries.
        TBytes d(4096 * 512, 0);
        for (size_t i = 0; i < eintraege.size(); ++i) {
            d[446 + 16 * i + 4] = static_cast<uint8_t>(eintraege[i][0]);
            DoppelwortSetzen(d, 446 + 16 * i + 8, eintraege[i][1]);
            DoppelwortSetzen(d, 446 + 16 * i + 12, eintraege[i][2]);
        }
        d[510] = 0x55;
        d[511] = 0xAA;
        return d;
    };
    // 320 sectors of 512 bytes without boot sector parameters; FE FF FF opens the second sector,
    // where the FAT starts. One sector less, and the same bytes are expected to be no image at
    // all.
    TBytes dos1(163840, 0xF6);
    dos1[512] = 0xFE;
    dos1[513] = dos1[514] = 0xFF;
    TBytes statusFalsch = platte({{0x06, 64, 1024}});
    // The partition itself is the one from "ohne Bootsektor"; just the status differs, being
    // neither 00 nor 80. That turns a refused hard disk into no image.
    statusFalsch[446] = 0x01;
    TBytes mz = Fuellbytes(4096);
    mz[0] = 'M';
    mz[1] = 'Z';
    using A = Fat::TArt;
    // Numbers behind two cases: a partition of 8192 sectors from 64 ends at 8256, past the 4096 of
    // the disk. In "überlappend" the first one ends at 64 + 1024 = 1088, but the second begins at
    // 1000; its Linux type does not exempt it from the check.
    const struct {
        const char* Name;
        TBytes Daten;
        A Art;
        std::string Fehler;
    } faelle[] = {
        {"FAT16 über das Ende", platte({{0x06, 64, 8192}}), A::Festplatte,
         Kaputt(T::PartitionAusserhalb)},
        {"ohne Bootsektor", platte({{0x06, 64, 1024}}), A::Festplatte,
         Kaputt(T::PartitionOhneBootsektor)},
        {"FAT12 ohne Bootsektor", platte({{0x01, 64, 1024}}), A::Festplatte,
         Kaputt(T::PartitionOhneBootsektor)},
        {"überlappend", platte({{0x06, 64, 1024}, {0x83, 1000, 100}}), A::Festplatte,
         Kaputt(T::PartitionenUeberlappen)},
        {"FAT32 (LBA)", platte({{0x0C, 64, 1024}}), A::Festplatte, T::Fat32.Utf8()},
        {"FAT32", platte({{0x0B, 64, 1024}}), A::Festplatte, T::Fat32.Utf8()},
        {"erweitert", platte({{0x05, 64, 1024}}), A::Festplatte, T::ErweitertePartition.Utf8()},
        {"nur Linux", platte({{0x83, 64, 1024}}), A::Festplatte, T::KeinePartition.Utf8()},
        {"Status 01", statusFalsch, A::KeinAbbild, ""},
        {"Eintrag ohne Sektoren", platte({{0x06, 64, 0}}), A::KeinAbbild, ""},
        {"leere Tabelle", platte({}), A::KeinAbbild, ""},
        {"DOS 1", dos1, A::Diskette, T::OhneBpb.Utf8()},
        {"DOS 1, andere Größe", TBytes(dos1.begin(), dos1.end() - 512), A::KeinAbbild, ""},
        {"MZ-Programm", mz, A::KeinAbbild, ""},
        {"leer", TBytes(), A::KeinAbbild, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        // For the empty case, the length is 0 and data() may be null, so Lesen has to cope with
        // both.
        const Fat::TAbbild a = Fat::Lesen(f.Daten.data(), f.Daten.size());
        EXPECT_EQ(a.Art, f.Art);
        EXPECT_EQ(a.Fehler, f.Fehler);
        EXPECT_TRUE(a.Dateien.empty());
    }
}

TEST_F(FatTest, Fat32Abgelehnt) {
    const std::string abbild = Pfad("fat32.img");
    ASSERT_TRUE(Befehl("mkfs.fat -C -F 32 " + Q(abbild) + " 34000"));
    const TBytes d = Einlesen(abbild);
    const Fat::TAbbild a = Fat::Lesen(d.data(), d.size());
    // A volume really made as FAT32, where the table above just clears one boot sector field.
    // Without a partition table, it still counts as Diskette.
    EXPECT_EQ(a.Art, Fat::TArt::Diskette);
    EXPECT_EQ(a.Fehler, T::Fat32.Utf8());
}

// What an accepted image lists holds together: each file's ranges lie in the image, add up to
// its size, and no two files share a byte.
::testing::AssertionResult Stimmig(const TBytes& d, const Fat::TAbbild& a) {
    std::vector<Fat::TBereich> alle;
    for (const Fat::TDateiImAbbild& datei : a.Dateien) {
        uint64_t summe = 0;
        for (const Fat::TBereich& b : datei.Bereiche) {
            // A range of length 0 is an error too: an empty file is expected to have no ranges.
            if (b.Laenge == 0 || b.Anfang + b.Laenge > d.size())
                return ::testing::AssertionFailure() << datei.Pfad << ": range outside";
            summe += b.Laenge;
            alle.push_back(b);
        }
        if (summe != datei.Groesse)
            return ::testing::AssertionFailure() << datei.Pfad << ": ranges not its size";
    }
    // Sorted by start, comparing neighbours is enough: if each range ends no later than the next
    // one begins, no two overlap. Ranges of the same file are in the list as well, so a file using
    // a byte twice is also found, under the same message.
    std::sort(alle.begin(), alle.end(),
              [](const Fat::TBereich& x, const Fat::TBereich& y) { return x.Anfang < y.Anfang; });
    for (size_t i = 1; i < alle.size(); ++i)
        if (alle[i - 1].Anfang + alle[i - 1].Laenge > alle[i].Anfang)
            return ::testing::AssertionFailure() << "two files share bytes at " << alle[i].Anfang;
    return ::testing::AssertionSuccess();
}

TEST_F(FatTest, VeraenderteAbbilderOhneAbsturz) {
    std::vector<TBytes> quellen;
    for (const TFormat& f : Formate) {
        const std::string abbild = Pfad(std::string("z") + f.Name + ".img");
        ASSERT_TRUE(Befehl("mkfs.fat -C " + std::string(f.Mkfs) + " " + Q(abbild) + " " + f.Name));
        ASSERT_TRUE(Fuellen(abbild));
        quellen.push_back(Einlesen(abbild));
    }
    // The fixed seed repeats the same sequence of changes in each run, but the time limit decides
    // how far it gets.
    std::mt19937 zufall(0x46415431);
    // Gives 0 to n - 1, and 0 for n = 0 to avoid a division by zero.
    auto bis = [&](size_t n) { return n == 0 ? 0 : zufall() % n; };
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    size_t runden = 0, angenommen = 0;
    while (std::chrono::steady_clock::now() < ende) {
        const TBytes& quelle = quellen[bis(quellen.size())];
        TBytes d = quelle;
        // The metadata lie in the first 40 kB: the boot sector, the FATs, the root, the folders.
        for (size_t n = 1 + bis(8); n-- > 0;) {
            // About half of the changes hit the first 64 bytes, with the boot sector fields;
            // spread evenly over 40 kB they would rarely be reached.
            const size_t p = bis(2) == 0 ? bis(64) : bis(std::min<size_t>(d.size(), 40960));
            // Either a random byte or a single flipped bit, which leaves a value close to a valid
            // one.
            d[p] = bis(2) == 0 ? static_cast<uint8_t>(zufall()) : d[p] ^ (1 << bis(8));
        }
        // About one round in eight cuts the image to a random shorter length, possibly to nothing.
        if (bis(8) == 0)
            d.resize(bis(d.size()));
        const Fat::TAbbild a = Fat::Lesen(d.data(), d.size());
        ++runden;
        if (!a.Ok()) {
            EXPECT_TRUE(a.Dateien.empty());
            continue;
        }
        ++angenommen;
        // Comes before the files are read and written back, because both work with these ranges.
        ASSERT_TRUE(Stimmig(d, a));
        // Writing every file back as it is changes nothing.
        TBytes kopie = d;
        for (const Fat::TDateiImAbbild& datei : a.Dateien) {
            std::string warum;
            const TBytes inhalt = Fat::DateiLesen(d.data(), d.size(), datei, warum);
            ASSERT_EQ(warum, "");
            ASSERT_EQ(Fat::DateiSchreiben(kopie, datei, inhalt.data(), inhalt.size()), "");
        }
        ASSERT_TRUE(kopie == d);
    }
    // Both outcomes must occur: if each image were refused, the checks on accepted ones would
    // never run, and if none were, the changes would not have reached the refusals.
    EXPECT_GT(angenommen, 0u);
    EXPECT_LT(angenommen, runden);
}

} // namespace
