#include "vorlauf.h"

#include <algorithm>

#include "faeden.h"
#include "gesehen.h"
#include "vorgemerkt.h"

// The slots form a ring in the walk's order. The walk's thread fills the next free slot with
// the next entry; the workers take the filled ones in that order and do what may be done
// ahead; the program's thread waits for the oldest, and helps with the next while it is not
// done. A wake-up across processors costs tens of microseconds here, as much as the work of a
// small file: slots go back to the walk in batches, and nobody sleeps while there is work.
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
    size_t Gefuellt = 0; // slots filled so far
    // The workers' side.
    TZaehler Arbeit;
    TSperre Sperre;
    size_t Genommen = 0;                           // slots taken so far, under Sperre
    bool Schluss = false;                          // the end's slot was taken, under Sperre
    std::vector<std::unique_ptr<TZaehler>> Fertig; // one per slot
    // The program's side.
    size_t Naechster = 0; // the slot whose turn comes
    unsigned Offen = 0;   // slots given back, not yet told to the walk
    bool Vorbei = false;
    // Last, so that they end first, while everything they use is still there.
    std::unique_ptr<TFaden> Gang;
    std::vector<std::unique_ptr<TFaden>> Arbeiter;

    TInnen(TSammlung& sammlung, size_t plaetze, TVorarbeit vorarbeit)
        : Sammlung(sammlung), Vorarbeit(std::move(vorarbeit)),
          Frei(static_cast<unsigned>(plaetze)) {}

    TPlatz& Platz(size_t nummer) { return *Plaetze[nummer % Plaetze.size()]; }

    // The walk: every entry into the next free slot, then one slot for the end.
    void Gehen() {
        for (bool weiter = true; weiter;) {
            Frei.Warten();
            TPlatz& p = Platz(Gefuellt);
            p.Befund.reset();
            p.Ergebnis.reset();
            p.Fehler = nullptr;
            try {
                weiter = Sammlung.Naechster(p.Eintrag);
            } catch (...) {
                p.Fehler = std::current_exception();
                weiter = false;
            }
            p.Ende = !weiter;
            ++Gefuellt;
            Arbeit.Geben();
        }
    }

    // With a slot of Arbeit taken: the next filled slot's work. False once the end's slot is
    // taken, whose turn then comes as it is.
    bool Tun(TLeser* eigener) {
        size_t nummer = 0;
        bool ende = false;
        {
            TGesperrt g(Sperre);
            if (Schluss) {
                Arbeit.Geben(); // for the next one
                return false;
            }
            nummer = Genommen++;
            ende = Schluss = Platz(nummer).Ende;
        }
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
                p.Befund.reset();
                p.Ergebnis.reset();
                p.Fehler = std::current_exception();
            }
        }
        Fertig[nummer % Plaetze.size()]->Geben();
        if (ende)
            Arbeit.Geben(); // the next one learns of the end
        return !ende;
    }

    void Arbeiten(TLeser* eigener) {
        do
            Arbeit.Warten();
        while (Tun(eigener));
    }

    void Zuruecklegen() {
        if (Offen > 0)
            Frei.Geben(Offen);
        Offen = 0;
    }

    // Until the slot whose turn it is, is done: helping while there is work, then waiting.
    void Abwarten() {
        TZaehler& fertig = *Fertig[Naechster % Plaetze.size()];
        for (bool helfen = true; !fertig.Versuchen();) {
            if (!helfen || !Arbeit.Versuchen()) {
                Zuruecklegen();
                fertig.Warten();
                return;
            }
            helfen = Tun(NurErgebnisse ? Leser.front().get() : nullptr);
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
    // The program's thread works too, between its results.
    for (unsigned k = 1; k < faeden; ++k) {
        TLeser* eigener = i.NurErgebnisse ? i.Leser[k].get() : nullptr;
        i.Arbeiter.push_back(std::make_unique<TFaden>([&i, eigener] { i.Arbeiten(eigener); }));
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
        p.Befund.reset();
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
