// The console the companion writes to.
#pragma once

// Lets the Windows console show the tool's Windows-1252 texts; nothing elsewhere.
void KonsoleEinrichten();
// Progress goes to standard error only when a person watches it there.
bool FehlerausgabeIstTerminal();
