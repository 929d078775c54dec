// Every text of the command-line companion.
// The sources are UTF-8; the Windows build compiles them to Windows-1252 bytes.
#pragma once

#include "text.h"

namespace Texte {

// The command-line companion
namespace Cli {
// Diagnoses
inline constexpr TText Anfaellig =
    "anfällig: teilt durch 55 mit DIV CX, läuft auf schnellen Rechnern über";
inline constexpr TText Korrigiert = "bereits korrigiert (Divisor ";
inline constexpr TText HaeltBis = "; hält bis ";
inline constexpr TText HaeltBisDosbox = " je Tick, in DOSBox bis ";
inline constexpr TText HaeltBisEnde = " Zyklen)";
// The wait form, after the diagnosis of a vulnerable or corrected program
inline constexpr TText ZeitgenauKorrigierbar = "; zeitgenau korrigierbar";
inline constexpr TText OhneWarteroutine = "; ohne Warteroutine";
inline constexpr TText NurZweibytig = "; nur der Divisor korrigierbar, Wartezeiten werden kürzer (";
inline constexpr TText NurZweibytigEnde = ")";
inline constexpr TText Wartezeiten = "; Wartezeiten ";
inline constexpr TText ZuKurz = "-mal zu kurz";
inline constexpr TText ZuLang = "-mal zu lang";
inline constexpr TText KorrigierbarKlammer = " (zeitgenau korrigierbar)";
inline constexpr TText GrundKlammer = " (";
inline constexpr TText GrundKlammerEnde = ")";
inline constexpr TText ZeitgenauKorrigiert = "zeitgenau korrigiert (Faktor ";
inline constexpr TText ZeitgenauDivisor = ", Divisor ";
inline constexpr TText AndereForm =
    "andere Form: kein DIV CX hinter dem Divisor, wird nicht korrigiert";
inline constexpr TText Gepackt = "gepackt mit ";
inline constexpr TText GepacktEnde =
    ": die sichtbaren Bytes sind gepackte Daten, erst entpackt lässt es sich untersuchen";
inline constexpr TText HinweisUpx = " (mit »upx -d«)";
inline constexpr TText HinweisUnp = " (etwa mit UNP)";
inline constexpr TText Entpackt = "entpackt: ";
inline constexpr TText InnenAnfaellig = ", anfällig (mit --unpack korrigierbar)";
inline constexpr TText InnenKorrigiert = ", bereits korrigiert";
inline constexpr TText InnenAndereForm = ", andere Form";
inline constexpr TText InnenMehrdeutig = ", mehrdeutig";
inline constexpr TText ZuGrossZumEntpacken = "zu groß zum Entpacken";
inline constexpr TText Mehrdeutig = "mehrdeutig, wird nicht korrigiert";
inline constexpr TText OhneRoutine = "ohne Routine";
inline constexpr TText NichtLesbar = "nicht lesbar: ";
inline constexpr TText Sicherung = "Sicherung von ";
inline constexpr TText GepacktesOriginal = "gepacktes Original";
inline constexpr TText KorrigierteKopie = "korrigierte Kopie von ";
inline constexpr TText KorrigierteKopieEnde = ", das Programm selbst ist das Original";
inline constexpr TText NurDerName = "Name einer Sicherung, aber nicht die Sicherung von ";
inline constexpr TText SicherungOhneProgramm = "Name einer Sicherung von ";
inline constexpr TText SicherungOhneProgrammEnde = ", das Programm fehlt";
inline constexpr TText Unterbrochen = "unterbrochene Korrektur von ";
inline constexpr TText UnterbrochenNeu =
    ": unvollständige neue Datei, »xelq-cli restore« räumt sie auf";
inline constexpr TText UnterbrochenOriginal =
    ": das Original liegt hier, »xelq-cli restore« stellt es zurück";
inline constexpr TText KeineDatei = "keine gewöhnliche Datei";
inline constexpr TText Verknuepfung = "symbolischer Link, nicht verfolgt";
inline constexpr TText Ordner = "ist ein Ordner (mit -r durchsuchen)";
// The pattern where it is no routine: "kein DOS-Programm (ZIP-Archiv), wird nicht korrigiert"
inline constexpr TText KeinProgramm = "kein DOS-Programm";
inline constexpr TText NichtImCode = "Routine nicht im geladenen Code des Programms";
inline constexpr TText KopfUnlesbar = "Programmkopf nicht lesbar";
inline constexpr TText BehaelterKlammer = " (";
inline constexpr TText BehaelterKlammerEnde = ")";
inline constexpr TText WirdNichtKorrigiert = ", wird nicht korrigiert";
inline constexpr TText ArtZip = "ZIP-Archiv";
inline constexpr TText ArtJsdos = "js-dos-Paket";
inline constexpr TText ArtDiskette = "Diskettenabbild";
inline constexpr TText ArtFestplatte = "Festplattenabbild";
// An archive, each member on its own line: "ZIP-Archiv mit 3 Mitgliedern"
inline constexpr TText ArchivMit = " mit ";
inline constexpr TText EinMitglied = " Mitglied";
inline constexpr TText Mitglieder = " Mitgliedern";
inline constexpr TText NichtGeoeffnet = ", in einem Archiv im Archiv nicht geöffnet";
inline constexpr TText MitgliedCrcFalsch = "CRC-32 des Mitglieds falsch";
inline constexpr TText ZipOhneEnde =
    "beginnt als ZIP-Archiv, hat aber kein Verzeichnis am Ende (abgeschnitten)";
// correct and unpack of an archive
// An archive written anew: "ZIP-Archiv neu geschrieben, 2 Mitglieder korrigiert, altes Archiv
// als SPIEL.ZIP_ gesichert", each member on its own line
inline constexpr TText ArchivNeu = " neu geschrieben, ";
inline constexpr TText MitgliedKorrigiert = " Mitglied korrigiert";
inline constexpr TText MitgliederKorrigiert = " Mitglieder korrigiert";
inline constexpr TText MitgliedEntpackt = " Mitglied entpackt";
inline constexpr TText MitgliederEntpackt = " Mitglieder entpackt";
inline constexpr TText AltesArchivAls = ", altes Archiv als ";
inline constexpr TText ArchivGespeichert = "Neues Archiv als ";
inline constexpr TText ArchivWuerde = " würde neu geschrieben werden (";
inline constexpr TText ArchivWuerdeMitglied = " Mitglied)";
inline constexpr TText ArchivWuerdeMitglieder = " Mitglieder)";
inline constexpr TText AltesArchivWuerde = ", altes Archiv würde als ";
inline constexpr TText ArchivNichtsZuKorrigieren = ", darin nichts zu korrigieren";
inline constexpr TText ArchivNichtsZuEntpacken = ", darin nichts zu entpacken";
inline constexpr TText ArchivNichtKorrigiert = "nicht korrigiert: ";
inline constexpr TText ArchivNichtGeschrieben =
    "nicht korrigiert: das Archiv wurde nicht neu geschrieben";
inline constexpr TText ImInnerenArchiv = "nicht korrigiert: Mitglied eines Archivs im Archiv; "
                                         "erst das innere Archiv herausnehmen";
inline constexpr TText CrcUnveraendert = ", unverändert übernommen";
inline constexpr TText MitgliedEntpacktText = "entpackt";
inline constexpr TText MitgliedEntpacktKorrigiert = "entpackt und korrigiert (Divisor ";
inline constexpr TText ArchivAnders = "abgelehnt: die Archive unterscheiden sich nicht nur in "
                                      "Mitgliedern, die eine Korrektur änderte (";
inline constexpr TText JsdosTakt = "; für DOSBox mit cycles=fixed ";
inline constexpr TText JsdosTaktEnde = " aus .jsdos/dosbox.conf";
inline constexpr TText ArchivMitglied = "Mitglied ";
inline constexpr TText ArchivMitgliedNichtUnseres =
    " ist nicht die Korrektur des Mitglieds in der Sicherung";
inline constexpr TText ArchivAndersEnde = "); nichts geändert";

// What was done
inline constexpr TText Uebersprungen = "übersprungen: ";
inline constexpr TText WuerdeKorrigieren = "würde korrigiert werden: Divisor von 55 auf ";
inline constexpr TText WuerdeSichern = ", alte Programm-Datei würde als ";
inline constexpr TText WuerdeEntpacktKorrigiert =
    "würde entpackt und korrigiert werden: Divisor von 55 auf ";
inline constexpr TText WuerdeGepacktSichern = ", gepacktes Original würde als ";
inline constexpr TText WuerdeGesichert = " gesichert";
inline constexpr TText WuerdeZeitgenau = "würde zeitgenau korrigiert werden: Divisor von ";
// "Divisor von 220 auf 1650"
inline constexpr TText Pfeil = " auf ";
inline constexpr TText WuerdeFaktor = ", Warteroutine mit Faktor ";
inline constexpr TText WuerdeOhneRoutine = " (ohne Warteroutine)";
inline constexpr TText WuerdeSicherungBleibt = ", die Sicherung ";
inline constexpr TText WuerdeSicherungBleibtEnde = " bliebe das Original";
inline constexpr TText ProgrammZeitgenau = "Programm zeitgenau korrigiert (Faktor ";
inline constexpr TText ProgrammDivisor = "Programm korrigiert (Divisor ";
inline constexpr TText ProgrammOhneRoutine = "Programm korrigiert (ohne Warteroutine, Divisor ";
inline constexpr TText EntpacktZeitgenau = "entpackt und zeitgenau korrigiert (Faktor ";
inline constexpr TText EntpacktOhneRoutine = "entpackt und korrigiert (ohne Warteroutine, Divisor ";
inline constexpr TText ProgrammKlammerEnde = ")";
inline constexpr TText AlteAls = ", alte Programm-Datei als ";
inline constexpr TText GepacktAls = ", gepacktes Original als ";
inline constexpr TText SicherungBleibt = ", Sicherung ";
inline constexpr TText SicherungBleibtEnde = " bleibt das Original";
inline constexpr TText ZeitgenauGespeichert = "Zeitgenau korrigiertes Programm als ";
inline constexpr TText FuerDenRechner = "; Divisor ";
inline constexpr TText FuerDenRechnerEnde = ", für diesen Rechner empfohlen";
// The companion's own words where the window keeps its original slip ("Korrigieres")
inline constexpr TText KorrigiertGespeichert = "Korrigiertes Programm als ";
inline constexpr TText WartenKuerzer = "; Wartezeiten werden ";
inline constexpr TText WartenKuerzerEnde = "-mal kürzer";
inline constexpr TText OhneDivisorZeitgenau = " (ohne --divisor zeitgenau)";
inline constexpr TText WartenGrund = ": ";
inline constexpr TText DivisorSchonDa = "Divisor ist bereits ";
inline constexpr TText DivisorSchonDaEnde = ", nichts zu tun";
inline constexpr TText WuerdeScheitern = "würde scheitern: ";
inline constexpr TText EntpacktKorrigiert = "entpackt und korrigiert, gepacktes Original als ";
inline constexpr TText EntpacktOriginalAls = "entpackt, gepacktes Original als ";
inline constexpr TText EntpacktGespeichert = "Entpacktes Programm als ";
inline constexpr TText Abgelehnt = "abgelehnt: ";
inline constexpr TText SchrittAnlegen = "neue Datei anlegen";
inline constexpr TText SchrittSchreiben = "schreiben";
inline constexpr TText SchrittSichern = "auf den Datenträger schreiben";
inline constexpr TText SchrittSchliessen = "schließen";
inline constexpr TText SchrittNachlesen = "Programm erneut lesen";
inline constexpr TText SchrittUmbenennen = "Sicherung anlegen";
inline constexpr TText SchrittEinsetzen = "korrigiertes Programm einsetzen";
inline constexpr TText SchrittSpeichern = "korrigiertes Programm speichern";
inline constexpr TText Wiederhergestellt = "wiederhergestellt aus ";
inline constexpr TText NachAbbruch = " (nach einer unterbrochenen Korrektur)";
inline constexpr TText Aufgeraeumt = "unterbrochene Korrektur aufgeräumt, Programm unverändert";
inline constexpr TText Entfernt = "; entfernt: ";
inline constexpr TText Geblieben = "; ";
inline constexpr TText GebliebenEnde = " ist keine Datei dieser Korrektur und bleibt";
inline constexpr TText KeineSicherung = "abgelehnt: Sicherung ";
inline constexpr TText KeineSicherungEnde = " fehlt";
inline constexpr TText NichtsZuTun = "keine Sicherung, nichts zu tun";
inline constexpr TText SicherungGleich = "Programm und Sicherung sind gleich, nichts zu tun";
inline constexpr TText SicherungAnders =
    "abgelehnt: die Sicherung unterscheidet sich nicht nur im Divisor und in der Warteroutine";
inline constexpr TText AbgelehntKopie = "abgelehnt: ";
inline constexpr TText AbgelehntKopieEnde =
    " ist die korrigierte Kopie, das Programm selbst ist das Original; nichts geändert";
inline constexpr TText AbgelehntUnklar =
    "abgelehnt: nicht zu erkennen, welche der beiden Dateien das Original ist";
inline constexpr TText AbgelehntGeaendert =
    "abgelehnt: Programm oder Sicherung wurde während des Vergleichs geändert";
inline constexpr TText NichtErsetzt = "abgelehnt: Sicherung lässt sich nicht zurückbenennen";
inline constexpr TText ZweiterNameBleibt = "; zweiter Name derselben Datei bleibt: ";
inline constexpr TText NichtEntpackt = "nicht entpackt: ";
inline constexpr TText GepacktVeraendert = "abgelehnt: die gepackte Sicherung ist verändert (";
inline constexpr TText GepacktVeraendertEnde = "); nichts geändert";
inline constexpr TText KeineGewoehnlicheSicherung = "abgelehnt: ";
inline constexpr TText KeineGewoehnlicheSicherungEnde =
    " ist keine gewöhnliche Datei; nichts geändert";
inline constexpr TText KeinOriginal = "abgelehnt: ";
inline constexpr TText KeinOriginalEnde =
    " ist kein unverändertes Original (die Routine einmal, Divisor 55); nichts geändert";

// The summary
inline constexpr TText Zusammenfassung = "Zusammenfassung: ";
inline constexpr TText Datei = " Datei";
inline constexpr TText Dateien = " Dateien";
inline constexpr TText ZahlAnfaellig = "anfällig";
inline constexpr TText ZahlKorrigiert = "bereits korrigiert";
inline constexpr TText ZahlAndereForm = "andere Form";
inline constexpr TText ZahlGepackt = "gepackt";
inline constexpr TText ZahlMehrdeutig = "mehrdeutig";
inline constexpr TText ZahlOhneRoutine = "ohne Routine";
inline constexpr TText ZahlNichtLesbar = "nicht lesbar";
inline constexpr TText ZahlSicherung = "Sicherung";
inline constexpr TText ZahlSicherungen = "Sicherungen";
inline constexpr TText ZahlKopie = "korrigierte Kopie";
inline constexpr TText ZahlKopien = "korrigierte Kopien";
inline constexpr TText ZahlUnterbrochen = "unterbrochen";
inline constexpr TText ZahlNichtUntersucht = "nicht untersucht";
inline constexpr TText ZahlKeinProgramm = "kein DOS-Programm";
inline constexpr TText ZahlNichtImCode = "nicht im geladenen Code";
inline constexpr TText ZahlArchiv = "Archiv";
inline constexpr TText ZahlArchive = "Archive";
inline constexpr TText ZahlInArchiven = "in Archiven";
inline constexpr TText ZahlKorrigierte = " korrigiert,";
inline constexpr TText ZahlWuerdeKorrigiert = " würde korrigiert werden,";
inline constexpr TText ZahlWuerdenKorrigiert = " würden korrigiert werden,";
inline constexpr TText ZahlEntpackt = " entpackt,";
inline constexpr TText ZahlWiederhergestellt = " wiederhergestellt,";
inline constexpr TText ZahlNichtErledigt = " nicht erledigt";

// The advice on the divisor
inline constexpr TText FuerZyklen = "DOSBox mit cycles=fixed ";
inline constexpr TText FuerZyklenEnde = " (normaler Kern):";

// The command line
inline constexpr TText Ungueltig = "xelq-cli: ";
inline constexpr TText FaedenBereich = "--threads erwartet eine ganze Zahl von 1 bis 1024";
inline constexpr TText DivisorBereich = "--divisor erwartet eine ganze Zahl von 55 bis 65535";
inline constexpr TText ZaehlerBereich = "--count erwartet eine ganze Zahl ab 0";
inline constexpr TText ZyklenBereich = "--cycles erwartet eine ganze Zahl von 1 bis 1000000000";
inline constexpr TText DivisorWoher = "divisor erwartet entweder --count N oder --cycles C";
inline constexpr TText NurEinesVon =
    "correct erwartet höchstens eines von --divisor, --count, --cycles";
inline constexpr TText KeinFaktor =
    "kein Faktor der zeitgenauen Korrektur hält bei diesem Zählerstand";
inline constexpr TText DivisorOhnePfad = "divisor nimmt keinen Pfad: ";
inline constexpr TText KeinBefehl = "kein Befehl angegeben";
inline constexpr TText UnbekannterBefehl = "unbekannter Befehl: ";
inline constexpr TText ErstDerBefehl = "erst der Befehl, dann die Optionen";
inline constexpr TText DieBefehle = " (scan, correct, unpack, restore oder divisor)";
inline constexpr TText UnbekannterSchalter = "unbekannte Option: ";
inline constexpr TText GiltNurFuer = " gilt nur für ";
inline constexpr TText Und = " und ";
inline constexpr TText KeinPfad = "kein Pfad angegeben";
inline constexpr TText ListeFehlt = "--files0-from erwartet eine Datei oder - (Standardeingabe)";
inline constexpr TText ListeNichtLesbar = "Namensliste nicht lesbar: ";
inline constexpr TText AusgabeNichtGeschrieben = "Ausgabe nicht vollständig geschrieben";
inline constexpr TText LeererName = "leerer Name in der Namensliste";
// Started from Explorer, with files dropped on the program or none
inline constexpr TText AbwurfEine = "1 Datei lässt sich korrigieren. Korrigieren? (J/N) ";
inline constexpr TText AbwurfMehrere = " Dateien lassen sich korrigieren. Korrigieren? (J/N) ";
inline constexpr TText AbwurfNichts = "Nichts zu korrigieren.";
inline constexpr TText AbwurfNein = "Nichts geändert.";
inline constexpr TText AbwurfTaste = "Eine Taste drücken, um das Fenster zu schließen ...";
inline constexpr TText NameZuLang = "zu langer Name in der Namensliste (mehr als ";
inline constexpr TText NameZuLangBytes = " Bytes)";
inline constexpr TText NameZuLangZeichen = " Zeichen)";
inline constexpr TText Version = "xelq-cli " XELQ_VERSION "\n"
                                 "Copyright © 2026 XELQ-Projekt\n"
                                 "MIT-Lizenz: freie Nutzung, Weitergabe und Änderung, ohne "
                                 "Gewährleistung.\n";
inline constexpr TText Hilfe =
    R"(xelq-cli: findet und korrigiert die Delay-Schleifen-Initialisierung alter
DOS-Programme (NOT AX; NOT DX; MOV CX, 55; DIV CX), die auf schnellen Rechnern
mit einem Divisionsfehler (Runtime error 200) abbrechen. Es arbeitet wie das
Fenster XELQ: dieselbe Suche, dieselbe Sicherung (aus PROG.EXE wird
PROG_.EXE), und nie wird eine vorhandene Datei ersetzt.

