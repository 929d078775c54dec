// What the companion does with one program: correct it (or only say what a correction would
// do), unpack it, or undo a correction. Every change goes through the window's write-back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "urteil.h"

struct TAufruf;
struct TProgrammBild;
struct TLeser;

struct TErgebnis {
    TUrteil Urteil;
    const char* Aktion = "scan"; // scan, skip, correct, dry-run, unpack, restore
    std::string Ausgang;         // what happened, as the user reads it
    bool Fehlgeschlagen = false;
    // For scripts, where the action alone does not tell it: "unchanged", "cleaned-up",
    // "corrected-copy"; null for what the action and Fehlgeschlagen say (Resultat()).
    const char* Besonders = nullptr;
    // What a correction wrote, or with --dry-run would write: the divisor, the wait form as
    // scan would name it afterwards, the exact form's factor (0: none).
    uint16_t NeuerDivisor = 0;
    const char* NeueWarteform = nullptr;
    uint16_t NeuerFaktor = 0;
    // Of an archive that a command wrote or would write: what became of each member, in the
    // order of its directory, each a line of its own.
    std::vector<TErgebnis> Mitglieder = {};
};

// The result as scripts read it: scanned, corrected, would-correct, corrected-copy, unpacked,
// restored, cleaned-up, unchanged, skipped, failed.
const char* Resultat(const TErgebnis& ergebnis);

TErgebnis Scannen(TUrteil&& urteil);
// A file (or member) that the command leaves as it is: "übersprungen: " and what it is; a
// failure where it could not be read.
TErgebnis Uebersprungen(const TUrteil& urteil);
// correct, and correct --dry-run.
// Both take the bytes from the reading that made the urteil.
TErgebnis Korrigieren(const TAufruf& aufruf, const TUrteil& urteil, TLeser& leser,
                      TProgrammBild& bild);
// The correction of a program in memory (a member of an archive), planned as Korrigieren plans
// it: bytes become the corrected program (an LZEXE one unpacked first, with --unpack); with
// --dry-run they stay, and the result says what would be written.
TErgebnis ImSpeicherKorrigieren(const TAufruf& aufruf, const TUrteil& urteil,
                                std::vector<uint8_t>& bytes, TProgrammBild& bild);
// What would stop a real run on the file of e.Urteil (its name shown otherwise than held, the
// backup name taken, the folder not to be written): false with the result saying it.
bool WaereSchreibbar(TErgebnis& e);
// The image put on the disk by the window's write-back under e.Urteil.Pfad: what became of it,
// as the user reads it. erfolg is the text for the file written with its backup kept,
// gespeichert for the new one kept under the backup name.
void Zurueckschreiben(TErgebnis& e, TProgrammBild& bild, const std::string& erfolg,
                      const std::string& gespeichert);
TErgebnis EntpacktSchreiben(const TUrteil& urteil, TLeser& leser, TProgrammBild& bild);
// A container that was not written: each line of a member (or file) that was to change says
// text and counts as not done.
void MitgliederNichtGeschrieben(TErgebnis& e, const std::string& text);
// Deletes the new files a killed correction of programm left (as the walk listed them beside
// it) where unsere says they are ours, and names each deleted or left; ok false where one
// stays. A failure of the system in unsere leaves the file.
std::string NeueDateienAufraeumen(const std::string& programm, TLeser& leser, bool& ok,
                                  const std::function<bool(const std::string& neu)>& unsere);
// The file under that name is still the one compared, unchanged.
bool Unveraendert(const std::string& pfad, const TDateiKennung& kennung);
// restore, for a program (the urteil is of the program, or of its backup when it is gone).
TErgebnis Wiederherstellen(const std::string& programm, const TUrteil& urteil, bool genannt,
                           TLeser& leser);
