// The marks of executable packers, from the packers' public format descriptions: a packed
// program's visible bytes are compressed data, so what they seem to hold says nothing.
#pragma once

#include <cstdint>
#include <string>

#include "quelle.h"

// The bytes the marks lie in: the start of the file (the header, marks near the start), and
// a little before and 1 KB after the start of execution.
inline constexpr int64_t KopfLaenge = 4096;
inline constexpr int64_t StartDavor = 2;
inline constexpr int64_t StartDanach = 1024;

// Where an MZ program starts to run, from its header: -1 for another file.
int64_t StartDerAusfuehrung(const TQuelle& quelle);

// The packer whose mark the bytes carry, or "" for none.
std::string Packer(const TQuelle& quelle);
