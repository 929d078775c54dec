// The texts of the window and of the program's start.
// The sources are UTF-8; the Windows build compiles them to Windows-1252 bytes.
#pragma once

#include "text.h"

namespace Texte {

// Status line: the divisor typed
inline constexpr TText UnzulaessigerDivisor = "Unzulässiger Divisor";

// The main window
inline constexpr TText FensterTitel = "XELQ - Delay Schleifen Korrektur";
inline constexpr TText Programm = "Programm:";
inline constexpr TText Auswertung = "Auswertung";
inline constexpr TText Korrigieren = "Korrigieren";
inline constexpr TText Routine = "Delay- Initialisierungs- Routine";
inline constexpr TText Ergebnis = "Ergebnis";
inline constexpr TText NeuerDivisor = "Neuer Divisor:";
inline constexpr TText Zulaessig = "zulässig.:      55 - 500";
inline constexpr TText Oeffnen = "Öffnen";
inline constexpr TText VorschlagDivisor = "220";
inline constexpr TText DialogTitel = "Programm-Datei wählen";
inline constexpr TText DialogFilter = "Programme|*.EXE|Alle Dateien|*.*";
inline constexpr TText DialogEndung = "EXE";
inline constexpr TText DialogOrdner = "C:\\";
inline constexpr TText StartFehlgeschlagen = "XELQ konnte nicht gestartet werden: ";
} // namespace Texte
