// Programs a scan read whose backup the walk listed beside them, kept as they were read until
// the backup's turn comes: the backup is then judged against these bytes, and neither file is
// read again for it. Only for a command that writes nothing, so that what was read stays what
// is on the disk; shared by the threads that work ahead. The bytes stay in the buffer they
// were read into, which the reader hands over for another (TStromleser::GanzUebergeben).
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "faeden.h"
#include "fund.h"
#include "strom.h"

class TVorgemerkt {
public:
    struct TProgramm {
        std::string Pfad;
        TStromleser::TPuffer Puffer;
        TFund Fund;                    // as the search found it, no packer looked for
        bool WarteformGesucht = false; // Fund's wait form is that of the bytes already
    };
    // At most this much memory is kept; the oldest go first, and a program not kept is read
    // again where its backup is judged.
    static constexpr size_t Hoechstens = 4 * 1024 * 1024;
    // Keeps the program the leser read as pfad, whole, with the leser's buffer, for which it
    // gives the leser one given back before (Zurueckgeben), if there is one.
    void Merken(const std::string& pfad, TStromleser& leser, const TFund& fund,
                bool warteformGesucht);
    // The program kept as pfad, taken out into programm; false when none is.
    bool Nehmen(const std::string& pfad, TProgramm& programm);
    // The buffer of a program taken, once it is judged, for a reader that hands over its own.
    void Zurueckgeben(TStromleser::TPuffer&& puffer);

private:
    // Buffers given back, at most a few of the size a reader's buffer has.
    static constexpr size_t Vorrat = 8;
    static constexpr size_t VorratBis = 1024 * 1024;
    void Aufheben(TStromleser::TPuffer&& puffer); // under FSperre

    TSperre FSperre;
    std::deque<TProgramm> FProgramme; // in the order they were kept
    std::vector<TStromleser::TPuffer> FFrei;
    size_t FBytes = 0;
};
