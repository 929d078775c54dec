// The partition table of a hard disk's master boot record.
#include "fat_intern.h"

namespace Fat {

bool PartitionenLesen(const uint8_t* abbild, size_t laenge, std::vector<TPartition>& partitionen) {
    if (laenge < 512 || abbild[510] != 0x55 || abbild[511] != 0xAA)
        return false;
    partitionen.clear();
    for (uint8_t i = 0; i < 4; ++i) {
        const uint8_t* e = abbild + 446 + 16 * i;
        if (e[0] != 0x00 && e[0] != 0x80)
            return false;
        if (e[4] == 0)
            continue;
        TPartition p;
        p.Nummer = static_cast<uint8_t>(i + 1);
        p.Typ = e[4];
        // The table counts in sectors of 512 bytes.
        p.Anfang = uint64_t{Doppelwort(e + 8)} * 512;
        p.Laenge = uint64_t{Doppelwort(e + 12)} * 512;
        if (p.Anfang == 0 || p.Laenge == 0)
            return false;
        partitionen.push_back(p);
    }
    return !partitionen.empty();
}

} // namespace Fat
