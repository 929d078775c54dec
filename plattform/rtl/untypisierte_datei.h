// Untyped files with a record size of one byte. Every operation is checked at once: a
// failure of the system raises EInOutError. A short transfer is no failure; the count tells.
#pragma once

#include <cstdint>
#include <string>

#include "dateischicht.h"

class TDatei {
public:
    TDatei() = default;
    ~TDatei(); // closes quietly: a failure has been reported already or is not ours to report
    TDatei(const TDatei&) = delete;
    TDatei& operator=(const TDatei&) = delete;

    // An existing file, for reading and writing, shared with others for reading and writing.
    void Oeffnen(const std::string& name);
    // An existing file for reading only, with the same sharing.
    void OeffnenZumLesen(const std::string& name);
    // The same for the entry name of a folder held open (TOrdnerZugang::Handle()), whose whole
    // path is pfad.
    void OeffnenZumLesenIn(TDateiOs::THandle ordner, const char* name, const std::string& pfad);
    // An existing file for reading as a stream: a pipe or a FIFO is read as its writer writes
    // (TDateiOs::OeffnenAlsStrom).
    void OeffnenAlsStrom(const std::string& name);
    // A new file with the same access and sharing. Fails when any file of that name exists:
    // nothing of ours is ever replaced by creating a file.
    void Erzeugen(const std::string& name);

    int32_t BlockLesen(void* ziel, int32_t anzahl);
    // What a stream has brought, at most anzahl, waiting for at least one byte; 0 at its end.
    int32_t StueckLesen(void* ziel, int32_t anzahl);
    // Whether the last BlockLesen met the end of the file: then a short count is all there is.
    bool AmEnde() const { return FAmEnde; }
    int32_t BlockSchreiben(const void* quelle, int32_t anzahl);
    // The pieces one after another, in as few requests as the system takes; the bytes written.
    int64_t GesammeltSchreiben(const TDateiOs::TStueck* stuecke, size_t anzahl);
    TDateiKennung Kennung();
    // Maps laenge bytes from von on (TDateiOs::Abbilden); false where the file cannot be
    // mapped, which is no failure: it is read instead.
    bool Abbilden(int64_t von, size_t laenge, TAbbild& abbild);
    // Puts everything written on the disk itself.
    void Sichern();
    // Takes over the mode bits and times of another file, where the system allows it.
    void Uebernehmen(const TDateiKennung& vorbild);
    void Schliessen();
    // Closes without a check, for a file that is given up after a failure.
    void Verwerfen() noexcept;
    bool Offen() const { return FHandle != TDateiOs::Ungueltig; }

private:
    TDateiOs::THandle FHandle = TDateiOs::Ungueltig;
    bool FAmEnde = false;
};
