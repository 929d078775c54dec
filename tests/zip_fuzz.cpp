// libFuzzer's entry: any bytes into the ZIP library. A crash, a sanitizer report or an
// accepted archive that is not what it says ends the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "zip_eingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    const std::string fehler = ZipEingabePruefen(daten, laenge);
    if (!fehler.empty()) {
        std::fprintf(stderr, "%s\n", fehler.c_str());
        __builtin_trap();
    }
    return 0;
}
