// What the companion does with one program: correct it (or only say what a correction would
// do), unpack it, or undo a correction. Every change goes through the window's write-back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "befund.h"

struct TAufruf;
struct TProgrammBild;
struct TLeser;

struct TErgebnis {
    TBefund Befund;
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
    // The results of the files inside a container that the command changed (a disk image's
    // programs), each a line of its own after this one, which counts through them.
    std::vector<TErgebnis> Teile = {};
};

// The result as scripts read it: scanned, corrected, would-correct, corrected-copy, unpacked,
// restored, cleaned-up, unchanged, skipped, failed.
const char* Resultat(const TErgebnis& ergebnis);

TErgebnis Scannen(TBefund&& befund);
// correct, and correct --dry-run.
// Both take the bytes from the reading that made the befund.
TErgebnis Korrigieren(const TAufruf& aufruf, const TBefund& befund, TLeser& leser,
                      TProgrammBild& bild);
TErgebnis EntpacktSchreiben(const TBefund& befund, TLeser& leser, TProgrammBild& bild);
// restore, for a program (the befund is of the program, or of its backup when it is gone).
TErgebnis Wiederherstellen(const std::string& programm, const TBefund& befund, bool genannt,
                           TLeser& leser);
