// The walk worked ahead: threads read and judge the entries that come next while the
// program's own thread takes the results in the walk's order and does what writes. Every slot
// of the window ahead has its own readers, which hold its entry's bytes until the slot is
// given back.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sammlung.h"
#include "taten.h"
#include "urteil.h"

struct TPlatz {
    TEintrag Eintrag;
    // The readers the entry is read with: the slot's own, which hold its bytes until it is
    // given back; where only results are made ahead, the thread's that works on it.
    TLeser* Leser = nullptr;
    // What was done ahead (by Vorarbeit): nothing, the urteil, or the whole result.
    std::optional<TUrteil> Urteil;
    std::optional<TErgebnis> Ergebnis;
    // What the work ahead raised, raised again where the entry's turn comes.
    std::exception_ptr Fehler;
    bool Ende = false; // after the last entry
};

class TVorlauf {
public:
    // Vorarbeit: what may be done ahead for an entry, in another thread; it reads only, and
    // never the files that results before it may still change. Readers are made as
    // TLeser(korrigieren, kennung). nurErgebnisse: the work ahead makes each file's whole
    // result, so that a slot needs no readers of its own, and the window ahead may be wide.
    // With one thread nothing runs ahead: each entry is given as the walk meets it.
    using TVorarbeit = std::function<void(TPlatz&)>;
    TVorlauf(TSammlung& sammlung, unsigned faeden, bool korrigieren, TStromleser::TKennung kennung,
             bool nurErgebnisse, TVorarbeit vorarbeit);
    ~TVorlauf();
    TVorlauf(const TVorlauf&) = delete;
    TVorlauf& operator=(const TVorlauf&) = delete;

    // The next entry in the walk's order, with what was done ahead; null after the last.
    TPlatz* Naechster();
    // The slot's entry is done: its readers may take another.
    void Zurueckgeben(TPlatz* platz);

    struct TInnen;

private:
    std::unique_ptr<TInnen> FInnen;
};

// How many threads work ahead by default: as many as the processors the process may use.
unsigned StandardFaeden();
