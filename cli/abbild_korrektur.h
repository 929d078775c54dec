// correct of a FAT disk image: the bytes of its programs changed in a copy of the whole image,
// which the window's write-back then puts in the image's place, the old image becoming the
// backup. Sizes do not change, so the FATs and the folders stay as they are.
#pragma once

#include "taten.h"
#include "urteil.h"

struct TAufruf;
struct TProgrammBild;

// A finding of a disk image whose files were judged (abbild_scan.h).
bool IstAbbild(const TUrteil& urteil);

// correct, correct --dry-run, and the refusal of correct --unpack and unpack: the image's line,
// with a line for each of its files in Mitglieder. Takes the image's bytes from the reading that
// made the urteil.
TErgebnis AbbildKorrigieren(const TAufruf& aufruf, const TUrteil& urteil, TLeser& leser,
                            TProgrammBild& bild);
