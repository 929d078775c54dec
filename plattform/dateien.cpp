#include "dateien.h"

#include "eafehler.h"
#include "fehlerinjektion.h"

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
        DateiOs::Schliessen(FHandle);
    FHandle = DateiOs::Ungueltig;
}

void TDatei::Oeffnen(const std::string& name) {
    if (Offen())
        Schliessen();
    Pruefen(DateiOs::Oeffnen(name, FHandle));
}

void TDatei::Erzeugen(const std::string& name, TAnlegen anlegen) {
    if (Offen())
        Schliessen();
    TFehlerInjektion& fi = Fehlerinjektion();
    if (++fi.Erzeugungen == fi.ErzeugenFehlerBei)
        Pruefen(fi.Code);
    Pruefen(DateiOs::Erzeugen(name, anlegen == TAnlegen::NurNeu, FHandle));
}

int32_t TDatei::BlockLesen(void* ziel, int32_t anzahl) {
    TFehlerInjektion& fi = Fehlerinjektion();
    if (++fi.Lesungen == fi.LesenFehlerBei)
        Pruefen(fi.Code);
    int32_t gelesen = 0;
    Pruefen(DateiOs::Lesen(FHandle, ziel, anzahl, gelesen));
    return gelesen;
}

int32_t TDatei::BlockSchreiben(const void* quelle, int32_t anzahl) {
    TFehlerInjektion& fi = Fehlerinjektion();
    ++fi.Schreibungen;
    if (fi.Schreibungen == fi.SchreibenFehlerBei)
        Pruefen(fi.Code);
    if (fi.Schreibungen == fi.SchreibenKurzBei && anzahl > 0)
        --anzahl;
    int32_t geschrieben = 0;
    Pruefen(DateiOs::Schreiben(FHandle, quelle, anzahl, geschrieben));
    return geschrieben;
}

int64_t TDatei::Groesse() {
    int64_t groesse = 0;
    Pruefen(DateiOs::Groesse(FHandle, groesse));
    return groesse;
}

void TDatei::Schliessen() {
    const DateiOs::THandle handle = FHandle;
    FHandle = DateiOs::Ungueltig;
    int code = DateiOs::Schliessen(handle);
    TFehlerInjektion& fi = Fehlerinjektion();
    if (++fi.Schliessungen == fi.SchliessenFehlerBei)
        code = fi.Code;
    Pruefen(code);
}
