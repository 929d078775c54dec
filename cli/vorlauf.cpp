#include "vorlauf.h"

#include <algorithm>
#include <atomic>

#include "faeden.h"
#include "gesehen.h"
#include "vorgemerkt.h"

// The slots form a ring in the walk's order. The walk's thread fills the next free slot with
// the next entry; the workers take the filled ones in that order and do what may be done
// ahead; the program's thread waits for the oldest, and helps with the next while it is not
// done. A wake-up across processors costs tens of microseconds here, as much as the work of a
// small file, and it costs the thread that wakes as well: slots go back to the walk in
// batches, nobody sleeps while there is work, and a worker that found none for a while sleeps
// until the walk has filled more slots than those awake take (where the walk sets the pace,
// as on a tree of small files, the walk then never stops to wake one for every entry).
struct TVorlauf::TInnen {
    TSammlung& Sammlung;
    TVorarbeit Vorarbeit;
    std::vector<std::unique_ptr<TPlatz>> Plaetze;
    // The readers: one per slot, or where only results are made ahead, one per thread (the
    // program's first).
    std::vector<std::unique_ptr<TLeser>> Leser;
    // The programs kept for their backups, where only results are made ahead: shared by the
    // readers, since a program and its backup may be judged in two threads.
    std::unique_ptr<TVorgemerkt> Vorgemerkt;
    // What the packed programs unpacked to, where only results are made ahead: shared, so that
    // each is unpacked once, not once in every thread.
    std::unique_ptr<TGesehen> Gesehen;
    bool NurErgebnisse = false;
    bool Nebenher = false; // threads work ahead
    // The walk's side.
    TZaehler Frei;
    std::atomic<size_t> Gefuellt{0}; // slots filled so far, for the workers to take
    // The workers' side, changed under Sperre.
    TSperre Sperre;
    std::atomic<size_t> Genommen{0};   // slots taken so far; read without the lock as a hint
    std::atomic<bool> Schluss{false};  // the end's slot was taken
    std::vector<TZaehler*> Schlafend;  // the workers asleep, each on its own Wecker
    std::atomic<size_t> Schlafende{0}; // how many, read without the lock
    std::vector<std::unique_ptr<TZaehler>> Wecker; // one per worker
    size_t Arbeitende = 0;                         // the workers
    std::vector<std::unique_ptr<TZaehler>> Fertig; // one per slot
    // The program's side.
    size_t Naechster = 0; // the slot whose turn comes
    unsigned Offen = 0;   // slots given back, not yet told to the walk
    bool Vorbei = false;
    // Last, so that they end first, while everything they use is still there.
    std::unique_ptr<TFaden> Gang;
    std::vector<std::unique_ptr<TFaden>> Arbeiter;

    // How often a thread that found no work looks again before it sleeps: some tens of
    // microseconds, in which the walk fills the next slot.
    static constexpr unsigned Geduld = 2000;

    TInnen(TSammlung& sammlung, size_t plaetze, TVorarbeit vorarbeit)
        : Sammlung(sammlung), Vorarbeit(std::move(vorarbeit)),
          Frei(static_cast<unsigned>(plaetze)) {}

    TPlatz& Platz(size_t nummer) { return *Plaetze[nummer % Plaetze.size()]; }

    // One asleep woken, where the walk has filled more slots than those awake take, or all
    // sleep. A worker tells that it sleeps before it looks for work a last time, and the walk
    // fills a slot before it looks who sleeps: one of the two sees the other.
    void Wecken() {
        const size_t schlafend = Schlafende.load();
        if (schlafend == 0 || (schlafend < Arbeitende && Gefuellt.load() - Genommen.load() < 2))
            return;
        TZaehler* wecker = nullptr;
        {
            TGesperrt g(Sperre);
            if (Schlafend.empty())
                return;
            wecker = Schlafend.back();
            Schlafend.pop_back();
            Schlafende.store(Schlafend.size());
        }
        wecker->Geben();
    }

    // Every one asleep woken, once the end's slot is taken. Under Sperre.
    void AlleWecken() {
        for (TZaehler* wecker : Schlafend)
            wecker->Geben();
        Schlafend.clear();
        Schlafende.store(0);
    }

