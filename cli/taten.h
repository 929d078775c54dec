// What the companion does with one program: correct it (or only say what a correction would
// do), unpack it, or undo a correction. Every change goes through the window's write-back.
#pragma once

#include <string>

#include "befund.h"

struct TAufruf;
struct TProgrammBild;
struct TLeser;

struct TErgebnis {
    TBefund Befund;
    const char* Aktion = "scan"; // scan, skip, correct, dry-run, unpack, restore
    std::string Ausgang;         // what happened, as the user reads it
    bool Fehlgeschlagen = false;
};

TErgebnis Scannen(TBefund&& befund);
// correct, and correct --dry-run.
// Both take the bytes from the reading that made the befund.
TErgebnis Korrigieren(const TAufruf& aufruf, const TBefund& befund, TLeser& leser,
                      TProgrammBild& bild);
TErgebnis Entpacken(const TBefund& befund, TLeser& leser, TProgrammBild& bild);
// restore, for a program (the befund is of the program, or of its backup when it is gone).
TErgebnis Wiederherstellen(const std::string& programm, const TBefund& befund, bool genannt,
                           TLeser& leser);
