#include "unterschiede.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "ort.h"

namespace {

constexpr int32_t Blockgroesse = 256 * 1024;

// b against a from where both stand, block by block.
TUnterschiede Vergleichen(TOrtLesung& a, TOrtLesung& b, bool nurAnfang) {
    TUnterschiede u;
    // Not cleared: only what was read is compared.
    const std::unique_ptr<uint8_t[]> x(new uint8_t[Blockgroesse]), y(new uint8_t[Blockgroesse]);
    for (int64_t pos = 0;;) {
        const int32_t nb = b.BlockLesen(y.get(), Blockgroesse);
        if (nb == 0 && nurAnfang)
            break;
        // At the end of b, a must end too.
        const int32_t na = a.BlockLesen(x.get(), nb == 0 ? 1 : nb);
        if (na != nb) {
            u.Mehr = true; // of other lengths, or one of them changed while it was read
            break;
        }
        if (nb == 0)
            break;
        u.Vergleichen(x.get(), y.get(), static_cast<size_t>(nb), pos);
        if (u.Mehr)
            break;
        pos += nb;
    }
    return u;
}

} // namespace

void TUnterschiede::Vergleichen(const uint8_t* a, const uint8_t* b, size_t n, int64_t pos) {
    // The few bytes a correction changes lie in one or two runs: the library's compare passes
    // over the equal ones, of 4 KB and then of 64 bytes, and only a short run that differs is
    // looked at byte by byte.
    constexpr size_t Seite = 4096, Lauf = 64;
    for (size_t seite = 0; seite < n && !Mehr; seite += Seite) {
        const size_t bis = std::min(n, seite + Seite);
        if (std::memcmp(a + seite, b + seite, bis - seite) == 0)
            continue;
        for (size_t von = seite; von < bis && !Mehr; von += Lauf) {
            const size_t m = std::min(Lauf, bis - von);
            if (std::memcmp(a + von, b + von, m) == 0)
                continue;
            for (size_t i = von; i < von + m && !Mehr; ++i)
                if (a[i] != b[i])
                    Sehen(pos + static_cast<int64_t>(i));
        }
    }
}

TUnterschiede Vergleichen(const std::vector<uint8_t>& a, const uint8_t* b, size_t n,
                          bool nurAnfang) {
    TUnterschiede u;
    if (n > a.size() || (!nurAnfang && n != a.size()))
        u.Mehr = true;
    else
        u.Vergleichen(a.data(), b, n, 0);
    return u;
}

TUnterschiede Vergleichen(const uint8_t* a, size_t na, const uint8_t* b, size_t nb) {
    TUnterschiede u;
    if (na != nb)
        u.Mehr = true;
    else if (na > 0)
        u.Vergleichen(a, b, na, 0);
    return u;
}

TUnterschiede DateienVergleichen(const std::string& a, const std::string& b, bool nurAnfang,
                                 TDateiKennung& kennungA, TDateiKennung& kennungB,
                                 int64_t hoechstensB) {
    const std::unique_ptr<TOrtLesung> la = TDateiOrt(a).Oeffnen(TOrt::TZugriff::NurLesen);
    const std::unique_ptr<TOrtLesung> lb = TDateiOrt(b).Oeffnen(TOrt::TZugriff::NurLesen);
    kennungA = la->Kennung();
    kennungB = lb->Kennung();
    TUnterschiede u;
    if (!kennungA.Gewoehnlich || !kennungB.Gewoehnlich ||
        (hoechstensB >= 0 && kennungB.Groesse > hoechstensB) ||
        (!nurAnfang && kennungA.Groesse != kennungB.Groesse)) {
        u.Mehr = true;
        return u;
    }
    return Vergleichen(*la, *lb, nurAnfang);
}
