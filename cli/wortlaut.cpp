#include "wortlaut.h"

#include "abbild_texte.h"
#include "begleiter_texte.h"
#include "kein_programm.h"
#include "konvertierung.h"
#include "takt.h"

namespace T = Texte::Cli;

std::string Verhaeltnis(uint32_t zaehler, uint32_t nenner) {
    // In tenths, rounded; a whole number without them.
    const uint64_t zehntel = (uint64_t{zaehler} * 20 + nenner) / (uint64_t{nenner} * 2);
    return zehntel % 10 == 0 ? IntToStr(static_cast<int64_t>(zehntel / 10))
                             : IntToStr(static_cast<int64_t>(zehntel / 10)) + "," +
                                   IntToStr(static_cast<int64_t>(zehntel % 10));
}

const char* WarteKennung(const TFund* f) {
    if (f == nullptr || !f->Warteform)
        return nullptr;
    const Warten::TWarteform& w = *f->Warteform;
    if (!w.Erkannt())
        return "not-recognised";
    switch (w.Routine) {
    case Warten::TRoutine::Fehlt:
        return "no-delay-routine";
    case Warten::TRoutine::Original:
        return f->Divisor == AusgelieferterDivisor ? "original" : "short";
    case Warten::TRoutine::Zeitgenau:
        return w.Zeitgenau() ? "exact" : "short";
    case Warten::TRoutine::Fremd:
        break;
    }
    return "not-recognised";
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

// Whether the wait form is there as we write it, with its divisor.
bool ZeitgenauGeschrieben(const TFund* f) {
    return f != nullptr && f->FormErkannt() &&
           f->Warteform->Routine == Warten::TRoutine::Zeitgenau && f->Warteform->Zeitgenau();
}

std::string Korrigierttext(const TUrteil& b) {
    const uint16_t d = b.Fund ? b.Fund->Divisor : 0;
    const std::string haelt = T::HaeltBis + IntToStr(GroessterZaehler(d)) + T::HaeltBisDosbox +
                              IntToStr(GroessteZyklen(d)) + T::HaeltBisEnde;
    if (ZeitgenauGeschrieben(b.Fund ? &*b.Fund : nullptr))
        return T::ZeitgenauKorrigiert + IntToStr(b.Fund->Warteform->Faktor) + T::ZeitgenauDivisor +
               IntToStr(d) + haelt;
    return T::Korrigiert + IntToStr(d) + haelt;
}

// How the waits of a program with this divisor and wait form compare with their time.
std::string Wartetext(const TFund& f) {
    if (!f.Warteform || f.Divisor == 0)
        return "";
    const Warten::TWarteform& w = *f.Warteform;
    if (!w.Erkannt()) {
        const std::string grund = Warten::Abweichungstext(w.Abweichung);
        if (f.Divisor == AusgelieferterDivisor)
            return T::NurZweibytig + grund + T::NurZweibytigEnde;
        return T::Wartezeiten + Verhaeltnis(f.Divisor, AusgelieferterDivisor) + T::ZuKurz +
               T::GrundKlammer + grund + T::GrundKlammerEnde;
    }
    if (w.Routine == Warten::TRoutine::Fehlt)
        return T::OhneWarteroutine;
    const uint32_t soll =
        uint32_t{AusgelieferterDivisor} * (w.Routine == Warten::TRoutine::Zeitgenau ? w.Faktor : 1);
    if (f.Divisor == soll)
        return w.Routine == Warten::TRoutine::Original ? T::ZeitgenauKorrigierbar : "";
    if (f.Divisor > soll)
        return T::Wartezeiten + Verhaeltnis(f.Divisor, soll) + T::ZuKurz + T::KorrigierbarKlammer;
    return T::Wartezeiten + Verhaeltnis(soll, f.Divisor) + T::ZuLang + T::KorrigierbarKlammer;
}

} // namespace

