#include "archiv_korrektur.h"

#include <string_view>

#include "aufruf.h"
#include "begleiter_texte.h"
#include "behaelter_scan.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "jsdos_takt.h"
#include "kein_programm.h"
#include "korrektur.h"
#include "lzexe.h"
#include "programmbild.h"
#include "quelle.h"
#include "wortlaut.h"
#include "zip.h"

namespace T = Texte::Cli;

namespace {

using B = TAufruf::TBefehl;

// What the walk over the members gathered: a line for each, and the members to replace.
struct TArbeit {
    std::vector<TErgebnis> Zeilen;
    std::vector<Zip::TErsatz> Ersatz;
    std::vector<size_t> Geaendert; // the lines of the members replaced, or to be replaced
};

// An LZEXE member unpacked, as unpack unpacks a file.
TErgebnis MitgliedEntpacken(const TUrteil& b, std::vector<uint8_t>& bytes) {
    if (b.Lzexe() && !b.PackFehler.empty())
        return {b, "unpack", T::NichtEntpackt + b.PackFehler, true};
    if (!b.Lzexe())
        return Uebersprungen(b);
    Lzexe::TInhalt inhalt = Lzexe::Entpacken(bytes.data(), bytes.size());
    if (!inhalt.Ok)
        return {b, "unpack", T::NichtEntpackt + inhalt.Fehler, true};
    bytes = std::move(inhalt.Programm);
    return {b, "unpack", T::MitgliedEntpacktText, false};
}

// The members of an inner archive, which is copied as it is: a program in it that the command
// would change is named, and not done.
void InneresArchiv(const TUrteil& innen, const char* aktion, bool entpacken, TArbeit& arbeit) {
    const bool betroffen = entpacken ? innen.Lzexe() : Korrigierbar(innen);
    arbeit.Zeilen.push_back(betroffen ? TErgebnis{innen, aktion, T::ImInnerenArchiv, true}
                                      : Uebersprungen(innen));
}

// Each member in the order of the directory beside the finding scan made of it (an inner
// archive's members follow it in the findings).
void Durchgehen(const TAufruf& aufruf, const TUrteil& archiv, const uint8_t* daten, size_t laenge,
                const Zip::TArchiv& zip, TProgrammBild& bild, TArbeit& arbeit) {
    const bool entpacken = aufruf.Befehl == B::Unpack;
    const char* aktion = entpacken ? "unpack" : aufruf.Probelauf ? "dry-run" : "correct";
    const std::vector<TUrteil>& urteile = archiv.Mitglieder;
    size_t naechster = 0;
    for (size_t i = 0; i < zip.Mitglieder.size() && naechster < urteile.size(); ++i) {
        const Zip::TMitglied& m = zip.Mitglieder[i];
        if (Ordnereintrag(m))
            continue;
        const TUrteil& b = urteile[naechster++];
        if (b.Diagnose == TDiagnose::Archiv) {
            arbeit.Zeilen.push_back(Uebersprungen(b));
            for (; naechster < urteile.size() && urteile[naechster].Archiv != archiv.Pfad;
                 ++naechster)
                InneresArchiv(urteile[naechster], aktion, entpacken, arbeit);
            continue;
        }
        Zip::TAuspacken a = Zip::Auspacken(daten, laenge, m);
        if (a.Status != Zip::TAuspackStatus::Ok) {
            // Copied as it is; a wrong CRC-32 fails only a member that would be a program.
            TErgebnis e = Uebersprungen(b);
            if (a.Status == Zip::TAuspackStatus::CrcFalsch) {
                e.Ausgang += T::CrcUnveraendert;
                e.Fehlgeschlagen = a.Inhalt.size() >= 2 && MzZeichen(a.Inhalt[0], a.Inhalt[1]);
            }
            arbeit.Zeilen.push_back(std::move(e));
            continue;
        }
        TErgebnis e = entpacken ? MitgliedEntpacken(b, a.Inhalt)
                                : ImSpeicherKorrigieren(aufruf, b, a.Inhalt, bild);
        if (!e.Fehlgeschlagen && std::string_view(e.Aktion) != "skip") {
            arbeit.Geaendert.push_back(arbeit.Zeilen.size());
            // A dry run writes the archive in memory only, with the members as they are.
            arbeit.Ersatz.push_back({i, std::move(a.Inhalt)});
        }
        arbeit.Zeilen.push_back(std::move(e));
    }
}

std::string Anzahltext(size_t n, bool entpacken, bool probe) {
    if (probe)
        return std::to_string(n) + (n == 1 ? T::ArchivWuerdeMitglied : T::ArchivWuerdeMitglieder);
    if (entpacken)
        return std::to_string(n) + (n == 1 ? T::MitgliedEntpackt : T::MitgliederEntpackt);
    return std::to_string(n) + (n == 1 ? T::MitgliedKorrigiert : T::MitgliederKorrigiert);
}

// A js-dos bundle whose settings fix DOSBox's cycles is corrected for that machine, unless the
// command names one: the call with those cycles, and the words that say so (else none).
std::string BundleTakt(const Zip::TArchiv& zip, const uint8_t* daten, size_t laenge,
                       TAufruf& aufruf) {
    if (aufruf.DivisorGenannt || aufruf.Zaehler || aufruf.Zyklen || aufruf.Befehl == B::Unpack)
        return "";
    for (const Zip::TMitglied& m : zip.Mitglieder) {
        if (m.Name != JsdosEinstellungen)
            continue;
        const Zip::TAuspacken a = Zip::Auspacken(daten, laenge, m);
        const auto zyklen = a.Status == Zip::TAuspackStatus::Ok
                                ? FesteZyklen(a.Inhalt.data(), a.Inhalt.size())
                                : std::nullopt;
        TAufruf mit = aufruf;
        mit.Zyklen = zyklen;
        // As --cycles takes them: 1 to 10^9, and a factor that holds there.
        if (!zyklen || *zyklen < 1 || *zyklen > 1000000000 || Faktor(mit) == 0)
            return "";
        aufruf = mit;
        return T::JsdosTakt + std::to_string(*zyklen) + T::JsdosTaktEnde;
    }
    return "";
}

} // namespace

