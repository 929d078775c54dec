// A program file read once from start to end in one buffer that serves every file of a run:
// the places of the routine, found with the engine's search, and the few bytes a diagnosis
// needs. Memory does not depend on the size of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dateien_os.h"
#include "quelle.h"

// What one reading found.
struct TStromsuche final : public TQuelle {
    TDateiKennung Kennung;
    int64_t Groesse = 0;
    int32_t Anzahl = 0;         // places of the routine
    int64_t ErsteStelle = -1;   // the position of the first
    uint16_t Divisor = 0;       // its divisor
    int Folge[2] = {-1, -1};    // the two bytes behind its divisor, -1 beyond the end
    std::vector<uint8_t> Kopf;  // the first bytes of the file (the header, marks near the start)
    int64_t StartVon = 0;       // where the bytes around the start of execution begin
    std::vector<uint8_t> Start; // those bytes

    int Byte(int64_t p) const override;
    int64_t Laenge() const override { return Groesse; }
};

class TStromleser {
public:
    TStromleser();
    // Reads the file for reading only. False, with nothing read, when the name stands for no
    // ordinary file (a device, a pipe, a socket). Failures of the system raise EInOutError.
    bool Durchsuchen(const std::string& pfad, TStromsuche& ergebnis);
    // The whole file in memory, for a packed program that must be unpacked: false when it is
    // larger than hoechstens (nothing is then read), or no ordinary file.
    bool Ganz(const std::string& pfad, size_t hoechstens, std::vector<uint8_t>& bytes,
              TDateiKennung& kennung);

private:
    // The system copies into a buffer that starts on a page three to four times as fast as
    // into one that does not: the blocks are read to a page, the bytes carried over from the
    // block before lie just in front of it.
    uint8_t* Seite() { return FSpeicher.data() + FVersatz; }
    std::vector<uint8_t> FSpeicher;
    size_t FVersatz = 0;
};

// The bytes kept around the start of execution: a little before it and 1 KB after it.
inline constexpr int64_t StartDavor = 2;
inline constexpr int64_t StartDanach = 1024;
// The bytes kept from the start of the file.
inline constexpr size_t KopfLaenge = 4096;

// Where an MZ program starts to run, from its header: -1 for another file.
int64_t StartDerAusfuehrung(const TQuelle& quelle);
