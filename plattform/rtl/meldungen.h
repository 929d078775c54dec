// The run-time library's own messages, as the error box shows them.
// The sources are UTF-8; the Windows build compiles them to Windows-1252 bytes.
#pragma once

#include "text.h"

namespace Meldungen {

// Failed file operations, by the code of the table.
inline constexpr TText DateiNichtGefunden = "Datei nicht gefunden";
inline constexpr TText UngueltigerDateiname = "Ungültiger Dateiname";
inline constexpr TText ZuVieleDateien = "Zu viele geöffnete Dateien";
inline constexpr TText ZugriffVerweigert = "Dateizugriff verweigert";
inline constexpr TText HinterDateiende = "Versuch hinter dem Dateiende zu lesen";
inline constexpr TText ZuWenigPlatz = "Zu wenig Speicherplatz";
inline constexpr TText UngueltigeEingabe = "Ungültige numerische Eingabe";
inline constexpr TText EAFehler = "E/A-Fehler ";

inline constexpr TText ZuWenigSpeicher = "Zu wenig Arbeitsspeicher";

// What the numbers of POSIX mean, beside "E/A-Fehler n" or a row of the table.
inline constexpr TText BedeutungVoll = "Datenträger voll";
inline constexpr TText BedeutungNurLesbar = "Dateisystem nur lesbar";
inline constexpr TText BedeutungNameZuLang = "Name zu lang";
inline constexpr TText BedeutungKontingent = "Speicherkontingent erschöpft";
inline constexpr TText BedeutungKeinGeraet = "kein solches Gerät";
inline constexpr TText BedeutungDatentraeger = "Lesefehler des Datenträgers";
inline constexpr TText BedeutungBelegt = "belegt";
inline constexpr TText BedeutungVerknuepfungen = "zu viele symbolische Links im Pfad";
inline constexpr TText BedeutungIstOrdner = "ist ein Ordner";
inline constexpr TText BedeutungZuGross = "Datei zu groß";
inline constexpr TText BedeutungAnderesDateisystem = "auf einem anderen Dateisystem";
inline constexpr TText BedeutungNichtErlaubt = "Vorgang nicht erlaubt";

// A text that is no integer: the text stands between the two parts.
inline constexpr TText KeinIntegerAnfang = "'";
inline constexpr TText KeinIntegerEnde = "' ist kein gültiger Integerwert";

} // namespace Meldungen
