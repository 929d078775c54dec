#include "fehlerinjektion.h"

#include <cstdlib>

#include "dateischicht.h"
#include "speicher.h"

TFehlerInjektion& Fehlerinjektion() {
    static TFehlerInjektion injektion;
    return injektion;
}

namespace {

// Counts every call and fails the one a test named, otherwise the system does the work.
class TFehlerschicht final : public TDateiOs {
public:
    int Oeffnen(const std::string& name, THandle& handle) override {
        return System().Oeffnen(name, handle);
    }
    int OeffnenZumLesen(const std::string& name, THandle& handle) override {
        return System().OeffnenZumLesen(name, handle);
    }
    int OeffnenZumLesenIn(THandle ordner, const char* name, const std::string& pfad,
                          THandle& handle) override {
        return System().OeffnenZumLesenIn(ordner, name, pfad, handle);
    }
    int Erzeugen(const std::string& name, THandle& handle) override {
        TFehlerInjektion& fi = Fehlerinjektion();
        if (fi.Erzeugen.Trifft())
            return fi.Code;
        return System().Erzeugen(name, handle);
    }
    int Lesen(THandle handle, void* ziel, int32_t anzahl, int32_t& gelesen, bool& amEnde) override {
        TFehlerInjektion& fi = Fehlerinjektion();
        if (fi.Lesen.Trifft()) {
            gelesen = 0;
            amEnde = false;
            return fi.Code;
        }
        return System().Lesen(handle, ziel, anzahl, gelesen, amEnde);
    }
    int Schreiben(THandle handle, const void* quelle, int32_t anzahl,
                  int32_t& geschrieben) override {
        TFehlerInjektion& fi = Fehlerinjektion();
        const bool trifft = fi.Schreiben.Trifft();
        if (fi.Schreiben.Anzahl == fi.AktionBeiSchreiben && fi.Aktion)
            fi.Aktion();
        if (trifft) {
            geschrieben = 0;
            return fi.Code;
        }
        if (fi.Schreiben.Anzahl == fi.SchreibenKurzBei && anzahl > 0)
            --anzahl;
        return System().Schreiben(handle, quelle, anzahl, geschrieben);
    }
    // The system's gathered write, unless a write is to fail: then piece by piece, each
    // through Schreiben, so that the failure meets the piece it is meant for.
    int SchreibenGesammelt(THandle handle, const TStueck* stuecke, size_t anzahl,
                           int64_t& geschrieben) override {
        const TFehlerInjektion& fi = Fehlerinjektion();
        if (fi.Schreiben.Bei != 0 || fi.SchreibenKurzBei != 0 || fi.AktionBeiSchreiben != 0)
            return TDateiOs::SchreibenGesammelt(handle, stuecke, anzahl, geschrieben);
        return System().SchreibenGesammelt(handle, stuecke, anzahl, geschrieben);
    }
    int Kennung(THandle handle, TDateiKennung& kennung) override {
        ++Fehlerinjektion().Kennungen;
        return System().Kennung(handle, kennung);
    }
    int Abbilden(THandle handle, int64_t von, size_t laenge, TAbbild& abbild) override {
        TFehlerInjektion& fi = Fehlerinjektion();
        if (!fi.AbbildenErlaubt)
            return TDateiOs::Abbilden(handle, von, laenge, abbild);
        const int code = System().Abbilden(handle, von, laenge, abbild);
        if (code != 0)
            return code;
        ++fi.Abbildungen;
        if (fi.NachAbbilden)
            fi.NachAbbilden();
        return 0;
    }
    int Sichern(THandle handle) override {
        TFehlerInjektion& fi = Fehlerinjektion();
        if (fi.Sichern.Trifft())
            return fi.Code;
        return System().Sichern(handle);
    }
    int Uebernehmen(THandle handle, const TDateiKennung& vorbild) override {
        return System().Uebernehmen(handle, vorbild);
    }
    int Schliessen(THandle handle) override {
        const int code = System().Schliessen(handle);
        TFehlerInjektion& fi = Fehlerinjektion();
        return fi.Schliessen.Trifft() ? fi.Code : code;
    }
    int Umbenennen(const std::string& alt, const std::string& neu) override {
        TFehlerInjektion& fi = Fehlerinjektion();
        if (fi.Umbenennen.Trifft())
            return fi.Code != 0 ? fi.Code : 5;
        return System().Umbenennen(alt, neu);
    }
    int Loeschen(const std::string& name) override {
        TFehlerInjektion& fi = Fehlerinjektion();
        if (fi.Loeschen.Trifft())
            return fi.Code != 0 ? fi.Code : 5;
        return System().Loeschen(name);
    }

private:
    static TDateiOs& System() { return SystemDateiOs(); }
};

void* Belegen(size_t groesse) {
    TFehlerInjektion& fi = Fehlerinjektion();
    if (fi.Speicher.Trifft())
        return nullptr;
    return std::malloc(groesse);
}

} // namespace

void FehlerschichtEinsetzen() {
    static TFehlerschicht schicht;
    DateiOsSetzen(&schicht);
    BelegungSetzen(Belegen);
}

void FehlerschichtEntfernen() {
    DateiOsSetzen(nullptr);
    BelegungSetzen(nullptr);
}
