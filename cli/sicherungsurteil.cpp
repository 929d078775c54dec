#include "sicherungsurteil.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "dateinamen.h"
#include "fund.h"
#include "lzexe.h"
#include "packer.h"
#include "strom.h"
#include "unterschiede.h"
#include "urteil.h"
#include "warteform.h"

namespace {

// Every position in [von, von + laenge) or in [von2, von2 + laenge2).
bool Innerhalb(const TUnterschiede& u, int64_t von, int64_t laenge, int64_t von2 = -1,
               int64_t laenge2 = 0) {
    if (u.Mehr)
        return false;
    for (const int64_t p : u.Stellen)
        if (!(p >= von && p < von + laenge) && !(p >= von2 && p < von2 + laenge2))
            return false;
    return true;
}
// At most the two bytes behind the pattern of a single place at stelle.
bool NurDivisor(const TUnterschiede& u, int64_t stelle) {
    return Innerhalb(u, stelle + 5, 2);
}
// At most the divisor of the finding's one place.
bool NurDivisor(const TUnterschiede& u, const TFund& fund) {
    return u.Keine() || (fund.Anzahl == 1 && NurDivisor(u, fund.Stelle));
}
// At most the divisor and the delay routine of the finding's wait form, the bytes the exact
// correction writes.
bool NurWarteform(const TUnterschiede& u, const TFund& fund) {
    if (u.Keine())
        return true;
    if (fund.Anzahl != 1 || !fund.Warteform || !fund.Warteform->Gefunden())
        return false;
    const Warten::TWarteform& w = *fund.Warteform;
    return Innerhalb(u, fund.Stelle + 5, 2, w.Warteroutine,
                     w.Warteroutine < 0 ? 0 : Warten::RoutineLaenge);
}

// The program inside LZEXE-packed bytes; false when they are none or cannot be unpacked.
bool Entpackt(const uint8_t* daten, size_t laenge, std::vector<uint8_t>& programm) {
    if (daten == nullptr || Lzexe::Erkennen(daten, laenge) == Lzexe::TVersion::Keine)
        return false;
    Lzexe::TInhalt e = Lzexe::Entpacken(daten, laenge);
    if (!e.Ok)
        return false;
    programm = std::move(e.Programm);
    return true;
}
// The same of the file the leser read last, when it was kept whole.
bool Entpackt(const TStromleser& leser, std::vector<uint8_t>& programm) {
    return leser.Ganz() && Entpackt(leser.GanzDaten(), leser.GanzLaenge(), programm);
}

// The backup as LZEXE-packed original: it unpacks to the program but for the divisor, which
// inside is the vulnerable 55, and it is as LZEXE wrote it, so that it runs as it unpacks.
TPaar Gepackt(const TPaarseite& programm, const TPaarseite& sicherung, std::string& grund) {
    std::vector<uint8_t> innen;
    if (!Entpackt(sicherung.Daten, sicherung.Laenge, innen))
        return TPaar::Verschieden;
    const std::string echt = Lzexe::WieVonLzexe(sicherung.Daten, sicherung.Laenge);
    if (programm.Daten == nullptr || programm.Laenge == 0)
        return TPaar::Verschieden;
    const TUnterschiede u = Vergleichen(innen, programm.Daten, programm.Laenge, false);
    if (!u.Keine()) {
        const TFund f = FundImSpeicher(innen);
        if (!f.Anfaellig() || !(NurDivisor(u, f) || NurWarteform(u, f)))
            return TPaar::Verschieden;
    }
    if (!echt.empty()) {
        grund = echt;
        return TPaar::GepacktVeraendert;
    }
    return TPaar::GepacktesOriginal;
}

// The wait form of a side whose bytes are at hand, unless it was looked for already.
void WarteformSuchen(TPaarseite& seite) {
    if (seite.Daten != nullptr && !seite.WarteformGesucht)
        seite.Fund.WarteformSuchen(seite.Daten, seite.Laenge);
    seite.WarteformGesucht = true;
}

// What the pair is, from where they differ (u) and what each side's search found.
TPaar Urteilen(const TUnterschiede& u, TPaarseite& programm, TPaarseite& sicherung,
               std::string& grund) {
    if (u.Keine())
        return TPaar::Gleich;
    if (u.Mehr)
        return sicherung.Daten != nullptr ? Gepackt(programm, sicherung, grund)
                                          : TPaar::Verschieden;
    WarteformSuchen(programm);
    // The two differ at the positions of u alone: the backup's form is mostly the program's.
    if (!sicherung.WarteformGesucht && sicherung.Daten != nullptr && programm.Daten != nullptr &&
        programm.Laenge == sicherung.Laenge) {
        sicherung.Fund.WarteformSuchen(sicherung.Daten, sicherung.Laenge, programm.Daten,
                                       programm.Fund, u.Stellen);
        sicherung.WarteformGesucht = true;
    }
    WarteformSuchen(sicherung);
    const TFund& sp = programm.Fund;
    const TFund& ss = sicherung.Fund;
    if (sp.Anzahl != 1 || ss.Anzahl != 1 || sp.Stelle != ss.Stelle)
        return TPaar::Verschieden;
    if (NurDivisor(u, sp)) {
        const bool sicherungAnfaellig = ss.Anfaellig();
        const bool programmAnfaellig = sp.Anfaellig();
        return sicherungAnfaellig && !programmAnfaellig   ? TPaar::SicherungIstOriginal
               : programmAnfaellig && !sicherungAnfaellig ? TPaar::SicherungIstKopie
                                                          : TPaar::Unklar;
    }
    // The exact form: one of the two has the delay routine as shipped, the other ours with
    // the divisor that belongs to it, in the same place, and they differ nowhere else; also
    // where the count turned out to be read elsewhere too, so that such a program goes back.
    const auto gefunden = [](const TFund& f) { return f.Warteform && f.Warteform->Gefunden(); };
    if (!gefunden(sp) || !gefunden(ss) ||
        sp.Warteform->Warteroutine != ss.Warteform->Warteroutine || !NurWarteform(u, sp))
        return TPaar::Verschieden;
    const auto unsere = [](const TFund& f) {
        return f.Warteform->Routine == Warten::TRoutine::Zeitgenau && f.Warteform->DivisorPasst();
    };
    const auto original = [](const TFund& f) {
        return f.Warteform->Routine == Warten::TRoutine::Original;
    };
    if (unsere(sp) && original(ss))
        return TPaar::SicherungIstOriginal;
    if (unsere(ss) && original(sp))
        return TPaar::SicherungIstKopie;
    return TPaar::Verschieden;
}

// One file of the pair, read once: what its search found, and its bytes where the leser kept
// them whole (else empty).
bool Lesen(const std::string& pfad, TStromleser& leser, TStromsuche& suche,
           std::vector<uint8_t>* bytes, bool& ganz) {
    ganz = false;
    if (!leser.Durchsuchen(pfad, suche) || !suche.Kennung.Gewoehnlich)
        return false;
    ganz = leser.Ganz();
    if (bytes != nullptr && ganz)
        bytes->assign(leser.GanzDaten(), leser.GanzDaten() + leser.GanzLaenge());
    return true;
}

} // namespace