    // The walk: every entry into the next free slot, then one slot for the end.
    void Gehen() {
        for (bool weiter = true; weiter;) {
            Frei.Warten();
            TPlatz& p = Platz(Gefuellt.load());
            p.Urteil.reset();
            p.Ergebnis.reset();
            p.Fehler = nullptr;
            try {
                weiter = Sammlung.Naechster(p.Eintrag);
            } catch (...) {
                p.Fehler = std::current_exception();
                weiter = false;
            }
            p.Ende = !weiter;
            Gefuellt.fetch_add(1);
            Wecken();
        }
    }

    enum class TNahme { Genommen, Keine, Vorbei };
    // The next filled slot, taken: none while the walk has filled no more, Vorbei once the
    // end's slot was taken.
    TNahme Nehmen(size_t& nummer, bool& ende) {
        if (Genommen.load(std::memory_order_relaxed) == Gefuellt.load())
            return Schluss.load() ? TNahme::Vorbei : TNahme::Keine;
        TGesperrt g(Sperre);
        if (Schluss.load())
            return TNahme::Vorbei;
        if (Genommen.load() == Gefuellt.load())
            return TNahme::Keine;
        nummer = Genommen.fetch_add(1);
        ende = Platz(nummer).Ende;
        if (ende) {
            Schluss.store(true);
            AlleWecken();
        }
        return TNahme::Genommen;
    }

    // The work of the slot taken; the end's slot comes as it is.
    void Tun(TLeser* eigener, size_t nummer, bool ende) {
        TPlatz& p = Platz(nummer);
        if (!ende) {
            TLeser* const vorher = p.Leser;
            if (eigener != nullptr)
                p.Leser = eigener;
            try {
                Vorarbeit(p);
                p.Leser = vorher;
            } catch (...) {
                p.Leser = vorher;
                p.Urteil.reset();
                p.Ergebnis.reset();
                p.Fehler = std::current_exception();
            }
        }
        Fertig[nummer % Plaetze.size()]->Geben();
    }

    // Asleep on wecker until the walk wakes it, unless there is work or an end by now.
    void Schlafen(TZaehler& wecker) {
        {
            TGesperrt g(Sperre);
            Schlafend.push_back(&wecker);
            Schlafende.store(Schlafend.size());
            if (Schluss.load() || Genommen.load() != Gefuellt.load()) {
                Schlafend.pop_back();
                Schlafende.store(Schlafend.size());
                return;
            }
        }
        wecker.Warten();
    }

    void Arbeiten(TLeser* eigener, TZaehler& wecker) {
        for (unsigned leer = 0;;) {
            size_t nummer = 0;
            bool ende = false;
            switch (Nehmen(nummer, ende)) {
            case TNahme::Vorbei:
                return;
            case TNahme::Genommen:
                Tun(eigener, nummer, ende);
                if (ende)
                    return;
                leer = 0;
                continue;
            case TNahme::Keine:
                break;
            }
            if (++leer < Geduld) {
                Verschnaufen();
                continue;
            }
            leer = 0;
            Schlafen(wecker);
        }
    }

    void Zuruecklegen() {
        if (Offen > 0)
            Frei.Geben(Offen);
        Offen = 0;
    }

    // Until the slot whose turn it is, is done: helping while there is work, then waiting. The
    // slot is done by a worker where not by this thread: the walk wakes one when it has filled
    // a slot while all of them sleep.
    void Abwarten() {
        TZaehler& fertig = *Fertig[Naechster % Plaetze.size()];
        for (unsigned leer = 0; !fertig.Versuchen();) {
            size_t nummer = 0;
            bool ende = false;
            if (Nehmen(nummer, ende) == TNahme::Genommen) {
                Tun(NurErgebnisse ? Leser.front().get() : nullptr, nummer, ende);
                leer = 0;
                continue;
            }
            if (++leer < Geduld) {
                Verschnaufen();
                continue;
            }
            Zuruecklegen();
            fertig.Warten();
            return;
        }
    }
};

