// The reasons the container library gives when it refuses an archive or a member.
// The sources are UTF-8; the Windows build compiles them to Windows-1252 bytes.
#pragma once

#include "text.h"

namespace Texte {

// ZIP archives
namespace Zip {
inline constexpr TText KeinZip = "kein ZIP-Archiv";
inline constexpr TText Abgelehnt = "ZIP-Archiv abgelehnt: ";
// Ends in a space, as the texts with a colon do, so that a name can follow directly. With the ü
// this is 25 bytes in Windows-1252 but 26 in UTF-8: byte lengths are not character counts.
inline constexpr TText Verschluesselt = "verschlüsseltes Mitglied ";
inline constexpr TText Geteilt =
    "geteiltes Archiv (über mehrere Datenträger), wird nicht bearbeitet";
inline constexpr TText VerzeichnisAbgeschnitten = "Verzeichnis abgeschnitten";
inline constexpr TText VerzeichnisAusserhalb = "Verzeichnis liegt außerhalb der Datei";
inline constexpr TText AnzahlFalsch =
    "Zahl der Mitglieder stimmt nicht mit dem Verzeichnis überein";
inline constexpr TText Zip64Beschaedigt = "ZIP64-Angaben beschädigt";
inline constexpr TText KopfAusserhalb = "lokaler Kopf außerhalb der Datei: ";
inline constexpr TText KopfFehlt = "kein lokaler Kopf an der Stelle des Verzeichnisses: ";
inline constexpr TText NameUneins = "Name in Kopf und Verzeichnis verschieden: ";
inline constexpr TText MethodeUneins = "Verfahren in Kopf und Verzeichnis verschieden: ";
// In ZIP, a flag in both headers says whether CRC and sizes follow the packed data in a
// descriptor.
inline constexpr TText SchalterUneins = "Datendeskriptor in Kopf und Verzeichnis uneins: ";
inline constexpr TText GroessenUneins = "CRC oder Größen in Kopf und Verzeichnis verschieden: ";
inline constexpr TText DeskriptorUneins = "Datendeskriptor passt nicht zum Verzeichnis: ";
inline constexpr TText UeberDasEnde = "Daten reichen über das Ende hinaus: ";
inline constexpr TText GroesseGelogen = "angegebene Größe unmöglich: ";
inline constexpr TText Ueberlappend = "Mitglieder überlappen: ";
// Goes between two names, its spaces included: "Mitglieder überlappen: " + "A.EXE" + " und " +
// "B.EXE".
inline constexpr TText Und = " und ";

// Taking a member out
inline constexpr TText VerfahrenUnbekannt = "Packverfahren nicht unterstützt: ";
// The limit stands here only as words: if the limit for unpacking changes, this text must be
// changed with it.
inline constexpr TText ZuGross = "zu groß zum Auspacken (über 16 MB)";
inline constexpr TText Kaputt = "gepackte Daten beschädigt";
inline constexpr TText GroesseFalsch = "Größe stimmt nicht mit der angegebenen überein";
// ZIP takes the CRC-32 over the unpacked bytes, so it can only be checked once a member is
// unpacked.
inline constexpr TText CrcFalsch = "Prüfsumme (CRC-32) falsch";

// Writing a new archive
inline constexpr TText ErsatzUngueltig = "Mitglied zum Ersetzen nicht im Archiv";
// Without ZIP64, sizes and offsets in an archive are 32-bit fields, which end just below 4 GB.
inline constexpr TText UeberVierGb = "neues Archiv wäre größer als 4 GB";
inline constexpr TText PackenFehler = "Packen fehlgeschlagen";

// Comparing two archives
inline constexpr TText AndereMitglieder = "andere Mitglieder oder andere Reihenfolge";
inline constexpr TText AndererRahmen = "Bytes außerhalb der Mitglieder verschieden";
inline constexpr TText AndererKopf = "Kopf verschieden: ";
// Deflate allows many packed forms of the same bytes, so differing packed data alone does not
// prove differing content.
inline constexpr TText AndersGepackt = "anders gepackt bei gleichem Inhalt: ";
inline constexpr TText NichtLesbar = "Mitglied nicht lesbar: ";
} // namespace Zip

} // namespace Texte
