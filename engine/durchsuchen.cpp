#include <algorithm>
#include <cstring>

#include "anzeige.h"
#include "engine_texte.h"
#include "konvertierung.h"
#include "programmbild.h"
#include "suche.h"

void TProgrammBild::Durchsuchen(TAnzeige& anzeige) {
    Anzahl = 0;
    anzeige.Zeigen(Texte::Durchsuchen);

    // A place that begins near the end of a block is completed from the block's look-ahead,
    // so every block is scanned on its own and each start position is judged exactly once.
    for (int32_t b = 0;
         b < Bild::Slots && int64_t{b} * Bild::Blockdaten + Suche::Platzbedarf <= Laenge; ++b) {
        anzeige.NachrichtenVerarbeiten();
        const uint8_t* block = Puffer[b].get();
        const int64_t starts =
            std::min<int64_t>(Bild::Blockdaten, int64_t{Laenge} - Suche::Platzbedarf -
                                                    int64_t{b} * Bild::Blockdaten + 1);
        Suche::Stellen(block, static_cast<size_t>(starts), [&](size_t k) {
            if (++Anzahl == 1) {
                FundBlock = b;
                FundPos = static_cast<int32_t>(k);
                AltDivisor[0] = block[k + 5];
                AltDivisor[1] = block[k + 6];
            }
        });
    }

    if (Anzahl == 0) {
        anzeige.Zeigen(Texte::NichtGefunden);
    } else if (Anzahl == 1) {
        anzeige.Zeigen(Texte::AktuellerDivisor + IntToStr(AltDivisorWert()));
        anzeige.KorrigierenAnbieten();
    } else {
        anzeige.Zeigen(Texte::NichtEindeutig + IntToStr(Anzahl) + Texte::NichtEindeutigEnde);
    }
}
