#include "speicherbild.h"

#include <algorithm>
#include <cstring>

#include "exceptions.h"

void TSpeicherbild::Leeren() {
    // Nothing is allocated yet when the window is created, so this releases nothing.
    for (TBlockZeiger& slot : Puffer)
        slot.reset();
    Laenge = 0;
}

// The blocks are taken from the first slot on, one after another: the first empty slot ends
// them, and a batch does not walk all the slots for every small program.
void TSpeicherbild::Freigeben() {
    for (TBlockZeiger& slot : Puffer) {
        if (!slot)
            break;
        slot.reset();
    }
}

void TSpeicherbild::Fuellen(const uint8_t* bytes, size_t laenge) {
    if (laenge > static_cast<size_t>(Bild::GroessteDatei))
        throw EOutOfMemory();
    for (int32_t i = 0;; ++i) {
        const size_t anfang = static_cast<size_t>(Laenge);
        const size_t n = std::min<size_t>(Bild::Blockdaten, laenge - anfang);
        Puffer[i] = BlockHolen(Bild::Blockgroesse);
        if (n > 0)
            std::memcpy(Puffer[i].get(), bytes + anfang, n);
        Laenge += static_cast<int32_t>(n);
        if (i > 0)
            std::memcpy(Puffer[i - 1].get() + Bild::Blockdaten, Puffer[i].get(), Bild::Vorschau);
        if (n == 0)
            break;
    }
}

void TSpeicherbild::Setzen(int64_t p, uint8_t wert) {
    uint8_t& byte = Puffer[p / Bild::Blockdaten][p % Bild::Blockdaten];
    const bool bekannt = std::any_of(Urspruenglich.begin(), Urspruenglich.end(),
                                     [&](const auto& u) { return u.first == p; });
    if (!bekannt)
        Urspruenglich.emplace_back(p, byte);
    byte = wert;
}

void TSpeicherbild::Eintragen(uint16_t v) {
    const int64_t d = FundStelle() + 5;
    Setzen(d, static_cast<uint8_t>(v % 256));
    Setzen(d + 1, static_cast<uint8_t>(v / 256));
}

void TSpeicherbild::Eintragen(int64_t p, const std::vector<uint8_t>& bytes) {
    for (size_t k = 0; k < bytes.size(); ++k)
        Setzen(p + static_cast<int64_t>(k), bytes[k]);
}

bool TSpeicherbild::StueckWieGelesen(uint8_t* daten, int64_t stelle, int32_t n) const {
    // Where the image was changed, the file must hold the bytes as read.
    for (const auto& [p, wert] : Urspruenglich) {
        if (p < stelle || p >= stelle + n)
            continue;
        const size_t i = static_cast<size_t>(p - stelle);
        if (daten[i] != wert)
            return false;
        daten[i] = Puffer[p / Bild::Blockdaten][p % Bild::Blockdaten];
    }
    for (int32_t fertig = 0; fertig < n;) {
        const int64_t p = stelle + fertig;
        const int32_t versatz = static_cast<int32_t>(p % Bild::Blockdaten);
        const int32_t stueck = std::min(n - fertig, Bild::Blockdaten - versatz);
        if (std::memcmp(daten + fertig, Puffer[p / Bild::Blockdaten].get() + versatz,
                        size_t(stueck)) != 0)
            return false;
        fertig += stueck;
    }
    return true;
}
