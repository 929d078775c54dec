#include "gesehen.h"

#include <cstring>

bool TGesehen::Finden(const uint8_t* gepackt, size_t laenge, TUrteil& urteil) const {
    for (const TEintrag* e = FErster.load(std::memory_order_acquire); e != nullptr;
         e = e->Naechster)
        if (e->Gepackt.size() == laenge && std::memcmp(e->Gepackt.data(), gepackt, laenge) == 0) {
            urteil = e->Urteil;
            return true;
        }
    return false;
}

void TGesehen::Eintragen(const uint8_t* gepackt, size_t laenge, const TUrteil& urteil) {
    TGesperrt g(FSperre);
    if (FBytes + laenge > Hoechstens)
        return;
    auto e = std::make_unique<TEintrag>();
    e->Gepackt.assign(gepackt, gepackt + laenge);
    e->Urteil = urteil;
    e->Naechster = FErster.load(std::memory_order_relaxed);
    FErster.store(e.get(), std::memory_order_release);
    FAlle.push_back(std::move(e));
    FBytes += laenge;
}
