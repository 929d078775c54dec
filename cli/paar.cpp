#include "paar.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "befund.h"
#include "dateien.h"
#include "dateisystem.h"
#include "fund.h"
#include "lzexe.h"
#include "packer.h"
#include "strom.h"
#include "warteform.h"

namespace {

constexpr int32_t Blockgroesse = 256 * 1024;

// Where two runs of bytes differ: as many positions as a correction changes, and whether
// there are more.
struct TUnterschiede {
    static constexpr int Hoechstens = 2 + Warten::RoutineLaenge;
    std::vector<int64_t> Stellen;
    bool Mehr = false;

    bool Keine() const { return Stellen.empty() && !Mehr; }
    bool Voll() const { return Mehr; }
    void Sehen(int64_t p) {
        if (static_cast<int>(Stellen.size()) < Hoechstens)
            Stellen.push_back(p);
        else
            Mehr = true;
    }
    void Vergleichen(const uint8_t* a, const uint8_t* b, size_t n, int64_t pos) {
        if (Mehr || std::memcmp(a, b, n) == 0)
            return;
        for (size_t i = 0; i < n && !Mehr; ++i)
            if (a[i] != b[i])
                Sehen(pos + static_cast<int64_t>(i));
    }
    // Every position in [von, von + laenge) or in [von2, von2 + laenge2).
    bool Innerhalb(int64_t von, int64_t laenge, int64_t von2 = -1, int64_t laenge2 = 0) const {
        if (Mehr)
            return false;
        for (const int64_t p : Stellen)
            if (!(p >= von && p < von + laenge) && !(p >= von2 && p < von2 + laenge2))
                return false;
        return true;
    }
    // At most the two bytes behind the pattern of a single place at stelle.
    bool NurDivisor(int64_t stelle) const { return Innerhalb(stelle + 5, 2); }
    // At most the divisor of the finding's one place.
    bool NurDivisor(const TFund& fund) const {
        return Keine() || (fund.Anzahl == 1 && NurDivisor(fund.Stelle));
    }
    // At most the divisor and the delay routine of the finding's wait form, the bytes the exact
    // correction writes.
    bool NurWarteform(const TFund& fund) const {
        if (Keine())
            return true;
        if (fund.Anzahl != 1 || !fund.Warteform || !fund.Warteform->Gefunden())
            return false;
        const Warten::TWarteform& w = *fund.Warteform;
        return Innerhalb(fund.Stelle + 5, 2, w.Warteroutine,
                         w.Warteroutine < 0 ? 0 : Warten::RoutineLaenge);
    }
};

// Compares the file b with the file a from where both stand, block by block: all of both, or
// whether b is a beginning of a.
TUnterschiede Vergleichen(TDatei& a, TDatei& b, bool nurAnfang) {
    TUnterschiede u;
    // Not cleared: only what was read is compared.
    const std::unique_ptr<uint8_t[]> x(new uint8_t[Blockgroesse]), y(new uint8_t[Blockgroesse]);
    for (int64_t pos = 0;;) {
        const int32_t nb = b.BlockLesen(y.get(), Blockgroesse);
        if (nb == 0 && nurAnfang)
            break;
        // At the end of b, a must end too.
        const int32_t na = a.BlockLesen(x.get(), nb == 0 ? 1 : nb);
        if (na != nb) {
            u.Mehr = true; // of other lengths, or one of them changed while it was read
            break;
        }
        if (nb == 0)
            break;
        u.Vergleichen(x.get(), y.get(), static_cast<size_t>(nb), pos);
        if (u.Voll())
            break;
        pos += nb;
    }
    return u;
}

TUnterschiede Vergleichen(const std::vector<uint8_t>& a, const uint8_t* b, size_t n,
                          bool nurAnfang) {
    TUnterschiede u;
    if (n > a.size() || (!nurAnfang && n != a.size()))
        u.Mehr = true;
    else
        u.Vergleichen(a.data(), b, n, 0);
    return u;
}

// The program inside the LZEXE-packed file the leser read last; false when it was not kept
// whole, is no LZEXE program or cannot be unpacked.
bool Entpackt(const TStromleser& leser, std::vector<uint8_t>& programm) {
    if (!leser.Ganz() ||
        Lzexe::Erkennen(leser.GanzDaten(), leser.GanzLaenge()) == Lzexe::TVersion::Keine)
        return false;
    Lzexe::TErgebnis e = Lzexe::Entpacken(leser.GanzDaten(), leser.GanzLaenge());
    if (!e.Ok)
        return false;
    programm = std::move(e.Programm);
    return true;
}

// The backup as LZEXE-packed original: it unpacks to the program but for the divisor, which
// inside is the vulnerable 55, and it is as LZEXE wrote it, so that it runs as it unpacks.
TPaar Gepackt(const std::string& programm, const std::string& sicherung, const TDateiKennung& p,
              const TDateiKennung& s, TStromleser& leser, std::string& grund) {
    std::vector<uint8_t> innen;
    TStromsuche ss;
    if (!leser.Durchsuchen(sicherung, ss) || !ss.Kennung.Unveraendert(s) || !Entpackt(leser, innen))
        return TPaar::Verschieden;
    const std::string echt = Lzexe::WieVonLzexe(leser.GanzDaten(), leser.GanzLaenge());
    TStromsuche sp;
    if (!leser.Durchsuchen(programm, sp) || !leser.Ganz() || !sp.Kennung.Unveraendert(p))
        return TPaar::Verschieden;
    const TUnterschiede u = Vergleichen(innen, leser.GanzDaten(), leser.GanzLaenge(), false);
    if (!u.Keine()) {
        const TFund f = FundImSpeicher(innen);
        if (!f.Anfaellig() || !(u.NurDivisor(f) || u.NurWarteform(f)))
            return TPaar::Verschieden;
    }
    if (!echt.empty()) {
        grund = echt;
        return TPaar::GepacktVeraendert;
    }
    return TPaar::GepacktesOriginal;
}

} // namespace

