// The lines the companion writes: one per entry, as text or as JSON, and the summary.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "taten.h"

// The version of the --json lines' fields: a field's meaning never changes within one.
inline constexpr int JsonSchema = 1;

void Ausgeben(bool json, const TErgebnis& ergebnis, std::ostream& aus);
// What happened, in the character set of aus, the names in it as they are.
std::string Ausgangstext(std::ostream& aus, const TErgebnis& ergebnis);

// The summary, counted entry by entry: a run keeps the counts, not the entries.
class TZusammenfassung {
public:
    void Zaehlen(const TErgebnis& ergebnis);
    // taten: the command does something to files (not scan), so what was not done is
    // counted.
    void Ausgeben(bool taten, std::ostream& aus) const;
    bool AllesErledigt() const { return FFehlgeschlagen == 0; }
    // How many entries the action (correct, dry-run, ...) was done to.
    int Erledigt(std::string_view aktion) const {
        const auto i = FErledigt.find(aktion);
        return i == FErledigt.end() ? 0 : i->second;
    }

private:
    void Schreiben(bool taten, std::ostream& aus) const;
    size_t FAnzahl = 0;
    std::map<TDiagnose, size_t> FDiagnosen;
    std::map<std::string, size_t, std::less<>> FErledigt; // by action
    size_t FFehlgeschlagen = 0; // the counts of a list without end may grow past 32 bits
    size_t FInArchiven = 0;     // members of archives, each counted as an entry too
    size_t FAbbilder = 0;       // disk images, of the entries counted as Archiv
    size_t FInAbbildern = 0;    // files in disk images, each counted as an entry too
};
