#include "taten.h"

#include "aufruf.h"
#include "begleiter_texte.h"
#include "beziehung.h"
#include "dateisystem.h"
#include "eafehler.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "fund.h"
#include "konvertierung.h"
#include "korrektur.h"
#include "korrekturplan.h"
#include "letzter_text.h"
#include "meldungen.h"
#include "ordner.h"
#include "programmbild.h"
#include "sicherungsurteil.h"
#include "strom.h"
#include "takt.h"
#include "warteform.h"
#include "wortlaut.h"

#include <string_view>

namespace T = Texte::Cli;

namespace {

using TSchritt = TAufraeumung::TSchritt;

std::string Schrittname(TSchritt schritt) {
    switch (schritt) {
    case TSchritt::Keiner:
        return "";
    case TSchritt::Anlegen:
        return T::SchrittAnlegen;
    case TSchritt::Schreiben:
        return T::SchrittSchreiben;
    case TSchritt::Sichern:
        return T::SchrittSichern;
    case TSchritt::Schliessen:
        return T::SchrittSchliessen;
    case TSchritt::Nachlesen:
        return T::SchrittNachlesen;
    case TSchritt::Umbenennen:
        return T::SchrittUmbenennen;
    case TSchritt::Einsetzen:
        return T::SchrittEinsetzen;
    case TSchritt::Speichern:
        return T::SchrittSpeichern;
    }
    return "";
}

// A failure of the system while the image went on the disk: the step, the system's words, and
// what could not be put back, with where the original is.
std::string Systemfehler(const TProgrammBild& bild, const EInOutError& fehler,
                         const TLetzterText& anzeige) {
    std::string text = Schrittname(bild.Aufraeumung.Schritt) + ": " +
                       Systemmeldung(fehler.ErrorCode(), fehler.Message());
    if (bild.Aufraeumung.Stand != TAufraeumung::TStand::Sauber)
        text += "; " + anzeige.Text;
    return text;
}

} // namespace

void Zurueckschreiben(TErgebnis& e, TProgrammBild& bild, const std::string& erfolg,
                      const std::string& gespeichert) {
    const std::string& pfad = e.Befund.Pfad;
    TLetzterText anzeige;
    try {
        switch (bild.Zurueckschreiben(pfad, anzeige)) {
        case TRueckschreibung::Gesichert:
            e.Ausgang = erfolg;
            return;
        case TRueckschreibung::Gespeichert:
            e.Ausgang = gespeichert;
            e.Besonders = "corrected-copy";
            return;
        case TRueckschreibung::NichtAbgeschlossen:
            e.Ausgang = Schrittname(bild.Aufraeumung.Schritt) + ": " +
                        Systemmeldung(bild.Aufraeumung.Fehlercode,
                                      EAFehlerText(bild.Aufraeumung.Fehlercode)) +
                        "; " + anzeige.Text;
            break;
        default:
            e.Ausgang = anzeige.Text;
            break;
        }
    } catch (const EInOutError& fehler) {
        e.Ausgang = Systemfehler(bild, fehler, anzeige);
    } catch (const Exception& fehler) {
        e.Ausgang = fehler.Message();
    }
    e.Fehlgeschlagen = true;
}

namespace {

// The image put in the program's place, its backup untouched: what became of it.
void Ersetzen(TErgebnis& e, TProgrammBild& bild, const std::string& erfolg) {
    TLetzterText anzeige;
    try {
        if (bild.Ersetzen(e.Befund.Pfad, anzeige) == TRueckschreibung::Ersetzt) {
            e.Ausgang = erfolg;
            return;
        }
        e.Ausgang = bild.Aufraeumung.Schritt == TSchritt::Einsetzen
                        ? Schrittname(bild.Aufraeumung.Schritt) + ": " + anzeige.Text
                        : anzeige.Text;
    } catch (const EInOutError& fehler) {
        e.Ausgang = Systemfehler(bild, fehler, anzeige);
    } catch (const Exception& fehler) {
        e.Ausgang = fehler.Message();
    }
    e.Fehlgeschlagen = true;
}

} // namespace

bool NameGehalten(TErgebnis& e) {
    if (NameWieGehalten(e.Befund.Pfad))
        return true;
    e.Ausgang = NamenstextVerfaelscht(e.Befund.Pfad);
    e.Fehlgeschlagen = true;
    return false;
}

