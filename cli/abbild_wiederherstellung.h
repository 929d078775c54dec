// A FAT disk image and its backup: restore takes the backup back only where the two differ in
// nothing but the bytes of programs inside that a correction of ours changed, each pair of
// programs judged as a program and its backup are (sicherungsurteil.h); scan names such a
// backup. A killed correction's new file is deleted where it is a beginning of the image with
// only such changes.
#pragma once

#include <optional>
#include <string>

#include "dateischicht.h"
#include "taten.h"
#include "urteil.h"

class TStromleser;

struct TZweiAbbilder {
    enum class TArt {
        KeinAbbild, // neither is a disk image: a matter for the judgement of programs
        Gleich,     // the same bytes
        Unsere,     // the backup is the image before our correction of its programs
        Abgelehnt,  // they differ otherwise (Grund)
    } Art = TArt::KeinAbbild;
    std::string Grund;
    size_t Programme = 0; // the programs corrected
    // Which files were compared; restore moves only these, unchanged since.
    TDateiKennung Programm;
    TDateiKennung Sicherung;
};

// Reads both whole with leser. Failures of the system raise EInOutError.
TZweiAbbilder AbbildpaarVergleichen(const std::string& programm, const std::string& sicherung,
                                    TStromleser& leser);

// restore of a disk image (the urteil is of the image, of its backup or of a new file of it):
// none where the files are no disk images, which the restore of a program then takes.
std::optional<TErgebnis> AbbildWiederherstellen(const std::string& programm, const TUrteil& urteil,
                                                TLeser& leser);
