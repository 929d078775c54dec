// The divisor the affected programs are shipped with: what the MOV CX of their delay
// calibration holds until it is corrected.
#pragma once

#include <cstdint>

inline constexpr uint16_t AusgelieferterDivisor = 55;
