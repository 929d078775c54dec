#include "eafehler.h"

#include "konvertierung.h"
#include "meldungen.h"

std::string EAFehlerMeldung(int code) {
    switch (code) {
    case 2:
        return Meldungen::DateiNichtGefunden;
    case 3:
        return Meldungen::UngueltigerDateiname;
    case 4:
        return Meldungen::ZuVieleDateien;
    case 5:
        return Meldungen::ZugriffVerweigert;
    case 100:
        return Meldungen::HinterDateiende;
    case 101:
        return Meldungen::ZuWenigPlatz;
    case 106:
        return Meldungen::UngueltigeEingabe;
    default:
        return Meldungen::EAFehler + IntToStr(code);
    }
}

std::string Systemmeldung(int code, const std::string& meldung) {
    const std::string bedeutung = EAFehlerBedeutung(code);
    return bedeutung.empty() ? meldung : meldung + " (" + bedeutung + ")";
}
