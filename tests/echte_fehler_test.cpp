// Faults of a real file system: a read-only mount and a disk that fills up. The folders come
// from tests/echte_fehler.sh; without them the tests skip.
#include <cstdlib>
#include <sstream>

#include "befehle.h"
#include "korrektur.h"

#include "dateinamen.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "programmbild.h"
#include "testhilfen.h"

#ifdef _WIN32
// A macro rather than a constant: the compiler joins it with a neighbouring literal, so TRENNER
// "p.exe" becomes the single literal "/p.exe" or "\\p.exe" before it is added to the folder.
#define TRENNER "\\"
#else
#define TRENNER "/"
#endif
#define ERWARTET_SCHREIBSCHUTZ "Dateizugriff verweigert"

// An unset variable and an empty one both give "", which every caller takes as the signal to skip.
// The early return also guarantees that pfad.front() below has a character to look at.
std::string EchterOrdner(const char* variable) {
    const char* wert = std::getenv(variable);
    if (wert == nullptr || *wert == '\0')
        return "";
    std::string pfad = wert;
#ifdef _WIN32
    // Wine shows the Unix root as drive Z:.
    if (pfad.front() == '/') {
        // Slashes are turned first, then the drive goes in front: /tmp/x becomes Z:\tmp\x. A path
        // that does not begin with a slash is passed on as it is.
        for (char& c : pfad)
            if (c == '/')
                c = '\\';
        pfad = "Z:" + pfad;
    }
#endif
    return pfad;
}

// Einlesen raises on a read-only mount although the program is only to be analysed; the scan
// command, tested at the end, does read such files. The failure must leave the image empty: no
// slot taken and length 0.
TEST(EchteFehler, SchreibgeschuetzteDateiLaesstSichNichtAuswerten) {
    const std::string ordner = EchterOrdner("XELQ_NURLESEN");
    if (ordner.empty())
        GTEST_SKIP() << "no read-only mount (run through tests/echte_fehler.sh)";
    auto bild = std::make_unique<TProgrammBild>();
    TProtokoll anzeige;
    std::string meldung;
    try {
        bild->Einlesen(ordner + TRENNER "p.exe", anzeige);
    } catch (const EInOutError& e) {
        meldung = e.Message();
    }
    EXPECT_EQ(meldung, ERWARTET_SCHREIBSCHUTZ);
    // Exactly one text: the exception came while reading, before a further step was announced.
    EXPECT_EQ(anzeige.Texte, std::vector<std::string>{Texte::Einlesen});
    EXPECT_EQ(BelegteSlots(*bild), 0);
    EXPECT_EQ(bild->Laenge, 0);
}

namespace {

// Writes a program with one place into a folder of the real faults and analyses it.
struct TEchteKorrektur {
    // Brings the correction to the point just before the write-back: divisor 55 is planted in the
    // middle of the filler bytes, found again as the only place, and set to 220 in memory. On disk
    // the program still equals Original, which the tests compare against later.
    explicit TEchteKorrektur(const std::string& ordner, size_t groesse = 40000)
        : Programm(ordner + TRENNER "p.exe"), Sicherung(ordner + TRENNER "p_.exe") {
        Original = Fuellbytes(groesse);
        Pflanzen(Original, groesse / 2, 55);
        DateiSchreiben(Programm, Original);
        EXPECT_TRUE(Bild->Einlesen(Programm, Anzeige));
        Bild->Durchsuchen(Anzeige);
        EXPECT_EQ(Bild->Anzahl, 1);
        // Drops the texts of reading and searching, so that the tests see only what the write-back
        // reports; one of them expects no text at all.
        Anzeige = TProtokoll();
        Bild->Eintragen(220);
    }
    // Several tests share a folder, and these are small or special file systems, so what one test
    // leaves behind would take room from the next.
    ~TEchteKorrektur() {
        DateiLoeschen(Sicherung);
        DateiLoeschen(Programm);
    }
    // The message of the failure of the write-back; "" when it raised none.
    std::string Zurueckschreiben(TRueckschreibung* ergebnis = nullptr) {
        try {
            // When this raises, *ergebnis keeps the value the caller gave it, so the result means
            // something only if the returned message is empty. Exceptions other than EInOutError
            // pass through and fail the test.
            const TRueckschreibung r = Bild->Zurueckschreiben(Programm, Anzeige);
            if (ergebnis != nullptr)
                *ergebnis = r;
        } catch (const EInOutError& e) {
            return e.Message();
        }
        return "";
    }
    // Holds for a write-back that failed: the program has its old bytes again, and nothing remains
    // under the backup name.
    void ErwarteWieVorher() const {
        EXPECT_TRUE(GleicheBytes(DateiLesen(Programm), Original));
        EXPECT_FALSE(EintragVorhanden(Sicherung));
    }