TPaarvergleich PaarVergleichen(const std::string& programm, const std::string& sicherung,
                               TStromleser& leser) {
    TPaarvergleich v;
    TUnterschiede u;
    {
        TDatei p, s;
        p.OeffnenZumLesen(programm);
        s.OeffnenZumLesen(sicherung);
        v.Programm = p.Kennung();
        v.Sicherung = s.Kennung();
        if (!v.Programm.Gewoehnlich || !v.Sicherung.Gewoehnlich)
            return v;
        if (v.Programm.Groesse != v.Sicherung.Groesse)
            u.Mehr = true;
        else
            u = Vergleichen(p, s, false);
    }
    if (u.Keine()) {
        v.Art = TPaar::Gleich;
        return v;
    }
    if (!u.Mehr) {
        TStromsuche sp, ss;
        // Each whole while it is at hand, for its wait form.
        if (!leser.Durchsuchen(programm, sp) || !sp.Kennung.Unveraendert(v.Programm))
            return v;
        if (leser.Ganz())
            sp.Fund.WarteformSuchen(leser.GanzDaten(), leser.GanzLaenge());
        if (!leser.Durchsuchen(sicherung, ss) || !ss.Kennung.Unveraendert(v.Sicherung))
            return v;
        if (leser.Ganz())
            ss.Fund.WarteformSuchen(leser.GanzDaten(), leser.GanzLaenge());
        if (sp.Fund.Anzahl != 1 || ss.Fund.Anzahl != 1 || sp.Fund.Stelle != ss.Fund.Stelle)
            return v;
        if (u.NurDivisor(sp.Fund)) {
            const bool sicherungAnfaellig = ss.Fund.Anfaellig();
            const bool programmAnfaellig = sp.Fund.Anfaellig();
            v.Art = sicherungAnfaellig && !programmAnfaellig   ? TPaar::SicherungIstOriginal
                    : programmAnfaellig && !sicherungAnfaellig ? TPaar::SicherungIstKopie
                                                               : TPaar::Unklar;
            return v;
        }
        // The exact form: one of the two has the delay routine as shipped, the other ours with
        // the divisor that belongs to it, in the same place, and they differ nowhere else; also
        // where the count turned out to be read elsewhere too, so that such a program goes back.
        const auto gefunden = [](const TFund& f) { return f.Warteform && f.Warteform->Gefunden(); };
        if (!gefunden(sp.Fund) || !gefunden(ss.Fund) ||
            sp.Fund.Warteform->Warteroutine != ss.Fund.Warteform->Warteroutine ||
            !u.NurWarteform(sp.Fund))
            return v;
        const auto unsere = [](const TFund& f) {
            return f.Warteform->Routine == Warten::TRoutine::Zeitgenau &&
                   f.Warteform->DivisorPasst();
        };
        const auto original = [](const TFund& f) {
            return f.Warteform->Routine == Warten::TRoutine::Original;
        };
        if (unsere(sp.Fund) && original(ss.Fund))
            v.Art = TPaar::SicherungIstOriginal;
        else if (unsere(ss.Fund) && original(sp.Fund))
            v.Art = TPaar::SicherungIstKopie;
        return v;
    }
    v.Art = Gepackt(programm, sicherung, v.Programm, v.Sicherung, leser, v.Grund);
    return v;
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
        return u.NurDivisor(f) || u.NurWarteform(f);
    }
    TDatei n, v;
    n.OeffnenZumLesen(neu);
    v.OeffnenZumLesen(original);
    if (!n.Kennung().Gewoehnlich || n.Kennung().Groesse > o.Fund.Groesse)
        return false;
    if (leser.Ganz())
        o.Fund.WarteformSuchen(leser.GanzDaten(), leser.GanzLaenge());
    const TUnterschiede u = Vergleichen(v, n, true);
    return u.NurDivisor(o.Fund) || u.NurWarteform(o.Fund);
}
