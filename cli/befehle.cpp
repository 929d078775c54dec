#include "befehle.h"

#include <memory>
#include <set>

#include "ausgabe.h"
#include "befund.h"
#include "begleiter_texte.h"
#include "beziehung.h"
#include "dateien.h"
#include "dateisystem.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "fortschritt.h"
#include "konvertierung.h"
#include "programmbild.h"
#include "sammlung.h"
#include "strom.h"
#include "takt.h"
#include "taten.h"
#include "wortlaut.h"
#include "zeichensatz.h"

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

// What the command makes of one entry of the walk.
TErgebnis Ergebnis(const TAufruf& aufruf, const TEintrag& eintrag, TLeser& leser,
                   TProgrammBild* bild) {
    if (eintrag.Art != TEintrag::TArt::Datei) {
        TErgebnis e = Scannen(Aufgefuehrt(eintrag));
        if (aufruf.Befehl != B::Scan) {
            e.Aktion = "skip";
            e.Ausgang = T::Uebersprungen + Diagnosetext(e.Befund);
        }
        return e;
    }
    // A file met on a walk is opened by its name in the folder the walk holds open.
    TBefund befund = eintrag.Genannt ? Untersuchen(eintrag.Pfad, leser)
                                     : Untersuchen(eintrag.Pfad, leser, eintrag.Ordner,
                                                   eintrag.Pfad.c_str() + eintrag.Name);
    Zuordnen(befund, leser.Partner);
    // Each result is made where it is returned, with no copy between.
    switch (aufruf.Befehl) {
    case B::Scan:
        return Scannen(std::move(befund));
    case B::Correct:
        return Korrigieren(aufruf, befund, leser, *bild);
    case B::Unpack:
        return Entpacken(befund, leser, *bild);
    case B::Restore:
        return Wiederherstellen(ZugehoerigesProgramm(eintrag.Pfad), befund, eintrag.Genannt, leser);
    case B::Divisor:
        break;
    }
    return TErgebnis();
}

int Ratschlag(const TAufruf& aufruf, std::ostream& aus) {
    uint64_t zaehler = 0;
    if (aufruf.Zyklen) {
        zaehler = ZaehlerFuerZyklen(*aufruf.Zyklen);
        aus << ImZeichensatz(aus,
                             T::FuerZyklen + std::to_string(*aufruf.Zyklen) + T::FuerZyklenEnde)
            << "\n";
    } else {
        zaehler = *aufruf.Zaehler;
    }
    for (const std::string& zeile : RatschlagZeilen(RatschlagFuerZaehler(zaehler)))
        aus << ImZeichensatz(aus, zeile) << "\n";
    return Erledigt;
}

// The bytes of a --files0-from list; false with the reason.
bool ListeLesen(const std::string& quelle, const TKonsole& konsole, std::string& inhalt,
                std::string& fehler) {
    if (quelle == "-")
        return konsole.EingabeLesen(inhalt, fehler);
    try {
        TDatei datei;
        datei.OeffnenZumLesen(quelle);
        char block[65536];
        for (int32_t n; (n = datei.BlockLesen(block, sizeof block)) > 0;)
            inhalt.append(block, static_cast<size_t>(n));
        datei.Schliessen();
        return true;
    } catch (const EInOutError& e) {
        fehler = quelle + ": " + Systemmeldung(e.ErrorCode(), e.Message());
    } catch (const Exception& e) {
        fehler = quelle + ": " + e.Message();
    }
    return false;
}

} // namespace

