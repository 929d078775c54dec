/*
 * Moves buffers in a circle: Merken trades a spare one for the buffer a program was read into,
 * Nehmen takes that program out, and Zurueckgeben makes its buffer a spare again.
 */
#include "vorgemerkt.h"

#include <iterator>
#include <utility>

void TVorgemerkt::Aufheben(TStromleser::TPuffer&& puffer) {
    // A buffer refused here is not moved from and stays with the caller.
    if (FFrei.size() < Vorrat && puffer.Raum() > 0 && puffer.Raum() <= VorratBis)
        FFrei.push_back(std::move(puffer));
}

void TVorgemerkt::Merken(const std::string& pfad, TStromleser& leser, const TFund& fund,
                         bool warteformGesucht) {
    TProgramm p;
    {
        TGesperrt g(FSperre);
        if (!FFrei.empty()) {
            p.Puffer = std::move(FFrei.back());
            FFrei.pop_back();
        }
    }
    if (!leser.GanzUebergeben(p.Puffer) || p.Puffer.Raum() > Hoechstens) {
        TGesperrt g(FSperre);
        Aufheben(std::move(p.Puffer));
        return;
    }
    p.Pfad = pfad;
    p.Fund = fund;
    p.WarteformGesucht = warteformGesucht;
    TGesperrt g(FSperre);
    // FBytes counts the room of kept buffers, not of spares: with 3.5 MiB kept, a new 1 MiB evicts
    // from the front until at most 3 MiB remain.
    while (FBytes + p.Puffer.Raum() > Hoechstens && !FProgramme.empty()) {
        FBytes -= FProgramme.front().Puffer.Raum();
        Aufheben(std::move(FProgramme.front().Puffer));
        FProgramme.pop_front();
    }
    FBytes += p.Puffer.Raum();
    FProgramme.push_back(std::move(p));
}

bool TVorgemerkt::Nehmen(const std::string& pfad, TProgramm& programm) {
    TGesperrt g(FSperre);
    // A backup's program lies shortly before it in the walk: looked for from the newest.
    for (auto it = FProgramme.rbegin(); it != FProgramme.rend(); ++it) {
        if (it->Pfad != pfad)
            continue;
        // Subtracted before the move takes the buffer away.
        FBytes -= it->Puffer.Raum();
        programm = std::move(*it);
        // base() lies one past the element a reverse iterator names, hence the step on.
        FProgramme.erase(std::next(it).base());
        return true;
    }
    return false;
}

void TVorgemerkt::Zurueckgeben(TStromleser::TPuffer&& puffer) {
    TGesperrt g(FSperre);
    Aufheben(std::move(puffer));
}