bool Pruefen(TErgebnis& e) {
    const std::string sicherung = Sicherungsname(e.Befund.Pfad);
    if (EintragVorhanden(sicherung)) {
        e.Ausgang = Texte::SicherungVorhanden + sicherung + Texte::SicherungVorhandenEnde;
        e.Fehlgeschlagen = true;
        return false;
    }
    const int code = OrdnerSchreibrecht(OrdnerVon(e.Befund.Pfad));
    if (code != 0) {
        e.Ausgang = T::WuerdeScheitern + std::string(T::SchrittAnlegen) + ": " +
                    Systemmeldung(code, EAFehlerText(code));
        e.Fehlgeschlagen = true;
        return false;
    }
    return true;
}

namespace {

std::string Geaendert() {
    return Texte::SeitAuswertungGeaendert;
}

TErgebnis Uebersprungen(const TBefund& befund) {
    TErgebnis e{befund, "skip", T::Uebersprungen + Diagnosetext(befund), false};
    e.Fehlgeschlagen = befund.Diagnose == TDiagnose::NichtLesbar;
    return e;
}

// An LZEXE program that was to be unpacked and cannot be: nothing done, and why.
TErgebnis NichtEntpackt(const TBefund& befund, const char* aktion) {
    return {befund, aktion, T::NichtEntpackt + befund.PackFehler, true};
}

// The unpacked image of the LZEXE program just examined; false with the reason.
bool Ausgepackt(TErgebnis& e, const TLeser& leser, TProgrammBild& bild) {
    if (!e.Befund.Innen || leser.Entpackt.empty() ||
        !leser.EntpacktAus.Unveraendert(e.Befund.Kennung)) {
        e.Ausgang = Geaendert();
        e.Fehlgeschlagen = true;
        return false;
    }
    bild.Uebernehmen(leser.Entpackt, leser.EntpacktAus);
    // The packed file is what the write-back finds on the disk: it was unpacked from the
    // bytes the entries' reader still holds.
    if (!leser.Eintrag.Ganz()) {
        e.Ausgang = Geaendert();
        e.Fehlgeschlagen = true;
        return false;
    }
    bild.DateiInhaltMerken(leser.Eintrag.GanzDaten(), leser.Eintrag.GanzLaenge());
    bild.Ergebnis(*e.Befund.Innen);
    return true;
}

// The image of the program just examined, from the very bytes its befund was made of: the
// entries' reader has read nothing since.
bool Eingelesen(TErgebnis& e, const TLeser& leser, TProgrammBild& bild) {
    const TStromleser& l = leser.Eintrag;
    if (e.Befund.Fund->Groesse > Bild::GroessteDatei) {
        e.Ausgang = Texte::ZuGross;
        e.Fehlgeschlagen = true;
        return false;
    }
    if (!l.Ganz() || static_cast<int64_t>(l.GanzLaenge()) != e.Befund.Fund->Groesse) {
        e.Ausgang = Geaendert(); // it grew while it was read
        e.Fehlgeschlagen = true;
        return false;
    }
    bild.Uebernehmen(l.GanzDaten(), l.GanzLaenge(), e.Befund.Kennung);
    bild.Ergebnis(*e.Befund.Fund);
    return true;
}

} // namespace

TErgebnis Scannen(TBefund&& befund) {
    std::string text = Scantext(befund);
    const bool fehlgeschlagen = befund.Diagnose == TDiagnose::NichtLesbar;
    return TErgebnis{std::move(befund), "scan", std::move(text), fehlgeschlagen};
}

namespace {

// The waits of the two-byte form, and why the exact one is not written.
std::string Kuerzer(const TFund& f, uint16_t divisor, bool genannt) {
    if (divisor == AusgelieferterDivisor || !f.Warteform ||
        (f.FormErkannt() && f.Warteform->Routine == Warten::TRoutine::Fehlt))
        return "";
    const std::string wie =
        T::WartenKuerzer + Verhaeltnis(divisor, AusgelieferterDivisor) + T::WartenKuerzerEnde;
    if (f.FormErkannt())
        return genannt ? wie + T::OhneDivisorZeitgenau : wie;
    return wie + T::WartenGrund + Warten::Abweichungstext(f.Warteform->Abweichung);
}

} // namespace

