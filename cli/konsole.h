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
// All of standard input, as bytes; false with the system's message.
bool StandardeingabeLesen(std::string& inhalt, std::string& fehler);

// The companion, once the console gave it its arguments in UTF-8.
int XelqCliStarten(const std::vector<std::string>& argumente);
