// Bytes of a program file at given positions, wherever they are held: in memory, or in the
// windows a streaming search kept.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether two bytes are the mark of an MZ program: "MZ", or "ZM" as some early linkers wrote it.
inline bool MzZeichen(int erstes, int zweites) {
    return (erstes == 'M' && zweites == 'Z') || (erstes == 'Z' && zweites == 'M');
}

class TQuelle {
public:
    virtual ~TQuelle() = default;
    // The byte at p, or -1 where it is beyond the file or was not kept.
    virtual int Byte(int64_t p) const = 0;
    virtual int64_t Laenge() const = 0;
    // The bytes from p on as far as they are held in one piece, and in anzahl how many; nullptr
    // where p is not held. What looks through kilobytes looks there, not byte by byte.
    virtual const uint8_t* Stueck(int64_t p, int64_t& anzahl) const = 0;
};

// Bytes from the start of a file on, held by someone else as long as this is asked.
class TSpeicherQuelle final : public TQuelle {
public:
    TSpeicherQuelle(const uint8_t* bytes, size_t laenge) : FBytes(bytes), FLaenge(laenge) {}
    int Byte(int64_t p) const override {
        return p < 0 || p >= static_cast<int64_t>(FLaenge) ? -1 : FBytes[static_cast<size_t>(p)];
    }
    int64_t Laenge() const override { return static_cast<int64_t>(FLaenge); }
    const uint8_t* Stueck(int64_t p, int64_t& anzahl) const override {
        anzahl = p < 0 || p >= Laenge() ? 0 : Laenge() - p;
        return anzahl > 0 ? FBytes + p : nullptr;
    }

private:
    const uint8_t* FBytes;
    size_t FLaenge;
};
