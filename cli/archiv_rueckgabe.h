// An archive and its backup, as a correction of its members leaves them: told apart by their
// bytes for restore and scan, and what a killed correction of an archive left behind.
#pragma once

#include <string>

#include "dateischicht.h"
#include "sicherungsurteil.h"

class TStromleser;

// The pair judged as PaarVergleichen judges it; where that finds them different and both are
// ZIP archives, as archives: SicherungIstOriginal when they differ in nothing but members
// (Zip::Vergleichen) each pair of which PaarImSpeicher judges a corrected program and its
// original (or its packed original), with the kennungen of the files so compared; else
// Verschieden, with Grund saying what else differs. Failures raise EInOutError.
TPaarvergleich PaarOderArchiveVergleichen(const std::string& programm, const std::string& sicherung,
                                          TStromleser& leser);

// Whether the new file of a killed correction of the archive is ours: the new archive whole,
// beside the old one as a correction makes it, or a beginning of it: the old archive's bytes
// up to a member's local header, which it begins anew under the member's name. Failures raise
// EInOutError.
bool IstUnsereNeueArchivdatei(const std::string& neu, const std::string& archiv);

// Whether a file under a backup name whose archive is missing is an archive a correction kept:
// an ordinary file, no link, a ZIP archive that holds up in every check, with a member that
// correct would correct. kennung is the file examined. Failures raise EInOutError.
bool ArchivOriginal(const std::string& datei, TDateiKennung& kennung);
