// The texts the engine shows in the status line and writes into its messages: the
// window's status texts, the advice on the divisor and the LZEXE unpacker's reasons.
// The sources are UTF-8; the Windows build compiles them to Windows-1252 bytes.
#pragma once

#include "text.h"

namespace Texte {

// Status line: analysis
inline constexpr TText Einlesen = "Programm-Datei einlesen ...";
inline constexpr TText EinlesenFortschritt = "Programm-Datei einlesen ... ";
inline constexpr TText ZuGross = "Programm-Datei zu groß";
inline constexpr TText KeineGewoehnlicheDatei = "Programm-Datei ist keine gewöhnliche Datei";
inline constexpr TText Verknuepfung = "Programm-Datei ist ein symbolischer Link auf ";
inline constexpr TText VerknuepfungOhneZiel = "Programm-Datei ist ein symbolischer Link";
inline constexpr TText VerknuepfungEnde = "; das Ziel selbst korrigieren";
inline constexpr TText NameVerfaelscht = "Name der Programm-Datei ist kein UTF-8: ";
inline constexpr TText NameVerfaelschtEnde = "; Datei erst umbenennen, nichts geändert";
inline constexpr TText Durchsuchen = "Programm-Datei durchsuchen ...";
inline constexpr TText NichtGefunden = "Routine nicht gefunden";
inline constexpr TText AktuellerDivisor = "Aktueller Divisor ist ";
inline constexpr TText NichtEindeutig = "Routine nicht eindeutig erkannt (";
inline constexpr TText NichtEindeutigEnde = " x gefunden)";
inline constexpr TText Kilobyte = " kB";

// Status line: correction
inline constexpr TText Schreiben = "Programm-Datei schreiben ... ";
inline constexpr TText FehlerBeimSchreiben = "Fehler beim Schreiben !";
inline constexpr TText Korrigiert = "Programm korrigiert, alte Programm-Datei als ";
inline constexpr TText KorrigiertEnde = " gesichert";
inline constexpr TText GespeichertAls = "Korrigieres Programm als ";
inline constexpr TText GespeichertAlsEnde = " gespeichert";
inline constexpr TText SicherungVorhanden = "Sicherung ";
inline constexpr TText SicherungVorhandenEnde = " existiert bereits, nichts geändert";
inline constexpr TText SeitAuswertungGeaendert =
    "Programm-Datei wurde seit der Auswertung geändert, nichts geändert";
inline constexpr TText NichtGespeichert =
    "Korrigiertes Programm konnte nicht gespeichert werden, nichts geändert";
inline constexpr TText RestNichtGeloescht = "Unvollständige Datei ";
inline constexpr TText RestNichtGeloeschtEnde =
    " konnte nicht gelöscht werden, Original unverändert unter ";
inline constexpr TText OriginalLiegtAls = "Original liegt als ";
inline constexpr TText OriginalLiegtAlsEnde = " vor, Zurückbenennen fehlgeschlagen";

// The advice on the divisor, word for word as XELQTAKT.COM prints it (there in code page 850)
namespace Takt {
inline constexpr TText Titel = "XELQTAKT - Messung für die Delay-Korrektur";
inline constexpr TText Zaehler = "Zählerstand je Tick: ";
inline constexpr TText Uebergelaufen = "über 4294967295";
inline constexpr TText Kleinster = "Kleinster Divisor ohne Überlauf: ";
inline constexpr TText Empfohlen = "Empfohlener Divisor: ";
inline constexpr TText Kuerzer = "Wartezeiten werden etwa ";
inline constexpr TText KuerzerEnde = "-mal kürzer";
inline constexpr TText Unveraendert = "Wartezeiten bleiben unverändert";
inline constexpr TText KeinDivisor = "Kein Divisor bis 65535 genügt auf diesem Rechner";
inline constexpr TText Haelt55 = "Divisor 55 hält auf diesem Rechner";
inline constexpr TText Zeitgenau = "Zeitgenaue Korrektur: Faktor ";
inline constexpr TText ZeitgenauDivisor = ", Divisor ";
inline constexpr TText ZeitgenauEnde = ", Wartezeiten bleiben richtig";
inline constexpr TText KeinFaktor = "Zeitgenaue Korrektur: kein Faktor genügt";
} // namespace Takt

// Why a program lacks the whole wait form, so that only its two divisor bytes can change
namespace Warteformgrund {
inline constexpr TText Kalibrierung = "Kalibrierung weicht ab";
inline constexpr TText Ausserhalb = "Kalibrierung nicht im geladenen Code";
inline constexpr TText Schleife = "Zählschleife weicht ab";
inline constexpr TText Warteroutine = "Warteroutine weicht ab";
inline constexpr TText Relokation = "Relokation in der Routine";
inline constexpr TText Programmkopf = "Programmkopf nicht lesbar";
inline constexpr TText Zweitleser = "Zählerstand wird auch anderswo gelesen";
} // namespace Warteformgrund

// The LZEXE unpacker
inline constexpr TText LzexeKeinLzexe = "kein LZEXE-Programm";
inline constexpr TText LzexeBeschaedigt = "LZEXE-Daten beschädigt: ";

// The reasons after LzexeBeschaedigt
inline constexpr TText LzexeKopfFehlerhaft = "Programmkopf fehlerhaft";
inline constexpr TText LzexeDateiAbgeschnitten = "Datei kürzer als im Programmkopf angegeben";
inline constexpr TText LzexeEntpackerUnvollstaendig = "Entpackroutine unvollständig";
inline constexpr TText LzexeKeinDatenstrom = "kein Datenstrom";
inline constexpr TText LzexeDatenstromZuLang = "Datenstrom länger als das Programm";
inline constexpr TText LzexeDatenstromEndetZuFrueh = "Datenstrom endet zu früh";
inline constexpr TText LzexeDatenstromKuerzer =
    "Datenstrom kürzer als im Kopf des Entpackers angegeben";
inline constexpr TText LzexeVerweisVorAnfang = "Verweis vor den Anfang der Daten";
inline constexpr TText LzexeSegmentgrenze = "Segmentgrenze ohne Segmentwechsel überschritten";
inline constexpr TText LzexeZuGrossFuerDos = "entpacktes Programm zu groß für DOS";
inline constexpr TText LzexeGroesserAlsAngegeben = "entpacktes Programm größer als angegeben";
inline constexpr TText LzexeLeer = "entpacktes Programm ist leer";
inline constexpr TText LzexeStartAusserhalb = "Startadresse außerhalb des Programms";
inline constexpr TText LzexeStapelAusserhalb = "Stapel außerhalb des Programmspeichers";
inline constexpr TText LzexeTabelleEndetZuFrueh = "Relokationstabelle endet zu früh";
inline constexpr TText LzexeTabelleZuGross = "Relokationstabelle zu groß";
inline constexpr TText LzexeTabelleKuerzer =
    "Relokationstabelle kürzer als im Kopf des Entpackers angegeben";
inline constexpr TText LzexeRelokationAusserhalb = "Relokation außerhalb des Programms";
inline constexpr TText LzexeLaderUnbekannt = "Entpackroutine nicht die von LZEXE 0.91";
inline constexpr TText LzexeKopfNichtVonLzexe = "Programmkopf nicht wie von LZEXE geschrieben";

} // namespace Texte
