// The boot sector of a FAT file system and its BPB; the DOS 1 floppies that have none.
#include "fat_intern.h"
#include "fat_texte.h"

namespace Fat {

namespace {

bool Zweierpotenz(uint32_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

} // namespace

TBootsektor BootsektorLesen(const uint8_t* abbild, size_t laenge, uint64_t anfang, uint64_t groesse,
                            TGeometrie& g, std::string& warum) {
    if (anfang > laenge || laenge - anfang < 512)
        return TBootsektor::Keiner;
    const uint8_t* s = abbild + anfang;
    const bool sprung = (s[0] == 0xEB && s[2] == 0x90) || s[0] == 0xE9;
    const uint32_t sektor = Wort(s + 11), proCluster = s[13], reserviert = Wort(s + 14);
    const uint32_t fats = s[16];
    if (!sprung || s[510] != 0x55 || s[511] != 0xAA || sektor < 512 || sektor > 4096 ||
        !Zweierpotenz(sektor) || !Zweierpotenz(proCluster) || reserviert < 1 || fats < 1)
        return TBootsektor::Keiner;

    const uint32_t wurzel = Wort(s + 17), fatSektoren = Wort(s + 22);
    const uint64_t sektoren = Wort(s + 19) != 0 ? Wort(s + 19) : Doppelwort(s + 32);
    // FAT32 keeps its FAT size elsewhere.
    if (fatSektoren == 0) {
        warum = Texte::Fat::Fat32;
        return TBootsektor::Abgelehnt;
    }
    const uint64_t wurzelSektoren = (wurzel * 32ull + sektor - 1) / sektor;
    const uint64_t vorDaten = reserviert + uint64_t{fats} * fatSektoren + wurzelSektoren;
    if (sektoren * sektor > laenge - anfang) {
        warum = Texte::Fat::Beschaedigt + Texte::Fat::Abgeschnitten;
        return TBootsektor::Abgelehnt;
    }
    if (sektoren * sektor > groesse || vorDaten >= sektoren) {
        warum = Texte::Fat::Beschaedigt + Texte::Fat::BootsektorWiderspruechlich;
        return TBootsektor::Abgelehnt;
    }
    // The count of data clusters alone tells FAT12, FAT16 and FAT32 apart.
    const uint64_t cluster = (sektoren - vorDaten) / proCluster;
    if (cluster >= 65525) {
        warum = Texte::Fat::Fat32;
        return TBootsektor::Abgelehnt;
    }
    // FAT12 and FAT16 keep their root folder before the clusters.
    if (cluster == 0 || wurzel == 0) {
        warum = Texte::Fat::Beschaedigt + Texte::Fat::BootsektorWiderspruechlich;
        return TBootsektor::Abgelehnt;
    }
    g.Fat12 = cluster < 4085;
    const uint64_t fatBytes = g.Fat12 ? ((cluster + 2) * 3 + 1) / 2 : (cluster + 2) * 2;
    if (fatBytes > uint64_t{fatSektoren} * sektor) {
        warum = Texte::Fat::Beschaedigt + Texte::Fat::FatZuKlein;
        return TBootsektor::Abgelehnt;
    }
    g.FatAnfang = anfang + uint64_t{reserviert} * sektor;
    g.WurzelAnfang = g.FatAnfang + uint64_t{fats} * fatSektoren * sektor;
    g.WurzelEintraege = wurzel;
    g.DatenAnfang = anfang + vorDaten * sektor;
    g.ClusterGroesse = proCluster * sektor;
    g.Cluster = static_cast<uint32_t>(cluster);
    return TBootsektor::Fat;
}

bool Dos1Diskette(const uint8_t* abbild, size_t laenge) {
    // 160, 180, 320 and 360 kB, single and double sided, 8 and 9 sectors a track.
    if (laenge != 163840 && laenge != 184320 && laenge != 327680 && laenge != 368640)
        return false;
    const uint8_t medium = abbild[512];
    return medium >= 0xFC && abbild[513] == 0xFF && abbild[514] == 0xFF;
}

} // namespace Fat