bool AlsPaarseite(const uint8_t* daten, size_t laenge) {
    return daten != nullptr && laenge <= GroessteGepackteDatei &&
           (laenge < 2 || MzZeichen(daten[0], daten[1]));
}

TPaar PaarBeurteilen(TPaarseite& programm, TPaarseite& sicherung, std::string& grund) {
    const TUnterschiede u =
        Vergleichen(programm.Daten, programm.Laenge, sicherung.Daten, sicherung.Laenge);
    return Urteilen(u, programm, sicherung, grund);
}

TPaarvergleich PaarVergleichen(const std::string& programm, const std::string& sicherung,
                               TStromleser& leser) {
    TPaarvergleich v;
    // Each file is read once: the program's bytes are kept while the backup is read, and the
    // backup's stay in the leser.
    TStromsuche sp, ss;
    std::vector<uint8_t> p;
    bool programmGanz = false, sicherungGanz = false;
    const bool programmDa = Lesen(programm, leser, sp, &p, programmGanz);
    v.Programm = sp.Kennung;
    if (!programmDa)
        return v;
    const bool sicherungDa = Lesen(sicherung, leser, ss, nullptr, sicherungGanz);
    v.Sicherung = ss.Kennung;
    if (!sicherungDa)
        return v;
    TPaarseite seiteP, seiteS;
    seiteP.Fund = sp.Fund;
    seiteS.Fund = ss.Fund;
    if (programmGanz) {
        seiteP.Daten = p.data();
        seiteP.Laenge = p.size();
    }
    if (sicherungGanz) {
        seiteS.Daten = leser.GanzDaten();
        seiteS.Laenge = leser.GanzLaenge();
    }
    TUnterschiede u;
    if (programmGanz && sicherungGanz) {
        u = Vergleichen(seiteP.Daten, seiteP.Laenge, seiteS.Daten, seiteS.Laenge);
    } else {
        // Not both at hand: read side by side, the very files searched.
        TDateiKennung kp, ks;
        u = DateienVergleichen(programm, sicherung, false, kp, ks);
        if (!kp.Unveraendert(v.Programm) || !ks.Unveraendert(v.Sicherung))
            return v;
    }
    v.Art = Urteilen(u, seiteP, seiteS, v.Grund);
    return v;
}