TVorlauf::TVorlauf(TSammlung& sammlung, unsigned faeden, bool korrigieren,
                   TStromleser::TKennung kennung, bool nurErgebnisse, TVorarbeit vorarbeit) {
    // Enough slots that the workers find entries while the program's thread writes, or while
    // one of them unpacks a large program; a result alone is small. Each slot may hold its
    // folder open: at most 256, well below the files a process may hold open.
    const size_t plaetze =
        faeden <= 1 ? 1
                    : std::min<size_t>((nurErgebnisse ? 64 : 8) * static_cast<size_t>(faeden), 256);
    FInnen = std::make_unique<TInnen>(sammlung, plaetze, std::move(vorarbeit));
    TInnen& i = *FInnen;
    i.NurErgebnisse = nurErgebnisse && faeden > 1;
    const size_t leser = i.NurErgebnisse ? faeden : plaetze;
    if (nurErgebnisse) {
        i.Vorgemerkt = std::make_unique<TVorgemerkt>();
        // A scan unpacks nothing it writes: the same packed bytes are judged once.
        i.Gesehen = std::make_unique<TGesehen>();
    }
    for (size_t k = 0; k < leser; ++k) {
        i.Leser.push_back(std::make_unique<TLeser>(korrigieren, kennung));
        i.Leser.back()->Gesehen = i.Gesehen.get();
        i.Leser.back()->Vorgemerkt = i.Vorgemerkt.get();
    }
    for (size_t k = 0; k < plaetze; ++k) {
        i.Plaetze.push_back(std::make_unique<TPlatz>());
        i.Plaetze.back()->Leser = i.Leser[i.NurErgebnisse ? 0 : k].get();
        i.Fertig.push_back(std::make_unique<TZaehler>());
    }
    if (faeden <= 1)
        return;
    i.Nebenher = true;
    i.Arbeitende = faeden - 1;
    // The program's thread works too, between its results.
    for (unsigned k = 1; k < faeden; ++k) {
        TLeser* eigener = i.NurErgebnisse ? i.Leser[k].get() : nullptr;
        i.Wecker.push_back(std::make_unique<TZaehler>());
        TZaehler* wecker = i.Wecker.back().get();
        i.Arbeiter.push_back(
            std::make_unique<TFaden>([&i, eigener, wecker] { i.Arbeiten(eigener, *wecker); }));
    }
    i.Gang = std::make_unique<TFaden>([&i] { i.Gehen(); });
}

TVorlauf::~TVorlauf() {
    TInnen& i = *FInnen;
    if (!i.Nebenher)
        return;
    // Taken to the end, so that the walk and the workers stop: what is left is not looked at.
    while (!i.Vorbei) {
        try {
            if (TPlatz* p = Naechster())
                Zurueckgeben(p);
        } catch (...) {
            Zurueckgeben(nullptr);
        }
    }
    i.Zuruecklegen();
    i.Gang.reset();
    i.Arbeiter.clear();
}

TPlatz* TVorlauf::Naechster() {
    TInnen& i = *FInnen;
    if (i.Vorbei)
        return nullptr;
    TPlatz& p = i.Platz(i.Naechster);
    if (!i.Nebenher) {
        p.Urteil.reset();
        p.Ergebnis.reset();
        p.Ende = !i.Sammlung.Naechster(p.Eintrag);
    } else {
        i.Abwarten();
    }
    ++i.Naechster;
    if (p.Fehler) {
        i.Vorbei = p.Ende;
        const std::exception_ptr fehler = p.Fehler;
        p.Fehler = nullptr;
        std::rethrow_exception(fehler);
    }
    if (p.Ende) {
        i.Vorbei = true;
        return nullptr;
    }
    return &p;
}

void TVorlauf::Zurueckgeben(TPlatz* platz) {
    (void)platz;
    TInnen& i = *FInnen;
    if (!i.Nebenher)
        return;
    // In batches of a quarter of the window: the walk then fills them in one go.
    if (++i.Offen >= i.Plaetze.size() / 4)
        i.Zuruecklegen();
}

unsigned StandardFaeden() {
    return Prozessoren();
}
