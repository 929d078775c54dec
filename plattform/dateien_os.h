// The few file calls of the operating system that TDatei stands on. Each returns 0 or the
// system's error code, and never raises.
#pragma once

#include <cstdint>
#include <string>

namespace DateiOs {

using THandle = intptr_t;
inline constexpr THandle Ungueltig = -1;

int Oeffnen(const std::string& name, THandle& handle);
int Erzeugen(const std::string& name, bool nurNeu, THandle& handle);
int Lesen(THandle handle, void* ziel, int32_t anzahl, int32_t& gelesen);
int Schreiben(THandle handle, const void* quelle, int32_t anzahl, int32_t& geschrieben);
int Groesse(THandle handle, int64_t& groesse);
int Schliessen(THandle handle);

} // namespace DateiOs
