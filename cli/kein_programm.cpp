#include "kein_programm.h"

#include "begleiter_texte.h"
#include "exceptions.h"
#include "fat.h"
#include "programmbild.h"
#include "quelle.h"
#include "warteform.h"
#include "zip.h"

namespace T = Texte::Cli;

TBehaelter BehaelterArt(const uint8_t* daten, size_t laenge) {
    const Zip::TLesen zip = Zip::Lesen(daten, laenge);
    if (zip.Erkannt) {
        for (const Zip::TMitglied& m : zip.Archiv.Mitglieder)
            if (m.Name == JsdosEinstellungen)
                return TBehaelter::Jsdos;
        return TBehaelter::Zip;
    }
    switch (Fat::Lesen(daten, laenge).Art) {
    case Fat::TArt::Diskette:
        return TBehaelter::Diskette;
    case Fat::TArt::Festplatte:
        return TBehaelter::Festplatte;
    case Fat::TArt::KeinAbbild:
        break;
    }
    return TBehaelter::Unbekannt;
}

std::string Behaeltertext(TBehaelter art) {
    switch (art) {
    case TBehaelter::Zip:
        return T::ArtZip;
    case TBehaelter::Jsdos:
        return T::ArtJsdos;
    case TBehaelter::Diskette:
        return T::ArtDiskette;
    case TBehaelter::Festplatte:
        return T::ArtFestplatte;
    case TBehaelter::Unbekannt:
        break;
    }
    return "";
}

const char* BehaelterKennung(TBehaelter art) {
    switch (art) {
    case TBehaelter::Zip:
        return "zip";
    case TBehaelter::Jsdos:
        return "jsdos";
    case TBehaelter::Diskette:
        return "floppy-image";
    case TBehaelter::Festplatte:
        return "disk-image";
    case TBehaelter::Unbekannt:
        break;
    }
    return nullptr;
}

bool GanzeBytes(const TUrteil& b, TLeser& leser, const uint8_t*& daten, size_t& laenge) {
    daten = leser.Eintrag.GanzDaten();
    laenge = leser.Eintrag.GanzLaenge();
    if (leser.Eintrag.Ganz())
        return true;
    // A file larger than a scan keeps whole as it streams is taken whole once more, by the
    // reader that read it.
    if (!b.Fund || b.Fund->Groesse > Bild::GroessteDatei)
        return false;
    try {
        if (!leser.Eintrag.GanzNachholen(b.Pfad, b.Kennung, b.Fund->Groesse))
            return false;
    } catch (const Exception&) {
        return false; // the first reading's finding stands
    }
    daten = leser.Eintrag.GanzDaten();
    laenge = leser.Eintrag.GanzLaenge();
    return true;
}

void ProgrammPruefen(TUrteil& b, TLeser& leser) {
    if (!b.Fund || b.Fund->Anzahl == 0 || !b.Fund->Packer.empty())
        return;
    const uint8_t* daten = nullptr;
    size_t laenge = 0;
    if (GanzeBytes(b, leser, daten, laenge))
        ProgrammPruefen(b, daten, laenge);
}

void ProgrammPruefen(TUrteil& b, const uint8_t* daten, size_t laenge) {
    if (!b.Fund || b.Fund->Anzahl == 0 || !b.Fund->Packer.empty())
        return;
    if (daten == nullptr || laenge < 2)
        return;
    const bool mz = MzZeichen(daten[0], daten[1]);
    // Several places in a program are ambiguous as they are; in bytes that are no program,
    // none of them is a routine.
    if (mz && b.Fund->Anzahl != 1)
        return;
    // The pattern and its divisor.
    switch (Warten::Ort(daten, laenge, b.Fund->Stelle, 7)) {
    case Warten::TOrt::ImCode:
        return;
    case Warten::TOrt::Ausserhalb:
        b.Diagnose = TDiagnose::NichtImCode;
        break;
    case Warten::TOrt::Programmkopf:
        b.Diagnose = TDiagnose::NichtImCode;
        b.KopfUnlesbar = true;
        break;
    case Warten::TOrt::KeinProgramm:
        b.Diagnose = TDiagnose::KeinProgramm;
        break;
    }
    // The wait form is looked for in the code a program loads, and there is none here.
    b.Fund->Warteform.reset();
    b.WarteformOffen = false;
    b.Behaelter = BehaelterArt(daten, laenge);
}