    std::unique_ptr<TProgrammBild> Bild = std::make_unique<TProgrammBild>();
    TProtokoll Anzeige;
    TBytes Original;
    std::string Programm, Sicherung;
};

#ifdef _WIN32
const char* const PlatteVoll = "E/A-Fehler 112";
#else
const char* const PlatteVoll = "E/A-Fehler 28";
#endif

} // namespace

TEST(EchteFehler, VollePlatteBeimSchreibenStelltDasProgrammWiederHer) {
    const std::string ordner = EchterOrdner("XELQ_VOLL");
    if (ordner.empty())
        GTEST_SKIP() << "no small tmpfs (run through tests/echte_fehler.sh)";
    // The default of 40000 bytes matters: the original and a second file of that size need 80000
    // bytes, more than the 64 KiB of this disk.
    TEchteKorrektur k(ordner);
    // Preset to a value the test does not expect, so that the comparison below passes only if the
    // write-back really returned its result.
    TRueckschreibung ergebnis = TRueckschreibung::Gesichert;
    const std::string meldung = k.Zurueckschreiben(&ergebnis);
    // The system reports a full disk either as a short write or as a failed one.
    if (meldung.empty()) {
        EXPECT_EQ(ergebnis, TRueckschreibung::Kurzgeschrieben);
        EXPECT_EQ(k.Anzeige.Letzter(), "Fehler beim Schreiben !");
    } else {
        EXPECT_EQ(meldung, PlatteVoll);
        // rfind with position 0 is a test for the beginning of the text. The announcement of the
        // write is still the last one, because the exception ended the step before another text
        // followed.
        EXPECT_EQ(k.Anzeige.Letzter().rfind("Programm-Datei schreiben ... ", 0), 0u);
    }
    k.ErwarteWieVorher();
}

TEST(EchteFehler, ScheiterndesAnlegenStelltDasProgrammWiederHer) {
    const std::string ordner = EchterOrdner("XELQ_INODES");
    if (ordner.empty())
        GTEST_SKIP() << "no tmpfs without inodes (run through tests/echte_fehler.sh)";
    TEchteKorrektur k(ordner, 12000);
    // Running out of inodes is reported with the same system error as running out of space, hence
    // the same message as for the full disk.
    EXPECT_EQ(k.Zurueckschreiben(), PlatteVoll);
    // No text yet: creating the file fails before the writing is announced.
    EXPECT_TRUE(k.Anzeige.Texte.empty());
    k.ErwarteWieVorher();
}

TEST(EchteFehler, NichtUmbenennbaresProgrammBleibtUnveraendert) {
    const std::string ordner = EchterOrdner("XELQ_GEBUNDEN");
    if (ordner.empty())
        GTEST_SKIP() << "no bind mount (run through tests/echte_fehler.sh)";
    TEchteKorrektur k(ordner, 25000);
    TRueckschreibung ergebnis = TRueckschreibung::Gesichert;
    // Not a failure for the caller: no exception, but the result Gespeichert. The roles of the two
    // names are swapped here, with the original staying in p.exe and the corrected program going
    // to p_.exe.
    EXPECT_EQ(k.Zurueckschreiben(&ergebnis), "");
    EXPECT_EQ(ergebnis, TRueckschreibung::Gespeichert);
    EXPECT_EQ(k.Anzeige.Letzter(), "Korrigieres Programm als " + k.Sicherung + " gespeichert");
    EXPECT_TRUE(GleicheBytes(DateiLesen(k.Programm), k.Original));
    TBytes korrigiert = k.Original;
    // The place starts at 12500 and its divisor lies 5 bytes on, low byte first: 220 is 0x00DC, so
    // 12505 gets DC and 12506 gets 00.
    korrigiert[25000 / 2 + 5] = 0xDC;
    korrigiert[25000 / 2 + 6] = 0x00;
    EXPECT_TRUE(GleicheBytes(DateiLesen(k.Sicherung), korrigiert));
}

