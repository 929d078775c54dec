// A program file read once from start to end, in a buffer that serves every file of a run:
// the places of the routine, found with the engine's search, and the few bytes a diagnosis
// needs. A file that may have to be unpacked or corrected stays whole in the buffer; any
// other is read through a window of one block, whatever its size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dateischicht.h"
#include "fund.h"
#include "quelle.h"

class TDatei;

// What one reading found. Its bytes are those its reader still holds of the whole file, as
// long as the reader reads nothing else; of a file read through the window, the few kept.
struct TStromsuche final : public TQuelle {
    // Of a file read without asking its identity (TStromleser::TKennung::Spaeter) only that it
    // is ordinary and its size as read.
    TDateiKennung Kennung;
    TFund Fund;
    // The first bytes of the file (the header, marks near the start); of a file that is no MZ
    // program, its first two, which tell so.
    std::vector<uint8_t> Kopf;
    // No MZ program, and bytes 510 and 511 are 55 AA, as a boot sector and a master boot
    // record end: the file may be a disk image.
    bool Bootzeichen = false;
    int64_t StartVon = 0;          // where the bytes around the start of execution begin
    std::vector<uint8_t> Start;    // those bytes (none of a file that is no MZ program)
    const uint8_t* Ganz = nullptr; // the whole file, in the reader's buffer

    int Byte(int64_t p) const override;
    int64_t Laenge() const override { return Fund.Groesse; }
    const uint8_t* Stueck(int64_t p, int64_t& anzahl) const override;
};

class TStromleser {
public:
    // Which files are kept whole in the buffer, up to ganzBis bytes: MZ programs (which may
    // be packed), or every file (which may be corrected). A file of one block always is.
    enum class TGanz { MzProgramme, Alle };
    // Whether every file is asked for its identity when it is opened (Immer), or a file met
    // on a walk only once its first block fills (Spaeter): of a smaller one the size as read
    // is all that is known, which is all a scan needs, and a call per file less.
    enum class TKennung { Immer, Spaeter };
    TStromleser(TGanz ganz, size_t ganzBis, TKennung kennung = TKennung::Immer);
    // A file larger than this that is not kept whole is searched where it lies in the
    // system's cache, in windows of this size mapped one after another, where the system
    // maps files: without the copy into a buffer the search costs less than the reading
    // alone, and what is mapped at a time stays small.
    static constexpr size_t Abbildfenster = 4 * 1024 * 1024;
    // Reads the file for reading only. False, with nothing read, when the name stands for no
    // ordinary file (a device, a pipe, a socket). Failures of the system raise EInOutError.
    // With a name, the file is one a walk met as an ordinary file, opened by that name in the
    // folder held open as ordner (TDatei::OeffnenZumLesenIn), pfad being its whole path.
    bool Durchsuchen(const std::string& pfad, TStromsuche& ergebnis,
                     TDateiOs::THandle ordner = TDateiOs::Ungueltig, const char* name = nullptr);
    // The file just read once more, whole, for a judgement that needs all of it (its wait
    // form, its unpacking), where it was too large to be kept whole as it streamed by: mapped
    // where the system maps files, so that only the pages the judgement looks at are brought
    // in, else (or when abbilden is false) read into the buffer. False when it is no longer
    // the file read (kennung, groesse bytes), or cannot be had whole. With a name, the file is
    // opened by it in the folder held open as ordner. Failures of the system raise EInOutError.
    bool GanzNachholen(const std::string& pfad, const TDateiKennung& kennung, int64_t groesse,
                       TDateiOs::THandle ordner = TDateiOs::Ungueltig, const char* name = nullptr,
                       bool abbilden = true);
    // Whether another program shortened the file mapped by GanzNachholen while its pages were
    // read: they read as zeros, and the judgement must be made again on the file read.
    bool GanzGekuerzt() const { return FGanzAbbild.Vorhanden() && FGanzAbbild.Gekuerzt(); }
    // The whole file last read, when it stayed whole: else empty.
    const uint8_t* GanzDaten() const {
        return !FGanz ? nullptr : FGanzAbbild.Vorhanden() ? FGanzAbbild.Daten() : Bereich();
    }
    size_t GanzLaenge() const { return FGanz ? FGanzLaenge : 0; }
    bool Ganz() const { return FGanz; }

    // A reader's buffer, handed on with the whole file it holds (GanzUebergeben).
    class TPuffer {
    public:
        const uint8_t* Daten() const { return FDaten; }
        size_t Laenge() const { return FLaenge; }
        size_t Raum() const { return FSpeicher ? FKapazitaet : 0; } // its memory, near enough

    private:
        friend class TStromleser;
        std::unique_ptr<uint8_t[]> FSpeicher;
        size_t FKapazitaet = 0, FVersatz = 0;
        const uint8_t* FDaten = nullptr;
        size_t FLaenge = 0;
    };
    // Hands the buffer that holds the whole file last read, where it lies whole in it (not
    // mapped), over into puffer, and takes puffer's room in its place (a new one at the next
    // reading where puffer holds none): the bytes are kept without a copy, and the reader then
    // holds no file. False, with nothing handed over, where the file is not whole in the buffer.
    bool GanzUebergeben(TPuffer& puffer);

private:
    enum class TLesung { Gelesen, KeineDatei, MitKennungNeu };
    // A file of this size is not kept whole and is large enough to be mapped.
    bool Abzubilden(int64_t groesse) const {
        return groesse > static_cast<int64_t>(FGanzBis) &&
               groesse > static_cast<int64_t>(Abbildfenster);
    }
    // One reading of the file, its identity asked at the opening or only once the first block
    // fills; MitKennungNeu when it then turns out large enough to be mapped.
    TLesung Lesen(const std::string& pfad, TStromsuche& e, TDateiOs::THandle ordner,
                  const char* name, bool kennungZuerst);
    // Its steps, on the state of the reading (TLauf): the file opened by its name in the
    // folder, else by its path; room for the next block, the whole file's grown, else what
    // waits carried in front of the page; the block read; the identity asked once the first
    // block fills; the header seen; the places searched; the end.
    struct TLauf;
    static void Oeffnen(TDatei& datei, const std::string& pfad, TDateiOs::THandle ordner,
                        const char* name);
    void PlatzMachen(TLauf& l);
    int32_t BlockLesen(TLauf& l);
    TLesung NachDemErstenBlock(TLauf& l);
    void KopfSehen(TLauf& l);
    void Suchen(TLauf& l, bool ende);
    // The bytes a diagnosis needs, from what the buffer holds, before it is given up.
    static void Festhalten(TLauf& l);
    void Abschliessen(TLauf& l);

    // The system copies into a buffer that starts on a page three to four times as fast as
    // into one that does not: the blocks are read to a page, the bytes carried over from the
    // block before lie just in front of it.
    uint8_t* Bereich() { return FSpeicher.get() + FVersatz; }
    const uint8_t* Bereich() const { return FSpeicher.get() + FVersatz; }
    // Room for bytes from Bereich() on; the first gefuellt of them are kept.
    void Platz(size_t bytes, size_t gefuellt);

    TGanz FWelche;
    size_t FGanzBis;
    TKennung FKennung;
    // Not cleared: only what was read is ever looked at.
    std::unique_ptr<uint8_t[]> FSpeicher;
    size_t FKapazitaet = 0; // bytes from Bereich() on
    size_t FVersatz = 0;
    bool FGanz = false;
    size_t FGanzLaenge = 0;
    TAbbild FGanzAbbild; // the file mapped whole by GanzNachholen
};
