#include "paar.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "befund.h"
#include "dateien.h"
#include "fund.h"
#include "lzexe.h"
#include "packer.h"
#include "strom.h"

namespace {

constexpr int32_t Blockgroesse = 256 * 1024;

// Where two runs of bytes differ; more than two positions are not counted on.
struct TUnterschiede {
    int64_t Erste = -1;
    int64_t Letzte = -1;
    int Anzahl = 0; // 3 stands for "three or more"

    void Sehen(int64_t p) {
        if (Anzahl == 0)
            Erste = p;
        Letzte = p;
        Anzahl = std::min(Anzahl + 1, 3);
    }
    void Vergleichen(const uint8_t* a, const uint8_t* b, size_t n, int64_t pos) {
        if (Anzahl >= 3 || std::memcmp(a, b, n) == 0)
            return;
        for (size_t i = 0; i < n && Anzahl < 3; ++i)
            if (a[i] != b[i])
                Sehen(pos + static_cast<int64_t>(i));
    }
    // At most the two bytes behind the pattern of a single place at stelle.
    bool NurDivisor(int64_t stelle) const {
        const int64_t d = stelle + 5;
        return Anzahl <= 2 && Erste >= d && Letzte <= d + 1;
    }
    // At most the divisor of the finding's one place.
    bool NurDivisor(const TFund& fund) const {
        return Anzahl == 0 || (fund.Anzahl == 1 && NurDivisor(fund.Stelle));
    }
};

// Compares the file b with the file a from where both stand, block by block: all of both, or
// whether b is a beginning of a.
TUnterschiede Vergleichen(TDatei& a, TDatei& b, bool nurAnfang) {
    TUnterschiede u;
    std::vector<uint8_t> x(Blockgroesse), y(Blockgroesse);
    for (int64_t pos = 0;;) {
        const int32_t nb = b.BlockLesen(y.data(), Blockgroesse);
        if (nb == 0 && nurAnfang)
            break;
        // At the end of b, a must end too.
        const int32_t na = a.BlockLesen(x.data(), nb == 0 ? 1 : nb);
        if (na != nb) {
            u.Anzahl = 3; // of other lengths, or one of them changed while it was read
            break;
        }
        if (nb == 0)
            break;
        u.Vergleichen(x.data(), y.data(), static_cast<size_t>(nb), pos);
        if (u.Anzahl >= 3)
            break;
        pos += nb;
    }
    return u;
}

TUnterschiede Vergleichen(const std::vector<uint8_t>& a, const uint8_t* b, size_t n,
                          bool nurAnfang) {
    TUnterschiede u;
    if (n > a.size() || (!nurAnfang && n != a.size()))
        u.Anzahl = 3;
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
// inside is the vulnerable 55.
bool GepacktesOriginal(const std::string& programm, const std::string& sicherung,
                       const TDateiKennung& p, const TDateiKennung& s, TStromleser& leser) {
    std::vector<uint8_t> innen;
    TStromsuche ss;
    if (!leser.Durchsuchen(sicherung, ss) || !ss.Kennung.Unveraendert(s) || !Entpackt(leser, innen))
        return false;
    TStromsuche sp;
    if (!leser.Durchsuchen(programm, sp) || !leser.Ganz() || !sp.Kennung.Unveraendert(p))
        return false;
    const TUnterschiede u = Vergleichen(innen, leser.GanzDaten(), leser.GanzLaenge(), false);
    if (u.Anzahl == 0)
        return true; // unpacked only
    const TFund f = FundImSpeicher(innen);
    return f.Anfaellig() && u.NurDivisor(f);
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
            u.Anzahl = 3;
        else
            u = Vergleichen(p, s, false);
    }
    if (u.Anzahl == 0) {
        v.Art = TPaar::Gleich;
        return v;
    }
    if (u.Anzahl <= 2) {
        TStromsuche sp, ss;
        if (!leser.Durchsuchen(programm, sp) || !leser.Durchsuchen(sicherung, ss) ||
            !sp.Kennung.Unveraendert(v.Programm) || !ss.Kennung.Unveraendert(v.Sicherung))
            return v;
        if (sp.Fund.Anzahl != 1 || ss.Fund.Anzahl != 1 || sp.Fund.Stelle != ss.Fund.Stelle ||
            !u.NurDivisor(sp.Fund))
            return v;
        const bool sicherungAnfaellig = ss.Fund.Anfaellig();
        const bool programmAnfaellig = sp.Fund.Anfaellig();
        v.Art = sicherungAnfaellig && !programmAnfaellig   ? TPaar::SicherungIstOriginal
                : programmAnfaellig && !sicherungAnfaellig ? TPaar::SicherungIstKopie
                                                           : TPaar::Unklar;
        return v;
    }
    if (GepacktesOriginal(programm, sicherung, v.Programm, v.Sicherung, leser))
        v.Art = TPaar::GepacktesOriginal;
    return v;
}

bool IstUnsereNeueDatei(const std::string& neu, const std::string& original, TStromleser& leser) {
    TStromsuche o;
    if (!leser.Durchsuchen(original, o))
        return false;
    if (Packer(o) == "LZEXE") {
        // The new file of an unpacking: a beginning of the unpacked program.
        std::vector<uint8_t> innen;
        TStromsuche n;
        if (!Entpackt(leser, innen) || !leser.Durchsuchen(neu, n) || !leser.Ganz())
            return false;
        return Vergleichen(innen, leser.GanzDaten(), leser.GanzLaenge(), true)
            .NurDivisor(FundImSpeicher(innen));
    }
    TDatei n, v;
    n.OeffnenZumLesen(neu);
    v.OeffnenZumLesen(original);
    if (!n.Kennung().Gewoehnlich || n.Kennung().Groesse > o.Fund.Groesse)
        return false;
    return Vergleichen(v, n, true).NurDivisor(o.Fund);
}