TEST(EchteFehler, DieKorrigierteKopieUnterDemSicherungsnamenErsetztNieDasOriginal) {
    const std::string ordner = EchterOrdner("XELQ_GEBUNDEN");
    if (ordner.empty())
        GTEST_SKIP() << "no bind mount (run through tests/echte_fehler.sh)";
    // The program cannot be moved, so its correction went under the backup name; the companion
    // tells the copy from the original and leaves the original where it is.
    TBytes original = Fuellbytes(25000);
    Pflanzen(original, 9000, 55);
    GanzesMzProgramm(original);
    // The place starts at 9000 and its divisor fills 9005 and 9006, so the division follows
    // directly behind it.
    original[9007] = 0xF7; // DIV CX
    original[9008] = 0xF1;
    const std::string programm = ordner + TRENNER "p.exe";
    const std::string sicherung = ordner + TRENNER "p_.exe";
    DateiSchreiben(programm, original);
    std::ostringstream aus, fehler;
    EXPECT_EQ(XelqCli({"correct", programm}, aus, fehler, 0), Erledigt) << aus.str();
    EXPECT_NE(aus.str().find("Korrigiertes Programm als " + sicherung + " gespeichert"),
              std::string::npos)
        << aus.str();
    std::ostringstream scan;
    // Only the backup name is given, yet the answer must name the program it was copied from. Each
    // command gets its own output stream, so a match cannot come from an earlier one.
    XelqCli({"scan", sicherung}, scan, fehler, 0);
    EXPECT_NE(scan.str().find(sicherung + ": korrigierte Kopie von " + programm), std::string::npos)
        << scan.str();
    std::ostringstream zurueck;
    // Restoring as usual would put the corrected copy over the only original, so the command has
    // to refuse and report it in its exit code.
    EXPECT_EQ(XelqCli({"restore", programm}, zurueck, fehler, 0), NichtAllesErledigt);
    EXPECT_NE(zurueck.str().find(" ist die korrigierte Kopie"), std::string::npos) << zurueck.str();
    EXPECT_TRUE(GleicheBytes(DateiLesen(programm), original));
    DateiLoeschen(sicherung);
}

TEST(EchteFehler, VollePlatteMittenInDerSammlung) {
    const std::string ordner = EchterOrdner("XELQ_VOLL");
    if (ordner.empty())
        GTEST_SKIP() << "no small tmpfs (run through tests/echte_fehler.sh)";
    // Four programs of 12000 bytes on 64 KiB: the first correction fits, then the disk is full.
    std::vector<std::string> namen = {"A.EXE", "B.EXE", "C.EXE", "D.EXE"};
    std::vector<TBytes> originale;
    // The four originals take 48000 bytes. The correction of A brings that to 60000; the one of B
    // would need 72000 and no longer fits into 65536.
    for (size_t i = 0; i < namen.size(); ++i) {
        originale.push_back(Fuellbytes(12000, static_cast<uint32_t>(i + 1)));
        Pflanzen(originale.back(), 6000, 55);
        GanzesMzProgramm(originale.back());
        originale.back()[6007] = 0xF7; // DIV CX
        originale.back()[6008] = 0xF1;
        DateiSchreiben(ordner + TRENNER + namen[i], originale.back());
    }
    std::ostringstream aus, fehler;
    // One failure is enough for this code, even though A was corrected. The checks below rely on A
    // being handled first.
    EXPECT_EQ(XelqCli({"correct", "-r", ordner}, aus, fehler, 0), NichtAllesErledigt);

    TBytes korrigiert = originale[0];
    korrigiert[6005] = 0xDC;
    korrigiert[6006] = 0x00;
    EXPECT_TRUE(GleicheBytes(DateiLesen(ordner + TRENNER "A.EXE"), korrigiert));
    EXPECT_TRUE(GleicheBytes(DateiLesen(ordner + TRENNER "A_.EXE"), originale[0]));
    // B, C and D must be untouched and without a backup entry, so a failed attempt may leave
    // nothing half done.
    for (size_t i = 1; i < namen.size(); ++i) {
        const std::string pfad = ordner + TRENNER + namen[i];
        EXPECT_TRUE(GleicheBytes(DateiLesen(pfad), originale[i])) << namen[i];
        EXPECT_FALSE(EintragVorhanden(Sicherungsname(pfad))) << namen[i];
    }
    EXPECT_NE(aus.str().find("B.EXE: "), std::string::npos) << aus.str();
    for (const std::string& name : namen) {
        DateiLoeschen(ordner + TRENNER + name);
        DateiLoeschen(Sicherungsname(ordner + TRENNER + name));
    }
}

