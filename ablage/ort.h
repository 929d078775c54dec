// The place where a program lives. Today a file of the file system; a member of a ZIP archive
// and a file inside a FAT disk image (behaelter/) become two more kinds of place, each an
// implementation of these questions, so that the image reads and compares every kind alike.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dateischicht.h"

// A place opened to be read, block by block from its start.
class TOrtLesung {
public:
    virtual ~TOrtLesung() = default;
    // What the place is now: its kind, size and times.
    virtual TDateiKennung Kennung() = 0;
    // Up to anzahl bytes; 0 at the end. Failures raise EInOutError.
    virtual int32_t BlockLesen(void* ziel, int32_t anzahl) = 0;
    // Whether the last read met the end: then a short count is all there is.
    virtual bool AmEnde() const = 0;
    virtual void Schliessen() = 0;
};

class TOrt {
public:
    // Opened for reading and writing as the window does it (a place it could not write is
    // refused at once), or for reading only.
    enum class TZugriff { LesenUndSchreiben, NurLesen };
    virtual ~TOrt() = default;
    // How the user names it.
    virtual const std::string& Name() const = 0;
    // Failures raise EInOutError.
    virtual std::unique_ptr<TOrtLesung> Oeffnen(TZugriff zugriff) const = 0;
};

// A file of the file system, named by its path.
class TDateiOrt final : public TOrt {
public:
    explicit TDateiOrt(const std::string& pfad) : FPfad(pfad) {}
    const std::string& Name() const override { return FPfad; }
    std::unique_ptr<TOrtLesung> Oeffnen(TZugriff zugriff) const override;

private:
    std::string FPfad;
};
