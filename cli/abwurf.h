// Started from Explorer: by a double click, or with files and folders dropped on the program.
// Its console is its own and closes when it ends, so the companion asks before it changes
// anything and waits for a key before it ends.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TKonsole;

// Whether a start is Explorer's: the program is alone on its console, and what it was given is
// no command (Explorer hands over the paths of what was dropped, or nothing).
bool VomExplorer(unsigned prozesseAnDerKonsole, const std::vector<std::string>& argumente);

// The answer to "Korrigieren? (J/N)": true for J, false for N (and for Escape), nothing for
// another key.
std::optional<bool> Antwort(int taste);

// The key the user presses next; -1 when none can be read any more.
using TTaste = std::function<int()>;

// The dialogue: with nothing dropped the help; else a scan of the paths (folders as with -r),
// the question when something can be corrected, the correction as a plain correct makes it
// on J, and at the end the wait for a key. Returns the exit code of the scan or correction.
int Abwurf(const std::vector<std::string>& pfade, const TKonsole& konsole, const TTaste& taste);
