#include "ort.h"

#include "untypisierte_datei.h"

namespace {

class TDateiLesung final : public TOrtLesung {
public:
    TDateiKennung Kennung() override { return Datei.Kennung(); }
    int32_t BlockLesen(void* ziel, int32_t anzahl) override {
        return Datei.BlockLesen(ziel, anzahl);
    }
    bool AmEnde() const override { return Datei.AmEnde(); }
    void Schliessen() override { Datei.Schliessen(); }

    TDatei Datei;
};

} // namespace

std::unique_ptr<TOrtLesung> TDateiOrt::Oeffnen(TZugriff zugriff) const {
    auto lesung = std::make_unique<TDateiLesung>();
    if (zugriff == TZugriff::NurLesen)
        lesung->Datei.OeffnenZumLesen(FPfad);
    else
        lesung->Datei.Oeffnen(FPfad);
    return lesung;
}
