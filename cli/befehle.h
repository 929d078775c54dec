// The companion's commands over whole collections of programs: scan, correct, unpack,
// restore, and the advice on the divisor a machine needs.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "aufruf.h"
#include "namensliste.h"

class TFortschritt;
class TZusammenfassung;

// Runs the command over every entry; one line per entry on aus, the summary too (not with
// --json), the progress line while an entry is worked on, and every entry that could not be
// read, corrected, unpacked or restored once more on fehler. liste gives the entries named
// besides the paths (a --files0-from list), taken as they come.
int Ausfuehren(const TAufruf& aufruf, TNamensliste* liste, std::ostream& aus, std::ostream& fehler,
               TFortschritt& fortschritt, TZusammenfassung* zaehlung = nullptr);

// What the console gives the companion besides its arguments.
struct TKonsole {
    std::ostream& Aus;
    std::ostream& Fehler;
    // The width of the terminal on Fehler, for the progress line; 0 when it is no terminal.
    int FortschrittSpalten = 0;
    // Aus is a terminal as well: the progress line must make way for each result line.
    bool AusgabeAmTerminal = true;
    // Reads standard input as it comes (TNamensliste::TLesen).
    TNamensliste::TLesen EingabeLesen;
};

// The whole program: reads the command line and runs it.
int XelqCli(const std::vector<std::string>& argumente, const TKonsole& konsole);
// The same with an empty standard input and no progress line unless fortschrittSpalten.
int XelqCli(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler,
            int fortschrittSpalten);
