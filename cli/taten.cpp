#include "taten.h"

#include <functional>

#include "abbild_neue_datei.h"
#include "archiv_rueckgabe.h"
#include "aufruf.h"
#include "begleiter_texte.h"
#include "beziehung.h"
#include "dateinamen.h"
#include "eafehler.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "fund.h"
#include "konvertierung.h"
#include "korrektur.h"
#include "letzter_text.h"
#include "lzexe.h"
#include "meldungen.h"
#include "ordner.h"
#include "programmbild.h"
#include "sicherungsurteil.h"
#include "strom.h"
#include "takt.h"
#include "warteform.h"
#include "wortlaut.h"

#include <optional>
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

// The image put on the disk by the window's write-back: what became of it, as the user reads
// it. erfolg is the text for a program corrected (or unpacked) with its backup kept.
void Zurueckschreiben(TErgebnis& e, TProgrammBild& bild, const std::string& erfolg,
                      const std::string& gespeichert) {
    const std::string& pfad = e.Urteil.Pfad;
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
        if (bild.Ersetzen(e.Urteil.Pfad, anzeige) == TRueckschreibung::Ersetzt) {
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

// A name the system shows otherwise than it holds it: a real run would refuse it (false).
bool NameGehalten(TErgebnis& e) {
    if (NameWieGehalten(e.Urteil.Pfad))
        return true;
    e.Ausgang = NamenstextVerfaelscht(e.Urteil.Pfad);
    e.Fehlgeschlagen = true;
    return false;
}

// What would stop a real run: the backup name taken, the folder not to be written (false).
bool Pruefen(TErgebnis& e) {
    const std::string sicherung = Sicherungsname(e.Urteil.Pfad);
    if (EintragVorhanden(sicherung)) {
        e.Ausgang = Texte::SicherungVorhanden + sicherung + Texte::SicherungVorhandenEnde;
        e.Fehlgeschlagen = true;
        return false;
    }
    const int code = OrdnerSchreibrecht(OrdnerVon(e.Urteil.Pfad));
    if (code != 0) {
        e.Ausgang = T::WuerdeScheitern + std::string(T::SchrittAnlegen) + ": " +
                    Systemmeldung(code, EAFehlerText(code));
        e.Fehlgeschlagen = true;
        return false;
    }
    return true;
}

std::string Geaendert() {
    return Texte::SeitAuswertungGeaendert;
}

// An LZEXE program that was to be unpacked and cannot be: nothing done, and why.
TErgebnis NichtEntpackt(const TUrteil& urteil, const char* aktion) {
    return {urteil, aktion, T::NichtEntpackt + urteil.PackFehler, true};
}

// The unpacked image of the LZEXE program just examined; false with the reason.
bool Ausgepackt(TErgebnis& e, const TLeser& leser, TProgrammBild& bild) {
    if (!e.Urteil.Innen || leser.Entpackt.empty() ||
        !leser.EntpacktAus.Unveraendert(e.Urteil.Kennung)) {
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
    bild.Ergebnis(*e.Urteil.Innen);
    return true;
}

// The image of the program just examined, from the very bytes its urteil was made of: the
// entries' reader has read nothing since.
bool Eingelesen(TErgebnis& e, const TLeser& leser, TProgrammBild& bild) {
    const TStromleser& l = leser.Eintrag;
    if (e.Urteil.Fund->Groesse > Bild::GroessteDatei) {
        e.Ausgang = Texte::ZuGross;
        e.Fehlgeschlagen = true;
        return false;
    }
    if (!l.Ganz() || static_cast<int64_t>(l.GanzLaenge()) != e.Urteil.Fund->Groesse) {
        e.Ausgang = Geaendert(); // it grew while it was read
        e.Fehlgeschlagen = true;
        return false;
    }
    bild.Uebernehmen(l.GanzDaten(), l.GanzLaenge(), e.Urteil.Kennung);
    bild.Ergebnis(*e.Urteil.Fund);
    return true;
}

} // namespace

TErgebnis Uebersprungen(const TUrteil& urteil) {
    TErgebnis e{urteil, "skip", T::Uebersprungen + Diagnosetext(urteil), false};
    e.Fehlgeschlagen = urteil.Diagnose == TDiagnose::NichtLesbar;
    return e;
}

TErgebnis Scannen(TUrteil&& urteil) {
    std::string text = Scantext(urteil);
    const bool fehlgeschlagen = urteil.Diagnose == TDiagnose::NichtLesbar;
    return TErgebnis{std::move(urteil), "scan", std::move(text), fehlgeschlagen};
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

// What a correction writes: the window's two bytes, or the exact wait form.
struct TPlan {
    enum class TArt { Nichts, Zweibytig, Zeitgenau } Art = TArt::Nichts;
    uint16_t Divisor = 0; // the new one
    uint16_t Faktor = 0;  // of the exact form's delay routine
    std::string Hinweis;  // for the two bytes: how and why the waits get shorter; for
                          // nothing written, why not when it is not plain
};

// The plan for a program with that finding, as the options ask.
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

std::string Wuerde(const TPlan& p, const TFund& f, bool gepackt) {
    if (p.Art != TPlan::TArt::Zeitgenau)
        return (gepackt ? T::WuerdeEntpacktKorrigiert : T::WuerdeKorrigieren) + IntToStr(p.Divisor);
    return T::WuerdeZeitgenau + IntToStr(f.Divisor) + T::Pfeil + IntToStr(p.Divisor) +
           (f.Warteform->Routine == Warten::TRoutine::Fehlt ? std::string(T::WuerdeOhneRoutine)
                                                            : T::WuerdeFaktor + IntToStr(p.Faktor));
}

// What a correction of a program with this finding is to write, or (as ende) the result that
// says why it writes nothing.
struct TVorhaben {
    bool Gepackt = false; // an LZEXE program, to be unpacked and corrected inside
    const TFund* Fund = nullptr;
    TPlan Plan;
    std::optional<TErgebnis> Ende;
};

TVorhaben Vorhaben(const TAufruf& aufruf, const TUrteil& urteil) {
    TVorhaben v;
    v.Gepackt = urteil.Lzexe() && urteil.Innen && urteil.Innen->Anfaellig();
    // Asked to unpack, an LZEXE program that cannot be is a correction not done.
    if (aufruf.Entpacken && urteil.Lzexe() && !urteil.PackFehler.empty()) {
        v.Ende = NichtEntpackt(urteil, aufruf.Probelauf ? "dry-run" : "correct");
        return v;
    }
    const bool eigen =
        urteil.Diagnose == TDiagnose::Anfaellig || urteil.Diagnose == TDiagnose::Korrigiert;
    if ((!eigen || !urteil.Fund) && !(v.Gepackt && aufruf.Entpacken)) {
        v.Ende = Uebersprungen(urteil);
        return v;
    }
    v.Fund = v.Gepackt ? &*urteil.Innen : &*urteil.Fund;
    v.Plan = Planen(aufruf, *v.Fund);
    if (v.Plan.Art == TPlan::TArt::Nichts) {
        v.Ende = Uebersprungen(urteil);
        v.Ende->Ausgang += v.Plan.Hinweis;
        return v;
    }
    // The divisor in place once more would change no byte, and its backup would be the
    // program itself.
    if (!v.Gepackt && v.Plan.Art == TPlan::TArt::Zweibytig && v.Plan.Divisor == v.Fund->Divisor)
        v.Ende =
            TErgebnis{urteil, "skip",
                      T::DivisorSchonDa + IntToStr(v.Plan.Divisor) + T::DivisorSchonDaEnde, false};
    return v;
}

// The plan written into the image, which holds the program's bytes.
void Eintragen(TProgrammBild& bild, const TPlan& plan, const TFund& fund) {
    if (plan.Art == TPlan::TArt::Zeitgenau) {
        for (const Warten::TAenderung& a : Warten::Aenderungen(*fund.Warteform, plan.Faktor))
            bild.Eintragen(a.Stelle, a.Bytes);
    } else {
        bild.Eintragen(plan.Divisor);
    }
}

} // namespace

TErgebnis Korrigieren(const TAufruf& aufruf, const TUrteil& urteil, TLeser& leser,
                      TProgrammBild& bild) {
    TVorhaben vorhaben = Vorhaben(aufruf, urteil);
    if (vorhaben.Ende)
        return std::move(*vorhaben.Ende);
    const bool gepackt = vorhaben.Gepackt;
    const TFund& fund = *vorhaben.Fund;
    const TPlan& plan = vorhaben.Plan;
    const bool zeitgenau = plan.Art == TPlan::TArt::Zeitgenau;
    TErgebnis e{urteil, aufruf.Probelauf ? "dry-run" : "correct", "", false};
    Vermerken(e, plan, fund);
    const std::string sicherung = Sicherungsname(urteil.Pfad);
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
        !gepackt && !sicherungVerknuepft && SicherungIstOriginal(urteil.Pfad, leser);
    if (aufruf.Probelauf) {
        if (!NameGehalten(e))
            return e;
        if (ersetzen) {
            const int code = OrdnerSchreibrecht(OrdnerVon(urteil.Pfad));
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
    Eintragen(bild, plan, fund);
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

TErgebnis ImSpeicherKorrigieren(const TAufruf& aufruf, const TUrteil& urteil,
                                std::vector<uint8_t>& bytes, TProgrammBild& bild) {
    TVorhaben vorhaben = Vorhaben(aufruf, urteil);
    if (vorhaben.Ende)
        return std::move(*vorhaben.Ende);
    const TFund& fund = *vorhaben.Fund;
    const TPlan& plan = vorhaben.Plan;
    TErgebnis e{urteil, aufruf.Probelauf ? "dry-run" : "correct", "", false};
    Vermerken(e, plan, fund);
    if (aufruf.Probelauf) {
        e.Ausgang = Wuerde(plan, fund, vorhaben.Gepackt) + plan.Hinweis;
        return e;
    }
    if (vorhaben.Gepackt) {
        Lzexe::TInhalt inhalt = Lzexe::Entpacken(bytes.data(), bytes.size());
        if (!inhalt.Ok)
            return {urteil, "correct", T::NichtEntpackt + inhalt.Fehler, true};
        bytes = std::move(inhalt.Programm);
    }
    // Written as into a file's image, so that the bytes are those of the same program corrected
    // outside.
    bild.Uebernehmen(bytes, TDateiKennung());
    bild.Ergebnis(fund);
    Eintragen(bild, plan, fund);
    for (const auto& [stelle, alt] : bild.Urspruenglich)
        bytes[static_cast<size_t>(stelle)] = static_cast<uint8_t>(bild.Byte(stelle));
    if (plan.Art == TPlan::TArt::Zeitgenau)
        e.Ausgang = Zeitgenautext(plan, fund, vorhaben.Gepackt);
    else
        e.Ausgang = (vorhaben.Gepackt ? T::MitgliedEntpacktKorrigiert : T::ProgrammDivisor) +
                    IntToStr(plan.Divisor) + T::ProgrammKlammerEnde + plan.Hinweis;
    return e;
}

bool WaereSchreibbar(TErgebnis& e) {
    return NameGehalten(e) && Pruefen(e);
}

TErgebnis EntpacktSchreiben(const TUrteil& urteil, TLeser& leser, TProgrammBild& bild) {
    if (urteil.Lzexe() && !urteil.PackFehler.empty())
        return NichtEntpackt(urteil, "unpack");
    if (!urteil.Lzexe())
        return Uebersprungen(urteil);
    TErgebnis e{urteil, "unpack", "", false};
    if (!Ausgepackt(e, leser, bild))
        return e;
    const std::string sicherung = Sicherungsname(urteil.Pfad);
    Zurueckschreiben(e, bild, T::EntpacktOriginalAls + sicherung + Texte::KorrigiertEnde,
                     T::EntpacktGespeichert + sicherung + Texte::GespeichertAlsEnde);
    return e;
}

void MitgliederNichtGeschrieben(TErgebnis& e, const std::string& text) {
    for (TErgebnis& m : e.Mitglieder)
        if (!m.Fehlgeschlagen && std::string_view(m.Aktion) != "skip") {
            m.Ausgang = text;
            m.Fehlgeschlagen = true;
        }
}

std::string NeueDateienAufraeumen(const std::string& programm, TLeser& leser, bool& ok,
                                  const std::function<bool(const std::string&)>& unsere) {
    std::string text;
    for (const std::string& neu : NeueDateienVon(programm, leser.Nachbarn)) {
        bool ist = false;
        try {
            ist = unsere(neu);
        } catch (const Exception&) {
        }
        if (ist && DateiLoeschen(neu)) {
            text += T::Entfernt + neu;
        } else {
            text += T::Geblieben + neu + T::GebliebenEnde;
            ok = false;
        }
    }
    return text;
}

bool Unveraendert(const std::string& pfad, const TDateiKennung& kennung) {
    TDateiKennung jetzt;
    return KennungNachName(pfad, jetzt) && jetzt.Unveraendert(kennung);
}

namespace {

// Deletes the new files a killed correction of the program left, where they are ours: a
// beginning of the program, which is the original again once restored.
std::string Aufraeumen(const std::string& programm, TLeser& leser, bool& ok) {
    return NeueDateienAufraeumen(programm, leser, ok, [&](const std::string& neu) {
        return IstUnsereNeueDatei(neu, programm, leser.Partner) ||
               IstUnsereNeueArchivdatei(neu, programm) ||
               IstUnsereNeueAbbilddatei(neu, programm, leser.Partner);
    });
}

// One restore in progress: the program, its backup's name, what it read with, and its result.
struct TRueckgabe {
    const std::string& Programm;
    const std::string Sicherung;
    TLeser& Leser;
    TErgebnis& E;
    bool Sauber = true; // every new file of the program that was found is gone

    // A rename or deletion under the name shown would miss the file's own name.
    bool Verfaelscht() {
        const bool programmGehalten = NameWieGehalten(Programm);
        if (programmGehalten && NameWieGehalten(Sicherung))
            return false;
        E.Ausgang = NamenstextVerfaelscht(programmGehalten ? Sicherung : Programm);
        return true;
    }
    // The restore did what it was to do: it failed only where a new file stayed.
    void Fertig(std::string text) {
        E.Ausgang = std::move(text);
        E.Fehlgeschlagen = !Sauber;
    }
};

// A rename would move a link (or under Wine its target), not the file it leads to.
bool Verknuepft(TRueckgabe& r) {
    std::string ziel;
    if (IstVerknuepfung(r.Programm, ziel)) {
        r.E.Ausgang = Verknuepfungstext(ziel);
        return true;
    }
    if (IstVerknuepfung(r.Sicherung, ziel)) {
        r.E.Ausgang =
            T::KeineGewoehnlicheSicherung + r.Sicherung + T::KeineGewoehnlicheSicherungEnde;
        return true;
    }
    return false;
}

// Whether the pair is one to take back; else the result says why not (or that there is
// nothing to do).
bool Zuruecknehmbar(TRueckgabe& r, const TPaarvergleich& v) {
    TErgebnis& e = r.E;
    switch (v.Art) {
    case TPaar::SicherungIstOriginal:
    case TPaar::GepacktesOriginal:
        return true;
    case TPaar::Gleich:
        if (v.Programm.SelbeDatei(v.Sicherung))
            return true; // one file under both names
        e.Aktion = "skip";
        e.Besonders = "unchanged";
        e.Ausgang = T::SicherungGleich;
        e.Fehlgeschlagen = false;
        return false;
    case TPaar::SicherungIstKopie:
        e.Ausgang = T::AbgelehntKopie + r.Sicherung + T::AbgelehntKopieEnde;
        return false;
    case TPaar::Unklar:
        e.Ausgang = T::AbgelehntUnklar;
        return false;
    case TPaar::Verschieden:
        // Two archives say what else differs.
        e.Ausgang = v.Grund.empty() ? std::string(T::SicherungAnders)
                                    : T::ArchivAnders + v.Grund + T::ArchivAndersEnde;
        return false;
    case TPaar::GepacktVeraendert:
        e.Ausgang = T::GepacktVeraendert + v.Grund + T::GepacktVeraendertEnde;
        return false;
    }
    return false;
}

// Program and backup are there: the backup takes the program's place in one rename, where the
// pair is ours and both are still the files compared.
void PaarZurueckgeben(TRueckgabe& r) {
    if (r.Verfaelscht())
        return;
    const TPaarvergleich v = PaarOderArchiveVergleichen(r.Programm, r.Sicherung, r.Leser.Partner);
    if (!Zuruecknehmbar(r, v))
        return;
    // Only the very files compared, and no swap in between.
    if (!Unveraendert(r.Programm, v.Programm) || !Unveraendert(r.Sicherung, v.Sicherung)) {
        r.E.Ausgang = T::AbgelehntGeaendert;
        return;
    }
    if (v.Art == TPaar::Gleich) {
        // A rename killed between its link and the deletion of the old name: the program is
        // untouched, and the backup name is only a second name of it.
        if (!DateiLoeschen(r.Sicherung)) {
            r.E.Ausgang = T::Aufgeraeumt + Aufraeumen(r.Programm, r.Leser, r.Sauber) +
                          T::ZweiterNameBleibt + r.Sicherung;
            return;
        }
        r.Fertig(T::Aufgeraeumt + (T::Entfernt + r.Sicherung) +
                 Aufraeumen(r.Programm, r.Leser, r.Sauber));
        return;
    }
    if (!DateiErsetzen(r.Sicherung, r.Programm)) {
        r.E.Ausgang = T::NichtErsetzt;
        return;
    }
    r.Fertig(T::Wiederhergestellt + r.Sicherung + Aufraeumen(r.Programm, r.Leser, r.Sauber));
}

// The correction was killed after the program had been moved away. Only the original goes
// back: not a folder or a pipe, nor a corrected copy.
void NachAbbruchZurueckgeben(TRueckgabe& r) {
    if (r.Verfaelscht())
        return;
    TDateiKennung kennung;
    switch (OriginalOhneProgramm(r.Sicherung, r.Leser.Partner, kennung)) {
    case TOriginal::Ja:
        break;
    case TOriginal::KeineDatei:
        r.E.Ausgang =
            T::KeineGewoehnlicheSicherung + r.Sicherung + T::KeineGewoehnlicheSicherungEnde;
        return;
    case TOriginal::KeinOriginal:
        // The old archive of a correction of its members.
        if (ArchivOriginal(r.Sicherung, kennung))
            break;
        r.E.Ausgang = T::KeinOriginal + r.Sicherung + T::KeinOriginalEnde;
        return;
    }
    if (!Unveraendert(r.Sicherung, kennung)) {
        r.E.Ausgang = T::AbgelehntGeaendert;
        return;
    }
    if (!DateiUmbenennen(r.Sicherung, r.Programm)) {
        r.E.Ausgang = T::NichtErsetzt;
        return;
    }
    r.Fertig(T::Wiederhergestellt + r.Sicherung + T::NachAbbruch +
             Aufraeumen(r.Programm, r.Leser, r.Sauber));
}

// The program is there without a backup: what a killed correction left goes; on a walk most
// programs were never corrected, and nothing to undo is no failure there.
void OhneSicherung(TRueckgabe& r, bool genannt) {
    TErgebnis& e = r.E;
    if (!NeueDateienVon(r.Programm, r.Leser.Nachbarn).empty()) {
        if (r.Verfaelscht())
            return;
        r.Fertig(T::Aufgeraeumt + Aufraeumen(r.Programm, r.Leser, r.Sauber));
        e.Besonders = "cleaned-up";
        return;
    }
    e.Ausgang = genannt ? T::KeineSicherung + r.Sicherung + T::KeineSicherungEnde
                        : std::string(T::NichtsZuTun);
    e.Aktion = genannt ? "restore" : "skip";
    e.Besonders = genannt ? nullptr : "unchanged";
    e.Fehlgeschlagen = genannt;
}

} // namespace

TErgebnis Wiederherstellen(const std::string& programm, const TUrteil& urteil, bool genannt,
                           TLeser& leser) {
    TErgebnis e{urteil, "restore", "", true};
    e.Urteil.Pfad = programm;
    TRueckgabe r{programm, Sicherungsname(programm), leser, e};
    if (urteil.Diagnose == TDiagnose::NichtLesbar && urteil.Pfad == programm &&
        !EintragVorhanden(r.Sicherung)) {
        e.Ausgang = Diagnosetext(urteil);
        return e;
    }
    if (Verknuepft(r))
        return e;
    const bool programmDa = EintragVorhanden(programm);
    const bool sicherungDa = EintragVorhanden(r.Sicherung);
    try {
        if (programmDa && sicherungDa)
            PaarZurueckgeben(r);
        else if (sicherungDa)
            NachAbbruchZurueckgeben(r);
        else if (programmDa)
            OhneSicherung(r, genannt);
        else
            e.Ausgang = T::NichtLesbar + std::string(Meldungen::DateiNichtGefunden);
    } catch (const EInOutError& fehler) {
        e.Ausgang = T::NichtLesbar + Systemmeldung(fehler.ErrorCode(), fehler.Message());
        e.Fehlgeschlagen = true;
    }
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
