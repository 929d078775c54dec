#include "text.h"

#include "zeichen.h"

namespace {

// How this build compiled the sources' texts: the Windows build makes them Windows-1252.
constexpr bool AlsCp1252 = static_cast<unsigned char>("ä"[0]) == 0xE4;

} // namespace

void TText::AnhaengenAn(std::string& ziel) const {
    if (AlsCp1252)
        ziel += Utf8AusCp1252(FBytes);
    else
        ziel.append(FBytes);
}

std::string TText::Utf8() const {
    return AlsCp1252 ? Utf8AusCp1252(FBytes) : std::string(FBytes);
}