  xelq-cli scan [-r] [-j N] [--json] [--files0-from DATEI] PFAD...
      Zeigt je Datei das Ergebnis: den Divisor, wie das Fenster ihn meldet,
      und was das Programm ist: anfällig, bereits korrigiert (bis zu welchem
      Zählerstand und welcher DOSBox-Geschwindigkeit der Divisor hält),
      zeitgenau korrigiert, andere Form, gepackt (LZEXE-Programme werden im
      Speicher entpackt und innen untersucht), mehrdeutig, ohne Routine,
      nicht lesbar, Sicherung, korrigierte Kopie, unterbrochene Korrektur,
      kein DOS-Programm (das Muster in Daten, etwa eines ZIP-Archivs, eines
      js-dos-Pakets, eines Disketten- oder Festplattenabbilds), Routine nicht
      im geladenen Code des Programms; dazu, wie es um die Wartezeiten steht:
      zeitgenau korrigierbar, Wartezeiten 4-mal zu kurz, ohne Warteroutine,
      oder warum nur der Divisor korrigierbar ist. In einem ZIP-Archiv (auch
      .jsdos, nach dem Inhalt erkannt) hat jedes Mitglied eine eigene Zeile,
      ARCHIV.ZIP::ORDNER/PROG.EXE, ein Archiv darin eine Ebene tief; ebenso
      jede Datei eines FAT12/16-Disketten- oder Festplattenabbilds (nach dem
      Bootsektor erkannt), SPIELE.IMG::ORDNER\PROG.EXE. Die Zusammenfassung
      zählt die Mitglieder und Dateien mit. Liest nur.
      Beispiel:  xelq-cli scan -r ~/dos/spiele

