#include "urteil.h"

#include <cstring>

#include "begleiter_texte.h"
#include "eafehler.h"
#include "exceptions.h"
#include "gesehen.h"
#include "lzexe.h"
#include "packer.h"
#include "programmbild.h"

namespace T = Texte::Cli;

TDiagnose DiagnoseDerForm(TFundart form) {
    switch (form) {
    case TFundart::OhneRoutine:
        return TDiagnose::OhneRoutine;
    case TFundart::Anfaellig:
        return TDiagnose::Anfaellig;
    case TFundart::Korrigiert:
        return TDiagnose::Korrigiert;
    case TFundart::AndereForm:
        return TDiagnose::AndereForm;
    case TFundart::Mehrdeutig:
        return TDiagnose::Mehrdeutig;
    case TFundart::Gepackt:
        return TDiagnose::Gepackt;
    }
    return TDiagnose::NichtLesbar;
}

const std::string& TUrteil::Packer() const {
    static const std::string keiner;
    return Fund ? Fund->Packer : keiner;
}

const TFund* TUrteil::Zahlen() const {
    if (Innen)
        return &*Innen;
    return Fund && Fund->Packer.empty() ? &*Fund : nullptr;
}

std::string TUrteil::Urteilstext() const {
    std::string text;
    UrteilAnhaengen(text);
    return text;
}

void TUrteil::UrteilAnhaengen(std::string& ziel) const {
    if (Innen)
        Innen->UrteilAnhaengen(ziel);
    else if (Fund)
        Fund->UrteilAnhaengen(ziel);
    else
        ziel += Meldung;
}

TLeser::TLeser(bool korrigieren, TStromleser::TKennung kennung)
    : Eintrag(korrigieren ? TStromleser::TGanz::Alle : TStromleser::TGanz::MzProgramme,
              korrigieren ? static_cast<size_t>(Bild::GroessteDatei) : GanzBeimLesen, kennung),
      Partner(TStromleser::TGanz::MzProgramme, GroessteGepackteDatei) {}

namespace {

// An LZEXE program, unpacked in memory from the bytes just read: what the program inside is.
void LzexeInnen(TUrteil& b, TLeser& leser) {
    leser.Entpackt.clear();
    leser.EntpacktAus = TDateiKennung();
    if (!leser.Eintrag.Ganz() || leser.Eintrag.GanzLaenge() > GroessteGepackteDatei) {
        b.PackFehler = T::ZuGrossZumEntpacken;
        return;
    }
    const uint8_t* gepackt = leser.Eintrag.GanzDaten();
    const size_t laenge = leser.Eintrag.GanzLaenge();
    TGesehen::TUrteil urteil;
    if (leser.Gesehen != nullptr && leser.Gesehen->Finden(gepackt, laenge, urteil)) {
        b.PackerVersion = std::move(urteil.Version);
        b.PackFehler = std::move(urteil.Fehler);
        b.Innen = std::move(urteil.Innen);
        return;
    }
    Lzexe::TInhalt e = Lzexe::Entpacken(gepackt, laenge);
    b.PackerVersion = Lzexe::Versionstext(e.Version);
    if (!e.Ok)
        b.PackFehler = e.Fehler;
    else
        b.Innen = FundImSpeicher(e.Programm);
    if (leser.Gesehen != nullptr) {
        leser.Gesehen->Eintragen(gepackt, laenge, {b.Innen, b.PackerVersion, b.PackFehler});
        return;
    }
    if (!e.Ok)
        return;
    leser.Entpackt = std::move(e.Programm);
    leser.EntpacktAus = b.Kennung;
}

} // namespace

TUrteil Untersuchen(const std::string& pfad, TLeser& leser, TDateiOs::THandle ordner,
                    const char* name, bool warteformOffen) {
    TUrteil b;
    b.Pfad = pfad;
    TStromsuche s;
    try {
        if (!leser.Eintrag.Durchsuchen(pfad, s, ordner, name)) {
            b.Diagnose = TDiagnose::KeineDatei;
            return b;
        }
    } catch (const EInOutError& e) {
        b.Meldung = Systemmeldung(e.ErrorCode(), e.Message());
        return b;
    } catch (const Exception& e) {
        b.Meldung = e.Message();
        return b;
    }
    b.Kennung = s.Kennung;
    b.ZipZeichen = s.Kopf.size() >= 2 && s.Kopf[0] == 'P' && s.Kopf[1] == 'K';
    b.Bootzeichen = s.Bootzeichen;
    s.Fund.Packer = Packer(s);
    const bool lzexe = s.Fund.Packer == "LZEXE";
    // A file too large to be kept whole as it streamed by is taken whole once more where its
    // places or its packing are to be judged: most files of a collection are not.
    bool nachgeholt = false;
    try {
        if (!leser.Eintrag.Ganz() && (s.Fund.Anzahl > 0 || lzexe) &&
            s.Fund.Groesse <= static_cast<int64_t>(GroessteGepackteDatei))
            nachgeholt = leser.Eintrag.GanzNachholen(pfad, s.Kennung, s.Fund.Groesse, ordner, name);
    } catch (const Exception&) {
        // Judged on what the stream kept, as a file that changed meanwhile.
    }
    // A backup's wait form is mostly its program's: looked for beside it, at the pair.
    const bool aufschieben = warteformOffen && leser.Vorgemerkt != nullptr && !nachgeholt;
    for (int versuch = 0;; ++versuch) {
        TFund fund = s.Fund;
        b.WarteformOffen = aufschieben && leser.Eintrag.Ganz();
        if (leser.Eintrag.Ganz() && !b.WarteformOffen)
            fund.WarteformSuchen(leser.Eintrag.GanzDaten(), leser.Eintrag.GanzLaenge());
        b.Fund = std::move(fund);
        b.Diagnose = DiagnoseDerForm(b.Fund->Form());
        b.Innen.reset();
        b.PackFehler.clear();
        // The visible bytes of a packed program are compressed data: what they seem to hold
        // says nothing. Only what is inside counts.
        if (lzexe)
            LzexeInnen(b, leser);
        if (!nachgeholt || versuch > 0 || !leser.Eintrag.GanzGekuerzt())
            break;
        // Shortened while its mapped pages were read: judged again on the file read.
        try {
            if (!leser.Eintrag.GanzNachholen(pfad, s.Kennung, s.Fund.Groesse, ordner, name, false))
                nachgeholt = false;
        } catch (const Exception&) {
            nachgeholt = false;
        }
    }
    return b;
}
