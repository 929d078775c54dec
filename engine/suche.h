// The search for the delay routine in a run of bytes: the one routine that the window's block
// search and the companion's streaming search both use.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Suche {

inline constexpr uint8_t Muster[5] = {0xF7, 0xD0, 0xF7, 0xD2, 0xB9}; // NOT AX; NOT DX; MOV CX,
inline constexpr int32_t Platzbedarf = 7;                            // the pattern and divisor
inline constexpr uint8_t DivCx[2] = {0xF7, 0xF1};                    // DIV CX, behind a divisor

// Whether the pattern begins at p: a comparison that stops at the first byte that differs.
inline bool Beginnt(const uint8_t* p) {
    return p[0] == Muster[0] && p[1] == Muster[1] && p[2] == Muster[2] && p[3] == Muster[3] &&
           p[4] == Muster[4];
}

// The next start positions [Von, Bis) from von on at which the pattern may begin; Von is
// anzahl when there are none. It only lets through: what it lets through is compared byte by
// byte. Where the processor compares 64, 32 or 16 bytes at once, it looks at the two-byte words
// that any place must hold (F7 D0 or D0 F7) for many positions together; elsewhere it looks for
// the first byte.
struct TSpanne {
    size_t Von, Bis;
};
TSpanne NaechsteSpanne(const uint8_t* anfang, size_t von, size_t anzahl);

// Calls gefunden(k) for every start position k < anzahl at which the pattern begins, in
// ascending order. The caller guarantees that the seven bytes from every such k are readable.
// Each position is judged once.
template <class F> void Stellen(const uint8_t* anfang, size_t anzahl, F&& gefunden) {
    for (size_t k = 0; k < anzahl;) {
        const TSpanne s = NaechsteSpanne(anfang, k, anzahl);
        for (k = s.Von; k < s.Bis; ++k)
            if (Beginnt(anfang + k))
                gefunden(k);
    }
}

} // namespace Suche
