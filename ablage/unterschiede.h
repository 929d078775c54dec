// Where two runs of bytes differ, as far as a judgement of program and backup needs to know:
// the first few positions, and whether there are more. Of bytes in memory, or of two files
// read side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dateischicht.h"
#include "warteform.h"

struct TUnterschiede {
    // As many positions as a correction changes: the divisor and the delay routine.
    static constexpr int Hoechstens = 2 + Warten::RoutineLaenge;
    std::vector<int64_t> Stellen;
    bool Mehr = false;

    bool Keine() const { return Stellen.empty() && !Mehr; }
    void Sehen(int64_t p) {
        if (static_cast<int>(Stellen.size()) < Hoechstens)
            Stellen.push_back(p);
        else
            Mehr = true;
    }
    // The n bytes at a and b, from position pos on.
    void Vergleichen(const uint8_t* a, const uint8_t* b, size_t n, int64_t pos);
};

// b against a, both in memory: all of both, or whether b is a beginning of a.
TUnterschiede Vergleichen(const std::vector<uint8_t>& a, const uint8_t* b, size_t n,
                          bool nurAnfang);
// All of b against all of a.
TUnterschiede Vergleichen(const uint8_t* a, size_t na, const uint8_t* b, size_t nb);

// The file b against the file a, read side by side block by block: all of both, or whether b
// is a beginning of a. kennungA and kennungB are the files as opened; of files that are not
// both ordinary, or where b is larger than hoechstensB (unless it is negative), nothing is
// read, and the answer is Mehr. Failures raise EInOutError.
TUnterschiede DateienVergleichen(const std::string& a, const std::string& b, bool nurAnfang,
                                 TDateiKennung& kennungA, TDateiKennung& kennungB,
                                 int64_t hoechstensB = -1);
