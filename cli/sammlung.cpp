#include "sammlung.h"

#include <algorithm>

#include "begleiter_texte.h"
#include "dateinamen.h"
#include "konvertierung.h"
#include "namensliste.h"

namespace T = Texte::Cli;

namespace {

using TArt = TEintrag::TArt;

// The beginning of a name too long to be shown whole, not cut inside a character.
std::string Anfang(const std::string& name) {
    constexpr size_t Gezeigt = 60;
    size_t ende = std::min(name.size(), Gezeigt);
    while (ende > 0 && ende < name.size() &&
           (static_cast<unsigned char>(name[ende]) & 0xC0) == 0x80)
        --ende;
    return name.substr(0, ende);
}

// Whether a name may be a backup's: it ends in "_" or has "_." in it.
bool MoeglicherSicherungsname(const char* name) {
    for (; *name != '\0'; ++name)
        if (name[0] == '_' && (name[1] == '\0' || name[1] == '.'))
            return true;
    return false;
}

} // namespace

TSammlung::TSammlung(const std::vector<std::string>& pfade, bool rekursiv, TNamensliste* liste)
    : FPfade(pfade), FRekursiv(rekursiv), FListe(liste) {}

bool TSammlung::NaechsterGenannter(std::string& pfad, TEintrag& eintrag, bool& keinPfad) {
    keinPfad = false;
    if (FGenannt < FPfade.size()) {
        pfad = FPfade[FGenannt++];
        return true;
    }
    if (FListe == nullptr)
        return false;
    switch (FListe->Naechster(pfad)) {
    case TNamensliste::TStand::Name:
        // On Windows the name the system means, as for a path of the command line.
        pfad = GemeinterName(pfad);
        return true;
    case TNamensliste::TStand::ZuLang:
        eintrag = {Anfang(pfad) + "...", TArt::Unlesbar,
                   T::NameZuLang + IntToStr(static_cast<int64_t>(Namensgrenze.Hoechstens)) +
                       (Namensgrenze.Utf16 ? T::NameZuLangZeichen : T::NameZuLangBytes),
                   true};
        keinPfad = true;
        return true;
    case TNamensliste::TStand::Ende:
    case TNamensliste::TStand::Fehler:
        break;
    }
    return false;
}

bool TSammlung::Betreten(const std::string& ordner, TEintrag& eintrag) {
    TOrdner o;
    o.Stand = std::make_shared<TOrdnerstand>();
    std::string fehler;
    if (!OrdnerLesen(ordner, o.Stand->Inhalt, fehler, o.Stand->Zugang)) {
        eintrag = {ordner, TArt::Unlesbar, fehler, false};
        return false;
    }
    o.Stand->Inhalt.NachNamenOrdnen();
    for (size_t i = 0; i < o.Stand->Inhalt.Anzahl() && !o.Stand->Sicherungsnamen; ++i)
        o.Stand->Sicherungsnamen = MoeglicherSicherungsname(o.Stand->Inhalt.Name(i));
    o.Basis = !ordner.empty() && (ordner.back() == '/' || ordner.back() == Pfadtrenner)
                  ? ordner
                  : ordner + Pfadtrenner;
    FStapel.push_back(std::move(o));
    return true;
}

bool TSammlung::Naechster(TEintrag& eintrag) {
    for (;;) {
        if (FStapel.empty()) {
            std::string pfad;
            bool keinPfad = false;
            if (!NaechsterGenannter(pfad, eintrag, keinPfad))
                return false;
            if (keinPfad)
                return true;
            if (pfad.empty()) { // as a list of names may hold one
                eintrag = {pfad, TArt::Unlesbar, T::LeererName, true};
                return true;
            }
            if (!IstOrdner(pfad)) {
                eintrag = {pfad, TArt::Datei, "", true}; // the reading tells what it is
                return true;
            }
            if (!FRekursiv) {
                eintrag = {pfad, TArt::Ordner, "", true};
                return true;
            }
            if (!Betreten(pfad, eintrag))
                return true;
            continue;
        }
        TOrdner& o = FStapel.back();
        const TOrdnerInhalt& inhalt = o.Stand->Inhalt;
        if (o.Weiter == inhalt.Anzahl()) {
            FStapel.pop_back();
            continue;
        }
        const size_t i = o.Weiter++;
        eintrag.Pfad.assign(o.Basis).append(inhalt.Name(i));
        eintrag.Fehler.clear();
        eintrag.Genannt = false;
        eintrag.Ordner = o.Stand->Zugang.Handle();
        eintrag.Name = o.Basis.size();
        eintrag.Stand = o.Stand;
        switch (inhalt.Art(i)) {
        case TEintragArt::Ordner: {
            const std::string ordner = eintrag.Pfad;
            if (!Betreten(ordner, eintrag))
                return true;
            continue;
        }
        case TEintragArt::Datei:
            eintrag.Art = TArt::Datei;
            return true;
        case TEintragArt::Verknuepfung:
            // A link may lead out of the tree, or round in a circle.
            eintrag.Art = TArt::Verknuepfung;
            return true;
        case TEintragArt::Sonstiges:
            eintrag.Art = TArt::KeineDatei;
            return true;
        case TEintragArt::Unbekannt:
            eintrag.Art = TArt::Unlesbar;
            eintrag.Fehler = inhalt.Fehler(i);
            return true;
        }
    }
}

size_t AnzahlEintraege(const std::vector<std::string>& pfade, bool rekursiv, TNamensliste* liste) {
    TSammlung sammlung(pfade, rekursiv, liste);
    TEintrag eintrag;
    size_t anzahl = 0;
    while (sammlung.Naechster(eintrag))
        ++anzahl;
    return anzahl;
}