  xelq-cli correct [-r] [--divisor N | --count N | --cycles C] [--unpack]
                   [--dry-run] [--json] [-j N] [--files0-from DATEI] PFAD...
      Korrigiert jede anfällige Datei und sichert die alte Programm-Datei wie
      das Fenster, aber nur ein DOS-Programm (MZ, oder NE hinter seinem
      Stub) und nur, wo die Routine in seinem geladenen Code liegt. Hat das
      Programm die ganze Warteform von Turbo Pascal (Kalibrierung,
      Zählschleife und Warteroutine Byte für Byte), wird es
      zeitgenau korrigiert: Divisor 55 × K und eine Warteroutine, die den
      Zählerstand mal K an die Schleife gibt; die Wartezeiten des Programms
      bleiben richtig. K ist 30 (Divisor 1650; er hält bis zu einem
      Zählerstand von 108 Millionen je Tick, in DOSBox bis 9,8 Millionen
      Zyklen) oder der Faktor für den gemessenen Rechner (--count N wie bei
      divisor, --cycles C für DOSBox). Ohne Warteroutine wird der Divisor
      65535. Sonst, und immer mit --divisor N (55 bis 65535), schreibt es wie
      das Fenster nur die zwei Divisor-Bytes (ohne --divisor den für den
      Rechner von --count oder --cycles empfohlenen, sonst 220); die
      Wartezeiten werden dann N/55-mal kürzer, und die Ausgabe sagt, warum.
      Ein nur im Divisor korrigiertes Programm wird ohne --divisor zeitgenau
      korrigiert; seine Sicherung bleibt das Original. Das korrigierte
      Programm wird erst vollständig neben das alte geschrieben und auf den
      Datenträger gebracht; ein Abbruch lässt nie ein halbes Programm zurück.
      Mit --unpack werden LZEXE-Programme entpackt und korrigiert, das
      gepackte Original wird die Sicherung. --dry-run prüft nur, ob die
      Korrektur möglich wäre, und ändert nichts. In einem ZIP-Archiv (auch
      .jsdos) wird jedes Programm wie draußen korrigiert und ein neues Archiv
      geschrieben, jedes andere Mitglied unverändert; das alte Archiv wird
      die Sicherung (SPIEL.ZIP_), jedes Mitglied hat eine eigene Zeile. In
      einem Disketten- oder Festplattenabbild ändert es nur die Bytes der
      Programme, in einer Kopie des ganzen Abbilds, die an seine Stelle
      tritt; das alte Abbild wird die Sicherung (SPIELE.IMG_). Entpacken im
      Abbild wird abgelehnt: das Programm zuerst herausnehmen.
      Beispiel:  xelq-cli correct -r ~/dos/spiele

