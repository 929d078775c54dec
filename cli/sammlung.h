// The entries that the named paths stand for, one after another: a walk keeps the folders it
// is in, not the entries it has passed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ordner.h"

class TNamensliste;

// A folder a walk is in: its entries as listed when the walk went in, and the folder held open
// for them. Shared by the entries met in it, so that it stays open while any of them is still
// worked on, also after the walk has left it.
struct TOrdnerstand {
    TOrdnerInhalt Inhalt;
    TOrdnerZugang Zugang;
    // Some entry bears a name a backup may have (ending in "_", or with "_." in it): in most
    // folders none does, and nothing there is looked at for a backup.
    bool Sicherungsnamen = false;
};

struct TEintrag {
    enum class TArt {
        Datei,        // to be examined
        Verknuepfung, // met on a walk: listed, not followed
        KeineDatei,   // a device, a pipe, a socket met on a walk: listed, never read
        Ordner,       // a folder named without -r
        Unlesbar,     // could not be examined: Fehler says why
    };
    std::string Pfad;
    TArt Art = TArt::Datei;
    std::string Fehler;
    bool Genannt = false; // named on the command line, not found on a walk
    // Met on a walk: the folder it lies in, held open until the walk leaves it
    // (TOrdnerZugang::Handle(), Ungueltig where the system holds none), and where its name
    // begins in Pfad.
    TDateiOs::THandle Ordner = TDateiOs::Ungueltig;
    size_t Name = 0;
    std::shared_ptr<const TOrdnerstand> Stand = nullptr; // of that folder; none when named
};

// Files are taken as named; folders only with rekursiv, then with all their subfolders, in
// name order. Every entry a walk meets is given: links are not followed, so the walk stays
// inside the named trees; what cannot be examined is given with the system's message.
// The names of a list (liste) come after the paths, each taken as a named path.
class TSammlung {
public:
    TSammlung(const std::vector<std::string>& pfade, bool rekursiv, TNamensliste* liste = nullptr);
    // The next entry; false after the last.
    bool Naechster(TEintrag& eintrag);

private:
    struct TOrdner {
        std::string Basis; // the folder's path with its separator
        std::shared_ptr<TOrdnerstand> Stand;
        size_t Weiter = 0; // the entry that comes next
    };
    // Goes into the folder; false with an entry for a folder that cannot be read.
    bool Betreten(const std::string& ordner, TEintrag& eintrag);
    // The next named path, from the command line or the list; false after the last. A name of
    // the list that can be no path gives its entry instead (keinPfad).
    bool NaechsterGenannter(std::string& pfad, TEintrag& eintrag, bool& keinPfad);

    std::vector<std::string> FPfade;
    size_t FGenannt = 0; // the named path that comes next
    bool FRekursiv;
    TNamensliste* FListe;
    std::vector<TOrdner> FStapel; // the folders the walk is in, the innermost last
};

// How many entries the paths (and the names of a list) stand for, by a walk of its own.
size_t AnzahlEintraege(const std::vector<std::string>& pfade, bool rekursiv,
                       TNamensliste* liste = nullptr);
