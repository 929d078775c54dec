#include "programmbild.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "anzeige.h"
#include "dateien.h"
#include "dateisystem.h"
#include "engine_texte.h"
#include "exceptions.h"
#include "konvertierung.h"

void TProgrammBild::Leeren() {
    // Nothing is allocated yet when the window is created, so this releases nothing.
    for (TBlockZeiger& slot : Puffer)
        slot.reset();
    Laenge = 0;
}

// The blocks are taken from the first slot on, one after another: the first empty slot ends
// them, and a batch does not walk all the slots for every small program.
void TProgrammBild::Freigeben() {
    for (TBlockZeiger& slot : Puffer) {
        if (!slot)
            break;
        slot.reset();
    }
}

void TProgrammBild::Uebernehmen(const uint8_t* bytes, size_t laenge, const TDateiKennung& kennung) {
    Freigeben();
    Laenge = 0;
    Gelesen = 0;
    DateiInhalt.clear();
    Urspruenglich.clear();
    if (laenge > static_cast<size_t>(Bild::GroessteDatei))
        throw EOutOfMemory();
    // The same blocks as a read: full ones, the rest, and the empty one at the end.
    for (int32_t i = 0;; ++i) {
        const size_t anfang = static_cast<size_t>(Laenge);
        const size_t n = std::min<size_t>(Bild::Blockdaten, laenge - anfang);
        Puffer[i] = BlockHolen(Bild::Blockgroesse);
        if (n > 0)
            std::memcpy(Puffer[i].get(), bytes + anfang, n);
        Laenge += static_cast<int32_t>(n);
        if (i > 0)
            std::memcpy(Puffer[i - 1].get() + Bild::Blockdaten, Puffer[i].get(), Bild::Vorschau);
        if (n == 0)
            break;
    }
    Kennung = kennung;
    Gelesen = static_cast<int64_t>(laenge);
}

void TProgrammBild::DateiInhaltMerken(const uint8_t* bytes, size_t laenge) {
    DateiInhalt.assign(bytes, bytes + laenge);
    Gelesen = static_cast<int64_t>(laenge);
}

bool TProgrammBild::Einlesen(const std::string& pfad, TAnzeige& anzeige, TZugriff zugriff) {
    anzeige.Zeigen(Texte::Einlesen);
    Freigeben();
    Laenge = 0;
    Kennung = TDateiKennung();
    Gelesen = 0;
    DateiInhalt.clear();
    Urspruenglich.clear();
    std::string ziel;
    if (IstVerknuepfung(pfad, ziel)) {
        anzeige.Zeigen(Verknuepfungstext(ziel));
        return false;
    }

    TDatei datei;
    if (zugriff == TZugriff::NurLesen)
        datei.OeffnenZumLesen(pfad);
    else
        datei.Oeffnen(pfad);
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

void TProgrammBild::Setzen(int64_t p, uint8_t wert) {
    uint8_t& byte = Puffer[p / Bild::Blockdaten][p % Bild::Blockdaten];
    const bool bekannt = std::any_of(Urspruenglich.begin(), Urspruenglich.end(),
                                     [&](const auto& u) { return u.first == p; });
    if (!bekannt)
        Urspruenglich.emplace_back(p, byte);
    byte = wert;
}

void TProgrammBild::Eintragen(uint16_t v) {
    const int64_t d = FundStelle() + 5;
    Setzen(d, static_cast<uint8_t>(v % 256));
    Setzen(d + 1, static_cast<uint8_t>(v / 256));
}

void TProgrammBild::Eintragen(int64_t p, const std::vector<uint8_t>& bytes) {
    for (size_t k = 0; k < bytes.size(); ++k)
        Setzen(p + static_cast<int64_t>(k), bytes[k]);
}
