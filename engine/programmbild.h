// The program file in memory: a table of separately allocated blocks, the byte count and
// the result of the last search.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dateien_os.h"
#include "fund.h"
#include "korrektur.h"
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

struct TProgrammBild {
    std::array<TBlockZeiger, Bild::Slots> Puffer;
    int32_t Laenge = 0;
    int32_t Anzahl = 0;
    int32_t FundBlock = 0;
    int32_t FundPos = 0;
    uint8_t AltDivisor[2] = {0, 0}; // low byte, high byte
    // Which file the last analysis read, and in which state: a write-back touches nothing
    // unless the name still stands for that very file, unchanged.
    TDateiKennung Kennung;
    // The bytes of that file as read: the image itself, unless it was handed over from memory
    // (an unpacked program), when the file's bytes are kept here.
    int64_t Gelesen = 0;
    std::vector<uint8_t> DateiInhalt;
    // The bytes changed in the image since, by Setzen, each with its place and its value as
    // read.
    std::vector<std::pair<int64_t, uint8_t>> Urspruenglich;
    // What the last write-back that did not complete left behind.
    TAufraeumung Aufraeumung;
    // The write-back writes the blocks in one gathered request, not one request per block
    // with the window's messages between them: for the companion, where no window waits and
    // every request to a file system that is committing its journal may wait for it.
    bool InEinemZug = false;

    // Marks every slot empty without releasing anything, as for a window just created.
    void Leeren();
    // Releases every block; Laenge and the search result stay.
    void Freigeben();
    enum class TZugriff { LesenUndSchreiben, NurLesen };
    // Reads the whole file block by block, opened for reading and writing as the window does
    // it, or for reading only. True when the image holds the whole file and may be searched;
    // false, with nothing read, when the name stands for no ordinary file (a device, a pipe)
    // or for one too large for the table, and false when the file grew past the table while
    // it was read.
    bool Einlesen(const std::string& pfad, TAnzeige& anzeige,
                  TZugriff zugriff = TZugriff::LesenUndSchreiben);
    // The image of a program that is in memory already (read by a streaming search, or
    // unpacked), as Einlesen would have read it from a file; kennung stands for the file on
    // disk it belongs to.
    void Uebernehmen(const uint8_t* bytes, size_t laenge, const TDateiKennung& kennung);
    void Uebernehmen(const std::vector<uint8_t>& bytes, const TDateiKennung& kennung) {
        Uebernehmen(bytes.data(), bytes.size(), kennung);
    }
    // The file's bytes, for an image that is not the file itself (an unpacked program: the
    // packed file): what the write-back compares the file with before it moves it.
    void DateiInhaltMerken(const uint8_t* bytes, size_t laenge);
    // Counts the places of the delay routine, records the first one and shows the verdict.
    void Durchsuchen(TAnzeige& anzeige);
    // Records a search's finding as Durchsuchen does: Anzahl, and the first place where
    // there is one. For bytes taken over whose finding is known already.
    void Ergebnis(const TFund& fund);

    // True when the file of that name holds, byte for byte, what the analysis read (the
    // divisor as it was found), whatever its times say. Reads it once, block by block. Only
    // bytes read that differ, or a length that differs, make it false: a file that cannot be
    // opened (another program holds it without sharing) or read (a failing disk) raises the
    // input/output failure.
    bool WieGelesen(const std::string& name, TAnzeige& anzeige) const;

    // Changes the data byte at file position p, and keeps the byte as read for the comparison
    // before the write-back's move: every change of the image goes through here. The
    // look-ahead keeps the byte as read.
    void Setzen(int64_t p, uint8_t wert);
    // Writes v, low byte first, into the two bytes behind the place found. Only data areas
    // change; the look-ahead keeps the bytes as read.
    void Eintragen(uint16_t v);
    // Writes bytes from file position p on, in the data areas only, as Eintragen does.
    void Eintragen(int64_t p, const std::vector<uint8_t>& bytes);
    // Writes the image into a new file beside the program, puts it on the disk, then moves the
    // program to its backup name and the new file to the program's name (or to the backup
    // name when the program cannot be moved). Consumes the image: Laenge counts down to 0.
    // Never replaces an existing file, and touches nothing when the name no longer stands for
    // the file analysed. At every instant, even after a kill, the program's name holds the
    // program or the complete corrected one. After a failure the disk is put back as it was;
    // what could not be put back is in Aufraeumung and in the status line.
    TRueckschreibung Zurueckschreiben(const std::string& name, TAnzeige& anzeige);
    // Writes the image into a new file beside the program as Zurueckschreiben does, and puts
    // it in the program's place in one rename that replaces it: for a program whose backup,
    // the original, exists already. Touches no other name; shows no closing text.
    TRueckschreibung Ersetzen(const std::string& name, TAnzeige& anzeige);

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
