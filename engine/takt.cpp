#include "takt.h"
#include "engine_texte.h"
#include "warteform.h"

#include <algorithm>
#include <limits>

namespace {

// Counts per tick over cycles, as a fraction, and what is left at no cycles; fitted to the
// runs at 300000 to 3000000 cycles, which it meets exactly.
constexpr uint64_t JeZyklusZaehler = 82387;
constexpr uint64_t JeZyklusNenner = 7500;
constexpr uint64_t Sockel = 18;

constexpr uint64_t KeinDivisor = 65536;

} // namespace

TRatschlag RatschlagFuerZaehler(uint64_t zaehlerJeTick) {
    TRatschlag r{zaehlerJeTick, 0, false, 0, 0.0, 0, 0};
    // The quotient count div d fits 16 bits exactly when count div 65536 < d.
    r.KleinsterDivisor = static_cast<uint32_t>(std::min(zaehlerJeTick / 65536 + 1, KeinDivisor));
    r.Moeglich = r.KleinsterDivisor < KeinDivisor;
    if (!r.Moeglich)
        return r;
    const uint32_t doppelt =
        std::clamp<uint32_t>(2 * r.KleinsterDivisor, AusgelieferterDivisor, 65535);
    r.Empfohlen = static_cast<uint16_t>(doppelt);
    r.Verkuerzung = static_cast<double>(r.Empfohlen) / AusgelieferterDivisor;
    // Twice the smallest as well, so the count may double; the loss of the count's
    // truncation, 55 x K turns a tick, is then a few parts in 65536.
    const uint32_t faktor = std::clamp<uint32_t>(
        (uint32_t{r.Empfohlen} + AusgelieferterDivisor - 1) / AusgelieferterDivisor, 2,
        Warten::GroessterFaktor);
    if (AusgelieferterDivisor * faktor >= r.KleinsterDivisor) {
        r.Faktor = static_cast<uint16_t>(faktor);
        r.ZeitgenauerDivisor = static_cast<uint16_t>(AusgelieferterDivisor * faktor);
    }
    return r;
}

uint64_t ZaehlerFuerZyklen(uint64_t dosboxZyklen) {
    const uint64_t ganz = dosboxZyklen / JeZyklusNenner;
    const uint64_t rest = dosboxZyklen % JeZyklusNenner;
    if (ganz > (std::numeric_limits<uint64_t>::max() - Sockel) / JeZyklusZaehler - 1)
        return std::numeric_limits<uint64_t>::max();
    return ganz * JeZyklusZaehler + rest * JeZyklusZaehler / JeZyklusNenner + Sockel;
}

uint64_t GroessterZaehler(uint16_t divisor) {
    return divisor == 0 ? 0 : 65536 * uint64_t{divisor} - 1;
}

uint64_t GroessteZyklen(uint16_t divisor) {
    // The largest C with floor(C * 82387 / 7500) + 18 <= 65536 * d - 1.
    if (divisor == 0)
        return 0;
    return ((GroessterZaehler(divisor) + 1 - Sockel) * JeZyklusNenner - 1) / JeZyklusZaehler;
}

std::vector<std::string> RatschlagZeilen(const TRatschlag& ratschlag) {
    namespace T = Texte::Takt;
    std::vector<std::string> zeilen;
    if (ratschlag.Zaehler > std::numeric_limits<uint32_t>::max())
        zeilen.push_back(T::Zaehler + T::Uebergelaufen);
    else
        zeilen.push_back(T::Zaehler + std::to_string(ratschlag.Zaehler));
    if (!ratschlag.Moeglich) {
        zeilen.push_back(T::KeinDivisor);
        return zeilen;
    }
    if (HaeltMit55(ratschlag))
        zeilen.push_back(T::Haelt55);
    else
        zeilen.push_back(T::Kleinster + std::to_string(ratschlag.KleinsterDivisor));
    zeilen.push_back(T::Empfohlen + std::to_string(ratschlag.Empfohlen));
    if (ratschlag.Empfohlen == AusgelieferterDivisor) {
        zeilen.push_back(T::Unveraendert);
    } else {
        // In tenths, rounded as XELQTAKT does: 55 is odd, so there are no ties.
        const uint32_t zehntel = (uint32_t{ratschlag.Empfohlen} * 10 + AusgelieferterDivisor / 2) /
                                 AusgelieferterDivisor;
        zeilen.push_back(T::Kuerzer + std::to_string(zehntel / 10) + "," +
                         std::to_string(zehntel % 10) + T::KuerzerEnde);
    }
    if (ratschlag.Faktor == 0)
        zeilen.push_back(T::KeinFaktor);
    else
        zeilen.push_back(T::Zeitgenau + std::to_string(ratschlag.Faktor) + T::ZeitgenauDivisor +
                         std::to_string(ratschlag.ZeitgenauerDivisor) + T::ZeitgenauEnde);
    return zeilen;
}
