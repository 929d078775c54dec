// The least a program can do that reads every file it is given and searches every byte: the
// walk of bench/lesen.c, each block searched with the engine's search as it comes in. What of
// the companion's time is left for its own work beside that, in bench/begleiter.sh.
//   lesen_suchen PATH...
#include <cstddef>

#include "suche.h"

// Seen from outside, so that no compiler drops what the search finds.
unsigned long long stellen = 0;

namespace {

void Suchen(const unsigned char* daten, size_t anzahl) {
    if (anzahl >= Suche::Platzbedarf)
        Suche::Stellen(daten, anzahl - (Suche::Platzbedarf - 1), [](size_t) { ++stellen; });
}

} // namespace

#define BLOCK_GELESEN(daten, anzahl) Suchen(daten, anzahl)
#include "lesen.c"
