#include "vorgemerkt.h"

#include <utility>

void TVorgemerkt::Merken(const std::string& pfad, const uint8_t* daten, size_t laenge,
                         const TFund& fund, bool warteformGesucht) {
    if (laenge > Hoechstens)
        return;
    // Copied outside the lock, which the other threads only hold for a moment.
    TProgramm p;
    p.Pfad = pfad;
    p.Bytes.assign(daten, daten + laenge);
    p.Fund = fund;
    p.WarteformGesucht = warteformGesucht;
    TGesperrt g(FSperre);
    while (FBytes + laenge > Hoechstens && !FProgramme.empty()) {
        FBytes -= FProgramme.front().Bytes.size();
        FProgramme.pop_front();
    }
    FProgramme.push_back(std::move(p));
    FBytes += laenge;
}

bool TVorgemerkt::Nehmen(const std::string& pfad, TProgramm& programm) {
    TGesperrt g(FSperre);
    // A backup's program lies shortly before it in the walk: looked for from the newest.
    for (auto it = FProgramme.rbegin(); it != FProgramme.rend(); ++it) {
        if (it->Pfad != pfad)
            continue;
        FBytes -= it->Bytes.size();
        programm = std::move(*it);
        FProgramme.erase(std::next(it).base());
        return true;
    }
    return false;
}
