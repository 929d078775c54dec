#include "archiv_rueckgabe.h"

#include <algorithm>
#include <vector>

#include "begleiter_texte.h"
#include "behaelter_scan.h"
#include "dateinamen.h"
#include "speicherbild.h"
#include "strom.h"
#include "zip.h"

namespace T = Texte::Cli;

namespace {

// The whole bytes of an ordinary file, read once by a reader of their own: an archive is no
// MZ program, which the companion's other readers keep whole.
bool GanzLesen(const std::string& pfad, std::vector<uint8_t>& bytes, TDateiKennung& kennung) {
    TStromleser leser(TStromleser::TGanz::Alle, static_cast<size_t>(Bild::GroessteDatei));
    TStromsuche suche;
    if (!leser.Durchsuchen(pfad, suche) || !suche.Kennung.Gewoehnlich || !leser.Ganz())
        return false;
    kennung = suche.Kennung;
    bytes.assign(leser.GanzDaten(), leser.GanzDaten() + leser.GanzLaenge());
    return true;
}

// The new archive against the old one: SicherungIstOriginal where every member that differs is
// a corrected program beside its original. grund says what else differs, where both are
// archives.
TPaar Archivpaar(const std::vector<uint8_t>& neu, const std::vector<uint8_t>& alt,
                 std::string& grund) {
    const Zip::TLesen n = Zip::Lesen(neu.data(), neu.size());
    const Zip::TLesen a = Zip::Lesen(alt.data(), alt.size());
    if (!n.Ok || !a.Ok)
        return TPaar::Verschieden;
    const Zip::TVergleich v =
        Zip::Vergleichen(alt.data(), alt.size(), a.Archiv, neu.data(), neu.size(), n.Archiv);
    if (!v.Ok) {
        grund = v.Fehler;
        return TPaar::Verschieden;
    }
    if (v.Verschieden.empty())
        return TPaar::Verschieden;
    for (const size_t i : v.Verschieden) {
        const Zip::TMitglied& m = a.Archiv.Mitglieder[i];
        const Zip::TAuspacken ma = Zip::Auspacken(alt.data(), alt.size(), m);
        const Zip::TAuspacken mn = Zip::Auspacken(neu.data(), neu.size(), n.Archiv.Mitglieder[i]);
        std::string wie;
        const TPaar art =
            ma.Status == Zip::TAuspackStatus::Ok && mn.Status == Zip::TAuspackStatus::Ok
                ? PaarImSpeicher(mn.Inhalt, ma.Inhalt, wie)
                : TPaar::Verschieden;
        if (art != TPaar::SicherungIstOriginal && art != TPaar::GepacktesOriginal) {
            grund = T::ArchivMitglied + Zip::Anzeigename(m) + T::ArchivMitgliedNichtUnseres;
            return TPaar::Verschieden;
        }
    }
    return TPaar::SicherungIstOriginal;
}

// Two files found different as programs, judged as archives (Verschieden where they are none).
TPaarvergleich ArchiveVergleichen(const std::string& programm, const std::string& sicherung) {
    TPaarvergleich v;
    std::vector<uint8_t> p, s;
    if (!GanzLesen(programm, p, v.Programm) || !Zip::Lesen(p.data(), p.size()).Erkannt ||
        !GanzLesen(sicherung, s, v.Sicherung))
        return v;
    v.Art = Archivpaar(p, s, v.Grund);
    return v;
}

} // namespace

TPaarvergleich PaarOderArchiveVergleichen(const std::string& programm, const std::string& sicherung,
                                          TStromleser& leser) {
    const TPaarvergleich v = PaarVergleichen(programm, sicherung, leser);
    if (v.Art != TPaar::Verschieden)
        return v;
    const TPaarvergleich archive = ArchiveVergleichen(programm, sicherung);
    return archive.Programm.Gewoehnlich && archive.Sicherung.Gewoehnlich ? archive : v;
}

bool IstUnsereNeueArchivdatei(const std::string& neu, const std::string& archiv) {
    // Ours are never links; and Wine would delete a link's target, not the link.
    std::string ziel;
    std::vector<uint8_t> n, a;
    TDateiKennung kn, ka;
    if (IstVerknuepfung(neu, ziel) || !GanzLesen(archiv, a, ka) || !GanzLesen(neu, n, kn))
        return false;
    const Zip::TLesen alt = Zip::Lesen(a.data(), a.size());
    if (!alt.Ok)
        return false;
    std::string grund;
    if (Zip::Lesen(n.data(), n.size()).Ok)
        return Archivpaar(n, a, grund) == TPaar::SicherungIstOriginal;
    size_t gleich = 0;
    while (gleich < n.size() && gleich < a.size() && n[gleich] == a[gleich])
        ++gleich;
    if (gleich == n.size())
        return true; // a beginning of the old archive
    // The member whose local header is the last to begin before the first difference.
    const Zip::TMitglied* m = nullptr;
    for (const Zip::TMitglied& x : alt.Archiv.Mitglieder)
        if (x.Kopf <= gleich && (m == nullptr || x.Kopf > m->Kopf))
            m = &x;
    // The same signature, versions needed, up to the flags (bit 3 may go).
    if (m == nullptr || gleich < m->Kopf + 6)
        return false;
    const size_t name = m->Kopf + 30;
    if (n.size() < name + m->Name.size())
        return true; // cut short inside the header
    return std::equal(m->Name.begin(), m->Name.end(), n.begin() + static_cast<ptrdiff_t>(name));
}

bool ArchivOriginal(const std::string& datei, TDateiKennung& kennung) {
    std::string ziel;
    std::vector<uint8_t> bytes;
    if (IstVerknuepfung(datei, ziel) || !GanzLesen(datei, bytes, kennung))
        return false;
    const Zip::TLesen zip = Zip::Lesen(bytes.data(), bytes.size());
    if (!zip.Ok)
        return false;
    for (const Zip::TMitglied& m : zip.Archiv.Mitglieder) {
        const Zip::TAuspacken a = Zip::Auspacken(bytes.data(), bytes.size(), m);
        if (a.Status == Zip::TAuspackStatus::Ok &&
            Korrigierbar(InhaltBeurteilen(Zip::Anzeigename(m), a.Inhalt)))
            return true;
    }
    return false;
}
