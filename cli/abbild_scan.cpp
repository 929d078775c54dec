#include "abbild_scan.h"

#include "abbild_wiederherstellung.h"
#include "behaelter_scan.h"
#include "beziehung.h"
#include "dateinamen.h"
#include "exceptions.h"
#include "fat_texte.h"
#include "kein_programm.h"

namespace {

bool Abzusehen(const TUrteil& b) {
    return !b.Fund || b.Diagnose == TDiagnose::NichtLesbar || b.Diagnose == TDiagnose::Sicherung ||
           b.Diagnose == TDiagnose::KorrigierteKopie || b.Diagnose == TDiagnose::Unterbrochen;
}

} // namespace

std::string AbbildName(const std::vector<Fat::TDateiImAbbild>& dateien,
                       const Fat::TDateiImAbbild& datei) {
    // The partition is named only where there is more than one to tell apart.
    for (const Fat::TDateiImAbbild& d : dateien)
        if (d.Partition != datei.Partition)
            return std::to_string(datei.Partition) + ":" + datei.Pfad;
    return datei.Pfad;
}

std::vector<TUrteil> AbbildDateien(const std::string& pfad, const uint8_t* daten, size_t laenge,
                                   const std::vector<Fat::TDateiImAbbild>& dateien) {
    std::vector<TUrteil> urteile;
    urteile.reserve(dateien.size());
    for (const Fat::TDateiImAbbild& datei : dateien) {
        const std::string name = AbbildName(dateien, datei);
        const std::string dateiPfad = pfad + MitgliedTrenner + name;
        std::string warum;
        const std::vector<uint8_t> bytes = Fat::DateiLesen(daten, laenge, datei, warum);
        TUrteil b;
        if (!warum.empty()) {
            b.Pfad = dateiPfad;
            b.Meldung = warum;
        } else {
            b = InhaltBeurteilen(dateiPfad, bytes);
        }
        b.Archiv = pfad;
        b.Mitglied = name;
        b.ImAbbild = true;
        urteile.push_back(std::move(b));
    }
    return urteile;
}

namespace {

// The backup of an image beside it, the image before our correction of its programs.
bool SicherungEinesAbbilds(TUrteil& b, TStromleser& leser) {
    const auto programm = ProgrammDerSicherung(b.Pfad);
    if (!programm || !EintragVorhanden(*programm))
        return false;
    try {
        if (AbbildpaarVergleichen(*programm, b.Pfad, leser).Art != TZweiAbbilder::TArt::Unsere)
            return false;
    } catch (const Exception&) {
        return false; // not to be compared: it stands on its own
    }
    b.Diagnose = TDiagnose::Sicherung;
    b.Programm = *programm;
    b.Zusatz.clear();
    b.Fund->Warteform.reset();
    return true;
}

} // namespace

void AbbildUntersuchen(TUrteil& b, TLeser& leser) {
    if (!b.Bootzeichen || Abzusehen(b) || SicherungEinesAbbilds(b, leser.Partner))
        return;
    const uint8_t* daten = nullptr;
    size_t laenge = 0;
    if (!GanzeBytes(b, leser, daten, laenge))
        return;
    const auto abbild = Fat::Lesen(daten, laenge);
    if (abbild.Art == Fat::TArt::KeinAbbild)
        return;
    b.Behaelter = abbild.Art == Fat::TArt::Diskette ? TBehaelter::Diskette : TBehaelter::Festplatte;
    b.KopfUnlesbar = false;
    if (!abbild.Ok()) {
        // A damaged image cannot be judged; one of a kind not supported (FAT32, an extended
        // partition) is what its bytes are, with the reason its files are not looked at.
        if (abbild.Fehler.rfind(Texte::Fat::Beschaedigt.Utf8(), 0) == 0) {
            b.Diagnose = TDiagnose::NichtLesbar;
            b.Meldung = abbild.Fehler;
        } else {
            b.Zusatz = abbild.Fehler;
        }
        return;
    }
    b.Diagnose = TDiagnose::Archiv;
    b.Mitgliederzahl = abbild.Dateien.size();
    b.Fund->Warteform.reset(); // what the image's own bytes seem to hold is no program
    b.Mitglieder = AbbildDateien(b.Pfad, daten, laenge, abbild.Dateien);
}
