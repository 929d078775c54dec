// Every German text the tool shows, in one place.
// The sources are UTF-8; the Windows build compiles them to Windows-1252 bytes.
#pragma once

namespace Texte {

// Status line: analysis
inline constexpr const char* Einlesen = "Programm-Datei einlesen ...";
inline constexpr const char* EinlesenFortschritt = "Programm-Datei einlesen ... ";
inline constexpr const char* ZuGross = "Programm-Datei zu groß";
inline constexpr const char* Durchsuchen = "Programm-Datei durchsuchen ...";
inline constexpr const char* NichtGefunden = "Routine nicht gefunden";
inline constexpr const char* AktuellerDivisor = "Aktueller Divisor ist ";
inline constexpr const char* NichtEindeutig = "Routine nicht eindeutig erkannt (";
inline constexpr const char* NichtEindeutigEnde = " x gefunden)";
inline constexpr const char* Kilobyte = " kB";

// Status line: correction
inline constexpr const char* UnzulaessigerDivisor = "Unzulässiger Divisor";
inline constexpr const char* Schreiben = "Programm-Datei schreiben ... ";
inline constexpr const char* FehlerBeimSchreiben = "Fehler beim Schreiben !";
inline constexpr const char* Korrigiert = "Programm korrigiert, alte Programm-Datei als ";
inline constexpr const char* KorrigiertEnde = " gesichert";
inline constexpr const char* GespeichertAls = "Korrigieres Programm als ";
inline constexpr const char* GespeichertAlsEnde = " gespeichert";
inline constexpr const char* SicherungVorhanden = "Sicherung ";
inline constexpr const char* SicherungVorhandenEnde = " existiert bereits, nichts geändert";
inline constexpr const char* RestNichtGeloescht = "Unvollständige Datei ";
inline constexpr const char* RestNichtGeloeschtEnde = " konnte nicht gelöscht werden";
inline constexpr const char* OriginalLiegtAls = "Original liegt als ";
inline constexpr const char* OriginalLiegtAlsEnde = " vor, Zurückbenennen fehlgeschlagen";

// Run-time failures
inline constexpr const char* DateiNichtGefunden = "Datei nicht gefunden";
inline constexpr const char* UngueltigerDateiname = "Ungültiger Dateiname";
inline constexpr const char* ZuVieleDateien = "Zu viele geöffnete Dateien";
inline constexpr const char* ZugriffVerweigert = "Dateizugriff verweigert";
inline constexpr const char* HinterDateiende = "Versuch hinter dem Dateiende zu lesen";
inline constexpr const char* ZuWenigPlatz = "Zu wenig Speicherplatz";
inline constexpr const char* UngueltigeEingabe = "Ungültige numerische Eingabe";
inline constexpr const char* EAFehler = "E/A-Fehler ";
inline constexpr const char* ZuWenigSpeicher = "Zu wenig Arbeitsspeicher";
inline constexpr const char* KeinIntegerAnfang = "'";
inline constexpr const char* KeinIntegerEnde = "' ist kein gültiger Integerwert";

// The main window
inline constexpr const char* FensterTitel = "XELQ - Delay Schleifen Korrektur";
inline constexpr const char* Programm = "Programm:";
inline constexpr const char* Auswertung = "Auswertung";
inline constexpr const char* Korrigieren = "Korrigieren";
inline constexpr const char* Routine = "Delay- Initialisierungs- Routine";
inline constexpr const char* Ergebnis = "Ergebnis";
inline constexpr const char* NeuerDivisor = "Neuer Divisor:";
inline constexpr const char* Zulaessig = "zulässig.:      55 - 500";
inline constexpr const char* Oeffnen = "Öffnen";
inline constexpr const char* VorschlagDivisor = "220";
inline constexpr const char* DialogTitel = "Programm-Datei wählen";
inline constexpr const char* DialogFilter = "Programme|*.EXE|Alle Dateien|*.*";
inline constexpr const char* DialogEndung = "EXE";
inline constexpr const char* DialogOrdner = "C:\\";
inline constexpr const char* StartFehlgeschlagen = "XELQ konnte nicht gestartet werden: ";

} // namespace Texte
