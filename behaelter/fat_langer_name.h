// A long file name, gathered from the entries before a short one.
#pragma once

#include <cstdint>
#include <string>

namespace Fat {

class TLangerName {
public:
    // An entry of attribute 0F: 13 characters of the name, the last part first.
    void Eintrag(const uint8_t* eintrag);
    // The long name (UTF-8) when the entries before the short entry make one that belongs to
    // it (their order complete, their checksum its name's); empty otherwise. Then forgotten.
    std::string Fuer(const uint8_t* kurz);
    void Vergessen() { FErwartet = -1; }

private:
    std::u16string FZeichen;
    int FErwartet = -1; // the number of the next entry; 0 when complete, -1 when none
    uint8_t FPruefsumme = 0;
};

} // namespace Fat
