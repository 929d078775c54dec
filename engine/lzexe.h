// Unpacking DOS programs packed with LZEXE 0.90 or 0.91: the plain MZ program is rebuilt in
// memory from the packed file's bytes. No I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Lzexe {

// V091e is 0.91's loader with a changed entry; its stream and relocation list are 0.91's.
enum class TVersion { Keine, V090, V091, V091e };

// Recognises an LZEXE-packed MZ program by the loader's code at its start of execution (CS:IP),
// which survives a removed or altered signature, else by "LZ09"/"LZ91" at offset 0x1C.
TVersion Erkennen(const uint8_t* datei, size_t laenge);

// Whether the code at the start of execution is LZEXE's loader, from the first bytes there:
// enough to tell a program that must be read whole and unpacked.
bool LaderAmStart(const uint8_t* code, size_t laenge);

// "0.90", "0.91", "0.91e"; empty for Keine.
std::string Versionstext(TVersion v);

// What a packed file holds, unpacked.
struct TInhalt {
    bool Ok = false;
    TVersion Version = TVersion::Keine;
    std::vector<uint8_t> Programm; // the plain MZ program file, whole
    std::string Fehler;            // Texte::LzexeKeinLzexe, or LzexeBeschaedigt and the reason
};

// The rebuilt file: the header with the relocation table at 0x1C, padded to a paragraph; the
// load image; then any bytes that followed the packed program's image (overlay data).
TInhalt Entpacken(const uint8_t* datei, size_t laenge);

// Whether the packed file is as LZEXE writes it, beyond what unpacking reads: the loader's
// code LZEXE's own (0.91's; no other version's code is at hand to compare with), and every
// header field that DOS or the loader uses either LZEXE's constant or what the rest of the file
// implies. Without it, what a file unpacks to says nothing of what it does when it runs.
// Empty when it is, else the reason (after Texte::LzexeBeschaedigt).
std::string WieVonLzexe(const uint8_t* datei, size_t laenge);

} // namespace Lzexe
