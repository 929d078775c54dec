// What the companion finds out about one program file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TProgrammBild;

enum class TDiagnose {
    Anfaellig,   // one place, divisor 55 followed by DIV CX: overflows on fast machines
    Korrigiert,  // that form with another divisor
    AndereForm,  // the pattern without DIV CX behind it
    Gepackt,     // the mark of an executable packer: the visible bytes are no code
    Mehrdeutig,  // several places
    OhneRoutine, // no place
    NichtLesbar, // the file could not be read
    Sicherung,   // the backup of another program in the same folder
};

struct TBefund {
    std::string Pfad;
    TDiagnose Diagnose = TDiagnose::NichtLesbar;
    std::optional<int64_t> Groesse;
    std::optional<int32_t> Stellen;
    std::optional<int64_t> ErsteStelle;
    std::optional<int32_t> Divisor;
    std::string Urteil; // the window's verdict, or the system's message
    std::string Packer;
    std::string Programm; // for a backup: the program it belongs to
};

// Reads and searches the file with the window's engine and diagnoses it.
TBefund Untersuchen(const std::string& pfad, TProgrammBild& bild);

// The packer whose mark the image carries, or "" for none.
std::string Packer(const TProgrammBild& bild);

// The program whose backup this file is, when that program exists.
std::optional<std::string> GesichertesProgramm(const std::string& pfad);

// The diagnosis as the user reads it, and as scripts read it.
std::string Diagnosetext(const TBefund& befund);
const char* DiagnoseKennung(TDiagnose diagnose);
