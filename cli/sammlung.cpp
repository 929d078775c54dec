#include "sammlung.h"

#include "begleiter_texte.h"

namespace {

using TArt = TEintrag::TArt;

} // namespace

TSammlung::TSammlung(const std::vector<std::string>& pfade, bool rekursiv)
    : FPfade(pfade), FRekursiv(rekursiv) {}

bool TSammlung::Betreten(const std::string& ordner, TEintrag& eintrag) {
    TOrdner o;
    std::string fehler;
    if (!OrdnerLesen(ordner, o.Inhalt, fehler, o.Zugang)) {
        eintrag = {ordner, TArt::Unlesbar, fehler, false};
        return false;
    }
    o.Inhalt.NachNamenOrdnen();
    o.Basis = !ordner.empty() && (ordner.back() == '/' || ordner.back() == Pfadtrenner)
                  ? ordner
                  : ordner + Pfadtrenner;
    FStapel.push_back(std::move(o));
    return true;
}

bool TSammlung::Naechster(TEintrag& eintrag) {
    for (;;) {
        if (FStapel.empty()) {
            if (FGenannt == FPfade.size())
                return false;
            const std::string& pfad = FPfade[FGenannt++];
            if (pfad.empty()) { // as a list of names may hold one
                eintrag = {pfad, TArt::Unlesbar, Texte::Cli::LeererName, true};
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
        if (o.Weiter == o.Inhalt.Anzahl()) {
            FStapel.pop_back();
            continue;
        }
        const size_t i = o.Weiter++;
        eintrag.Pfad.assign(o.Basis).append(o.Inhalt.Name(i));
        eintrag.Fehler.clear();
        eintrag.Genannt = false;
        eintrag.Ordner = o.Zugang.Handle();
        eintrag.Name = o.Basis.size();
        switch (o.Inhalt.Art(i)) {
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
            eintrag.Fehler = o.Inhalt.Fehler(i);
            return true;
        }
    }
}

size_t AnzahlEintraege(const std::vector<std::string>& pfade, bool rekursiv) {
    TSammlung sammlung(pfade, rekursiv);
    TEintrag eintrag;
    size_t anzahl = 0;
    while (sammlung.Naechster(eintrag))
        ++anzahl;
    return anzahl;
}
