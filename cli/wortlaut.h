// The companion's words for what it found: the diagnosis as the user reads it, and as
// scripts read it.
#pragma once

#include <string>

#include "urteil.h"

std::string Diagnosetext(const TUrteil& urteil);
// The same at the end of text.
void DiagnosetextAnhaengen(const TUrteil& urteil, std::string& text);
const char* DiagnoseKennung(TDiagnose diagnose);
// The line of a scan: the window's verdict and the diagnosis.
std::string Scantext(const TUrteil& urteil);

// zaehler / nenner as the waits are said to be off: "4", "18,3".
std::string Verhaeltnis(uint32_t zaehler, uint32_t nenner);
// The wait form for scripts: exact, original, short, no-delay-routine, not-recognised; null
// when it was not looked for (no single place, or the bytes were not at hand).
const char* WarteKennung(const TFund* fund);
