#include "fund.h"

#include "divisor.h"
#include "engine_texte.h"
#include "konvertierung.h"
#include "suche.h"

TFundart TFund::Form() const {
    if (!Packer.empty())
        return TFundart::Gepackt;
    if (Anzahl == 0)
        return TFundart::OhneRoutine;
    if (Anzahl > 1)
        return TFundart::Mehrdeutig;
    if (Folge[0] != Suche::DivCx[0] || Folge[1] != Suche::DivCx[1])
        return TFundart::AndereForm;
    return Divisor == AusgelieferterDivisor ? TFundart::Anfaellig : TFundart::Korrigiert;
}

void TFund::UrteilAnhaengen(std::string& ziel) const {
    if (Anzahl == 0) {
        ziel += Texte::NichtGefunden;
    } else if (Anzahl == 1) {
        ziel += Texte::AktuellerDivisor;
        ziel += IntToStr(Divisor);
    } else {
        ziel += Texte::NichtEindeutig;
        ziel += IntToStr(Anzahl);
        ziel += Texte::NichtEindeutigEnde;
    }
}

std::string TFund::Urteil() const {
    std::string urteil;
    UrteilAnhaengen(urteil);
    return urteil;
}

namespace {

// Whether a wait form is looked for in laenge bytes with this finding: around the one place
// of a vulnerable or corrected program, in all of the file's bytes.
bool MitWarteform(const TFund& f, size_t laenge) {
    const TFundart form = f.Form();
    return (form == TFundart::Anfaellig || form == TFundart::Korrigiert) &&
           static_cast<int64_t>(laenge) == f.Groesse;
}

} // namespace

void TFund::WarteformSuchen(const uint8_t* datei, size_t laenge) {
    Warteform.reset();
    if (MitWarteform(*this, laenge))
        Warteform = Warten::Erkennen(datei, laenge, Stelle);
}

void TFund::WarteformSuchen(const uint8_t* datei, size_t laenge, const uint8_t* vorlage,
                            const TFund& vorlageFund, const std::vector<int64_t>& unterschiede) {
    if (!vorlageFund.Warteform || vorlageFund.Stelle != Stelle ||
        vorlageFund.Groesse != static_cast<int64_t>(laenge)) {
        WarteformSuchen(datei, laenge);
        return;
    }
    Warteform.reset();
    if (MitWarteform(*this, laenge))
        Warteform =
            Warten::Erkennen(datei, laenge, Stelle, vorlage, *vorlageFund.Warteform, unterschiede);
}

TFund FundImSpeicher(const uint8_t* bytes, size_t laenge) {
    TFund f;
    f.Groesse = static_cast<int64_t>(laenge);
    const size_t starts = laenge >= Suche::Platzbedarf ? laenge - (Suche::Platzbedarf - 1) : 0;
    Suche::Stellen(bytes, starts,
                   [&](size_t k) { f.Sehen(static_cast<int64_t>(k), bytes + k, laenge - k); });
    f.WarteformSuchen(bytes, laenge);
    return f;
}
