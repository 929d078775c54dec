#include "namensliste.h"

#include <cstring>

#include "dateinamen.h"

namespace {

constexpr size_t Blockgroesse = 64 * 1024;

} // namespace

TNamensliste::TNamensliste(TLesen lesen) : FLesen(std::move(lesen)), FPuffer(Blockgroesse) {}

bool TNamensliste::Nachladen() {
    if (FAmEnde || !FFehler.empty())
        return false;
    size_t gelesen = 0;
    if (!FLesen(FPuffer.data(), FPuffer.size(), gelesen, FFehler)) {
        if (FFehler.empty())
            FFehler = "?";
        return false;
    }
    FAnfang = 0;
    FEnde = gelesen;
    FAmEnde = gelesen == 0;
    return !FAmEnde;
}

bool TNamensliste::Anfangen() {
    return FAnfang < FEnde || Nachladen() || FFehler.empty();
}

TNamensliste::TStand TNamensliste::Naechster(std::string& name) {
    name.clear();
    const size_t grenze = NamensgrenzeInBytes();
    for (;;) {
        if (FAnfang == FEnde && !Nachladen()) {
            // A name cut off by a failure is not the name it was to be; the last one of a
            // list may lack its NUL.
            if (!FFehler.empty())
                return TStand::Fehler;
            FUeberspringen = false;
            if (name.empty())
                return TStand::Ende;
            return NameZuLang(name) ? TStand::ZuLang : TStand::Name;
        }
        const char* anfang = FPuffer.data() + FAnfang;
        const size_t vorhanden = FEnde - FAnfang;
        const auto* nul = static_cast<const char*>(std::memchr(anfang, '\0', vorhanden));
        const size_t laenge = nul != nullptr ? static_cast<size_t>(nul - anfang) : vorhanden;
        FAnfang += nul != nullptr ? laenge + 1 : laenge;
        if (FUeberspringen) {
            FUeberspringen = nul == nullptr;
            continue;
        }
        if (name.size() + laenge > grenze) {
            // Said at once, not at its end, which may never come.
            name.append(anfang, grenze - name.size());
            FUeberspringen = nul == nullptr;
            return TStand::ZuLang;
        }
        name.append(anfang, laenge);
        if (nul != nullptr)
            return NameZuLang(name) ? TStand::ZuLang : TStand::Name;
    }
}
