#include "wortlaut.h"

#include "begleiter_texte.h"
#include "eafehler.h"
#include "konvertierung.h"
#include "takt.h"

namespace T = Texte::Cli;

std::string Systemmeldung(int code, const std::string& meldung) {
    const std::string bedeutung = EAFehlerBedeutung(code);
    return bedeutung.empty() ? meldung : meldung + " (" + bedeutung + ")";
}

namespace {

std::string Innentext(TDiagnose d) {
    switch (d) {
    case TDiagnose::Anfaellig:
        return T::InnenAnfaellig;
    case TDiagnose::Korrigiert:
        return T::InnenKorrigiert;
    case TDiagnose::AndereForm:
        return T::InnenAndereForm;
    case TDiagnose::Mehrdeutig:
        return T::InnenMehrdeutig;
    default:
        return "";
    }
}

std::string Korrigierttext(const TBefund& b) {
    const uint16_t d = b.Fund ? b.Fund->Divisor : 0;
    return T::Korrigiert + IntToStr(d) + T::HaeltBis + IntToStr(GroessterZaehler(d)) +
           T::HaeltBisDosbox + IntToStr(GroessteZyklen(d)) + T::HaeltBisEnde;
}

} // namespace

std::string Diagnosetext(const TBefund& b) {
    std::string text;
    switch (b.Diagnose) {
    case TDiagnose::Anfaellig:
        text = T::Anfaellig;
        break;
    case TDiagnose::Korrigiert:
        text = Korrigierttext(b);
        break;
    case TDiagnose::AndereForm:
        text = T::AndereForm;
        break;
    case TDiagnose::Gepackt:
        if (b.Lzexe()) {
            text = T::Gepackt + b.Packer() +
                   (b.PackerVersion.empty() ? std::string() : " " + b.PackerVersion) + "; ";
            if (!b.PackFehler.empty())
                text += b.PackFehler;
            else if (b.Innen)
                text += T::Entpackt + b.Urteil() + Innentext(DiagnoseDerForm(b.Innen->Form()));
        } else {
            text = T::Gepackt + b.Packer() + T::GepacktEnde +
                   (b.Packer() == "UPX" ? T::HinweisUpx : T::HinweisUnp);
        }
        break;
    case TDiagnose::Mehrdeutig:
        text = T::Mehrdeutig;
        break;
    case TDiagnose::OhneRoutine:
        text = T::OhneRoutine;
        break;
    case TDiagnose::NichtLesbar:
        text = T::NichtLesbar + b.Meldung;
        break;
    case TDiagnose::Sicherung:
        text = T::Sicherung + b.Programm;
        break;
    case TDiagnose::KorrigierteKopie:
        text = T::KorrigierteKopie + b.Programm + T::KorrigierteKopieEnde;
        break;
    case TDiagnose::Unterbrochen:
        text = b.OriginalHier ? T::Unterbrochen + b.Programm + T::UnterbrochenOriginal
                              : T::Unterbrochen + b.Programm + T::UnterbrochenNeu;
        break;
    case TDiagnose::KeineDatei:
        text = T::KeineDatei;
        break;
    case TDiagnose::Verknuepfung:
        text = T::Verknuepfung;
        break;
    case TDiagnose::Ordner:
        text = T::Ordner;
        break;
    }
    if (!b.Zusatz.empty())
        text += " (" + b.Zusatz + ")";
    return text;
}

std::string Scantext(const TBefund& b) {
    // The visible bytes of a packed program are packed data: nothing in them is a divisor.
    const bool mitUrteil = b.Fund && b.Diagnose != TDiagnose::NichtLesbar &&
                           b.Diagnose != TDiagnose::Gepackt && b.Diagnose != TDiagnose::Sicherung &&
                           b.Diagnose != TDiagnose::KorrigierteKopie &&
                           b.Diagnose != TDiagnose::Unterbrochen;
    if (!mitUrteil)
        return Diagnosetext(b);
    std::string text = b.Urteil();
    text += "; ";
    text += Diagnosetext(b);
    return text;
}

const char* DiagnoseKennung(TDiagnose diagnose) {
    switch (diagnose) {
    case TDiagnose::Anfaellig:
        return "vulnerable";
    case TDiagnose::Korrigiert:
        return "corrected";
    case TDiagnose::AndereForm:
        return "other-form";
    case TDiagnose::Gepackt:
        return "packed";
    case TDiagnose::Mehrdeutig:
        return "several";
    case TDiagnose::OhneRoutine:
        return "not-found";
    case TDiagnose::NichtLesbar:
        return "unreadable";
    case TDiagnose::Sicherung:
        return "backup";
    case TDiagnose::KorrigierteKopie:
        return "corrected-copy";
    case TDiagnose::Unterbrochen:
        return "interrupted";
    case TDiagnose::KeineDatei:
        return "not-a-file";
    case TDiagnose::Verknuepfung:
        return "link";
    case TDiagnose::Ordner:
        return "folder";
    }
    return "";
}
