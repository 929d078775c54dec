// What must hold for any bytes given to the ZIP library, for the fuzzer and the tests' own
// randomized driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Empty when it all holds, else what did not.
std::string ZipEingabePruefen(const uint8_t* daten, size_t laenge);
