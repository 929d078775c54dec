// An image as a whole: its kind, its file systems, and a file's bytes read and written back.
#include <algorithm>
#include <cstring>

#include "fat_intern.h"
#include "fat_texte.h"

namespace Fat {

namespace {

// The type byte merely selects which partitions are read; whether one is FAT12 or FAT16 follows
// from the cluster count in BootsektorLesen.
bool Fat1216(uint8_t typ) {
    return typ == 0x01 || typ == 0x04 || typ == 0x06 || typ == 0x0E;
}
bool Fat32(uint8_t typ) {
    return typ == 0x0B || typ == 0x0C;
}
// PartitionenLesen reads just the four entries of the first sector, so drives inside an extended
// partition would go unlisted; the whole disk is refused instead.
bool Erweitert(uint8_t typ) {
    return typ == 0x05 || typ == 0x0F || typ == 0x85;
}

// The FAT partitions' file systems; empty, or why the hard disk is refused.
std::string FestplatteLesen(const uint8_t* abbild, size_t laenge,
                            const std::vector<TPartition>& partitionen,
                            std::vector<TDateiImAbbild>& dateien) {
    // The whole table is checked before a folder is read, other systems' partitions included.
    for (const TPartition& p : partitionen) {
        if (Erweitert(p.Typ))
            return Texte::Fat::ErweitertePartition;
        if (Fat32(p.Typ))
            return Texte::Fat::Fat32;
        // Comparing Anfang first keeps laenge - p.Anfang from wrapping below zero.
        if (p.Anfang > laenge || p.Laenge > laenge - p.Anfang)
            return Texte::Fat::Beschaedigt + Texte::Fat::PartitionAusserhalb;
        // Ranges are half open: a partition ending at byte 33280 does not overlap one starting
        // there. The sums cannot overflow, as starts and lengths are 32-bit sector counts times
        // 512.
        for (const TPartition& q : partitionen)
            if (q.Nummer != p.Nummer && p.Anfang < q.Anfang + q.Laenge &&
                q.Anfang < p.Anfang + p.Laenge)
                return Texte::Fat::Beschaedigt + Texte::Fat::PartitionenUeberlappen;
    }
    bool fat = false;
    for (const TPartition& p : partitionen) {
        if (!Fat1216(p.Typ))
            continue; // another system's, holding no DOS files
        fat = true;
        TGeometrie g;
        std::string warum;
        // Passing p.Laenge bounds the file system by its partition, not by the image. Keiner is
        // damage here, since the table promises FAT, while in Lesen it leads on to the other
        // kinds.
        switch (BootsektorLesen(abbild, laenge, p.Anfang, p.Laenge, g, warum)) {
        case TBootsektor::Keiner:
            return Texte::Fat::Beschaedigt + Texte::Fat::PartitionOhneBootsektor;
        case TBootsektor::Abgelehnt:
            return warum;
        case TBootsektor::Fat:
            break;
        }
        warum = OrdnerLesen(abbild, g, p.Nummer, dateien);
        if (!warum.empty())
            return warum;
    }
    return fat ? "" : Texte::Fat::KeinePartition.Utf8();
}

// Whether the ranges lie in an image of laenge bytes and hold the file's size.
bool Passend(const TDateiImAbbild& datei, size_t laenge) {
    uint64_t summe = 0;
    for (const TBereich& b : datei.Bereiche) {
        // In an image of 1000 bytes, a range from 900 may hold 100 bytes but not 101.
        if (b.Anfang > laenge || b.Laenge > laenge - b.Anfang)
            return false;
        summe += b.Laenge;
    }
    return summe == datei.Groesse;
}

} // namespace

TAbbild Lesen(const uint8_t* abbild, size_t laenge) {
    TAbbild a;
    TGeometrie g;
    std::vector<TPartition> partitionen;
    // The boot sector is tried before the partition table because both end in the signature 55 AA.
    // When nothing matches, Art stays KeinAbbild and Fehler stays empty.
    switch (BootsektorLesen(abbild, laenge, 0, laenge, g, a.Fehler)) {
    case TBootsektor::Fat:
        a.Art = TArt::Diskette;
        a.Fehler = OrdnerLesen(abbild, g, 0, a.Dateien);
        break;
    // BootsektorLesen has already put the reason into a.Fehler.
    case TBootsektor::Abgelehnt:
        a.Art = TArt::Diskette;
        break;
    case TBootsektor::Keiner:
        if (PartitionenLesen(abbild, laenge, partitionen)) {
            a.Art = TArt::Festplatte;
            a.Fehler = FestplatteLesen(abbild, laenge, partitionen, a.Dateien);
        } else if (Dos1Diskette(abbild, laenge)) {
            a.Art = TArt::Diskette;
            a.Fehler = Texte::Fat::OhneBpb;
        }
        break;
    }
    // Files listed before the error turned up are dropped, so a refused image gives no partial
    // list.
    if (!a.Fehler.empty())
        a.Dateien.clear();
    return a;
}

std::vector<uint8_t> DateiLesen(const uint8_t* abbild, size_t laenge, const TDateiImAbbild& datei,
                                std::string& warum) {
    std::vector<uint8_t> inhalt;
    // An empty file also gives an empty result, but leaves warum untouched; that tells the two
    // apart.
    if (!Passend(datei, laenge)) {
        warum = Texte::Fat::AusserhalbDesAbbilds;
        return inhalt;
    }
    inhalt.reserve(datei.Groesse);
    for (const TBereich& b : datei.Bereiche)
        inhalt.insert(inhalt.end(), abbild + b.Anfang, abbild + b.Anfang + b.Laenge);
    return inhalt;
}

std::string DateiSchreiben(std::vector<uint8_t>& kopie, const TDateiImAbbild& datei,
                           const uint8_t* inhalt, size_t laenge) {
    // Both checks come before the first memcpy, so a refusal leaves kopie unchanged. Together they
    // make the ranges add up to laenge, so inhalt is not read past its end.
    if (laenge != datei.Groesse)
        return Texte::Fat::GroesseAnders;
    if (!Passend(datei, kopie.size()))
        return Texte::Fat::AusserhalbDesAbbilds;
    for (const TBereich& b : datei.Bereiche) {
        std::memcpy(kopie.data() + b.Anfang, inhalt, b.Laenge);
        inhalt += b.Laenge;
    }
    return "";
}

} // namespace Fat
