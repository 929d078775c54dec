// The advice: which divisor a program's delay calibration needs on a machine, from the count
// per tick its loop makes there (as XELQTAKT.COM measures it) or from a DOSBox speed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "divisor.h"

// What a count per tick means for the divisor.
struct TRatschlag {
    uint64_t Zaehler;          // the count per tick: the dividend of the program's DIV
    uint32_t KleinsterDivisor; // count div 65536 + 1; 65536 when no 16-bit divisor fits
    bool Moeglich;             // some 16-bit divisor fits
    uint16_t Empfohlen;        // twice the smallest, 55 to 65535, for faster moments; else 0
    double Verkuerzung;        // Empfohlen / 55: how many times shorter the delays get; else 0
    // For the exact wait form (divisor 55 x K, the delay routine passing count x K): the
    // smallest K, at least 2, whose divisor is at least Empfohlen, at most 1191; else 0.
    uint16_t Faktor;
    uint16_t ZeitgenauerDivisor; // 55 x Faktor; else 0
};

TRatschlag RatschlagFuerZaehler(uint64_t zaehlerJeTick);

// The count per tick of a real program's calibration (Turbo Pascal CRT, started at -28) in
// DOSBox 0.74's normal core at cycles=fixed C, as measured: C * 82387 / 7500 + 18, rounded
// down (10.985 per cycle; the tick is 54.925 ms, the loop five instructions).
uint64_t ZaehlerFuerZyklen(uint64_t dosboxZyklen);

// The largest count per tick the divisor holds: 65536 * d - 1 (0 for d = 0, which always
// divides by zero).
uint64_t GroessterZaehler(uint16_t divisor);

// The highest DOSBox speed (cycles=fixed C) at which the divisor holds; 0 for d = 0.
uint64_t GroessteZyklen(uint16_t divisor);

// Whether 55, the shipped divisor, holds for the count: then the smallest is not told.
inline bool HaeltMit55(const TRatschlag& r) {
    return r.Moeglich && r.KleinsterDivisor <= AusgelieferterDivisor;
}

// The lines XELQTAKT.COM prints after its title, in the same words.
std::vector<std::string> RatschlagZeilen(const TRatschlag& ratschlag);
