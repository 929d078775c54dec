#include "untypisierte_datei.h"

#include "eafehler.h"

namespace {

void Pruefen(int code) {
    if (code != 0)
        EAFehlerAusloesen(code);
}

} // namespace

TDatei::~TDatei() {
    Verwerfen();
}

void TDatei::Verwerfen() noexcept {
    if (Offen())
        DateiOs().Schliessen(FHandle);
    FHandle = TDateiOs::Ungueltig;
}

void TDatei::Oeffnen(const std::string& name) {
    if (Offen())
        Schliessen();
    Pruefen(DateiOs().Oeffnen(name, FHandle));
}

void TDatei::Erzeugen(const std::string& name) {
    if (Offen())
        Schliessen();
    Pruefen(DateiOs().Erzeugen(name, FHandle));
}

void TDatei::OeffnenZumLesen(const std::string& name) {
    if (Offen())
        Schliessen();
    Pruefen(DateiOs().OeffnenZumLesen(name, FHandle));
}

void TDatei::OeffnenAlsStrom(const std::string& name) {
    if (Offen())
        Schliessen();
    Pruefen(DateiOs().OeffnenAlsStrom(name, FHandle));
}

void TDatei::OeffnenZumLesenIn(TDateiOs::THandle ordner, const char* name,
                               const std::string& pfad) {
    if (Offen())
        Schliessen();
    Pruefen(DateiOs().OeffnenZumLesenIn(ordner, name, pfad, FHandle));
}

int32_t TDatei::BlockLesen(void* ziel, int32_t anzahl) {
    int32_t gelesen = 0;
    FAmEnde = false;
    Pruefen(DateiOs().Lesen(FHandle, ziel, anzahl, gelesen, FAmEnde));
    return gelesen;
}

int32_t TDatei::StueckLesen(void* ziel, int32_t anzahl) {
    int32_t gelesen = 0;
    FAmEnde = false;
    Pruefen(DateiOs().StueckLesen(FHandle, ziel, anzahl, gelesen, FAmEnde));
    return gelesen;
}

int64_t TDatei::GesammeltSchreiben(const TDateiOs::TStueck* stuecke, size_t anzahl) {
    int64_t geschrieben = 0;
    Pruefen(DateiOs().SchreibenGesammelt(FHandle, stuecke, anzahl, geschrieben));
    return geschrieben;
}

int32_t TDatei::BlockSchreiben(const void* quelle, int32_t anzahl) {
    int32_t geschrieben = 0;
    Pruefen(DateiOs().Schreiben(FHandle, quelle, anzahl, geschrieben));
    return geschrieben;
}

TDateiKennung TDatei::Kennung() {
    TDateiKennung kennung;
    Pruefen(DateiOs().Kennung(FHandle, kennung));
    return kennung;
}

bool TDatei::Abbilden(int64_t von, size_t laenge, TAbbild& abbild) {
    return DateiOs().Abbilden(FHandle, von, laenge, abbild) == 0;
}

void TDatei::Sichern() {
    Pruefen(DateiOs().Sichern(FHandle));
}

void TDatei::Uebernehmen(const TDateiKennung& vorbild) {
    Pruefen(DateiOs().Uebernehmen(FHandle, vorbild));
}

void TDatei::Schliessen() {
    const TDateiOs::THandle handle = FHandle;
    FHandle = TDateiOs::Ungueltig;
    Pruefen(DateiOs().Schliessen(handle));
}