void DiagnosetextAnhaengen(const TUrteil& b, std::string& text) {
    switch (b.Diagnose) {
    case TDiagnose::Anfaellig:
        text += T::Anfaellig + (b.Fund ? Wartetext(*b.Fund) : "");
        break;
    case TDiagnose::Korrigiert:
        text += Korrigierttext(b) + (b.Fund ? Wartetext(*b.Fund) : "");
        break;
    case TDiagnose::AndereForm:
        text += T::AndereForm;
        break;
    case TDiagnose::Gepackt:
        if (b.Lzexe()) {
            text += T::Gepackt + b.Packer() +
                    (b.PackerVersion.empty() ? std::string() : " " + b.PackerVersion) + "; ";
            if (!b.PackFehler.empty())
                text += b.PackFehler;
            else if (b.Innen)
                text += T::Entpackt + b.Urteilstext() + Innentext(DiagnoseDerForm(b.Innen->Form()));
        } else {
            text += T::Gepackt + b.Packer() + T::GepacktEnde +
                    (b.Packer() == "UPX" ? T::HinweisUpx : T::HinweisUnp);
        }
        break;
    case TDiagnose::Mehrdeutig:
        text += T::Mehrdeutig;
        break;
    case TDiagnose::OhneRoutine:
        text += T::OhneRoutine;
        break;
    case TDiagnose::NichtLesbar:
        text += T::NichtLesbar + b.Meldung;
        break;
    case TDiagnose::Sicherung:
        text += T::Sicherung + b.Programm;
        break;
    case TDiagnose::KorrigierteKopie:
        text += T::KorrigierteKopie + b.Programm + T::KorrigierteKopieEnde;
        break;
    case TDiagnose::Unterbrochen:
        text += b.OriginalHier ? T::Unterbrochen + b.Programm + T::UnterbrochenOriginal
                               : T::Unterbrochen + b.Programm + T::UnterbrochenNeu;
        break;
    case TDiagnose::KeineDatei:
        text += T::KeineDatei;
        break;
    case TDiagnose::Verknuepfung:
        text += T::Verknuepfung;
        break;
    case TDiagnose::Ordner:
        text += T::Ordner;
        break;
    case TDiagnose::KeinProgramm:
    case TDiagnose::NichtImCode: {
        text += b.Diagnose == TDiagnose::KeinProgramm ? T::KeinProgramm
                : b.KopfUnlesbar                      ? T::KopfUnlesbar
                                                      : T::NichtImCode;
        const std::string art = Behaeltertext(b.Behaelter);
        if (!art.empty())
            text += T::BehaelterKlammer + art + T::BehaelterKlammerEnde;
        text += T::WirdNichtKorrigiert;
        break;
    }
    case TDiagnose::Archiv: {
        // A disk image holds files, an archive members.
        const bool abbild =
            b.Behaelter == TBehaelter::Diskette || b.Behaelter == TBehaelter::Festplatte;
        text +=
            Behaeltertext(b.Behaelter) + T::ArchivMit +
            IntToStr(static_cast<int64_t>(b.Mitgliederzahl)) +
            (abbild ? (b.Mitgliederzahl == 1 ? Texte::Abbild::EineDatei : Texte::Abbild::Dateien)
                    : (b.Mitgliederzahl == 1 ? T::EinMitglied : T::Mitglieder));
        if (b.NichtGeoeffnet)
            text += T::NichtGeoeffnet;
        break;
    }
    }
    if (!b.Zusatz.empty())
        text += " (" + b.Zusatz + ")";
}

std::string Diagnosetext(const TUrteil& b) {
    std::string text;
    DiagnosetextAnhaengen(b, text);
    return text;
}

std::string Scantext(const TUrteil& b) {
    // The visible bytes of a packed program are packed data: nothing in them is a divisor.
    const bool mitUrteil = b.Fund && b.Diagnose != TDiagnose::NichtLesbar &&
                           b.Diagnose != TDiagnose::Gepackt && b.Diagnose != TDiagnose::Sicherung &&
                           b.Diagnose != TDiagnose::KorrigierteKopie &&
                           b.Diagnose != TDiagnose::Unterbrochen && b.Diagnose != TDiagnose::Archiv;
    if (!mitUrteil)
        return Diagnosetext(b);
    // Room for the common lines, so that the line grows in its first piece of memory.
    std::string text;
    text.reserve(160);
    b.UrteilAnhaengen(text);
    // "Routine nicht gefunden" says it all: "ohne Routine" behind it would say it twice.
    if (b.Diagnose == TDiagnose::OhneRoutine) {
        if (!b.Zusatz.empty())
            text += " (" + b.Zusatz + ")";
        return text;
    }
    text += "; ";
    DiagnosetextAnhaengen(b, text);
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
    case TDiagnose::KeinProgramm:
        return "not-a-program";
    case TDiagnose::NichtImCode:
        return "not-in-code";
    case TDiagnose::Archiv:
        return "archive";
    }
    return "";
}
