// The names and outcomes of a correction: the backup name, the texts of a refused program,
// how a write-back ended and what it left behind.
#pragma once

#include <cstdint>
#include <string>

// The name the unchanged program is kept under: "_" before a final ".EXE" or ".exe" (where
// the first occurrence of that spelling ends the name), else "_" appended.
std::string Sicherungsname(const std::string& name);

// What the status line says of a program named through a symbolic link: it is refused, since
// a rename would move the link (POSIX) or its target out of its folder (Wine).
std::string Verknuepfungstext(const std::string& ziel);

// What the status line says of a program whose name the system shows otherwise than it holds
// it (under Wine a Unix name that is no UTF-8): renamed under the name shown, it would lose
// its own.
std::string NamenstextVerfaelscht(const std::string& name);

// How a write-back ended, besides its text in the status line.
enum class TRueckschreibung {
    Gesichert,          // program under the backup name, corrected program under its own
    Gespeichert,        // program not movable: corrected program under the backup name
    SicherungVorhanden, // a file of the backup name exists; nothing was touched
    Verknuepfung,       // the name is a symbolic link; nothing was touched
    NameVerfaelscht,    // the system shows the name otherwise than it holds it; nothing touched
    Geaendert,          // the program is no longer the file that was analysed; nothing touched
    Kurzgeschrieben,    // the system wrote less than asked; nothing of it stays
    NichtAbgeschlossen, // the corrected program could not be put into place
    Ersetzt,            // the corrected program replaced the program; the backup is untouched
};

// What a write-back that did not complete left on the disk, once it had put back what it
// could. The window says it in the status line; the companion reads it here.
struct TAufraeumung {
    // Where the write-back was when it stopped; the companion names the step.
    enum class TSchritt {
        Keiner,
        Anlegen,    // the new file
        Schreiben,  // the image into it
        Sichern,    // onto the disk
        Schliessen, //
        Nachlesen,  // the program, read again and compared with what the analysis read
        Umbenennen, // the program to its backup name
        Einsetzen,  // the new file to the program's name
        Speichern,  // the new file to the backup name
    } Schritt = TSchritt::Keiner;
    int Fehlercode = 0; // the system's code for a rename that failed
    enum class TStand {
        Sauber,             // the disk is as it was before the write-back
        RestGeblieben,      // the new file could not be deleted; the program is unchanged
        OriginalVerschoben, // the program lies under the backup name and could not go back
    } Stand = TStand::Sauber;
    std::string Rest;     // the file left behind
    std::string Original; // where the unchanged program is now
};
