#include "befund.h"

#include "begleiter_texte.h"
#include "eafehler.h"
#include "exceptions.h"
#include "kein_programm.h"
#include "lzexe.h"
#include "packer.h"
#include "programmbild.h"
#include "wortlaut.h"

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

const std::string& TBefund::Packer() const {
    static const std::string keiner;
    return Fund ? Fund->Packer : keiner;
}

const TFund* TBefund::Zahlen() const {
    if (Innen)
        return &*Innen;
    return Fund && Fund->Packer.empty() ? &*Fund : nullptr;
}

std::string TBefund::Urteil() const {
    std::string urteil;
    UrteilAnhaengen(urteil);
    return urteil;
}

void TBefund::UrteilAnhaengen(std::string& ziel) const {
    if (Innen)
        Innen->UrteilAnhaengen(ziel);
    else if (Fund)
        Fund->UrteilAnhaengen(ziel);
    else
        ziel += Meldung;
}

TLeser::TLeser(bool korrigieren, TStromleser::TKennung kennung)
    : Eintrag(korrigieren ? TStromleser::TGanz::Alle : TStromleser::TGanz::MzProgramme,
              korrigieren ? static_cast<size_t>(Bild::GroessteDatei) : GroessteGepackteDatei,
              kennung),
      Partner(TStromleser::TGanz::MzProgramme, GroessteGepackteDatei),
      Ganz(TStromleser::TGanz::Alle, static_cast<size_t>(Bild::GroessteDatei)) {}

namespace {

// An LZEXE program, unpacked in memory from the bytes just read: what the program inside is.
void LzexeInnen(TBefund& b, TLeser& leser) {
    leser.Entpackt.clear();
    leser.EntpacktAus = TDateiKennung();
    if (!leser.Eintrag.Ganz() || leser.Eintrag.GanzLaenge() > GroessteGepackteDatei) {
        b.PackFehler = T::ZuGrossZumEntpacken;
        return;
    }
    Lzexe::TErgebnis e = Lzexe::Entpacken(leser.Eintrag.GanzDaten(), leser.Eintrag.GanzLaenge());
    b.PackerVersion = Lzexe::Versionstext(e.Version);
    if (!e.Ok) {
        b.PackFehler = e.Fehler;
        return;
    }
    b.Innen = FundImSpeicher(e.Programm);
    leser.Entpackt = std::move(e.Programm);
    leser.EntpacktAus = b.Kennung;
}

} // namespace

TBefund Untersuchen(const std::string& pfad, TLeser& leser, TDateiOs::THandle ordner,
                    const char* name) {
    TBefund b;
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
    s.Fund.Packer = Packer(s);
    if (leser.Eintrag.Ganz())
        s.Fund.WarteformSuchen(leser.Eintrag.GanzDaten(), leser.Eintrag.GanzLaenge());
    b.Fund = std::move(s.Fund);
    b.Diagnose = DiagnoseDerForm(b.Fund->Form());
    // Only a program's own code is ever corrected: the pattern elsewhere is no routine.
    ProgrammPruefen(b, leser);
    // The visible bytes of a packed program are compressed data: what they seem to hold says
    // nothing. Only what is inside counts.
    if (b.Packer() == "LZEXE")
        LzexeInnen(b, leser);
    return b;
}
