#include "befehle.h"

#include <algorithm>
#include <memory>
#include <set>

#include "abbild_korrektur.h"
#include "abbild_scan.h"
#include "abbild_wiederherstellung.h"
#include "archiv_korrektur.h"
#include "ausgabe.h"
#include "begleiter_texte.h"
#include "behaelter_scan.h"
#include "beziehung.h"
#include "dateinamen.h"
#include "eafehler.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "fortschritt.h"
#include "kein_programm.h"
#include "konvertierung.h"
#include "neue_datei.h"
#include "programmbild.h"
#include "sammlung.h"
#include "strom.h"
#include "takt.h"
#include "taten.h"
#include "untypisierte_datei.h"
#include "urteil.h"
#include "vorlauf.h"
#include "wortlaut.h"
#include "zeichensatz.h"

namespace T = Texte::Cli;

namespace {

using B = TAufruf::TBefehl;

// An entry that is not read: what it is, from the walk.
TUrteil Aufgefuehrt(const TEintrag& eintrag) {
    TUrteil b;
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

// Whether the command writes: what it finds of an entry may then change by an earlier entry.
bool Schreibend(const TAufruf& aufruf) {
    return (aufruf.Befehl == B::Correct && !aufruf.Probelauf) || aufruf.Befehl == B::Unpack ||
           aufruf.Befehl == B::Restore;
}

// The entries beside an entry met on a walk, as the walk listed them.
const TOrdnerInhalt* Nachbarn(const TEintrag& eintrag) {
    return eintrag.Stand ? &eintrag.Stand->Inhalt : nullptr;
}

// What a file is, from its bytes and those beside it.
TUrteil Urteil(const TAufruf& aufruf, const TEintrag& eintrag, TLeser& leser) {
    // A file met on a walk is opened by its name in the folder the walk holds open.
    // A backup's wait form is looked for beside its program's, where programs are kept.
    const bool offen =
        leser.Vorgemerkt != nullptr && ProgrammDerSicherung(eintrag.Pfad).has_value();
    TUrteil urteil = eintrag.Genannt
                         ? Untersuchen(eintrag.Pfad, leser, TDateiOs::Ungueltig, nullptr, offen)
                         : Untersuchen(eintrag.Pfad, leser, eintrag.Ordner,
                                       eintrag.Pfad.c_str() + eintrag.Name, offen);
    // Only a program's own code is ever corrected: the pattern elsewhere is no routine.
    ProgrammPruefen(urteil, leser);
    Zuordnen(urteil, leser);
    // An archive's members are judged by scan; nothing inside it is written.
    if (aufruf.Befehl != B::Restore) {
        // A disk image: its files judged by scan, its programs corrected in a copy of it.
        AbbildUntersuchen(urteil, leser);
        ArchivUntersuchen(urteil, leser);
        if (aufruf.Befehl != B::Scan && urteil.Diagnose != TDiagnose::Archiv)
            urteil.Mitglieder.clear();
    }
    Vormerken(urteil, leser, eintrag.Stand.get());
    return urteil;
}

// What may be found out of an entry before the results ahead of it are done: everything, for
// a command that only reads; else only what no write of theirs touches. A correction, an
// unpacking or a restore writes its program, its backup name and its new files, so an entry
// whose finding looks at another program (a backup's name, a new file's) waits for its turn.
void Vorarbeit(const TAufruf& aufruf, TPlatz& platz) {
    const TEintrag& eintrag = platz.Eintrag;
    if (eintrag.Art != TEintrag::TArt::Datei)
        return;
    if (!Schreibend(aufruf)) {
        if (aufruf.Befehl == B::Scan)
            platz.Ergebnis = Scannen(Urteil(aufruf, eintrag, *platz.Leser));
        else
            platz.Urteil = Urteil(aufruf, eintrag, *platz.Leser);
        return;
    }
    if (!ProgrammDerNeuenDatei(eintrag.Pfad) && !ProgrammDerSicherung(eintrag.Pfad))
        platz.Urteil = Urteil(aufruf, eintrag, *platz.Leser);
}

// What the command makes of one entry of the walk, with what was found out ahead.
TErgebnis Ergebnis(const TAufruf& aufruf, TPlatz& platz, TProgrammBild* bild) {
    const TEintrag& eintrag = platz.Eintrag;
    if (platz.Ergebnis)
        return std::move(*platz.Ergebnis);
    if (eintrag.Art != TEintrag::TArt::Datei) {
        TErgebnis e = Scannen(Aufgefuehrt(eintrag));
        if (aufruf.Befehl == B::Restore && eintrag.Art == TEintrag::TArt::Ordner) {
            // Named to be restored, a folder is no program, like any other name without a backup.
            e.Aktion = "restore";
            e.Ausgang = T::Abgelehnt + Diagnosetext(e.Urteil);
            e.Fehlgeschlagen = true;
        } else if (aufruf.Befehl != B::Scan) {
            e.Aktion = "skip";
            e.Ausgang = T::Uebersprungen + Diagnosetext(e.Urteil);
        }
        return e;
    }
    TLeser& leser = *platz.Leser;
    TUrteil urteil = platz.Urteil ? std::move(*platz.Urteil) : Urteil(aufruf, eintrag, leser);
    if ((aufruf.Befehl == B::Correct || aufruf.Befehl == B::Unpack) && IstAbbild(urteil))
        return AbbildKorrigieren(aufruf, urteil, leser, *bild);
    // An archive: its member programs corrected (or unpacked) inside a new archive.
    if (aufruf.Befehl != B::Scan && aufruf.Befehl != B::Restore &&
        urteil.Diagnose == TDiagnose::Archiv)
        return ArchivKorrigieren(aufruf, std::move(urteil), leser, *bild);
    // Each result is made where it is returned, with no copy between.
    switch (aufruf.Befehl) {
    case B::Scan:
        return Scannen(std::move(urteil));
    case B::Correct:
        return Korrigieren(aufruf, urteil, leser, *bild);
    case B::Unpack:
        return EntpacktSchreiben(urteil, leser, *bild);
    case B::Restore:
        // The new files of a program met on a walk are found in the walk's listing.
        leser.Nachbarn = Nachbarn(eintrag);
        if (auto abbild = AbbildWiederherstellen(ZugehoerigesProgramm(eintrag.Pfad, leser.Nachbarn),
                                                 urteil, leser))
            return std::move(*abbild);
        return Wiederherstellen(ZugehoerigesProgramm(eintrag.Pfad, leser.Nachbarn), urteil,
                                eintrag.Genannt, leser);
    case B::Divisor:
        break;
    }
    return TErgebnis();
}

// The threads that work ahead: as asked, else as many as the processors, and no more than a
// run without a walk or a list has entries.
unsigned Faeden(const TAufruf& aufruf) {
    size_t faeden = aufruf.Faeden != 0 ? aufruf.Faeden : StandardFaeden();
    if (!aufruf.Rekursiv && !aufruf.Namensliste)
        faeden = std::min(faeden, aufruf.Pfade.size());
    return static_cast<unsigned>(std::max<size_t>(faeden, 1));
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

// The message of a failure of the system with the list it befell.
std::string Listenfehler(const std::string& quelle, const Exception& e) {
    const auto* ea = dynamic_cast<const EInOutError*>(&e);
    return quelle + ": " +
           (ea != nullptr ? Systemmeldung(ea->ErrorCode(), e.Message()) : e.Message());
}

// A --files0-from list in a file, a pipe or a FIFO, read as its writer writes it; null with the
// reason. gewoehnlich: whether it is an ordinary file, which can be read once more.
std::unique_ptr<TNamensliste> DateilisteOeffnen(const std::string& quelle, std::string& fehler,
                                                bool& gewoehnlich) {
    auto datei = std::make_shared<TDatei>();
    try {
        datei->OeffnenAlsStrom(quelle);
        gewoehnlich = datei->Kennung().Gewoehnlich;
    } catch (const Exception& e) {
        fehler = Listenfehler(quelle, e);
        return nullptr;
    }
    return std::make_unique<TNamensliste>([datei, quelle](char* ziel, size_t groesse,
                                                          size_t& gelesen, std::string& grund) {
        try {
            gelesen = static_cast<size_t>(datei->StueckLesen(ziel, static_cast<int32_t>(groesse)));
            return true;
        } catch (const Exception& e) {
            grund = Listenfehler(quelle, e);
            return false;
        }
    });
}

// The entries the paths and the list stand for, for the progress line; "" where the list
// cannot be read twice (a pipe, standard input), so that its entries are not known before.
std::string AlleEintraege(const TAufruf& aufruf) {
    std::unique_ptr<TNamensliste> liste;
    if (aufruf.Namensliste) {
        std::string fehler;
        bool gewoehnlich = false;
        if (*aufruf.Namensliste == "-" ||
            !(liste = DateilisteOeffnen(*aufruf.Namensliste, fehler, gewoehnlich)) || !gewoehnlich)
            return "";
    }
    return std::to_string(AnzahlEintraege(aufruf.Pfade, aufruf.Rekursiv, liste.get()));
}

} // namespace

int Ausfuehren(const TAufruf& aufruf, TNamensliste* liste, std::ostream& aus, std::ostream& fehler,
               TFortschritt& fortschritt, TZusammenfassung* zaehlung) {
    if (aufruf.Befehl == B::Divisor)
        return Ratschlag(aufruf, aus);
    TSammlung sammlung(aufruf.Pfade, aufruf.Rekursiv, liste);
    // The count of all entries only for a progress line someone reads: it costs a walk.
    const std::string alle = fortschritt.Sichtbar() ? AlleEintraege(aufruf) : std::string();
    // A scan changes nothing: what a file is, is all it needs to know of it.
    TVorlauf vorlauf(
        sammlung, Faeden(aufruf), aufruf.Befehl == B::Correct,
        aufruf.Befehl == B::Scan ? TStromleser::TKennung::Spaeter : TStromleser::TKennung::Immer,
        aufruf.Befehl == B::Scan, [&aufruf](TPlatz& platz) { Vorarbeit(aufruf, platz); });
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
    while (TPlatz* platz = vorlauf.Naechster()) {
        const TEintrag& eintrag = platz->Eintrag;
        ++nummer;
        if (fortschritt.Sichtbar())
            fortschritt.Zeigen("[" + std::to_string(nummer) + (alle.empty() ? "" : "/" + alle) +
                               "] " + eintrag.Pfad);
        // A backup and what a killed correction left belong to their program, which is undone
        // once.
        if (aufruf.Befehl == B::Restore && eintrag.Art == TEintrag::TArt::Datei &&
            !wiederhergestellt.insert(ZugehoerigesProgramm(eintrag.Pfad, Nachbarn(eintrag)))
                 .second) {
            vorlauf.Zurueckgeben(platz);
            continue;
        }
        const TErgebnis e = Ergebnis(aufruf, *platz, bild.get());
        vorlauf.Zurueckgeben(platz);
        fortschritt.VorErgebnis();
        const auto melden = [&](const TErgebnis& e) {
            Ausgeben(aufruf.Json, e, aus);
            if (e.Fehlgeschlagen) {
                // Named where a person sees it, also when the results go to a file or a pipe.
                aus.flush();
                fortschritt.Loeschen();
                fehler << T::Ungueltig << e.Urteil.Pfad << ": " << Ausgangstext(fehler, e) << "\n"
                       << std::flush;
            }
            zusammenfassung.Zaehlen(e);
        };
        melden(e);
        // The members of an archive, each a line of its own: what a command did to them, or
        // what scan found.
        for (const TErgebnis& mitglied : e.Mitglieder)
            melden(mitglied);
        for (const TUrteil& mitglied : e.Urteil.Mitglieder)
            melden(Scannen(TUrteil(mitglied)));
    }
    fortschritt.Loeschen();
    // A list that broke off: what came of it was worked through, the rest is not known.
    const bool listeGanz = liste == nullptr || liste->Fehler().empty();
    if (!listeGanz)
        fehler << T::Ungueltig
               << ImZeichensatz(fehler, T::ListeNichtLesbar + liste->Fehler(),
                                {*aufruf.Namensliste})
               << "\n"
               << std::flush;
    if (!aufruf.Json)
        zusammenfassung.Ausgeben(aufruf.Befehl != B::Scan, aus);
    const int code = zusammenfassung.AllesErledigt() && listeGanz ? Erledigt : NichtAllesErledigt;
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
    // The list is taken as it comes; one that cannot be read at all changes nothing.
    std::unique_ptr<TNamensliste> liste;
    if (aufruf.Namensliste) {
        bool gewoehnlich = false;
        if (*aufruf.Namensliste == "-")
            liste = std::make_unique<TNamensliste>(konsole.EingabeLesen);
        else
            liste = DateilisteOeffnen(*aufruf.Namensliste, grund, gewoehnlich);
        if (liste && !liste->Anfangen())
            grund = liste->Fehler();
        if (!liste || !liste->Fehler().empty()) {
            konsole.Fehler << T::Ungueltig
                           << ImZeichensatz(konsole.Fehler, T::ListeNichtLesbar + grund,
                                            {*aufruf.Namensliste})
                           << "\n";
            return NichtAllesErledigt;
        }
    }
    TFortschritt fortschritt(konsole.FortschrittSpalten > 0 ? &konsole.Fehler : nullptr,
                             konsole.FortschrittSpalten, konsole.AusgabeAmTerminal);
    return Ausfuehren(aufruf, liste.get(), konsole.Aus, konsole.Fehler, fortschritt);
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
                           [](char*, size_t, size_t& gelesen, std::string&) {
                               gelesen = 0;
                               return true;
                           }};
    return XelqCli(argumente, konsole);
}
