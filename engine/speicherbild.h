// The program's bytes in memory: a table of separately allocated blocks, the byte count, the
// result of the last search and the bytes changed since. Only memory: where the bytes come
// from and where they go is the program image's business (TProgrammBild).
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "fund.h"
#include "speicher.h"

class TAnzeige;

namespace Bild {
inline constexpr int32_t Blockdaten = 10240; // file bytes per block
inline constexpr int32_t Vorschau = 6;       // copy of the next block's first bytes
inline constexpr int32_t Blockgroesse = Blockdaten + Vorschau;
inline constexpr int32_t Slots = 10001;
// The last slot always receives the final read of 0 bytes.
inline constexpr int64_t GroessteDatei = int64_t{Slots - 1} * Blockdaten;
} // namespace Bild

struct TSpeicherbild {
    std::array<TBlockZeiger, Bild::Slots> Puffer;
    int32_t Laenge = 0;
    int32_t Anzahl = 0;
    int32_t FundBlock = 0;
    int32_t FundPos = 0;
    uint8_t AltDivisor[2] = {0, 0}; // low byte, high byte
    // The bytes changed in the image since, by Setzen, each with its place and its value as
    // read.
    std::vector<std::pair<int64_t, uint8_t>> Urspruenglich;

    // Marks every slot empty without releasing anything, as for a window just created.
    void Leeren();
    // Releases every block; Laenge and the search result stay.
    void Freigeben();
    // The blocks a read of these bytes would have filled: full ones, the rest, and the empty
    // one at the end. Raises EOutOfMemory for more than the table holds.
    void Fuellen(const uint8_t* bytes, size_t laenge);
    // Counts the places of the delay routine, records the first one and shows the verdict.
    void Durchsuchen(TAnzeige& anzeige);
    // Records a search's finding as Durchsuchen does: Anzahl, and the first place where
    // there is one. For bytes taken over whose finding is known already.
    void Ergebnis(const TFund& fund);

    // Changes the data byte at file position p, and keeps the byte as read for the comparison
    // before the write-back's move: every change of the image goes through here. The
    // look-ahead keeps the byte as read.
    void Setzen(int64_t p, uint8_t wert);
    // Writes v, low byte first, into the two bytes behind the place found. Only data areas
    // change; the look-ahead keeps the bytes as read.
    void Eintragen(uint16_t v);
    // Writes bytes from file position p on, in the data areas only, as Eintragen does.
    void Eintragen(int64_t p, const std::vector<uint8_t>& bytes);
    // Whether the n bytes at daten, from file position stelle on, are what was read there,
    // before the changes since. Puts the changed bytes into daten where they match.
    bool StueckWieGelesen(uint8_t* daten, int64_t stelle, int32_t n) const;

    // The file byte at position p, or -1 beyond the bytes read.
    int Byte(int64_t p) const {
        return p < 0 || p >= Laenge ? -1 : Puffer[p / Bild::Blockdaten][p % Bild::Blockdaten];
    }
    // The file position of the first place found.
    int64_t FundStelle() const { return int64_t{FundBlock} * Bild::Blockdaten + FundPos; }

    uint16_t AltDivisorWert() const {
        return static_cast<uint16_t>(AltDivisor[0] | AltDivisor[1] << 8);
    }
};
