// The file allocation table: its entries, the cluster chains and the bytes they cover.
#include <algorithm>

#include "fat_intern.h"

namespace Fat {

uint32_t FatEintrag(const uint8_t* abbild, const TGeometrie& g, uint32_t n) {
    if (g.Fat12) {
        // Two entries share three bytes: the even one the low twelve bits, the odd one the high.
        const uint32_t paar = Wort(abbild + g.FatAnfang + n + n / 2);
        return n % 2 == 0 ? paar & 0xFFF : paar >> 4;
    }
    return Wort(abbild + g.FatAnfang + 2 * uint64_t{n});
}

TKettenfehler KetteFolgen(const uint8_t* abbild, const TGeometrie& g, uint32_t erster,
                          uint32_t besitzer, size_t hoechstens, TBelegung& belegung,
                          std::vector<uint32_t>& kette, uint32_t& anderer) {
    const uint32_t defekt = g.Fat12 ? 0xFF7 : 0xFFF7;
    kette.clear();
    uint32_t n = erster;
    for (;;) {
        if (n == 0)
            return TKettenfehler::Frei;
        if (n == defekt)
            return TKettenfehler::Defekt;
        if (n < 2 || n > g.Cluster + 1)
            return TKettenfehler::Ausserhalb;
        if (belegung.Besitzer[n] != 0) {
            anderer = belegung.Besitzer[n];
            return TKettenfehler::Belegt;
        }
        belegung.Besitzer[n] = besitzer;
        kette.push_back(n);
        if (hoechstens > 0 && kette.size() > hoechstens)
            return TKettenfehler::Keiner;
        n = FatEintrag(abbild, g, n);
        if (n > defekt) // the end of the chain: FF8 to FFF, FFF8 to FFFF
            return TKettenfehler::Keiner;
    }
}

std::vector<TBereich> Bereiche(const TGeometrie& g, const std::vector<uint32_t>& kette,
                               uint64_t laenge) {
    std::vector<TBereich> bereiche;
    for (size_t i = 0; i < kette.size() && laenge > 0; ++i) {
        const uint64_t anfang = g.DatenAnfang + uint64_t{kette[i] - 2} * g.ClusterGroesse;
        const uint64_t stueck = std::min<uint64_t>(laenge, g.ClusterGroesse);
        if (!bereiche.empty() && bereiche.back().Anfang + bereiche.back().Laenge == anfang)
            bereiche.back().Laenge += stueck;
        else
            bereiche.push_back({anfang, stueck});
        laenge -= stueck;
    }
    return bereiche;
}

} // namespace Fat
