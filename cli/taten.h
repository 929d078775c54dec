// What the companion does with one program: correct it (or only say what a correction would
// do), unpack it, or undo a correction. Every change goes through the window's write-back.
#pragma once

#include <string>

#include "befund.h"

struct TAufruf;
struct TProgrammBild;
class TStromleser;

struct TErgebnis {
    TBefund Befund;
    const char* Aktion = "scan"; // scan, skip, correct, dry-run, unpack, restore
    std::string Ausgang;         // what happened, as the user reads it
    bool Fehlgeschlagen = false;
};

TErgebnis Scannen(const TBefund& befund);
// correct, and correct --dry-run.
TErgebnis Korrigieren(const TAufruf& aufruf, const TBefund& befund, TStromleser& leser,
                      TProgrammBild& bild);
TErgebnis Entpacken(const TBefund& befund, TStromleser& leser, TProgrammBild& bild);
// restore, for a program (the befund is of the program, or of its backup when it is gone).
TErgebnis Wiederherstellen(const std::string& programm, const TBefund& befund, bool genannt,
                           TStromleser& leser);
