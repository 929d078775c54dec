// The first place of two given bytes in a run of bytes, many positions at once where the
// processor can: for the marks of packers, whose bytes program code holds often each, so that
// a search for one byte stops all the time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Paarsuche {

// The first k < starts at which a and b stand one after the other, or starts. The byte after
// the last start is readable.
size_t Erstes(const uint8_t* p, size_t starts, uint8_t a, uint8_t b);

} // namespace Paarsuche
