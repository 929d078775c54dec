// The program image: the program's bytes in memory (TSpeicherbild) with the file they were
// read from, read and written back block by block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dateischicht.h"
#include "korrektur.h"
#include "ort.h"
#include "speicherbild.h"

// The program image: its bytes in memory, and which file they came from and go back to.
struct TProgrammBild : TSpeicherbild {
    // Which file the last analysis read, and in which state: a write-back touches nothing
    // unless the name still stands for that very file, unchanged.
    TDateiKennung Kennung;
    // The bytes of that file as read: the image itself, unless it was handed over from memory
    // (an unpacked program), when the file's bytes are kept here.
    int64_t Gelesen = 0;
    std::vector<uint8_t> DateiInhalt;
    // What the last write-back that did not complete left behind.
    TAufraeumung Aufraeumung;
    // The write-back writes the blocks in one gathered request, not one request per block
    // with the window's messages between them: for the companion, where no window waits and
    // every request to a file system that is committing its journal may wait for it.
    bool InEinemZug = false;

    using TZugriff = TOrt::TZugriff;
    // Reads the whole file block by block, opened for reading and writing as the window does
    // it, or for reading only. True when the image holds the whole file and may be searched;
    // false, with nothing read, when the name stands for no ordinary file (a device, a pipe)
    // or for one too large for the table, and false when the file grew past the table while
    // it was read.
    bool Einlesen(const std::string& pfad, TAnzeige& anzeige,
                  TZugriff zugriff = TZugriff::LesenUndSchreiben);
    // The same of any place: a file named by its path is checked for a link first (above).
    bool Einlesen(const TOrt& ort, TAnzeige& anzeige,
                  TZugriff zugriff = TZugriff::LesenUndSchreiben);
    // The image of a program that is in memory already (read by a streaming search, or
    // unpacked), as Einlesen would have read it from a file; kennung stands for the file on
    // disk it belongs to.
    void Uebernehmen(const uint8_t* bytes, size_t laenge, const TDateiKennung& kennung);
    void Uebernehmen(const std::vector<uint8_t>& bytes, const TDateiKennung& kennung) {
        Uebernehmen(bytes.data(), bytes.size(), kennung);
    }
    // The file's bytes, for an image that is not the file itself (an unpacked program: the
    // packed file): what the write-back compares the file with before it moves it.
    void DateiInhaltMerken(const uint8_t* bytes, size_t laenge);
    // True when the file of that name holds, byte for byte, what the analysis read (the
    // divisor as it was found), whatever its times say. Reads it once, block by block. Only
    // bytes read that differ, or a length that differs, make it false: a file that cannot be
    // opened (another program holds it without sharing) or read (a failing disk) raises the
    // input/output failure.
    bool WieGelesen(const std::string& name, TAnzeige& anzeige) const {
        return WieGelesen(TDateiOrt(name), anzeige);
    }
    bool WieGelesen(const TOrt& ort, TAnzeige& anzeige) const;

    // Writes the image into a new file beside the program, puts it on the disk, then moves the
    // program to its backup name and the new file to the program's name (or to the backup
    // name when the program cannot be moved). Consumes the image: Laenge counts down to 0.
    // Never replaces an existing file, and touches nothing when the name no longer stands for
    // the file analysed. At every instant, even after a kill, the program's name holds the
    // program or the complete corrected one. After a failure the disk is put back as it was;
    // what could not be put back is in Aufraeumung and in the status line.
    TRueckschreibung Zurueckschreiben(const std::string& name, TAnzeige& anzeige);
    // Writes the image into a new file beside the program as Zurueckschreiben does, and puts
    // it in the program's place in one rename that replaces it: for a program whose backup,
    // the original, exists already. Touches no other name; shows no closing text.
    TRueckschreibung Ersetzen(const std::string& name, TAnzeige& anzeige);

private:
    // Shows that the analysis reads, and empties the image and what it knew of its file.
    void Beginnen(TAnzeige& anzeige);
    // Reads the place block by block into the emptied image.
    bool BloeckeLesen(const TOrt& ort, TAnzeige& anzeige, TZugriff zugriff);
};