TPlan Planen(const TAufruf& aufruf, const TFund& f) {
    TPlan p;
    const bool anfaellig = f.Anfaellig();
    if (aufruf.DivisorGenannt) {
        if (anfaellig) {
            p.Art = TPlan::TArt::Zweibytig;
            p.Divisor = aufruf.Divisor;
            p.Hinweis = Kuerzer(f, p.Divisor, true);
        }
        return p;
    }
    if (!f.FormErkannt()) {
        if (!anfaellig)
            return p;
        // A machine named: the divisor the advice recommends for it, not 220, which holds
        // only up to 1.3 million DOSBox cycles.
        if (aufruf.Zaehler || aufruf.Zyklen) {
            const TRatschlag r = RatschlagFuerZaehler(
                aufruf.Zaehler ? *aufruf.Zaehler : ZaehlerFuerZyklen(*aufruf.Zyklen));
            if (r.Empfohlen <= AusgelieferterDivisor) {
                p.Hinweis = std::string("; ") + Texte::Takt::Haelt55;
                return p;
            }
            p.Art = TPlan::TArt::Zweibytig;
            p.Divisor = r.Empfohlen;
            p.Hinweis = T::FuerDenRechner + IntToStr(p.Divisor) + T::FuerDenRechnerEnde +
                        Kuerzer(f, p.Divisor, false);
            return p;
        }
        p.Art = TPlan::TArt::Zweibytig;
        p.Divisor = aufruf.Divisor;
        p.Hinweis = Kuerzer(f, p.Divisor, false);
        return p;
    }
    // The whole form: the exact correction, for a program corrected in two bytes before too.
    const Warten::TWarteform& w = *f.Warteform;
    if (w.Routine == Warten::TRoutine::Zeitgenau && w.Zeitgenau())
        return p;
    p.Faktor = Faktor(aufruf);
    p.Divisor = Warten::ZielDivisor(w, p.Faktor);
    if (f.Divisor == p.Divisor)
        return p;
    p.Art = TPlan::TArt::Zeitgenau;
    return p;
}

void Vermerken(TErgebnis& e, const TPlan& p, const TFund& f) {
    e.NeuerDivisor = p.Divisor;
    if (p.Art == TPlan::TArt::Zeitgenau) {
        const bool routine = f.Warteform->Routine != Warten::TRoutine::Fehlt;
        e.NeueWarteform = routine ? "exact" : "no-delay-routine";
        e.NeuerFaktor = routine ? p.Faktor : 0;
        return;
    }
    TFund danach = f;
    danach.Divisor = p.Divisor;
    e.NeueWarteform = WarteKennung(&danach);
    if (danach.FormErkannt() && danach.Warteform->Routine == Warten::TRoutine::Zeitgenau)
        e.NeuerFaktor = danach.Warteform->Faktor;
}

std::string Zeitgenautext(const TPlan& p, const TFund& f, bool gepackt) {
    if (f.Warteform->Routine == Warten::TRoutine::Fehlt)
        return (gepackt ? T::EntpacktOhneRoutine : T::ProgrammOhneRoutine) + IntToStr(p.Divisor) +
               T::ProgrammKlammerEnde;
    return (gepackt ? T::EntpacktZeitgenau : T::ProgrammZeitgenau) + IntToStr(p.Faktor) +
           T::ZeitgenauDivisor + IntToStr(p.Divisor) + T::ProgrammKlammerEnde;
}

