// correct, correct --dry-run and unpack of a ZIP archive (a js-dos bundle too): every member
// program that the command would correct or unpack as a file is changed in memory, a new archive
// is made with every other member as it was (Zip::Neuschreiben), and it goes on the disk by the
// window's write-back, the old archive kept as its backup (SPIEL.ZIP_).
#pragma once

#include "taten.h"
#include "urteil.h"

struct TAufruf;
struct TProgrammBild;
struct TLeser;

// urteil is an archive's (TDiagnose::Archiv) with its members' findings, made from the bytes
// the leser still holds. The result has a line for the archive and one for each member.
TErgebnis ArchivKorrigieren(const TAufruf& aufruf, TUrteil urteil, TLeser& leser,
                            TProgrammBild& bild);
