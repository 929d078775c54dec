/*
 * Gathers a long name from its last part to its first: FErwartet counts down to 0 while FZeichen
 * fills from the back, and a break in the sequence sets it to -1. The caller passes entries to
 * Eintrag in folder order, then asks Fuer with the short entry that follows.
 */
#include "fat_langer_name.h"

#include "zeichen.h"

namespace Fat {

namespace {

// Where the 13 UTF-16 characters of a long-name entry lie.
constexpr uint8_t Stellen[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

// Rotates the sum right by one bit before adding a byte: 0x01 becomes 0x80.
uint8_t Pruefsumme(const uint8_t* kurz) {
    uint8_t summe = 0;
    for (int i = 0; i < 11; ++i)
        summe = static_cast<uint8_t>(((summe & 1) << 7) + (summe >> 1) + kurz[i]);
    return summe;
}

} // namespace

void TLangerName::Eintrag(const uint8_t* eintrag) {
    const int nummer = eintrag[0] & 0x1F;
    if (eintrag[0] & 0x40) { // the last part of the name comes first
        FZeichen.assign(static_cast<size_t>(nummer) * 13, u'\0');
        FPruefsumme = eintrag[13];
    } else if (nummer != FErwartet || eintrag[13] != FPruefsumme) {
        FErwartet = -1;
        return;
    }
    // A number 0 can match FErwartet once a name is complete; its index below would be negative.
    if (nummer < 1 || nummer > 20) {
        FErwartet = -1;
        return;
    }
    for (size_t i = 0; i < 13; ++i)
        FZeichen[(nummer - 1) * 13 + i] =
            static_cast<char16_t>(eintrag[Stellen[i]] | eintrag[Stellen[i] + 1] << 8);
    FErwartet = nummer - 1;
}

std::string TLangerName::Fuer(const uint8_t* kurz) {
    const bool gehoert = FErwartet == 0 && Pruefsumme(kurz) == FPruefsumme;
    FErwartet = -1;
    if (!gehoert)
        return "";
    // A name that fills its last part has no terminator; find then gives npos and substr takes
    // everything.
    const size_t ende = FZeichen.find(u'\0');
    return Utf8AusUtf16(FZeichen.substr(0, ende));
}

} // namespace Fat