  xelq-cli unpack [-r] [-j N] [--json] [--files0-from DATEI] PFAD...
      Entpackt LZEXE-Programme (0.90, 0.91), auch in ZIP-Archiven; das
      gepackte Original (das alte Archiv) wird die Sicherung.
      Beispiel:  xelq-cli unpack ~/dos/spiele/LODERUN.EXE

  xelq-cli restore [-r] [-j N] [--json] [--files0-from DATEI] PFAD...
      Macht eine Korrektur rückgängig: Unterscheiden sich Programm und
      Sicherung nur in den zwei Divisor-Bytes und ist die Sicherung das
      Original (Divisor 55), oder nur im Divisor und in der Warteroutine, wie
      die zeitgenaue Korrektur sie schreibt, tritt die Sicherung an die Stelle
      des Programms, ohne dass es einen Augenblick fehlt; ebenso ein gepacktes
      Original; ebenso ein Archiv oder Abbild, das sich von seiner Sicherung
      nur in so korrigierten Programmen unterscheidet. Räumt auf, was eine
      unterbrochene Korrektur hinterließ. Sonst wird abgelehnt und nichts
      geändert.
      Beispiel:  xelq-cli restore ~/dos/spiele/PROG.EXE

  xelq-cli divisor --count N | --cycles C
      Sagt, welchen Divisor ein Rechner braucht: N ist der Zählerstand je
      Tick, den XELQTAKT.COM dort misst (in DOSBox, einer DOS-VM, unter DOS
      oder im Fenster eines 32-Bit-Windows); C ist die Geschwindigkeit von
      DOSBox (cycles=fixed C). 220 reicht nur bis etwa 1,3 Millionen Zyklen;
      ein größerer Divisor allein macht die Wartezeiten des Programms
      entsprechend kürzer, darum den empfohlenen nehmen, nicht den größten.
      Für die zeitgenaue Korrektur nennt es den Faktor K und ihren Divisor
      55 × K.
      Beispiel:  xelq-cli divisor --cycles 3000000

