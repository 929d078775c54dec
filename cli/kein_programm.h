// The pattern F7 D0 F7 D2 B9 is five bytes that any data may hold: a ZIP archive's stored
// member, a disk image's sectors, random bytes. Only where it lies in the code a DOS program
// loads is it the routine; anything else is told for what it is and never corrected.
#pragma once

#include <string>

#include "urteil.h"

// Makes a finding with places in bytes that are no DOS program (no MZ mark, also no NE behind
// its stub) KeinProgramm, and one in a program but outside its loaded code NichtImCode, with
// the container the bytes are where their content tells it. Packed programs are left as they
// are: their visible bytes are no code in any case.
void ProgrammPruefen(TUrteil& urteil, TLeser& leser);
// The whole bytes of the file the finding was just made of: the reading's, or, for a file it
// did not keep, read once more. False where they are not to be had.
bool GanzeBytes(const TUrteil& urteil, TLeser& leser, const uint8_t*& daten, size_t& laenge);
// The same for bytes in memory (a member of an archive).
void ProgrammPruefen(TUrteil& urteil, const uint8_t* daten, size_t laenge);

// A js-dos bundle is a ZIP whose emulator settings lie in this member.
inline constexpr const char* JsdosEinstellungen = ".jsdos/dosbox.conf";

// The container by its content (a ZIP archive, a js-dos bundle, a FAT image), or Unbekannt.
TBehaelter BehaelterArt(const uint8_t* daten, size_t laenge);
// "ZIP-Archiv", "js-dos-Paket", ...; "" for Unbekannt.
std::string Behaeltertext(TBehaelter art);
// For scripts: zip, jsdos, floppy-image, disk-image; null for Unbekannt.
const char* BehaelterKennung(TBehaelter art);
