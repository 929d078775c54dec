#include "paar.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "befund.h"
#include "dateien.h"
#include "lzexe.h"
#include "strom.h"
#include "suche.h"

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
};

// The vulnerable form: one place, divisor 55, DIV CX behind.
bool Anfaellig(const TStromsuche& s) {
    return s.Anzahl == 1 && s.Divisor == 55 && s.Folge[0] == Suche::DivCx[0] &&
           s.Folge[1] == Suche::DivCx[1];
}

TUnterschiede ImSpeicherVergleichen(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    TUnterschiede u;
    if (a.size() != b.size()) {
        u.Anzahl = 3;
        return u;
    }
    u.Vergleichen(a.data(), b.data(), a.size(), 0);
    return u;
}

// The first place of the routine in a program in memory, or -1; its divisor is 55 with DIV CX
// behind when anfaellig.
int64_t StelleImSpeicher(const std::vector<uint8_t>& bytes, bool& anfaellig) {
    const TBefund b = ImSpeicherUntersuchen("", bytes);
    anfaellig = b.Diagnose == TDiagnose::Anfaellig;
    return b.Stellen.value_or(0) == 1 ? *b.ErsteStelle : -1;
}

// The backup as LZEXE-packed original: it unpacks to the program but for the divisor.
bool GepacktesOriginal(const std::string& programm, const std::string& sicherung,
                       const TDateiKennung& p, const TDateiKennung& s, TStromleser& leser) {
    std::vector<uint8_t> gepackt, plain;
    TDateiKennung kp, ks;
    if (!leser.Ganz(sicherung, GroessteGepackteDatei, gepackt, ks) || !ks.Unveraendert(s) ||
        Lzexe::Erkennen(gepackt.data(), gepackt.size()) == Lzexe::TVersion::Keine)
        return false;
    const Lzexe::TErgebnis e = Lzexe::Entpacken(gepackt.data(), gepackt.size());
    if (!e.Ok || !leser.Ganz(programm, GroessteGepackteDatei, plain, kp) || !kp.Unveraendert(p))
        return false;
    const TUnterschiede u = ImSpeicherVergleichen(e.Programm, plain);
    if (u.Anzahl == 0)
        return true; // unpacked only
    bool anfaellig = false;
    const int64_t stelle = StelleImSpeicher(e.Programm, anfaellig);
    return stelle >= 0 && anfaellig && u.NurDivisor(stelle);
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
        if (v.Programm.Groesse != v.Sicherung.Groesse) {
            u.Anzahl = 3;
        } else {
            std::vector<uint8_t> a(Blockgroesse), b(Blockgroesse);
            for (int64_t pos = 0;;) {
                const int32_t na = p.BlockLesen(a.data(), Blockgroesse);
                const int32_t nb = s.BlockLesen(b.data(), Blockgroesse);
                u.Vergleichen(a.data(), b.data(), static_cast<size_t>(std::min(na, nb)), pos);
                if (na != nb)
                    u.Anzahl = 3; // one of them changed while it was read
                if (na == 0 || na != nb || u.Anzahl >= 3)
                    break;
                pos += na;
            }
        }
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
        if (sp.Anzahl != 1 || ss.Anzahl != 1 || sp.ErsteStelle != ss.ErsteStelle ||
            !u.NurDivisor(sp.ErsteStelle))
            return v;
        const bool sicherungAnfaellig = Anfaellig(ss);
        const bool programmAnfaellig = Anfaellig(sp);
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
    TUnterschiede u;
    if (Packer(o) == "LZEXE") {
        // The new file of an unpacking: a beginning of the unpacked program.
        std::vector<uint8_t> gepackt, anfang;
        TDateiKennung kg, kn;
        if (!leser.Ganz(original, GroessteGepackteDatei, gepackt, kg) ||
            !leser.Ganz(neu, GroessteGepackteDatei, anfang, kn))
            return false;
        const Lzexe::TErgebnis e = Lzexe::Entpacken(gepackt.data(), gepackt.size());
        if (!e.Ok || anfang.size() > e.Programm.size())
            return false;
        bool anfaellig = false;
        const int64_t stelle = StelleImSpeicher(e.Programm, anfaellig);
        u.Vergleichen(anfang.data(), e.Programm.data(), anfang.size(), 0);
        return u.Anzahl == 0 || (stelle >= 0 && u.NurDivisor(stelle));
    }
    TDatei n, v;
    n.OeffnenZumLesen(neu);
    v.OeffnenZumLesen(original);
    if (!n.Kennung().Gewoehnlich || n.Kennung().Groesse > o.Groesse)
        return false;
    std::vector<uint8_t> a(Blockgroesse), b(Blockgroesse);
    for (int64_t pos = 0;;) {
        const int32_t na = n.BlockLesen(a.data(), Blockgroesse);
        if (na == 0)
            break;
        if (v.BlockLesen(b.data(), na) != na)
            return false;
        u.Vergleichen(a.data(), b.data(), static_cast<size_t>(na), pos);
        if (u.Anzahl >= 3)
            return false;
        pos += na;
    }
    return u.Anzahl == 0 || (o.Anzahl == 1 && u.NurDivisor(o.ErsteStelle));
}
