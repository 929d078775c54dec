// The companion's texts of FAT disk images and the programs in them.
// The sources are UTF-8; the Windows build compiles them to Windows-1252 bytes.
#pragma once

#include "text.h"

namespace Texte {
namespace Abbild {
// "Diskettenabbild mit 3 Dateien"
inline constexpr TText EineDatei = " Datei";
inline constexpr TText Dateien = " Dateien";
// The summary
inline constexpr TText ZahlAbbild = "Abbild";
inline constexpr TText ZahlAbbilder = "Abbilder";
inline constexpr TText ZahlInAbbildern = "in Abbildern";
// correct of an image: its own line, then one line for each of its files
inline constexpr TText ImAbbild = " im Abbild korrigiert, altes Abbild als ";
inline constexpr TText ImAbbildGespeichert =
    " im Abbild korrigiert; das Abbild ließ sich nicht verschieben: korrigiertes Abbild als ";
inline constexpr TText EinProgramm = "1 Programm";
inline constexpr TText Programme = " Programme";
inline constexpr TText Wuerde = "würde ";
inline constexpr TText WuerdeImAbbild = " im Abbild korrigieren, altes Abbild würde als ";
inline constexpr TText WuerdeGesichert = " gesichert";
inline constexpr TText KeinesZuKorrigieren = "; kein Programm darin zu korrigieren";
inline constexpr TText NichtGeschrieben = "nicht korrigiert: das Abbild wurde nicht geschrieben";
inline constexpr TText Geaendert = "nicht korrigiert: das Abbild hat sich seit dem Lesen geändert";
// --unpack and unpack inside an image
inline constexpr TText NichtEntpackt = "nicht entpackt: ";
inline constexpr TText OhneEntpacken =
    "; im Abbild wird nichts entpackt, da sich die Größe des Programms änderte: das Programm "
    "zuerst aus dem Abbild herausnehmen";
// restore of an image and its backup
inline constexpr TText NichtNurUnsere =
    "abgelehnt: Abbild und Sicherung unterscheiden sich nicht nur in Programmen, die XELQ "
    "korrigiert hat (";
inline constexpr TText NichtNurUnsereEnde = "); nichts geändert";
inline constexpr TText AndereGroesse = "andere Größe";
inline constexpr TText SicherungKeinAbbild = "die Sicherung ist kein lesbares Abbild";
inline constexpr TText AndereDateien = "andere Dateien, Ordner oder Cluster";
inline constexpr TText Ausserhalb = "Bytes außerhalb der Dateien";
inline constexpr TText NichtUnsere = "nicht von XELQ korrigiert: ";
inline constexpr TText Zurueck = " im Abbild zurück";
} // namespace Abbild
} // namespace Texte
