// Shared helpers of the tests: a temporary folder, whole-file reads and writes, and a
// status line that records what the engine shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anzeige.h"

using TBytes = std::vector<uint8_t>;

// The program's paths are UTF-8 (on POSIX any bytes); these take them so on every system.
std::filesystem::path Weg(const std::string& pfad);
void DateiSchreiben(const std::string& pfad, const TBytes& inhalt);
TBytes DateiLesen(const std::string& pfad);
// Every file below the folder with its bytes, by its path.
std::map<std::string, TBytes> DateienUnter(const std::string& ordner);

// Compares two files' contents and tells where they first differ, not all their bytes.
::testing::AssertionResult GleicheBytes(const TBytes& ist, const TBytes& soll);

// Bytes that never hold the first pattern byte F7, so no place arises by chance.
TBytes Fuellbytes(size_t anzahl, uint32_t saat = 1);
// Plants the pattern F7 D0 F7 D2 B9 and the divisor at position p.
void Pflanzen(TBytes& inhalt, size_t p, uint16_t divisor);
// A DOS program with the routine at 1000: NOT AX; NOT DX; MOV CX, d; then DIV CX, or two NOPs.
// Its header (GanzesMzProgramm) names no packer and loads the whole file.
TBytes Dosprogramm(uint16_t divisor = 55, bool divCx = true, size_t groesse = 3000);
// Makes the bytes an MZ program that loads the whole file from offset 0, with no relocations
// and no packer's mark: a routine planted anywhere behind the header lies in its code.
void GanzesMzProgramm(TBytes& inhalt);

struct TProgrammBild;
// The slots of the image that hold a block.
int32_t BelegteSlots(const TProgrammBild& bild);

class TProtokoll : public TAnzeige {
public:
    std::vector<std::string> Texte;
    int Verarbeitungen = 0;
    int Angebote = 0;
    std::function<void()> BeiVerarbeitung; // runs inside NachrichtenVerarbeiten

    void Zeigen(const std::string& text) override { Texte.push_back(text); }
    void NachrichtenVerarbeiten() override;
    void KorrigierenAnbieten() override { ++Angebote; }
    const std::string& Letzter() const { return Texte.back(); }
};

// A symbolic link name -> ziel (ziel as the link holds it, relative to the link's folder or
// full), of the Unix file system also under Wine. False when none could be made.
bool VerknuepfungAnlegen(const std::string& ziel, const std::string& name);

// A fresh folder for each test, removed afterwards.
// The companion's arguments with -j1 after a command that walks: the fault layer counts and
// injects in one thread's order, so the tests that stand on it run the walk in one thread.
std::vector<std::string> EinFaden(std::vector<std::string> argumente);

class TempOrdnerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Pfad(const std::string& name) const;
    // The names in the folder, sorted.
    std::vector<std::string> Namen() const;
    // The new files of a write-back of this program that are still there.
    std::vector<std::string> NeueDateienVon(const std::string& programm) const;
    std::string Ordner;
};

// The test data of a kind in the fixtures beside the project (../shared/fixtures/<art>, or
// under $XELQ_FIXTUREN), as the system under test names it.
std::string Fixturen(const std::string& art);
// The DOS programs that NASM built for the tests (VERZOEG.EXE, RELOZ.EXE).
std::string DosProgramme();
// A path of the build machine as the system under test names it: under Wine Z: and "\".
std::string SystemPfad(const std::string& pfad);

// The text "Programm-Datei einlesen ... 24 kB" for 24.
std::string Fortschritt(const std::string& anfang, int64_t kilobyte);
