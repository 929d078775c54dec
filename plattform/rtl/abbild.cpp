#include "abbild.h"

void TAbbild::Setzen(void* anfang, size_t laenge, size_t versatz, const volatile int* gekuerzt,
                     TFreigabe freigabe) {
    Freigeben();
    FAnfang = anfang;
    FLaenge = laenge;
    FVersatz = versatz;
    FGekuerzt = gekuerzt;
    FFreigabe = freigabe;
}

void TAbbild::Freigeben() noexcept {
    if (FAnfang != nullptr && FFreigabe != nullptr)
        FFreigabe(FAnfang, FLaenge);
    FAnfang = nullptr;
    FLaenge = 0;
    FVersatz = 0;
    FGekuerzt = nullptr;
    FFreigabe = nullptr;
}
