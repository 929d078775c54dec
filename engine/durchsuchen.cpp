#include <algorithm>
#include <cstring>

#include "anzeige.h"
#include "engine_texte.h"
#include "speicherbild.h"
#include "suche.h"

void TSpeicherbild::Durchsuchen(TAnzeige& anzeige) {
    Anzahl = 0;
    anzeige.Zeigen(Texte::Durchsuchen);

    // A place that begins near the end of a block is completed from the block's look-ahead,
    // so every block is scanned on its own and each start position is judged exactly once.
    // The verdict needs the places and the divisor alone: the bytes behind it are not read.
    TFund fund;
    fund.Groesse = Laenge;
    for (int32_t b = 0;
         b < Bild::Slots && int64_t{b} * Bild::Blockdaten + Suche::Platzbedarf <= Laenge; ++b) {
        anzeige.NachrichtenVerarbeiten();
        const uint8_t* block = Puffer[b].get();
        const int64_t starts =
            std::min<int64_t>(Bild::Blockdaten, int64_t{Laenge} - Suche::Platzbedarf -
                                                    int64_t{b} * Bild::Blockdaten + 1);
        Suche::Stellen(block, static_cast<size_t>(starts), [&](size_t k) {
            fund.Sehen(int64_t{b} * Bild::Blockdaten + static_cast<int64_t>(k), block + k,
                       Suche::Platzbedarf);
        });
    }
    Ergebnis(fund);

    anzeige.Zeigen(fund.Urteil());
    if (Anzahl == 1)
        anzeige.KorrigierenAnbieten();
}

void TSpeicherbild::Ergebnis(const TFund& fund) {
    Anzahl = fund.Anzahl;
    if (fund.Anzahl == 0)
        return;
    FundBlock = static_cast<int32_t>(fund.Stelle / Bild::Blockdaten);
    FundPos = static_cast<int32_t>(fund.Stelle % Bild::Blockdaten);
    AltDivisor[0] = static_cast<uint8_t>(fund.Divisor & 0xFF);
    AltDivisor[1] = static_cast<uint8_t>(fund.Divisor >> 8);
}