TErgebnis ArchivKorrigieren(const TAufruf& aufruf, TUrteil urteil, TLeser& leser,
                            TProgrammBild& bild) {
    const bool entpacken = aufruf.Befehl == B::Unpack;
    TErgebnis e{urteil, entpacken ? "unpack" : aufruf.Probelauf ? "dry-run" : "correct", "", true};
    e.Urteil.Mitglieder.clear();
    const uint8_t* daten = nullptr;
    size_t laenge = 0;
    if (!GanzeBytes(urteil, leser, daten, laenge)) {
        e.Ausgang = Texte::SeitAuswertungGeaendert;
        return e;
    }
    const Zip::TLesen zip = Zip::Lesen(daten, laenge);
    if (!zip.Ok) {
        e.Ausgang = T::NichtLesbar + zip.Fehler;
        return e;
    }
    TAufruf fuer = aufruf;
    const std::string takt = urteil.Behaelter == TBehaelter::Jsdos
                                 ? BundleTakt(zip.Archiv, daten, laenge, fuer)
                                 : std::string();
    TArbeit arbeit;
    Durchgehen(fuer, urteil, daten, laenge, zip.Archiv, bild, arbeit);
    e.Mitglieder = std::move(arbeit.Zeilen);
    if (arbeit.Geaendert.empty()) {
        e.Aktion = "skip";
        e.Fehlgeschlagen = false;
        e.Ausgang = T::Uebersprungen + Diagnosetext(e.Urteil) +
                    (entpacken ? T::ArchivNichtsZuEntpacken : T::ArchivNichtsZuKorrigieren);
        return e;
    }
    const Zip::TNeuschreiben neu = Zip::Neuschreiben(daten, laenge, zip.Archiv, arbeit.Ersatz);
    if (!neu.Ok) {
        e.Ausgang = T::ArchivNichtKorrigiert + neu.Fehler;
        MitgliederNichtGeschrieben(e, T::ArchivNichtGeschrieben);
        return e;
    }
    const std::string art = Behaeltertext(urteil.Behaelter);
    const std::string sicherung = Sicherungsname(urteil.Pfad);
    const std::string anzahl = Anzahltext(arbeit.Geaendert.size(), entpacken, aufruf.Probelauf);
    e.Fehlgeschlagen = false;
    if (aufruf.Probelauf) {
        if (WaereSchreibbar(e))
            e.Ausgang = art + T::ArchivWuerde + anzahl + T::AltesArchivWuerde + sicherung +
                        T::WuerdeGesichert + takt;
        return e;
    }
    try {
        bild.Uebernehmen(neu.Archiv, urteil.Kennung);
    } catch (const Exception& fehler) {
        e.Ausgang = fehler.Message();
        e.Fehlgeschlagen = true;
        MitgliederNichtGeschrieben(e, T::ArchivNichtGeschrieben);
        return e;
    }
    // What the write-back compares the file with before it moves it: the old archive.
    bild.DateiInhaltMerken(daten, laenge);
    Zurueckschreiben(e, bild,
                     art + T::ArchivNeu + anzahl + T::AltesArchivAls + sicherung +
                         Texte::KorrigiertEnde + takt,
                     T::ArchivGespeichert + sicherung + Texte::GespeichertAlsEnde + takt);
    if (e.Fehlgeschlagen)
        MitgliederNichtGeschrieben(e, T::ArchivNichtGeschrieben);
    return e;
}
