// The companion's commands over whole collections of programs: scan, correct, unpack,
// restore, and the advice on the divisor a machine needs.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "aufruf.h"

class TFortschritt;

// Runs the command over every entry; one line per entry on aus, the summary too (not with
// --json), and the progress line while an entry is worked on.
int Ausfuehren(const TAufruf& aufruf, std::ostream& aus, TFortschritt& fortschritt);

// The whole program: reads the command line and runs it. A progress line goes to fehler when
// fortschrittSpalten, the width of the terminal there, is not 0.
int XelqCli(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler,
            int fortschrittSpalten);