TPaar PaarImSpeicher(const std::vector<uint8_t>& programm, const std::vector<uint8_t>& sicherung,
                     std::string& grund) {
    TPaarseite p{FundImSpeicher(programm), false, programm.data(), programm.size()};
    TPaarseite s{FundImSpeicher(sicherung), false, sicherung.data(), sicherung.size()};
    return PaarBeurteilen(p, s, grund);
}

TOriginal OriginalOhneProgramm(const std::string& datei, TStromleser& leser,
                               TDateiKennung& kennung) {
    std::string ziel;
    TStromsuche s;
    if (IstVerknuepfung(datei, ziel) || !leser.Durchsuchen(datei, s) || !s.Kennung.Gewoehnlich)
        return TOriginal::KeineDatei;
    kennung = s.Kennung;
    // The visible bytes of a packed program may hold the pattern by chance.
    s.Fund.Packer = Packer(s);
    if (s.Fund.Anfaellig())
        return TOriginal::Ja;
    std::vector<uint8_t> innen;
    if (s.Fund.Packer == "LZEXE" && Entpackt(leser, innen) &&
        Lzexe::WieVonLzexe(leser.GanzDaten(), leser.GanzLaenge()).empty() &&
        FundImSpeicher(innen).Anfaellig())
        return TOriginal::Ja;
    return TOriginal::KeinOriginal;
}

bool IstUnsereNeueDatei(const std::string& neu, const std::string& original, TStromleser& leser) {
    // Ours are never links; and Wine would delete a link's target, not the link.
    std::string ziel;
    if (IstVerknuepfung(neu, ziel))
        return false;
    TStromsuche o;
    if (!leser.Durchsuchen(original, o))
        return false;
    if (Packer(o) == "LZEXE") {
        // The new file of an unpacking: a beginning of the unpacked program.
        std::vector<uint8_t> innen;
        TStromsuche n;
        if (!Entpackt(leser, innen) || !leser.Durchsuchen(neu, n) || !leser.Ganz())
            return false;
        const TFund f = FundImSpeicher(innen);
        const TUnterschiede u = Vergleichen(innen, leser.GanzDaten(), leser.GanzLaenge(), true);
        return NurDivisor(u, f) || NurWarteform(u, f);
    }
    // The original's bytes, where they were kept whole, against the new file read once.
    const bool ganz = leser.Ganz();
    std::vector<uint8_t> v;
    if (ganz) {
        o.Fund.WarteformSuchen(leser.GanzDaten(), leser.GanzLaenge());
        v.assign(leser.GanzDaten(), leser.GanzDaten() + leser.GanzLaenge());
    }
    TUnterschiede u;
    TStromsuche n;
    if (ganz && !(leser.Durchsuchen(neu, n) && n.Kennung.Gewoehnlich))
        return false;
    if (ganz && leser.Ganz()) {
        if (n.Fund.Groesse > o.Fund.Groesse)
            return false;
        u = Vergleichen(v, leser.GanzDaten(), leser.GanzLaenge(), true);
    } else {
        TDateiKennung kv, kn;
        u = DateienVergleichen(original, neu, true, kv, kn, o.Fund.Groesse);
        if (!kn.Gewoehnlich || kn.Groesse > o.Fund.Groesse)
            return false;
    }
    return NurDivisor(u, o.Fund) || NurWarteform(u, o.Fund);
}

bool UnsereAenderung(const std::vector<uint8_t>& original, const std::vector<uint8_t>& neu) {
    const TUnterschiede u = Vergleichen(original, neu.data(), neu.size(), true);
    const TFund f = FundImSpeicher(original);
    return NurDivisor(u, f) || NurWarteform(u, f);
}