int Ausfuehren(const TAufruf& aufruf, const std::vector<std::string>& namen, std::ostream& aus,
               std::ostream& fehler, TFortschritt& fortschritt, TZusammenfassung* zaehlung) {
    if (aufruf.Befehl == B::Divisor)
        return Ratschlag(aufruf, aus);
    std::vector<std::string> pfade = aufruf.Pfade;
    pfade.insert(pfade.end(), namen.begin(), namen.end());
    TSammlung sammlung(pfade, aufruf.Rekursiv);
    // The count of all entries only for a progress line someone reads: it costs a walk.
    const std::string alle = fortschritt.Sichtbar()
                                 ? std::to_string(AnzahlEintraege(pfade, aufruf.Rekursiv))
                                 : std::string();
    // A scan changes nothing: what a file is, is all it needs to know of it.
    TLeser leser(aufruf.Befehl == B::Correct, aufruf.Befehl == B::Scan
                                                  ? TStromleser::TKennung::Spaeter
                                                  : TStromleser::TKennung::Immer);
    // The image a correction or an unpacking writes from; a scan and a restore need none, and
    // its table of blocks is cleared when it is made.
    std::unique_ptr<TProgrammBild> bild;
    if (aufruf.Befehl == B::Correct || aufruf.Befehl == B::Unpack) {
        bild = std::make_unique<TProgrammBild>();
        bild->InEinemZug = true; // no window waits between the blocks
    }
    TZusammenfassung zusammenfassung;
    std::set<std::string> wiederhergestellt; // programs undone already in this run
    size_t nummer = 0;
    TEintrag eintrag;
    while (sammlung.Naechster(eintrag)) {
        ++nummer;
        if (fortschritt.Sichtbar())
            fortschritt.Zeigen("[" + std::to_string(nummer) + "/" + alle + "] " + eintrag.Pfad);
        // A backup and what a killed correction left belong to their program, which is undone
        // once.
        if (aufruf.Befehl == B::Restore && eintrag.Art == TEintrag::TArt::Datei &&
            !wiederhergestellt.insert(ZugehoerigesProgramm(eintrag.Pfad)).second)
            continue;
        const TErgebnis e = Ergebnis(aufruf, eintrag, leser, bild.get());
        fortschritt.VorErgebnis();
        Ausgeben(aufruf.Json, e, aus);
        if (e.Fehlgeschlagen) {
            // Named where a person sees it, also when the results go to a file or a pipe.
            aus.flush();
            fortschritt.Loeschen();
            fehler << T::Ungueltig << e.Befund.Pfad << ": " << Ausgangstext(fehler, e) << "\n"
                   << std::flush;
        }
        zusammenfassung.Zaehlen(e);
    }
    fortschritt.Loeschen();
    if (!aufruf.Json)
        zusammenfassung.Ausgeben(aufruf.Befehl != B::Scan, aus);
    const int code = zusammenfassung.AllesErledigt() ? Erledigt : NichtAllesErledigt;
    if (zaehlung != nullptr)
        *zaehlung = std::move(zusammenfassung);
    return code;
}

namespace {

int Befolgen(const std::vector<std::string>& argumente, const TKonsole& konsole) {
    TAufruf aufruf;
    std::string grund;
    TAuskunft auskunft = TAuskunft::Keine;
    if (AufrufLesen(argumente, aufruf, grund, auskunft) != Erledigt) {
        // An argument quoted in the reason is a name, or as good as one: its bytes stay.
        const std::vector<std::string_view> namen(argumente.begin(), argumente.end());
        konsole.Fehler << T::Ungueltig << ImZeichensatz(konsole.Fehler, grund, namen) << "\n"
                       << "xelq-cli --help\n";
        return FalscherAufruf;
    }
    if (auskunft != TAuskunft::Keine) {
        konsole.Aus << ImZeichensatz(konsole.Aus,
                                     (auskunft == TAuskunft::Hilfe ? T::Hilfe : T::Version).Utf8());
        return Erledigt;
    }
    std::vector<std::string> namen;
    if (aufruf.Namensliste) {
        std::string inhalt;
        if (!ListeLesen(*aufruf.Namensliste, konsole, inhalt, grund)) {
            konsole.Fehler << T::Ungueltig
                           << ImZeichensatz(konsole.Fehler, T::ListeNichtLesbar + grund,
                                            {*aufruf.Namensliste})
                           << "\n";
            return NichtAllesErledigt;
        }
        namen = NamenDerListe(inhalt);
        for (std::string& name : namen)
            name = GemeinterName(name);
    }
    TFortschritt fortschritt(konsole.FortschrittSpalten > 0 ? &konsole.Fehler : nullptr,
                             konsole.FortschrittSpalten, konsole.AusgabeAmTerminal);
    return Ausfuehren(aufruf, namen, konsole.Aus, konsole.Fehler, fortschritt);
}

} // namespace

int XelqCli(const std::vector<std::string>& argumente, const TKonsole& konsole) {
    const int code = Befolgen(argumente, konsole);
    // Results that did not reach their file or pipe (a full disk, a closed pipe) are no success.
    konsole.Aus.flush();
    if (konsole.Aus)
        return code;
    konsole.Fehler << T::Ungueltig
                   << ImZeichensatz(konsole.Fehler, T::AusgabeNichtGeschrieben.Utf8()) << "\n"
                   << std::flush;
    return code == Erledigt ? NichtAllesErledigt : code;
}

int XelqCli(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler,
            int fortschrittSpalten) {
    const TKonsole konsole{aus, fehler, fortschrittSpalten, true,
                           [](std::string& inhalt, std::string&) {
                               inhalt.clear();
                               return true;
                           }};
    return XelqCli(argumente, konsole);
}
