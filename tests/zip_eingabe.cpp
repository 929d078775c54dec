// Any bytes: read, every member taken out, written anew unchanged and with the first member
// replaced, and compared. What is accepted must be what it says.
#include "zip_eingabe.h"

#include "zip.h"

namespace {

std::string Mitglied(const Zip::TArchiv& a, size_t laenge) {
    for (const Zip::TMitglied& m : a.Mitglieder) {
        if (!(m.Kopf >= a.Anfang && m.Kopf < m.Daten && m.Daten <= m.Ende &&
              m.Ende <= a.Verzeichnis && m.Daten + m.Gepackt <= m.Ende))
            return "member outside its place: " + m.Name;
        if (!(m.Eintrag >= a.Verzeichnis && m.Eintrag + m.EintragLaenge <= a.VerzeichnisEnde))
            return "record outside the directory: " + m.Name;
    }
    if (!(a.Verzeichnis <= a.VerzeichnisEnde && a.VerzeichnisEnde <= a.Ende && a.Ende < laenge))
        return "directory outside the archive";
    return "";
}

} // namespace

std::string ZipEingabePruefen(const uint8_t* daten, size_t laenge) {
    const Zip::TLesen l = Zip::Lesen(daten, laenge);
    if (!l.Ok)
        return l.Fehler.empty() ? "refused without a reason" : "";
    const Zip::TArchiv& a = l.Archiv;
    const std::string platz = Mitglied(a, laenge);
    if (!platz.empty())
        return platz;
    std::vector<uint8_t> erster;
    bool ersterLesbar = false;
    for (const Zip::TMitglied& m : a.Mitglieder) {
        const Zip::TAuspacken e = Zip::Auspacken(daten, laenge, m);
        if (e.Status == Zip::TAuspackStatus::Fehler ? !e.Inhalt.empty() || e.Fehler.empty()
                                                    : e.Inhalt.size() != m.Groesse)
            return "taken out wrongly: " + m.Name;
        if (&m == &a.Mitglieder.front()) {
            erster = e.Inhalt;
            ersterLesbar = e.Status == Zip::TAuspackStatus::Ok;
        }
    }
    const Zip::TNeuschreiben gleich = Zip::Neuschreiben(daten, laenge, a, {});
    if (!gleich.Ok || gleich.Archiv != std::vector<uint8_t>(daten, daten + laenge))
        return "not written back as it was";
    if (a.Mitglieder.empty() ||
        (a.Mitglieder[0].Methode != Zip::Gespeichert && a.Mitglieder[0].Methode != Zip::Deflate))
        return "";
    erster.push_back(0x5A);
    const Zip::TNeuschreiben n = Zip::Neuschreiben(daten, laenge, a, {{0, erster}});
    if (!n.Ok)
        return "no new archive: " + n.Fehler;
    const Zip::TLesen l2 = Zip::Lesen(n.Archiv.data(), n.Archiv.size());
    if (!l2.Ok)
        return "the new archive refused: " + l2.Fehler;
    const Zip::TAuspacken e =
        Zip::Auspacken(n.Archiv.data(), n.Archiv.size(), l2.Archiv.Mitglieder[0]);
    if (e.Status != Zip::TAuspackStatus::Ok || e.Inhalt != erster)
        return "the new member does not come out: " + e.Fehler;
    if (!ersterLesbar)
        return "";
    const Zip::TVergleich v =
        Zip::Vergleichen(daten, laenge, a, n.Archiv.data(), n.Archiv.size(), l2.Archiv);
    if (!v.Ok || v.Verschieden != std::vector<size_t>{0})
        return "the comparison does not name the new member alone: " + v.Fehler;
    return "";
}
