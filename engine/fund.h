// What a search found in the bytes of one program, and what that makes of it: the one finding
// that the window's block search, the companion's streaming search and the search of a program
// in memory all fill, and the rules that judge it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "warteform.h"

// What the bytes are, judged by their places of the delay routine.
enum class TFundart {
    OhneRoutine, // no place
    Anfaellig,   // one place, divisor 55 followed by DIV CX: overflows on fast machines
    Korrigiert,  // that form with another divisor
    AndereForm,  // the pattern without DIV CX behind it
    Mehrdeutig,  // several places
    Gepackt,     // the mark of an executable packer: the visible bytes are no code
};

struct TFund {
    int64_t Groesse = 0; // the bytes searched
    int32_t Anzahl = 0;  // places of the routine
    int64_t Stelle = -1; // the position of the first
    uint16_t Divisor = 0;
    int Folge[2] = {-1, -1}; // the two bytes behind its divisor, -1 beyond the end
    std::string Packer;      // the packer whose mark the bytes carry, "" for none
    // The wait form around the one place, where all the bytes were at hand to look for it.
    std::optional<Warten::TWarteform> Warteform;

    // One more place, at stelle, met in ascending order; platz points at its bytes, of which
    // lesbar (at least 7) may be read. Only the first is recorded.
    void Sehen(int64_t stelle, const uint8_t* platz, size_t lesbar) {
        if (++Anzahl != 1)
            return;
        Stelle = stelle;
        Divisor = static_cast<uint16_t>(platz[5] | platz[6] << 8);
        for (size_t i = 0; i < 2; ++i)
            Folge[i] = 7 + i < lesbar ? platz[7 + i] : -1;
    }

    TFundart Form() const;
    // The vulnerable form, the only one that is corrected.
    bool Anfaellig() const { return Form() == TFundart::Anfaellig; }
    // The window's verdict on the places: none, the divisor of the one, or how many.
    std::string Urteil() const;
    // The same at the end of ziel, with no string between.
    void UrteilAnhaengen(std::string& ziel) const;
    // Looks for the wait form around the one place of a vulnerable or corrected program, in
    // the whole file's bytes.
    void WarteformSuchen(const uint8_t* datei, size_t laenge);
    // The same beside a program of the same length (vorlage, its finding vorlageFund with its
    // wait form looked for) that differs from these bytes at the positions unterschiede alone.
    void WarteformSuchen(const uint8_t* datei, size_t laenge, const uint8_t* vorlage,
                         const TFund& vorlageFund, const std::vector<int64_t>& unterschiede);
    // The whole wait form, so that the exact correction can be written.
    bool FormErkannt() const { return Warteform && Warteform->Erkannt(); }
};

// The finding of a whole program in memory (an unpacked one), with its wait form; no packer is
// looked for.
TFund FundImSpeicher(const uint8_t* bytes, size_t laenge);
inline TFund FundImSpeicher(const std::vector<uint8_t>& bytes) {
    return FundImSpeicher(bytes.data(), bytes.size());
}
