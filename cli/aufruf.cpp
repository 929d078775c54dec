#include "aufruf.h"
#include "begleiter_texte.h"
#include "engine_texte.h"

#include <cstring>

namespace T = Texte::Cli;

namespace {

// Plain decimal digits, no sign, no blank, within [kleinster, groesster].
bool ZahlLesen(const std::string& text, uint64_t kleinster, uint64_t groesster, uint64_t& wert) {
    if (text.empty() || text.size() > 19 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    wert = std::stoull(text);
    return wert >= kleinster && wert <= groesster;
}

// The value of an option, as "--name WERT" or "--name=WERT".
bool Wert(const std::vector<std::string>& argumente, size_t& i, const char* name,
          std::string& wert) {
    const std::string& a = argumente[i];
    const size_t n = std::strlen(name);
    if (a == name) {
        wert = ++i < argumente.size() ? argumente[i] : "";
        return true;
    }
    if (a.size() > n && a.compare(0, n, name) == 0 && a[n] == '=') {
        wert = a.substr(n + 1);
        return true;
    }
    return false;
}

} // namespace

int AufrufLesen(const std::vector<std::string>& argumente, TAufruf& aufruf, std::string& fehler) {
    using B = TAufruf::TBefehl;
    fehler.clear();
    if (argumente.empty()) {
        fehler = T::KeinPfad;
        return FalscherAufruf;
    }
    size_t i = 0;
    const std::string befehl = argumente[i++];
    if (befehl == "--help" || befehl == "-h" || befehl == "help")
        return FalscherAufruf;
    const std::pair<const char*, B> befehle[] = {{"scan", B::Scan},
                                                 {"correct", B::Correct},
                                                 {"unpack", B::Unpack},
                                                 {"restore", B::Restore},
                                                 {"divisor", B::Divisor}};
    bool bekannt = false;
    for (const auto& [name, art] : befehle)
        if (befehl == name) {
            aufruf.Befehl = art;
            bekannt = true;
        }
    if (!bekannt) {
        fehler = T::UnbekannterBefehl + befehl;
        return FalscherAufruf;
    }
    bool nurPfade = false;
    for (; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        std::string wert;
        uint64_t zahl = 0;
        if (nurPfade || a.empty() || a[0] != '-') {
            if (aufruf.Befehl == B::Divisor) {
                fehler = T::UnbekannterBefehl + a;
                return FalscherAufruf;
            }
            aufruf.Pfade.push_back(a);
        } else if (a == "--") {
            nurPfade = true;
        } else if (a == "--help" || a == "-h") {
            return FalscherAufruf;
        } else if (aufruf.Befehl == B::Divisor && Wert(argumente, i, "--count", wert)) {
            // Above 32 bits is what the measuring program says when its counter ran out.
            if (!ZahlLesen(wert, 0, UINT64_C(1000000000000000000), zahl)) {
                fehler = T::ZaehlerBereich;
                return FalscherAufruf;
            }
            aufruf.Zaehler = zahl;
        } else if (aufruf.Befehl == B::Divisor && Wert(argumente, i, "--cycles", wert)) {
            if (!ZahlLesen(wert, 1, UINT64_C(1000000000), zahl)) {
                fehler = T::ZyklenBereich;
                return FalscherAufruf;
            }
            aufruf.Zyklen = zahl;
        } else if (aufruf.Befehl == B::Divisor) {
            fehler = T::UnbekannterBefehl + a;
            return FalscherAufruf;
        } else if (a == "-r" || a == "--recursive") {
            aufruf.Rekursiv = true;
        } else if (a == "--json") {
            aufruf.Json = true;
        } else if (aufruf.Befehl == B::Correct && a == "--dry-run") {
            aufruf.Probelauf = true;
        } else if (aufruf.Befehl == B::Correct && a == "--unpack") {
            aufruf.Entpacken = true;
        } else if (aufruf.Befehl == B::Correct && Wert(argumente, i, "--divisor", wert)) {
            if (!ZahlLesen(wert, 55, 65535, zahl)) {
                fehler = T::DivisorBereich;
                return FalscherAufruf;
            }
            aufruf.Divisor = static_cast<uint16_t>(zahl);
        } else {
            fehler = T::UnbekannterBefehl + a;
            return FalscherAufruf;
        }
    }
    if (aufruf.Befehl == B::Divisor) {
        if (aufruf.Zaehler.has_value() == aufruf.Zyklen.has_value()) {
            fehler = T::DivisorWoher;
            return FalscherAufruf;
        }
        return Erledigt;
    }
    if (aufruf.Pfade.empty()) {
        fehler = T::KeinPfad;
        return FalscherAufruf;
    }
    return Erledigt;
}
