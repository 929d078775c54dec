// What the parts of the FAT library share: the layout of one file system, its boot sector,
// the partition table, the cluster chains and the folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fat.h"

namespace Fat {

inline uint16_t Wort(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t Doppelwort(const uint8_t* p) {
    return Wort(p) | static_cast<uint32_t>(Wort(p + 2)) << 16;
}

// One FAT12/16 file system, its regions in bytes from the start of the image.
struct TGeometrie {
    bool Fat12 = false;
    uint64_t FatAnfang = 0; // the first FAT; the others are not read
    uint64_t WurzelAnfang = 0;
    uint32_t WurzelEintraege = 0;
    uint64_t DatenAnfang = 0; // cluster 2
    uint32_t ClusterGroesse = 0;
    uint32_t Cluster = 0; // data clusters: numbers 2 to Cluster + 1
};

enum class TBootsektor { Keiner, Fat, Abgelehnt };

// Whether the sector at anfang is a FAT boot sector: a jump, the signature 55 AA at 510, and
// a BPB whose sector size, cluster size, reserved sectors and FAT count are sane. Then the
// layout of its FAT12/16 file system of at most groesse bytes, or why it is refused.
TBootsektor BootsektorLesen(const uint8_t* abbild, size_t laenge, uint64_t anfang, uint64_t groesse,
                            TGeometrie& g, std::string& warum);

// Whether the image is a floppy of DOS 1's sizes whose FAT starts in the second sector with
// its media byte: a file system without a BPB.
bool Dos1Diskette(const uint8_t* abbild, size_t laenge);

struct TPartition {
    uint8_t Nummer = 0; // 1 to 4
    uint8_t Typ = 0;
    uint64_t Anfang = 0, Laenge = 0; // in bytes
};

// The used entries of the MBR partition table in the first sector; false when the sector
// holds none (no signature, a status byte other than 00 or 80, an entry without sectors).
bool PartitionenLesen(const uint8_t* abbild, size_t laenge, std::vector<TPartition>& partitionen);

// The FAT entry of cluster n (2 to Cluster + 1).
uint32_t FatEintrag(const uint8_t* abbild, const TGeometrie& g, uint32_t n);

// Which file or folder has claimed each cluster (0: none yet), so that a cluster met twice is
// a loop or a cross-link, and every chain ends after at most Cluster steps.
struct TBelegung {
    std::vector<uint32_t> Besitzer;
    explicit TBelegung(const TGeometrie& g) : Besitzer(g.Cluster + 2u, 0) {}
};

enum class TKettenfehler { Keiner, Frei, Defekt, Ausserhalb, Belegt };

// Follows the chain from erster, claiming its clusters for besitzer, until its end or, with
// hoechstens > 0, one cluster past hoechstens. On Belegt, anderer is the cluster's owner.
TKettenfehler KetteFolgen(const uint8_t* abbild, const TGeometrie& g, uint32_t erster,
                          uint32_t besitzer, size_t hoechstens, TBelegung& belegung,
                          std::vector<uint32_t>& kette, uint32_t& anderer);

// The clusters' bytes as ranges, neighbouring clusters joined, at most laenge bytes.
std::vector<TBereich> Bereiche(const TGeometrie& g, const std::vector<uint32_t>& kette,
                               uint64_t laenge);

// The 8.3 name of a directory entry as DOS shows it ("PROG.EXE"), in UTF-8 from code page
// 850; empty when its bytes are no valid name.
std::string KurzerName(const uint8_t* eintrag);

// Appends the files of the file system's folders to dateien; empty, or why the image is
// refused.
std::string OrdnerLesen(const uint8_t* abbild, const TGeometrie& g, uint8_t partition,
                        std::vector<TDateiImAbbild>& dateien);

} // namespace Fat