  -r, --recursive
            durchsucht Ordner mit allen Unterordnern; symbolische Links werden
            aufgeführt, aber nicht verfolgt; Geräte und Pipes werden
            aufgeführt, aber nie gelesen
  -j N, --threads N
            liest und beurteilt die nächsten Dateien in N Threads voraus
            (ohne -j so viele, wie Prozessoren für xelq-cli bereitstehen);
            geschrieben wird nur in der Reihenfolge des Durchgangs, und die
            Ausgabe ist dieselbe wie mit -j 1
  --files0-from DATEI
            nimmt die Pfade (auch) aus DATEI, jeden mit einem Nullbyte
            abgeschlossen, wie »find -print0« sie schreibt; mit - von der
            Standardeingabe:
              find ~/dos -iname '*.exe' -print0 |
                xelq-cli scan --files0-from -
  --json    je Datei eine Zeile JSON und sonst nichts auf der
            Standardausgabe: schema (1), path, size (die Größe der Datei),
            places, first_offset, divisor (bei LZEXE-Programmen der im
            entpackten Programm, bei anders gepackten null), diagnosis,
            container (zip, jsdos, floppy-image, disk-image oder null),
            archive und member (bei einem Mitglied das Archiv und sein Name
            darin, bei einer Datei eines Abbilds das Abbild und ihr
            DOS-Pfad, sonst null), packer, packer_version,
            unpacked, unpacked_size (die Größe des entpackten Programms),
            wait_form (exact, original, short, no-delay-routine,
            not-recognised oder null), factor (K der
            zeitgenauen Form oder null), program, action, outcome, result
            (scanned, corrected, would-correct, corrected-copy, unpacked,
            restored, cleaned-up, unchanged, skipped oder failed) und was
            geschrieben wurde: new_divisor, new_wait_form, new_factor (sonst
            null). Immer gültiges UTF-8; ein Byte eines Namens, das kein
            UTF-8 ist, steht als \udcXX (so wie Pythons os.fsencode es
            zurückverwandelt).
  -h, --help
            diese Hilfe
  -V, --version
            Version und Lizenz

Unter Windows erweitert xelq-cli Platzhalter wie *.EXE selbst, wie
Windows-Programme es tun, und nimmt auch /? für die Hilfe. Im Explorer auf
xelq-cli.exe gezogene Dateien und Ordner untersucht es (Ordner wie mit -r)
und korrigiert sie nach einer Rückfrage (J/N) wie correct.

Exit-Status: 0 alles in Ordnung oder erledigt; 1 eine Datei war nicht lesbar
oder ließ sich nicht korrigieren, entpacken oder wiederherstellen (sie wird
dann auch auf der Standardfehlerausgabe genannt); 2 falscher Aufruf.
)";
} // namespace Cli

} // namespace Texte
