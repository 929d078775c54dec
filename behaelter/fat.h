// FAT12 and FAT16 disk images in memory: floppy images and hard-disk images with an MBR
// partition table. Lists the files of every folder with the byte ranges that hold them, reads
// a file's bytes and writes bytes of the same size back in place, so that the FAT and the
// folders stay as they are. No I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Fat {

// What the first sector makes of the bytes: a file system from offset 0 (a floppy image, or
// a whole volume), a hard disk with a partition table, or neither.
enum class TArt { KeinAbbild, Diskette, Festplatte };

// Bytes of the image, from Anfang on.
struct TBereich {
    uint64_t Anfang = 0;
    uint64_t Laenge = 0;
};

struct TDateiImAbbild {
    std::string Pfad;       // 8.3 names as DOS shows them, "SPIELE\PROG.EXE" (UTF-8, code page 850)
    std::string LangerPfad; // the same with each folder's and the file's long name where it has one
    uint8_t Partition = 0;  // its entry in the partition table, 1 to 4; 0 without one
    uint32_t Groesse = 0;
    std::vector<TBereich> Bereiche; // the file's bytes in order, following its cluster chain
};

struct TAbbild {
    TArt Art = TArt::KeinAbbild;
    std::string Fehler; // empty when read; else why the image is refused (Texte::Fat)
    std::vector<TDateiImAbbild> Dateien;
    bool Ok() const { return Art != TArt::KeinAbbild && Fehler.empty(); }
};

// Every file of every folder of the image's FAT12/16 file systems, in folder order. An image
// whose structures contradict each other anywhere is refused whole: a loop, a chain too short
// or too long, a cluster out of range or claimed twice, a folder in itself, sizes past the end.
TAbbild Lesen(const uint8_t* abbild, size_t laenge);

// The file's bytes; empty (and warum set) when its ranges do not lie in the image.
std::vector<uint8_t> DateiLesen(const uint8_t* abbild, size_t laenge, const TDateiImAbbild& datei,
                                std::string& warum);

// Writes inhalt over the file's bytes in kopie (an image Lesen listed it from). Empty when
// done; else why not, and kopie is unchanged: a different size, ranges outside the image.
std::string DateiSchreiben(std::vector<uint8_t>& kopie, const TDateiImAbbild& datei,
                           const uint8_t* inhalt, size_t laenge);

} // namespace Fat