TEST(EchteFehler, SchreibgeschuetzteSammlungLaesstSichDurchsuchen) {
    const std::string ordner = EchterOrdner("XELQ_SAMMLUNG");
    if (ordner.empty())
        GTEST_SKIP() << "no collection with a read-only folder (run through tests/echte_fehler.sh)";
    const std::string m = ordner + TRENNER "M" TRENNER "p.exe: ";
    std::ostringstream aus, fehler;
    const int code = XelqCli({"scan", "-r", ordner}, aus, fehler, 0);
    std::string zeilen = aus.str();
    const size_t a = zeilen.find(ordner + TRENNER "A.EXE: ");
    const size_t z = zeilen.find(ordner + TRENNER "Z.EXE: ");
    // npos is the largest value, so a < z already rules out a missing A.EXE, but it would also
    // hold if Z.EXE were missing; that is why z is checked separately.
    EXPECT_TRUE(a < z && z != std::string::npos) << zeilen;
    EXPECT_EQ(code, Erledigt) << zeilen;
#ifdef _WIN32
    // Windows shows a folder mounted into another as a reparse point, like a junction: a
    // link, which the walk lists and does not follow.
    EXPECT_NE(zeilen.find(ordner + TRENNER "M: " + u8"symbolischer Link, nicht verfolgt\n"),
              std::string::npos)
        << zeilen;
#else
    // Read for reading only, the files of a read-only medium are read like any other.
    const size_t p = zeilen.find(m + u8"Aktueller Divisor ist 55; anfällig");
    // The line from the read-only folder stands between its neighbours, so the walk keeps the
    // order of names and goes on after it.
    EXPECT_TRUE(a < p && p < z && p != std::string::npos) << zeilen;
    EXPECT_NE(zeilen.find("0 nicht lesbar"), std::string::npos) << zeilen;

    // A correction there names the step it cannot do, in the dry run as in the real one;
    // the others go through.
    std::ostringstream probe;
    // The dry run must foresee the failure and return the same code as the real run. It may not
    // write A.EXE or Z.EXE either, or the real run could not report Z.EXE as corrected.
    EXPECT_EQ(XelqCli({"correct", "--dry-run", "-r", ordner}, probe, fehler, 0),
              NichtAllesErledigt);
    EXPECT_NE(probe.str().find(m + u8"würde scheitern: neue Datei anlegen: Dateizugriff "
                                   u8"verweigert (Dateisystem nur lesbar)\n"),
              std::string::npos)
        << probe.str();
    std::ostringstream echt;
    EXPECT_EQ(XelqCli({"correct", "-r", ordner}, echt, fehler, 0), NichtAllesErledigt);
    zeilen = echt.str();
    EXPECT_NE(zeilen.find(m + u8"neue Datei anlegen: Dateizugriff verweigert (Dateisystem nur "
                              u8"lesbar)\n"),
              std::string::npos)
        << zeilen;
    // Z.EXE comes after the folder that fails, so its correction shows that the run continues.
    EXPECT_NE(zeilen.find(ordner + TRENNER "Z.EXE: Programm korrigiert"), std::string::npos)
        << zeilen;
    // Puts the collection back for another run: the corrected file goes first, which frees its
    // name for the backup. Nothing was written in M.
    for (const char* name : {"A.EXE", "Z.EXE"}) {
        const std::string pfad = ordner + TRENNER + name;
        DateiLoeschen(pfad);
        DateiUmbenennen(Sicherungsname(pfad), pfad);
    }
#endif
}