namespace {

// A program corrected or unpacked before whose backup is its original, plain or the packed
// one it was unpacked from: the new form takes the program's place, and the backup stays.
bool SicherungIstOriginal(const std::string& pfad, TLeser& leser) {
    const std::string sicherung = Sicherungsname(pfad);
    if (!EintragVorhanden(sicherung))
        return false;
    try {
        const TPaar art = PaarVergleichen(pfad, sicherung, leser.Partner).Art;
        return art == TPaar::SicherungIstOriginal || art == TPaar::GepacktesOriginal;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

std::string Wuerde(const TPlan& p, const TFund& f, bool gepackt) {
    if (p.Art != TPlan::TArt::Zeitgenau)
        return (gepackt ? T::WuerdeEntpacktKorrigiert : T::WuerdeKorrigieren) + IntToStr(p.Divisor);
    return T::WuerdeZeitgenau + IntToStr(f.Divisor) + T::Pfeil + IntToStr(p.Divisor) +
           (f.Warteform->Routine == Warten::TRoutine::Fehlt ? std::string(T::WuerdeOhneRoutine)
                                                            : T::WuerdeFaktor + IntToStr(p.Faktor));
}

TErgebnis Korrigieren(const TAufruf& aufruf, const TBefund& befund, TLeser& leser,
                      TProgrammBild& bild) {
    const bool gepackt = befund.Lzexe() && befund.Innen && befund.Innen->Anfaellig();
    // Asked to unpack, an LZEXE program that cannot be is a correction not done.
    if (aufruf.Entpacken && befund.Lzexe() && !befund.PackFehler.empty())
        return NichtEntpackt(befund, aufruf.Probelauf ? "dry-run" : "correct");
    const bool eigen =
        befund.Diagnose == TDiagnose::Anfaellig || befund.Diagnose == TDiagnose::Korrigiert;
    if ((!eigen || !befund.Fund) && !(gepackt && aufruf.Entpacken))
        return Uebersprungen(befund);
    const TFund& fund = gepackt ? *befund.Innen : *befund.Fund;
    const TPlan plan = Planen(aufruf, fund);
    if (plan.Art == TPlan::TArt::Nichts) {
        TErgebnis e = Uebersprungen(befund);
        e.Ausgang += plan.Hinweis;
        return e;
    }
    // The divisor in place once more would change no byte, and its backup would be the
    // program itself.
    if (!gepackt && plan.Art == TPlan::TArt::Zweibytig && plan.Divisor == fund.Divisor)
        return {befund, "skip", T::DivisorSchonDa + IntToStr(plan.Divisor) + T::DivisorSchonDaEnde,
                false};
    const bool zeitgenau = plan.Art == TPlan::TArt::Zeitgenau;
    TErgebnis e{befund, aufruf.Probelauf ? "dry-run" : "correct", "", false};
    Vermerken(e, plan, fund);
    const std::string sicherung = Sicherungsname(befund.Pfad);
    // A program corrected or unpacked before keeps its backup, the original, when there is one;
    // read through a link, that would be another file, which restore then rightly refuses to
    // put back. (Beside a program still vulnerable, a link there is a taken backup name, which
    // the write-back refuses as such.)
    std::string ziel;
    const bool sicherungVerknuepft = !gepackt && IstVerknuepfung(sicherung, ziel);
    if (sicherungVerknuepft && !fund.Anfaellig()) {
        e.Ausgang = T::KeineGewoehnlicheSicherung + sicherung + T::KeineGewoehnlicheSicherungEnde;
        e.Fehlgeschlagen = true;
        return e;
    }
    const bool ersetzen =
        !gepackt && !sicherungVerknuepft && SicherungIstOriginal(befund.Pfad, leser);
    if (aufruf.Probelauf) {
        if (!NameGehalten(e))
            return e;
        if (ersetzen) {
            const int code = OrdnerSchreibrecht(OrdnerVon(befund.Pfad));
            if (code != 0) {
                e.Ausgang = T::WuerdeScheitern + std::string(T::SchrittAnlegen) + ": " +
                            Systemmeldung(code, EAFehlerText(code));
                e.Fehlgeschlagen = true;
            } else {
                e.Ausgang = Wuerde(plan, fund, false) + T::WuerdeSicherungBleibt + sicherung +
                            T::WuerdeSicherungBleibtEnde + plan.Hinweis;
            }
        } else if (Pruefen(e)) {
            e.Ausgang = Wuerde(plan, fund, gepackt) +
                        (gepackt ? T::WuerdeGepacktSichern : T::WuerdeSichern) + sicherung +
                        T::WuerdeGesichert + plan.Hinweis;
        }
        return e;
    }
    if (gepackt ? !Ausgepackt(e, leser, bild) : !Eingelesen(e, leser, bild))
        return e;
    if (zeitgenau) {
        for (const Warten::TAenderung& a : Warten::Aenderungen(*fund.Warteform, plan.Faktor))
            bild.Eintragen(a.Stelle, a.Bytes);
    } else {
        bild.Eintragen(plan.Divisor);
    }
    if (ersetzen) {
        Ersetzen(e, bild,
                 (zeitgenau
                      ? Zeitgenautext(plan, fund, false)
                      : T::ProgrammDivisor + IntToStr(plan.Divisor) + T::ProgrammKlammerEnde) +
                     T::SicherungBleibt + sicherung + T::SicherungBleibtEnde + plan.Hinweis);
        return e;
    }
    std::string erfolg, gespeichert;
    if (zeitgenau) {
        erfolg = Zeitgenautext(plan, fund, gepackt) + (gepackt ? T::GepacktAls : T::AlteAls) +
                 sicherung + Texte::KorrigiertEnde;
        gespeichert = (gepackt ? T::EntpacktGespeichert : T::ZeitgenauGespeichert) + sicherung +
                      Texte::GespeichertAlsEnde;
    } else {
        erfolg = (gepackt ? T::EntpacktKorrigiert : Texte::Korrigiert) + sicherung +
                 Texte::KorrigiertEnde + plan.Hinweis;
        gespeichert = (gepackt ? T::EntpacktGespeichert : T::KorrigiertGespeichert) + sicherung +
                      Texte::GespeichertAlsEnde + plan.Hinweis;
    }
    Zurueckschreiben(e, bild, erfolg, gespeichert);
    return e;
}

TErgebnis EntpacktSchreiben(const TBefund& befund, TLeser& leser, TProgrammBild& bild) {
    if (befund.Lzexe() && !befund.PackFehler.empty())
        return NichtEntpackt(befund, "unpack");
    if (!befund.Lzexe())
        return Uebersprungen(befund);
    TErgebnis e{befund, "unpack", "", false};
    if (!Ausgepackt(e, leser, bild))
        return e;
    const std::string sicherung = Sicherungsname(befund.Pfad);
    Zurueckschreiben(e, bild, T::EntpacktOriginalAls + sicherung + Texte::KorrigiertEnde,
                     T::EntpacktGespeichert + sicherung + Texte::GespeichertAlsEnde);
    return e;
}

namespace {

// Deletes the new files a killed correction of the program left, where they are ours: a
// beginning of the program, which is the original again once restored.
std::string Aufraeumen(const std::string& programm, TLeser& leser, bool& ok) {
    std::string text;
    for (const std::string& neu : NeueDateienVon(programm, leser.Nachbarn)) {
        bool unsere = false;
        try {
            unsere = IstUnsereNeueDatei(neu, programm, leser.Partner);
        } catch (const Exception&) {
        }
        if (unsere && DateiLoeschen(neu)) {
            text += T::Entfernt + neu;
        } else {
            text += T::Geblieben + neu + T::GebliebenEnde;
            ok = false;
        }
    }
    return text;
}

// The files compared are still the ones under their names, unchanged.
bool Unveraendert(const std::string& pfad, const TDateiKennung& kennung) {
    TDateiKennung jetzt;
    return KennungNachName(pfad, jetzt) && jetzt.Unveraendert(kennung);
}

} // namespace

TErgebnis Wiederherstellen(const std::string& programm, const TBefund& befund, bool genannt,
                           TLeser& l) {
    TStromleser& leser = l.Partner;
    TErgebnis e{befund, "restore", "", true};
    e.Befund.Pfad = programm;
    if (befund.Diagnose == TDiagnose::NichtLesbar && befund.Pfad == programm &&
        !EintragVorhanden(Sicherungsname(programm))) {
        e.Ausgang = Diagnosetext(befund);
        return e;
    }
    const std::string sicherung = Sicherungsname(programm);
    // A rename would move a link (or under Wine its target), not the file it leads to.
    std::string ziel;
    if (IstVerknuepfung(programm, ziel)) {
        e.Ausgang = Verknuepfungstext(ziel);
        return e;
    }
    if (IstVerknuepfung(sicherung, ziel)) {
        e.Ausgang = T::KeineGewoehnlicheSicherung + sicherung + T::KeineGewoehnlicheSicherungEnde;
        return e;
    }
    // A rename or deletion under the name shown would miss the file's own name.
    const auto verfaelscht = [&] {
        const bool programmGehalten = NameWieGehalten(programm);
        if (programmGehalten && NameWieGehalten(sicherung))
            return false;
        e.Ausgang = NamenstextVerfaelscht(programmGehalten ? sicherung : programm);
        return true;
    };
    const bool programmDa = EintragVorhanden(programm);
    const bool sicherungDa = EintragVorhanden(sicherung);
    bool sauber = true;
    try {
        if (programmDa && sicherungDa) {
            if (verfaelscht())
                return e;
            const TPaarvergleich v = PaarVergleichen(programm, sicherung, leser);
            switch (v.Art) {
            case TPaar::SicherungIstOriginal:
            case TPaar::GepacktesOriginal:
                break;
            case TPaar::Gleich:
                if (v.Programm.SelbeDatei(v.Sicherung))
                    break; // one file under both names
                e.Aktion = "skip";
                e.Besonders = "unchanged";
                e.Ausgang = T::SicherungGleich;
                e.Fehlgeschlagen = false;
                return e;
            case TPaar::SicherungIstKopie:
                e.Ausgang = T::AbgelehntKopie + sicherung + T::AbgelehntKopieEnde;
                return e;
            case TPaar::Unklar:
                e.Ausgang = T::AbgelehntUnklar;
                return e;
            case TPaar::Verschieden:
                e.Ausgang = T::SicherungAnders;
                return e;
            case TPaar::GepacktVeraendert:
                e.Ausgang = T::GepacktVeraendert + v.Grund + T::GepacktVeraendertEnde;
                return e;
            }
            // Only the very files compared, and no swap in between.
            if (!Unveraendert(programm, v.Programm) || !Unveraendert(sicherung, v.Sicherung)) {
                e.Ausgang = T::AbgelehntGeaendert;
                return e;
            }
            if (v.Art == TPaar::Gleich) {
                // A rename killed between its link and the deletion of the old name: the
                // program is untouched, and the backup name is only a second name of it.
                if (!DateiLoeschen(sicherung)) {
                    e.Ausgang = T::Aufgeraeumt + Aufraeumen(programm, l, sauber) +
                                T::ZweiterNameBleibt + sicherung;
                    return e;
                }
                e.Ausgang =
                    T::Aufgeraeumt + (T::Entfernt + sicherung) + Aufraeumen(programm, l, sauber);
                e.Fehlgeschlagen = !sauber;
                return e;
            }
            if (!DateiErsetzen(sicherung, programm)) {
                e.Ausgang = T::NichtErsetzt;
                return e;
            }
            e.Ausgang = T::Wiederhergestellt + sicherung + Aufraeumen(programm, l, sauber);
        } else if (sicherungDa) {
            // The correction was killed after the program had been moved away. Only the
            // original goes back: not a folder or a pipe, nor a corrected copy.
            if (verfaelscht())
                return e;
            TDateiKennung kennung;
            switch (OriginalOhneProgramm(sicherung, leser, kennung)) {
            case TOriginal::Ja:
                break;
            case TOriginal::KeineDatei:
                e.Ausgang =
                    T::KeineGewoehnlicheSicherung + sicherung + T::KeineGewoehnlicheSicherungEnde;
                return e;
            case TOriginal::KeinOriginal:
                e.Ausgang = T::KeinOriginal + sicherung + T::KeinOriginalEnde;
                return e;
            }
            if (!Unveraendert(sicherung, kennung)) {
                e.Ausgang = T::AbgelehntGeaendert;
                return e;
            }
            if (!DateiUmbenennen(sicherung, programm)) {
                e.Ausgang = T::NichtErsetzt;
                return e;
            }
            e.Ausgang =
                T::Wiederhergestellt + sicherung + T::NachAbbruch + Aufraeumen(programm, l, sauber);
        } else if (programmDa && !NeueDateienVon(programm, l.Nachbarn).empty()) {
            if (verfaelscht())
                return e;
            e.Ausgang = T::Aufgeraeumt + Aufraeumen(programm, l, sauber);
            e.Besonders = "cleaned-up";
        } else if (programmDa) {
            // On a walk most programs were never corrected: nothing to undo is no failure there.
            e.Ausgang = genannt ? T::KeineSicherung + sicherung + T::KeineSicherungEnde
                                : std::string(T::NichtsZuTun);
            e.Aktion = genannt ? "restore" : "skip";
            e.Besonders = genannt ? nullptr : "unchanged";
            e.Fehlgeschlagen = genannt;
            return e;
        } else {
            e.Ausgang = T::NichtLesbar + std::string(Meldungen::DateiNichtGefunden);
            return e;
        }
    } catch (const EInOutError& fehler) {
        e.Ausgang = T::NichtLesbar + Systemmeldung(fehler.ErrorCode(), fehler.Message());
        return e;
    }
    e.Fehlgeschlagen = !sauber;
    return e;
}

const char* Resultat(const TErgebnis& e) {
    if (e.Fehlgeschlagen)
        return "failed";
    if (e.Besonders != nullptr)
        return e.Besonders;
    const std::string_view aktion = e.Aktion;
    if (aktion == "correct")
        return "corrected";
    if (aktion == "dry-run")
        return "would-correct";
    if (aktion == "unpack")
        return "unpacked";
    if (aktion == "restore")
        return "restored";
    if (aktion == "skip")
        return "skipped";
    return "scanned";
}
