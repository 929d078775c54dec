// The speed a js-dos bundle asks of its emulator: a browser runs the bundle's DOSBox at the
// cycles its settings name, so that is the machine its programs are corrected for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The N of "cycles=fixed N" (or "cycles=N", which DOSBox takes as fixed too) in the [cpu]
// section of a dosbox.conf's bytes; nothing for auto, max or no such line.
std::optional<uint64_t> FesteZyklen(const uint8_t* conf, size_t laenge);
