// A program and the file under its backup name, told apart by their bytes: a file is a
// backup only when it and the program differ in the two divisor bytes alone, and of the two
// the original is the one that still has the vulnerable form (divisor 55 and DIV CX).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dateischicht.h"
#include "fund.h"

class TStromleser;

enum class TPaar {
    Verschieden,          // they differ elsewhere too: no backup of this program
    Gleich,               // the same bytes
    SicherungIstOriginal, // the backup holds the vulnerable form, the program a corrected one
    SicherungIstKopie,    // the program holds the vulnerable form, the backup a corrected copy
    Unklar,               // only the divisor differs, and neither holds the vulnerable form
    GepacktesOriginal,    // the backup is LZEXE-packed and unpacks to the program but for its
                          // divisor, which inside is the vulnerable 55 (or to the very program)
    GepacktVeraendert,    // so, but its loader or header is not as LZEXE writes it: what it
                          // does when it runs is not what it unpacks to here
};

struct TPaarvergleich {
    TPaar Art = TPaar::Verschieden;
    // Which files were compared; restore moves only these, unchanged since.
    TDateiKennung Programm;
    TDateiKennung Sicherung;
    std::string Grund; // for GepacktVeraendert: what is not as LZEXE writes it
};

// Failures of the system raise EInOutError.
TPaarvergleich PaarVergleichen(const std::string& programm, const std::string& sicherung,
                               TStromleser& leser);

// The same judgement of the bytes of two programs in memory (two members of an archive, two
// files of disk images): grund as for GepacktVeraendert.
TPaar PaarImSpeicher(const std::vector<uint8_t>& programm, const std::vector<uint8_t>& sicherung,
                     std::string& grund);
// One file of a pair as it was read: what its search found (no packer looked for) and its
// bytes, where they were kept whole.
struct TPaarseite {
    TFund Fund;
    bool WarteformGesucht = false; // Fund's wait form is that of Daten already
    const uint8_t* Daten = nullptr;
    size_t Laenge = 0;
};
// Whether bytes kept whole are such as PaarVergleichen takes whole too (an MZ program of at
// most the largest packed one): judged by PaarBeurteilen, they come to the same.
bool AlsPaarseite(const uint8_t* daten, size_t laenge);
// The pair judged from bytes already read, both whole and AlsPaarseite, as PaarVergleichen
// judges them: for a command that only tells what the files are, where each was read anyway.
TPaar PaarBeurteilen(TPaarseite& programm, TPaarseite& sicherung, std::string& grund);

// Whether a file may be put back where the program is missing: an ordinary file, no link,
// holding the vulnerable form (the routine once, divisor 55, DIV CX), itself or inside a
// packing as LZEXE writes it. kennung is the file examined. Failures raise EInOutError.
enum class TOriginal { Ja, KeineDatei, KeinOriginal };
TOriginal OriginalOhneProgramm(const std::string& datei, TStromleser& leser,
                               TDateiKennung& kennung);

// Whether a file that a correction left behind is ours to delete: a beginning of the corrected
// program, that is, of the original (or of the unpacked original) with at most the two divisor
// bytes different. Failures of the system raise EInOutError.
bool IstUnsereNeueDatei(const std::string& neu, const std::string& original, TStromleser& leser);

// Whether neu is a beginning of the original with at most the bytes changed that a correction
// of its routine writes (the divisor, or the divisor and the delay routine).
bool UnsereAenderung(const std::vector<uint8_t>& original, const std::vector<uint8_t>& neu);
