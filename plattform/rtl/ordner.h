// Reading folders, with names as the system holds them (UTF-8 on Windows).
#pragma once

#include <string>
#include <vector>

#include "dateischicht.h"

enum class TEintragArt {
    Datei,        // an ordinary file
    Ordner,       //
    Verknuepfung, // a symbolic link, or on Windows a reparse point
    Sonstiges,    // a device, a pipe, a socket
    Unbekannt,    // the system could not tell: Fehler says why
};

// The entries of a folder, held closely: a folder of a hundred thousand files costs its names
// and little more.
class TOrdnerInhalt {
public:
    // name without the folder; fehler is the system's message for an entry that could not be
    // examined.
    void Hinzufuegen(const char* name, TEintragArt art, const std::string& fehler = "");
    size_t Anzahl() const { return FEintraege.size(); }
    const char* Name(size_t i) const { return FNamen.data() + FEintraege[i] + 1; }
    TEintragArt Art(size_t i) const { return static_cast<TEintragArt>(FNamen[FEintraege[i]]); }
    std::string Fehler(size_t i) const;
    // In the order of the names' bytes.
    void NachNamenOrdnen();
    void Leeren();

private:
    std::string FNamen;             // per entry its kind in one byte, then its name and a 0
    std::vector<size_t> FEintraege; // where each entry begins in FNamen
    std::vector<std::pair<size_t, std::string>> FFehler; // the few that have one
};

// The entries of a folder, "." and ".." left out. False with the system's message when the
// folder cannot be read.
bool OrdnerLesen(const std::string& ordner, TOrdnerInhalt& inhalt, std::string& fehler);

// A folder held open while a walk is in it, so that its entries are opened by their names in
// it (TDatei::OeffnenZumLesenIn): the system then looks up one name, not every folder of the
// path again. Where the system opens no folder so (Windows), it holds nothing, and entries are
// opened by their paths.
class TOrdnerZugang {
public:
    TOrdnerZugang() = default;
    ~TOrdnerZugang();
    TOrdnerZugang(TOrdnerZugang&& anderer) noexcept : FHandle(anderer.FHandle) {
        anderer.FHandle = TDateiOs::Ungueltig;
    }
    TOrdnerZugang& operator=(TOrdnerZugang&& anderer) noexcept;
    TOrdnerZugang(const TOrdnerZugang&) = delete;
    TOrdnerZugang& operator=(const TOrdnerZugang&) = delete;

    TDateiOs::THandle Handle() const { return FHandle; }

private:
    friend bool OrdnerLesen(const std::string&, TOrdnerInhalt&, std::string&, TOrdnerZugang&);
    TDateiOs::THandle FHandle = TDateiOs::Ungueltig;
};

// The same, with the folder held open in zugang for its entries: the folder whose entries
// these are, whatever happens to its path meanwhile.
bool OrdnerLesen(const std::string& ordner, TOrdnerInhalt& inhalt, std::string& fehler,
                 TOrdnerZugang& zugang);

bool IstOrdner(const std::string& pfad);

// The folder a path lies in ("." for a bare name), and the name in it.
std::string OrdnerVon(const std::string& pfad);
std::string NameVon(const std::string& pfad);

// 0 when files may be created, renamed and deleted in the folder, else the system's code.
// Changes nothing.
int OrdnerSchreibrecht(const std::string& ordner);

// The separator of names in a path.
extern const char Pfadtrenner;
