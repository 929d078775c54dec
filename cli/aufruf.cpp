#include "aufruf.h"
#include "begleiter_texte.h"
#include "dateinamen.h"
#include "engine_texte.h"
#include "takt.h"
#include "warteform.h"

#include <cstring>

namespace T = Texte::Cli;

namespace {

using B = TAufruf::TBefehl;

// Plain decimal digits, no sign, no blank, within [kleinster, groesster].
bool ZahlLesen(const std::string& text, uint64_t kleinster, uint64_t groesster, uint64_t& wert) {
    if (text.empty() || text.size() > 19 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    wert = std::stoull(text);
    return wert >= kleinster && wert <= groesster;
}

enum class TSchalter {
    Rekursiv,
    Json,
    Liste,
    Faeden,
    Probelauf,
    Entpacken,
    Divisor,
    Zaehler,
    Zyklen
};

// Every option, the commands it belongs to, and whether it takes a value.
struct TSchalterart {
    const char* Name;
    const char* Kurz;
    TSchalter Art;
    bool MitWert;
    std::initializer_list<B> Befehle;
};

const TSchalterart Schalterarten[] = {
    {"--recursive", "-r", TSchalter::Rekursiv, false, {B::Scan, B::Correct, B::Unpack, B::Restore}},
    {"--json", nullptr, TSchalter::Json, false, {B::Scan, B::Correct, B::Unpack, B::Restore}},
    {"--files0-from",
     nullptr,
     TSchalter::Liste,
     true,
     {B::Scan, B::Correct, B::Unpack, B::Restore}},
    {"--threads", "-j", TSchalter::Faeden, true, {B::Scan, B::Correct, B::Unpack, B::Restore}},
    {"--dry-run", nullptr, TSchalter::Probelauf, false, {B::Correct}},
    {"--unpack", nullptr, TSchalter::Entpacken, false, {B::Correct}},
    {"--divisor", nullptr, TSchalter::Divisor, true, {B::Correct}},
    {"--count", nullptr, TSchalter::Zaehler, true, {B::Correct, B::Divisor}},
    {"--cycles", nullptr, TSchalter::Zyklen, true, {B::Correct, B::Divisor}},
};

const std::pair<const char*, B> Befehle[] = {{"scan", B::Scan},
                                             {"correct", B::Correct},
                                             {"unpack", B::Unpack},
                                             {"restore", B::Restore},
                                             {"divisor", B::Divisor}};

} // namespace

const char* Befehlsname(B befehl) {
    for (const auto& [name, art] : Befehle)
        if (art == befehl)
            return name;
    return "";
}

std::vector<TOption> OptionenVon(B befehl) {
    std::vector<TOption> optionen;
    for (const TSchalterart& s : Schalterarten)
        for (B b : s.Befehle)
            if (b == befehl)
                optionen.push_back({s.Name, s.Kurz, s.MitWert});
    return optionen;
}

namespace {

// "correct", "scan und correct", "scan, correct, unpack und restore".
std::string Aufzaehlung(std::initializer_list<B> befehle) {
    std::string text;
    size_t i = 0;
    for (B b : befehle) {
        if (i > 0)
            text += i + 1 == befehle.size() ? T::Und : ", ";
        text += Befehlsname(b);
        ++i;
    }
    return text;
}

// The option an argument names, as "--name", "-r", "--name=WERT" or "-jWERT"; null when none.
// mitWert: the value is in the argument, from wertAb on.
const TSchalterart* Schalterart(const std::string& a, bool& mitWert, size_t& wertAb) {
    for (const TSchalterart& s : Schalterarten) {
        const size_t n = std::strlen(s.Name);
        const size_t k = s.Kurz != nullptr ? std::strlen(s.Kurz) : 0;
        mitWert = false;
        if (s.MitWert && a.size() > n && a.compare(0, n, s.Name) == 0 && a[n] == '=') {
            mitWert = true;
            wertAb = n + 1;
        } else if (s.MitWert && k > 0 && a.size() > k && a.compare(0, k, s.Kurz) == 0) {
            mitWert = true;
            wertAb = k;
        }
        if (a == s.Name || (s.Kurz != nullptr && a == s.Kurz) || mitWert)
            return &s;
    }
    return nullptr;
}

bool Auskunft(const std::string& a, TAuskunft& auskunft) {
#ifdef _WIN32
    // What Windows programs answer with their help.
    if (a == "/?") {
        auskunft = TAuskunft::Hilfe;
        return true;
    }
#endif
    if (a == "--help" || a == "-h")
        auskunft = TAuskunft::Hilfe;
    else if (a == "--version" || a == "-V")
        auskunft = TAuskunft::Version;
    return auskunft != TAuskunft::Keine;
}

// Takes the option's value into the call; false with the reason.
bool Uebernehmen(TSchalter art, const std::string& wert, TAufruf& aufruf, std::string& fehler) {
    uint64_t zahl = 0;
    switch (art) {
    case TSchalter::Rekursiv:
        aufruf.Rekursiv = true;
        break;
    case TSchalter::Json:
        aufruf.Json = true;
        break;
    case TSchalter::Probelauf:
        aufruf.Probelauf = true;
        break;
    case TSchalter::Entpacken:
        aufruf.Entpacken = true;
        break;
    case TSchalter::Liste:
        if (wert.empty()) {
            fehler = T::ListeFehlt;
            return false;
        }
        aufruf.Namensliste = wert;
        break;
    case TSchalter::Faeden:
        if (!ZahlLesen(wert, 1, 1024, zahl)) {
            fehler = T::FaedenBereich;
            return false;
        }
        aufruf.Faeden = static_cast<unsigned>(zahl);
        break;
    case TSchalter::Divisor:
        if (!ZahlLesen(wert, AusgelieferterDivisor, 65535, zahl)) {
            fehler = T::DivisorBereich;
            return false;
        }
        aufruf.Divisor = static_cast<uint16_t>(zahl);
        aufruf.DivisorGenannt = true;
        break;
    case TSchalter::Zaehler:
        // Above 32 bits is what the measuring program says when its counter ran out.
        if (!ZahlLesen(wert, 0, UINT64_C(1000000000000000000), zahl)) {
            fehler = T::ZaehlerBereich;
            return false;
        }
        aufruf.Zaehler = zahl;
        break;
    case TSchalter::Zyklen:
        if (!ZahlLesen(wert, 1, UINT64_C(1000000000), zahl)) {
            fehler = T::ZyklenBereich;
            return false;
        }
        aufruf.Zyklen = zahl;
        break;
    }
    return true;
}

} // namespace

int AufrufLesen(const std::vector<std::string>& argumente, TAufruf& aufruf, std::string& fehler,
                TAuskunft& auskunft) {
    fehler.clear();
    auskunft = TAuskunft::Keine;
    if (argumente.empty()) {
        fehler = T::KeinBefehl;
        return FalscherAufruf;
    }
    size_t i = 0;
    const std::string befehl = argumente[i++];
    if (Auskunft(befehl, auskunft) || (befehl == "help" && Auskunft("--help", auskunft)))
        return Erledigt;
    bool bekannt = false;
    for (const auto& [name, art] : Befehle)
        if (befehl == name) {
            aufruf.Befehl = art;
            bekannt = true;
        }
    if (!bekannt) {
        bool egal = false;
        size_t ab = 0;
        fehler =
            (Schalterart(befehl, egal, ab) ? T::ErstDerBefehl : T::UnbekannterBefehl + befehl) +
            T::DieBefehle;
        return FalscherAufruf;
    }
    bool nurPfade = false;
    for (; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        if (!nurPfade && Auskunft(a, auskunft)) // also /? on Windows, which looks like a path
            return Erledigt;
        if (nurPfade || a.empty() || a[0] != '-' || a == "-") {
            if (aufruf.Befehl == B::Divisor) {
                fehler = T::DivisorOhnePfad + a;
                return FalscherAufruf;
            }
            // On Windows the name the system means: "PROG.EXE." is PROG.EXE, and so is its backup.
            aufruf.Pfade.push_back(GemeinterName(a));
            continue;
        }
        if (a == "--") {
            nurPfade = true;
            continue;
        }
        bool mitWert = false;
        size_t wertAb = 0;
        const TSchalterart* s = Schalterart(a, mitWert, wertAb);
        if (s == nullptr) {
            fehler = T::UnbekannterSchalter + a;
            return FalscherAufruf;
        }
        bool passt = false;
        for (B b : s->Befehle)
            passt |= b == aufruf.Befehl;
        if (!passt) {
            fehler = s->Name + std::string(T::GiltNurFuer) + Aufzaehlung(s->Befehle);
            return FalscherAufruf;
        }
        std::string wert;
        if (mitWert)
            wert = a.substr(wertAb);
        else if (s->MitWert)
            wert = ++i < argumente.size() ? argumente[i] : "";
        if (!Uebernehmen(s->Art, wert, aufruf, fehler))
            return FalscherAufruf;
    }
    if (aufruf.Befehl == B::Divisor) {
        if (aufruf.Zaehler.has_value() == aufruf.Zyklen.has_value()) {
            fehler = T::DivisorWoher;
            return FalscherAufruf;
        }
        return Erledigt;
    }
    if (aufruf.Befehl == B::Correct) {
        if (int{aufruf.DivisorGenannt} + aufruf.Zaehler.has_value() + aufruf.Zyklen.has_value() >
            1) {
            fehler = T::NurEinesVon;
            return FalscherAufruf;
        }
        if (!aufruf.DivisorGenannt && Faktor(aufruf) == 0) {
            fehler = T::KeinFaktor;
            return FalscherAufruf;
        }
    }
    if (aufruf.Pfade.empty() && !aufruf.Namensliste) {
        fehler = T::KeinPfad;
        return FalscherAufruf;
    }
    return Erledigt;
}

uint16_t Faktor(const TAufruf& aufruf) {
    if (aufruf.Zaehler)
        return RatschlagFuerZaehler(*aufruf.Zaehler).Faktor;
    if (aufruf.Zyklen)
        return RatschlagFuerZaehler(ZaehlerFuerZyklen(*aufruf.Zyklen)).Faktor;
    return Warten::StandardFaktor;
}
