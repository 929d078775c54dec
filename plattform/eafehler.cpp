#include "eafehler.h"

#include "konvertierung.h"
#include "texte.h"

std::string EAFehlerMeldung(int code) {
    switch (code) {
    case 2:
        return Texte::DateiNichtGefunden;
    case 3:
        return Texte::UngueltigerDateiname;
    case 4:
        return Texte::ZuVieleDateien;
    case 5:
        return Texte::ZugriffVerweigert;
    case 100:
        return Texte::HinterDateiende;
    case 101:
        return Texte::ZuWenigPlatz;
    case 106:
        return Texte::UngueltigeEingabe;
    default:
        return Texte::EAFehler + IntToStr(code);
    }
}
