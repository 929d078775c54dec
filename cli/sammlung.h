// The files that the named paths stand for.
#pragma once

#include <string>
#include <vector>

struct TEintrag {
    std::string Pfad;
    std::string Fehler; // the reason it cannot be taken, "" for a file to examine
    bool Genannt;       // named on the command line, not found on a walk
};

// Files are taken as named; folders only with rekursiv, then with all their subfolders, in
// name order. Links met on the walk are not followed, so the walk stays inside the named
// trees; folders that cannot be read are reported and the walk goes on.
std::vector<TEintrag> Sammeln(const std::vector<std::string>& pfade, bool rekursiv);
