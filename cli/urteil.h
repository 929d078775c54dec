// What the companion finds out about one entry of a collection: the engine's finding on its
// bytes, and what the entry is to the files beside it. Cli/wortlaut.h words it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dateischicht.h"
#include "fund.h"
#include "strom.h"

class TOrdnerInhalt;
class TGesehen;
class TVorgemerkt;

enum class TDiagnose {
    Anfaellig,        // one place, divisor 55 followed by DIV CX: overflows on fast machines
    Korrigiert,       // that form with another divisor
    AndereForm,       // the pattern without DIV CX behind it
    Gepackt,          // the mark of an executable packer: the visible bytes are no code
    Mehrdeutig,       // several places
    OhneRoutine,      // no place
    NichtLesbar,      // the entry could not be read or examined
    Sicherung,        // the unchanged program of a correction, beside the corrected one
    KorrigierteKopie, // a corrected copy under the backup name, beside the unchanged program
    Unterbrochen,     // what a correction that was killed left behind
    KeineDatei,       // a device, a pipe, a socket: never read
    Verknuepfung,     // a link met on a walk: not followed
    Ordner,           // a folder named without -r
    KeinProgramm,     // the pattern in a file that is no DOS program (an archive, an image)
    NichtImCode,      // the pattern in a DOS program, but not in the code that is loaded
    Archiv,           // a ZIP archive: its members are judged each on its own
};

// What a file that is no program is, told by its content: kein_programm.h.
enum class TBehaelter { Unbekannt, Zip, Jsdos, Diskette, Festplatte };

// The diagnosis of bytes of that form.
TDiagnose DiagnoseDerForm(TFundart form);

struct TUrteil {
    std::string Pfad;
    TDiagnose Diagnose = TDiagnose::NichtLesbar;
    // The engine's finding on the file's bytes, for a file that was read.
    std::optional<TFund> Fund;
    // Fund's wait form is still to be looked for: of a file under a backup's name, where the
    // leser keeps programs for their backups, it is looked for beside its program's bytes when
    // the two are judged as a pair (Zuordnen), which does so in every case.
    bool WarteformOffen = false;
    // An LZEXE program unpacked: the finding on the program inside, its version, or why it
    // could not be unpacked.
    std::optional<TFund> Innen;
    std::string PackerVersion;
    std::string PackFehler;
    std::string Meldung; // the system's message for an entry that could not be read
    // For a backup, a corrected copy or what a correction left behind: the program.
    std::string Programm;
    std::string Zusatz;        // one more remark, after the diagnosis
    bool OriginalHier = false; // for Unterbrochen: the program moved away lies here
    TBehaelter Behaelter = TBehaelter::Unbekannt; // for KeinProgramm and NichtImCode
    bool KopfUnlesbar = false; // for NichtImCode: the program's header cannot be followed
    bool ZipZeichen = false;   // the file begins with "PK", as a ZIP archive does
    bool Bootzeichen = false;  // the file's first sector ends as a boot sector does (55 AA)
    // A member of an archive: the archive's path and the member's name in it.
    std::string Archiv;
    std::string Mitglied;
    bool ImAbbild = false; // the container is a FAT disk image (abbild_scan.h)
    // An archive: how many members it has, and the findings on them in order, an inner
    // archive's own members right behind it (behaelter_scan.h).
    size_t Mitgliederzahl = 0;
    bool NichtGeoeffnet = false; // an archive too deep inside others to be opened
    std::vector<TUrteil> Mitglieder;
    TDateiKennung Kennung;

    const std::string& Packer() const;
    bool Lzexe() const { return Diagnose == TDiagnose::Gepackt && Packer() == "LZEXE"; }
    // The finding whose places count: the one inside an unpacked program, none for other
    // packed bytes, else the file's own.
    const TFund* Zahlen() const;
    // The window's verdict on those places (for other packed bytes, on the visible ones), or
    // the system's message.
    std::string Urteilstext() const;
    void UrteilAnhaengen(std::string& ziel) const;
};

// How the companion reads: one reader for the entries (which keeps a file that may have to
// be corrected or unpacked whole, and asks the identity of the files a walk meets only where
// kennung says so), one for the files they are compared with, and the unpacked image of the
// last LZEXE program examined.
struct TLeser {
    explicit TLeser(bool korrigieren, TStromleser::TKennung kennung = TStromleser::TKennung::Immer);
    TStromleser Eintrag;
    TStromleser Partner;
    std::vector<uint8_t> Entpackt;
    TDateiKennung EntpacktAus; // the packed file it came from
    // The entries of the entry's folder as the walk listed them, for an entry met on a walk.
    const TOrdnerInhalt* Nachbarn = nullptr;
    // Where a command that writes nothing keeps the programs it read for their backups'
    // judgement (beziehung.h); none where the files may change between.
    TVorgemerkt* Vorgemerkt = nullptr;

    // What the packed programs seen so far unpacked to, for a command that only judges
    // (gesehen.h): none where the unpacked bytes are to be written.
    TGesehen* Gesehen = nullptr;
};

// Reads the file once, streaming, and diagnoses it; an LZEXE program is unpacked in memory
// and diagnosed inside. With a name, the file is opened by it in the folder held open as
// ordner (TStromleser::Durchsuchen). With warteformOffen (for a file under a backup's name,
// where leser keeps programs for their backups), the wait form is left for Zuordnen, which
// looks for it beside the program's (TUrteil::WarteformOffen).
TUrteil Untersuchen(const std::string& pfad, TLeser& leser,
                    TDateiOs::THandle ordner = TDateiOs::Ungueltig, const char* name = nullptr,
                    bool warteformOffen = false);

// The largest LZEXE program that is read whole to be unpacked.
inline constexpr size_t GroessteGepackteDatei = 16 * 1024 * 1024;
// What a command that writes nothing of the file keeps whole as it streams by: one block of the
// reader. A larger file is searched as it comes, in the same buffer (or where it lies in the
// system's cache), and is taken whole once more only where its places or its packing are to
// be judged: the memory stays that of one block, and most files are read once.
inline constexpr size_t GanzBeimLesen = 128 * 1024;
