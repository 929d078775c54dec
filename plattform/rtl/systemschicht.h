// The operating system's own file layer; its calls are defined by the backend of each
// system, one file per concern (files, names).
#pragma once

#include "dateischicht.h"

class TSystemDateiOs final : public TDateiOs {
public:
    int Oeffnen(const std::string& name, THandle& handle) override;
    int OeffnenZumLesen(const std::string& name, THandle& handle) override;
#ifndef _WIN32
    int SchreibenGesammelt(THandle handle, const TStueck* stuecke, size_t anzahl,
                           int64_t& geschrieben) override;
    int OeffnenZumLesenIn(THandle ordner, const char* name, const std::string& pfad,
                          THandle& handle) override;
    int Abbilden(THandle handle, int64_t von, size_t laenge, TAbbild& abbild) override;
#endif
    int Erzeugen(const std::string& name, THandle& handle) override;
#ifndef _WIN32
    int OeffnenAlsStrom(const std::string& name, THandle& handle) override;
#endif
    int StueckLesen(THandle handle, void* ziel, int32_t anzahl, int32_t& gelesen,
                    bool& amEnde) override;
    int Lesen(THandle handle, void* ziel, int32_t anzahl, int32_t& gelesen, bool& amEnde) override;
    int Schreiben(THandle handle, const void* quelle, int32_t anzahl,
                  int32_t& geschrieben) override;
    int Kennung(THandle handle, TDateiKennung& kennung) override;
    int Sichern(THandle handle) override;
    int Uebernehmen(THandle handle, const TDateiKennung& vorbild) override;
    int Schliessen(THandle handle) override;
    int Umbenennen(const std::string& alt, const std::string& neu) override;
#ifndef _WIN32
    int UmbenennenVorab(const std::string& alt, const std::string& neu) override;
#endif
    int Loeschen(const std::string& name) override;
};
