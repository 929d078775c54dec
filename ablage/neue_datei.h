// The new file of one write-back: the corrected program is written into it completely, beside
// the program, before any name of the user's changes.
//
// Calling sequence:
//
//   TNeueDatei neu(programm);     creates PROGRAMM.xelq-XXXXXXXX exclusively
//   neu.Datei.BlockSchreiben(…);  fills it (or GesammeltSchreiben)
//   neu.Datei.Uebernehmen(…);     the program's mode and times
//   neu.Datei.Sichern();          on the disk itself, before any name points at it
//   neu.Datei.Schliessen();
//   … checks of the caller …
//   rename neu.Name() into place, then neu.Behalten()
//   – or, when anything above fails or the caller gives up: neu.Loeschen()
//
// What each failure leaves behind, and who cleans up:
//
// - The constructor fails (EInOutError) when no name could be created: nothing exists.
// - A failure while it is filled, synced or closed leaves the incomplete file; the caller
//   deletes it with Loeschen() and reports the failure. Whatever the caller leaves, the
//   destructor deletes, without a report: the file never outlives its object unless Behalten()
//   said it is in place.
// - Loeschen() that returns false leaves the file on the disk (another program holds it): the
//   caller names it to the user (TAufraeumung::TStand::RestGeblieben); the destructor tries
//   once more.
// - A kill at any moment leaves at most this file, under a name no file of the user's has; the
//   companion's scan names such a leftover by ProgrammDerNeuenDatei and restore deletes it.
// - After Behalten() the file is the user's under its new name: nobody deletes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pause.h"
#include "untypisierte_datei.h"

// The new file's name: the program's name, ".xelq-" and eight hexadecimal digits. It is
// created only where no entry of that name exists, so it is never a file of the user's.
std::string NeuerDateiname(const std::string& programm, uint32_t zufall);
// The program a new file of that form belongs to.
std::optional<std::string> ProgrammDerNeuenDatei(const std::string& name);

// A file held for a moment by another program (a virus scanner) is let go soon: a few tries
// before giving up.
template <class F> bool MitGeduld(F&& versuch) {
    for (int mal = 0; mal < 5; ++mal) {
        if (versuch())
            return true;
        Pause(100);
    }
    return false;
}

class TNeueDatei {
public:
    // Creates the file beside the program, under a name no entry has; a name that exists is
    // someone's, and another one is tried.
    explicit TNeueDatei(const std::string& programm);
    // Deletes the file unless it was kept; quietly, as after a failure that is reported already.
    ~TNeueDatei();
    TNeueDatei(const TNeueDatei&) = delete;
    TNeueDatei& operator=(const TNeueDatei&) = delete;

    const std::string& Name() const { return FName; }
    // Deletes the file, with patience; false when it stays.
    bool Loeschen();
    // The file has been moved into place: it is no longer ours to delete.
    void Behalten() { FAngelegt = false; }

    TDatei Datei;

private:
    std::string FName;
    bool FAngelegt = false;
};
