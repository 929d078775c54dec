#include "neue_datei.h"

#include <cctype>
#include <cstdio>
#include <random>

#include "dateinamen.h"
#include "exceptions.h"

namespace {

constexpr const char* Kennzeichen = ".xelq-";
constexpr size_t Ziffern = 8;

} // namespace

std::string NeuerDateiname(const std::string& programm, uint32_t zufall) {
    char ziffern[Ziffern + 1];
    std::snprintf(ziffern, sizeof ziffern, "%08x", static_cast<unsigned>(zufall));
    return programm + Kennzeichen + ziffern;
}

std::optional<std::string> ProgrammDerNeuenDatei(const std::string& name) {
    const size_t laenge = std::char_traits<char>::length(Kennzeichen) + Ziffern;
    if (name.size() <= laenge ||
        name.compare(name.size() - laenge, laenge - Ziffern, Kennzeichen) != 0)
        return std::nullopt;
    for (size_t i = name.size() - Ziffern; i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) ||
            std::isupper(static_cast<unsigned char>(name[i])))
            return std::nullopt;
    return name.substr(0, name.size() - laenge);
}

TNeueDatei::TNeueDatei(const std::string& programm) {
    // Made once: making it asks the system each time, for every file of a batch.
    static std::random_device zufall;
    // Creating never replaces an entry; a name that exists is someone's: take another one.
    for (int mal = 0;; ++mal) {
        FName = NeuerDateiname(programm, zufall());
        try {
            Datei.Erzeugen(FName);
            break;
        } catch (const EInOutError&) {
            if (mal == 9 || !EintragVorhanden(FName))
                throw;
        }
    }
    FAngelegt = true;
}

TNeueDatei::~TNeueDatei() {
    if (FAngelegt) {
        Datei.Verwerfen();
        DateiLoeschen(FName);
    }
}

bool TNeueDatei::Loeschen() {
    Datei.Verwerfen();
    if (!MitGeduld([&] { return DateiLoeschen(FName) || !EintragVorhanden(FName); }))
        return false;
    FAngelegt = false;
    return true;
}
