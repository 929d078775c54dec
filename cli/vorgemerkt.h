// Programs a scan read whose backup the walk listed beside them, kept as they were read until
// the backup's turn comes: the backup is then judged against these bytes, and neither file is
// read again for it. Only for a command that writes nothing, so that what was read stays what
// is on the disk; shared by the threads that work ahead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "faeden.h"
#include "fund.h"

class TVorgemerkt {
public:
    struct TProgramm {
        std::string Pfad;
        std::vector<uint8_t> Bytes;
        TFund Fund;                    // as the search found it, no packer looked for
        bool WarteformGesucht = false; // Fund's wait form is that of Bytes already
    };
    // At most this many bytes are kept; the oldest go first, and a program not kept is read
    // again where its backup is judged.
    static constexpr size_t Hoechstens = 4 * 1024 * 1024;
    // Keeps the program read as pfad.
    void Merken(const std::string& pfad, const uint8_t* daten, size_t laenge, const TFund& fund,
                bool warteformGesucht);
    // The program kept as pfad, taken out into programm; false when none is.
    bool Nehmen(const std::string& pfad, TProgramm& programm);

private:
    TSperre FSperre;
    std::deque<TProgramm> FProgramme; // in the order they were kept
    size_t FBytes = 0;
};
