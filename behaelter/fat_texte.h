// Why a FAT disk image is refused, and what it is. Each reason follows Beschaedigt or stands
// alone where nothing is damaged, only not supported.
// The sources are UTF-8; the Windows build compiles them to Windows-1252 bytes.
#pragma once

#include "text.h"

namespace Texte {
namespace Fat {

// What an image is
inline constexpr TText Diskettenabbild = "Diskettenabbild";
inline constexpr TText Festplattenabbild = "Festplattenabbild";

// Not supported
inline constexpr TText Fat32 = "FAT32 wird nicht unterstützt";
inline constexpr TText OhneBpb =
    "Diskette aus der Zeit von DOS 1 ohne BIOS-Parameterblock, wird nicht unterstützt";
inline constexpr TText ErweitertePartition = "erweiterte Partition wird nicht unterstützt";
inline constexpr TText KeinePartition = "keine FAT12- oder FAT16-Partition";

// Damaged: the reasons after Beschaedigt; those about a file or folder end with its path
inline constexpr TText Beschaedigt = "Abbild beschädigt: ";
inline constexpr TText Abgeschnitten = "Abbild kürzer als im Bootsektor angegeben";
inline constexpr TText PartitionAusserhalb = "Partition reicht über das Ende des Abbilds";
inline constexpr TText PartitionenUeberlappen = "Partitionen überlappen";
inline constexpr TText PartitionOhneBootsektor = "FAT-Partition ohne FAT-Bootsektor";
inline constexpr TText BootsektorWiderspruechlich = "Bootsektor widersprüchlich";
inline constexpr TText FatZuKlein = "FAT zu klein für die Cluster";
inline constexpr TText KetteImKreis = "Clusterkette läuft im Kreis: ";
inline constexpr TText KetteZuKurz = "Clusterkette kürzer als die Datei: ";
inline constexpr TText KetteZuLang = "Clusterkette länger als die Datei: ";
inline constexpr TText ClusterAusserhalb = "Cluster außerhalb des Datenbereichs: ";
inline constexpr TText ClusterFrei = "freier Cluster in der Clusterkette: ";
inline constexpr TText ClusterDefekt = "als defekt markierter Cluster in der Clusterkette: ";
inline constexpr TText ClusterDoppelt = "Cluster von zwei Dateien oder Ordnern belegt: ";
inline constexpr TText OrdnerImKreis = "Ordner enthält sich selbst: ";
inline constexpr TText OrdnerOhneCluster = "Ordner ohne Cluster: ";
inline constexpr TText DateiZuGross = "Datei größer als das Abbild: ";
inline constexpr TText NameUngueltig = "ungültiger Name im Ordner: ";

// Reading and writing back a file
inline constexpr TText AusserhalbDesAbbilds = "Datei liegt außerhalb des Abbilds";
inline constexpr TText GroesseAnders = "neue Größe weicht von der Größe im Abbild ab, nur gleich "
                                       "große Inhalte werden zurückgeschrieben";

} // namespace Fat
} // namespace Texte
