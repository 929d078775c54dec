#include "befehle.h"

#include <memory>
#include <set>

#include "ausgabe.h"
#include "befund.h"
#include "begleiter_texte.h"
#include "beziehung.h"
#include "engine_texte.h"
#include "fortschritt.h"
#include "konvertierung.h"
#include "programmbild.h"
#include "sammlung.h"
#include "strom.h"
#include "takt.h"
#include "taten.h"
#include "wortlaut.h"

namespace T = Texte::Cli;

namespace {

using B = TAufruf::TBefehl;

// An entry that is not read: what it is, from the walk.
TBefund Aufgefuehrt(const TEintrag& eintrag) {
    TBefund b;
    b.Pfad = eintrag.Pfad;
    switch (eintrag.Art) {
    case TEintrag::TArt::Verknuepfung:
        b.Diagnose = TDiagnose::Verknuepfung;
        break;
    case TEintrag::TArt::KeineDatei:
        b.Diagnose = TDiagnose::KeineDatei;
        break;
    case TEintrag::TArt::Ordner:
        b.Diagnose = TDiagnose::Ordner;
        break;
    default:
        b.Diagnose = TDiagnose::NichtLesbar;
        b.Meldung = eintrag.Fehler;
        break;
    }
    return b;
}

int Ratschlag(const TAufruf& aufruf, std::ostream& aus) {
    uint64_t zaehler = 0;
    if (aufruf.Zyklen) {
        zaehler = ZaehlerFuerZyklen(*aufruf.Zyklen);
        aus << T::FuerZyklen << *aufruf.Zyklen << T::FuerZyklenEnde << "\n";
    } else {
        zaehler = *aufruf.Zaehler;
    }
    for (const std::string& zeile : RatschlagZeilen(RatschlagFuerZaehler(zaehler)))
        aus << zeile << "\n";
    return Erledigt;
}

} // namespace

int Ausfuehren(const TAufruf& aufruf, std::ostream& aus, TFortschritt& fortschritt) {
    if (aufruf.Befehl == B::Divisor)
        return Ratschlag(aufruf, aus);
    TSammlung sammlung(aufruf.Pfade, aufruf.Rekursiv);
    // The count of all entries only for a progress line someone reads: it costs a walk.
    const std::string alle = fortschritt.Sichtbar()
                                 ? std::to_string(AnzahlEintraege(aufruf.Pfade, aufruf.Rekursiv))
                                 : std::string();
    TLeser leser(aufruf.Befehl == B::Correct);
    auto bild = std::make_unique<TProgrammBild>();
    TZusammenfassung zusammenfassung;
    std::set<std::string> wiederhergestellt; // programs undone already in this run
    size_t nummer = 0;
    TEintrag eintrag;
    while (sammlung.Naechster(eintrag)) {
        ++nummer;
        if (fortschritt.Sichtbar())
            fortschritt.Zeigen("[" + std::to_string(nummer) + "/" + alle + "] " + eintrag.Pfad);
        TErgebnis e;
        if (eintrag.Art != TEintrag::TArt::Datei) {
            e = Scannen(Aufgefuehrt(eintrag));
            if (aufruf.Befehl != B::Scan) {
                e.Aktion = "skip";
                e.Ausgang = T::Uebersprungen + Diagnosetext(e.Befund);
            }
        } else {
            TBefund befund = Untersuchen(eintrag.Pfad, leser);
            Zuordnen(befund, leser.Partner);
            switch (aufruf.Befehl) {
            case B::Scan:
                e = Scannen(std::move(befund));
                break;
            case B::Correct:
                e = Korrigieren(aufruf, befund, leser, *bild);
                break;
            case B::Unpack:
                e = Entpacken(befund, leser, *bild);
                break;
            case B::Restore: {
                // A backup and what a killed correction left belong to their program, which
                // is undone once.
                const std::string programm = ZugehoerigesProgramm(eintrag.Pfad);
                if (!wiederhergestellt.insert(programm).second)
                    continue;
                e = Wiederherstellen(programm, befund, eintrag.Genannt, leser);
                break;
            }
            case B::Divisor:
                break;
            }
        }
        fortschritt.Loeschen();
        Ausgeben(aufruf.Json, e, aus);
        zusammenfassung.Zaehlen(e);
    }
    fortschritt.Loeschen();
    if (!aufruf.Json)
        zusammenfassung.Ausgeben(aus);
    return zusammenfassung.AllesErledigt() ? Erledigt : NichtAllesErledigt;
}

int XelqCli(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler,
            int fortschrittSpalten) {
    TAufruf aufruf;
    std::string grund;
    if (AufrufLesen(argumente, aufruf, grund) != Erledigt) {
        if (grund.empty()) {
            aus << Texte::Cli::Hilfe;
            return Erledigt;
        }
        fehler << Texte::Cli::Ungueltig << grund << "\n"
               << "xelq-cli --help\n";
        return FalscherAufruf;
    }
    TFortschritt fortschritt(fortschrittSpalten > 0 ? &fehler : nullptr, fortschrittSpalten);
    return Ausfuehren(aufruf, aus, fortschritt);
}
