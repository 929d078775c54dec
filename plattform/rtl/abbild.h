// A part of an open file mapped into memory for reading: the bytes as they lie in the
// system's cache, without a copy. Another program may shorten the file meanwhile; reading a
// mapped part that is gone then never ends the program: it reads as zeros, and Gekuerzt()
// tells so, so that the reader gives up what it read and reads the file again.
#pragma once

#include <cstddef>
#include <cstdint>

class TAbbild {
public:
    using TFreigabe = void (*)(void* anfang, size_t laenge) noexcept;

    TAbbild() = default;
    ~TAbbild() { Freigeben(); }
    TAbbild(const TAbbild&) = delete;
    TAbbild& operator=(const TAbbild&) = delete;

    const uint8_t* Daten() const { return static_cast<const uint8_t*>(FAnfang) + FVersatz; }
    size_t Laenge() const { return FLaenge - FVersatz; }
    bool Vorhanden() const { return FAnfang != nullptr; }
    // Whether a part of it was gone when it was read.
    bool Gekuerzt() const { return FGekuerzt != nullptr && *FGekuerzt != 0; }

    // For the system's layer that maps: the whole mapping, where the bytes asked for begin
    // in it, the mark its guard sets, and how it is given back.
    void Setzen(void* anfang, size_t laenge, size_t versatz, const volatile int* gekuerzt,
                TFreigabe freigabe);
    void Freigeben() noexcept;

private:
    void* FAnfang = nullptr;
    size_t FLaenge = 0;
    size_t FVersatz = 0;
    const volatile int* FGekuerzt = nullptr;
    TFreigabe FFreigabe = nullptr;
};
