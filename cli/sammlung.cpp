#include "sammlung.h"

#include <algorithm>

#include "ordner.h"

namespace {

using TArt = TEintrag::TArt;

void Durchlaufen(const std::string& ordner, std::vector<TEintrag>& eintraege) {
    std::vector<TOrdnerEintrag> inhalt;
    std::string fehler;
    if (!OrdnerLesen(ordner, inhalt, fehler)) {
        eintraege.push_back({ordner, TArt::Unlesbar, fehler, false});
        return;
    }
    std::sort(inhalt.begin(), inhalt.end(),
              [](const auto& a, const auto& b) { return a.Name < b.Name; });
    const std::string basis =
        !ordner.empty() && (ordner.back() == '/' || ordner.back() == Pfadtrenner)
            ? ordner
            : ordner + Pfadtrenner;
    for (const TOrdnerEintrag& e : inhalt) {
        const std::string pfad = basis + e.Name;
        switch (e.Art) {
        case TEintragArt::Ordner:
            Durchlaufen(pfad, eintraege);
            break;
        case TEintragArt::Datei:
            eintraege.push_back({pfad, TArt::Datei, "", false});
            break;
        case TEintragArt::Verknuepfung:
            // A link may lead out of the tree, or round in a circle.
            eintraege.push_back({pfad, TArt::Verknuepfung, "", false});
            break;
        case TEintragArt::Sonstiges:
            eintraege.push_back({pfad, TArt::KeineDatei, "", false});
            break;
        case TEintragArt::Unbekannt:
            eintraege.push_back({pfad, TArt::Unlesbar, e.Fehler, false});
            break;
        }
    }
}

} // namespace

std::vector<TEintrag> Sammeln(const std::vector<std::string>& pfade, bool rekursiv) {
    std::vector<TEintrag> eintraege;
    for (const std::string& pfad : pfade) {
        if (!IstOrdner(pfad))
            eintraege.push_back({pfad, TArt::Datei, "", true}); // the reading tells what it is
        else if (rekursiv)
            Durchlaufen(pfad, eintraege);
        else
            eintraege.push_back({pfad, TArt::Ordner, "", true});
    }
    return eintraege;
}
