// The new file a correction of a disk image writes beside it: told as ours by its bytes, so
// that restore deletes what a killed correction left, on whichever path it meets it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dateischicht.h"

class TStromleser;

// The whole file, read once by leser; false where it is no ordinary file or too large.
// Failures of the system raise EInOutError.
bool AbbildGanzLesen(const std::string& pfad, TStromleser& leser, std::vector<uint8_t>& bytes,
                     TDateiKennung& kennung);

// Whether neu is a beginning of the image written by a correction of ours: its bytes over the
// original's differ only in the programs, and there as a correction of them writes.
bool UnsereNeueAbbilddatei(const std::vector<uint8_t>& original, const std::vector<uint8_t>& neu);

// The same of the files: neu, left beside the image under abbild, which holds the original.
// Failures of the system raise EInOutError.
bool IstUnsereNeueAbbilddatei(const std::string& neu, const std::string& abbild,
                              TStromleser& leser);
