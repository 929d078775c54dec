// The lines the companion writes: one per entry, as text or as JSON, and the summary.
#pragma once

#include <ostream>
#include <vector>

#include "taten.h"

void Ausgeben(bool json, const TErgebnis& ergebnis, std::ostream& aus);
void Zusammenfassen(const std::vector<TErgebnis>& ergebnisse, std::ostream& aus);
