#include "dateischicht.h"

#include "systemschicht.h"

namespace {

TDateiOs* Vorgesetzt = nullptr;

} // namespace

TDateiOs& SystemDateiOs() {
    static TSystemDateiOs system;
    return system;
}

TDateiOs& DateiOs() {
    return Vorgesetzt != nullptr ? *Vorgesetzt : SystemDateiOs();
}

void DateiOsSetzen(TDateiOs* schicht) {
    Vorgesetzt = schicht;
}
