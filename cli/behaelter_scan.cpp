#include "behaelter_scan.h"

#include "begleiter_texte.h"
#include "behaelter_texte.h"
#include "kein_programm.h"
#include "lzexe.h"
#include "packer.h"
#include "quelle.h"
#include "wortlaut.h"
#include "zip.h"

namespace T = Texte::Cli;

namespace {

// Members of an archive inside an archive are judged; an archive in there is only named.
constexpr int TiefstesArchiv = 1;

size_t Dateien(const Zip::TArchiv& archiv) {
    size_t anzahl = 0;
    for (const Zip::TMitglied& m : archiv.Mitglieder)
        anzahl += Ordnereintrag(m) ? 0 : 1;
    return anzahl;
}

} // namespace

bool Ordnereintrag(const Zip::TMitglied& m) {
    return !m.Name.empty() && m.Name.back() == '/' && m.Groesse == 0;
}

TUrteil InhaltBeurteilen(const std::string& pfad, const std::vector<uint8_t>& bytes) {
    TUrteil b;
    b.Pfad = pfad;
    TFund f = FundImSpeicher(bytes);
    f.Packer = Packer(TSpeicherQuelle(bytes.data(), bytes.size()));
    b.Fund = std::move(f);
    b.Diagnose = DiagnoseDerForm(b.Fund->Form());
    ProgrammPruefen(b, bytes.data(), bytes.size());
    if (b.Packer() == "LZEXE") {
        Lzexe::TInhalt e = Lzexe::Entpacken(bytes.data(), bytes.size());
        b.PackerVersion = Lzexe::Versionstext(e.Version);
        if (e.Ok)
            b.Innen = FundImSpeicher(e.Programm);
        else
            b.PackFehler = e.Fehler;
    }
    return b;
}

namespace {

// Zip or Jsdos, by the members.
TBehaelter Art(const Zip::TArchiv& archiv) {
    for (const Zip::TMitglied& m : archiv.Mitglieder)
        if (m.Name == JsdosEinstellungen)
            return TBehaelter::Jsdos;
    return TBehaelter::Zip;
}

void ArchivDurchgehen(const std::string& pfad, const uint8_t* daten, size_t laenge,
                      const Zip::TArchiv& archiv, int tiefe, std::vector<TUrteil>& ziel) {
    for (const Zip::TMitglied& m : archiv.Mitglieder) {
        if (Ordnereintrag(m))
            continue;
        const std::string name = Zip::Anzeigename(m);
        const std::string mitgliedPfad = pfad + MitgliedTrenner + name;
        Zip::TAuspacken a = Zip::Auspacken(daten, laenge, m);
        TUrteil b;
        if (a.Status == Zip::TAuspackStatus::Fehler) {
            b.Pfad = mitgliedPfad;
            b.Meldung = a.Fehler;
        } else {
            b = InhaltBeurteilen(mitgliedPfad, a.Inhalt);
            if (a.Status == Zip::TAuspackStatus::CrcFalsch)
                b.Zusatz = T::MitgliedCrcFalsch;
        }
        b.Archiv = pfad;
        b.Mitglied = name;
        const bool mz = a.Inhalt.size() >= 2 && MzZeichen(a.Inhalt[0], a.Inhalt[1]);
        const Zip::TLesen innen =
            a.Inhalt.empty() || mz ? Zip::TLesen() : Zip::Lesen(a.Inhalt.data(), a.Inhalt.size());
        if (!innen.Erkannt) {
            ziel.push_back(std::move(b));
            continue;
        }
        b.Behaelter = innen.Ok ? Art(innen.Archiv) : TBehaelter::Zip;
        b.KopfUnlesbar = false;
        if (!innen.Ok) {
            b.Diagnose = TDiagnose::NichtLesbar;
            b.Meldung = innen.Fehler;
            ziel.push_back(std::move(b));
            continue;
        }
        b.Diagnose = TDiagnose::Archiv;
        b.Mitgliederzahl = Dateien(innen.Archiv);
        b.Fund->Warteform.reset();
        b.NichtGeoeffnet = tiefe >= TiefstesArchiv;
        ziel.push_back(std::move(b));
        if (tiefe < TiefstesArchiv)
            ArchivDurchgehen(mitgliedPfad, a.Inhalt.data(), a.Inhalt.size(), innen.Archiv,
                             tiefe + 1, ziel);
    }
}

// Whether an MZ program has bytes behind the image its header loads, where a self-extracting
// archive keeps its members: most programs end with their image, and are not searched for an
// archive's end record through their last 64 KB.
bool Anhang(const uint8_t* d, size_t n) {
    if (n < 6)
        return false;
    const int64_t letzte = d[2] | d[3] << 8, seiten = d[4] | d[5] << 8;
    const int64_t bild = seiten * 512 - (letzte == 0 ? 0 : 512 - (letzte & 511));
    return static_cast<int64_t>(n) >= bild + 22; // room for an end record at least
}

} // namespace

bool Korrigierbar(const TUrteil& b) {
    return b.Diagnose == TDiagnose::Anfaellig || (b.Lzexe() && b.Innen && b.Innen->Anfaellig());
}

void ArchivUntersuchen(TUrteil& b, TLeser& leser) {
    if (!b.Fund || b.Diagnose == TDiagnose::NichtLesbar || b.Diagnose == TDiagnose::Sicherung ||
        b.Diagnose == TDiagnose::KorrigierteKopie || b.Diagnose == TDiagnose::Unterbrochen)
        return;
    // A scan keeps MZ programs and files of one block whole: the bytes of a larger file are
    // read once more only where they begin as an archive does. Other files are looked into
    // only where they begin so too, MZ programs only where they carry more than their image.
    if (!leser.Eintrag.Ganz() && !b.ZipZeichen)
        return;
    const uint8_t* daten = nullptr;
    size_t laenge = 0;
    if (!GanzeBytes(b, leser, daten, laenge) || laenge < 4)
        return;
    const bool mz = MzZeichen(daten[0], daten[1]);
    if (mz ? !Anhang(daten, laenge) : !(daten[0] == 'P' && daten[1] == 'K'))
        return;
    const Zip::TLesen zip = Zip::Lesen(daten, laenge);
    if (!zip.Erkannt && !mz) {
        // A local header or the mark of a split archive at the start, and no end: a ZIP
        // archive cut short, or one part of several.
        const bool teil = (daten[2] == 7 && daten[3] == 8) || (daten[2] == '0' && daten[3] == '0');
        if (teil || (daten[2] == 3 && daten[3] == 4)) {
            b.Diagnose = TDiagnose::NichtLesbar;
            b.Meldung = teil ? Texte::Zip::Abgelehnt + std::string(Texte::Zip::Geteilt)
                             : std::string(T::ZipOhneEnde);
            b.Behaelter = TBehaelter::Zip;
        }
        return;
    }
    if (!zip.Erkannt || (mz && !zip.Ok))
        return;
    if (!mz) {
        b.Behaelter = zip.Ok ? Art(zip.Archiv) : TBehaelter::Zip;
        b.KopfUnlesbar = false;
        if (!zip.Ok) {
            b.Diagnose = TDiagnose::NichtLesbar;
            b.Meldung = zip.Fehler;
            return;
        }
        b.Diagnose = TDiagnose::Archiv;
        b.Mitgliederzahl = Dateien(zip.Archiv);
        b.Fund->Warteform.reset(); // what the archive's own bytes seem to hold is no program
    }
    ArchivDurchgehen(b.Pfad, daten, laenge, zip.Archiv, 0, b.Mitglieder);
}
