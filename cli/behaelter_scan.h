// ZIP archives in a collection, told by their content whatever their name (.ZIP, .jsdos, ...):
// each member judged in memory as a file is, under the archive's path, "::" and its name.
#pragma once

#include <vector>

#include "urteil.h"
#include "zip.h"

// Between an archive's path and a member's name. ':' is in no Windows and no DOS name, so the
// two cannot run into each other there; the member's name keeps the ZIP's own '/', as unzip -l
// shows it.
inline constexpr const char* MitgliedTrenner = "::";

// Bytes taken out of a container (a member of an archive, a file in a disk image), judged as
// Untersuchen judges a file: the places, the packer's mark, an LZEXE program unpacked, bytes
// that are no program.
TUrteil InhaltBeurteilen(const std::string& pfad, const std::vector<uint8_t>& bytes);

// A ZIP archive (one that begins with a local header, or one behind an MZ program, which
// extracts itself): its finding gets its members' findings, in the order of its directory, an
// inner archive's members behind it; deeper archives are named, not opened. A plain archive
// becomes Archiv, or NichtLesbar with the reason the archive is refused; a self-extracting one
// keeps its own finding as a program. Backups, copies and unread entries stay as they are.
void ArchivUntersuchen(TUrteil& urteil, TLeser& leser);

// A folder's entry of an archive: it holds no file to judge.
bool Ordnereintrag(const Zip::TMitglied& mitglied);
// A member that correct would correct, with --unpack for an LZEXE one.
bool Korrigierbar(const TUrteil& mitglied);
