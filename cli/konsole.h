// The console the companion works in: its arguments, where it writes, and whether a person
// watches standard error (only then is a progress line shown).
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Standard output and standard error for UTF-8 texts.
std::ostream& Standardausgabe();
std::ostream& Fehlerausgabe();
// The width of the terminal on standard error, or 0 when it is no terminal.
int FehlerausgabeSpalten();
// Whether standard output is a terminal.
bool StandardausgabeAmTerminal();
// The next bytes of standard input as they come, at most groesse, waiting for at least one;
// none at its end; false with the system's message.
bool StandardeingabeLesen(char* ziel, size_t groesse, size_t& gelesen, std::string& fehler);

// The companion, once the console gave it its arguments in UTF-8.
int XelqCliStarten(const std::vector<std::string>& argumente);
