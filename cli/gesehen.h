// What the packed programs seen so far unpacked to, by their bytes, for a command that only
// judges: a collection holds the same program many times (the same set-up tool in every
// game's folder, a game on several discs), and the same bytes unpack to the same program. Only
// the judgement is kept, never the unpacked bytes, and only as many packed bytes as
// Hoechstens. Shared by the threads that work ahead, so that each program is unpacked once,
// not once in every thread: looking up takes no lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "faeden.h"
#include "fund.h"

class TGesehen {
public:
    struct TUrteil {
        std::optional<TFund> Innen;
        std::string Version, Fehler;
    };
    static constexpr size_t Hoechstens = 8 * 1024 * 1024;
    TGesehen() = default;
    TGesehen(const TGesehen&) = delete;
    TGesehen& operator=(const TGesehen&) = delete;
    // The judgement of the same bytes seen before; false when they were not.
    bool Finden(const uint8_t* gepackt, size_t laenge, TUrteil& urteil) const;
    // Keeps the judgement of these bytes, while there is room.
    void Eintragen(const uint8_t* gepackt, size_t laenge, const TUrteil& urteil);

private:
    // Never changed once it is in the list, which only grows at its head: a reader follows
    // the list from the head it finds, without a lock.
    struct TEintrag {
        std::vector<uint8_t> Gepackt;
        TUrteil Urteil;
        const TEintrag* Naechster = nullptr;
    };
    std::atomic<const TEintrag*> FErster{nullptr};
    TSperre FSperre; // for those that add
    std::vector<std::unique_ptr<TEintrag>> FAlle;
    size_t FBytes = 0;
};
