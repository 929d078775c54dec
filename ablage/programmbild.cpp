#include "programmbild.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "anzeige.h"
#include "dateinamen.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "konvertierung.h"

void TProgrammBild::Uebernehmen(const uint8_t* bytes, size_t laenge, const TDateiKennung& kennung) {
    Freigeben();
    Laenge = 0;
    Gelesen = 0;
    DateiInhalt.clear();
    Urspruenglich.clear();
    Fuellen(bytes, laenge);
    Kennung = kennung;
    Gelesen = static_cast<int64_t>(laenge);
}

void TProgrammBild::DateiInhaltMerken(const uint8_t* bytes, size_t laenge) {
    DateiInhalt.assign(bytes, bytes + laenge);
    Gelesen = static_cast<int64_t>(laenge);
}

void TProgrammBild::Beginnen(TAnzeige& anzeige) {
    anzeige.Zeigen(Texte::Einlesen);
    Freigeben();
    Laenge = 0;
    Kennung = TDateiKennung();
    Gelesen = 0;
    DateiInhalt.clear();
    Urspruenglich.clear();
}

bool TProgrammBild::Einlesen(const std::string& pfad, TAnzeige& anzeige, TZugriff zugriff) {
    Beginnen(anzeige);
    std::string ziel;
    if (IstVerknuepfung(pfad, ziel)) {
        anzeige.Zeigen(Verknuepfungstext(ziel));
        return false;
    }
    return BloeckeLesen(TDateiOrt(pfad), anzeige, zugriff);
}

bool TProgrammBild::Einlesen(const TOrt& ort, TAnzeige& anzeige, TZugriff zugriff) {
    Beginnen(anzeige);
    return BloeckeLesen(ort, anzeige, zugriff);
}

bool TProgrammBild::BloeckeLesen(const TOrt& ort, TAnzeige& anzeige, TZugriff zugriff) {
    const std::unique_ptr<TOrtLesung> lesung = ort.Oeffnen(zugriff);
    TOrtLesung& datei = *lesung;
    const TDateiKennung kennung = datei.Kennung();
    if (!kennung.Gewoehnlich) {
        // A device or a pipe may never end, or answer what it likes.
        datei.Schliessen();
        anzeige.Zeigen(Texte::KeineGewoehnlicheDatei);
        return false;
    }
    if (kennung.Groesse > Bild::GroessteDatei) {
        datei.Schliessen();
        anzeige.Zeigen(Texte::ZuGross);
        return false;
    }

    int32_t i = 0;
    int32_t gelesen;
    // One text for every block's progress, built anew in the room it already has.
    std::string fortschritt;
    do {
        if (i == Bild::Slots) {
            // The file grew while it was read; the table holds no more.
            datei.Schliessen();
            anzeige.Zeigen(Texte::ZuGross);
            return false;
        }
        anzeige.NachrichtenVerarbeiten();
        Puffer[i] = BlockHolen(Bild::Blockgroesse);
        uint8_t* block = Puffer[i].get();
        gelesen = datei.BlockLesen(block, Bild::Blockdaten);
        Laenge += gelesen;
        fortschritt.assign(Texte::EinlesenFortschritt);
        fortschritt += IntToStr(Laenge / 1024);
        fortschritt += Texte::Kilobyte;
        anzeige.Zeigen(fortschritt);
        if (i > 0)
            std::memcpy(Puffer[i - 1].get() + Bild::Blockdaten, block, Bild::Vorschau);
        ++i;
    } while (gelesen != 0);

    datei.Schliessen();
    Kennung = kennung;
    Gelesen = Laenge;
    return true;
}
