// FAT12/16 disk images in a collection (floppy images, hard disks with an MBR), told by their
// first sector whatever their name: each file in the image's folders judged in memory as a file
// is, under the image's path, "::" and its DOS path ("SPIELE.IMG::SPIELE\PROG.EXE"). On a hard
// disk with more than one FAT partition the path begins with the partition's number and a
// colon ("PLATTE.IMG::2:SPIELE\PROG.EXE"), which no DOS name holds.
#pragma once

#include <string>
#include <vector>

#include "fat.h"
#include "urteil.h"

// The files of the image, one finding each, in the order of its folders. Each gets the
// image's path as Archiv and its DOS path as Mitglied.
std::vector<TUrteil> AbbildDateien(const std::string& pfad, const uint8_t* daten, size_t laenge,
                                   const std::vector<Fat::TDateiImAbbild>& dateien);
// The DOS path of a file as its finding names it ("SPIELE\PROG.EXE", "2:SPIELE\PROG.EXE").
std::string AbbildName(const std::vector<Fat::TDateiImAbbild>& dateien,
                       const Fat::TDateiImAbbild& datei);

// A file whose first sector is a FAT boot sector or a master boot record with FAT partitions:
// its finding becomes Archiv (container Diskette or Festplatte) with a finding for each of its
// files, or NichtLesbar with the reason the image is refused. Backups, copies, what a killed
// correction left and unread entries stay as they are; so does a file that is no image.
void AbbildUntersuchen(TUrteil& urteil, TLeser& leser);
