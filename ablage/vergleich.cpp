#include <algorithm>
#include <cstring>
#include <memory>

#include "anzeige.h"
#include "programmbild.h"

// Times can be put back (copy tools and unpackers do it), and Windows XP keeps no change time
// a program can ask for: only the bytes tell that a file is still the one read. A file that
// cannot be opened or read is no changed file: that failure is the system's, and is raised.
bool TProgrammBild::WieGelesen(const TOrt& ort, TAnzeige& anzeige) const {
    // A dozen blocks a read: one call to the system for most programs, where a block a read
    // took eleven for 100 KB; still below the size from which the allocator asks the system.
    constexpr int32_t lesegroesse = 12 * Bild::Blockdaten;
    // Not cleared: only what was read is looked at.
    const std::unique_ptr<uint8_t[]> puffer(new uint8_t[lesegroesse]);
    uint8_t* const block = puffer.get();
    int64_t stelle = 0;
    {
        const std::unique_ptr<TOrtLesung> lesung = ort.Oeffnen(TOrt::TZugriff::NurLesen);
        TOrtLesung& datei = *lesung;
        for (;;) {
            const int32_t gelesen = datei.BlockLesen(block, lesegroesse);
            // Where the system tells the end with the last bytes, no read is left to find it.
            const bool ende = gelesen == 0 || datei.AmEnde();
            // Compared block by block, with the window's messages once per block, as everywhere
            // in the write-back.
            for (int32_t teil = 0; teil < gelesen; teil += Bild::Blockdaten) {
                anzeige.NachrichtenVerarbeiten();
                uint8_t* daten = block + teil;
                const int32_t n = std::min(gelesen - teil, Bild::Blockdaten);
                if (stelle + n > Gelesen)
                    return false;
                if (!DateiInhalt.empty()) {
                    if (std::memcmp(daten, DateiInhalt.data() + stelle, size_t(n)) != 0)
                        return false;
                    stelle += n;
                    continue;
                }
                if (!StueckWieGelesen(daten, stelle, n))
                    return false;
                stelle += n;
            }
            if (ende) {
                anzeige.NachrichtenVerarbeiten(); // as for a block: the read that finds the end
                break;
            }
        }
        datei.Schliessen();
    }
    return stelle == Gelesen;
}
